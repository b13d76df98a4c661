// The load of a whole submission, as the load window runs it, against the
// same rows inserted with plain prepared statements and no checks.
//
//   bench_cargue generar <carpeta> <N> [fracción inválida]
//       writes a synthetic provider submission of N records
//   bench_cargue cargar <archivo de control> <sqlite:archivo | postgresql:base> [base | sincontrol]
//       loads it through the load engine (or, with "base", the plain
//       inserts; with "sincontrol", a mass load without duplicate control,
//       as a re-send kept beside the stored copies) into that database,
//       created with the schema and seeds when it does not exist
//   bench_cargue comparar <N> [sqlite|postgresql] [fracción inválida]
//       generates a submission and loads it both ways, each into a fresh
//       database, and prints both rates and their ratio
//   bench_cargue comparar --variante soloValidar|sinControl|consolidada <N> ...
//       the load variant with its own parameters beside the general load of
//       the same submission: soloValidar as "validar", consolidada as
//       "consolidado", sinControl (a mass run of the one control file)
//       beside the general mass load
//   bench_cargue cifras <N> [sqlite|postgresql] [fracción inválida]
//       generates a submission and measures, each into a fresh database:
//       the database's own bulk path into index-free text tables
//       (PostgreSQL: COPY; SQLite: the sqlite3 shell's .import), the plain
//       prepared inserts and the full load, and prints their rates, ratios
//       and the load's peak memory
//   bench_cargue consolidado <N> [sqlite|postgresql] [fracción inválida] [9999]
//       generates a submission (with "9999", in the "9999999999" form) and
//       loads it by the general mass load and by the consolidated load,
//       each into a fresh database in one run, and prints both rates, their
//       ratio and each load's peak memory
//   bench_cargue validar <N> [sqlite|postgresql] [fracción inválida]
//       generates a submission and loads it by the general load and by the
//       validate-only load, each into a fresh database in one run, and prints
//       both rates, their ratio and each load's peak memory
//   bench_cargue actualizar <postgresql:base>
//       applies the pending schema upgrades to an existing database (one
//       loaded by an older build) and prints each step's notices and the
//       time it took
//   bench_cargue recargar <N> [sqlite|postgresql] [fracción inválida]
//       generates a submission, loads it into a fresh database and then
//       loads it again into the same one, and prints both times and their
//       ratio
//   bench_cargue simultaneos <N> <sqlite|postgresql> <cargas> <mismo|distintos|compartidos> [sucesivas] [año]
//       creates one fresh database (on PostgreSQL, on a throwaway server of
//       its own on 127.0.0.1), generates one submission of N records for
//       every load ("mismo") or one per load under another remission number
//       with the same invoice numbers ("distintos"), its dates in 2012 (or
//       in the year given: a reload replaces the detail rows of invoices of
//       2011 or later only), starts the loads at once, each a process of its own
//       with its own connection, as workstations would, and prints per data
//       table the rows expected, the rows stored and the exact copies
//       (rows stored beyond the first of identical ones), and the wall time;
//       "compartidos" loads the submissions of "distintos" (other
//       remissions, the same invoices and service lines) and counts as
//       copies, in the tables whose duplicate control looks beyond the
//       remission (invoices, emergencies, hospital stays, newborns and the
//       consultations it looks up), the rows equal but for their remission;
//       with "sucesivas" the same loads run one after another, for the
//       figures the loads give without meeting each other
//   bench_cargue proveedores <N> <sqlite|postgresql> <prestadores> [líneas]
//       generates one submission of N records per provider (its own code,
//       invoices and persons; AU, AH and AN of 20,000 lines or the number
//       given; consultations whose codes the duplicate control looks up),
//       loads them one after another into one fresh database, each load
//       ending with its own statistics step, and prints each provider's
//       time and the last one's against the first
//   bench_cargue historia <sqlite:archivo | postgresql:base> <carpeta> [prestadores] [primer mes] [último mes] [registros]
//       an office's history: one provider's monthly remission of about 100
//       records received and loaded into a model database, its stored rows
//       copied for every provider (300) and month (1 to 36, from January
//       2022) into a new database, with each provider's invoices and persons
//       (the same persons every month); then the next month's submissions of
//       provider 1 (`registros` records, 5,000 by default) written into
//       <carpeta>/general, validar, sincontrol and consolidado, each with
//       invoices of its own
//   bench_cargue mes <sqlite:archivo | postgresql:base> <carpeta>
//       brings the database's schema up to date (untimed), loads those four
//       submissions into it (general, validate only, without duplicate
//       control, consolidated) and prints each load's seconds as
//       "carga <variante> <segundos>"
//
// PostgreSQL uses NORVANE_TEST_PG_HOST / _PORT / _USER (defaults 127.0.0.1,
// 5432, postgres). Peak memory is the process's resident high-water mark
// (Linux), reset before each phase.

#include "bench/cargue/GeneradorEnvio.h"
#include "bench/cargue/HistoriaOficina.h"

#include "common/LectorLineas.h"
#include "common/MonitorProceso.h"
#include "DestinoBench.h"
#include "db/Database.h"
#include "db/Migraciones.h"
#include "db/SqlQuery.h"
#include "db/schema/Esquema.h"
#include "load/checks/GrillaRechazos.h"
#include "load/checks/LoadContext.h"
#include "load/control/CargueRips.h"
#include "load/readers/ArchivosDatos.h"
#include "load/readers/TablaLectura.h"
#include "load/storage/ColumnasAlmacen.h"
#include "load/storage/ValoresAlmacen.h"
#include "load/variants/CargueConsolidado.h"
#include "reception/Impresiones.h"
#include "reception/Prevalidacion.h"
#include "reception/Recepcion.h"
#include "ServidorTemporal.h"

#include <QCoreApplication>
#include <QProcess>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>
#include <functional>

#ifdef NORVANE_CON_LIBPQ
#include <libpq-fe.h>
#endif

using namespace norvane;

namespace {

QTextStream salida(stdout);

const QString kIps = QStringLiteral("050010000101");

void reiniciarPico()
{
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly))
        f.write("5");
}

double picoMB()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &l : f.readAll().split('\n'))
        if (l.startsWith("VmHWM:"))
            return l.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    return 0;
}


// "sqlite:<file>" or "postgresql:<database>": the database, created with
// the schema, the seed tables and the rows the submissions need.
std::unique_ptr<Database> abrirBase(const QString &destino, QString &error)
{
    ParametrosConexion p;
    if (destino.startsWith(QLatin1String("postgresql:"))) {
        const QString base = destino.mid(11);
        if (!esIdentificadorSeguro(base)) {
            error = QStringLiteral("nombre de base no válido: ") + base;
            return {};
        }
        auto admin = Database::abrir(bench::servidorBench(QStringLiteral("postgres")));
        if (!admin.db) {
            error = admin.detalle;
            return {};
        }
        if (!admin.db->escalar(QStringLiteral("SELECT 1 FROM pg_database WHERE datname = ?"), {base}).isValid())
            admin.db->ejecutar(QStringLiteral("CREATE DATABASE ") + base);
        p = bench::servidorBench(base);
    } else {
        p.motor = Motor::SQLite;
        p.baseDatos = destino.startsWith(QLatin1String("sqlite:")) ? destino.mid(7) : destino;
        p.crearArchivo = true;
    }
    auto abierta = Database::abrir(p);
    if (!abierta.db) {
        error = abierta.detalle;
        return {};
    }
    const ResultadoMigracion m = ActualizarEsquema(*abierta.db);
    if (!m.ok) {
        error = m.error;
        return {};
    }
    Database &db = *abierta.db;
    if (!db.escalar(QStringLiteral("SELECT 1 FROM Institucion WHERE Cod_Institucion = ?"), {kIps}).isValid())
        db.ejecutar(QStringLiteral("INSERT INTO Institucion (Cod_Institucion, Nombre_Institucion, Cod_Municipio) "
                                   "VALUES (?, 'IPS SINTETICA', '05001')"),
                    {kIps});
    for (const QString &m2 : bench::codigosMedicamento())
        if (!db.escalar(QStringLiteral("SELECT 1 FROM Medicamento WHERE Cod_Medicamento = ?"), {m2}).isValid())
            db.ejecutar(QStringLiteral("INSERT INTO Medicamento (Cod_Medicamento) VALUES (?)"), {m2});
    return std::move(abierta.db);
}

