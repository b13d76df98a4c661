// The balance of processed RIPS (kind 0301003: the work-table rebuild and
// its four reports laid out) against the plain aggregate query of the same
// counts, over a database of synthetic loaded records:
//
//   bench_estadistica <sqlite:archivo | postgresql:base> [registros]
//
// An empty database is filled first with `registros` service records
// (1,000,000 by default) of 10 institutions over the 366 days of 2004:
// 60 % consultations, 25 % procedures, 5 % emergencies, 5 % stays, 1 %
// births and 4 % invoices, for 150,000 persons. Times are the best of three.

#include "../salud/MedicionSalud.h"
#include "db/Database.h"
#include "db/Migraciones.h"
#include "db/SqlQuery.h"
#include "reporting/ControlReportes.h"
#include "reporting/DocumentoReporte.h"
#include "reports/statistics/ReportesEstadistica.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTextStream>
#include <functional>

using namespace norvane;
using namespace norvane::estadistica;
using norvane::bench::mejor;

namespace {

QTextStream salida(stdout);
// The same modulus numbers the persons and the invoices. Being a multiple of 10, it also ties each
// invoice number to a single institution, so F7 is always of BIPS7.
constexpr int kPersonas = 150000;

// n(i) from 1 to the bound value.
const QString kNumeros = QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) ");

void llenar(const Database &db, qint64 registros)
{
    // The institutions, the table of days and all the records go in under one transaction,
    // confirmed at the end.
    Transaccion t(db);
    // The codes BIPS0 to BIPS9 are those the record inserts build from i % 10. Five institutions
    // in each of two municipalities give the grouping by municipality something to separate.
    for (int k = 0; k < 10; ++k) {
        db.ejecutar(QStringLiteral("INSERT INTO Institucion (Cod_Institucion, Nombre_Institucion, Cod_Municipio) VALUES (?, ?, ?)"),
                    {QStringLiteral("BIPS%1").arg(k), QStringLiteral("INSTITUCION %1").arg(k),
                     k < 5 ? QStringLiteral("05001") : QStringLiteral("05002")});
    }
    // Maps the numbers 0 to 365 to dates. The inserts below then get their date by a join on i %
    // 366, with no date arithmetic that would differ between the two engines.
    db.ejecutar(QStringLiteral("CREATE TABLE Bench_Dias (K INTEGER, Fecha ") + db.dialecto().tipoFecha() + u')');
    // 2004 is a leap year: K = 59 is 29 February and K = 365 is 31 December.
    for (int k = 0; k < 366; ++k)
        db.ejecutar(QStringLiteral("INSERT INTO Bench_Dias (K, Fecha) VALUES (?, ?)"),
                    {k, db.dialecto().valorFecha(QDate(2004, 1, 1).addDays(k))});
    // Persons: document i, user type 1 to 3, all in remission BR.
    db.ejecutar(kNumeros + QStringLiteral("INSERT INTO Rips_Usuario (Remision, Tipo_Documento, Num_Documento, Tipo_Usuario) "
                                          "SELECT 'BR', 'CC', CAST(i AS VARCHAR(20)), CAST(i % 3 + 1 AS VARCHAR(2)) FROM n"),
                {kPersonas});
    // Service records: person, institution and day from the row number; an
    // invoice per person and institution.
    const auto servicios = [&](const QString &tabla, const QString &fecha, double parte, const QString &tipoDoc,
                               const QString &numDoc) {
        // The first arg call fills %1 to %4 in one go and the second puts the number of persons in
        // both places of %5. The + 1 brings the remainder to 1 to 150,000, the documents of
        // Rips_Usuario. Row 150,000 becomes BIPS0, invoice F0, person 1 and day 306, 2 November.
        // The series emits 1 before testing its limit, so even a share of zero inserts one row.
        db.ejecutar(kNumeros + QStringLiteral("INSERT INTO %1 (Remision, Cod_IPS, Num_Factura, %2, %3, %4) "
                                              "SELECT 'BR', 'BIPS' || CAST(i % 10 AS VARCHAR(2)), "
                                              "'F' || CAST(i % %5 AS VARCHAR(20)), 'CC', CAST(i % %5 + 1 AS VARCHAR(20)), "
                                              "D.Fecha FROM n INNER JOIN Bench_Dias D ON D.K = i % 366")
                                   .arg(tabla, tipoDoc, numDoc, fecha)
                                   .arg(kPersonas),
                    {qint64(registros * parte)});
    };
    const QString td = QStringLiteral("Tipo_Documento"), nd = QStringLiteral("Num_Documento");
    servicios(QStringLiteral("Rips_Consulta"), QStringLiteral("Fecha_Consulta"), 0.60, td, nd);
    servicios(QStringLiteral("Rips_Procedimiento"), QStringLiteral("Fecha_Procedimiento"), 0.25, td, nd);
    servicios(QStringLiteral("Rips_Urgencia"), QStringLiteral("Fecha_Ingreso"), 0.05, td, nd);
    servicios(QStringLiteral("Rips_Hospitalizacion"), QStringLiteral("Fecha_Ingreso"), 0.05, td, nd);
    // Births carry the document of the mother, so these column names take the place of the usual
    // pair.
    servicios(QStringLiteral("Rips_Recien_Nacido"), QStringLiteral("Fecha_Nacimiento"), 0.01,
              QStringLiteral("Tipo_Documento_Madre"), QStringLiteral("Num_Documento_Madre"));
    // By default this writes 40,000 invoices, F1 to F40000. Services with other invoice numbers
    // have no invoice row and do not contribute to the invoice branch of the plain query. Issue
    // date and start date are equal, so filtering on one and grouping by the other stays within
    // the same period.
    db.ejecutar(kNumeros + QStringLiteral("INSERT INTO Rips_Servicios_Facturados (Remision, Cod_IPS, Num_Factura, Fecha_Factura, "
                                          "Fecha_Inicio) SELECT 'BR', 'BIPS' || CAST(i % 10 AS VARCHAR(2)), "
                                          "'F' || CAST(i % %1 AS VARCHAR(20)), D.Fecha, D.Fecha FROM n "
                                          "INNER JOIN Bench_Dias D ON D.K = i % 366")
                               .arg(kPersonas),
                {qint64(registros * 0.04)});
    t.confirmar();
}

