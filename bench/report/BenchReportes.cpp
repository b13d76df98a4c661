// Times the rejection listings on 50,000 rejection rows: the data query, the
// page layout, one page on screen and the whole PDF.
//
//   bench_reportes [filas]

#include "reporting/ControlReportes.h"
#include "db/Database.h"
#include "db/Migraciones.h"
#include "db/SqlQuery.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <cstdio>

using namespace norvane;
using namespace norvane::reporte;

namespace {

void llenar(const Database &db, int filas)
{
    Transaccion t(db);
    SqlQuery q(db, QStringLiteral("INSERT INTO Rpt_Rechazos VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    for (int i = 0; i < filas; ++i) {
        const int registro = i / 2 + 1;
        q.bind(QStringLiteral("ADMIN")).bind(2103165).bind(QStringLiteral("00000")).bind(0);
        q.bind(i % 2 ? QStringLiteral("Fecha De Inicio mayor a la Fecha Final")
                     : QStringLiteral("Número de Identificación inválido, debe contener solo dígitos y no más de veinte"));
        q.bind(registro).bind(QStringLiteral("RE"));
        q.bind(QStringLiteral("760010000101")).bind(QStringLiteral("CLINICA DE OCCIDENTE")).bind(QStringLiteral("NI"));
        q.bind(QString::number(890300000 + registro)).bind(QStringLiteral("FV-%1").arg(registro, 6, 10, QLatin1Char('0')));
        q.bind(QStringLiteral("15/03/2004")).bind(QStringLiteral("01/03/2004")).bind(QStringLiteral("31/03/2004"));
        q.bind(QStringLiteral("EPS002")).bind(QStringLiteral("SALUD TOTAL S.A. EPS"));
        q.exec();
    }
    t.confirmar();
}

double ms(QElapsedTimer &t)
{
    const double v = t.nsecsElapsed() / 1.0e6;
    t.restart();
    return v;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QGuiApplication app(argc, argv);
    const int filas = argc > 1 ? std::atoi(argv[1]) : 50000;
    QTemporaryDir dir;
    ParametrosConexion p;
    p.motor = Motor::SQLite;
    p.baseDatos = dir.filePath(QStringLiteral("bench.db"));
    p.crearArchivo = true;
    auto ap = Database::abrir(p);
    if (!ap.db) {
        std::fprintf(stderr, "no se pudo abrir la base: %s\n", qPrintable(ap.detalle));
        return 1;
    }
    const Database &db = *ap.db;
    OpcionesMigracion op;
    op.omitirSemillas = true;
    if (!ActualizarEsquema(db, migracionesDelSistema(), op).ok)
        return 1;
    llenar(db, filas);

    ControlReportes control(db, dir.path());
    for (const char *plantilla : {"RechazosAF.rpt", "RechazosCtrl.rpt"}) {
        QElapsedTimer t;
        t.start();
        CargarReporteEnVisor(control, 1,
                             QStringLiteral("{Rpt_Rechazos.Cod_Reporte} = 2103165 And {Rpt_Rechazos.Cod_Usuario_Rpt} = 'ADMIN'"),
                             QStringLiteral("Reportes\\") + QLatin1String(plantilla), QStringLiteral("Listado"), {}, {}, {}, {},
                             {}, {});
        ReporteCargado &r = control.reporte(1);
        const DocumentoReporte &doc = r.documento();
        const double calculo = ms(t);
        const QImage img = doc.imagenPagina(doc.paginas() / 2, 96);
        const double pagina = ms(t);
        const QString pdf = dir.filePath(QStringLiteral("bench.pdf"));
        doc.exportarPdf(pdf);
        const double todoPdf = ms(t);
        std::printf("%-18s %d filas, %d páginas: datos y maqueta %.0f ms, una página %.0f ms, PDF %.0f ms (%.1f MB)\n",
                    plantilla, filas, doc.paginas(), calculo, pagina, todoPdf, QFileInfo(pdf).size() / 1048576.0);
    }
    return 0;
}