void borrarBasePg(const QString &base)
{
    if (auto admin = Database::abrir(bench::servidorBench(QStringLiteral("postgres"))); admin.db)
        admin.db->ejecutar(QStringLiteral("DROP DATABASE IF EXISTS ") + base);
}

struct Resultado
{
    double segundos = 0;
    double picoMB = 0;
    qint64 leidos = 0;
    QStringList porArchivo;
};

// The load as the load window runs it: one control file, general load.
Resultado cargar(const Database &db, const QString &control, bool soloValidar = false)
{
    MonitorSinVentanas monitor;
    QTemporaryDir datos;
    ParametrosCarga p;
    p.TipoCargue = soloValidar ? 0 : 1;
    p.TipoRipsCargue = soloValidar ? QStringLiteral("V") : QStringLiteral("G");
    p.FechaSistema = QDate::currentDate();
    p.CodUsuarioActual = QStringLiteral("BENCH");
    p.MunicipioUso = QStringLiteral("05001");
    p.dirDatos = datos.path();
    Resultado r;
    if (qEnvironmentVariableIsSet("VER_MEMORIA")) {
        monitor.alCeder([n = qint64(0)](MonitorSinVentanas &m) mutable {
            ++n;
            if (n == 1 || n == 11 || n == 1000 || n == 10000 || n == 50000 || n % 100000 == 0) {
                QFile f(QStringLiteral("/proc/self/status"));
                f.open(QIODevice::ReadOnly);
                for (const QByteArray &l : f.readAll().split('\n'))
                    if (l.startsWith("VmRSS:") || l.startsWith("RssAnon") || l.startsWith("RssFile") || l.startsWith("RssShmem"))
                        salida << n << " " << l << " " << m.textoPasos().size() << Qt::endl;
            }
        });
    }
    reiniciarPico();
    QElapsedTimer t;
    t.start();
    {
        CargueRips carga(db, monitor, p, soloValidar ? LoadVariant::SoloValidar() : LoadVariant::General());
        QString error;
        if (!carga.iniciar(&error)) {
            salida << "No se pudo iniciar: " << error << Qt::endl;
            return r;
        }
        carga.Cargue(control);
        if (qEnvironmentVariableIsSet("VER_RECHAZOS")) {
            for (int k = 1; k < kNumTiposArchivo; ++k) {
                GrillaRechazos &g = carga.grillas().grilla(TipoArchivo(k));
                QHash<QString, int> mensajes;
                for (int f = 1; f < g.filas(); ++f)
                    ++mensajes[g.celda(f, g.columnas() - 1)];
                for (auto it = mensajes.cbegin(); it != mensajes.cend(); ++it)
                    salida << codigoTipo(TipoArchivo(k)) << " " << it.value() << " x " << it.key() << Qt::endl;
            }
        }
    }
    r.segundos = double(t.nsecsElapsed()) / 1e9;
    r.picoMB = picoMB();
    // The per-file totals of the process log.
    static const QRegularExpression archivo(QStringLiteral("Procesando Archivo de ([^:]+):"));
    static const QRegularExpression cuenta(QStringLiteral("Registros (\\S+)\\s+[^:]*:(\\d+)"));
    QString nombre;
    QStringList cifras;
    for (const QString &l : monitor.textoProceso().split(u'\n')) {
        if (const auto m = archivo.match(l); m.hasMatch()) {
            nombre = m.captured(1);
            cifras.clear();
        } else if (const auto c = cuenta.match(l); c.hasMatch()) {
            cifras << c.captured(1).toLower() + u' ' + c.captured(2);
            // A validation's totals say "Validados" and end at "Errados".
            if (c.captured(1) == u"Leídos" || c.captured(1) == u"Validados")
                r.leidos += c.captured(2).toLongLong();
            if (cifras.size() == 4 || c.captured(1) == u"Errados")
                r.porArchivo << QStringLiteral("%1: %2").arg(nombre, -22).arg(cifras.join(QStringLiteral(", ")));
        }
    }
    for (const QString &l : monitor.textoPasos().split(u'\n'))
        if (l.contains(QLatin1String("Error")) || l.contains(QLatin1String("Esperando")))
            r.porArchivo << QStringLiteral("  ") + l.trimmed();
    return r;
}

// The mass loads a benchmark runs.
enum class Masiva { General, Consolidada, SinControl };

// A mass run of one control file: the general mass load (kind 2), the
// consolidated load or the load without duplicate control.
Resultado cargarMasivo(const Database &db, const QString &control, Masiva masiva)
{
    MonitorSinVentanas monitor;
    QTemporaryDir datos;
    ParametrosCarga p;
    p.TipoCargue = 2;
    p.TipoRipsCargue = QStringLiteral("G");
    p.CargueRipsMasivo = true;
    p.FechaSistema = QDate::currentDate();
    p.CodUsuarioActual = QStringLiteral("BENCH");
    p.MunicipioUso = QStringLiteral("05001");
    p.dirDatos = datos.path();
    Resultado r;
    QFile ct(control);
    if (!ct.open(QIODevice::ReadOnly))
        return r;
    QString primera;
    while (!ct.atEnd()) {
        const QStringList campos = QString::fromLatin1(ct.readLine()).trimmed().split(u',');
        if (primera.isEmpty())
            primera = campos.value(0) + QStringLiteral(", ") + campos.value(1) + QStringLiteral(", ") + control;
        r.leidos += campos.value(3).toLongLong();
    }
    QFile lista(QDir(datos.path()).filePath(kListaMasiva.toString()));
    if (!lista.open(QIODevice::WriteOnly))
        return r;
    lista.write(primera.toLatin1() + "\r\n");
    lista.close();
    reiniciarPico();
    QElapsedTimer t;
    t.start();
    {
        std::unique_ptr<CargueRips> carga =
            masiva == Masiva::Consolidada
                ? CargueConsolidado(db, monitor, p)
                : std::make_unique<CargueRips>(db, monitor, p,
                                               masiva == Masiva::SinControl ? LoadVariant::SinControlDuplicados()
                                                                            : LoadVariant::General());
        QString error;
        if (!carga->iniciar(&error)) {
            salida << "No se pudo iniciar: " << error << Qt::endl;
            return r;
        }
        carga->CargueRipsMasivo();
    }
    r.segundos = double(t.nsecsElapsed()) / 1e9;
    r.picoMB = picoMB();
    for (const QString &l : monitor.textoPasos().split(u'\n'))
        if (l.contains(QLatin1String("Error")))
            r.porArchivo << QStringLiteral("  ") + l.trimmed();
    return r;
}