// The same counts as the balance, straight from the records.
QString agregadoPlano(const Database &db)
{
    const Dialect &d = db.dialecto();
    QStringList partes;
    const auto parte = [&](const char *letra, const char *tabla, const char *fecha, const char *tipoDoc, const char *numDoc) {
        const QString f = QStringLiteral("R.") + QString::fromLatin1(fecha);
        // The date range is half open, with the end excluded. Both joins are inner, so a record
        // without its institution or its user in the same remission is not counted. Month and year
        // need no place in the GROUP BY because they derive from the date, which is there.
        partes << QStringLiteral("SELECT '%1', U.Tipo_Usuario, I.Cod_Municipio, COUNT(*), R.Cod_IPS, %2, %3, %4 FROM %5 R "
                                 "INNER JOIN Institucion I ON I.Cod_Institucion = R.Cod_IPS INNER JOIN Rips_Usuario U "
                                 "ON R.%6 = U.Num_Documento AND R.%7 = U.Tipo_Documento AND R.Remision = U.Remision "
                                 "WHERE %4 >= ? AND %4 < ? GROUP BY U.Tipo_Usuario, I.Cod_Municipio, R.Cod_IPS, %4")
                      .arg(QString::fromLatin1(letra), d.mes(f), d.anio(f), f, QString::fromLatin1(tabla),
                           QString::fromLatin1(numDoc), QString::fromLatin1(tipoDoc));
    };
    parte("C", "Rips_Consulta", "Fecha_Consulta", "Tipo_Documento", "Num_Documento");
    parte("H", "Rips_Hospitalizacion", "Fecha_Ingreso", "Tipo_Documento", "Num_Documento");
    parte("U", "Rips_Urgencia", "Fecha_Ingreso", "Tipo_Documento", "Num_Documento");
    parte("P", "Rips_Procedimiento", "Fecha_Procedimiento", "Tipo_Documento", "Num_Documento");
    parte("N", "Rips_Recien_Nacido", "Fecha_Nacimiento", "Tipo_Documento_Madre", "Num_Documento_Madre");
    // An invoice row names no person, so its users are found through the consultations and
    // procedures that carry its number. DISTINCT makes a person count once per invoice: three
    // consultations and one procedure of the same person on F7 give one row. The period applies to
    // Fecha_Factura inside T, while the groups use Fecha_Inicio. This branch also takes two dates,
    // like the others.
    partes << QStringLiteral("SELECT 'F', U.Tipo_Usuario, I.Cod_Municipio, COUNT(*), R.Cod_IPS, %1, %2, R.Fecha_Inicio "
                             "FROM Rips_Servicios_Facturados R INNER JOIN Institucion I ON I.Cod_Institucion = R.Cod_IPS "
                             "INNER JOIN (SELECT DISTINCT C.Remision, C.Tipo_Documento, C.Num_Documento, C.Cod_IPS, "
                             "C.Num_Factura FROM (SELECT Remision, Tipo_Documento, Num_Documento, Cod_IPS, Num_Factura "
                             "FROM Rips_Consulta UNION ALL SELECT Remision, Tipo_Documento, Num_Documento, Cod_IPS, "
                             "Num_Factura FROM Rips_Procedimiento) C INNER JOIN Rips_Servicios_Facturados F "
                             "ON F.Cod_IPS = C.Cod_IPS AND F.Num_Factura = C.Num_Factura AND F.Remision = C.Remision "
                             "WHERE F.Fecha_Factura >= ? AND F.Fecha_Factura < ?) T "
                             "ON T.Cod_IPS = R.Cod_IPS AND T.Num_Factura = R.Num_Factura "
                             "INNER JOIN Rips_Usuario U ON T.Num_Documento = U.Num_Documento "
                             "AND T.Tipo_Documento = U.Tipo_Documento AND T.Remision = U.Remision "
                             "GROUP BY U.Tipo_Usuario, I.Cod_Municipio, R.Cod_IPS, R.Fecha_Inicio")
                  .arg(d.mes(QStringLiteral("R.Fecha_Inicio")), d.anio(QStringLiteral("R.Fecha_Inicio")));
    // The branches can be joined because all six return the same eight columns in the same order.
    return partes.join(QLatin1String(" UNION ALL "));
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    const QStringList a = app.arguments();
    if (a.size() < 2) {
        salida << "Uso: bench_estadistica <sqlite:archivo | postgresql:base> [registros]\n";
        return 2;
    }
    ParametrosConexion p = bench::parametrosBench(a[1]);
    p.crearArchivo = true;
    auto abierta = Database::abrir(p);
    if (!abierta.db) {
        salida << "No se abre la base: " << abierta.detalle << '\n';
        return 1;
    }
    const Database &db = *abierta.db;
    ActualizarEsquema(db);
    const qint64 registros = a.size() > 2 ? a[2].toLongLong() : 1000000;
    // A database with consultations is measured as it stands, and the requested number of records
    // is then ignored.
    if (db.escalar(QStringLiteral("SELECT COUNT(*) FROM Rips_Consulta")).toLongLong() == 0) {
        QElapsedTimer t;
        t.start();
        llenar(db, registros);
        // Refreshes the planner's statistics after the bulk load. Without it, a query plan could
        // be chosen as if the tables were still empty.
        db.ejecutar(QStringLiteral("ANALYZE"));
        salida << "Base llenada en " << t.elapsed() << " ms\n";
    }
    qint64 total = 0;
    for (const char *tabla : {"Rips_Consulta", "Rips_Procedimiento", "Rips_Urgencia", "Rips_Hospitalizacion",
                              "Rips_Recien_Nacido", "Rips_Servicios_Facturados"})
        total += db.escalar(QStringLiteral("SELECT COUNT(*) FROM ") + QString::fromLatin1(tabla)).toLongLong();
    salida << "Registros: " << total << '\n';

    const QDate inicio(2004, 1, 1), fin(2004, 12, 31);
    const QString plano = agregadoPlano(db);
    QVariantList valores;
    // One pair of dates for each of the six branches of the plain query. The end is 1 January 2005
    // because the comparison excludes it, which keeps the whole of 31 December in.
    for (int i = 0; i < 6; ++i)
        valores << db.dialecto().valorFecha(inicio) << db.dialecto().valorFecha(fin.addDays(1));
    qint64 filas = 0;
    const double agregado = mejor([&] {
        SqlQuery q(db, plano);
        q.bindTodos(valores).exec();
        // Reset in every run, so that three runs over 500 rows report 500 and not 1,500.
        filas = 0;
        while (q.next())
            ++filas;
    });

    // Must outlive control, which receives its path; the order of declaration ensures that it is
    // destroyed later.
    QTemporaryDir dir;
    reporte::ControlReportes control(db, dir.path());
    ContextoEstadistica ctx{db, control};
    ctx.criterios.inicio = inicio;
    ctx.criterios.fin = fin;
    int paginas = 0;
    // The rebuild and the four reports, every page laid out.
    ctx.mostrarVisor = [&](reporte::ControlReportes &c) {
        // Starts again in every run, so the figure printed is the pages of one run.
        paginas = 0;
        for (int n = 1; n <= 4; ++n)
            paginas += c.reporte(n).documento().paginas();
    };
    // A warning is printed among the results instead of waiting for somebody to answer it.
    ctx.advertir = [](const QString &t) { salida << "Falla: " << t << '\n'; };
    const double balance = mejor([&] { RptBalanceImportacion(ctx); });
    // Rows left by the last rebuild, counted once the timing is over.
    const qint64 filasBalance = db.escalar(QStringLiteral("SELECT COUNT(*) FROM Rips_Balance")).toLongLong();
    // The values fill %1 to %6 in the order of the calls, so moving a call changes what each label
    // shows. A balance of 1,500 ms against a plain query of 500 ms prints 3.00x.
    salida << QStringLiteral("Agregado plano: %1 ms (%2 filas); 0301003 (tablas y cuatro reportes, %3 páginas): %4 ms "
                             "(%5 filas); razón %6x\n")
                  .arg(agregado, 0, 'f', 1)
                  .arg(filas)
                  .arg(paginas)
                  .arg(balance, 0, 'f', 1)
                  .arg(filasBalance)
                  .arg(balance / agregado, 0, 'f', 2);
    return 0;
}
