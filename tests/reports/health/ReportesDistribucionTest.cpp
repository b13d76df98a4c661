/*
 * Runs the distribution reports of the health module against a small known database and checks
 * which templates they open, which rows they count and which messages they give. A test sets the
 * period and filters in contexto(), calls a report function, and reads the result from the slots
 * of control, numbered from 1, one per view. Filters, slots, recorded messages and the viewer
 * count are shared through the fixture, so tests that run several reports clear or restore them in
 * between. Where possible, a report's total is compared with a count taken straight from the
 * tables by SQL.
 */
#include "ComunReporte.h"
#include "FixtureIndicadores.h"
#include "db/SqlQuery.h"
#include "reporting/DocumentoReporte.h"
#include "reports/health/CriteriosSalud.h"
#include "reports/health/DespachoSalud.h"
#include "reports/health/ReportesDistribucion.h"
#include "reports/health/ReportesFrecuencia.h"
#include "reports/health/TablasIndicadores.h"

#include <gtest/gtest.h>


using namespace norvane;
using namespace norvane::prueba;
using namespace norvane::salud;

namespace {

// Reads the literal as UTF-8, so accented expected texts such as Hospitalización compare
// correctly.
QString s(const char *t)
{
    return QString::fromUtf8(t);
}

// The indicators' fixture with what the distributions read: purposes and
// external causes of the consultations, complications, births with weights
// and gestational ages, a nutrition group, procedure codes with leading zeros.
class ReportesDistribucion : public PruebaIndicadores
{
protected:
    // The base fixture must load first, since the updates below only change rows it has inserted.
    // General updates come before those for one document, which would otherwise be overwritten.
    void SetUp() override
    {
        PruebaIndicadores::SetUp();
        const Dialect &d = db().dialecto();
        // Gives the whole table a default purpose and cause; document 1 gets different ones two
        // statements later, so that the distributions have more than one category to split.
        db().ejecutar(QStringLiteral("UPDATE Rips_Consulta SET Finalidad_Consulta = 10, Causa_Externa = 13"));
        db().ejecutar(QStringLiteral("UPDATE Rips_Usuario SET Cod_EAS = 'EPS001' WHERE Num_Documento IN ('1', '5')"));
        db().ejecutar(QStringLiteral("UPDATE Rips_Consulta SET Finalidad_Consulta = 7, Causa_Externa = 2 WHERE Num_Documento = '1'"));
        db().ejecutar(QStringLiteral("UPDATE Rips_Procedimiento SET Ambito_Realizacion = 1, Finalidad_Procedimiento = 2, "
                                     "Personal_Atiende = 2"));
        // Document 3 differs in setting, attending staff and complication. Together with the
        // complication of document 1 this gives the complication reports two diagnosis codes to
        // show.
        db().ejecutar(QStringLiteral("UPDATE Rips_Procedimiento SET Ambito_Realizacion = 2, Complicacion = 'J189', "
                                     "Personal_Atiende = 1 WHERE Num_Documento = '3'"));
        db().ejecutar(QStringLiteral("UPDATE Rips_Procedimiento SET Complicacion = 'A000' WHERE Num_Documento = '1'"));
        // Births of the mothers of documents 1 (R2) and 6 (R2): weights and weeks.
        const QList<std::tuple<const char *, const char *, QString, QDate, int, int, const char *, double>> nacidos{
            {"R2", "1", kIps2, QDate(2024, 6, 1), 39, 1, "F", 3200},
            {"R2", "1", kIps2, QDate(2024, 6, 2), 35, 2, "M", 2100},
            {"R2", "6", kIps1, QDate(2024, 5, 1), 42, 1, "M", 4100},
            {"R2", "6", kIps1, QDate(2025, 5, 1), 38, 1, "F", 3000}};
        // Three of these births fall in 2024 and one in 2025, so a report that ignored the period
        // would count one too many. Weeks run from 35 to 42, with one birth outside a filter of 36
        // to 42 within the year. Dates go through valorFecha() to take the form the current
        // database engine stores.
        for (const auto &[rem, num, ips, fecha, semanas, prenatal, sexo, peso] : nacidos)
            insertar("Rips_Recien_Nacido (Remision, Origen_Rips, Tipo_Documento_Madre, Num_Documento_Madre, Cod_IPS, "
                     "Fecha_Nacimiento, Edad_Gestacional, Control_Prenatal, Sexo, Peso)",
                     {s(rem), s("I"), s("CC"), s(num), ips, d.valorFecha(fecha), semanas, prenatal, s(sexo), peso});
        // A nutrition group; a hospitalisation of 2023 is its only case that year.
        insertar("Tipo_GrupoDxRips (Tipo_Grupo, Descripcion, Tipo_Parametro)", {s("N1"), s("DESNUTRICION"), s("N")});
        // A second group with another Tipo_Parametro, so that J189 belongs to a group that is not
        // one of nutrition.
        insertar("Tipo_GrupoDxRips (Tipo_Grupo, Descripcion, Tipo_Parametro)", {s("R1"), s("RESPIRATORIA"), s("R")});
        insertar("Tipo_DxRips (Cod_Dx, Tipo_Grupo)", {s("E440"), s("N1")});
        insertar("Tipo_DxRips (Cod_Dx, Tipo_Grupo)", {s("J189"), s("R1")});
        insertar("Rips_Hospitalizacion (Remision, Origen_Rips, Tipo_Documento, Num_Documento, Cod_IPS, Fecha_Ingreso, "
                 "Cod_Dx_Ppal_In)",
                 {s("R1"), s("I"), s("TI"), s("4"), kIps2, d.valorFecha(QDate(2023, 3, 3)), s("E440")});
        // Catalogues: a CUPS code with a leading zero stays; a SOAT code loses
        // its two zeros; a code in no catalogue as written goes.
        for (const char *c : {"890201", "890301", "735100", "740001", "735910", "0456", "123"})
            insertar("Cups (Cod_Cups, Nombre_Cups)", {s(c), QString(s("PROCEDIMIENTO ") + s(c))});
        // The code is stored with its zeros in the catalogue, as in the record below; only the
        // normalisation of the report turns it into 789.
        insertar("Soat (Cod_Soat, Nombre_Coat)", {s("00789"), s("SOAT")});
        // Four procedures on one day at one institution. Tests pick out exactly these by setting
        // both ends of the period to 2 February 2024 and the institution to kIps1.
        for (auto [num, cod] : {std::pair{"1", "0456"}, {"3", "00789"}, {"2", "0999"}, {"5", "00123"}})
            insertar("Rips_Procedimiento (Remision, Origen_Rips, Tipo_Documento, Num_Documento, Cod_IPS, Fecha_Procedimiento, "
                     "Cod_Procedimiento)",
                     {s("R1"), s("I"), s("CC"), s(num), kIps1, d.valorFecha(QDate(2024, 2, 2)), s(cod)});
        // 00123 is a SOAT code, but 123 without its zeros is also in Cups. This is the case where
        // removing zeros has to stop because the result is a CUPS code.
        insertar("Soat (Cod_Soat, Nombre_Coat)", {s("00123"), s("SOAT")});
    }

