#pragma once

#include <QString>
#include <QStringList>
#include <functional>

namespace norvane {

class Database;

// What each engine's planner needs told or given so that a statement keeps
// the plan it was measured with: statistics, index hints, join forms. The
// dialect of the engine answers them (Dialect derives from this).
class PistasPlanificador
{
public:
    virtual ~PistasPlanificador() = default;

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
    // The table under `alias` in a FROM clause, read through the index
    // `indice` (fixed names) where the engine takes the hint and its planner,
    // without statistics of a new index, would pick a wider one (SQLite).
    virtual QString leidaPorIndice(const QString &tabla, const QString &alias, const QString &indice) const
    {
        Q_UNUSED(indice);
        return tabla + u' ' + alias;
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
};

} // namespace norvane
