#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>

namespace norvane {

class ClasificadorFallas;
class Database;
class ProveedorCerrojos;

// The database product behind a connection; it decides the SQL dialect.
enum class Producto { SQLite, PostgreSQL, SqlServer, Oracle };

// Every difference between engines lives here: column types, date and time
// values and functions, the server date, substrings, concatenation, top-N,
// temporary tables. No other code branches on the engine.
//
// Text columns compare without regard to letter case on every engine, as
// codes and keys did on the original server.
class Dialect
{
public:
    virtual ~Dialect();

    static std::unique_ptr<Dialect> crear(Producto p);
    // The engine's locks: a remission's while a load works on it, and which
    // remissions are under load.
    const ProveedorCerrojos &cerrojos() const { return *m_cerrojos; }
    // Which failure told in plain words a driver's error is (DbError.h).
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
    // Whether "WITH RECURSIVE" may step through an index by a scalar
    // sub-query in its recursive part (SQL Server refuses a sub-query there):
    // the distinct values of an indexed column, one look-up each.
    virtual bool recorreIndiceRecursivo() const { return false; }
    // Whether the planner reads a table through two of its indexes at once
    // (a bitmap AND): a provider's rows of a period by the provider's index
    // and the date's. SQLite reads one index per table, and then needs one
    // on both columns.
    virtual bool combinaIndices() const { return true; }
    // Whether a join on the columns of a subquery's rows copies every text
    // value out of each row first (SQLite): a look-up by the keys of a table's
    // rows then costs less joined where that table is read. Elsewhere one
    // join after the subquery keeps its plan (on PostgreSQL a parallel one,
    // which a WITH query read by each part would forbid).
    virtual bool copiaValoresDeSubconsulta() const { return false; }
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
    // The table under `alias` in a FROM clause, read through the index
    // `indice` (fixed names) where the engine takes the hint and its planner,
    // without statistics of a new index, would pick a wider one (SQLite).
    virtual QString leidaPorIndice(const QString &tabla, const QString &alias, const QString &indice) const
    {
        Q_UNUSED(indice);
        return tabla + u' ' + alias;
    }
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
    // Brings the planner's statistics of a work table up to date once it is
    // filled, before the statements that read it: a table the server has
    // never analysed is planned as if nearly empty, and a join on it can
    // run for minutes. Nothing where plans do not lean on them. The name
    // must pass esIdentificadorSeguro. Throws DbError.
    virtual void analizarTabla(const Database &db, const QString &nombre) const
    {
        Q_UNUSED(db);
        Q_UNUSED(nombre);
    }
    // The same, for the named columns only: those the statements after it
    // select on. The others are planned by the engine's defaults
    // (PostgreSQL: sampling a column of case-insensitive texts compares its
    // values through the collation, and costs more than the statements it
    // would plan). The names must pass esIdentificadorSeguro. Throws DbError.
    virtual void analizarColumnas(const Database &db, const QString &tabla, const QStringList &columnas) const;
    // The same for a work table of the connection's own (a temporary
    // table) that is joined to stored tables: SQLite plans a table it has no
    // statistics of as holding about a million rows, and then builds a Bloom
    // filter over the whole stored table it is joined to, every year stored,
    // before the first row.
    virtual void analizarTablaTemporal(const Database &db, const QString &nombre) const
    {
        analizarTabla(db, nombre);
    }
    // Gives the planner a new index's statistics at once where, without
    // any, it weighs the index as matching many rows and keeps an older one
    // (SQLite) until a load next refreshes them. The name must pass
    // esIdentificadorSeguro. Throws DbError.
    virtual void analizarIndice(const Database &db, const QString &indice) const
    {
        Q_UNUSED(db);
        Q_UNUSED(indice);
    }
    // The statement that keeps the server from splitting scans of the table
    // among parallel workers, or empty where it never does (PostgreSQL: a
    // table past 8 MB). Parallel workers start up for every statement, and
    // a report's look-ups per row run in the first process anyway.
    virtual QString sinLecturaParalela(const QString &tabla) const
    {
        Q_UNUSED(tabla);
        return {};
    }
    // The same for the tables a load has written, when it ends: those whose
    // statistics its rows made stale (SQLite: the engine's own cheap upkeep
    // of its statistics). Throws DbError.
    virtual void analizarTablas(const Database &db, const QStringList &tablas) const
    {
        Q_UNUSED(db);
        Q_UNUSED(tablas);
    }
    // Those of `tablas` that analizarTablas would sample now (every one
    // where the engine keeps no count of the rows written since). Asked
    // outside a transaction, it counts every row this connection has
    // written (PostgreSQL publishes a session's counts between its
    // transactions only). Throws DbError.
    virtual QStringList tablasPorAnalizar(const Database &db, const QStringList &tablas) const
    {
        Q_UNUSED(db);
        return tablas;
    }
    // Whether look-ups are worth an index that holds every column they
    // read (SQLite: a looked-up row is otherwise read through the table's
    // b-tree too). Not where such look-ups already cost what their own rows
    // cost (PostgreSQL), so that its loads keep no index more.
    virtual bool guardaIndicesDeLectura() const { return false; }
    // Statements that, run first in a transaction just opened, keep its
    // look-ups on their indexes until it ends, whatever the planner's
    // statistics say of how many rows a key matches (PostgreSQL: no
    // sequential scans): for the transaction of a load's data file, whose
    // own rows are in no statistics yet. Empty where plans need no such
    // hold.
    virtual QStringList lecturasPorIndice() const { return {}; }
    // Runs `sentencia`, one statement over rows a load is writing (which
    // the statistics taken before them never counted), in the open
    // transaction so that no join in it reads one side again for each row
    // of the other: on PostgreSQL with nested loops off while it runs (a
    // hash or merge join reads each side once). As it comes where the
    // engine looks a subquery's rows up in an index it builds once
    // (SQLite). Throws DbError.
    void sinBuclesPorFila(const Database &db, const std::function<void()> &sentencia) const;
    // The statements that hold it and give it back, or none.
    virtual QStringList bucles() const { return {}; }
    // A join, for a FROM clause after the tables it refers to, of `tabla`
    // under `alias` on `condicion` (over the alias and those tables): the
    // rows of `tabla` that match each row before it. On PostgreSQL a
    // lateral subquery, looked up once for every row before it through the
    // index over the condition's columns: a plain join may scan the rows of
    // a constant the statistics think rare once per row before it. With
    // `enOrden` the tables before it stay before it on every engine (SQLite:
    // a cross join, whose order its planner keeps), for a first table whose
    // size no statistics tell.
    virtual QString unirPorFila(const QString &tabla, const QString &alias, const QString &condicion,
                                bool enOrden = false) const
    {
        Q_UNUSED(enOrden);
        return QStringLiteral(" JOIN ") + tabla + u' ' + alias + QStringLiteral(" ON ") + condicion;
    }
    // The join keyword, for a table that the plan must join after every
    // table before it in the FROM clause, as unirPorFila's enOrden keeps it
    // but with no look-up of its own per row: where the planner keeps a
    // cross join's order (SQLite), " CROSS JOIN ". Empty where the planner
    // orders every inner join by its statistics (PostgreSQL): a statement
    // then keeps the order it was measured with there.
    virtual QString juntarEnOrden() const { return {}; }
    // Whether the engine remembers the rows that unirPorFila found for the
    // values the condition reads of the row before it (PostgreSQL, from
    // version 14): a join on a test that no index serves, over a small table,
    // then costs one test per distinct value instead of one per row.
    virtual bool recuerdaUnirPorFila() const { return false; }
    // What ends an EXISTS subquery over a table's index so that it is
    // looked up once for each row before it, as its condition says: on
    // PostgreSQL a fence (OFFSET 0), else the planner may turn it into a
    // join that reads the whole table, every year stored, to match the
    // few rows of a selection. Empty where the look-up is kept as written.
    virtual QString buscarPorFila() const { return {}; }
    // " CROSS JOIN ..." one row when `tabla` under `alias` holds a row that
    // meets the condition, which reads the rows before it: looked up once for
    // each distinct value it reads, so that rows that share a key share one
    // look-up (PostgreSQL: LATERAL ... LIMIT 1, remembered by the planner).
    // Empty where the engine offers no such form.
    virtual QString hayPorFila(const QString &tabla, const QString &alias, const QString &condicion) const
    {
        Q_UNUSED(tabla);
        Q_UNUSED(alias);
        Q_UNUSED(condicion);
        return {};
    }
    // " CROSS JOIN ..." the rows of `consulta`, a SELECT whose conditions
    // read the rows before it, under `alias`: run for each distinct value it
    // reads, so that rows that share a key share one run (PostgreSQL:
    // LATERAL, remembered by the planner). Empty where the engine offers no
    // such form.
    virtual QString unirConsultaPorFila(const QString &consulta, const QString &alias) const
    {
        Q_UNUSED(consulta);
        Q_UNUSED(alias);
        return {};
    }
    // "FROM ... WHERE ...", for a statement to go on with " AND ...": the
    // rows of `tabla` under `alias` whose `columna` is one of the values
    // that `valores` (a SELECT of one column named V) gives, each value
    // looked up through the column's index. A join after the values as a
    // derived table (unirPorFila) is planned so on PostgreSQL; SQLite, that
    // knows nothing of how many values come, would first read the column's
    // whole index, every year stored, into a Bloom filter.
    virtual QString desdeValores(const QString &tabla, const QString &alias, const QString &columna,
                                 const QString &valores) const
    {
        return QStringLiteral("FROM (") + valores + QStringLiteral(") V") +
               unirPorFila(tabla, alias, alias + u'.' + columna + QStringLiteral(" = V.V")) +
               QStringLiteral(" WHERE 1 = 1");
    }
    // "SELECT DISTINCT <expr> AS <nombre> <resto>" (resto: FROM and WHERE),
    // the values compared as the text columns compare. On PostgreSQL the
    // rows are first made distinct byte by byte, which costs little, and
    // only the few values left go through the case-insensitive collation,
    // whose comparisons cost much more per row.
    virtual QString distintosSinMayusculas(const QString &expr, const QString &nombre, const QString &resto) const
    {
        return QStringLiteral("SELECT DISTINCT ") + expr + QStringLiteral(" AS ") + nombre + u' ' + resto;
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

// True when the text is a plain identifier: letters, digits and "_". Names
// built at run time (a table from a file type, an operator suffix) must pass
// this before they enter SQL.
bool esIdentificadorSeguro(const QString &nombre);

} // namespace norvane
