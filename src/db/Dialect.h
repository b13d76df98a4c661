#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>

#include "db/Identificadores.h"
#include "db/PistasPlanificador.h"

namespace norvane {

class ClasificadorFallas;
class Database;
class ProveedorCerrojos;

// The database product behind a connection; it decides the SQL dialect.
enum class Producto { SQLite, PostgreSQL, SqlServer, Oracle };

// Every difference between engines in the SQL the program writes lives
// here: column types, date and time values and functions, the server date,
// substrings, concatenation, top-N, temporary tables, and
// (PistasPlanificador) what each engine's planner needs told; it makes the
// engine's lock provider and failure classifier. The few pieces each engine
// does its own way (connecting, session administration, bulk copy, the
// triggers of the copy flag, work tables in memory) choose their form by
// producto(), all of them in this folder: no code above it branches on the
// engine.
//
// Text columns compare without regard to letter case on every engine, as
// codes and keys did on the original server.
class Dialect : public PistasPlanificador
{
public:
    virtual ~Dialect();

    static std::unique_ptr<Dialect> crear(Producto p);
    // The engine's locks: a remission's while a load works on it, and which
    // remissions are under load.
    const ProveedorCerrojos &cerrojos() const { return *m_cerrojos; }
    // Which failure told in plain words a driver's error is (ClasificadorFallas.h).
    const ClasificadorFallas &fallas() const { return *m_fallas; }

    virtual Producto producto() const = 0;
    virtual QString nombre() const = 0;

    // --- column types for DDL
    virtual QString tipoTexto(int longitud) const = 0;    // case-insensitive text
    virtual QString tipoEntero() const { return QStringLiteral("INTEGER"); }
    virtual QString tipoEnteroLargo() const { return QStringLiteral("BIGINT"); }
    virtual QString tipoNumerico(int precision, int escala) const;
    virtual QString tipoReal() const { return QStringLiteral("DOUBLE PRECISION"); }
    virtual QString tipoFecha() const = 0;
    virtual QString tipoFechaHora() const = 0;
    virtual QString tipoHora() const;                      // "HH:MM", 5 characters
    virtual QString tipoBooleano() const { return QStringLiteral("SMALLINT"); }
    // A self-numbering integer key column (includes PRIMARY KEY).
    virtual QString columnaIdentidad() const = 0;
    // A work table's row number: the column, and the select item of the
    // INSERT that fills it (rows numbered in no given order, no key to
    // maintain where the engine has none for free).
    virtual QString columnaNumeroDeFila() const { return tipoEnteroLargo(); }
    virtual QString numeroDeFila() const { return QStringLiteral("ROW_NUMBER() OVER ()"); }
    // Statements run once before the first table is created.
    virtual QStringList preparacionEsquema() const { return {}; }
    // Makes sure the database can hold tipoTexto() columns (run before any
    // upgrade step); throws, with the reason in Spanish, where it cannot.
    virtual void prepararTextos(const Database &db) const { Q_UNUSED(db); }
    // Brings the text columns of an existing database to the form
    // tipoTexto() declares, keeping every row; `avance` hears of each table
    // as it is rewritten.
    virtual void convertirTextos(const Database &db, const std::function<void(const QString &)> &avance) const
    {
        Q_UNUSED(db);
        Q_UNUSED(avance);
    }
    // Statements that keep two sessions from upgrading the schema at once
    // (taken before the applied migrations are read, released at the end);
    // empty where the engine's own locking suffices.
    virtual QString bloquearEsquema() const { return {}; }
    virtual QString liberarEsquema() const { return {}; }
    // The same lock taken only if free at once: the statement returns true
    // when taken. Empty where bloquearEsquema is.
    virtual QString intentarBloquearEsquema() const { return {}; }
    // Statements that, run first in a transaction just opened, lift the
    // connection's statement time-out and its bound on lock waits until it
    // ends: for a schema step, which may rewrite or index tables of years,
    // and for the wait for another workstation's upgrade. Empty where no
    // statement is cut.
    virtual QStringList sinTiempoDeSentencia() const { return {}; }