    // The cases a view counts: its report total of the counting field (the
    // database sums the rows, so rows are not cases).
    int contados(int ranura, const char *campo = "Casos")
    {
        const reporte::DatosReporte &d = control->reporte(ranura).documento().datos();
        const int k = d.agregado(d.indiceCampo(QString::fromLatin1(campo)));
        // A negative index means that the field is not totalled in this report. Returning -1 makes
        // the caller's comparison fail instead of reading outside the totals.
        return k < 0 ? -1 : int(d.totales().at(k).suma);
    }

    // Each level-0 group: its categories' shares of it add up to 100 %.
    void porcentajesSuman(int ranura, const char *campo)
    {
        const reporte::DatosReporte &d = control->reporte(ranura).documento().datos();
        // Shares need a category level inside the outer group. A failed ASSERT leaves only this
        // helper, and the calling test goes on with its next check.
        ASSERT_GE(d.niveles(), 2);
        const int k = d.agregado(d.indiceCampo(QString::fromLatin1(campo)));
        ASSERT_GE(k, 0);
        for (const reporte::SegmentoGrupo &g : d.grupos(0)) {
            double partes = 0;
            // grupos(1) holds the categories of the whole report, so those of g are found by their
            // row span lying within its own. With 3 and 1 cases in a group of 4, the parts are 75
            // and 25.
            for (const reporte::SegmentoGrupo &c : d.grupos(1))
                if (c.inicio >= g.inicio && c.fin <= g.fin)
                    partes += 100.0 * c.acumulados.at(k).suma / g.acumulados.at(k).suma;
            EXPECT_NEAR(partes, 100.0, 1e-9);
        }
    }

