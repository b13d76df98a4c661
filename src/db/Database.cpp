#include "db/Database.h"

#include "common/ArchivosBaseSqlite.h"
#include "db/CachePaginas.h"
#include "db/DbError.h"
#include "db/OdbcPlatform.h"
#include "db/SqlQuery.h"
#include "db/TextoConexion.h"
#include "db/TiempoEspera.h"

#include <QAtomicInt>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>

#include <limits>

namespace norvane {

const QString kMsgBaseNoConfigurada = QStringLiteral("La base de datos no se encuentra configurada correctamente.");
const QString kMsgServidorSinRespuesta = QStringLiteral("No se ha obtenido respuesta del servidor de base de datos");
const QString kMsgLoginRechazado =
    QStringLiteral("El usuario  o la contraseña de conexión a la base de datos no son válidos");

QString mensajeFalla(FallaConexion f)
{
    switch (f) {
    case FallaConexion::SinRespuesta:
        return kMsgServidorSinRespuesta;
    case FallaConexion::LoginRechazado:
        return kMsgLoginRechazado;
    case FallaConexion::NoConfigurada:
        return kMsgBaseNoConfigurada;
    case FallaConexion::Ninguna:
        break;
    }
    return {};
}

namespace {

QString nuevoNombreConexion()
{
    static QAtomicInt contador;
    return QStringLiteral("norvane-%1").arg(contador.fetchAndAddRelaxed(1) + 1);
}

Producto productoDesdeNombre(const QString &dbms)
{
    const QString u = dbms.toUpper();
    if (u.contains(QLatin1String("ORACLE")))
        return Producto::Oracle;
    if (u.contains(QLatin1String("POSTGRES")))
        return Producto::PostgreSQL;
    if (u.contains(QLatin1String("SQLITE")))
        return Producto::SQLite;
    return Producto::SqlServer;
}

} // namespace

ParametrosConexion ParametrosConexion::desde(const Configuracion &cfg)
{
    ParametrosConexion p;
    p.motor = cfg.motor;
    p.baseDatos = cfg.motor == Motor::SQLite ? cfg.rutaArchivoBD() : cfg.NombreDSN.trimmed();
    p.servidor = cfg.servidor;
    p.puerto = cfg.puerto;
    p.usuario = cfg.UsuarioBD;
    p.clave = cfg.ClaveBD;
    p.tiempoEspera = cfg.TiempoEsperaConsulta > 0 ? cfg.TiempoEsperaConsulta : 60;
    return p;
}

namespace {

// Without a statement bound a lock is waited for as on the server, not
// refused at the first touch: a reader opening beside a load meets the
// load's log locks for an instant now and then.
int esperaDeBloqueo(int segundos)
{
    return segundos > 0 ? segundos * 1000 : std::numeric_limits<int>::max();
}

} // namespace

int Database::esperaBloqueoMs() const
{
    return esperaDeBloqueo(m_tiempoEspera);
}

Database::Database(QString nombre, Motor motor, std::unique_ptr<Dialect> d, const ParametrosConexion &p)
    : m_nombre(std::move(nombre)), m_motor(motor), m_dialecto(std::move(d)), m_parametros(p),
      m_tiempoEspera(p.tiempoEspera)
{
}

Database::~Database()
{
    descartarEnCurso();
    {
        QSqlDatabase db = QSqlDatabase::database(m_nombre, false);
        if (db.isOpen())
            db.close();
    }
    QSqlDatabase::removeDatabase(m_nombre);
}

Database::Apertura Database::abrir(const ParametrosConexion &p)
{
    Apertura r;
    if (p.baseDatos.trimmed().isEmpty()) {
        r.falla = FallaConexion::NoConfigurada;
        r.detalle = QStringLiteral("No se ha indicado el origen de datos");
        return r;
    }

    const QString nombre = nuevoNombreConexion();
    auto fallar = [&](FallaConexion f, const QString &detalle) {
        r.falla = f;
        r.detalle = detalle;
        QSqlDatabase::removeDatabase(nombre);
        return std::move(r);
    };

    Producto producto = Producto::SQLite;
    {
        QSqlDatabase db;
        switch (p.motor) {
        case Motor::SQLite: {
            if (!p.crearArchivo && !QFileInfo(p.baseDatos).isFile()) {
                return fallar(FallaConexion::NoConfigurada,
                              QStringLiteral("No existe el archivo de base de datos ") + p.baseDatos);
            }
            db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nombre);
            db.setDatabaseName(p.baseDatos);
            db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(esperaDeBloqueo(p.tiempoEspera)));
            producto = Producto::SQLite;
            break;
        }
        case Motor::PostgreSQL:
            db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), nombre);
            db.setDatabaseName(p.baseDatos.trimmed());
            db.setHostName(p.servidor.trimmed());
            if (p.puerto > 0)
                db.setPort(p.puerto);
            db.setUserName(p.usuario.trimmed());
            db.setPassword(p.clave);
            db.setConnectOptions(QStringLiteral("connect_timeout=15;application_name=Norvane"));
            producto = Producto::PostgreSQL;
            break;
        case Motor::ODBC: {
            db = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), nombre);
            db.setDatabaseName(p.baseDatos.trimmed());
            // Oracle data sources always take the settings' credentials.
            db.setUserName(p.usuario.trimmed());
            db.setPassword(p.clave);
            break;
        }
        }
        if (!db.isValid())
            return fallar(FallaConexion::NoConfigurada, QStringLiteral("Falta el controlador de base de datos de Qt"));
        if (!db.open()) {
            const QString texto = db.lastError().text();
            return fallar(p.motor == Motor::SQLite ? FallaConexion::NoConfigurada : ClasificarFalla(texto), texto);
        }
        if (p.motor == Motor::SQLite)
            RegistrarBaseSqlite(p.baseDatos);
        if (p.motor == Motor::ODBC)
            producto = productoDesdeNombre(nombreDbmsOdbc(db));
    }

    r.db.reset(new Database(nombre, p.motor, Dialect::crear(producto), p));
    try {
        r.db->prepararSesion();
    } catch (const DbError &e) {
        r.db.reset();
        return fallar(FallaConexion::NoConfigurada, e.detalle());
    }
    return r;
}

