/*
 * Checks the contract arithmetic and the validation of a contract in memory, with no database.
 * Most tests walk a table of cases and print the inputs when a value differs. The validation test
 * starts from a contract that passes, applies one change and checks the message and the place the
 * user is sent to. The expected numbers also fix the rounding and the way days are counted.
 */
#include "contracts/CalculosContrato.h"
#include "contracts/Contrato.h"

#include <gtest/gtest.h>

using namespace norvane::contratos;

namespace {

QDate f(const char *t)
{
    return QDate::fromString(QLatin1String(t), QStringLiteral("dd/MM/yyyy"));
}

} // namespace

TEST(CalculosContrato, Duracion)
{
    struct Caso
    {
        const char *inicio, *fin;
        int meses, dias;
        const char *texto;
    };
    // The values fit months of 30 days with both ends counted, where an end on the last day of its
    // month counts as day 30. From 15/01 to 20/02 that is 30 + 20 - 15 + 1 = 36 days, so 1 month
    // and 6 days; 28/02/2023 alone is 30 - 28 + 1 = 3. An end before the start borrows a month: -4
    // days become -1 month and 26 days.
    const Caso casos[] = {
        {"15/01/2024", "14/01/2025", 12, 0, "12 Meses "},
        {"15/01/2024", "20/02/2024", 1, 6, "1 Mes 6 Días"},
        {"01/01/2024", "30/01/2024", 1, 0, "1 Mes "},
        {"01/01/2024", "31/01/2024", 1, 0, "1 Mes "},
        {"31/01/2023", "27/02/2023", 0, 27, "27 Días"},
        {"31/01/2023", "28/02/2023", 1, 0, "1 Mes "},
        {"01/02/2024", "28/02/2024", 0, 28, "28 Días"},
        {"01/02/2024", "29/02/2024", 1, 0, "1 Mes "},
        {"10/05/2024", "10/05/2024", 0, 1, "1 Día"},
        {"31/05/2024", "31/05/2024", 0, 0, ""},
        {"28/02/2023", "28/02/2023", 0, 3, "3 Días"},
        {"29/02/2024", "29/02/2024", 0, 2, "2 Días"},
        {"10/03/2024", "05/03/2024", -1, 26, "26 Días"},
    };
    for (const Caso &c : casos) {
        const Duracion d = CalcularDuracion(f(c.inicio), f(c.fin));
        EXPECT_EQ(d.meses, c.meses) << c.inicio << " " << c.fin;
        EXPECT_EQ(d.dias, c.dias) << c.inicio << " " << c.fin;
        // The month part keeps its trailing space when no days follow, and a month count of zero
        // or less is left out of the text.
        EXPECT_EQ(d.texto, QString::fromUtf8(c.texto)) << c.inicio << " " << c.fin;
    }
}

TEST(CalculosContrato, PagosYMesesCalendario)
{
    // Payments count the calendar months touched, whatever the day: 31/01 to 01/02 is already 2.
    // An end in the month before the start gives 0.
    EXPECT_EQ(CalcularPagos(f("15/01/2020"), f("10/03/2020")), 3);
    EXPECT_EQ(CalcularPagos(f("31/01/2020"), f("01/02/2020")), 2);
    EXPECT_EQ(CalcularPagos(f("01/05/2020"), f("31/05/2020")), 1);
    EXPECT_EQ(CalcularPagos(f("01/05/2020"), f("30/04/2020")), 0);
    // This is the plain difference of months, 12 - 1 = 11, without the one that CalcularPagos adds
    // for the starting month.
    EXPECT_EQ(MesesCalendario(f("15/01/2024"), f("10/12/2024")), 11);
}