    int contar(const QString &sql) { return db().escalar(sql).toInt(); }
};

// Opens every view of fifteen reports and checks its template, its button, that it counts
// something and that its shares add up. Several views use the same template, so the nineteen are
// counted as distinct names at the end.
TEST_P(ReportesDistribucion, LasDiecinuevePlantillas)
{
    struct Caso
    {
        const char *nombre;
        std::function<bool(ContextoReporteSalud &)> ejecutar;
        QStringList plantillas;
        QStringList botones;
        const char *campoConteo;
    };
    // Templates are listed in slot order, and buttons only where a report has more than one view.
    // RptDistTipoAtencion needs a lambda for its second argument: false opens four views, one for
    // each kind of attention, and true opens a single one. The nutrition report totals another
    // field than the rest, so the field to count is part of the case.
    const QList<Caso> casos{
        {"0102004", RptFinalidadConsulta, {s("Finalidad_de_Consulta")}, {}, "Casos"},
        {"0102005", RptDistCausaProcEdad, {s("distribucion_CausaProc")}, {}, "Casos"},
        {"0102008", RptDistCausaExterna, {s("dist_Complica"), s("dist_ComplicaCIE10")}, {s("CIE 9A"), s("CIE 10")}, "Casos"},
        {"0102009", RptDistNacimientoAtencion, {s("atencion_parto")}, {}, "Casos"},
        {"0102010", RptDistNacimientoPeso, {s("nacim_peso_edad_Sexo")}, {}, "Casos"},
        {"0102013", RptDistProcedimientoAmbito, {s("distribucion_ambito")}, {}, "Casos"},
        {"0102006", RptDistFinalProcEdad, {s("distribucion_FinalProc")}, {}, "Casos"},
        {"0102011", RptDistNacimientoTipo, {s("dist_porcentual_partos")}, {}, "Casos"},
        {"0102012", RptDistNacimientoAtiende, {s("dist_Partos_Atiende")}, {}, "Casos"},
        {"0102001", [](ContextoReporteSalud &c) { return RptDistTipoAtencion(c, false); },
         {s("dist_tipousuario"), s("dist_tipousuario"), s("dist_tipousuario"), s("dist_tipousuario")},
         {s("Consulta"), s("Procedimiento"), s("Urgencias"), s("Hospitalización")}, "Casos"},
        {"0102002", RptDistTipoUsuario,
         {s("dist_tipousuario_eas"), s("dist_tipousuario_eas"), s("dist_tipousuario_eas"), s("dist_tipousuario_eas")},
         {s("Consulta"), s("Procedimiento"), s("Urgencias"), s("Hospitalización")}, "Casos"},
        {"0102003", [](ContextoReporteSalud &c) { return RptDistTipoAtencion(c, true); }, {s("dist_tipoatencion")}, {}, "Casos"},
        {"0102007", RptDistUrgenciasDia, {s("dist_causasexternas")}, {}, "Casos"},
        {"0103033", RptCausMorbilidadNutricion, {s("MorbNutricionReg"), s("MorbNutricion")}, {s("Por Regional"), s("Por Municipio")},
         "Rips_MorbNutricion.Total"},
        {"0105004", RptFrecMorbilidadProcedimientos,
         {s("frecmorbProcedimiento"), s("frecmorbProcedimientoReg"), s("frecmorbProcedimientoDep")},
         {s("Por Municipio"), s("Por Regional"), s("Por Departamento")}, "Casos"},
    };
    QSet<QString> vistas;
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        // Unloads the views of the previous case; otherwise a slot it left open could pass for one
        // of this report.
        control->descargarVentana();
        const int antes = visores;
        ASSERT_TRUE(c.ejecutar(contexto()));
        // One viewer per report, however many views it holds.
        EXPECT_EQ(visores, antes + 1);
        for (int i = 0; i < c.plantillas.size(); ++i) {
            // Slots count from 1 and buttons from 0, so the view in slot i + 1 belongs to button
            // i.
            reporte::ReporteCargado &r = control->reporte(i + 1);
            ASSERT_TRUE(r.abierto()) << i;
            EXPECT_EQ(r.plantilla()->nombre, c.plantillas[i]);
            EXPECT_GT(contados(i + 1, c.campoConteo), 0) << c.plantillas[i].toStdString();
            porcentajesSuman(i + 1, c.campoConteo);
            if (!c.botones.isEmpty()) {
                EXPECT_EQ(control->textoBoton(i), c.botones[i]);
            }
            // Each template is rendered the first time it appears. Views that share one would also
            // share the name of the PDF.
            if (!vistas.contains(c.plantillas[i]))
                textos(i + 1, c.plantillas[i] + QStringLiteral(".pdf"));
            vistas << c.plantillas[i];
        }
        EXPECT_TRUE(fallas.isEmpty()) << fallas.join(u'\n').toStdString();
        // Emptied after the check, so that a failure is reported under its own case and not again
        // under the next.
        fallas.clear();
    }
    EXPECT_EQ(vistas.size(), 19);
}

