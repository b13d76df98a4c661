// The jobs an office runs over one month, timed on a database of its
// history (bench_cargue historia):
//
//   bench_historia <sqlite:archivo | postgresql:base> <aaaa-mm> [trabajo...]
//
// Prints one line per job, "<trabajo>\t<segundos>": the export of the month
// (options 0 to 3, and option 0 for provider 1 alone), the identification
// of linked users and the control reports 0201001 to 0201017, the statistics 0301001 to 0301004, one public-health
// report of each family, the per-person look-up of provider 1's first
// person (who comes back every month), the reception's look-up of provider
// 1's remissions and the check of the month's number, the control of
// receptions for the month, the load certificate of provider 1's remission
// of the month, and the start-up's connection and schema check. Each job is
// built and laid out as its window would; each job runs three times and
// the fastest counts. No display is needed. Jobs may be named to run only those (by the
// start of their name). The loads of the next month are bench_cargue mes.

#include "../salud/MedicionSalud.h"
#include "bench/cargue/HistoriaOficina.h"
#include "common/Mensajes.h"
#include "common/MonitorProceso.h"
#include "db/Database.h"
#include "db/DbError.h"
#include "db/Migraciones.h"
#include "export/ExportacionRips.h"
#include "query/ConsultaInfFacturas.h"
#include "reception/Impresiones.h"
#include "reception/Recepcion.h"
#include "reporting/ControlReportes.h"
#include "reporting/DocumentoReporte.h"
#include "reports/control/ContextoControl.h"
#include "reports/control/IdentificacionUsuarios.h"
#include "reports/control/ReportesControl.h"
#include "reports/health/FrecuenciaCie9.h"
#include "reports/health/RangosEdad.h"
#include "reports/health/ReportesDistribucion.h"
#include "reports/health/ReportesEspeciales.h"
#include "reports/health/ReportesFrecuencia.h"
#include "reports/health/ReportesIndicadores.h"
#include "reports/statistics/ReportesEstadistica.h"

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTextStream>

using namespace norvane;

namespace {

QTextStream salida(stdout);

// The pages of the last job's reports: the same on both databases.
int paginas = 0;

// Every page of every loaded slot laid out, as the viewer pages through.
void maquetar(reporte::ControlReportes &c)
{
    paginas = 0;
    for (int n = 1; n <= 5; ++n)
        if (c.ocupada(n))
            paginas += c.reporte(n).documento().paginas();
}

// Seconds of the fastest of three runs, whatever each takes: a job near a
// second is timed as the others are.
double cronometrar(const std::function<void()> &f)
{
    double mejor = 1e18;
    for (int i = 0; i < 3; ++i) {
        QElapsedTimer t;
        t.start();
        f();
        mejor = std::min(mejor, t.nsecsElapsed() / 1e9);
    }
    return mejor;
}

} // namespace