// Cap, advance and enabled fields by payment type; no payments give no cap.
TEST(CalculosContrato, Topes)
{
    struct Caso
    {
        int tipo;
        double valor;
        int pagos;
        double porcTope, porcAnticipo;
        std::optional<double> tope, anticipo;
        bool topeHabilitado;
    };
    // The base is value over payments: 12,000,000 / 12 = 1,000,000, and 50 percent of it is
    // 500,000. A 20 percent advance comes off first: 9,600,000 / 12 = 800,000. The rows with 4
    // payments fix the rounding, half to even: 2.5 gives 2 and 3.5 gives 4. With zero payments the
    // cap is 0, yet the advance is still worked out.
    const Caso casos[] = {
        {CuotasFijas, 12000000, 12, 0, 0, 1000000, 0.0, true},
        {PorPorcentaje, 12000000, 12, 50, 0, 500000, std::nullopt, true},
        {AnticipoFirma, 12000000, 12, 0, 20, 800000, 2400000.0, true},
        {SinTope, 12000000, 12, 0, 0, 0, 0.0, true},
        {PagoVacio, 12000000, 12, 30, 0, 0, 0.0, false},
        {SinSeleccion, 12000000, 12, 0, 0, std::nullopt, std::nullopt, true},
        {CuotasFijas, 10, 4, 0, 0, 2, 0.0, true},
        {CuotasFijas, 14, 4, 0, 0, 4, 0.0, true},
        {CuotasFijas, 12000000, 0, 0, 0, 0, 0.0, true},
        {AnticipoFirma, 12000000, 0, 0, 20, 0, 2400000.0, true},
        {PorPorcentaje, 12000000, 12, 100, 0, 1000000, std::nullopt, true},
    };
    for (const Caso &c : casos) {
        const Topes t = CalcularTopes(c.tipo, c.valor, c.pagos, c.porcTope, c.porcAnticipo);
        EXPECT_FALSE(t.rechazado);
        EXPECT_EQ(t.tope, c.tope) << c.tipo << " " << c.valor << " " << c.pagos;
        EXPECT_EQ(t.valorAnticipo, c.anticipo) << c.tipo;
        EXPECT_EQ(t.topeHabilitado, c.topeHabilitado) << c.tipo;
    }
    const Topes fijo = CalcularTopes(CuotasFijas, 1, 1, 0, 0);
    EXPECT_EQ(fijo.porcTopeHab, false);
    EXPECT_EQ(fijo.valorAnticipoHab, false);
    const Topes porcentaje = CalcularTopes(PorPorcentaje, 1, 1, 0, 0);
    EXPECT_EQ(porcentaje.porcTopeHab, true);
    // This flag has three states: false for fixed instalments, but unset here, which a comparison
    // with false would not accept.
    EXPECT_FALSE(porcentaje.valorAnticipoHab.has_value());
    EXPECT_EQ(CalcularTopes(AnticipoFirma, 1, 1, 0, 0).porcAnticipoHab, true);
}

TEST(CalculosContrato, Porcentajes)
{
    struct Caso
    {
        double p;
        bool tope, entero;
    };
    // 100.5 tells the two checks apart: too high for a cap, but accepted as a whole percentage,
    // since half to even takes it to 100, while 100.51 goes to 101.
    for (const Caso &c : {Caso{100, true, true}, Caso{100.5, false, true}, Caso{100.51, false, false},
                          Caso{150, false, false}, Caso{0, true, true}})
    {
        EXPECT_EQ(PorcentajeTopeValido(c.p), c.tope) << c.p;
        EXPECT_EQ(PorcentajeEnteroValido(c.p), c.entero) << c.p;
        EXPECT_EQ(CalcularTopes(PorPorcentaje, 1000, 1, c.p, 0).rechazado, !c.tope) << c.p;
    }
    // The halves are 500,000.5, which goes down to the even 500,000, and 500,001.5, which goes up
    // to 500,002.
    EXPECT_EQ(CalcularAnticipo(1000001, 50), 500000); // half to even
    EXPECT_EQ(CalcularAnticipo(1000003, 50), 500002);
}

