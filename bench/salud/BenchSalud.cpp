// The frequency work-table builder against the plain aggregate it stores,
// over a database loaded with bench_cargue:
//
//   bench_salud <sqlite:archivo | postgresql:base>
//
// Municipalities without a regional get regional 1, so that every loaded
// consultation counts. Times are the best of three runs.

#include "MedicionSalud.h"
#include "db/Database.h"
#include "db/Migraciones.h"
#include "db/SqlQuery.h"
#include "reporting/ControlReportes.h"
#include "reporting/DocumentoReporte.h"
#include "reports/health/ReportesFrecuencia.h"

#include "common/Mensajes.h"

#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTextStream>
#include <functional>

using namespace norvane;
using namespace norvane::salud;
using norvane::bench::mejor;

namespace {

QTextStream salida(stdout);

// Runs the expression and walks its whole result without reading a column, so that the time covers
// producing and fetching the rows and not just starting the query.
void consultar(const Database &db, const reporte::ExpresionSql &e)
{
    SqlQuery q(db, e.sql);
    q.bindTodos(e.valores).exec();
    while (q.next()) {
    }
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    const auto base = bench::abrirBench(app.arguments(), "bench_salud");
    if (!base)
        return 1;
    const Database &db = *base;
    if (!db.escalar(QStringLiteral("SELECT 1 FROM Regional WHERE Cod_Regional = 1")).isValid())
        db.ejecutar(QStringLiteral("INSERT INTO Regional (Cod_Regional, Descripcion_Regional) VALUES (1, 'UNICA')"));
    // Only municipalities with no regional change, so the assignments already in the database are
    // kept and a second run has nothing left to update.
    db.ejecutar(QStringLiteral("UPDATE Municipio SET Num_Regional = 1 WHERE Num_Regional IS NULL"));
    const QString op = QStringLiteral("BENCH");
    salida << "Consultas: " << db.escalar(QStringLiteral("SELECT COUNT(*) FROM Rips_Consulta")).toLongLong() << '\n';

    // One call: consultations, 21 groups, zone and sex, split by administrator.
    const PeticionFrecuencia una{ServicioFrecuencia::Consulta, TablaFrecuencia::SexoZona, ClaveFrecuencia::Grupo21,
                                 true, {}, {}};
    // The same request feeds this SELECT and the builder timed next, so the gap between both times
    // is what storing the result costs.
    const double select = mejor([&] { consultar(db, consultaFrecuencia(db, op, una)); });
    // The operator's rows are deleted before each build, so that the three runs start alike. The
    // deletion counts in the time.
    const double llamada = mejor([&] {
        BorraDatosTemporal(db, op, TablaFrecuencia::SexoZona);
        CreaTablaReporte(db, op, una);
    });
    salida << QStringLiteral("SELECT ... GROUP BY solo: %1 ms; CreaTablaReporte: %2 ms (%3x)\n")
                  .arg(select, 0, 'f', 1)
                  .arg(llamada, 0, 'f', 1)
                  .arg(llamada / select, 0, 'f', 2);

    // The 131 single ages at once against one call without ranges.
    ModeloRangos rangos;
    rangos.cargarPredefinido(ModeloRangos::Predefinido::EdadesSimples);
    // A copy of the first request, so service, grouping key and split stay equal; only the target
    // table, which now has the age, and the ranges in days differ.
    PeticionFrecuencia edades = una;
    edades.tabla = TablaFrecuencia::SexoZonaEdad;
    edades.rangos = rangos.enDias();
    const double todas = mejor([&] {
        BorraDatosTemporal(db, op, TablaFrecuencia::SexoZonaEdad);
        CreaTablaReporte(db, op, edades);
    });
    // Read this against 131: a ratio near 131 would mean that the joint call saves nothing over
    // one call per age, and a ratio near 1 that the ages add almost no cost.
    salida << QStringLiteral("131 rangos a la vez: %1 ms (%2x una llamada sin rangos)\n")
                  .arg(todas, 0, 'f', 1)
                  .arg(todas / llamada, 0, 'f', 2);

    // 0103089 whole: both passes, the viewer's three slots, the first page.
    MensajesSinInterfaz mensajes;
    QTemporaryDir dir;
    reporte::ControlReportes control(db, dir.path());
    // Built over the ranges loaded above, so the single ages are still the ones in use here, and
    // the plain aggregate below takes them from the same object.
    ContextoReporteSalud ctx{db, op, control, mensajes, rangos};
    ctx.form.FechaInicioReporte = QDate(1900, 1, 1);
    ctx.form.FechaFinReporte = QDate(2100, 1, 1);
    ctx.filtros.porAdministradora = true;
    // The lookup gives a pointer that is used at once, so the number must be that of an existing
    // member.
    const MiembroFrecuencia &m = *miembroFrecuencia(108);
    const double reporte = mejor([&] {
        ctx.mostrarVisor = [](reporte::ControlReportes &c) { c.reporte(1).documento().paginas(); };
        EjecutarReporteFrecuencia(ctx, m);
    });
    double plano = 0;
    // One query per service, consultations and then emergencies, timed together to match the two
    // passes of the report. The criterion comes from the same context and member, which gives both
    // sides the same period and filters.
    plano = mejor([&] {
        for (ServicioFrecuencia s : {ServicioFrecuencia::Consulta, ServicioFrecuencia::Urgencia}) {
            PeticionFrecuencia pf{s, TablaFrecuencia::TipoUsuarioEdad, ClaveFrecuencia::Grupo21, true,
                                  criterioFrecuencia(ctx, m, s), rangos.enDias()};
            consultar(db, consultaFrecuencia(db, op, pf));
        }
    });
    salida << QStringLiteral("0103089 (construcción y primera página): %1 ms; agregado plano: %2 ms (%3x)\n")
                  .arg(reporte, 0, 'f', 1)
                  .arg(plano, 0, 'f', 1)
                  .arg(reporte / plano, 0, 'f', 2);
    return 0;
}