int main(int argc, char **argv)
{
    // The reports lay out their pages with fonts, not on a screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList a = app.arguments();
    if (a.size() < 3) {
        salida << "Uso: bench_historia <sqlite:archivo | postgresql:base> <aaaa-mm> [trabajo...]" << Qt::endl;
        return 2;
    }
    const QString destino = a[1];
    const QDate inicio = QDate::fromString(a[2] + QStringLiteral("-01"), Qt::ISODate);
    const QDate fin = inicio.addMonths(1).addDays(-1);
    const QStringList elegidos = a.mid(3);
    const QString ips = bench::codigoPrestador(1);
    // The month's remission number (months counted from January 2022).
    const int mes = (inicio.year() - 2022) * 12 + inicio.month();
    const QString numero = bench::numeroMes(mes);

    auto abierta = Database::abrir(bench::parametrosBench(destino));
    if (!abierta.db) {
        salida << "No se abre la base: " << abierta.detalle << Qt::endl;
        return 1;
    }
    const ResultadoMigracion migracion = ActualizarEsquema(*abierta.db, migracionesDelSistema(), {});
    if (!migracion.ok) {
        salida << migracion.error << Qt::endl;
        return 1;
    }
    const Database &db = *abierta.db;

    const auto medir = [&](const QString &nombre, const std::function<void()> &f) {
        if (!elegidos.isEmpty() &&
            std::none_of(elegidos.cbegin(), elegidos.cend(), [&](const QString &e) { return nombre.startsWith(e); }))
            return;
        try {
            paginas = 0;
            const double s = cronometrar(f);
            salida << nombre << '\t' << QString::number(s, 'f', 3) << '\t' << paginas << Qt::endl;
        } catch (const DbError &e) {
            salida << nombre << "\terror " << e.mensaje() << Qt::endl;
        }
    };

    // A workstation's start: a connection of its own and the schema check
    // before the login window.
    medir(QStringLiteral("arranque hasta el ingreso"), [&] {
        auto otra = Database::abrir(bench::parametrosBench(destino));
        if (!otra.db)
            throw DbError(QStringLiteral("arranque"), otra.detalle);
        const ResultadoMigracion m = ActualizarEsquema(*otra.db, migracionesDelSistema(), {});
        if (!m.ok)
            throw DbError(QStringLiteral("arranque"), m.error);
    });

    // The export of the month.
    QTemporaryDir carpeta;
    const auto exportar = [&](int opcion, const QString &institucion) {
        ParametrosExportacion p;
        p.criterios.origen = OrigenExportacion(opcion);
        p.criterios.codEntidad = QStringLiteral("12345");
        p.criterios.fechaInicio = inicio;
        p.criterios.fechaFin = fin;
        p.criterios.codInstitucion = institucion;
        p.hoy = QDate::currentDate();
        SeleccionArchivos todos;
        todos.set();
        p.seleccion = RevisarSeleccion(p.criterios.origen, todos).seleccion;
        MonitorSinVentanas monitor;
        MensajesSinInterfaz mensajes;
        ExportacionRips exportacion(db, monitor, mensajes, [&](const PeticionGuardar &) {
            return QDir(carpeta.path()).filePath(QStringLiteral("USBENCH.txt"));
        });
        const ResultadoExportacion r = exportacion.ejecutar(p);
        if (!r.error.isEmpty())
            throw DbError(QStringLiteral("exportación"), r.error);
    };
    for (int opcion = 0; opcion <= 3; ++opcion)
        medir(QStringLiteral("exportación opción %1").arg(opcion), [&] { exportar(opcion, {}); });
    medir(QStringLiteral("exportación opción 0, un prestador"), [&] { exportar(0, ips); });

    QTemporaryDir dirReportes;
    MensajesSinInterfaz mensajes;
    reporte::ControlReportes control(db, dirReportes.path());

    // The control reports over the month.
    {
        salud::ModeloRangos rangos;
        rangos.cargarPredefinido(salud::ModeloRangos::Predefinido::GrupoEstandar);
        control::ContextoControl ctx{db, QStringLiteral("BENCH"), control, mensajes, rangos};
        ctx.filtros.inicio = inicio;
        ctx.filtros.fin = fin;
        ctx.filtros.tipoRips = control::TipoRips::Generales;
        ctx.municipioUso = QStringLiteral("05001");
        ctx.mostrarVisor = maquetar;
        // The linked users' listings read the identification's tables: it
        // runs first, as in the control window.
        medir(QStringLiteral("identificación de usuarios vinculados"), [&] { control::IdentificarUsuarios(db); });
        for (int i = 1; i <= 17; ++i)
            medir(QStringLiteral("control 02010%1").arg(i, 2, 10, QChar(u'0')), [&] {
                control.descargarVentana();
                control::DespacharReporte(ctx, i);
            });
    }

    // The statistics over the month.
    {
        estadistica::ContextoEstadistica ctx{db, control};
        ctx.TituloEntidad = QStringLiteral("ENTIDAD");
        ctx.TextoFechaInicial = estadistica::textoFecha(inicio);
        ctx.TextoFechaFinal = estadistica::textoFecha(fin);
        ctx.criterios.inicio = inicio;
        ctx.criterios.fin = fin;
        ctx.mostrarVisor = maquetar;
        ctx.advertir = [](const QString &) {};
        for (int i = 1; i <= 4; ++i)
            medir(QStringLiteral("estadística 030100%1").arg(i), [&] {
                control.descargarVentana();
                estadistica::EjecutarEstadistica(ctx, i);
            });
    }

    // One public-health report of each family over the month.
    {
        salud::ModeloRangos rangos;
        rangos.cargarPredefinido(salud::ModeloRangos::Predefinido::GrupoEstandar);
        salud::ContextoReporteSalud ctx{db, QStringLiteral("BENCH"), control, mensajes, rangos};
        ctx.form.FechaInicioReporte = inicio;
        ctx.form.FechaFinReporte = fin;
        ctx.municipioUso = QStringLiteral("05001");
        ctx.mostrarVisor = maquetar;
        const auto salud = [&](const QString &nombre, const std::function<void()> &f) {
            medir(nombre, [&] {
                control.descargarVentana();
                f();
            });
        };
        salud(QStringLiteral("salud frecuencia 0103089"),
              [&] { salud::EjecutarReporteFrecuencia(ctx, *salud::miembroFrecuencia(108)); });
        salud(QStringLiteral("salud CIE-9 0103052"), [&] { salud::EjecutarReporteCie9(ctx, *salud::miembroCie9(71)); });
        salud(QStringLiteral("salud indicadores 0101002"), [&] { salud::RptIndPrevalencia(ctx); });
        salud(QStringLiteral("salud distribución"), [&] { salud::RptDistTipoAtencion(ctx, false); });
        salud(QStringLiteral("salud especiales"), [&] { salud::RptDemandaServicios(ctx); });
    }

    // The per-person look-up of a person who comes back every month.
    medir(QStringLiteral("consulta por persona"), [&] {
        const consulta::ResultadoConsulta r =
            consulta::ConsultaInfFacturas(db).consultar(bench::documentoDe(QStringLiteral("1000000000"), 1),
                                                        QStringLiteral("CC"));
        if (!r.encontrado)
            throw DbError(QStringLiteral("consulta"), QStringLiteral("la persona no está"));
    });

    // The reception.
    medir(QStringLiteral("recepción: búsqueda de remisiones"), [&] {
        ConsultaListasRemision(db, ips, false);
        VerificaRemisionRecibida(db, 0, false, false, ips, numero, inicio);
    });
    medir(QStringLiteral("recepción: control de recepciones"), [&] {
        control.descargarVentana();
        DatosMovimiento d;
        d.desde = inicio;
        d.hasta = fin;
        d.operador = QStringLiteral("BENCH");
        d.nombreEntidad = QStringLiteral("ENTIDAD");
        if (ImprimirMovimiento(control, d))
            maquetar(control);
    });
    medir(QStringLiteral("certificado de cargue"), [&] {
        control.descargarVentana();
        DatosCertificadoCargue d;
        d.codInstitucion = ips;
        d.codRemision = numero;
        d.remision = ips + numero;
        d.nombreOperador = QStringLiteral("BENCH");
        d.nombreEntidad = QStringLiteral("ENTIDAD");
        ImprimirCertificadoCargue(control, d);
        maquetar(control);
    });
    return 0;
}