// For each filter, the total the report reaches through its selection formula must equal a plain
// SQL count with the same condition. The last part fixes the text of the formula itself.
TEST_P(ReportesDistribucion, FormulaSeleccionaLasFilasDeCadaCaso)
{
    struct Caso
    {
        const char *nombre;
        std::function<void(ContextoReporteSalud &)> preparar;
        bool nacimientos;
        const char *donde; // the same rows, counted without the engine
    };
    // The join includes Remision because a person can be registered in more than one; without it a
    // consultation would count once per registration. The municipality is that of the institution,
    // not of the person, and its LEFT JOIN keeps consultations whose institution has none.
    const char *consultas = "SELECT COUNT(*) FROM Rips_Consulta C INNER JOIN Rips_Usuario U ON U.Tipo_Documento = C.Tipo_Documento "
                            "AND U.Num_Documento = C.Num_Documento AND U.Remision = C.Remision INNER JOIN Institucion I ON "
                            "I.Cod_Institucion = C.Cod_IPS LEFT JOIN Municipio M ON M.Cod_Municipio = I.Cod_Municipio "
                            "WHERE C.Origen_Rips = 'I' AND ";
    // Here the person joined is the mother, while the conditions on sex and weeks refer to the
    // newborn's own row.
    const char *nacidos = "SELECT COUNT(*) FROM Rips_Recien_Nacido N INNER JOIN Rips_Usuario U ON U.Tipo_Documento = "
                          "N.Tipo_Documento_Madre AND U.Num_Documento = N.Num_Documento_Madre AND U.Remision = N.Remision "
                          "WHERE N.Origen_Rips = 'I' AND ";
    // ElegirTipoUsuario takes a position from 0 and the stored type is one higher: 0 selects type
    // 1 and 5 selects type 6. A lower age of 0 sets no age condition at all, so 0 to 4 expects the
    // same rows as no filter.
    const QList<Caso> casos{
        {"sin filtro", [](ContextoReporteSalud &) {}, false, "C.Fecha_Consulta BETWEEN '2024-01-01' AND '2024-12-31'"},
        {"tipo de usuario", [](ContextoReporteSalud &c) { ElegirTipoUsuario(c.form, c.filtros, 0); }, false,
         "U.Tipo_Usuario = '1' AND C.Fecha_Consulta BETWEEN '2024-01-01' AND '2024-12-31'"},
        {"desplazados", [](ContextoReporteSalud &c) { ElegirTipoUsuario(c.form, c.filtros, 5); }, false,
         "U.Tipo_Usuario = '6' AND C.Fecha_Consulta BETWEEN '2024-01-01' AND '2024-12-31'"},
        {"municipio 5001", [](ContextoReporteSalud &c) { c.filtros.municipio = 5001; }, false,
         "M.Cod_Municipio = '05001' AND C.Fecha_Consulta BETWEEN '2024-01-01' AND '2024-12-31'"},
        {"regional", [](ContextoReporteSalud &c) { c.filtros.regional = 2; }, false,
         "M.Num_Regional = 2 AND C.Fecha_Consulta BETWEEN '2024-01-01' AND '2024-12-31'"},
        {"edad inferior 0", [](ContextoReporteSalud &c) { c.filtros.edadDesde = s("0"); c.filtros.edadHasta = s("4"); }, false,
         "C.Fecha_Consulta BETWEEN '2024-01-01' AND '2024-12-31'"},
        {"edad en años y sexo", [](ContextoReporteSalud &c) {
             // An age range is one of years: besides the two ends, the expected rows must have
             // Tipo_Edad 1, which leaves out ages in other units.
             c.filtros.edadDesde = s("30");
             c.filtros.edadHasta = s("70");
             c.filtros.sexo = SexoFiltro::Masculino;
         }, false, "U.Edad BETWEEN 30 AND 70 AND U.Tipo_Edad = 1 AND U.Sexo = 'M' AND C.Fecha_Consulta BETWEEN '2024-01-01' AND '2024-12-31'"},
        {"un día", [](ContextoReporteSalud &c) {
             // The same date at both ends must still find that day's rows, since the period
             // includes its first and its last day.
             c.form.FechaInicioReporte = QDate(2024, 12, 31);
             c.form.FechaFinReporte = QDate(2024, 12, 31);
         }, false, "C.Fecha_Consulta = '2024-12-31'"},
        {"institución y administradora", [](ContextoReporteSalud &c) {
             c.filtros.institucion = s("050010000101");
             c.filtros.administradora = s("EPS001");
         }, false, "C.Cod_IPS = '050010000101' AND U.Cod_EAS = 'EPS001' AND C.Fecha_Consulta BETWEEN '2024-01-01' AND '2024-12-31'"},
        {"nacimientos por semanas", [](ContextoReporteSalud &c) { c.filtros.edadDesde = s("36"); c.filtros.edadHasta = s("42"); }, true,
         "N.Edad_Gestacional BETWEEN 36 AND 42 AND N.Fecha_Nacimiento BETWEEN '2024-01-01' AND '2024-12-31'"},
        {"nacimientos por sexo del recién nacido", [](ContextoReporteSalud &c) { c.filtros.sexo = SexoFiltro::Femenino; }, true,
         "N.Sexo = 'F' AND N.Fecha_Nacimiento BETWEEN '2024-01-01' AND '2024-12-31'"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        // The context is shared by all cases, so form and filters are copied before preparar()
        // changes them and put back at the end of the loop. Without this the filters of one case
        // would narrow the next.
        const EstadoFormularioSalud form = contexto().form;
        const FiltrosSalud filtros = contexto().filtros;
        c.preparar(contexto());
        ASSERT_TRUE(c.nacimientos ? RptDistNacimientoPeso(contexto()) : RptFinalidadConsulta(contexto()));
        const QString sql = QString::fromLatin1(c.nacimientos ? nacidos : consultas) + QString::fromUtf8(c.donde);
        // On a mismatch the failure prints the selection formula, which shows the condition the
        // report really used.
        EXPECT_EQ(contados(1), contar(sql)) << control->reporte(1).formulaSeleccion().toStdString();
        EXPECT_TRUE(fallas.isEmpty()) << fallas.join(u'\n').toStdString();
        contexto().form = form;
        contexto().filtros = filtros;
    }
    // The texts: municipality quoted with five digits, regional bare.
    contexto().filtros.municipio = 5001;
    // Regional 4 is only needed for the text, as no report is run from here on.
    contexto().filtros.regional = 4;
    ElegirTipoUsuario(contexto().form, contexto().filtros, 1);
    // The caller names the date field and the institution field. No institution is chosen here, so
    // the second does not appear in the result.
    const std::optional<QString> f = FormulaDistribucion(contexto(), {QStringLiteral("Rips_Consulta.Fecha_Consulta"),
                                                                      QStringLiteral("Rips_Consulta.Cod_IPS")});
    ASSERT_TRUE(f);
    // Position 1 of the user types appears as a bare 2. The blanks after AND and at the end are
    // part of the expected text, and the dates come from the period of the form.
    EXPECT_EQ(*f, QStringLiteral("{Rips_Usuario.Tipo_Usuario} = 2 AND  {Municipio.Cod_Municipio} = '05001' AND  "
                                 "{Municipio.Num_Regional} = 4 AND {Rips_Consulta.Fecha_Consulta} >= date(2024, 1, 1) AND "
                                 "{Rips_Consulta.Fecha_Consulta} <= date(2024, 12, 31) "));
}

TEST_P(ReportesDistribucion, EdadMalDefinidaYCuatroVistasDeUnaClase)
{
    // A lower age without an upper one is a badly defined range. The four reports must refuse it
    // with a single message, return false and open no viewer.
    contexto().filtros.edadDesde = s("10");
    for (auto *r : {&RptFinalidadConsulta, &RptDistNacimientoPeso, &RptDistTipoUsuario, &RptDistUrgenciasDia}) {
        // The recorder keeps earlier calls, so it is emptied before each report for the count of
        // one to hold.
        mensajes.limpiar();
        EXPECT_FALSE(r(contexto()));
        ASSERT_EQ(mensajes.llamadas().size(), 1);
        EXPECT_EQ(mensajes.llamadas().first().texto, kRangoMalDefinido);
    }
    EXPECT_EQ(visores, 0);
    // The range must be complete or empty again, or the reports below would be refused as well.
    contexto().filtros.edadDesde.clear();

    // Each of the four views of 0102001 and 0102002 holds one kind of attention.
    for (bool eas : {false, true}) {
        ASSERT_TRUE(eas ? RptDistTipoUsuario(contexto()) : RptDistTipoAtencion(contexto(), false));
        // Cases by kind of attention in slot order: consultation, procedure, emergency,
        // hospitalisation. They are the same for both reports, which group the same records
        // differently.
        const int esperadas[4] = {11, 15, 3, 3};
        for (int n = 1; n <= 4; ++n) {
            EXPECT_EQ(contados(n), esperadas[n - 1]) << n;
            // Slot n shows the rows of type n - 1, so slot 3 holds type 2, emergencies. Only the
            // end of the formula is compared, because other conditions may stand before it.
            EXPECT_TRUE(control->reporte(n).formulaSeleccion().endsWith(QStringLiteral("{Rpt_Rips_Tablas.Tipo_Rips} = '%1'").arg(n - 1)));
        }
        EXPECT_TRUE(control->reporte(3).campoFormula(QStringLiteral("@Seleccion")).endsWith(QStringLiteral(" En Atenciones por Urgencias")));
    }
    // 0102007: emergencies alone, by the weekday of their admission.
    ASSERT_TRUE(RptDistUrgenciasDia(contexto()));
    // Both counts are 3: the table holds emergencies alone, and nothing is left of the rows that
    // the earlier reports in this test put there.
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM Rpt_Rips_Tablas WHERE Tipo_RIPS = '2'")), 3);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM Rpt_Rips_Tablas")), 3);
    // 1 April 2024 was a Monday.
    EXPECT_EQ(contar(QStringLiteral("SELECT Dia_Semana FROM Rpt_Rips_Tablas WHERE Fecha_Consulta = '2024-04-01'")), 1);
    // The label carries its own number, one above Dia_Semana: Monday is stored as 1 and shown as 2
    // Lunes. The order on the page must follow the week and not the alphabet of the names.
    const QStringList t = textos(1, QStringLiteral("dist_causasexternas_dia.pdf"));
    EXPECT_TRUE(enOrden(t, {s("2 Lunes"), s("3 Martes")})) << t.join(u'|').toStdString();
}

