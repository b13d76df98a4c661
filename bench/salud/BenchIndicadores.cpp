// The prevalence indicator against the plain aggregate of its groups, over a
// database loaded with bench_cargue:
//
//   bench_indicadores <sqlite:archivo | postgresql:base>
//
// The generator writes diagnosis type 1 only: a tenth of the consultations
// become type 2 and another tenth type 3, and every municipality without
// population for the last year of the consultations gets some. Municipalities
// without a regional get regional 1. Times are the best of three runs.

#include "MedicionSalud.h"
#include "db/SqlQuery.h"
#include "reporting/DocumentoReporte.h"
#include "reports/health/ReportesIndicadores.h"

#include <QGuiApplication>

using namespace norvane;
using namespace norvane::salud;
using bench::mejor;

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    QTextStream salida(stdout);
    const std::unique_ptr<Database> abierta = bench::abrirBench(app.arguments(), "bench_indicadores");
    if (!abierta)
        return 1;
    const Database &db = *abierta;
    // Regional 1 must exist before the update below points municipalities to it.
    if (!db.escalar(QStringLiteral("SELECT 1 FROM Regional WHERE Cod_Regional = 1")).isValid())
        db.ejecutar(QStringLiteral("INSERT INTO Regional (Cod_Regional, Descripcion_Regional) VALUES (1, 'UNICA')"));
    db.ejecutar(QStringLiteral("UPDATE Municipio SET Num_Regional = 1 WHERE Num_Regional IS NULL"));
    // The last digit of the document decides the type: 1000000003 becomes type 2 and 1000000007
    // type 3. No document ends in both digits, so the order of the two updates does not matter, a
    // repeated run gives the same result, and all the consultations of one document share their
    // type.
    db.ejecutar(QStringLiteral("UPDATE Rips_Consulta SET Tipo_Dx_Principal = 2 WHERE Num_Documento LIKE '%3'"));
    db.ejecutar(QStringLiteral("UPDATE Rips_Consulta SET Tipo_Dx_Principal = 3 WHERE Num_Documento LIKE '%7'"));
    // Read before the population is inserted, because the year of the last consultation is the
    // year that gets it.
    const auto [inicio, fin] = bench::periodoConsultas(db);
    // Each municipality added gets 4000 + 1000 + 4000 + 1000 = 10000 inhabitants. The year is
    // bound twice, first as the value stored and then in the NOT EXISTS test, which keeps
    // population already there and makes a second run insert nothing.
    db.ejecutar(QStringLiteral("INSERT INTO PoblacionDANE (Cod_Municipio, Ano, Hombre_Urbana, Hombre_Rural, Mujer_Urbana, "
                               "Mujer_Rural) SELECT M.Cod_Municipio, ?, 4000, 1000, 4000, 1000 FROM Municipio M WHERE NOT EXISTS "
                               "(SELECT 1 FROM PoblacionDANE P WHERE P.Cod_Municipio = M.Cod_Municipio AND P.Ano = ?)"),
                {fin.year(), fin.year()});
    salida << "Consultas: " << db.escalar(QStringLiteral("SELECT COUNT(*) FROM Rips_Consulta")).toLongLong()
           << "; de tipo 2 o 3: "
           << db.escalar(QStringLiteral("SELECT COUNT(*) FROM Rips_Consulta WHERE Tipo_Dx_Principal IN (2, 3)")).toLongLong()
           << "; período " << inicio.toString(Qt::ISODate) << " a " << fin.toString(Qt::ISODate) << '\n';

    bench::EntornoSalud entorno(db);
    // A reference, so that the settings below reach the context held by the environment, next to
    // the objects it was built over.
    ContextoReporteSalud &ctx = entorno.ctx;
    ctx.form.FechaInicioReporte = inicio;
    ctx.form.FechaFinReporte = fin;
    ctx.municipioUso = QStringLiteral("05001");
    int paginas = 0;
    // Only slot 1 is asked for its pages. The count is kept outside the lambda because it is
    // printed after the timing.
    ctx.mostrarVisor = [&](reporte::ControlReportes &c) { paginas = c.reporte(1).documento().paginas(); };
    const double reporte = mejor([&] { RptIndPrevalencia(ctx); });
    // Filtered by the operator of the context, so that rows stored under other users are not
    // counted.
    const qint64 filas = db.escalar(QStringLiteral("SELECT COUNT(*) FROM Rpt_Rips_Indicadores WHERE Cod_Usuario = 'BENCH'"))
                             .toLongLong();

    const Dialect &d = db.dialecto();
    qint64 grupos = 0;
    const double plano = mejor([&] {
        // The join includes the remission: a patient sent in two remissions has a user row in
        // each, and matching by document alone would count the consultation twice. The inner joins
        // also drop consultations without a user row or an institution.
        SqlQuery q(db, QStringLiteral("SELECT I.Cod_Municipio, S.Cod_IPS, S.Cod_Dx_Principal, U.Edad, U.Sexo, U.Zona, U.Tipo_Edad, "
                                      "COUNT(*) FROM Rips_Consulta S INNER JOIN Rips_Usuario U ON U.Tipo_Documento = "
                                      "S.Tipo_Documento AND U.Num_Documento = S.Num_Documento AND U.Remision = S.Remision "
                                      "INNER JOIN Institucion I ON I.Cod_Institucion = S.Cod_IPS WHERE S.Origen_Rips = 'I' "
                                      "AND S.Tipo_Dx_Principal IN (2, 3) AND S.Fecha_Consulta >= ? AND S.Fecha_Consulta <= ? "
                                      "GROUP BY I.Cod_Municipio, S.Cod_IPS, S.Cod_Dx_Principal, U.Edad, U.Sexo, U.Zona, "
                                      "U.Tipo_Edad"));
        q.bind(d.valorFecha(inicio)).bind(d.valorFecha(fin)).exec();
        // Starts again in each of the three runs; what is counted is groups, not consultations.
        grupos = 0;
        while (q.next())
            ++grupos;
    });
    // The last figure is the report's time over the aggregate's: 300 ms against 100 ms prints
    // 3.00x.
    salida << QStringLiteral("0101002 (construcción y primera página, %1 filas, %2 páginas): %3 ms; agregado plano "
                             "(%4 grupos): %5 ms (%6x)\n")
                  .arg(filas)
                  .arg(paginas)
                  .arg(reporte, 0, 'f', 1)
                  .arg(grupos)
                  .arg(plano, 0, 'f', 1)
                  .arg(reporte / plano, 0, 'f', 2);
    return 0;
}