// The control file's entries in the order the provider reader reads them.
QList<QPair<TipoArchivo, QString>> entradas(const QString &control)
{
    QList<QPair<TipoArchivo, QString>> primeras, resto;
    LectorLineas l;
    l.abrir(control);
    QString linea;
    while (l.siguiente(linea)) {
        const QStringList c = linea.split(u',');
        if (c.size() < 3)
            continue;
        const auto t = tipoDesdeCodigo(c[2].trimmed().left(2).toUpper());
        if (!t)
            continue;
        const QPair<TipoArchivo, QString> e{*t, c[2].trimmed() + QStringLiteral(".txt")};
        if (*t == TipoArchivo::AF)
            primeras.prepend(e);
        else if (*t == TipoArchivo::US)
            primeras.append(e);
        else
            resto.append(e);
    }
    std::stable_sort(primeras.begin(), primeras.end(),
                     [](const auto &a, const auto &b) { return a.first == TipoArchivo::AF && b.first != TipoArchivo::AF; });
    return primeras + resto;
}

// The baseline: every line split at commas and its fields put, converted
// to the column types, into the same table through one prepared insert,
// one transaction per file committed every 5000 rows; nothing is checked.
Resultado base(const Database &db, const QString &control)
{
    QHash<QString, TipoColumna> tipos;
    for (const Tabla &t : esquema::tablasRips())
        for (const Columna &c : t.columnas())
            tipos.insert(t.nombre() + u'.' + c.nombre, c.tipo);
    const Dialect &d = db.dialecto();
    const QString carpeta = carpetaDe(control);
    const QString remision = kIps + QStringLiteral("000001");
    const QVariant fechaFactura = d.valorFecha(QDate(2008, 1, 1));
    Resultado r;
    reiniciarPico();
    QElapsedTimer t;
    t.start();
    for (const auto &[tipo, nombre] : entradas(control)) {
        const MapaTabla *mapa = mapaTabla(tipo, Estructura::IPS);
        if (!mapa)
            continue;
        const QString tabla = QString::fromLatin1(mapa->tabla);
        QStringList columnas, marcas;
        QList<TipoColumna> tiposColumna;
        for (const ColumnaMapa &c : mapa->columnas) {
            columnas << QString::fromLatin1(c.columna);
            marcas << (c.fuente == Fuente::FechaSistema ? d.fechaHoraActual() : QStringLiteral("?"));
            tiposColumna << tipos.value(tabla + u'.' + QLatin1String(c.columna), TipoColumna::Texto);
        }
        SqlQuery q(db, QStringLiteral("INSERT INTO ") + tabla + QStringLiteral(" (") + columnas.join(u',') +
                           QStringLiteral(") VALUES (") + marcas.join(u',') + u')');
        LectorLineas lector;
        if (!lector.abrir(buscarArchivoDatos(carpeta, nombre)))
            continue;
        auto tx = std::make_unique<Transaccion>(db);
        QString linea;
        qint64 leidas = 0, insertadas = 0;
        while (lector.siguiente(linea)) {
            ++leidas;
            const QList<QStringView> campos = QStringView(linea).split(u',');
            for (int i = 0; i < columnas.size(); ++i) {
                const ColumnaMapa &c = mapa->columnas[size_t(i)];
                switch (c.fuente) {
                case Fuente::Campo: {
                    const QStringView texto = c.campo <= campos.size() ? campos[c.campo - 1].trimmed() : QStringView();
                    q.bind(valorColumna(c.forma, texto, tiposColumna[i], d).value_or(QVariant()));
                    break;
                }
                case Fuente::Remision: q.bind(remision); break;
                case Fuente::Constante:
                    q.bind(valorConstante(QString::fromLatin1(c.constante), tiposColumna[i]));
                    break;
                case Fuente::Nulo: q.bind(QVariant()); break;
                case Fuente::FechaSistema: break;
                case Fuente::Operador: q.bind(QStringLiteral("BENCH")); break;
                case Fuente::TipoRips: q.bind(QStringLiteral("G")); break;
                case Fuente::FechaFactura: q.bind(fechaFactura); break;
                case Fuente::Verificacion: q.bind(QStringLiteral("N")); break;
                case Fuente::TrasUltimaComa:
                    q.bind(linea.mid(linea.lastIndexOf(u',') + 1));
                    break;
                }
            }
            try {
                q.exec();
                ++insertadas;
            } catch (const DbError &) {
                // A value the column refuses: the row is left out.
                tx.reset();
                tx = std::make_unique<Transaccion>(db);
            }
            if (insertadas % 5000 == 0) {
                tx->confirmar();
                tx = std::make_unique<Transaccion>(db);
            }
        }
        tx->confirmar();
        r.leidos += leidas;
        r.porArchivo << QStringLiteral("%1: leídas %2, insertadas %3").arg(nombre, -22).arg(leidas).arg(insertadas);
    }
    r.segundos = double(t.nsecsElapsed()) / 1e9;
    r.picoMB = picoMB();
    return r;
}

#ifdef NORVANE_CON_LIBPQ
PGconn *conectarPg(const QString &base)
{
    const ParametrosConexion p = bench::servidorBench(base);
    const QByteArray conninfo = QStringLiteral("host=%1 port=%2 user=%3 dbname=%4")
                                    .arg(p.servidor).arg(p.puerto).arg(p.usuario, p.baseDatos)
                                    .toUtf8();
    PGconn *c = PQconnectdb(conninfo.constData());
    if (PQstatus(c) != CONNECTION_OK) {
        salida << "COPY: " << PQerrorMessage(c) << Qt::endl;
        PQfinish(c);
        return nullptr;
    }
    return c;
}
#endif

// The data files of a submission, each into a text table of its own with
// as many columns as its widest line, through the database's bulk path.
Resultado masiva(const QString &destino, const QString &control)
{
    Resultado r;
    const QString carpeta = carpetaDe(control);
    QList<QPair<QString, int>> archivos; // path, columns
    for (const auto &[tipo, nombre] : entradas(control)) {
        const QString ruta = buscarArchivoDatos(carpeta, nombre);
        QFile f(ruta);
        if (!f.open(QIODevice::ReadOnly))
            continue;
        int columnas = 1;
        qint64 lineas = 0;
        while (!f.atEnd()) {
            const QByteArray l = f.readLine();
            columnas = qMax(columnas, int(l.count(',')) + 1);
            ++lineas;
        }
        r.leidos += lineas;
        archivos.append({ruta, columnas});
    }
    auto ddl = [](int i, int columnas) {
        QStringList c;
        for (int k = 1; k <= columnas; ++k)
            c << QStringLiteral("c%1 TEXT").arg(k);
        return QStringLiteral("CREATE TABLE masiva_%1 (%2)").arg(i).arg(c.join(QStringLiteral(", ")));
    };
    reiniciarPico();
    QElapsedTimer t;
    if (destino.startsWith(QLatin1String("postgresql:"))) {
#ifdef NORVANE_CON_LIBPQ
        PGconn *c = conectarPg(destino.mid(11));
        if (!c)
            return r;
        auto ejecutar = [c](const QString &sql) {
            PGresult *res = PQexec(c, sql.toUtf8().constData());
            const bool ok = PQresultStatus(res) == PGRES_COMMAND_OK || PQresultStatus(res) == PGRES_COPY_IN;
            if (!ok)
                salida << "COPY: " << PQerrorMessage(c) << Qt::endl;
            PQclear(res);
            return ok;
        };
        ejecutar(QStringLiteral("SET client_encoding = 'WIN1252'"));
        for (int i = 0; i < archivos.size(); ++i)
            ejecutar(ddl(i, archivos[i].second));
        t.start();
        for (int i = 0; i < archivos.size(); ++i) {
            QFile f(archivos[i].first);
            if (!f.open(QIODevice::ReadOnly) ||
                !ejecutar(QStringLiteral("COPY masiva_%1 FROM STDIN WITH (FORMAT csv, QUOTE E'\\x01')").arg(i)))
                continue;
            while (!f.atEnd()) {
                const QByteArray bloque = f.read(1 << 20);
                PQputCopyData(c, bloque.constData(), int(bloque.size()));
            }
            PQputCopyEnd(c, nullptr);
            while (PGresult *res = PQgetResult(c)) {
                if (PQresultStatus(res) != PGRES_COMMAND_OK)
                    salida << "COPY: " << PQerrorMessage(c) << Qt::endl;
                PQclear(res);
            }
        }
        r.segundos = double(t.nsecsElapsed()) / 1e9;
        PQfinish(c);
#else
        salida << "Sin libpq: no se mide COPY" << Qt::endl;
        return r;
#endif
    } else {
        const QString archivo = destino.mid(7);
        QStringList ordenes{QStringLiteral(".mode csv")};
        for (int i = 0; i < archivos.size(); ++i) {
            ordenes << ddl(i, archivos[i].second) + u';';
            ordenes << QStringLiteral(".import '%1' masiva_%2").arg(archivos[i].first).arg(i);
        }
        QProcess sqlite;
        t.start();
        sqlite.start(QStringLiteral("sqlite3"), {archivo});
        sqlite.write(ordenes.join(u'\n').toUtf8() + '\n');
        sqlite.closeWriteChannel();
        sqlite.waitForFinished(-1);
        r.segundos = double(t.nsecsElapsed()) / 1e9;
        if (sqlite.exitCode() != 0)
            salida << "sqlite3: " << sqlite.readAllStandardError() << Qt::endl;
    }
    r.picoMB = picoMB();
    return r;
}


