// The reception's heavy steps against plain statements over the same rows,
// in one run, on a fresh SQLite database (or PostgreSQL with "postgresql").
//
//   bench_recepcion carta <filas> [sqlite|postgresql]
//       the invoice-control letter of one remission whose work tables hold
//       <filas> rows, against the plain grouped queries over those rows
//   bench_recepcion certificado <remision> <otras1> <otras2> [sqlite|postgresql]
//       the load certificate of a remission of <remision> stored invoices,
//       built with <otras1> and then <otras2> invoices of other remissions
//   bench_recepcion prevalidar <registros> [sqlite|postgresql]
//       pre-validates a synthetic submission (as bench_cargue generar writes
//       it) against plain prepared inserts of the same work-table rows
//
// PostgreSQL uses NORVANE_TEST_PG_HOST / _PORT / _USER (defaults 127.0.0.1,
// 5432, postgres) and a database of its own, dropped at the end.

#include "bench/cargue/GeneradorEnvio.h"

#include "common/LectorLineas.h"
#include "DestinoBench.h"
#include "db/Database.h"
#include "db/Migraciones.h"
#include "db/SqlQuery.h"
#include "load/readers/ArchivosDatos.h"
#include "reception/CartaControl.h"
#include "reception/Impresiones.h"
#include "reception/Prevalidacion.h"
#include "reporting/ReporteCargado.h"

#include <QGuiApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTextStream>

using namespace norvane;

