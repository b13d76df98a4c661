/*
 * Pins down how contract amounts are worked out, read and shown: agreed values rounded half to
 * even at the cent, peso text with a dot for thousands and a comma for decimals, and the number
 * that begins a free text. The cases need neither database nor window, and reading is also checked
 * as the inverse of formatting.
 */
#include "contracts/Montos.h"
#include "contracts/Portafolio.h"

#include <gtest/gtest.h>

using namespace norvane::contratos;

TEST(Montos, ValorPactadoRedondeaAlParDelCentavo)
{
    struct Caso
    {
        double tarifa, porcentaje, esperado;
    };
    const Caso casos[] = {
        {1000, 15, 850},     {1000, 0, 1000},   {1000, 100, 0},     {0, 20, 0},
        {0.25, 50, 0.12},    // 0.125: the half goes to the even cent
        {0.75, 50, 0.38},    // 0.375 up to the even cent
        {12345.67, 10, 11111.1}, {100, 33.33, 66.67},
    };
    for (const Caso &c : casos)
        EXPECT_DOUBLE_EQ(ValorPactado(c.tarifa, c.porcentaje), c.esperado) << c.tarifa << " " << c.porcentaje;
}

TEST(Montos, LecturaYFormatoEnPesosColombianos)
{
    EXPECT_EQ(FormatoMoneda(1234567.5), QStringLiteral("$ 1.234.567,50"));
    EXPECT_EQ(FormatoMoneda(0), QStringLiteral("$ 0,00"));
    EXPECT_EQ(FormatoPorcentaje(15), QStringLiteral("15,00%"));

    struct Caso
    {
        const char *texto;
        std::optional<double> valor;
    };
    // A lone dot is read by what follows it: three digits make "1.500" 1500, one digit makes
    // "12.5" 12.5. Unreadable text gives nullopt, not zero.
    const Caso casos[] = {
        {"$ 1.234.567,50", 1234567.5}, {"1234567", 1234567}, {"12,5", 12.5}, {"12.5", 12.5},
        {"1.500", 1500},              {"", std::nullopt},   {"abc", std::nullopt}, {"1,2,3", std::nullopt},
        {"-$ 20,00", -20},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(LeerMonto(QString::fromUtf8(c.texto)), c.valor) << c.texto;
    EXPECT_EQ(LeerPorcentaje(QStringLiteral("15,00%")), 15.0);
    EXPECT_EQ(LeerMonto(FormatoMoneda(98765.43)), 98765.43);
}

TEST(Montos, NumeroInicial)
{
    EXPECT_EQ(NumeroInicial(QStringLiteral("  12abc")), 12);
    EXPECT_EQ(NumeroInicial(QStringLiteral("3,5 días")), 3.5);
    // No leading number means 0 here, unlike LeerMonto's nullopt.
    EXPECT_EQ(NumeroInicial(QStringLiteral("x1")), 0);
    EXPECT_EQ(NumeroInicial(QString()), 0);
}