// The rows the full load stored (the tables an empty database of the same
// schema holds none of), read out of `origen` and written with COPY into
// the program's own tables of the fresh database `destino`: only the
// writing is timed.
Resultado copiaPropias(Database &origen, const QString &destino)
{
    Resultado r;
#ifdef NORVANE_CON_LIBPQ
    QList<QPair<QString, QByteArray>> tablas;
    {
        QString error;
        auto vacia = abrirBase(QStringLiteral("postgresql:") + destino, error);
        if (!vacia) {
            salida << error << Qt::endl;
            return r;
        }
        for (const QString &t : origen.qsql().tables(QSql::Tables)) {
            if (!esIdentificadorSeguro(t) ||
                origen.escalar(QStringLiteral("SELECT COUNT(*) FROM ") + t).toLongLong() == 0 ||
                vacia->escalar(QStringLiteral("SELECT COUNT(*) FROM ") + t).toLongLong() > 0)
                continue;
            tablas.append({t, {}});
        }
    }
    PGconn *c = conectarPg(origen.qsql().databaseName());
    if (!c)
        return r;
    for (auto &[tabla, datos] : tablas) {
        PGresult *res = PQexec(c, QStringLiteral("COPY %1 TO STDOUT").arg(tabla).toUtf8().constData());
        PQclear(res);
        char *bloque = nullptr;
        int n;
        while ((n = PQgetCopyData(c, &bloque, 0)) > 0) {
            datos.append(bloque, n);
            PQfreemem(bloque);
            ++r.leidos;
        }
        while ((res = PQgetResult(c)))
            PQclear(res);
    }
    PQfinish(c);
    c = conectarPg(destino);
    if (!c)
        return r;
    reiniciarPico();
    QElapsedTimer t;
    t.start();
    PQclear(PQexec(c, "BEGIN"));
    for (const auto &[tabla, datos] : std::as_const(tablas)) {
        PGresult *res = PQexec(c, QStringLiteral("COPY %1 FROM STDIN").arg(tabla).toUtf8().constData());
        PQclear(res);
        PQputCopyData(c, datos.constData(), int(datos.size()));
        PQputCopyEnd(c, nullptr);
        while ((res = PQgetResult(c))) {
            if (PQresultStatus(res) != PGRES_COMMAND_OK)
                salida << "COPY " << tabla << ": " << PQerrorMessage(c) << Qt::endl;
            PQclear(res);
        }
        r.porArchivo << QStringLiteral("%1: %2 bytes").arg(tabla, -28).arg(datos.size());
    }
    PQclear(PQexec(c, "COMMIT"));
    r.segundos = double(t.nsecsElapsed()) / 1e9;
    r.picoMB = picoMB();
    PQfinish(c);
#else
    Q_UNUSED(origen);
    Q_UNUSED(destino);
#endif
    return r;
}

void imprimir(const char *que, const Resultado &r)
{
    salida << que << ": " << r.leidos << " líneas en " << QString::number(r.segundos, 'f', 2) << " s, "
           << qRound64(r.leidos / qMax(r.segundos, 1e-9)) << " registros/s, pico de memoria "
           << QString::number(r.picoMB, 'f', 1) << " MB" << Qt::endl;
    for (const QString &l : r.porArchivo)
        salida << "    " << l << Qt::endl;
}

QString datosSemillas()
{
    return QStringLiteral(NORVANE_DATOS_SEMILLAS);
}

// The submission's control file, or empty once the reason it could not be
// written is printed.
QString generarEnvio(const bench::OpcionesEnvio &o)
{
    QString error;
    const QString control = bench::generarEnvio(o, &error);
    if (control.isEmpty())
        salida << error << Qt::endl;
    return control;
}

int generar(const QString &carpeta, qint64 n, double invalidos, bool consolidado = false)
{
    bench::OpcionesEnvio o;
    o.carpeta = carpeta;
    o.registros = n;
    o.invalidos = invalidos;
    o.consolidado = consolidado;
    o.datos = datosSemillas();
    QElapsedTimer t;
    t.start();
    const QString control = generarEnvio(o);
    if (control.isEmpty())
        return 1;
    salida << "Envío sintético de " << n << " registros en " << control << " ("
           << QString::number(t.elapsed() / 1000.0, 'f', 1) << " s)" << Qt::endl;
    return 0;
}

double tasa(const Resultado &r)
{
    return r.leidos / qMax(r.segundos, 1e-9);
}

// A measuring mode's submission (bench_cargue <modo> <N> [sqlite|postgresql]
// [fracción]), generated in a folder of its own, and the databases it
// names, each created fresh and, on PostgreSQL, dropped at the end.
struct Medicion
{
    explicit Medicion(const QStringList &a)
        : n(a[2].toLongLong()), pg(a.value(3).startsWith(u'p', Qt::CaseInsensitive)),
          invalidos(a.size() > 4 ? a[4].toDouble() : 0.02)
    {
        ok = generar(dir.filePath(QStringLiteral("envio")), n, invalidos, a.value(5) == u"9999") == 0;
        control = dir.filePath(QStringLiteral("envio/CT000001.txt"));
    }
    ~Medicion()
    {
        for (const QString &b : std::as_const(bases))
            borrarBasePg(b.mid(11));
    }
    QString destino(const char *que) const
    {
        return pg ? QStringLiteral("postgresql:norvane_bench_%1_%2")
                        .arg(QLatin1String(que))
                        .arg(QCoreApplication::applicationPid())
                  : QStringLiteral("sqlite:") + dir.filePath(QLatin1String(que) + QStringLiteral(".db"));
    }
    // Runs f on the fresh database `que`; false (said) when it cannot be made.
    bool medir(const char *que, const std::function<void(Database &)> &f)
    {
        QString error;
        auto db = abrirBase(destino(que), error);
        if (!db) {
            salida << error << Qt::endl;
            return false;
        }
        if (pg)
            bases << destino(que);
        motor = db->dialecto().nombre();
        f(*db);
        return true;
    }
    void encabezado() const
    {
        salida << motor << ", " << n << " registros, " << invalidos * 100 << "% inválidos, "
               << QThread::idealThreadCount() << " núcleos" << Qt::endl;
    }

