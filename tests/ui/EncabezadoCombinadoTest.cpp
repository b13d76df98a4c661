/*
 * Checks that TramoIgual gives, for one position in a list of titles, the first and last index of
 * the run of equal neighbours that contains it.
 */
#include "ui/EncabezadoCombinado.h"

#include <gtest/gtest.h>

using namespace norvane::ui;

TEST(EncabezadoCombinado, TramosDeTitulosIgualesAdyacentes)
{
    const QStringList t{QStringLiteral("Remision"),      QStringLiteral("Identificacion Usuario"),
                        QStringLiteral("Identificacion Usuario"), QStringLiteral("Sexo"),
                        QStringLiteral(""),               QStringLiteral(""),
                        QStringLiteral("Edad - Unidad"),  QStringLiteral("Edad - Unidad"),
                        QStringLiteral("Remision")};
    struct Caso
    {
        int posicion, primero, ultimo;
    };
    // Both ends are inclusive, and each member of a run gives the same pair: positions 1 and 2
    // both yield (1, 2).
    const Caso casos[] = {
        {0, 0, 0},  // equal caption further on, not adjacent
        {1, 1, 2}, {2, 1, 2},
        {3, 3, 3},
        {4, 4, 4}, {5, 5, 5},  // empty captions stay apart
        {6, 6, 7}, {7, 6, 7},  // the run reaches the last but one
        {8, 8, 8},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(TramoIgual(t, c.posicion), std::make_pair(c.primero, c.ultimo)) << c.posicion;
}