namespace {

QTextStream salida(stdout);
const QString kIps = QStringLiteral("050010000101");
const QString kBasePg = QStringLiteral("norvane_bench_recepcion");


// A fresh database with the schema (no seed rows are needed here).
std::unique_ptr<Database> baseNueva(bool postgres, const QTemporaryDir &dir)
{
    ParametrosConexion p;
    if (postgres) {
        auto admin = Database::abrir(bench::servidorBench(QStringLiteral("postgres")));
        if (!admin.db)
            qFatal("%s", qPrintable(admin.detalle));
        admin.db->ejecutar(QStringLiteral("DROP DATABASE IF EXISTS ") + kBasePg);
        admin.db->ejecutar(QStringLiteral("CREATE DATABASE ") + kBasePg);
        p = bench::servidorBench(kBasePg);
    } else {
        p.motor = Motor::SQLite;
        p.baseDatos = dir.filePath(QStringLiteral("recepcion.db"));
        p.crearArchivo = true;
    }
    auto a = Database::abrir(p);
    if (!a.db)
        qFatal("%s", qPrintable(a.detalle));
    OpcionesMigracion o;
    o.omitirSemillas = true;
    const ResultadoMigracion m = ActualizarEsquema(*a.db, migracionesDelSistema(), o);
    if (!m.ok)
        qFatal("%s", qPrintable(m.error));
    return std::move(a.db);
}

void borrarPg(bool postgres, std::unique_ptr<Database> &db)
{
    db.reset();
    if (!postgres)
        return;
    if (auto admin = Database::abrir(bench::servidorBench(QStringLiteral("postgres"))); admin.db)
        admin.db->ejecutar(QStringLiteral("DROP DATABASE IF EXISTS ") + kBasePg);
}

double segundos(const QElapsedTimer &t)
{
    return double(t.nsecsElapsed()) / 1e9;
}

// --- letter

int carta(qint64 filas, bool postgres)
{
    QTemporaryDir dir;
    auto db = baseNueva(postgres, dir);
    const QString clave = kIps + QStringLiteral("000001");
    // A tenth invoices, a tenth users, the rest services of four kinds.
    const qint64 facturas = qMax<qint64>(1, filas / 10), usuarios = qMax<qint64>(1, filas / 10);
    const qint64 servicios = filas - facturas - usuarios;
    {
        Transaccion t(*db);
        SqlQuery af(*db, QStringLiteral("INSERT INTO Rpt_RipsControl_Servicios_Facturados VALUES (?, ?, ?, ?)"));
        for (qint64 i = 0; i < facturas; ++i)
            af.bind(clave).bind(kIps).bind(QStringLiteral("F%1").arg(i)).bind(1000.0 + i).exec();
        SqlQuery us(*db, QStringLiteral("INSERT INTO Rpt_RipsControl_Usuario VALUES (?, 'CC', ?, ?)"));
        for (qint64 i = 0; i < usuarios; ++i)
            us.bind(clave).bind(QString::number(1000000 + i)).bind(QStringLiteral("PERSONA %1").arg(i)).exec();
        const char *tablas[] = {"Rpt_RipsControl_Procedimiento", "Rpt_RipsControl_Consulta",
                                "Rpt_RipsControl_Medicamentos", "Rpt_RipsControl_Otros_Servicios"};
        for (int k = 0; k < 4; ++k) {
            SqlQuery s(*db, QStringLiteral("INSERT INTO ") + QLatin1String(tablas[k]) +
                                QStringLiteral(" VALUES (?, ?, ?, 'CC', ?, ?)"));
            for (qint64 i = k; i < servicios; i += 4)
                s.bind(clave).bind(kIps).bind(QStringLiteral("F%1").arg(i % facturas))
                    .bind(QString::number(1000000 + (i * 7) % usuarios)).bind(double(i % 997)).exec();
        }
        t.confirmar();
    }

    // The plain grouped queries over the same rows, read whole.
    QElapsedTimer t;
    t.start();
    qint64 leidas = 0;
    const QStringList consultas = {
        QStringLiteral("SELECT Remision, Num_Factura, SUM(Neto_Pagar_Contratante) FROM "
                       "Rpt_RipsControl_Servicios_Facturados WHERE Remision = ? GROUP BY Remision, Num_Factura"),
        QStringLiteral("SELECT Remision, Tipo_Documento, Num_Documento, MIN(Nombre_Usuario) FROM Rpt_RipsControl_Usuario "
                       "WHERE Remision = ? GROUP BY Remision, Tipo_Documento, Num_Documento"),
        QStringLiteral("SELECT Remision, Num_Factura, Tipo_Documento, Num_Documento, SUM(Valor_Procedimiento) FROM "
                       "Rpt_RipsControl_Procedimiento WHERE Remision = ? GROUP BY Remision, Num_Factura, "
                       "Tipo_Documento, Num_Documento"),
        QStringLiteral("SELECT Remision, Num_Factura, Tipo_Documento, Num_Documento, SUM(Neto_Pagar) FROM "
                       "Rpt_RipsControl_Consulta WHERE Remision = ? GROUP BY Remision, Num_Factura, Tipo_Documento, "
                       "Num_Documento"),
        QStringLiteral("SELECT Remision, Num_Factura, Tipo_Documento, Num_Documento, SUM(Valor_Total) FROM "
                       "Rpt_RipsControl_Medicamentos WHERE Remision = ? GROUP BY Remision, Num_Factura, "
                       "Tipo_Documento, Num_Documento"),
        QStringLiteral("SELECT Remision, Num_Factura, Tipo_Documento, Num_Documento, SUM(Valor_Total) FROM "
                       "Rpt_RipsControl_Otros_Servicios WHERE Remision = ? GROUP BY Remision, Num_Factura, "
                       "Tipo_Documento, Num_Documento"),
    };
    for (const QString &c : consultas) {
        SqlQuery q(*db, c);
        q.bind(clave).exec();
        while (q.next())
            ++leidas;
    }
    const double plana = segundos(t);
    t.restart();
    const int escritas = ConstruirCartaControl(*db, QStringLiteral("BENCH"), AlcanceCarta::remision(clave));
    const double letra = segundos(t);
    salida << "filas de trabajo " << filas << ", filas agrupadas leídas " << leidas << ", filas de la carta "
           << escritas << "\n"
           << "consulta agrupada simple: " << plana << " s\n"
           << "carta de control:         " << letra << " s\n"
           << "razón carta / consulta:   " << letra / plana << "\n";
    borrarPg(postgres, db);
    return 0;
}

// --- load certificate

double tiempoCertificado(Database &db, const QString &dirDatos)
{
    reporte::ReporteCargado r;
    r.abrir(QStringLiteral(":/norvane/reportes/Certificado_Pago_Parcial.nrp"));
    r.conectar(db);
    DatosCertificadoCargue d;
    d.codInstitucion = kIps;
    d.codRemision = QStringLiteral("000001");
    d.remision = kIps + QStringLiteral("000001");
    r.setFormulaSeleccion(ImprimeCertificadoCargue(d).seleccion);
    Q_UNUSED(dirDatos);
    QElapsedTimer t;
    t.start();
    const int paginas = r.documento().paginas();
    const double s = segundos(t);
    salida << "  " << paginas << " páginas en " << s << " s\n";
    return s;
}

void insertarFacturas(Database &db, const QString &remision, qint64 desde, qint64 hasta)
{
    Transaccion t(db);
    const QVariant f = db.dialecto().valorFecha(QDate(2010, 3, 15));
    SqlQuery q(db, QStringLiteral("INSERT INTO Rips_Servicios_Facturados (Remision, Cod_IPS, Nombre_IPS, Num_Factura, "
                                  "Fecha_Factura, Fecha_Inicio, Fecha_Final, Cod_EAS, Nombre_EAS, Copago, Descuentos, "
                                  "Neto_Pagar_Contratante) VALUES (?, ?, 'IPS', ?, ?, ?, ?, 'EPS001', 'EPS UNO', 0, 0, ?)"));
    for (qint64 i = desde; i < hasta; ++i) {
        const QString r = remision.isEmpty() ? kIps + QStringLiteral("%1").arg(100000 + i % 900000, 6, 10, QLatin1Char('0'))
                                             : remision;
        q.bind(r).bind(kIps).bind(QStringLiteral("F%1").arg(i)).bind(f).bind(f).bind(f).bind(double(i % 1000)).exec();
    }
    t.confirmar();
}

int certificado(qint64 propias, qint64 otras1, qint64 otras2, bool postgres)
{
    QTemporaryDir dir;
    auto db = baseNueva(postgres, dir);
    insertarFacturas(*db, kIps + QStringLiteral("000001"), 0, propias);
    insertarFacturas(*db, {}, propias, propias + otras1);
    salida << "certificado con " << otras1 << " facturas de otras remisiones:\n";
    const double a = tiempoCertificado(*db, dir.path());
    insertarFacturas(*db, {}, propias + otras1, propias + otras2);
    salida << "certificado con " << otras2 << " facturas de otras remisiones:\n";
    const double b = tiempoCertificado(*db, dir.path());
    salida << "razón: " << b / a << "\n";
    borrarPg(postgres, db);
    return 0;
}

// --- pre-validation

// The same work-table rows, split and inserted with plain prepared
// statements (no provider codes, counts or sums).
double insercionesPlanas(Database &db, const QString &control, const QString &clave)
{
    QElapsedTimer t;
    t.start();
    const QString carpeta = carpetaDe(control);
    Transaccion tr(db);
    struct Tabla
    {
        const char *tipo;
        const char *tabla;
        QList<int> campos;
    };
    const Tabla tablas[] = {
        {"AF", "Rpt_RipsControl_Servicios_Facturados", {1, 5, 17}},
        {"US", "Rpt_RipsControl_Usuario", {1, 2, 7}},
        {"AP", "Rpt_RipsControl_Procedimiento", {2, 1, 3, 4, 15}},
        {"AC", "Rpt_RipsControl_Consulta", {2, 1, 3, 4, 17}},
        {"AM", "Rpt_RipsControl_Medicamentos", {2, 1, 3, 4, 14}},
        {"AT", "Rpt_RipsControl_Otros_Servicios", {2, 1, 3, 4, 11}},
    };
    LectorLineas ct;
    ct.abrir(control);
    QString linea;
    QStringList codigos;
    while (ct.siguiente(linea))
        codigos << linea.section(u',', 2, 2).trimmed();
    for (const Tabla &tb : tablas) {
        QString codigo;
        for (const QString &c : std::as_const(codigos))
            if (c.startsWith(QLatin1String(tb.tipo)))
                codigo = c;
        if (codigo.isEmpty())
            continue;
        QStringList marcas(tb.campos.size() + 1, QStringLiteral("?"));
        SqlQuery q(db, QStringLiteral("INSERT INTO ") + QLatin1String(tb.tabla) + QStringLiteral(" VALUES (") +
                           marcas.join(u',') + u')');
        LectorLineas datos;
        datos.abrir(buscarArchivoDatos(carpeta, codigo + QStringLiteral(".txt")));
        while (datos.siguiente(linea)) {
            if (linea.isEmpty())
                continue;
            const QStringList c = linea.split(u',');
            q.bind(clave);
            for (int i : tb.campos)
                q.bind(c.value(i - 1).trimmed());
            q.exec();
        }
    }
    tr.confirmar();
    return segundos(t);
}

int prevalidar(qint64 registros, bool postgres, const QString &datosSemillas)
{
    QTemporaryDir dir;
    bench::OpcionesEnvio o;
    o.carpeta = dir.filePath(QStringLiteral("envio"));
    QDir().mkpath(o.carpeta);
    o.registros = registros;
    o.invalidos = 0;
    o.datos = datosSemillas;
    QString error;
    const QString control = bench::generarEnvio(o, &error);
    if (control.isEmpty()) {
        salida << error << "\n";
        return 1;
    }
    auto db = baseNueva(postgres, dir);
    const QString clave = kIps + o.numero;
    const double planas = insercionesPlanas(*db, control, clave + QStringLiteral("X"));
    QElapsedTimer t;
    t.start();
    const ResultadoPrevalidacion r = Prevalidar(*db, control, kIps, clave);
    const double pre = segundos(t);
    qint64 leidos = 0;
    for (const FilaArchivo &f : r.filas)
        leidos += f.registros.toLongLong();
    salida << "registros leídos " << leidos << "\n"
           << "inserciones simples: " << planas << " s (" << leidos / planas << " registros/s)\n"
           << "pre-validación:      " << pre << " s (" << leidos / pre << " registros/s)\n"
           << "razón de velocidades (pre-validación / simples): " << planas / pre << "\n";
    borrarPg(postgres, db);
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    // The certificate is laid out with fonts: a GUI application, off screen
    // unless told otherwise.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList a = app.arguments();
    const auto pg = [&](int i) { return a.value(i) == u"postgresql"; };
    if (a.size() >= 3 && a[1] == u"carta")
        return carta(a[2].toLongLong(), pg(3));
    if (a.size() >= 5 && a[1] == u"certificado")
        return certificado(a[2].toLongLong(), a[3].toLongLong(), a[4].toLongLong(), pg(5));
    if (a.size() >= 3 && a[1] == u"prevalidar")
        return prevalidar(a[2].toLongLong(), pg(3), QStringLiteral(NORVANE_DATOS_SEMILLAS));
    salida << "uso: bench_recepcion carta <filas> | certificado <remision> <otras1> <otras2> | prevalidar <registros>"
              " [sqlite|postgresql]\n";
    return 2;
}
