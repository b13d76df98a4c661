// 0102001 (the attention table and its four views, each built with its first
// page) against the plain aggregate of the same figures over the stored
// tables, and 0105004 (the procedure table and its three views), over a
// database loaded with bench_cargue:
//
//   bench_distribucion <sqlite:archivo | postgresql:base>
//
// The period is the whole span of the stored consultations. Times are the
// best of three runs.

#include "MedicionSalud.h"
#include "db/SqlQuery.h"
#include "reporting/DocumentoReporte.h"
#include "reports/health/ReportesDistribucion.h"

#include <QGuiApplication>

using namespace norvane;
using namespace norvane::salud;
using bench::mejor;

namespace {

// The figures of one view: per municipality of the attending institution and
// user type, the cases, the six age bands and the two sexes.
QString agregado(const char *tabla, const char *fecha)
{
    return QStringLiteral(
               "SELECT I.Cod_Municipio, U.Tipo_Usuario, COUNT(*), "
               "SUM(CASE WHEN U.Tipo_Edad <> 1 OR U.Edad < 1 THEN 1 ELSE 0 END), "
               "SUM(CASE WHEN U.Tipo_Edad = 1 AND U.Edad BETWEEN 1 AND 4 THEN 1 ELSE 0 END), "
               "SUM(CASE WHEN U.Tipo_Edad = 1 AND U.Edad BETWEEN 5 AND 14 THEN 1 ELSE 0 END), "
               "SUM(CASE WHEN U.Tipo_Edad = 1 AND U.Edad BETWEEN 15 AND 44 THEN 1 ELSE 0 END), "
               "SUM(CASE WHEN U.Tipo_Edad = 1 AND U.Edad BETWEEN 45 AND 59 THEN 1 ELSE 0 END), "
               "SUM(CASE WHEN U.Tipo_Edad = 1 AND U.Edad >= 60 THEN 1 ELSE 0 END), "
               "SUM(CASE WHEN U.Sexo = 'M' THEN 1 ELSE 0 END), SUM(CASE WHEN U.Sexo = 'F' THEN 1 ELSE 0 END) "
               "FROM %1 S INNER JOIN Rips_Usuario U ON U.Tipo_Documento = S.Tipo_Documento "
               "AND U.Num_Documento = S.Num_Documento AND U.Remision = S.Remision "
               "INNER JOIN Institucion I ON I.Cod_Institucion = S.Cod_IPS "
               "WHERE S.Origen_Rips = 'I' AND S.%2 >= ? AND S.%2 <= ? GROUP BY I.Cod_Municipio, U.Tipo_Usuario")
        .arg(QString::fromLatin1(tabla), QString::fromLatin1(fecha));
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    QTextStream salida(stdout);
    const std::unique_ptr<Database> abierta = bench::abrirBench(app.arguments(), "bench_distribucion");
    if (!abierta)
        return 1;
    const Database &db = *abierta;
    const Dialect &d = db.dialecto();
    const auto [inicio, fin] = bench::periodoConsultas(db);
    const char *fuentes[4][2] = {{"Rips_Consulta", "Fecha_Consulta"},
                                 {"Rips_Procedimiento", "Fecha_Procedimiento"},
                                 {"Rips_Urgencia", "Fecha_Ingreso"},
                                 {"Rips_Hospitalizacion", "Fecha_Ingreso"}};
    salida << "Período " << inicio.toString(Qt::ISODate) << " a " << fin.toString(Qt::ISODate) << "; atenciones:";
    for (const auto &f : fuentes)
        salida << ' ' << f[0] << ' '
               << db.escalar(QStringLiteral("SELECT COUNT(*) FROM ") + QString::fromLatin1(f[0])).toLongLong();
    salida << '\n';

    bench::EntornoSalud entorno(db);
    ContextoReporteSalud &ctx = entorno.ctx;
    ctx.form.FechaInicioReporte = inicio;
    ctx.form.FechaFinReporte = fin;
    ctx.municipioUso = QStringLiteral("05001");
    int paginas = 0;
    ctx.mostrarVisor = [&](reporte::ControlReportes &c) {
        paginas = 0;
        for (int n = 1; n <= 4; ++n) {
            const reporte::DocumentoReporte &doc = c.reporte(n).documento();
            doc.textosPagina(0);
            paginas += doc.paginas();
        }
    };
    const double reporte = mejor([&] { RptDistTipoAtencion(ctx, false); });
    // The same without the views' data: the fill and the opening alone.
    const auto visor = ctx.mostrarVisor;
    ctx.mostrarVisor = [](reporte::ControlReportes &) {};
    const double llenado = mejor([&] { RptDistTipoAtencion(ctx, false); });
    ctx.mostrarVisor = visor;
    const qint64 filas = db.escalar(QStringLiteral("SELECT COUNT(*) FROM Rpt_Rips_Tablas")).toLongLong();

    qint64 grupos = 0;
    const double plano = mejor([&] {
        grupos = 0;
        for (const auto &f : fuentes) {
            SqlQuery q(db, agregado(f[0], f[1]));
            q.bind(d.valorFecha(inicio)).bind(d.valorFecha(fin)).exec();
            while (q.next())
                ++grupos;
        }
    });
    salida << QStringLiteral("0102001 (tabla de atenciones de %1 filas, cuatro vistas y su primera página, %2 páginas): "
                             "%3 ms, de ellos %7 ms de llenado y apertura; agregado plano (%4 grupos): %5 ms (%6x)\n")
                  .arg(filas)
                  .arg(paginas)
                  .arg(reporte, 0, 'f', 1)
                  .arg(grupos)
                  .arg(plano, 0, 'f', 1)
                  .arg(reporte / plano, 0, 'f', 2)
                  .arg(llenado, 0, 'f', 1);

    // 0105004: the procedure table, its clean-up and its three views with
    // their first page.
    ctx.mostrarVisor = [](reporte::ControlReportes &c) {
        for (int n = 1; n <= 3; ++n)
            c.reporte(n).documento().textosPagina(0);
    };
    const double procedimientos = mejor([&] { RptFrecMorbilidadProcedimientos(ctx); });
    salida << QStringLiteral("0105004 (tabla de procedimientos de %1 filas y tres vistas): %2 ms\n")
                  .arg(db.escalar(QStringLiteral("SELECT COUNT(*) FROM Rpt_Rips_Procedimiento")).toLongLong())
                  .arg(procedimientos, 0, 'f', 1);
    return 0;
}