TEST_P(ReportesDistribucion, NutricionSoloEnHospitalizacionYProcedimientosNormalizados)
{
    // In 2023 the hospitalisation added in SetUp is the only nutrition case, so a total of 1 shows
    // that hospitalisations are read and not consultations alone.
    contexto().form.FechaInicioReporte = QDate(2023, 1, 1);
    contexto().form.FechaFinReporte = QDate(2023, 12, 31);
    ASSERT_TRUE(RptCausMorbilidadNutricion(contexto()));
    EXPECT_EQ(contar(QStringLiteral("SELECT SUM(Total) FROM Rips_MorbNutricion WHERE Tipo_Grupo = 'N1'")), 1);
    // The view has no selection formula; the period has already been applied when
    // Rips_MorbNutricion was filled.
    EXPECT_EQ(control->reporte(2).formulaSeleccion(), QString());
    // No nutrition case lies in 2022. The report then returns false and tells the user that there
    // are no records.
    contexto().form.FechaInicioReporte = QDate(2022, 1, 1);
    contexto().form.FechaFinReporte = QDate(2022, 12, 31);
    mensajes.limpiar();
    EXPECT_FALSE(RptCausMorbilidadNutricion(contexto()));
    ASSERT_EQ(mensajes.llamadas().size(), 1);
    EXPECT_EQ(mensajes.llamadas().first().texto, kSinRegistros);

    // Narrows the report to the four procedures that SetUp adds for this day and institution.
    contexto().form.FechaInicioReporte = QDate(2024, 2, 2);
    contexto().form.FechaFinReporte = QDate(2024, 2, 2);
    contexto().filtros.institucion = kIps1;
    ASSERT_TRUE(RptFrecMorbilidadProcedimientos(contexto()));
    // Reads the codes as the report left them in its work table. They sort as texts, which puts
    // 0456 before 123.
    const auto codigos = [&] {
        QStringList c;
        SqlQuery q(db(), QStringLiteral("SELECT Cod_Procedimiento FROM Rpt_Rips_Procedimiento ORDER BY Cod_Procedimiento"));
        q.exec();
        while (q.next())
            c << q.value(0).toString();
        return c;
    };
    // 0456 is CUPS and stays; 00789 (SOAT) becomes 789; 0999 is in no
    // catalogue and goes; 00123 (SOAT) stops at 123, a CUPS code.
    EXPECT_EQ(codigos(), (QStringList{s("0456"), s("123"), s("789")}));
    // The chosen institution is looked for in two code columns joined by or, within brackets so
    // that the pair stays one condition. The period is not in the formula.
    EXPECT_EQ(control->reporte(1).formulaSeleccion(),
              QStringLiteral("({Institucion.Cod_Institucion} = '050010000101' or {Institucion.Cod_INstitucion_Ant} = '050010000101')"));
    // Four records were selected and three are counted, as 0999 has been removed.
    EXPECT_EQ(contados(1), 3);
    // Running the normalisation again on its own result returns 0, so a repeated pass does not
    // alter the codes further.
    EXPECT_EQ(NormalizarProcedimientos(db()), 0);
}