TEST(CalculosContrato, NivelEnAmbosSentidos)
{
    // The code is not a bit mask: single boxes are 0 to 2, pairs 3 to 5 and the three together 6,
    // so first and third give "4".
    const std::pair<std::array<bool, 3>, const char *> casos[] = {
        {{true, false, false}, "0"}, {{false, true, false}, "1"}, {{false, false, true}, "2"},
        {{true, true, false}, "3"},  {{true, false, true}, "4"},  {{false, true, true}, "5"},
        {{true, true, true}, "6"},
    };
    for (const auto &[cajas, codigo] : casos) {
        EXPECT_EQ(NivelContrato(cajas), QLatin1String(codigo));
        EXPECT_EQ(CajasDeNivel(QLatin1String(codigo)), cajas) << codigo;
    }
    EXPECT_TRUE(NivelContrato({false, false, false}).isEmpty());
    EXPECT_EQ(CajasDeNivel(QStringLiteral("7")), (std::array<bool, 3>{false, false, false}));
}

TEST(CalculosContrato, ColumnasDePagoPorTipo)
{
    struct Caso
    {
        int tipo;
        std::optional<std::array<double, 5>> columnas;
    };
    // The arguments 1 to 5 act as markers, so a row shows which columns its payment type keeps and
    // which it zeroes: an advance keeps 3, 4 and 5.
    const Caso casos[] = {
        {CuotasFijas, std::array<double, 5>{0, 0, 0, 0, 5}},   {PorPorcentaje, std::array<double, 5>{1, 2, 0, 0, 5}},
        {AnticipoFirma, std::array<double, 5>{0, 0, 3, 4, 5}}, {SinTope, std::array<double, 5>{0, 0, 0, 0, 0}},
        {PagoVacio, std::nullopt},                             {SinSeleccion, std::nullopt},
    };
    for (const Caso &c : casos) {
        const auto p = ColumnasDePago(c.tipo, 1, 2, 3, 4, 5);
        // Stops the test on a mismatch, because *c.columnas below needs a value whenever p has
        // one.
        ASSERT_EQ(p.has_value(), c.columnas.has_value()) << c.tipo;
        if (p) {
            EXPECT_EQ((std::array<double, 5>{p->porcTope, p->porcFact, p->porcAnticipo, p->valorAnticipo, p->valorTope}),
                      *c.columnas)
                << c.tipo;
        }
    }
}

TEST(CalculosContrato, LlaveUnaSolaForma)
{
    // The institution code is padded with a leading zero to 12 characters, and one that already
    // has 12 stays as it is; the number is trimmed and appended. A blank number gives an empty
    // key, not the bare institution code.
    EXPECT_EQ(LlaveContrato(QStringLiteral("50010000101"), QStringLiteral("CT-01")), QStringLiteral("050010000101CT-01"));
    EXPECT_EQ(LlaveContrato(QStringLiteral("50010000101"), QStringLiteral(" 15 ")), QStringLiteral("05001000010115"));
    EXPECT_EQ(LlaveContrato(QStringLiteral("500100001012"), QStringLiteral("7")), QStringLiteral("5001000010127"));
    EXPECT_TRUE(LlaveContrato(QStringLiteral("50010000101"), QStringLiteral("  ")).isEmpty());
}

namespace {

// Passes CheckErrors as it stands. A rule added there needs its field filled in here, or the cases
// below would stop at the new rule.
Contrato completo()
{
    Contrato c;
    c.interventor = ClaveInterventor{0, 12};
    c.niveles = {true, false, false};
    c.formaPago = QStringLiteral("MENSUAL");
    c.financiacion = {FilaFinanciacion{1, QStringLiteral("RENTAS"), 600000.0}};
    c.objeto = QStringLiteral("OBJETO");
    return c;
}

// Value and text stay empty, so the days are the only addition, and passing "" for them yields an
// amendment that adds nothing.
Modificacion otrosi(const char *numero, const char *dias = "10")
{
    return Modificacion{QDate(2024, 3, 1), QLatin1String(numero), QLatin1String(dias), std::nullopt, QString()};
}

} // namespace

