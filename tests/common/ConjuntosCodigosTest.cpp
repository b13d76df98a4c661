#include "common/ConjuntosCodigos.h"

#include <gtest/gtest.h>

using namespace norvane;

TEST(ConjuntosCodigos, ClavesSinMayusculasYOrdenDeLlegada)
{
    TipoDocs t;
    EXPECT_TRUE(t.Add(QStringLiteral("CC")).Existe);
    t.Add(QStringLiteral("TI"));
    t.Add(QString()); // without a key: only its position reaches it
    t.Add(QStringLiteral("3"));
    EXPECT_EQ(t.Count(), 4);

    EXPECT_TRUE(t.Item(QStringLiteral("cc")).Existe);
    EXPECT_TRUE(t.existe(u"Ti"));
    EXPECT_FALSE(t.Item(QStringLiteral("RC")).Existe);
    EXPECT_EQ(t.Count(), 4); // a missing key stores nothing

    // A number selects by position, a text by key.
    EXPECT_TRUE(t.Item(3).Existe);
    EXPECT_TRUE(t.Item(QVariant(4)).Existe);
    EXPECT_TRUE(t.Item(QVariant(QStringLiteral("3"))).Existe);
    EXPECT_FALSE(t.Item(QVariant(QStringLiteral("4"))).Existe);
    EXPECT_FALSE(t.Item(0).Existe);
    EXPECT_FALSE(t.Item(5).Existe);
    EXPECT_TRUE(t.Item(1.5).Existe);   // rounds to 2
    EXPECT_FALSE(t.Item(0.5).Existe);  // rounds to 0
    EXPECT_TRUE(t.Item(4.5).Existe);   // ties to the even position, 4
}

TEST(ConjuntosCodigos, ErroresDeAddYRemove)
{
    CausaExterna c;
    EXPECT_FALSE(c.Item(1).Existe); // empty set
    c.Add(QStringLiteral("01"));
    c.Add(QStringLiteral("Ab"));
    EXPECT_THROW(c.Add(QStringLiteral("aB")), ErrorColeccion);
    EXPECT_EQ(c.Count(), 2);
    EXPECT_THROW(c.Remove(QStringLiteral("zz")), ErrorColeccion);
    EXPECT_THROW(c.Remove(3), ErrorColeccion);
    c.Remove(QStringLiteral("01"));
    EXPECT_EQ(c.Count(), 1);
    EXPECT_TRUE(c.Item(QStringLiteral("AB")).Existe);
    EXPECT_TRUE(c.Item(1).Existe);
    c.Add(QStringLiteral("01")); // the key is free again
    EXPECT_EQ(c.Count(), 2);
}