// 0105004 says on each view how many records of its selection it leaves out
// for a code that no catalogue holds, and why.
TEST_P(ReportesDistribucion, ProcedimientosSinCatalogoSeCuentanFuera)
{
    contexto().form.FechaInicioReporte = QDate(2024, 2, 2);
    contexto().form.FechaFinReporte = QDate(2024, 2, 2);
    // 0999 of document 2, at IPS 1.
    for (const auto &[institucion, fuera] : {std::pair{kIps1, 1}, {kIps2, 0}}) {
        SCOPED_TRACE(fuera);
        contexto().filtros.institucion = institucion;
        control->descargarVentana();
        ASSERT_TRUE(RptFrecMorbilidadProcedimientos(contexto()));
        for (int ranura = 1; ranura <= 3; ++ranura) {
            const reporte::DocumentoReporte &doc = control->reporte(ranura).documento();
            // The note stands on the last page, and pages count from 0. It is looked for as one
            // whole text, so its wording and number must match exactly.
            const QStringList t = doc.textosPagina(doc.paginas() - 1);
            EXPECT_TRUE(t.contains(QStringLiteral("Registros del período dejados fuera: %1; su código de procedimiento o "
                                                  "consulta no está, tal como viene, en los catálogos CUPS, SOAT ni MAPIPOS.")
                                       .arg(fuera)))
                << ranura << "\n" << t.join(u'|').toStdString();
        }
    }
}

