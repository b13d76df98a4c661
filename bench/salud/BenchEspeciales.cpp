// The demand report (0104001) against the plain aggregate of its four
// figures, and the consultation frequency by age range, over a database
// loaded with bench_cargue:
//
//   bench_especiales <sqlite:archivo | postgresql:base>
//
// Every loaded consultation code is listed as a consultation when the
// office's list is empty, so that the first-time and emergency split has
// work to do. Times are the best of three runs.

#include "MedicionSalud.h"
#include "common/Mensajes.h"
#include "db/Database.h"
#include "db/Migraciones.h"
#include "db/SqlQuery.h"
#include "reporting/ControlReportes.h"
#include "reporting/DocumentoReporte.h"
#include "reports/health/ReportesEspeciales.h"

#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTextStream>

using namespace norvane;
using namespace norvane::salud;
using norvane::bench::mejor;

namespace {

QTextStream salida(stdout);

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    const auto base = bench::abrirBench(app.arguments(), "bench_especiales");
    if (!base)
        return 1;
    const Database &db = *base;
    // Only an empty list is filled, so a second run on the same database keeps what the first one
    // wrote. DISTINCT gives one row per code, and consultations without a code add nothing.
    if (!db.escalar(QStringLiteral("SELECT 1 FROM Tipo_CupsRips")).isValid())
        db.ejecutar(QStringLiteral("INSERT INTO Tipo_CupsRips (Cod_Cups, Tipo_Parametro) SELECT DISTINCT Cod_Consulta, 'C' "
                                   "FROM Rips_Consulta WHERE Cod_Consulta IS NOT NULL"));
    salida << "Consultas: " << db.escalar(QStringLiteral("SELECT COUNT(*) FROM Rips_Consulta")).toLongLong()
           << ", urgencias: " << db.escalar(QStringLiteral("SELECT COUNT(*) FROM Rips_Urgencia")).toLongLong() << '\n';

    // These are declared in the order they depend on each other: the control takes the path of the
    // temporary directory and the context is built over the rest. As locals go in reverse order,
    // the directory outlives the control that was given its path.
    MensajesSinInterfaz mensajes;
    QTemporaryDir dir;
    reporte::ControlReportes control(db, dir.path());
    ModeloRangos rangos;
    ContextoReporteSalud ctx{db, QStringLiteral("BENCH"), control, mensajes, rangos};
    // A period this wide leaves the dates out of the comparison: the report and the aggregate
    // below both read it from the form, so they cover the same consultations.
    ctx.form.FechaInicioReporte = QDate(1900, 1, 1);
    ctx.form.FechaFinReporte = QDate(2100, 1, 1);
    // Stands in for the viewer: asking for the text of page 0 of slots 1 to 3 makes the timed run
    // lay out a page of each view, not only build the tables.
    ctx.mostrarVisor = [](reporte::ControlReportes &c) {
        for (int n = 1; n <= 3; ++n)
            c.reporte(n).documento().textosPagina(0);
    };
    const double reporte = mejor([&] { RptDemandaServicios(ctx); });
    // Counted after the timing, so this query does not weigh on the report's figure.
    const qlonglong filas = db.escalar(QStringLiteral("SELECT COUNT(*) FROM Rpt_Demanda_tmp")).toLongLong();