    // --- expressions
    virtual QString fechaActual() const = 0;        // server's current date
    virtual QString fechaHoraActual() const = 0;    // server's current date and time
    virtual QString anio(const QString &expr) const = 0;   // integer year of a date
    virtual QString mes(const QString &expr) const = 0;    // integer month of a date
    virtual QString subcadena(const QString &expr, const QString &inicio, const QString &largo) const;
    virtual QString concatenar(const QStringList &partes) const;
    // The expression, for an ORDER BY that sorts texts byte by byte, whatever
    // the column's comparison (the case-insensitive text type included).
    virtual QString ordenBinario(const QString &expr) const = 0;
    // The expression as a key that equals another exactly when their bytes
    // do, for a join or look-up on text keys matched byte by byte.
    virtual QString claveBinaria(const QString &expr) const { return ordenBinario(expr); }
    // The same with the ASCII letters taken as lower case (SQLite's NOCASE):
    // codes equal but for their letter case sort together, byte by byte,
    // whatever the column's comparison or the database's locale.
    virtual QString ordenSinMayusculas(const QString &expr) const
    {
        return ordenBinario(QStringLiteral("LOWER(") + expr + u')');
    }
    // The same two orders for the result column at `posicion` (from 1) of
    // the SELECT, whose expression is `expr`. SQLite takes the position with
    // a collation and sorts the value it returns; an expression there would
    // be sorted as a second copy of every row's columns.
    virtual QString ordenBinarioColumna(int posicion, const QString &expr) const
    {
        Q_UNUSED(posicion);
        return ordenBinario(expr);
    }
    virtual QString ordenSinMayusculasColumna(int posicion, const QString &expr) const
    {
        Q_UNUSED(posicion);
        return ordenSinMayusculas(expr);
    }
    // An ascending ORDER BY item that puts NULLs first, as SQLite and SQL
    // Server do by default.
    virtual QString nulosPrimero(const QString &item) const { return item; }
    // A descending ORDER BY item that puts NULLs last, as SQLite and SQL
    // Server do by default.
    virtual QString nulosAlFinal(const QString &item) const { return item; }
    virtual QString longitud(const QString &expr) const { return QStringLiteral("LENGTH(") + expr + u')'; }
    // The text expression without its leading zeros ("" for "000").
    virtual QString sinCerosIzquierda(const QString &expr) const
    {
        return QStringLiteral("LTRIM(") + expr + QStringLiteral(", '0')");
    }
    // The engine's own identity of a stored row of the table under `alias`,
    // for telling apart rows equal in every column; it may change when the
    // table is rewritten.
    virtual QString idFila(const QString &alias) const { return alias + QStringLiteral(".rowid"); }
    // The condition that a text expression matches a bound LIKE pattern
    // (one "?"), letters compared as the text columns compare them; escape
    // takes the pattern's next character literally.
    virtual QString coincidePatron(const QString &expr, QChar escape) const;
    // Days from a to b (b - a) for two date expressions.
    virtual QString diasEntre(const QString &a, const QString &b) const = 0;
    // The date of a date or date-and-time expression, comparable with
    // valorFecha values. Tables filled outside the program may hold a date
    // with or without its time.
    virtual QString soloFecha(const QString &expr) const { return expr; }
    // Text of a date expression as dd/mm/yyyy.
    virtual QString fechaComoTexto(const QString &expr) const = 0;
    // SELECT ... with at most n rows. select starts with "SELECT ".
    virtual QString limitar(const QString &select, int n) const;
    // Creates table nombre from a query (temporary: lives with the connection).
    virtual QString crearTablaComo(const QString &nombre, const QString &select, bool temporal) const;
    // Runs it, with bound values; on SQLite the new table's columns keep the
    // case-insensitive comparison of the other tables.
    virtual void ejecutarCrearTablaComo(const Database &db, const QString &nombre, const QString &select,
                                        const QVariantList &valores, bool temporal) const;
    virtual QString crearTablaTemporal(const QString &nombre, const QString &columnas) const;
    virtual QString borrarTablaSiExiste(const QString &nombre) const;
    // CREATE INDEX over only the rows that meet `condicion` (a fixed text
    // over the table's columns): a look-up of a few marked rows then reads
    // none of the others, and the others' writes do not maintain it. Over
    // every row where the engine has no such index.
    virtual QString crearIndiceParcial(const QString &nombre, const QString &tabla, const QStringList &columnas,
                                       const QString &condicion) const;
    // Drops the index `nombre` of `tabla` (fixed names).
    virtual QString borrarIndice(const QString &nombre, const QString &tabla) const
    {
        Q_UNUSED(tabla);
        return QStringLiteral("DROP INDEX ") + nombre;
    }
    // The statement that, run first in a transaction just opened, makes all
    // its reads see the database as it stood at the first of them (commits
    // of other sessions made later are not seen); empty where a transaction
    // already reads so (SQLite).
    virtual QString lecturaConsistente() const { return {}; }
    // A mark of the commits of other sessions that the connection's next
    // read sees (in a consistent reading, its state's, the first read fixing
    // it): two equal marks say no other session committed in between;
    // different ones, that one may have. Empty, never equal, where the
    // engine tells nothing of the database alone (PostgreSQL's snapshot
    // moves with every database of the server). Throws DbError.
    virtual QString marcaDeCommits(const Database &db) const
    {
        Q_UNUSED(db);
        return {};
    }