// The console reaches every distribution from its position, and 0102001 and
// 0102003 differ by the dispatch's argument alone.
TEST_P(ReportesDistribucion, LaConsolaLlegaPorSuPosicion)
{
    // The fifteen console positions of these reports: 7 to 19 in a row, and two on their own.
    QList<int> posiciones{52, 121};
    for (int p = 7; p <= 19; ++p)
        posiciones << p;
    // The dispatch table gives the name of a procedure and the registry finds the function under
    // it. A name that is not registered would leave a menu position without a report.
    for (int p : posiciones)
        EXPECT_NE(registroSalud().buscar(entradaDespacho(p)->procedimiento), nullptr) << p;

    const QDate inicio(2024, 1, 1), fin(2024, 12, 31);
    // Position 7 must open the four views, so slot 4 and its button are enough to tell it from
    // position 9, which opens one.
    DespacharReporte(contexto(), 7, inicio, fin);
    ASSERT_TRUE(control->reporte(4).abierto());
    EXPECT_EQ(control->reporte(4).plantilla()->nombre, s("dist_tipousuario"));
    EXPECT_EQ(control->textoBoton(3), s("Hospitalización"));
    // Needed for the check that slot 2 is closed: the four views of the first report would
    // otherwise still be loaded.
    control->descargarVentana();
    DespacharReporte(contexto(), 9, inicio, fin);
    ASSERT_TRUE(control->reporte(1).abierto());
    EXPECT_EQ(control->reporte(1).plantilla()->nombre, s("dist_tipoatencion"));
    EXPECT_FALSE(control->reporte(2).abierto());
    // Two dispatches, two viewers: the four views of the first share one window.
    EXPECT_EQ(visores, 2);
    EXPECT_TRUE(mensajes.llamadas().isEmpty());
    EXPECT_TRUE(fallas.isEmpty()) << fallas.join(u'\n').toStdString();
}

NORVANE_EN_AMBOS_MOTORES(ReportesDistribucion);

} // namespace
