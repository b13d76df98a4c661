// The billing consolidation (0201017) and the emergency readmissions
// (0201007), built and laid out, against the plain aggregate SELECT of the
// same figures, over one million stored service records that this program
// writes into an empty database first; and the listing of users by type
// and surname (0201013) over 80,000 users:
//
//   bench_control <sqlite:archivo | postgresql:base> [registros]
//
// Times are the best of three runs.

#include "../salud/MedicionSalud.h"
#include "common/Mensajes.h"
#include "db/Database.h"
#include "db/SqlQuery.h"
#include "reporting/ControlReportes.h"
#include "reporting/DocumentoReporte.h"
#include "reports/control/ContextoControl.h"
#include "reports/control/ReportesControl.h"
#include "reports/control/TablasTrabajoControl.h"
#include "reports/health/RangosEdad.h"

#include <QDate>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTextStream>

using namespace norvane;
using namespace norvane::control;
using norvane::bench::mejor;

namespace {

QTextStream salida(stdout);

// Both kPersonas and kFacturas are multiples of kIps. This lets a provider be derived from a row
// number, a person or an invoice with the same result, and generar depends on it.
constexpr int kIps = 20;
constexpr int kPersonas = 80000;
constexpr int kFacturas = 100000;

// Any index wraps around the 20 providers and is padded to five digits: 12 and 32 both give
// 050010000012.
QString ips(int i)
{
    return QStringLiteral("0500100%1").arg(i % kIps, 5, 10, QLatin1Char('0'));
}

// Inserts n rows of the columns, each row's values from fila(i), 500 rows a statement.
void insertar(const Database &db, const QString &tabla, const QStringList &columnas, qint64 n,
              const std::function<QVariantList(qint64)> &fila)
{
    // The placeholders of a statement are this number times the columns: the 11 columns of the
    // users make 5,500. Databases cap the placeholders of one statement, so raising this value
    // needs a check against both engines.
    constexpr int kLote = 500;
    // The placeholder group of a single row, such as (?, ?, ?) for three columns. It is repeated
    // below once per row of the batch.
    const QString marcas = u'(' + QStringList(columnas.size(), QStringLiteral("?")).join(QStringLiteral(", ")) + u')';
    // A single transaction spans all the batches, so the load does not pay for a commit on every
    // statement.
    Transaccion tx(db);
    for (qint64 i = 0; i < n; i += kLote) {
        // The last batch takes what is left: 1,200 rows go in as 500, 500 and 200. With n at zero
        // the loop does not run and nothing is inserted.
        const qint64 m = qMin<qint64>(kLote, n - i);
        QVariantList valores;
        // Values are laid end to end, row after row, in the order of the placeholders. For that
        // reason fila must return exactly one value per column, in the order of columnas.
        for (qint64 j = i; j < i + m; ++j)
            valores << fila(j);
        db.ejecutar(QStringLiteral("INSERT INTO ") + tabla + QStringLiteral(" (") + columnas.join(QStringLiteral(", "))
                        + QStringLiteral(") VALUES ") + QStringList(int(m), marcas).join(QStringLiteral(", ")),
                    valores);
    }
    tx.confirmar();
}

// One million service records of 2024: consultations, procedures,
// emergencies (each person returning to the same provider), hospitalisations
// and medicines on 100,000 invoices of 20 providers.
void generar(const Database &db, qint64 registros)
{
    const Dialect &d = db.dialecto();
    // 2024 is a leap year, so remainders 0 to 365 cover 1 January to 31 December and no date
    // leaves the year.
    const auto fecha = [&d](qint64 i) { return d.valorFecha(QDate(2024, 1, 1).addDays(i % 366)); };
    const auto factura = [](qint64 i) { return QStringLiteral("F%1").arg(i % kFacturas); };
    const auto persona = [](qint64 i) { return QString::number(100000 + i % kPersonas); };
    insertar(db, QStringLiteral("Rips_Servicios_Facturados"),
             {QStringLiteral("Remision"), QStringLiteral("Cod_IPS"), QStringLiteral("Num_Factura"),
              QStringLiteral("Fecha_Factura"), QStringLiteral("Neto_Pagar_Contratante"), QStringLiteral("Tipo_RIPS")},
             kFacturas, [&](qint64 i) {
                 // Steps of seven days share no factor with 366, so the invoices still reach every
                 // day of the year. Net values run from 10,000 to 99,999. As i stays below
                 // kFacturas, each invoice number is written once.
                 return QVariantList{QStringLiteral("R1"), ips(i), factura(i), fecha(i * 7), double(10000 + i % 90000), QStringLiteral("G")};
             });
    const QStringList servicio{QStringLiteral("Remision"), QStringLiteral("Cod_IPS"), QStringLiteral("Num_Factura"),
                               QStringLiteral("Tipo_Documento"), QStringLiteral("Num_Documento")};
    // The service of invoice f belongs to its provider.
    const auto base = [&](qint64 i) {
        // The provider comes from the invoice number, so provider and invoice together find their
        // row in Rips_Servicios_Facturados, the pair on which the consolidated query joins. Row
        // 250,007 gets invoice F50007, provider 7 and person 110007.
        const qint64 f = i % kFacturas;
        return QVariantList{QStringLiteral("R1"), ips(f), factura(f), QStringLiteral("CC"), persona(i)};
    };
    // The first four shares are rounded down and the medicines take the remainder, so the five
    // always add up to registros. For 15 records they are 6, 3, 3, 1 and 2.
    const qint64 consultas = registros * 4 / 10, procedimientos = registros * 2 / 10, urgencias = registros * 2 / 10,
                 hospitalizaciones = registros / 10, medicamentos = registros - consultas - procedimientos - urgencias - hospitalizaciones;
    insertar(db, QStringLiteral("Rips_Consulta"), servicio + QStringList{QStringLiteral("Fecha_Consulta"), QStringLiteral("Neto_Pagar")},
             consultas, [&](qint64 i) { return base(i) << fecha(i) << double(20000 + i % 5000); });
    // The dates appended here must follow the same order as the columns appended to servicio,
    // since values are matched to columns by position alone.
    insertar(db, QStringLiteral("Rips_Procedimiento"), servicio + QStringList{QStringLiteral("Fecha_Procedimiento")}, procedimientos,
             [&](qint64 i) { return base(i) << fecha(i); });
    // A person's visits fall on days apart at the provider of the person.
    insertar(db, QStringLiteral("Rips_Urgencia"),
             {QStringLiteral("Remision"), QStringLiteral("Cod_IPS"), QStringLiteral("Num_Factura"), QStringLiteral("Tipo_Documento"),
              QStringLiteral("Num_Documento"), QStringLiteral("Fecha_Ingreso"), QStringLiteral("Hora_Ingreso"),
              QStringLiteral("Fecha_Salida_Obs"), QStringLiteral("Hora_Salida_Obs")},
             urgencias, [&](qint64 i) {
                 // Visits are dealt out in rounds over all the persons. With 200,000 emergencies,
                 // the first 40,000 persons get three visits and the others two.
                 const qint64 p = i % kPersonas, visita = i / kPersonas;
                 // Person 5 enters on days 65, 105 and 145 of the year, counted from zero. The
                 // remainder can put a later round earlier in the year: person 25 has day 325
                 // first and then day 35, which still makes a pair of separate visits. Staying
                 // below 330 also keeps the discharge on the following day inside 2024.
                 const QDate ingreso = QDate(2024, 1, 1).addDays((p * 13 + visita * 40) % 330);
                 // The provider is taken from the person and not from the row, because the
                 // readmission query pairs visits only at the same provider. It still agrees with
                 // the provider of the invoice, as 20 divides both 80,000 and 100,000. The stay
                 // ends at 10:00 the next day, well before a visit 40 days later.
                 return QVariantList{QStringLiteral("R1"), ips(p), factura(i), QStringLiteral("CC"), persona(p), d.valorFecha(ingreso),
                                     QStringLiteral("08:00"), d.valorFecha(ingreso.addDays(1)), QStringLiteral("10:00")};
             });
    insertar(db, QStringLiteral("Rips_Hospitalizacion"), servicio + QStringList{QStringLiteral("Fecha_Ingreso")}, hospitalizaciones,
             [&](qint64 i) { return base(i) << fecha(i); });
    insertar(db, QStringLiteral("Rips_Medicamentos"), servicio, medicamentos, [&](qint64 i) { return base(i); });
}

// One user row per person, surnames with accents and Ñ, each person in a
// remission of its own (no invoice: one line each in the listing).
void generarUsuarios(const Database &db)
{
    // The source text is UTF-8, hence the fromUtf8 below. The remainder taken there must not
    // exceed the length of this list.
    static const char *const apellidos[] = {"ÁLVAREZ", "ALVAREZ", "NÚÑEZ", "NUÑEZ", "NUNEZ", "ÑUSTES", "OCAMPO",
                                            "PÉREZ", "PEREZ", "ZULUAGA", "GÓMEZ", "ÁVILA", "URIBE", "MUÑOZ"};
    insertar(db, QStringLiteral("Rips_Usuario"),
             {QStringLiteral("Remision"), QStringLiteral("Origen_Rips"), QStringLiteral("Tipo_Documento"),
              QStringLiteral("Num_Documento"), QStringLiteral("Tipo_Usuario"), QStringLiteral("Primer_Apellido"),
              QStringLiteral("Primer_Nombre"), QStringLiteral("Edad"), QStringLiteral("Tipo_Edad"), QStringLiteral("Sexo"),
              QStringLiteral("Tipo_RIPS")},
             kPersonas, [](qint64 i) {
                 // Documents go from 100000 to 179999, the same range that persona gives in
                 // generar, with the same document type. User types cycle from 1 to 5 and ages
                 // from 0 to 89.
                 return QVariantList{QStringLiteral("U%1").arg(i % 500), QStringLiteral("I"), QStringLiteral("CC"),
                                     QString::number(100000 + i), QString::number(1 + i % 5),
                                     QString(QString::fromUtf8(apellidos[(i * 7) % 14]) + QStringLiteral(" %1").arg(i % 97)),
                                     QStringLiteral("ANA"), int(i % 90), 1, QStringLiteral("F"), QStringLiteral("G")};
             });
}

double medir(const std::function<void()> &f)
{
    return mejor(f);
}

// Walks the result to its end and discards the rows, so that the time includes fetching every row
// and not just starting the query.
void leerTodo(const Database &db, const QString &sql, const QVariantList &valores = {})
{
    SqlQuery q(db, sql);
    q.bindTodos(valores).exec();
    while (q.next()) {
    }
}

} // namespace

