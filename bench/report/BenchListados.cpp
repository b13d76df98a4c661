// One control report of the window, built and laid out over a database that
// already holds its rows (a submission of bench_cargue loaded with
// "cargar"), as the window runs it with general RIPS over the years of the
// stored invoices:
//
//   bench_listados <sqlite:archivo | postgresql:base> <reporte 1-17> [veces] [archivo de textos]
//
// Prints each run's time (the builder, its data queries and every slot's
// pages) and the processor time this process took in it (on a busy machine
// it varies less than the time; the server's share is not in it), the rows
// of each slot and their pages; with a file, the texts of every page of the
// last run are written to it, to compare builds. Run it once per process
// and alternate builds to compare them; /usr/bin/time -v gives the peak
// memory.

#include "DestinoBench.h"
#include "common/Mensajes.h"
#include "db/Database.h"
#include "db/Dialect.h"
#include "db/Migraciones.h"
#include "reporting/ControlReportes.h"
#include "reporting/DocumentoReporte.h"
#include "reports/control/ContextoControl.h"
#include "reports/control/ReportesControl.h"
#include "reports/health/RangosEdad.h"

#include <QDate>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTextStream>
#include <ctime>

using namespace norvane;
using namespace norvane::control;

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QGuiApplication app(argc, argv);
    QTextStream salida(stdout);
    const QStringList args = app.arguments();
    if (args.size() < 3) {
        salida << "Uso: bench_listados <sqlite:archivo | postgresql:base> <reporte 1-17> [veces] [archivo de textos]\n";
        return 1;
    }
    auto abierta = Database::abrir(bench::parametrosBench(args[1]));
    if (!abierta.db) {
        salida << "No se abre la base: " << abierta.detalle << '\n';
        return 1;
    }
    ActualizarEsquema(*abierta.db);
    const Database &db = *abierta.db;
    const int indice = args[2].toInt();
    const int veces = args.size() > 3 ? args[3].toInt() : 1;
    const QString volcado = args.value(4);

    MensajesSinInterfaz mensajes;
    QTemporaryDir dir;
    reporte::ControlReportes control(db, dir.path());
    salud::ModeloRangos rangos;
    ContextoControl ctx{db, QStringLiteral("BENCH"), control, mensajes, rangos};
    const Dialect &d = db.dialecto();
    const QDate primera = d.leerFecha(db.escalar(QStringLiteral("SELECT MIN(Fecha_Factura) FROM Rips_Servicios_Facturados")));
    const QDate ultima = d.leerFecha(db.escalar(QStringLiteral("SELECT MAX(Fecha_Factura) FROM Rips_Servicios_Facturados")));
    ctx.filtros.inicio = QDate(primera.isValid() ? primera.year() : 2024, 1, 1);
    ctx.filtros.fin = QDate(ultima.isValid() ? ultima.year() : 2024, 12, 31);
    ctx.filtros.tipoRips = TipoRips::Generales;
    // Each slot's data and pages, timed apart from the builder.
    double ranuras[6] = {};
    ctx.mostrarVisor = [&ranuras](reporte::ControlReportes &c) {
        for (int n = 1; n <= 5; ++n) {
            QElapsedTimer t;
            t.start();
            if (c.ocupada(n))
                c.reporte(n).documento().paginas();
            ranuras[n] = t.nsecsElapsed() / 1e6;
        }
    };
    for (int v = 0; v < veces; ++v) {
        control.descargarVentana();
        QElapsedTimer t;
        t.start();
        const std::clock_t cpu = std::clock();
        const bool hecho = DespacharReporte(ctx, indice);
        const double ms = t.nsecsElapsed() / 1e6;
        const double msCpu = double(std::clock() - cpu) * 1000.0 / CLOCKS_PER_SEC;
        salida << listaReportes().value(indice) << ": " << (hecho ? "" : "sin visor, ") << ms << " ms (" << msCpu
               << " ms de CPU de este proceso)";
        for (int n = 1; n <= 5; ++n) {
            if (control.ocupada(n)) {
                const reporte::DocumentoReporte &doc = control.reporte(n).documento();
                salida << "; ranura " << n << ": " << doc.datos().numeroFilas() << " filas de " << doc.datos().numeroCampos() << " campos, " << doc.paginas() << " páginas en " << ranuras[n] << " ms";
            }
        }
        salida << '\n';
        salida.flush();
        // The texts of every page, to compare builds' pages (each footer
        // carries the print time).
        if (!volcado.isEmpty() && v == veces - 1) {
            QFile f(volcado);
            if (!f.open(QIODevice::WriteOnly)) {
                salida << "No se escribe " << volcado << '\n';
                return 1;
            }
            QTextStream o(&f);
            for (int n = 1; n <= 5; ++n) {
                if (!control.ocupada(n))
                    continue;
                const reporte::DocumentoReporte &doc = control.reporte(n).documento();
                for (int pg = 0; pg < doc.paginas(); ++pg) {
                    o << "--- ranura " << n << ", página " << pg + 1 << '\n';
                    for (const QString &texto : doc.textosPagina(pg))
                        o << texto << '\n';
                }
            }
        }
    }
    return 0;
}