void Database::prepararSesion() const
{
    switch (producto()) {
    case Producto::SQLite:
        ejecutar(QStringLiteral("PRAGMA journal_mode=WAL"));
        ejecutar(QStringLiteral("PRAGMA synchronous=NORMAL"));
        ejecutar(QStringLiteral("PRAGMA foreign_keys=ON"));
        // A month's rows in a database of years lie on pages shared with
        // other months, and its look-ups by person or invoice touch index
        // pages all over: the default 2 MB page cache read them again from
        // the file for every row.
        ejecutar(dialecto().cachePaginas(kCachePaginasKiB));
        // A load of a few thousand records writes about a thousand pages,
        // many of them the same index pages of its provider and month. At
        // the engine's default (copy the log back into the file every
        // thousand pages) nearly every load paid a copy, and a page was
        // copied once per load that wrote it; at four thousand a month's
        // loads share one copy of each page.
        ejecutar(QStringLiteral("PRAGMA wal_autocheckpoint=4000"));
        break;
    case Producto::PostgreSQL: {
        // A statement that waits for a lock another session holds is cut
        // before the statement time-out, so that it tells the wait for what.
        const qint64 sentencia = qint64(m_tiempoEspera) * 1000;
        SqlQuery q(*this,
                   QStringLiteral("SELECT set_config('statement_timeout', ?, false), "
                                  "set_config('lock_timeout', ?, false), pg_backend_pid()"));
        q.bind(QString::number(sentencia)).bind(QString::number(esperaBloqueoSesion(sentencia))).exec();
        m_idSesion = q.next() ? q.value(2).toLongLong() : 0;
        // The program's statements run for a window or a load, seconds
        // at most: compiling a large plan (a report with a look-up per
        // row) took longer than the run it was meant to speed up.
        escalar(QStringLiteral("SELECT CASE WHEN current_setting('server_version_num')::int >= 110000 "
                               "THEN set_config('jit', 'off', false) END"));
        break;
    }
    case Producto::SqlServer:
    case Producto::Oracle:
        break;
    }
}

QString Database::queHacerSinConexion() const
{
    if (!m_alReabrir)
        return {};
    if (m_sinServidor)
        return QStringLiteral("No se pudo abrir de nuevo la conexión: el servidor de base de datos no responde. "
                              "Repita la acción cuando el servidor responda: el programa intenta abrir la conexión "
                              "en cada acción");
    return QStringLiteral("El programa abre de nuevo la conexión en la próxima acción: repítala");
}

void Database::reabrir() const
{
    QSqlDatabase db = QSqlDatabase::database(m_nombre, false);
    db.close();
    m_perdida = false;
    if (!db.open()) {
        m_perdida = true;
        m_sinServidor = true;
        throw DbError(*this, QStringLiteral("conexión"), QString(), db.lastError());
    }
    try {
        prepararSesion();
        if (!m_etiqueta.isEmpty())
            etiquetarSesion(m_etiqueta);
    } catch (const DbError &) {
        m_sinServidor = m_perdida;
        throw;
    }
    m_sinServidor = false;
    if (m_alReabrir)
        m_alReabrir(QStringLiteral("Se había perdido la conexión con la base de datos: se abrió de nuevo."));
}

QSqlDatabase Database::qsql() const
{
    if (!m_perdida) {
        completarEnCurso();
    } else {
        // What was in flight went with the session. A server that could not
        // be reached is tried again: it may answer by now.
        descartarEnCurso();
        if (m_alReabrir && m_transacciones == 0)
            reabrir();
    }
    return QSqlDatabase::database(m_nombre, false);
}

void Database::ejecutar(const QString &sql, const QVariantList &valores, const char *contexto) const
{
    SqlQuery q(*this, sql, contexto);
    q.bindTodos(valores).exec();
}

QVariant Database::escalar(const QString &sql, const QVariantList &valores, const char *contexto) const
{
    SqlQuery q(*this, sql, contexto);
    q.bindTodos(valores).exec();
    return q.next() ? q.value(0) : QVariant();
}

bool Database::existeTabla(const QString &nombre) const
{
    const QStringList tablas = qsql().tables(QSql::Tables);
    for (const QString &t : tablas) {
        if (t.compare(nombre, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

std::optional<QDateTime> Database::FechaServidor() const
{
    try {
        const QVariant v = escalar(m_dialecto->consultaFechaServidor(), {}, "fecha del servidor");
        const QDateTime dt = m_dialecto->leerFechaHora(v);
        if (dt.isValid())
            return dt;
    } catch (const DbError &) {
    }
    return std::nullopt;
}

void Database::etiquetarSesion(const QString &codigo) const
{
    if (producto() != Producto::PostgreSQL)
        return;
    m_etiqueta = codigo;
    escalar(QStringLiteral("SELECT set_config('application_name', ?, false)"), {codigo}, "etiqueta de sesión");
}

} // namespace norvane