    QTemporaryDir dir;
    qint64 n;
    bool pg;
    double invalidos;
    QString control, motor;
    QStringList bases;
    bool ok = false;
};

// One load of the concurrent run, in a process of its own: it opens its own
// connection with a workstation's settings and prints the per-file totals.
int cargaHija(const QString &control, const QString &destino)
{
    ParametrosConexion p = bench::parametrosBench(destino);
    p.tiempoEspera = ParametrosConexion{}.tiempoEspera;
    auto abierta = Database::abrir(p);
    if (!abierta.db) {
        salida << "No se pudo abrir la base: " << abierta.detalle << Qt::endl;
        return 1;
    }
    const Resultado r = cargar(*abierta.db, control);
    salida << "segundos " << QString::number(r.segundos, 'f', 2) << Qt::endl;
    for (const QString &l : r.porArchivo)
        salida << l << Qt::endl;
    return r.leidos > 0 ? 0 : 1;
}

// The tables whose duplicate control finds a row of any remission.
bool controlEntreRemisiones(const QString &tabla)
{
    return tabla == QLatin1String("Rips_Servicios_Facturados") || tabla == QLatin1String("Rips_Consulta") ||
           tabla == QLatin1String("Rips_Urgencia") || tabla == QLatin1String("Rips_Hospitalizacion") ||
           tabla == QLatin1String("Rips_Recien_Nacido");
}

// Several providers' submissions, each with its own invoices and persons,
// loaded one after another into one fresh database as the load window runs
// them (each load analyses the tables it wrote when it ends): each
// provider's time, and the last against the first.
int proveedores(qint64 n, bool pg, int cuantos, qint64 lineasServicio)
{
    QTemporaryDir dir;
    QStringList controles, codigos;
    for (int k = 0; k < cuantos; ++k) {
        bench::OpcionesEnvio o;
        o.carpeta = dir.filePath(QStringLiteral("envio%1").arg(k + 1));
        o.registros = n;
        o.codigoIps = QStringLiteral("05001000%1%1").arg(k + 1, 2, 10, QChar(u'0'));
        o.primerDocumento = qint64(k) * 100000000;
        o.consultasControladas = true;
        for (const char *t : {"AU", "AH", "AN"})
            o.lineas.insert(QLatin1String(t), lineasServicio);
        o.datos = datosSemillas();
        const QString control = generarEnvio(o);
        if (control.isEmpty())
            return 1;
        controles << control;
        codigos << o.codigoIps;
    }
    const QString destino = pg ? QStringLiteral("postgresql:norvane_bench_proveedores_%1").arg(QCoreApplication::applicationPid())
                               : QStringLiteral("sqlite:") + dir.filePath(QStringLiteral("proveedores.db"));
    QList<Resultado> resultados;
    QString motor;
    for (int k = 0; k < cuantos; ++k) {
        QString error;
        auto db = abrirBase(destino, error);
        if (!db) {
            salida << error << Qt::endl;
            return 1;
        }
        motor = db->dialecto().nombre();
        if (!db->escalar(QStringLiteral("SELECT 1 FROM Institucion WHERE Cod_Institucion = ?"), {codigos[k]}).isValid())
            db->ejecutar(QStringLiteral("INSERT INTO Institucion (Cod_Institucion, Nombre_Institucion, Cod_Municipio) "
                                        "VALUES (?, 'IPS SINTETICA', '05001')"),
                         {codigos[k]});
        resultados << cargar(*db, controles[k]);
    }
    if (pg)
        borrarBasePg(destino.mid(11));
    salida << motor << ", " << cuantos << " prestadores uno tras otro, " << n << " registros cada envío, AU/AH/AN de "
           << lineasServicio << " líneas, consultas que el control de duplicados busca" << Qt::endl;
    for (int k = 0; k < cuantos; ++k)
        imprimir(QStringLiteral("Prestador %1 (%2)").arg(k + 1).arg(codigos[k]).toUtf8().constData(), resultados[k]);
    salida << "Razón último/primero: "
           << QString::number(resultados.last().segundos / qMax(resultados.first().segundos, 1e-9), 'f', 2) << Qt::endl;
    return 0;
}