// The first rule broken gives its message, tab and focus.
TEST(CalculosContrato, CheckErrors)
{
    struct Caso
    {
        const char *nombre;
        std::function<void(Contrato &)> cambio;
        const char16_t *mensaje;
        int tab;
        const char *foco;
        int fila, columna;
    };
    const char16_t *red = u"Usted ha Seleccionado Union Temporal para este Contrato. Especifique si la Facturación se "
                          u"Recibirá de la sede seleccionada o de todas las sedes del Prestador.";
    // Some rows break two rules to fix the order: the missing auditor wins over the missing
    // object, and the repeated number over the missing date of the same amendment.
    // GrdModificaciones counts from 1, so the second amendment is row 2. A network type of 0 is a
    // real choice, so the check moves on to the second partner.
    const Caso casos[] = {
        {"completo", [](Contrato &) {}, u"", -1, "", -1, -1},
        {"sin auditor", [](Contrato &c) { c.interventor.reset(); c.objeto.clear(); },
         u"Debe seleccionar el Interventor", -1, "cmbInterventor", -1, -1},
        {"sin nivel", [](Contrato &c) { c.niveles = {false, false, false}; },
         u"Seleccione el Nivel Correspondiente Al Contrato De Acuerdo con los Servicios a Contratar", 0, "", -1, -1},
        {"sin forma de pago", [](Contrato &c) { c.formaPago = QStringLiteral("  "); },
         u"Indique la Forma de Pago para la Contratación", 0, "txtFormaPago", -1, -1},
        {"otrosí sin fecha", [](Contrato &c) { c.modificaciones = {otrosi("1"), otrosi("2")}; c.modificaciones[1].fecha = {}; },
         u"Debe digitar la Fecha del Otrosí", 2, "GrdModificaciones", 2, 0},
        {"otrosí sin número", [](Contrato &c) { c.modificaciones = {otrosi("")}; },
         u"Debe digitar el Número del Otrosí", 2, "GrdModificaciones", 1, 1},
        {"otrosí sin adición", [](Contrato &c) { c.modificaciones = {otrosi("1", "")}; },
         u"Debe Ingresar el valor en Adición de Tiempo, Valor u Otro", 2, "GrdModificaciones", 1, 2},
        {"otrosí repetido antes que una fecha que falta",
         [](Contrato &c) { c.modificaciones = {otrosi("1"), otrosi("2"), otrosi("2")}; c.modificaciones[2].fecha = {}; },
         u"Existe un valor duplicado del Otrosí", 2, "GrdModificaciones", 3, 1},
        {"fuentes en cero", [](Contrato &c) { c.financiacion = {FilaFinanciacion{1, {}, 0.0}, FilaFinanciacion{2, {}, {}}}; },
         u"Debe ingresar el valor de por lo menos un tipo de fuente", 0, "grdRubro", 0, 1},
        {"sin objeto", [](Contrato &c) { c.objeto = QStringLiteral(" "); },
         u"Digite el Objeto o Minuta del Contrato", 0, "txtObjeto", -1, -1},
        {"unión sin socio", [](Contrato &c) { c.unionTemporal = true; },
         u"Usted ha Seleccionado Union Temporal para este Contrato. Debe Especificar la Institución con la que existe "
         u"la Unión Temporal", 4, "cmbIPSUT_0", -1, -1},
        {"socio sin red", [](Contrato &c) { c.unionTemporal = true; c.codUT1 = QStringLiteral("1"); }, red, 4,
         "cmbIPSUT_0", -1, -1},
        {"segundo socio sin red",
         [](Contrato &c) { c.unionTemporal = true; c.codUT1 = QStringLiteral("1"); c.tipoRedUT1 = 0; c.codUT2 = QStringLiteral("2"); },
         red, 4, "cmbIPSUT_1", -1, -1},
        {"socios sin unión", [](Contrato &c) { c.codUT2 = QStringLiteral("2"); }, u"", -1, "", -1, -1},
    };
    for (const Caso &k : casos) {
        Contrato c = completo();
        k.cambio(c);
        const ErrorContrato e = CheckErrors(c);
        EXPECT_EQ(e.mensaje, QString::fromUtf16(k.mensaje)) << k.nombre;
        // Tab -1 does not mean the contract passed, as a missing auditor gives it too; the empty
        // message marks success.
        EXPECT_EQ(e.tab, k.tab) << k.nombre;
        EXPECT_EQ(e.foco, QLatin1String(k.foco)) << k.nombre;
        EXPECT_EQ(e.fila, k.fila) << k.nombre;
        EXPECT_EQ(e.columna, k.columna) << k.nombre;
    }
}