    // --- values
    virtual QVariant valorFecha(const QDate &d) const;
    virtual QVariant valorFechaHora(const QDateTime &dt) const;
    QDate leerFecha(const QVariant &v) const;
    QDateTime leerFechaHora(const QVariant &v) const;

    // The statement that reads the server's date and time.
    virtual QString consultaFechaServidor() const = 0;

    // --- bulk inserts
    // Rows that one INSERT ... VALUES (...), (...) carries for a table of so
    // many columns, within the engine's limit on bound values; 1 where one
    // prepared single-row insert, reused, is the fastest or the only form.
    virtual int filasPorInsercion(int columnas) const
    {
        Q_UNUSED(columnas);
        return 1;
    }
    // The most values one statement may bind (SQL Server's 2,100 where the
    // engine is not known to take more). Throws DbError.
    virtual int valoresPorSentencia(const Database &db) const
    {
        Q_UNUSED(db);
        return 2100;
    }

    // --- savepoints inside a transaction
    // True where a statement that fails spoils the whole open transaction
    // (PostgreSQL), so that work which must survive a failed statement runs
    // under a savepoint; false where the failed statement alone is undone.
    virtual bool fallaAnulaTransaccion() const { return false; }
    virtual QString crearPuntoGuardado(const QString &n) const { return QStringLiteral("SAVEPOINT ") + n; }
    virtual QString liberarPuntoGuardado(const QString &n) const { return QStringLiteral("RELEASE SAVEPOINT ") + n; }
    virtual QString volverAPuntoGuardado(const QString &n) const { return QStringLiteral("ROLLBACK TO SAVEPOINT ") + n; }
    // One statement text that releases the savepoint and sets it again, where
    // the engine runs both in one round trip; empty elsewhere.
    virtual QString renovarPuntoGuardado(const QString &n) const
    {
        Q_UNUSED(n);
        return {};
    }

    // The statement that sets the connection's page cache to `kib` KiB;
    // empty where the engine keeps one cache for every session (a server).
    virtual QString cachePaginas(int kib) const
    {
        Q_UNUSED(kib);
        return {};
    }

    // --- writers that share the database
    // The statement that opens a transaction which takes the write lock at
    // once (SQLite: BEGIN IMMEDIATE); empty where the driver's own begin
    // serves.
    virtual QString iniciarTransaccionEscritura() const { return {}; }
    // The statement that sets how long a statement waits for a lock held by
    // another connection; empty where the engine has no such setting.
    virtual QString esperaBloqueo(int milisegundos) const
    {
        Q_UNUSED(milisegundos);
        return {};
    }
    // The statements that bound, until the open transaction ends, how long
    // its statements wait for a lock another session holds (ms), the
    // statement time-out (`tiempoSentencia`, ms; 0 for none, left so)
    // stretched to that wait; empty where a writer waits only to open its
    // transaction (iniciarTransaccionEscritura).
    virtual QStringList esperaBloqueoEnTransaccion(int milisegundos, int tiempoSentencia) const
    {
        Q_UNUSED(milisegundos);
        Q_UNUSED(tiempoSentencia);
        return {};
    }
    // Statement texts that open a savepoint `n` under which statements wait
    // at most `ms` for a lock another session holds (the statement time-out
    // stretched as above), and that release it giving the transaction its
    // own waits back; empty where a writer waits only to open its
    // transaction.
    virtual QString abrirEsperaAcotada(const QString &n, int milisegundos, int tiempoSentencia) const
    {
        Q_UNUSED(n);
        Q_UNUSED(milisegundos);
        Q_UNUSED(tiempoSentencia);
        return {};
    }
    virtual QString cerrarEsperaAcotada(const QString &n, int tiempoSentencia) const
    {
        Q_UNUSED(n);
        Q_UNUSED(tiempoSentencia);
        return {};
    }
    // An UPDATE of `tabla` that sets `asignacion` on the rows of `condicion`
    // another session does not hold, without waiting, and returns as its
    // one value how many rows of `condicion` it left (held by another
    // session): the values of `asignacion` are bound first, then those of
    // `condicion` twice. Empty where a writer waits only to open its
    // transaction.
    virtual QString actualizarSinEsperar(const QString &tabla, const QString &asignacion,
                                         const QString &condicion) const
    {
        Q_UNUSED(tabla);
        Q_UNUSED(asignacion);
        Q_UNUSED(condicion);
        return {};
    }

protected:
    Dialect(std::unique_ptr<ProveedorCerrojos> cerrojos, std::unique_ptr<ClasificadorFallas> fallas);

private:
    std::unique_ptr<ProveedorCerrojos> m_cerrojos;
    std::unique_ptr<ClasificadorFallas> m_fallas;
};

} // namespace norvane