    // The same four figures in one aggregate, without work tables.
    const Dialect &d = db.dialecto();
    // The origin is the department code followed by the municipality code, joined through the
    // dialect because the engines do not share one way of concatenating.
    const QString origen = d.concatenar({QStringLiteral("U.Cod_Departamento"), QStringLiteral("U.Cod_Municipio")});
    // EXISTS and not a join: a code listed twice would otherwise count its consultation twice.
    const QString listada = QStringLiteral("EXISTS (SELECT 1 FROM Tipo_CupsRips T WHERE T.Cod_Cups = C.Cod_Consulta AND "
                                           "T.Tipo_Parametro = 'C')");
    // The emergency is matched by patient, institution and invoice, without looking at dates, and
    // several matching emergencies still count the consultation once.
    const QString conUrgencia = QStringLiteral("EXISTS (SELECT 1 FROM Rips_Urgencia R WHERE R.Num_Documento = C.Num_Documento "
                                               "AND R.Tipo_Documento = C.Tipo_Documento AND R.Cod_IPS = C.Cod_IPS AND "
                                               "R.Num_Factura = C.Num_Factura)");
    const QString unir = QStringLiteral(" INNER JOIN Rips_Usuario U ON C.Remision = U.Remision AND C.Tipo_Documento = "
                                        "U.Tipo_Documento AND C.Num_Documento = U.Num_Documento");
    // Each source row becomes four figures (Vez_C, Total_C, Vez_U, Total_U) that the outer query
    // sums. A listed consultation gives 1, 1, 0, 0 without an emergency and 0, 1, 1, 0 with one;
    // an unlisted one gives 0, 1, 0, 0; an emergency record gives 0, 0, 0, 1. UNION ALL is needed
    // because UNION would merge equal rows and lose counts. Both halves use the alias C so that
    // the same join text serves them.
    const QString plano =
        QStringLiteral("SELECT Cod_IPS, Origen, SUM(Vez_C), SUM(Total_C), SUM(Vez_U), SUM(Total_U) FROM (SELECT C.Cod_IPS, ")
        + origen + QStringLiteral(" AS Origen, CASE WHEN ") + listada + QStringLiteral(" AND NOT ") + conUrgencia
        + QStringLiteral(" THEN 1 ELSE 0 END AS Vez_C, 1 AS Total_C, CASE WHEN ") + listada + QStringLiteral(" AND ")
        + conUrgencia + QStringLiteral(" THEN 1 ELSE 0 END AS Vez_U, 0 AS Total_U FROM Rips_Consulta C") + unir
        + QStringLiteral(" WHERE C.Fecha_Consulta >= ? AND C.Fecha_Consulta <= ? UNION ALL SELECT C.Cod_IPS, ") + origen
        + QStringLiteral(", 0, 0, 0, 1 FROM Rips_Urgencia C") + unir
        + QStringLiteral(" WHERE C.Fecha_Ingreso >= ? AND C.Fecha_Ingreso <= ?) F GROUP BY Cod_IPS, Origen");
    const QVariant ini = d.valorFecha(ctx.form.FechaInicioReporte);
    const QVariant fin = d.valorFecha(ctx.form.FechaFinReporte);
    qlonglong filasPlano = 0;
    const double agregado = mejor([&] {
        SqlQuery q(db, plano);
        // The period is bound twice, once for each half of the union.
        q.bindTodos({ini, fin, ini, fin}).exec();
        // Reset in every run, so that the printed count is that of one run and not the sum of
        // three.
        filasPlano = 0;
        while (q.next())
            ++filasPlano;
    });
    salida << QStringLiteral("0104001 (construcción y primera página de cada vista): %1 ms, %2 filas; agregado plano: "
                             "%3 ms, %4 filas (%5x)\n")
                  .arg(reporte, 0, 'f', 1)
                  .arg(filas)
                  .arg(agregado, 0, 'f', 1)
                  .arg(filasPlano)
                  .arg(reporte / agregado, 0, 'f', 2);

    // One row per consultation and range of the standard grid, then the first
    // page of each of the three views.
    rangos.cargarPredefinido(ModeloRangos::Predefinido::GrupoEstandar);
    // The ranges are loaded before the clock starts. A report that refuses to build stops the
    // program, since its short time would otherwise pass for the best run.
    const double frecuencia = mejor([&] {
        if (!RptFrecMorbilidadProc_Edad(ctx))
            qFatal("el reporte no se construyó");
    });
    salida << QStringLiteral("Frecuencia por rango de edad (tabla de filas y primera página de cada vista): %1 ms, %2 filas\n")
                  .arg(frecuencia, 0, 'f', 1)
                  .arg(db.escalar(QStringLiteral("SELECT COUNT(*) FROM ") + kTablaFrecuenciaEdad).toLongLong());
    return 0;
}
