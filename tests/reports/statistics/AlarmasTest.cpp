/*
 * Checks the alarm rules over stored health services, their printing per operator and the
 * validation of the query form. The database fixture inserts a small month of services whose
 * counts, stays and values fall on both sides of each limit; the tests load each alarm list and
 * compare it as short text. Printing copies a list into a table shared by operators, and a
 * selection formula then picks one operator's rows for the report. The last test needs no
 * database. Expected values depend on the exact rows inserted and on their order.
 */
#include "BaseDePrueba.h"
#include "ComunReporte.h"
#include "reporting/ControlReportes.h"
#include "reporting/DocumentoReporte.h"
#include "reports/statistics/FormularioAlarmas.h"
#include "reports/statistics/ReglasAlarma.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

using namespace norvane;
using namespace norvane::prueba;
using namespace norvane::estadistica;

namespace {

// Thresholds 890201 (excluded), 890301 (3 per invoice) and 871121 (0: no
// alarm); the RIA services of IPS1 in March 2004 with a few rows of another
// institution and month that no rule may list.
class Alarmas : public PruebaBD
{
protected:
    bool revisaEstadisticas() const override { return true; }
    bool conSemillas() const override { return false; }

    void SetUp() override
    {
        PruebaBD::SetUp();
        // A fatal failure or a skip in the base SetUp only returns from that function, so it has
        // to be asked for here before anything is inserted.
        if (HasFatalFailure() || IsSkipped())
            return;
        insertar("Tipo_Alarma (Cod_CUPS, Cantidad)", {QStringLiteral("890201"), 1});
        insertar("Tipo_Alarma (Cod_CUPS, Cantidad)", {QStringLiteral("890301"), 3});
        insertar("Tipo_Alarma (Cod_CUPS, Cantidad)", {QStringLiteral("871121"), 0});
        // One counter for all the rows inserted below, captured by reference, so each gets its own
        // identification number. The order of insertion therefore matters: 15 consultations and 3
        // procedures come first, which makes the first hospital stay number 19, the "CC 19"
        // expected later.
        int n = 0;
        // Adds a consultation, by default of IPS1 on 10 March 2004; the last two arguments place a
        // row in another month or institution.
        const auto consulta = [&](const char *factura, const char *codigo, double valor, QDate fecha = QDate(2004, 3, 10),
                                  const char *ips = "IPS1") {
            insertar("RIA_Consulta (Cod_Prestador, Primer_Nombre, Segundo_Nombre, Primer_Apellido, Segundo_Apellido, "
                     "Tipo_Identificacion, Num_Identificacion, Num_Factura, Fecha_Atencion, Tipo_Consulta, Valor_Facturado)",
                     {QString::fromLatin1(ips), QStringLiteral("ANA"), QStringLiteral("MARIA"), QStringLiteral("RUIZ"),
                      QStringLiteral("PAZ"), QStringLiteral("CC"), QString::number(++n), QString::fromLatin1(factura),
                      db().dialecto().valorFecha(fecha), QString::fromLatin1(codigo), valor});
        };
        // Code 890301 has limit 3: invoice A stays below it with two records, B reaches it with
        // three and C passes it with five.
        for (int i = 0; i < 2; ++i)
            consulta("A", "890301", 10);
        for (int i = 0; i < 3; ++i)
            consulta("B", "890301", 10);
        for (int i = 0; i < 5; ++i)
            consulta("C", "890301", 10);
        // D uses the excluded code, so one record is enough for an alarm. E uses the code with
        // limit 0, which raises no count alarm, but its 50 is above the average consultation
        // value.
        consulta("D", "890201", 100);
        consulta("E", "871121", 50);
        // Three rows outside March of IPS1: X belongs to another institution, Y falls on the first
        // day of the next month and Z on the last day of the year, where the December query must
        // find it.
        consulta("X", "890201", 10, QDate(2004, 3, 10), "IPS2");
        consulta("Y", "890201", 10, QDate(2004, 4, 1));
        consulta("Z", "890201", 10, QDate(2004, 12, 31));
        // Procedures are dated on 31 March, so they also show that the last day of the month is
        // included.
        const auto procedimiento = [&](const char *factura, const char *codigo, double valor) {
            insertar("RIA_Procedimiento (Cod_Prestador, Primer_Nombre, Primer_Apellido, Tipo_Identificacion, "
                     "Num_Identificacion, Num_Factura, Fecha_Procedimiento, Cod_Procedimiento, Valor_Facturado)",
                     {QStringLiteral("IPS1"), QStringLiteral("LUIS"), QStringLiteral("GOMEZ"), QStringLiteral("TI"),
                      QString::number(++n), QString::fromLatin1(factura), db().dialecto().valorFecha(QDate(2004, 3, 31)),
                      QString::fromLatin1(codigo), valor});
        };
        // The values 40, 25 and 25 average 30, which leaves only the 40 above it. Code 999999 has
        // no row in Tipo_Alarma and must raise no alarm by code.
        procedimiento("B", "890301", 40);
        procedimiento("G", "890201", 25);
        procedimiento("H", "999999", 25);
        // Adds a hospital stay that begins at 23:30 on the last day of March: a month limit of 31
        // March at midnight would lose it. The second name is left null on purpose, for the check
        // of the full name.
        const auto estancia = [&](const char *factura, int dias, int estado, const char *apellido) {
            insertar("RIA_Hospitalizacion (Cod_Prestador, Primer_Nombre, Primer_Apellido, Segundo_Apellido, "
                     "Tipo_Identificacion, Num_Identificacion, Num_Factura, Fecha_Hora_Ingreso, Valor_Facturado, "
                     "Dias_Estancia, Estado_Salida)",
                     {QStringLiteral("IPS1"), QStringLiteral("JUAN"), QString::fromLatin1(apellido), QStringLiteral("PEREZ"),
                      QStringLiteral("CC"), QString::number(++n), QString::fromLatin1(factura),
                      db().dialecto().valorFechaHora(QDateTime(QDate(2004, 3, 31), QTime(23, 30))), 300.5, dias, estado});
        };
        // The stays of 2, 4 and 6 days average 4, so one lies below, one on and one above it. Exit
        // state 2 is the one listed as a death, and the surname carries a quote that must pass
        // through unharmed.
        estancia("H2", 2, 2, "O'NEIL");
        estancia("H4", 4, 1, "DIAZ");
        estancia("H6", 6, 1, "DIAZ");
        // The state is also part of the invoice number, so U2 is the death and U1 is not. Both
        // enter at midnight on 1 March, the first instant of the month, and neither has a billed
        // value.
        for (int estado : {2, 1})
            insertar("RIA_Urgencia (Cod_Prestador, Primer_Nombre, Tipo_Identificacion, Num_Identificacion, Num_Factura, "
                     "Fecha_Hora_Ingreso, Estado_Salida)",
                     {QStringLiteral("IPS1"), QStringLiteral("ROSA"), QStringLiteral("CC"), QString::number(++n),
                      QStringLiteral("U%1").arg(estado),
                      db().dialecto().valorFechaHora(QDateTime(QDate(2004, 3, 1), QTime(0, 0))), estado});
        const QVariant muerte = db().dialecto().valorFecha(QDate(2004, 3, 6));
        // A null value of text type, which is stored as NULL: N2 has no death date and must not be
        // listed, while N1 has two and must be listed once.
        const QVariant sinFecha = QVariant(QMetaType(QMetaType::QString));
        for (const auto &[factura, madre, nacido] :
             {std::tuple{"N1", muerte, muerte}, std::tuple{"N2", sinFecha, sinFecha}})
            insertar("RIA_Recien_Nacido (Cod_Prestador, Primer_Nombre, Tipo_Identificacion, Num_Identificacion, Num_Factura, "
                     "Fecha_Nacimiento, Fecha_Muerte_Madre, Fecha_Muerte_Recien_Nacido)",
                     {QStringLiteral("IPS1"), QStringLiteral("SOL"), QStringLiteral("RC"), QString::number(++n),
                      QString::fromLatin1(factura), db().dialecto().valorFecha(QDate(2004, 3, 5)), madre, nacido});
    }