int simultaneos(qint64 n, bool pg, int cargas, bool mismo, bool compartidos, bool sucesivas, int anio)
{
    std::unique_ptr<prueba::ServidorTemporal> servidor;
    if (pg) {
        servidor = std::make_unique<prueba::ServidorTemporal>();
        QString error;
        if (!servidor->arrancar(error)) {
            salida << error << Qt::endl;
            return 1;
        }
        qputenv("NORVANE_TEST_PG_HOST", "127.0.0.1");
        qputenv("NORVANE_TEST_PG_PORT", QByteArray::number(servidor->puerto()));
        qputenv("NORVANE_TEST_PG_USER", "postgres");
    }
    QTemporaryDir dir;
    QStringList controles;
    for (int k = 0; k < (mismo ? 1 : cargas); ++k) {
        bench::OpcionesEnvio o;
        o.carpeta = dir.filePath(QStringLiteral("envio%1").arg(k + 1));
        o.registros = n;
        o.numero = QStringLiteral("%1").arg(k + 1, 6, 10, QChar(u'0'));
        o.datos = datosSemillas();
        o.anio = anio;
        const QString control = generarEnvio(o);
        if (control.isEmpty())
            return 1;
        controles << control;
    }
    const QString destino = pg ? QStringLiteral("postgresql:norvane_simultaneos")
                               : QStringLiteral("sqlite:") + dir.filePath(QStringLiteral("simultaneos.db"));
    QString motor;
    {
        QString error;
        auto db = abrirBase(destino, error);
        if (!db) {
            salida << error << Qt::endl;
            return 1;
        }
        motor = db->dialecto().nombre();
    }

    std::vector<std::unique_ptr<QProcess>> hijos;
    QList<qint64> duracion(cargas, 0);
    QElapsedTimer t;
    t.start();
    for (int k = 0; k < cargas; ++k) {
        auto h = std::make_unique<QProcess>();
        h->setProcessChannelMode(QProcess::MergedChannels);
        h->start(QCoreApplication::applicationFilePath(),
                 {QStringLiteral("__carga"), controles.value(mismo ? 0 : k), destino});
        hijos.push_back(std::move(h));
        if (sucesivas) {
            hijos.back()->waitForFinished(-1);
            duracion[k] = t.elapsed();
        }
    }
    for (int pendientes = int(std::count(duracion.cbegin(), duracion.cend(), 0)); pendientes > 0;) {
        for (int k = 0; k < cargas; ++k)
            if (duracion[k] == 0 && (hijos[size_t(k)]->state() == QProcess::NotRunning ||
                                     hijos[size_t(k)]->waitForFinished(50)))
                duracion[k] = t.elapsed(), --pendientes;
    }
    const double muro = double(t.nsecsElapsed()) / 1e9;

    // Accepted rows per file type, per load, from each load's totals.
    QHash<QString, TipoArchivo> porNombre;
    static const QRegularExpression nombreProceso(QStringLiteral("Procesando Archivo de ([^:]+):"));
    for (const FilaLectura &f : tablaLecturaIPS().filas)
        porNombre.insert(nombreProceso.match(QString::fromUtf16(f.textoProceso)).captured(1), f.tipo);
    static const QRegularExpression totales(QStringLiteral("^(.+?)\\s*: leídos \\d+, insertados (\\d+)"));
    QList<qint64> esperadas(kNumTiposArchivo, 0);
    salida << motor << ", " << cargas << (sucesivas ? " cargas una tras otra, " : " cargas a la vez, ") << (mismo ? "el mismo envío" : "envíos distintos")
           << (compartidos ? " que comparten facturas y servicios" : "") << ", " << n
           << " registros cada envío, fechas de " << anio << Qt::endl;
    for (int k = 0; k < cargas; ++k) {
        QProcess &h = *hijos[size_t(k)];
        const QString texto = QString::fromUtf8(h.readAll());
        salida << "Carga " << k + 1 << ": termina a los " << QString::number(duracion[k] / 1000.0, 'f', 1)
               << " s, código " << (h.exitStatus() == QProcess::NormalExit ? h.exitCode() : -1) << Qt::endl;
        for (const QString &l : texto.split(u'\n', Qt::SkipEmptyParts)) {
            salida << "    " << l << Qt::endl;
            if (const auto m = totales.match(l); m.hasMatch() && porNombre.contains(m.captured(1))) {
                const int i = int(porNombre.value(m.captured(1)));
                esperadas[i] = mismo ? qMax(esperadas[i], m.captured(2).toLongLong())
                                     : esperadas[i] + m.captured(2).toLongLong();
            }
        }
    }

    auto ap = Database::abrir(bench::parametrosBench(destino));
    if (!ap.db) {
        salida << ap.detalle << Qt::endl;
        return 1;
    }
    const Database &db = *ap.db;
    salida << QStringLiteral("%1 %2 %3 %4").arg(QStringLiteral("Tabla"), -32).arg(QStringLiteral("esperadas"), 10)
                  .arg(QStringLiteral("guardadas"), 10).arg(QStringLiteral("copias"), 10)
           << Qt::endl;
    qint64 te = 0, tg = 0, tc = 0;
    for (int k = 1; k < kNumTiposArchivo; ++k) {
        const MapaTabla *mapa = mapaTabla(TipoArchivo(k), Estructura::IPS);
        if (!mapa)
            continue;
        const QString tabla = QString::fromLatin1(mapa->tabla);
        // Every column the record gives; the time of storing differs between
        // copies, and so does the remission of a copy the control should
        // have found in another one.
        const bool entreRemisiones = compartidos && controlEntreRemisiones(tabla);
        QStringList columnas;
        for (const ColumnaMapa &c : mapa->columnas)
            if (c.fuente != Fuente::FechaSistema && !(entreRemisiones && c.fuente == Fuente::Remision))
                columnas << QString::fromLatin1(c.columna);
        // Consultations of these codes are no earlier copy of each other.
        const QString filtro = entreRemisiones && tabla == QLatin1String("Rips_Consulta")
                                   ? QStringLiteral(" WHERE ") +
                                         db.dialecto().subcadena(QStringLiteral("Cod_Consulta"), QStringLiteral("1"),
                                                                 QStringLiteral("2")) +
                                         QStringLiteral(" NOT IN ('23', '24', '87', '88', '89', '90', '91', '92', "
                                                        "'93', '94', '95', '96', '97', '99')")
                                   : QString();
        const qint64 guardadas = db.escalar(QStringLiteral("SELECT COUNT(*) FROM ") + tabla).toLongLong();
        const qint64 controladas =
            filtro.isEmpty() ? guardadas : db.escalar(QStringLiteral("SELECT COUNT(*) FROM ") + tabla + filtro).toLongLong();
        const qint64 distintas = db.escalar(QStringLiteral("SELECT COUNT(*) FROM (SELECT DISTINCT ") +
                                            columnas.join(u',') + QStringLiteral(" FROM ") + tabla + filtro +
                                            QStringLiteral(") x"))
                                     .toLongLong();
        salida << QStringLiteral("%1 %2 %3 %4")
                      .arg(codigoTipo(TipoArchivo(k)) + QStringLiteral(" ") + tabla, -32)
                      .arg(esperadas[k], 10)
                      .arg(guardadas, 10)
                      .arg(controladas - distintas, 10)
               << Qt::endl;
        te += esperadas[k];
        tg += guardadas;
        tc += controladas - distintas;
    }
    salida << QStringLiteral("%1 %2 %3 %4").arg(QStringLiteral("Total"), -32).arg(te, 10).arg(tg, 10).arg(tc, 10)
           << Qt::endl;
    salida << "Tiempo de pared: " << QString::number(muro, 'f', 1) << " s" << Qt::endl;
    return 0;
}


// The variants of the next month's load, each a submission of its own.
const char *const kVariantesMes[] = {"general", "validar", "sincontrol", "consolidado"};

// The first month of the history.
const QDate kPrimerMes(2022, 1, 1);

// Removes an SQLite file and its companions, or drops the database.
void borrarDestino(const QString &destino)
{
    if (destino.startsWith(QLatin1String("postgresql:"))) {
        borrarBasePg(destino.mid(11));
        return;
    }
    const QString archivo = destino.startsWith(QLatin1String("sqlite:")) ? destino.mid(7) : destino;
    for (const char *sufijo : {"", "-wal", "-shm", "-journal", "-cargue"})
        QFile::remove(archivo + QLatin1String(sufijo));
}

