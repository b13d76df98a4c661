/*
 * Gives each test its own migrated database by copying a prepared template instead of running the
 * migrations again. PruebaBD::SetUp calls BaseTemporal::crear, which gets the template from
 * plantillaSqlite or plantillaPg (built on first use under a lock shared between processes),
 * copies it and opens the copy; the destructor undoes this. ODBC tests take the PostgreSQL path
 * and then reach the copy through a data source written by prepararOdbc. The remaining functions
 * read engine counters, so that tests can compare how much data a statement touched.
 */
#include "BaseDePrueba.h"

#include "db/DbError.h"
#include "db/Migraciones.h"
#include "db/SqlQuery.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlDriver>
#include <QSqlQuery>

#include <dlfcn.h>

namespace norvane::prueba {

namespace {

// QCoreApplication keeps references to argc and argv for as long as it lives, so they are static
// here. An application object that already exists is left in place.
void asegurarAplicacion()
{
    if (!QCoreApplication::instance()) {
        static int argc = 1;
        static char nombre[] = "norvane-test";
        static char *argv[] = {nombre, nullptr};
        new QCoreApplication(argc, argv);
    }
}

// Computed once per process. It is part of both engines' template names, so a different
// fingerprint leads to a new template rather than reuse of an old one.
QString huella()
{
    static const QString h = huellaEsquema();
    return h;
}

// Process id plus 24 random bits as six hex digits, e.g. norvane_t_812_0002af for pid 812 and
// value 0x2af. The process id keeps parallel test processes on one machine apart. The name goes
// unquoted into SQL, so prefixes should be lower case.
QString nombreAleatorio(const char *prefijo)
{
    return QStringLiteral("%1_%2_%3")
        .arg(QLatin1String(prefijo))
        .arg(QCoreApplication::applicationPid())
        .arg(QRandomGenerator::global()->generate() & 0xffffff, 6, 16, QLatin1Char('0'));
}

ParametrosConexion parametrosPg(const QString &base)
{
    const ServidorPrueba s = servidorPostgres();
    ParametrosConexion p;
    p.motor = Motor::PostgreSQL;
    p.servidor = s.host;
    p.puerto = s.puerto;
    p.usuario = s.usuario;
    p.baseDatos = base;
    return p;
}

// Admin statements run on the server's maintenance database.
class Mantenimiento
{
public:
    // Throws when the server cannot be reached, so db() has a connection to return on any object
    // that was built.
    Mantenimiento()
    {
        auto ap = Database::abrir(parametrosPg(QStringLiteral("postgres")));
        if (!ap.db)
            throw DbError(QStringLiteral("servidor de pruebas"), ap.detalle);
        m_db = std::move(ap.db);
    }
    Database &db() { return *m_db; }

private:
    std::unique_ptr<Database> m_db;
};

// Returns the name of a complete template database, building it if needed. The variant without
// seeds has its own name, ending in _s, so the two do not mix.
QString plantillaPg(bool conSemillas)
{
    const QString nombre = QStringLiteral("norvane_tpl_") + huella() + (conSemillas ? QString() : QStringLiteral("_s"));
    Mantenimiento m;
    // Several test processes may start at once: one builds, the others wait.
    m.db().escalar(QStringLiteral("SELECT pg_advisory_lock(4242)"));
    // Asked only once the lock is held: a process that waited here then sees the template the
    // other one built.
    const bool existe = m.db().escalar(QStringLiteral("SELECT COUNT(*) FROM pg_database WHERE datname = ?"), {nombre}).toInt() > 0;
    if (!existe) {
        // Built under a temporary name and renamed at the end, so the final name exists only for a
        // finished template. A _tmp left by an interrupted run is dropped first.
        const QString temp = nombre + QStringLiteral("_tmp");
        m.db().ejecutar(QStringLiteral("DROP DATABASE IF EXISTS ") + temp);
        m.db().ejecutar(QStringLiteral("CREATE DATABASE ") + temp);
        {
            // This connection lives in its own block because PostgreSQL refuses to rename a
            // database that has sessions connected to it.
            auto ap = Database::abrir(parametrosPg(temp));
            if (!ap.db)
                throw DbError(QStringLiteral("plantilla de pruebas"), ap.detalle);
            OpcionesMigracion o;
            o.omitirSemillas = !conSemillas;
            const ResultadoMigracion r = ActualizarEsquema(*ap.db, migracionesDelSistema(), o);
            if (!r.ok)
                throw DbError(QStringLiteral("plantilla de pruebas"), r.error);
        }
        m.db().ejecutar(QStringLiteral("ALTER DATABASE ") + temp + QStringLiteral(" RENAME TO ") + nombre);
    }
    // The advisory lock belongs to the session, so when an exception skips this line, closing m's
    // connection releases it.
    m.db().escalar(QStringLiteral("SELECT pg_advisory_unlock(4242)"));
    return nombre;
}

// The same scheme as plantillaPg with files: lock, look, build under a temporary name, rename. The
// lock file sits beside the template, so each variant has its own lock.
QString plantillaSqlite(bool conSemillas)
{
    const QString ruta = QDir::temp().filePath(QStringLiteral("norvane-tpl-") + huella()
                                               + (conSemillas ? QString() : QStringLiteral("-s")) + QStringLiteral(".db"));
    QLockFile lock(ruta + QStringLiteral(".lock"));
    // Zero turns off expiry by age; otherwise a build longer than QLockFile's default of 30
    // seconds could have its lock taken by a waiting process.
    lock.setStaleLockTime(0);
    lock.lock();
    if (!QFile::exists(ruta)) {
        const QString temp = ruta + QStringLiteral(".tmp");
        // A leftover from an interrupted build would otherwise be opened and migrated further.
        QFile::remove(temp);
        {
            ParametrosConexion p;
            p.motor = Motor::SQLite;
            p.baseDatos = temp;
            p.crearArchivo = true;
            auto ap = Database::abrir(p);
            if (!ap.db)
                throw DbError(QStringLiteral("plantilla de pruebas"), ap.detalle);
            OpcionesMigracion o;
            o.omitirSemillas = !conSemillas;
            const ResultadoMigracion r = ActualizarEsquema(*ap.db, migracionesDelSistema(), o);
            if (!r.ok)
                throw DbError(QStringLiteral("plantilla de pruebas"), r.error);
            // Leaving WAL mode moves the pending pages into the main file. The template is copied
            // as a single file, so it must hold everything by itself.
            ap.db->ejecutar(QStringLiteral("PRAGMA journal_mode=DELETE"));
        }
        QFile::remove(temp + QStringLiteral("-wal"));
        QFile::remove(temp + QStringLiteral("-shm"));
        QFile::rename(temp, ruta);
    }
    lock.unlock();
    return ruta;
}

// A function of the SQLite driver's own library, already loaded.
void *funcionSqlite(const char *nombre)
{
    // RTLD_NOLOAD yields a handle only if the library is already in the process. A second copy
    // must not be loaded, since it would be given connection handles created by the first. Without
    // a handle the symbol is sought in the global scope, and the result may be null.
    void *lib = dlopen("libsqlite3.so.0", RTLD_NOLOAD | RTLD_LAZY);
    return dlsym(lib ? lib : RTLD_DEFAULT, nombre);
}

// The connection's sqlite3 handle; null on other engines.
void *conexionSqlite(const Database &db)
{
    if (db.producto() != Producto::SQLite)
        return nullptr;
    // The driver wraps its handle in a QVariant, and constData() points at the stored pointer,
    // hence the extra dereference below. The type name is checked first because the cast itself
    // checks nothing.
    const QVariant h = db.qsql().driver()->handle();
    if (!h.isValid() || qstrcmp(h.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<void *const *>(h.constData());
}

// The sum of the connection's page cache counters (SQLITE_DBSTATUS_CACHE_HIT
// is 7, _MISS 8); -1 where they cannot be read.
qint64 contadoresCacheSqlite(const Database &db, std::initializer_list<int> contadores)
{
    using Estado = int (*)(void *, int, int *, int *, int);
    static const auto estado = reinterpret_cast<Estado>(funcionSqlite("sqlite3_db_status"));
    void *conexion = conexionSqlite(db);
    if (!estado || !conexion)
        return -1;
    qint64 total = 0;
    for (const int contador : contadores) {
        int actual = 0, maximo = 0;
        // The last argument, 0, leaves the counters running instead of resetting them, so callers
        // can subtract two readings.
        if (estado(conexion, contador, &actual, &maximo, 0) != 0)
            return -1;
        total += actual;
    }
    return total;
}

} // namespace

// A running total, not the cost of one statement: take it before and after and subtract. On
// PostgreSQL it covers every session's work on the database's user tables, on SQLite this
// connection only.
qint64 lecturasDelMotor(const Database &db)
{
    if (db.producto() == Producto::PostgreSQL) {
        // The session's counts reach the statistics views when it is next
        // idle, at once when asked to.
        db.escalar(QStringLiteral("SELECT pg_stat_force_next_flush()"));
        // Inside a transaction the statistics views may answer from a cached snapshot; dropping it
        // makes the next query read current counts.
        db.escalar(QStringLiteral("SELECT pg_stat_clear_snapshot()"));
        // idx_tup_fetch is null for a table without indexes and would make its whole sum null; the
        // outer COALESCE covers a database with no user tables.
        return db.escalar(QStringLiteral("SELECT COALESCE(SUM(seq_tup_read + COALESCE(idx_tup_fetch, 0)), 0) "
                                         "FROM pg_stat_user_tables"))
            .toLongLong();
    }
    return contadoresCacheSqlite(db, {7, 8});
}

qint64 paginasLeidasEnFrio(const Database &db, const std::function<void()> &f)
{
    using Liberar = int (*)(void *);
    static const auto liberar = reinterpret_cast<Liberar>(funcionSqlite("sqlite3_db_release_memory"));
    void *conexion = conexionSqlite(db);
    // f still runs when nothing can be measured, so a test that relies on its effects behaves
    // alike on both engines.
    if (!liberar || !conexion || liberar(conexion) != 0) {
        f();
        return -1;
    }
    // Only misses (8) count here: 12 before and 30 after means 18 pages were read. A failed
    // reading on either side gives -1.
    const qint64 antes = contadoresCacheSqlite(db, {8});
    f();
    const qint64 despues = contadoresCacheSqlite(db, {8});
    return antes < 0 || despues < 0 ? -1 : despues - antes;
}

// Needs at least one pattern, because the WHERE clause is made of nothing else. The result is
// cumulative, so compare two calls.
qint64 filasDevueltas(const Database &db, const QStringList &tablas)
{
    if (db.producto() != Producto::PostgreSQL)
        return 0;
    db.escalar(QStringLiteral("SELECT pg_stat_force_next_flush()"));
    QStringList condiciones;
    QVariantList valores;
    // Two patterns give "t.relname LIKE ? OR t.relname LIKE ?", with the values bound in the same
    // order.
    for (const QString &t : tablas) {
        condiciones << QStringLiteral("t.relname LIKE ?");
        valores << t;
    }
    // For an index, i.indrelid names its table; for a table the left join finds nothing and
    // COALESCE falls back to its own oid. A pattern on the table name thus brings in its indexes
    // too.
    return db
        .escalar(QStringLiteral("SELECT COALESCE(SUM(pg_stat_get_tuples_returned(c.oid)), 0) FROM pg_class c "
                                "LEFT JOIN pg_index i ON i.indexrelid = c.oid "
                                "JOIN pg_class t ON t.oid = COALESCE(i.indrelid, c.oid) WHERE ")
                     + condiciones.join(QStringLiteral(" OR ")),
                 valores)
        .toLongLong();
}

// The order is a contract with conexionDeLineas, which reads by position: change both together.
// Other parameters, such as crearArchivo, are not carried over.
QStringList lineasDeConexion(const ParametrosConexion &p)
{
    return {nombreMotor(p.motor), p.baseDatos, p.servidor, QString::number(p.puerto), p.usuario, p.clave};
}

// value() returns an empty string past the end of the list, so missing lines give empty fields and
// port 0 instead of an assertion.
ParametrosConexion conexionDeLineas(const QStringList &lineas)
{
    ParametrosConexion p;
    p.motor = motorDesdeTexto(lineas.value(0));
    p.baseDatos = lineas.value(1);
    p.servidor = lineas.value(2);
    p.puerto = lineas.value(3).toInt();
    p.usuario = lineas.value(4);
    p.clave = lineas.value(5);
    return p;
}

// NombreMotorParam puts these into the gtest test names, so they must be unique and made of
// letters, digits or underscores.
std::string nombreMotor(MotorPrueba m)
{
    switch (m) {
    case MotorPrueba::SQLite:
        return "SQLite";
    case MotorPrueba::PostgreSQL:
        return "PostgreSQL";
    case MotorPrueba::ODBC:
        return "ODBC";
    }
    return "?";
}

ServidorPrueba servidorPostgres()
{
    ServidorPrueba s;
    s.host = qEnvironmentVariable("NORVANE_TEST_PG_HOST", QStringLiteral("127.0.0.1"));
    // Gives 0 when the variable is unset or not a number, which the next check turns into the
    // default port. Host and user fall back only when unset: a variable set to empty text is taken
    // as empty.
    s.puerto = qEnvironmentVariableIntValue("NORVANE_TEST_PG_PORT");
    if (s.puerto <= 0)
        s.puerto = 5432;
    s.usuario = qEnvironmentVariable("NORVANE_TEST_PG_USER", QStringLiteral("postgres"));
    return s;
}

bool postgresDisponible()
{
    // -1 means not tried yet. The answer is kept for the whole process, so a server that starts
    // later is not noticed, and an unreachable one costs a single connection attempt.
    static int estado = -1;
    if (estado < 0) {
        asegurarAplicacion();
        estado = Database::abrir(parametrosPg(QStringLiteral("postgres"))).db ? 1 : 0;
    }
    return estado == 1;
}

QByteArray leerArchivo(const QString &ruta)
{
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The section name "PostgreSQL Unicode" links the two files: odbc.ini refers to the driver that
// odbcinst.ini declares under it.
void prepararOdbc(const QString &carpeta, const QString &dsn, const QString &baseDatos)
{
    const ServidorPrueba s = servidorPostgres();
    QString driver = QStringLiteral("/usr/lib/x86_64-linux-gnu/odbc/psqlodbcw.so");
    const QString envDriver = qEnvironmentVariable("NORVANE_TEST_PSQLODBC");
    if (!envDriver.isEmpty())
        driver = envDriver;
    QFile inst(QDir(carpeta).filePath(QStringLiteral("odbcinst.ini")));
    inst.open(QIODevice::WriteOnly);
    inst.write(QStringLiteral("[PostgreSQL Unicode]\nDescription=PostgreSQL ODBC driver (Unicode version)\nDriver=%1\n")
                   .arg(driver)
                   .toUtf8());
    inst.close();
    QFile ini(QDir(carpeta).filePath(QStringLiteral("odbc.ini")));
    ini.open(QIODevice::WriteOnly);
    ini.write(QStringLiteral("[ODBC Data Sources]\n%1=PostgreSQL Unicode\n\n[%1]\nDriver=PostgreSQL Unicode\n"
                             "Servername=%2\nPort=%3\nDatabase=%4\nUsername=%5\n")
                  .arg(dsn, s.host)
                  .arg(s.puerto)
                  .arg(baseDatos, s.usuario)
                  .toUtf8());
    ini.close();
    // ODBCSYSINI names the folder that holds odbcinst.ini, ODBCINI the file itself. Both are
    // process-wide, so the latest call wins, and they must be set before the connection is opened.
    qputenv("ODBCSYSINI", carpeta.toLocal8Bit());
    qputenv("ODBCINI", QDir(carpeta).filePath(QStringLiteral("odbc.ini")).toLocal8Bit());
}

std::unique_ptr<BaseTemporal> BaseTemporal::crear(MotorPrueba m, bool conSemillas)
{
    asegurarAplicacion();
    // Owned from the start: if a later step throws, the destructor still drops the database
    // already created. The constructor is private, so make_unique cannot be used.
    std::unique_ptr<BaseTemporal> b(new BaseTemporal);
    b->m_motor = m;
    if (m == MotorPrueba::SQLite) {
        const QString plantilla = plantillaSqlite(conSemillas);
        const QString ruta = QDir(b->carpeta()).filePath(QStringLiteral("prueba.db"));
        QFile::copy(plantilla, ruta);
        // QFile::copy carries the template's permissions over; the test needs to write to its
        // copy.
        QFile::setPermissions(ruta, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        b->m_parametros.motor = Motor::SQLite;
        b->m_parametros.baseDatos = ruta;
    } else {
        const QString plantilla = plantillaPg(conSemillas);
        b->m_nombrePg = nombreAleatorio("norvane_t");
        {
            Mantenimiento mant;
            // PostgreSQL copies a template only while no session is connected to it, so nothing
            // should keep a connection to the template open.
            mant.db().ejecutar(QStringLiteral("CREATE DATABASE ") + b->m_nombrePg + QStringLiteral(" TEMPLATE ") + plantilla);
        }
        if (m == MotorPrueba::PostgreSQL) {
            b->m_parametros = parametrosPg(b->m_nombrePg);
        } else {
            // With ODBC, baseDatos holds the data source name, not the database. The fixed name
            // can be reused because each test's folder has its own odbc.ini.
            prepararOdbc(b->carpeta(), QStringLiteral("NorvanePrueba"), b->m_nombrePg);
            b->m_parametros.motor = Motor::ODBC;
            b->m_parametros.baseDatos = QStringLiteral("NorvanePrueba");
            b->m_parametros.usuario = servidorPostgres().usuario;
        }
    }
    auto ap = Database::abrir(b->m_parametros);
    if (!ap.db)
        throw DbError(QStringLiteral("base de pruebas"), ap.detalle);
    b->m_db = std::move(ap.db);
    return b;
}

BaseTemporal::~BaseTemporal()
{
    // The test's own connection is closed first, before the database is dropped and before
    // m_carpeta deletes the folder with the SQLite file.
    m_db.reset();
    if (!m_nombrePg.isEmpty()) {
        try {
            Mantenimiento mant;
            // FORCE ends sessions still connected, such as second connections opened from
            // parametros(). Errors are swallowed because a destructor must not throw, so a failed
            // drop leaves the database on the server.
            mant.db().ejecutar(QStringLiteral("DROP DATABASE IF EXISTS ") + m_nombrePg + QStringLiteral(" WITH (FORCE)"));
        } catch (...) {
        }
    }
}

void PruebaBD::SetUp()
{
    const MotorPrueba m = GetParam();
    if (m != MotorPrueba::SQLite && !postgresDisponible()) {
        // The suites' own set-up runs on after this one returns: it gets an
        // SQLite stand-in to write to, and the test body does not run.
        m_base = BaseTemporal::crear(MotorPrueba::SQLite, conSemillas());
        if (qEnvironmentVariableIsSet("NORVANE_REQUIRE_PG"))
            FAIL() << "El servidor PostgreSQL de pruebas no responde";
        GTEST_SKIP() << "Sin servidor PostgreSQL de pruebas en " << servidorPostgres().host.toStdString() << ":"
                     << servidorPostgres().puerto;
    }
    try {
        m_base = BaseTemporal::crear(m, conSemillas());
    } catch (const DbError &e) {
        // m_base stays null on this path, which is why TearDown tests it before use.
        FAIL() << e.detalle().toStdString();
    }
}

void PruebaBD::TearDown()
{
    // Checked only after a test that ran and passed, so a failure is not buried under reports that
    // follow from it. It must come before the reset below, while the database still exists.
    if (m_base && revisaEstadisticas() && !HasFailure() && !IsSkipped()) {
        try {
            for (const QString &t : tablasSinEstadisticas(db()))
                ADD_FAILURE() << "Tabla de trabajo llenada y nunca analizada: " << t.toStdString();
        } catch (const DbError &e) {
            ADD_FAILURE() << e.detalle().toStdString();
        }
    }
    m_base.reset();
}

QStringList tablasSinEstadisticas(const Database &db)
{
    QStringList sin;
    if (db.producto() != Producto::PostgreSQL)
        return sin;
    // The escaped underscore is literal: rpt_ventas matches, rptventas does not. Temporary tables
    // of this session are taken whatever their name.
    SqlQuery q(db,
               QStringLiteral("SELECT n.nspname, c.relname FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace "
                              "WHERE c.relkind = 'r' AND (c.relnamespace = pg_my_temp_schema() "
                              "OR (n.nspname = current_schema() AND c.relname LIKE 'rpt\\_%')) "
                              "ORDER BY c.relname"),
               "tablas de trabajo");
    q.exec();
    while (q.next()) {
        const QString esquema = q.value(0).toString();
        const QString tabla = q.value(1).toString();
        const bool conFilas =
            db.escalar(QStringLiteral("SELECT 1 FROM %1.%2 LIMIT 1").arg(esquema, tabla), {}, "tablas de trabajo").isValid();
        // pg_stats has rows only for analysed columns, and analysing an empty table stores none. A
        // table analysed while empty and filled afterwards is therefore reported too.
        const bool analizada = db.escalar(QStringLiteral("SELECT 1 FROM pg_stats WHERE schemaname = ? AND tablename = ? "
                                                         "LIMIT 1"),
                                          {esquema, tabla}, "tablas de trabajo")
                                   .isValid();
        if (conFilas && !analizada)
            sin << tabla;
    }
    return sin;
}

// Makes one marker per value: "T (A, B)" with two values becomes INSERT INTO T (A, B) VALUES (?,
// ?). The first argument goes into the SQL as it stands, and its columns must match the values in
// number and order.
void PruebaBD::insertar(const char *tablaYColumnas, const QVariantList &valores)
{
    QStringList marcas;
    for (qsizetype i = 0; i < valores.size(); ++i)
        marcas << QStringLiteral("?");
    db().ejecutar(QStringLiteral("INSERT INTO %1 VALUES (%2)")
                      .arg(QLatin1String(tablaYColumnas), marcas.join(QStringLiteral(", "))),
                  valores, "datos de prueba");
}

} // namespace norvane::prueba