    // Writes each row as "invoice:code:value", with a dash where there is no value. A stay has no
    // code, so H6 reads "H6::300.5".
    static QStringList facturas(const QList<FilaAlarma> &filas)
    {
        QStringList out;
        for (const FilaAlarma &f : filas)
            out << f.factura + u':' + f.cups + u':' + (f.valor ? QString::number(*f.valor) : QStringLiteral("-"));
        return out;
    }

    const CriteriosAlarma marzo{QStringLiteral("IPS1"), 3, 2004};
};

TEST_P(Alarmas, LasCincoReglas)
{
    // One list per grid position, compared with its order and its repeated rows.
    struct Caso
    {
        int grilla;
        QStringList esperado;
    };
    const Caso casos[] = {
        // Consultations first, then procedures; 871121 (0) and the other
        // institution and months raise nothing.
        {0, {"D:890201:100", "G:890201:25"}},
        // Limit 3: two records list nothing, three and five list them all,
        // once; the procedure of invoice B is counted apart.
        {1, {"B:890301:10", "B:890301:10", "B:890301:10", "C:890301:10", "C:890301:10", "C:890301:10", "C:890301:10",
             "C:890301:10"}},
        // Average stay 4: only the six days; four is not above it.
        {2, {"H6::300.5"}},
        // Consultations above their average (250 / 12), procedures above
        // theirs (30): the 25 is above the first, not the second.
        {3, {"D:890201:100", "E:871121:50", "B:890301:40"}},
        // Hospital death with its value, then the emergency and the birth
        // (both deaths, one row) without.
        {4, {"H2::300.5", "U2::-", "N1::-"}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.grilla);
        EXPECT_EQ(facturas(CargarAlarmas(db(), marzo, c.grilla)), c.esperado);
    }
    const QList<FilaAlarma> muertes = CargarMuertes(db(), marzo);
    // The rows are read by position below, so a wrong size must end the test here.
    ASSERT_EQ(muertes.size(), 3);
    // A null second name keeps its blanks.
    EXPECT_EQ(muertes[0].nombre, QStringLiteral("JUAN  O'NEIL PEREZ"));
    EXPECT_EQ(muertes[0].documento, QStringLiteral("CC 19"));
    // The name joins four parts with a blank between them. Here the last three are null, so "SOL"
    // keeps three trailing blanks.
    EXPECT_EQ(muertes[2].nombre, QStringLiteral("SOL   "));
    // Amounts are shown with two decimals and a decimal comma; a row without a value gets words
    // instead of a zero.
    EXPECT_EQ(textoValor(muertes[0].valor), QStringLiteral("$ 300,50"));
    EXPECT_EQ(textoValor(muertes[1].valor), QStringLiteral("No aplica"));
    // December ends at the year's end.
    EXPECT_EQ(facturas(CargarCUPSE(db(), {QStringLiteral("IPS1"), 12, 2004})), QStringList{"Z:890201:10"});
    // A month without anything: empty lists, the average of nothing is 0.
    for (int g = 0; g < kGrillasAlarma; ++g)
        EXPECT_TRUE(CargarAlarmas(db(), {QStringLiteral("IPS1"), 2, 2004}, g).isEmpty()) << g;
}

// The office may fill a date-and-time column with the date alone: the first
// day of the month is in it, the first of the next is not.
TEST_P(Alarmas, FechaSinHora)
{
    const Dialect &d = db().dialecto();
    // A death and a stay of 30 days on 1 March. It raises the average stay to (2 + 4 + 6 + 30) / 4
    // = 10.5, so H6 with its six days drops out of the stay list and HD1 alone remains.
    insertar("RIA_Hospitalizacion (Cod_Prestador, Primer_Nombre, Tipo_Identificacion, Num_Identificacion, Num_Factura, "
             "Fecha_Hora_Ingreso, Valor_Facturado, Dias_Estancia, Estado_Salida)",
             {QStringLiteral("IPS1"), QStringLiteral("EVA"), QStringLiteral("CC"), QStringLiteral("900"),
              QStringLiteral("HD1"), d.valorFecha(QDate(2004, 3, 1)), 10, 30, 2});
    // A death dated 1 April: it must be missing from March and be the only one in April.
    insertar("RIA_Urgencia (Cod_Prestador, Primer_Nombre, Tipo_Identificacion, Num_Identificacion, Num_Factura, "
             "Fecha_Hora_Ingreso, Estado_Salida)",
             {QStringLiteral("IPS1"), QStringLiteral("EVA"), QStringLiteral("CC"), QStringLiteral("901"),
              QStringLiteral("UA1"), d.valorFecha(QDate(2004, 4, 1)), 2});
    QStringList muertes = facturas(CargarMuertes(db(), marzo));
    // Sorted because there are now two hospital deaths, and their order between themselves is not
    // what is checked.
    muertes.sort();
    EXPECT_EQ(muertes, (QStringList{"H2::300.5", "HD1::10", "N1::-", "U2::-"}));
    EXPECT_EQ(facturas(CargarEstancias(db(), marzo)), QStringList{"HD1::10"});
    EXPECT_EQ(facturas(CargarMuertes(db(), {QStringLiteral("IPS1"), 4, 2004})), QStringList{"UA1::-"});
}

TEST_P(Alarmas, ImpresionPorOperador)
{
    // A row of another operator that must outlive both the prints and the deletion of ADMIN's
    // rows.
    insertar("Rpt_Alarmas (Nombre_Paciente, Cod_Usuario_Rpt, Tipo_Reporte)",
             {QStringLiteral("DE OTRO"), QStringLiteral("OTRO"), QStringLiteral("M")});
    // The first print leaves ADMIN with the two rows of excluded codes, D and G, so there is
    // something for the second print to replace.
    ImprimirAlarmas(db(), QStringLiteral("ADMIN"), QChar(u'E'), CargarCUPSE(db(), marzo));
    const QList<FilaAlarma> muertes = CargarMuertes(db(), marzo);
    ImprimirAlarmas(db(), QStringLiteral("ADMIN"), letraAlarma(4), muertes);
    // Only the second print's rows stay; the deaths without value are there.
    EXPECT_EQ(db().escalar(QStringLiteral("SELECT COUNT(*) FROM Rpt_Alarmas WHERE Cod_Usuario_Rpt = 'ADMIN'")).toInt(), 3);
    // The emergency U2 and the birth N1 are the two rows without a value: NULL in the amount, but
    // an empty text in the code. Grid 4 is stored under the letter M.
    EXPECT_EQ(db().escalar(QStringLiteral("SELECT COUNT(*) FROM Rpt_Alarmas WHERE Cod_Usuario_Rpt = 'ADMIN' "
                                          "AND Valor_Facturado IS NULL AND Cod_CUPS = '' AND Tipo_Reporte = 'M'"))
                  .toInt(),
              2);

    // The formula needs both conditions: the table is shared, and the row of OTRO has the same
    // letter M. The report shows 3 rows out of the 4 stored.
    const QString formula = FormulaAlarmas(QChar(u'M'), QStringLiteral("ADMIN"));
    EXPECT_EQ(formula, QStringLiteral("{Rpt_Alarmas.Tipo_Reporte} = 'M' AND {Rpt_Alarmas.Cod_Usuario_Rpt} = 'ADMIN'"));
    QStringList fallas;
    reporte::ControlReportes control(db(), base().carpeta(),
                                     {[&](int, const QString &t) {
                                          fallas << t;
                                          return false;
                                      },
                                      [&](const QString &t) { fallas << t; }});
    reporte::CargarReporteEnVisor(control, 1, formula, kPlantillaAlarmas, kTituloReporteAlarmas, {}, {}, {}, {}, {}, {});
    ASSERT_TRUE(control.reporte(1).abierto()) << fallas.join(u'\n').toStdString();
    EXPECT_EQ(control.reporte(1).documento().datos().numeroFilas(), 3);
    QTemporaryDir dir;
    const QString ruta = dir.filePath(QStringLiteral("alarmas.pdf"));
    ASSERT_TRUE(control.reporte(1).documento().exportarPdf(ruta));
    guardarSalida(ruta, QStringLiteral("alarmas_muertes.pdf"));
    // The list is empty where the text of the PDF cannot be extracted; the text checks are skipped
    // then and the export alone is checked.
    const QStringList lineas = lineasPdf(ruta);
    if (!lineas.isEmpty()) {
        // The report prints the amount without decimals, and 300.5 may be rounded either way, so
        // both 300 and 301 are accepted.
        EXPECT_TRUE(enOrden(lineas, {QStringLiteral(".*REPORTE DE ALARMAS.*"), QStringLiteral(".*Muertes.*"),
                                     QStringLiteral(".*JUAN\\s+O'NEIL PEREZ\\s+CC 19\\s+H2\\s+\\$ 30[01].*"),
                                     QStringLiteral(".*ROSA.*U2.*No aplica.*"), QStringLiteral(".*SOL.*N1.*No aplica.*"),
                                     QStringLiteral(".*Registros listados: 3.*")},
                            true))
            << lineas.join(u'\n').toStdString();
    }
    EXPECT_TRUE(fallas.isEmpty()) << fallas.join(u'\n').toStdString();

    // Deleting touches only the rows of the operator named: ADMIN goes down to 0 and the row of
    // OTRO is the one left.
    EliminarAlarmas(db(), QStringLiteral("ADMIN"));
    EXPECT_EQ(db().escalar(QStringLiteral("SELECT COUNT(*) FROM Rpt_Alarmas WHERE Cod_Usuario_Rpt = 'ADMIN'")).toInt(), 0);
    EXPECT_EQ(db().escalar(QStringLiteral("SELECT COUNT(*) FROM Rpt_Alarmas")).toInt(), 1);
}

NORVANE_EN_AMBOS_MOTORES(Alarmas);

TEST(CriteriosAlarma, ChequeosYAnio)
{
    struct Caso
    {
        int institucion, mes;
        const char *anio;
        int tipo;
        std::optional<CampoAlarma> campo;
    };
    // Each case but the last breaks one field and expects that field to be named. The edges of the
    // year are covered on both sides: 1979 and 2051 are refused, while 1980 gets as far as the
    // missing alarm type and 2050 passes.
    const Caso casos[] = {
        {0, 3, "2004", 2, CampoAlarma::Institucion}, {-1, 3, "2004", 2, CampoAlarma::Institucion},
        {1, 0, "2004", 2, CampoAlarma::Mes},         {1, 3, "", 2, CampoAlarma::Anio},
        {1, 3, "1979", 2, CampoAlarma::Anio},        {1, 3, "2051", 2, CampoAlarma::Anio},
        {1, 3, "1980", 0, CampoAlarma::TipoAlarma},  {1, 12, "2050", 1, std::nullopt},
    };
    for (const Caso &c : casos) {
        const auto falla = ValidarCriteriosAlarma(c.institucion, c.mes, QString::fromLatin1(c.anio), c.tipo);
        EXPECT_EQ(falla.has_value(), c.campo.has_value()) << c.anio;
        if (falla && c.campo) {
            EXPECT_EQ(falla->campo, *c.campo) << c.anio;
        }
    }
    // With everything missing, the institution is reported first. In the next check the year and
    // the type are both wrong and the year is the one named, so the checks follow the order of the
    // fields.
    EXPECT_EQ(ValidarCriteriosAlarma(0, 0, {}, 0)->mensaje,
              QStringLiteral("Debe seleccionar una opción en el campo «Institución»"));
    EXPECT_EQ(ValidarCriteriosAlarma(1, 1, QStringLiteral("1"), 0)->mensaje,
              QStringLiteral("Debe digitar un año de consulta válido"));

    // Blank text gives no year, and a number outside the range moves to the nearer end: 2 and 1985
    // become 1990, 2100 becomes 2050. The lower end here is 1990, although the validation above
    // accepts years from 1980.
    const std::pair<const char *, std::optional<int>> anios[] = {
        {"", std::nullopt}, {"  ", std::nullopt}, {"2", 1990}, {"1985", 1990}, {"2100", 2050}, {"2004", 2004}};
    for (const auto &[texto, valor] : anios)
        EXPECT_EQ(AnioDeTexto(QString::fromLatin1(texto)), valor) << texto;
}

} // namespace
