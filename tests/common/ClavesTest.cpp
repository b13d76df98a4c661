/*
 * Checks password hashing: each hash carries its own salt, so a password can be checked only by
 * verifying it against the stored hash, not by hashing it again and comparing.
 */
#include "common/Claves.h"

#include <gtest/gtest.h>

using namespace norvane;

TEST(Claves, HashVerificaSoloLaClaveCompleta)
{
    const QString h = CodificarClave(QStringLiteral("Secreta1"));
    ASSERT_TRUE(h.startsWith(QLatin1String("$argon2id$")));
    EXPECT_NE(h, CodificarClave(QStringLiteral("Secreta1"))) << "cada hash lleva su propia sal";
    EXPECT_TRUE(VerificarClave(QStringLiteral("Secreta1"), h));
    // Near misses: empty, prefix, other case, one character more.
    for (const char *mala : {"", "S", "Secreta", "secreta1", "Secreta12"})
        EXPECT_FALSE(VerificarClave(QString::fromLatin1(mala), h)) << mala;
    EXPECT_FALSE(VerificarClave(QStringLiteral("Secreta1"), QStringLiteral("Secreta1")));
    EXPECT_FALSE(VerificarClave(QString(), QString()));
}