int historia(const QString &destino, const QString &carpeta, int prestadores, int primerMes, int ultimoMes,
             qint64 registrosNuevo)
{
    const QString modelo = destino.startsWith(QLatin1String("postgresql:")) ? destino + QStringLiteral("_modelo")
                                                                             : destino + QStringLiteral(".modelo");
    borrarDestino(modelo);
    borrarDestino(destino);
    QElapsedTimer total;
    total.start();
    QString error;
    auto dbModelo = abrirBase(modelo, error);
    if (!dbModelo) {
        salida << error << Qt::endl;
        return 1;
    }
    const Database &m = *dbModelo;
    QHash<QString, qint64> antes;
    // The engine's own tables (SQLite's statistics) are not copied: each
    // database's statistics are its own.
    for (const QString &t : m.qsql().tables(QSql::Tables))
        if (esIdentificadorSeguro(t) && !t.startsWith(QLatin1String("sqlite_"), Qt::CaseInsensitive))
            antes.insert(t, m.escalar(QStringLiteral("SELECT COUNT(*) FROM ") + t).toLongLong());

    // The model: provider 1's remission of the first month, received and loaded.
    QTemporaryDir dir;
    bench::OpcionesEnvio o;
    o.carpeta = dir.filePath(QStringLiteral("modelo"));
    o.registros = 100;
    o.codigoIps = bench::codigoPrestador(1);
    o.numero = bench::numeroMes(1);
    o.anio = kPrimerMes.year();
    o.mes = kPrimerMes.month();
    o.datos = datosSemillas();
    const QString control = generarEnvio(o);
    if (control.isEmpty())
        return 1;
    {
        // The month a contract opens for the provider, waiting for its remission.
        m.ejecutar(QStringLiteral("INSERT INTO Rips_Remision_Control (Cod_IPS, Periodo, Remision, Estado) "
                                  "VALUES (?, ?, '0', 'NR')"),
                   {o.codigoIps, m.dialecto().valorFecha(kPrimerMes)});
        const ResultadoPrevalidacion pv =
            Prevalidar(m, control, o.codigoIps, ClaveTablasControl(m, o.codigoIps, o.numero));
        DatosRegistro r;
        r.codInstitucion = o.codigoIps;
        r.numeroRemision = o.numero;
        r.fechaRecepcion = kPrimerMes.addMonths(1).addDays(4);
        r.fechaRemision = kPrimerMes.addDays(27);
        r.fechaReporte = kPrimerMes;
        r.idVolumen = QStringLiteral("BENCH");
        r.formato = 1;
        r.responsable = QStringLiteral("BENCH");
        r.telefono = QStringLiteral("6040000000");
        r.archivos = pv.filas;
        r.primeraFactura = pv.primeraFactura;
        r.ultimaFactura = pv.ultimaFactura;
        r.valorFacturado = pv.valorFacturado;
        r.valorCopago = pv.valorCopago;
        r.valorNeto = pv.valorNeto;
        const ResultadoRegistro rr = Registra(m, r, QStringLiteral("Recepción"));
        if (!rr.registrada) {
            for (const Mensaje &x : rr.mensajes)
                salida << x.texto << Qt::endl;
            return 1;
        }
    }
    imprimir("Modelo recibido y cargado", cargar(m, control));
    QStringList tablas;
    for (auto it = antes.cbegin(); it != antes.cend(); ++it) {
        const qint64 n = m.escalar(QStringLiteral("SELECT COUNT(*) FROM ") + it.key()).toLongLong();
        // Counters hold one row per name, not one per remission; the
        // rejection listing holds the operator's last load only.
        const bool unaVez = it.key().compare(QLatin1String("Numeracion"), Qt::CaseInsensitive) == 0 ||
                            it.key().compare(QLatin1String("Rpt_Rechazos"), Qt::CaseInsensitive) == 0;
        if (n > it.value() && it.value() == 0 && !unaVez)
            tablas << it.key();
        else if (n > it.value())
            salida << "No se copia " << it.key() << " (" << it.value() << " filas antes del modelo, " << n << " después)"
                   << Qt::endl;
    }
    std::sort(tablas.begin(), tablas.end());

    auto dbDestino = abrirBase(destino, error);
    if (!dbDestino) {
        salida << error << Qt::endl;
        return 1;
    }
    const Database &db = *dbDestino;
    {
        Transaccion tx(db);
        for (int k = 2; k <= prestadores; ++k)
            db.ejecutar(QStringLiteral("INSERT INTO Institucion (Cod_Institucion, Nombre_Institucion, Cod_Municipio) "
                                       "VALUES (?, ?, '05001')"),
                        {bench::codigoPrestador(k), QStringLiteral("IPS SINTETICA %1").arg(k)});
        tx.confirmar();
    }
    bench::OpcionesHistoria h;
    h.ipsModelo = o.codigoIps;
    h.numeroModelo = o.numero;
    h.mesModelo = kPrimerMes;
    h.prestadores = prestadores;
    h.primerMes = primerMes;
    h.ultimoMes = ultimoMes;
    h.avance = [](const QString &l) { salida << "    " << l << Qt::endl; };
    const qint64 filas = bench::copiarHistoria(m, db, tablas, h, &error);
    if (filas < 0) {
        salida << error << Qt::endl;
        return 1;
    }
    dbModelo.reset();
    borrarDestino(modelo);

    // The next month's submissions of provider 1.
    const QDate nuevo = kPrimerMes.addMonths(ultimoMes);
    for (int j = 0; j < int(std::size(kVariantesMes)); ++j) {
        bench::OpcionesEnvio n;
        n.carpeta = QDir(carpeta).filePath(QLatin1String(kVariantesMes[j]));
        QDir(n.carpeta).removeRecursively();
        n.registros = registrosNuevo;
        n.codigoIps = bench::codigoPrestador(1);
        n.numero = bench::numeroMes(101 + j);
        n.anio = nuevo.year();
        n.mes = nuevo.month();
        n.primerDocumento = bench::documentoDe(QStringLiteral("1000000000"), 1).toLongLong() - 1000000000;
        n.primeraFactura = 100000 * (j + 1);
        n.datos = datosSemillas();
        if (generarEnvio(n).isEmpty())
            return 1;
    }
    salida << db.dialecto().nombre() << ": " << prestadores << " prestadores, meses " << primerMes << " a " << ultimoMes
           << " desde " << kPrimerMes.toString(Qt::ISODate) << ", " << filas << " filas copiadas de " << tablas.size()
           << " tablas en " << QString::number(total.elapsed() / 1000.0, 'f', 1) << " s; envíos de "
           << nuevo.toString(QStringLiteral("MM/yyyy")) << " en " << carpeta << Qt::endl;
    return 0;
}

