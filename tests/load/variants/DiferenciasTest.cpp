// The matching of expected differences: each entry stands for one.

#include "Diferencias.h"

#include <gtest/gtest.h>

using namespace norvane::prueba;

namespace {

TEST(Diferencias, CadaEntradaCuentaUnaDiferencia)
{
    const struct
    {
        QStringList diferencias;
        QStringList esperadas;
        QStringList fuera;
    } casos[] = {
        // A wildcard entry written once takes one difference, not all.
        {{QStringLiteral("+fila: T|1"), QStringLiteral("+fila: T|2")},
         {QStringLiteral("+fila: T|*")},
         {QStringLiteral("no esperada: +fila: T|2")}},
        {{QStringLiteral("+fila: T|1"), QStringLiteral("+fila: T|2")}, veces(2, QStringLiteral("+fila: T|*")), {}},
        {{QStringLiteral("+fila: T|1")},
         veces(2, QStringLiteral("+fila: T|*")),
         {QStringLiteral("no ocurrió: +fila: T|*")}},
        // The narrow entry keeps the difference only it matches.
        {{QStringLiteral("+fila: T|xy"), QStringLiteral("+fila: T|xz")},
         {QStringLiteral("+fila: T|x*"), QStringLiteral("+fila: T|xy")},
         {}},
        {{QStringLiteral("-paso: a")}, {QStringLiteral("+paso: a")},
         {QStringLiteral("no esperada: -paso: a"), QStringLiteral("no ocurrió: +paso: a")}},
    };
    for (const auto &c : casos)
        EXPECT_EQ(inesperadas(c.diferencias, c.esperadas), c.fuera) << c.esperadas.join(u',').toStdString();
}

} // namespace
