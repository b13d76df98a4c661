#pragma once

#include "common/Configuracion.h"
#include "db/Dialect.h"

#include <QDateTime>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace norvane {

// Why a connection could not be opened, as the operator is told.
enum class FallaConexion {
    Ninguna,
    NoConfigurada,   // no data source, unknown data source, any other failure
    SinRespuesta,    // the server does not answer
    LoginRechazado,  // the server refused user or password
};

extern const QString kMsgBaseNoConfigurada;    // "La base de datos no se encuentra configurada correctamente."
extern const QString kMsgServidorSinRespuesta; // "No se ha obtenido respuesta del servidor de base de datos"
extern const QString kMsgLoginRechazado;       // "El usuario  o la contraseña de conexión a la base de datos no son válidos"
QString mensajeFalla(FallaConexion f);

struct ParametrosConexion
{
    Motor motor = Motor::SQLite;
    QString baseDatos;      // SQLite file, PostgreSQL database or ODBC data source
    QString servidor;       // PostgreSQL host
    int puerto = 0;
    QString usuario;
    QString clave;
    int tiempoEspera = 60;  // seconds per statement
    bool crearArchivo = false; // SQLite: create the file when missing

    static ParametrosConexion desde(const Configuracion &cfg);
};

// Work sent on a connection whose end is read later (rows the server stores
// while the load reads on). It is completed before any other use of the
// connection, so that no statement overtakes it and no error of it is lost;
// a rollback of the transaction drops it instead.
class TrabajoEnCurso
{
public:
    virtual ~TrabajoEnCurso() = default;
    // Reads its end; throws DbError (or what its owner makes of one).
    virtual void completar() = 0;
    // The transaction is being rolled back: forget it.
    virtual void descartar() noexcept = 0;
};

// One open connection and its dialect. Owns a named QSqlDatabase connection
// and removes it when destroyed.
class Database
{
public:
    struct Apertura
    {
        std::unique_ptr<Database> db;
        FallaConexion falla = FallaConexion::Ninguna;
        QString detalle;    // driver text, for the log
    };

    static Apertura abrir(const ParametrosConexion &p);
    ~Database();
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    // Completes the work in flight first: the caller may use the connection.
    QSqlDatabase qsql() const;
    const QString &nombreConexion() const { return m_nombre; }
    const Dialect &dialecto() const { return *m_dialecto; }
    Motor motor() const { return m_motor; }
    Producto producto() const { return m_dialecto->producto(); }
    bool baseOracle() const { return producto() == Producto::Oracle; }
    bool baseAccess() const { return false; }
    int tiempoEspera() const { return m_tiempoEspera; }
    // How long a statement waits for a lock another session holds (ms): its
    // bound, or as long as it takes where statements have none (0).
    int esperaBloqueoMs() const;

    // Runs a statement without results; values are bound in order. Throws DbError.
    void ejecutar(const QString &sql, const QVariantList &valores = {}, const char *contexto = nullptr) const;
    // First column of the first row, or an invalid QVariant when there is no row.
    QVariant escalar(const QString &sql, const QVariantList &valores = {}, const char *contexto = nullptr) const;
    bool existeTabla(const QString &nombre) const;
    // The statements run on this connection so far (SqlQuery::exec): what a
    // job costs in round trips, for its tests.
    qint64 sentenciasEjecutadas() const { return m_sentencias; }
    void contarSentencia() const { ++m_sentencias; }

    // The server's current date and time; nullopt when it cannot be read.
    std::optional<QDateTime> FechaServidor() const;

    // Tags the session with the operator code where the engine can show it
    // (PostgreSQL: application_name).
    void etiquetarSesion(const QString &codigo) const;

    // The server's number for this session (PostgreSQL: its process); 0
    // where the engine has none.
    qint64 idSesion() const { return m_idSesion; }
    // What opened this connection: another connection to the same database
    // (a look from outside at what holds this one).
    const ParametrosConexion &parametros() const { return m_parametros; }

    // --- a lost connection
    // A statement found the connection lost (the server ended the session
    // or cannot be reached); DbError marks it.
    void marcarPerdida() const { m_perdida = true; }
    // The program's own connection: once lost, each use of it that finds no
    // transaction of the program open (the next action, as a failed one has
    // ended its transactions by then) opens it again, set up as it was and
    // tagged again, and `aviso` hears it. Where the server cannot be reached
    // that use fails saying so, and the next one tries again.
    void reabrirAlPerderse(std::function<void(const QString &)> aviso) { m_alReabrir = std::move(aviso); }
    // What the operator is told to do about a lost connection, after what
    // happened (a sentence without its closing stop); empty where nothing
    // opens it again.
    QString queHacerSinConexion() const;
    // The transactions the program opened on it and has not ended yet.
    void transaccionAbierta() const { ++m_transacciones; }
    void transaccionCerrada() const
    {
        if (m_transacciones > 0)
            --m_transacciones;
    }

    // At most one job in flight per connection (nullptr: none).
    void ponerEnCurso(TrabajoEnCurso *t) const { m_enCurso = t; }
    TrabajoEnCurso *enCurso() const { return m_enCurso; }
    // Before any statement: the work in flight is completed (unset while
    // it runs, so that its own statements go straight). Throws what its
    // completion throws.
    void completarEnCurso() const
    {
        if (TrabajoEnCurso *t = std::exchange(m_enCurso, nullptr))
            t->completar();
    }
    // Before a rollback.
    void descartarEnCurso() const noexcept
    {
        if (TrabajoEnCurso *t = std::exchange(m_enCurso, nullptr))
            t->descartar();
    }

private:
    Database(QString nombre, Motor motor, std::unique_ptr<Dialect> d, const ParametrosConexion &p);
    // The session's settings, run on every opening. Throws DbError.
    void prepararSesion() const;
    // A lost connection opened again (reabrirAlPerderse). Throws DbError
    // where it cannot be.
    void reabrir() const;

    QString m_nombre;
    Motor m_motor;
    std::unique_ptr<Dialect> m_dialecto;
    ParametrosConexion m_parametros;
    int m_tiempoEspera;
    mutable TrabajoEnCurso *m_enCurso = nullptr;
    mutable qint64 m_sentencias = 0;
    mutable QString m_etiqueta;
    mutable bool m_perdida = false;
    mutable bool m_sinServidor = false; // lost, and the last try to open it again failed
    mutable int m_transacciones = 0;
    mutable qint64 m_idSesion = 0;
    std::function<void(const QString &)> m_alReabrir;
};

} // namespace norvane
