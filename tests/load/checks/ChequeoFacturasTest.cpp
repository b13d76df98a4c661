/*
 * Checks the invoice records in both layouts: kCheckRipsAF for provider sets and kCheckRipsAFEAS
 * for administrator sets. Each fixture class runs its whole sample file for acceptance and
 * messages, then looks at single records for key, remission and period. The checks leave results
 * in three places the tests read: the returned record, the context (PeriodoInforme and the quality
 * counters) and the rejection rows with their counter. The context carries over from one line to
 * the next, so the order of calls within a test matters.
 */
#include "BaseChequeos.h"

#include "load/checks/Chequeos.h"

using namespace norvane;
using namespace norvane::prueba;

namespace {

const QString kAfIps = QStringLiteral("checks/ips/AF.txt");
const QString kAfEas = QStringLiteral("checks/eas/AF.txt");

using FacturasIps = PruebaChequeos;

TEST_P(FacturasIps, LineasDelArchivo)
{
    const QString menor = QStringLiteral("Número de campos menor al esperado");
    revisarArchivo(
        kCheckRipsAF, kAfIps, kRemisionIps,
        {
            {1, true, {}},
            // Empty insurer name, contract, plan, policy and optional amounts.
            {2, true, {}},
            {3, false, {"Valor del Campo 'Razón Social o Apellidos y Nombre del Prestador' Es Requerido"}},
            {4,
             false,
             {"Código del prestador '0500100001' No Reconocido",
              "Valor inválido en el campo 'Tipo de Documento'"}},
            {5, false, {"Código del prestador Diferente al del Archivo de Control"}},
            {6,
             false,
             {"Fecha De Facturación mayor a la Fecha Actual", "Fecha De Inicio mayor a la Fecha Final"}},
            {7,
             false,
             {"Valor en el campo 'Fecha Inicio' No Válido", "Inconsistencia Fecha Final Con Inicial"}},
            {8,
             false,
             {"No se reconoce Administradora 'EPS999'", "Valor en el campo 'CoPago' debe ser numérico",
              "Valor en el campo 'Valor Comisión' debe ser positivo",
              "Se requiere Valor en campo diferente de 0. 'Neto a Pagar'"}},
            {9,
             false,
             {"Campo 'Número de Identificación' debe ser diferente de Cero",
              "Longitud en el campo 'Número de Factura' No Permitida",
              "Valor en el campo 'Neto a Pagar' debe ser positivo"}},
            // 15 fields; 16 whose last has two characters (field 17
            // judged empty); 16 whose last has one.
            {10, false, {menor}},
            {11, false, {"Se requiere Valor en campo 'Neto a Pagar'"}},
            {12, false, {menor}},
            {13, false, {"Fecha Final mayor a la Fecha Actual"}},
            // An empty line.
            {14, false, {menor}},
        });
    EXPECT_EQ(monitor.contador(MonitorProceso::Rechazados), 12);
}

TEST_P(FacturasIps, ValoresClaveYPeriodo)
{
    ResultadoRegistro r = revisar(kCheckRipsAF, linea(kAfIps, 1), 1, kRemisionIps);
    ASSERT_TRUE(r.aceptado);
    EXPECT_EQ(claveComoTexto(r), (QStringList{"Cod_IPS=050010000101", "Num_Factura=F0001"}));
    EXPECT_EQ(r.remision, kRemisionIps);
    // The period is the year followed by a two-digit month, so March 2004 gives 200403.
    EXPECT_EQ(ctx->PeriodoInforme, QStringLiteral("200403"));

    // The identification number is kept without its dashes; an invalid
    // start date leaves the period as the last valid one set it.
    r = revisar(kCheckRipsAF, linea(kAfIps, 2), 2, kRemisionIps);
    EXPECT_EQ(r.valor(4), QStringLiteral("890900123"));
    EXPECT_EQ(ctx->PeriodoInforme, QStringLiteral("200404"));
    revisar(kCheckRipsAF, linea(kAfIps, 7), 7, kRemisionIps);
    EXPECT_EQ(ctx->PeriodoInforme, QStringLiteral("200404"));
}

TEST_P(FacturasIps, ContratadoClaveConLaFechaDeFactura)
{
    ParametrosCarga p;
    p.TipoCargue = 3;
    p.TipoRipsCargue = QStringLiteral("C");
    // The contracted load (type 3 with "C") has to be in the context before the line is checked,
    // as it is what adds the third term to the key. The same line in a general load has two terms,
    // as the test above shows.
    nuevoContexto(p);
    const ResultadoRegistro r = revisar(kCheckRipsAF, linea(kAfIps, 1), 1, kRemisionIps);
    ASSERT_TRUE(r.aceptado);
    // The invoice date (field 6) stands against the stored start date.
    EXPECT_EQ(claveComoTexto(r),
              (QStringList{"Cod_IPS=050010000101", "Num_Factura=F0001", "Fecha_Inicio=15/03/2004"}));
    EXPECT_EQ(r.clave.at(2).tipo, TipoTermino::Fecha);
}

TEST_P(FacturasIps, CuentaVacios)
{
    const QStringList lineas = lineasFixture(kAfIps);
    revisar(kCheckRipsAF, lineas.at(1), 2, kRemisionIps); // empty name of the insurer, contract, plan, policy
    revisar(kCheckRipsAF, lineas.at(2), 3, kRemisionIps); // empty provider name
    revisar(kCheckRipsAF, lineas.at(9), 10, kRemisionIps); // short: invalid value of field 17
    const ContadoresCalidad &c = ctx->calidad;
    EXPECT_EQ(c.nulos(66), 1);
    EXPECT_EQ(c.nulos(70), 0); // the insurer's name may be empty: not counted
    EXPECT_EQ(c.nulos(71), 1);
    EXPECT_EQ(c.nulos(72), 1);
    EXPECT_EQ(c.nulos(73), 1);
    EXPECT_EQ(c.nulos(32), 0); // empty optional amounts are no empty values
    EXPECT_EQ(c.invalidos(29), 1);
}

TEST_P(FacturasIps, ConsolidadoTomaLaRemisionDelRegistro)
{
    conjunto(QStringLiteral("9999999999"));
    const QString rem = QStringLiteral("9999999999000001");
    const QString base = linea(kAfIps, 1);
    ResultadoRegistro r = revisar(kCheckRipsAF, base + QStringLiteral(", 050010000101000777 "), 1, rem);
    EXPECT_TRUE(r.aceptado);
    // The remission comes from the field added at the end of the line, without its surrounding
    // blanks, and not from the rem argument.
    EXPECT_EQ(r.remision, QStringLiteral("050010000101000777"));
    r = revisar(kCheckRipsAF, base + QStringLiteral(",   "), 2, rem);
    // A field of blanks counts as missing. The rejection rows are those of the last line checked,
    // so the accepted line before it adds nothing here.
    EXPECT_EQ(rechazos.mensajes(), QStringList{QStringLiteral("Campo Remison Requerido para Consolidados.")});
}

NORVANE_EN_AMBOS_MOTORES(FacturasIps);

class FacturasEas : public PruebaChequeos
{
protected:
    void SetUp() override
    {
        PruebaChequeos::SetUp();
        conjunto(QStringLiteral("EPS001"));
    }
};

TEST_P(FacturasEas, LineasDelArchivo)
{
    revisarArchivo(
        kCheckRipsAFEAS, kAfEas, kRemisionEas,
        {
            {1, true, {}},
            {2, true, {}},
            {3, false, {"Código Administradora Diferente al del Archivo de Control"}},
            {4,
             false,
             {"Requiere Valor en Campo 'Año Consolidado'", "Formato Campo 'Mes Consolidado' No es numérico",
              "Valor en el campo 'Total Estancia' debe ser positivo",
              "Valor en el campo 'Total Traslado' debe ser numérico"}},
            {5,
             false,
             {"Requiere Valor en el campo 'Código EAS'", "Campo Excede su Tamaño 'Año Consolidado'",
              "Campo Excede su Tamaño 'Mes Consolidado'"}},
            {6, false, {"Número de campos menor al esperado"}},
        });
    EXPECT_EQ(monitor.contador(MonitorProceso::Rechazados), 4);
    // The administrator layout counts nothing.
    EXPECT_EQ(ctx->calidad.nulos(4), 0);
    EXPECT_EQ(ctx->calidad.invalidos(29), 0);
}

// In this layout the period is year and month joined just as the record writes them: 2004 and 3
// give 20043, 2004 and 12 give 200412. The provider layout pads the month instead (200403), so the
// two forms can't be compared as text.
TEST_P(FacturasEas, ClaveYPeriodoComoSeEscriben)
{
    ResultadoRegistro r = revisar(kCheckRipsAFEAS, linea(kAfEas, 1), 1, kRemisionEas);
    ASSERT_TRUE(r.aceptado);
    EXPECT_EQ(claveComoTexto(r), (QStringList{"Cod_EAS=EPS001", "Ano=2004", "Mes=3"}));
    // Year and month enter the key as numbers, unlike the administrator code before them.
    EXPECT_EQ(r.clave.at(1).tipo, TipoTermino::Numero);
    EXPECT_EQ(r.clave.at(2).tipo, TipoTermino::Numero);
    EXPECT_EQ(r.remision, kRemisionEas);
    // A one-digit month stays one digit.
    EXPECT_EQ(ctx->PeriodoInforme, QStringLiteral("20043"));
    revisar(kCheckRipsAFEAS, linea(kAfEas, 2), 2, kRemisionEas);
    EXPECT_EQ(ctx->PeriodoInforme, QStringLiteral("200412"));
}

NORVANE_EN_AMBOS_MOTORES(FacturasEas);

} // namespace
