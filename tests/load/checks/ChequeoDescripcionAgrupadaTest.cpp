/*
 * Feeds lines of the AD fixture to the kCheckRipsAD check, with invoice F0001 stored beforehand by
 * SetUp. One test compares the outcome and messages of each line; the other compares the key terms
 * and then the quality counters. Those counters add up in ctx over the lines checked earlier in
 * the same test, so its calls and its expected counts have to change together.
 */
#include "BaseChequeos.h"

#include "load/checks/Chequeos.h"

using namespace norvane;
using namespace norvane::prueba;

namespace {

const QString kAd = QStringLiteral("checks/ips/AD.txt");

class DescripcionAgrupada : public PruebaChequeos
{
protected:
    void SetUp() override
    {
        PruebaChequeos::SetUp();
        guardarFactura(QStringLiteral("050010000101"), QStringLiteral("F0001"), QDate(2004, 3, 1));
    }
};

TEST_P(DescripcionAgrupada, LineasDelArchivo)
{
    const QString concepto = QStringLiteral("Código 'Codigo Concepto' No Permitido (1..14)");
    revisarArchivo(
        kCheckRipsAD, kAd, kRemisionIps,
        {
            {1, true, {}},
            // An unknown provider: its message only, no invoice message.
            {2, false, {"Código del prestador '0500100001' No Reconocido"}},
            {3, false, {"Valor en el campo 'Número de Factura' Es Requerido"}},
            {4, false, {"Factura No Encontrada en 'Servicios Facturados'"}},
            {5, false, {concepto}},
            {6, false, {concepto}},
            {7, false, {"Campo Excede su Tamaño 'Codigo Concepto'"}},
            {8, false, {"Valor Campo 'Codigo Concepto' debe ser numérico"}},
            {9,
             false,
             {"Requiere Valor en Campo 'Cantidad'",
              "Se requiere Valor en campo diferente de 0. 'Valor Unitario'"}},
            {10,
             false,
             {"Campo Excede su Tamaño 'Cantidad'", "Valor en el campo 'Valor Total' debe ser positivo"}},
            {11, false, {"Número de campos menor al esperado"}},
        });
}

TEST_P(DescripcionAgrupada, ClaveYConteo)
{
    const ResultadoRegistro r = revisar(kCheckRipsAD, linea(kAd, 1), 1, kRemisionIps);
    ASSERT_TRUE(r.aceptado);
    EXPECT_EQ(claveComoTexto(r),
              (QStringList{"Cod_IPS=050010000101", "Num_Factura=F0001", "Cod_Concepto=1"}));
    // A rejected provider keeps the invoice out of the key.
    EXPECT_EQ(claveComoTexto(revisar(kCheckRipsAD, linea(kAd, 2), 2, kRemisionIps)),
              (QStringList{"Cod_IPS=", "Cod_Concepto=1"}));

    // The unknown provider counts as an invalid value of field 2, the
    // missing invoice as an empty one.
    revisar(kCheckRipsAD, linea(kAd, 3), 3, kRemisionIps);
    revisar(kCheckRipsAD, linea(kAd, 9), 9, kRemisionIps);
    EXPECT_EQ(ctx->calidad.nulos(17), 1);
    EXPECT_EQ(ctx->calidad.invalidos(17), 1);
    EXPECT_EQ(ctx->calidad.nulos(49), 1);
    EXPECT_EQ(ctx->calidad.invalidos(31), 1);
}

NORVANE_EN_AMBOS_MOTORES(DescripcionAgrupada);

} // namespace