// The next month's four loads, one after another, into the database.
int cargasMes(const QString &destino, const QString &carpeta)
{
    auto ap = Database::abrir(bench::parametrosBench(destino));
    if (!ap.db) {
        salida << ap.detalle << Qt::endl;
        return 1;
    }
    // The schema steps of this build, as the program takes them at start.
    if (const ResultadoMigracion m = ActualizarEsquema(*ap.db); !m.ok) {
        salida << m.error << Qt::endl;
        return 1;
    }
    const Database &db = *ap.db;
    for (const char *v : kVariantesMes) {
        const QDir d(QDir(carpeta).filePath(QLatin1String(v)));
        const QStringList ct = d.entryList({QStringLiteral("CT*.txt")});
        if (ct.isEmpty()) {
            salida << "Sin envío en " << d.path() << Qt::endl;
            return 1;
        }
        const QString control = d.filePath(ct.first());
        const QString variante = QLatin1String(v);
        const Resultado r = variante == u"general"      ? cargar(db, control)
                            : variante == u"validar"    ? cargar(db, control, true)
                            : variante == u"sincontrol" ? cargarMasivo(db, control, Masiva::SinControl)
                                                        : cargarMasivo(db, control, Masiva::Consolidada);
        for (const QString &l : r.porArchivo)
            if (l.startsWith(u' '))
                salida << l << Qt::endl;
        salida << "carga " << variante << ' ' << QString::number(r.segundos, 'f', 3) << Qt::endl;
    }
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStringList a = app.arguments();
    QString orden = a.value(1);
    // comparar --variante X: the variant beside the general load.
    if (orden == u"comparar" && a.value(2) == u"--variante") {
        const QString variante = a.value(3);
        orden = variante == u"soloValidar"   ? QStringLiteral("validar")
                : variante == u"consolidada" ? QStringLiteral("consolidado")
                : variante == u"sinControl"  ? QStringLiteral("sinControl")
                                             : QString();
        a.remove(2, 2);
    }
    try {
        if (orden == u"__carga" && a.size() >= 4)
            return cargaHija(a[2], a[3]);
        if (orden == u"simultaneos" && a.size() >= 6) {
            const QStringList resto = a.mid(6);
            int anio = 2012;
            for (const QString &x : resto)
                if (x.size() == 4 && x.toInt() > 1900)
                    anio = x.toInt();
            return simultaneos(a[2].toLongLong(), a[3].startsWith(u'p', Qt::CaseInsensitive), a[4].toInt(),
                               a[5] == u"mismo", a[5] == u"compartidos", resto.contains(QStringLiteral("sucesivas")),
                               anio);
        }
        if (orden == u"proveedores" && a.size() >= 5)
            return proveedores(a[2].toLongLong(), a[3].startsWith(u'p', Qt::CaseInsensitive), a[4].toInt(),
                               a.size() > 5 ? a[5].toLongLong() : 20000);
        if (orden == u"historia" && a.size() >= 4)
            return historia(a[2], a[3], a.size() > 4 ? a[4].toInt() : 300, a.size() > 5 ? a[5].toInt() : 1,
                            a.size() > 6 ? a[6].toInt() : 36, a.size() > 7 ? a[7].toLongLong() : 5000);
        if (orden == u"mes" && a.size() >= 4)
            return cargasMes(a[2], a[3]);
        if (orden == u"generar" && a.size() >= 4)
            return generar(a[2], a[3].toLongLong(), a.size() > 4 ? a[4].toDouble() : 0.02);
        if (orden == u"cargar" && a.size() >= 4) {
            QString error;
            auto db = abrirBase(a[3], error);
            if (!db) {
                salida << error << Qt::endl;
                return 1;
            }
            salida << db->dialecto().nombre() << Qt::endl;
            if (a.value(4) == u"base")
                imprimir("Inserciones planas", base(*db, a[2]));
            else if (a.value(4) == u"sincontrol")
                imprimir("Cargue sin control de duplicados", cargarMasivo(*db, a[2], Masiva::SinControl));
            else
                imprimir("Cargue", cargar(*db, a[2]));
            return 0;
        }
        if (orden == u"actualizar" && a.size() >= 3) {
            auto ap = Database::abrir(bench::parametrosBench(a[2]));
            if (!ap.db) {
                salida << ap.detalle << Qt::endl;
                return 1;
            }
            QElapsedTimer t;
            t.start();
            OpcionesMigracion o;
            o.avance = [&t](const QString &texto) {
                salida << QString::number(t.elapsed() / 1000.0, 'f', 1) << " s  " << texto << Qt::endl;
            };
            const ResultadoMigracion m = ActualizarEsquema(*ap.db, migracionesDelSistema(), o);
            salida << (m.ok ? m.aplicadas.join(QStringLiteral(", ")) : m.error) << ": "
                   << QString::number(t.elapsed() / 1000.0, 'f', 1) << " s" << Qt::endl;
            return m.ok ? 0 : 1;
        }
        if ((orden == u"comparar" || orden == u"cifras" || orden == u"recargar" || orden == u"consolidado" ||
             orden == u"validar" || orden == u"sinControl") &&
            a.size() >= 3) {
            Medicion m(a);
            if (!m.ok)
                return 1;
            if (orden == u"validar") {
                Resultado rg, rv;
                if (!m.medir("general", [&](Database &db) { rg = cargar(db, m.control); }) ||
                    !m.medir("validar", [&](Database &db) { rv = cargar(db, m.control, true); }))
                    return 1;
                m.encabezado();
                imprimir("Cargue general", rg);
                imprimir("Validación sin almacenar", rv);
                salida << "Razón validación/general: " << QString::number(tasa(rv) / tasa(rg) * 100, 'f', 1)
                       << " %" << Qt::endl;
            } else if (orden == u"consolidado" || orden == u"sinControl") {
                const bool consolidado = orden == u"consolidado";
                Resultado rg, rc;
                if (!m.medir("general", [&](Database &db) { rg = cargarMasivo(db, m.control, Masiva::General); }) ||
                    !m.medir(consolidado ? "consolidado" : "sincontrol", [&](Database &db) {
                        rc = cargarMasivo(db, m.control, consolidado ? Masiva::Consolidada : Masiva::SinControl);
                    }))
                    return 1;
                m.encabezado();
                imprimir("Cargue general masivo", rg);
                imprimir(consolidado ? "Cargue general consolidado" : "Cargue sin control de duplicados", rc);
                salida << (consolidado ? "Razón consolidado/general: " : "Razón sin control/general: ")
                       << QString::number(tasa(rc) / tasa(rg) * 100, 'f', 1) << " %" << Qt::endl;
            } else if (orden == u"comparar") {
                Resultado rb, rc;
                if (!m.medir("base", [&](Database &db) { rb = base(db, m.control); }) ||
                    !m.medir("cargue", [&](Database &db) { rc = cargar(db, m.control); }))
                    return 1;
                m.encabezado();
                imprimir("Línea base (inserciones planas, sin validación)", rb);
                imprimir("Cargue completo (validación, control de duplicados)", rc);
                salida << "Razón cargue/base: " << QString::number(tasa(rc) / tasa(rb) * 100, 'f', 1) << " %"
                       << Qt::endl;
            } else if (orden == u"cifras") {
                Resultado rm, rb, rc, rp;
                if (!m.medir("masiva", [&](Database &) {}) ||
                    !m.medir("base", [&](Database &db) { rb = base(db, m.control); }) ||
                    !m.medir("cargue", [&](Database &db) {
                        rc = cargar(db, m.control);
                        // The same rows again with COPY into the program's own tables.
                        if (m.pg) {
                            m.bases << m.destino("propias");
                            rp = copiaPropias(db, m.destino("propias").mid(11));
                        }
                    }))
                    return 1;
                // The bulk path runs on a connection of its own.
                rm = masiva(m.destino("masiva"), m.control);
                m.encabezado();
                imprimir("Ruta masiva de la base (tablas de texto sin índices)", rm);
                if (m.pg)
                    imprimir("COPY de las filas del cargue a las tablas del programa", rp);
                imprimir("Línea base (inserciones preparadas, sin validación)", rb);
                imprimir("Cargue completo (validación, control de duplicados)", rc);
                salida << "Razón cargue/masiva: " << QString::number(tasa(rc) / tasa(rm) * 100, 'f', 1)
                       << " %, cargue/base: " << QString::number(tasa(rc) / tasa(rb) * 100, 'f', 1)
                       << " %, base/masiva: " << QString::number(tasa(rb) / tasa(rm) * 100, 'f', 1) << " %";
                // By time: the copy carries the stored rows, not the lines read.
                if (m.pg && rp.segundos > 0)
                    salida << ", cargue/COPY a las tablas del programa (tiempo): "
                           << QString::number(rp.segundos / rc.segundos * 100, 'f', 1) << " %";
                salida << Qt::endl;
            } else {
                Resultado primera, segunda;
                if (!m.medir("recarga", [&](Database &db) {
                        primera = cargar(db, m.control);
                        segunda = cargar(db, m.control);
                    }))
                    return 1;
                m.encabezado();
                imprimir("Primer cargue", primera);
                imprimir("Recargue de la misma remisión", segunda);
                salida << "Razón recargue/primer cargue: "
                       << QString::number(segunda.segundos / qMax(primera.segundos, 1e-9), 'f', 2) << Qt::endl;
            }
            return 0;
        }
    } catch (const DbError &e) {
        salida << e.detalle() << Qt::endl;
        return 1;
    }
    salida << "Uso: bench_cargue generar <carpeta> <N> [fracción] | cargar <control> <sqlite:archivo|postgresql:base> "
              "[base] | comparar [--variante soloValidar|sinControl|consolidada] <N> [sqlite|postgresql] [fracción] | recargar <N> [sqlite|postgresql] [fracción] | "
              "consolidado <N> [sqlite|postgresql] [fracción] [9999] | validar <N> [sqlite|postgresql] [fracción] | "
              "simultaneos <N> <sqlite|postgresql> <cargas> <mismo|distintos|compartidos> [sucesivas] [año] | "
              "proveedores <N> <sqlite|postgresql> <prestadores> [líneas AU/AH/AN] | "
              "historia <sqlite:archivo|postgresql:base> <carpeta> [prestadores] [primer mes] [último mes] [registros] | "
              "mes <sqlite:archivo|postgresql:base> <carpeta>"
           << Qt::endl;
    return 2;
}