int main(int argc, char **argv)
{
    // The reports are laid out as pages, and Qt needs the GUI application object for fonts and
    // text measurement; a QCoreApplication would not do.
    QGuiApplication app(argc, argv);
    if (app.arguments().size() < 2) {
        salida << "Uso: bench_control <sqlite:archivo | postgresql:base> [registros]\n";
        return 1;
    }
    ParametrosConexion parametros = bench::parametrosBench(app.arguments()[1]);
    parametros.crearArchivo = true;
    auto abierta = Database::abrir(parametros);
    if (!abierta.db) {
        salida << "No se abre la base: " << abierta.detalle << '\n';
        return 1;
    }
    // The tables must exist before the counts below, which decide whether to generate data.
    ActualizarEsquema(*abierta.db);
    const Database &db = *abierta.db;
    // The number matters only while Rips_Consulta is empty. On a database already filled, the
    // stored records are measured whatever is asked for.
    const qint64 registros = app.arguments().size() > 2 ? app.arguments()[2].toLongLong() : 1000000;
    if (db.escalar(QStringLiteral("SELECT COUNT(*) FROM Rips_Consulta")).toLongLong() == 0) {
        QElapsedTimer t;
        t.start();
        generar(db, registros);
        salida << "Generados " << registros << " registros de servicios en " << t.elapsed() / 1000.0 << " s\n";
    }
    // Checked apart from the services, so a database that has services but no users still receives
    // its users.
    if (db.escalar(QStringLiteral("SELECT COUNT(*) FROM Rips_Usuario")).toLongLong() == 0)
        generarUsuarios(db);
    const Dialect &d = db.dialecto();
    // Both ends are included, as the plain queries over the invoices compare with >= and <=.
    const QVariantList periodo{d.valorFecha(QDate(2024, 1, 1)), d.valorFecha(QDate(2024, 12, 31))};

    MensajesSinInterfaz mensajes;
    // Declared before control so that it is destroyed after it, and the folder is there for as
    // long as the reports may use it.
    QTemporaryDir dir;
    reporte::ControlReportes control(db, dir.path());
    salud::ModeloRangos rangos;
    // BENCH is the user code of this run. The count of Rpt_Servicios_Facturados at the end filters
    // on it, so the two texts must stay equal.
    ContextoControl ctx{db, QStringLiteral("BENCH"), control, mensajes, rangos};
    ctx.filtros.inicio = QDate(2024, 1, 1);
    ctx.filtros.fin = QDate(2024, 12, 31);
    ctx.filtros.tipoRips = TipoRips::Generales;
    // Stands in for the viewer. Asking for the page count makes the document lay itself out, which
    // is part of the cost being measured. A slot that holds no report is passed over.
    ctx.mostrarVisor = [](reporte::ControlReportes &c) {
        for (int n = 1; n <= 2; ++n) {
            if (c.ocupada(n))
                c.reporte(n).documento().paginas();
        }
    };

    // 0201017: the builder, its table and both templates laid out, against
    // the plain SELECT of the same figures.
    const double consolidado = medir([&] {
        // Unloading comes first in every timed run, so a run does not start with the reports of
        // the one before. Its cost is counted too.
        control.descargarVentana();
        RptConsolidadoFacturado(ctx);
    });
    QStringList ramas;
    // Each branch gives one row per service record, dated by the year and month of its invoice and
    // not by the day of the service. Records whose provider and invoice match no general invoice
    // in the period drop out of the join.
    for (const char *t : {"Rips_Consulta", "Rips_Procedimiento", "Rips_Hospitalizacion", "Rips_Urgencia", "Rips_Medicamentos",
                          "Rips_Otros_Servicios"})
        ramas << QStringLiteral("SELECT SF.Cod_IPS, ") + d.anio(QStringLiteral("SF.Fecha_Factura")) + QStringLiteral(" AS Ano, ")
                     + d.mes(QStringLiteral("SF.Fecha_Factura"))
                     + QStringLiteral(" AS Mes FROM Rips_Servicios_Facturados SF INNER JOIN ") + QString::fromLatin1(t)
                     + QStringLiteral(" RC ON RC.Cod_IPS = SF.Cod_IPS AND RC.Num_Factura = SF.Num_Factura "
                                      "WHERE SF.Fecha_Factura >= ? AND SF.Fecha_Factura <= ? AND SF.Tipo_RIPS = 'G'");
    // Every branch has two placeholders, so six branches need twelve values: start and end, six
    // times over. Adding a table to the list above requires another pair here.
    QVariantList seis;
    for (int i = 0; i < 6; ++i)
        seis << periodo;
    // The plain side is two queries timed together, one for the invoice amounts and counts and one
    // for the number of services. Joining them into one would repeat each invoice's amount once
    // per service.
    const double consolidadoPlano = medir([&] {
        leerTodo(db,
                 QStringLiteral("SELECT Cod_IPS, ") + d.anio(QStringLiteral("Fecha_Factura")) + QStringLiteral(", ")
                     + d.mes(QStringLiteral("Fecha_Factura"))
                     + QStringLiteral(", SUM(Neto_Pagar_Contratante), COUNT(DISTINCT Num_Factura) FROM "
                                      "Rips_Servicios_Facturados WHERE Fecha_Factura >= ? AND Fecha_Factura <= ? AND "
                                      "Tipo_RIPS = 'G' GROUP BY Cod_IPS, ")
                     + d.anio(QStringLiteral("Fecha_Factura")) + QStringLiteral(", ") + d.mes(QStringLiteral("Fecha_Factura")),
                 periodo);
        // UNION ALL matters here, since the branches give identical rows for services of the same
        // provider and month. A plain UNION would merge them and the counts would be wrong.
        leerTodo(db, QStringLiteral("SELECT Cod_IPS, Ano, Mes, COUNT(*) FROM (") + ramas.join(QStringLiteral(" UNION ALL "))
                         + QStringLiteral(") Q GROUP BY Cod_IPS, Ano, Mes"),
                 seis);
    });

    // 0201007: the readmission table and its two templates, against the
    // plain self-join that finds the same readmissions.
    const double reingresos = medir([&] {
        control.descargarVentana();
        RptReingresosUrgencias(ctx);
    });
    const double reingresosPlano = medir([&] {
        // U is the earlier visit and U2 the return. A person with three visits pairs the third
        // with both others, so grouping by the return leaves one row and MIN keeps the nearest
        // discharge. With entries on days 65, 105 and 145 and discharges a day later, the third
        // visit has gaps of 79 and 39 days, and 39 remains.
        leerTodo(db, QStringLiteral("SELECT U2.Tipo_Documento, U2.Num_Documento, U2.Fecha_Ingreso, U2.Hora_Ingreso, U2.Cod_IPS, MIN(")
                         + d.diasEntre(QStringLiteral("U.Fecha_Salida_Obs"), QStringLiteral("U2.Fecha_Ingreso"))
                         + QStringLiteral(") FROM Rips_Urgencia U INNER JOIN Rips_Urgencia U2 ON U.Num_Documento = "
                                          "U2.Num_Documento AND U.Tipo_Documento = U2.Tipo_Documento AND U.Cod_IPS = U2.Cod_IPS "
                                          "WHERE (U.Fecha_Ingreso <> U2.Fecha_Ingreso OR U.Hora_Ingreso <> U2.Hora_Ingreso) AND "
                                          "(U.Fecha_Salida_Obs < U2.Fecha_Ingreso OR (U.Fecha_Salida_Obs = U2.Fecha_Ingreso AND "
                                          "U.Hora_Salida_Obs < U2.Hora_Ingreso)) GROUP BY U2.Tipo_Documento, U2.Num_Documento, "
                                          "U2.Fecha_Ingreso, U2.Hora_Ingreso, U2.Cod_IPS"));
    });
    // 0201013: the listing of users by type and surname.
    const double usuarios = medir([&] {
        control.descargarVentana();
        RptTipoUsuario(ctx);
    });
    // These counts read what the last timed run left in the work tables, and they are taken
    // outside the measured times.
    salida << "Reingresos: " << db.escalar(QStringLiteral("SELECT COUNT(*) FROM RIPS_URGENCIA_REINGRESO")).toLongLong()
           << ", filas del consolidado: "
           << db.escalar(QStringLiteral("SELECT COUNT(*) FROM Rpt_Servicios_Facturados WHERE Cod_Usuario = 'BENCH'")).toLongLong()
           << '\n';
    salida << "0201017 construido y maquetado: " << consolidado << " ms; consulta plana: " << consolidadoPlano
           << " ms; razón " << consolidado / consolidadoPlano << '\n';
    salida << "0201007 construido y maquetado: " << reingresos << " ms; consulta plana: " << reingresosPlano << " ms; razón "
           << reingresos / reingresosPlano << '\n';
    // Slot 1 still holds the listing of users because it was the last report built. Running
    // another report before this line would change the number of rows printed.
    salida << "0201013 maquetado (" << control.reporte(1).documento().datos().numeroFilas() << " filas): " << usuarios
           << " ms\n";
    return 0;
}
