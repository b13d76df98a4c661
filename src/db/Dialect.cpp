/*
 * Writes the SQL that differs between SQLite, PostgreSQL, SQL Server and Oracle. Dialect::crear
 * picks the class for a product; the base methods near the end hold the common wording, and an
 * engine class overrides those its server words otherwise. Many methods return a piece of text for
 * the caller to join into a statement, with names and expressions pasted in as given. Others run
 * statements through the Database they receive: work tables, statistics and the move of text
 * columns to a new collation. leerFecha and leerFechaHora take dates back from what the drivers
 * deliver.
 */
#include "db/Dialect.h"

#include "db/CerrojosPostgres.h"
#include "db/CerrojosSqlServer.h"
#include "db/CerrojosSqlite.h"
#include "db/Database.h"
#include "db/DbError.h"
#include "db/FallasPostgres.h"
#include "db/FallasSqlite.h"
#include "db/SqlQuery.h"
#include "db/TiempoEspera.h"

#include <stdexcept>
#include <QSqlField>
#include <QSqlRecord>

namespace norvane {

namespace {

// Text columns are declared NOCASE, so plain comparisons ignore the case of ASCII letters; the
// binary order and key methods step out of that where exact bytes count. Dates are kept as ISO
// text, whose alphabetical order is their order in time.
class SqliteDialect final : public Dialect
{
public:
    SqliteDialect() : Dialect(std::make_unique<CerrojosSqlite>(), std::make_unique<FallasSqlite>()) {}
    Producto producto() const override { return Producto::SQLite; }
    QString nombre() const override { return QStringLiteral("SQLite"); }
    // INDEXED BY is an order, not a hint: SQLite refuses the statement when the index does not
    // exist or cannot serve it, so renaming an index breaks the queries that name it here.
    QString leidaPorIndice(const QString &tabla, const QString &alias, const QString &indice) const override
    {
        return tabla + u' ' + alias + QStringLiteral(" INDEXED BY ") + indice;
    }
    QString tipoTexto(int longitud) const override
    {
        Q_UNUSED(longitud);
        return QStringLiteral("TEXT COLLATE NOCASE");
    }
    QString tipoNumerico(int, int) const override { return QStringLiteral("NUMERIC"); }
    QString tipoReal() const override { return QStringLiteral("REAL"); }
    QString tipoFecha() const override { return QStringLiteral("TEXT"); }
    QString tipoFechaHora() const override { return QStringLiteral("TEXT"); }
    QString columnaIdentidad() const override { return QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT"); }
    // The row id numbers the row; a window function would cost more than
    // the insert itself.
    QString columnaNumeroDeFila() const override { return QStringLiteral("INTEGER PRIMARY KEY"); }
    // Goes with columnaNumeroDeFila: a NULL written to an INTEGER PRIMARY KEY is replaced by the
    // next row id, so the rows of an empty table come out as 1, 2, 3.
    QString numeroDeFila() const override { return QStringLiteral("NULL"); }
    QString fechaActual() const override { return QStringLiteral("date('now','localtime')"); }
    QString fechaHoraActual() const override { return QStringLiteral("datetime('now','localtime')"); }
    QString anio(const QString &e) const override { return QStringLiteral("CAST(strftime('%Y',") + e + QStringLiteral(") AS INTEGER)"); }
    QString mes(const QString &e) const override { return QStringLiteral("CAST(strftime('%m',") + e + QStringLiteral(") AS INTEGER)"); }
    // Days from a to b, negative when b is earlier. date() cuts the hour off first: from
    // "2021-12-01 23:00:00" to "2021-12-02 01:00:00" is 1, where the raw difference of two hours
    // would be cast to 0.
    QString diasEntre(const QString &a, const QString &b) const override
    {
        return QStringLiteral("CAST(julianday(date(") + b + QStringLiteral(")) - julianday(date(") + a
               + QStringLiteral(")) AS INTEGER)");
    }
    // Dates are ISO text here: "2021-12-01" sorts below "2021-12-01 00:00:00".
    QString soloFecha(const QString &e) const override { return QStringLiteral("date(") + e + u')'; }
    QString fechaComoTexto(const QString &e) const override { return QStringLiteral("strftime('%d/%m/%Y',") + e + u')'; }
    // COLLATE binds tighter than the operators, so without the parentheses it would reach just the
    // last operand of an expression such as a || b.
    QString ordenBinario(const QString &e) const override { return u'(' + e + QStringLiteral(") COLLATE BINARY"); }
    // A look-up in an index built for a statement compares texts through
    // their collation's function on every step; blobs are compared by their
    // bytes alone, which is the same answer at a fraction of the cost.
    QString claveBinaria(const QString &e) const override { return QStringLiteral("CAST(") + e + QStringLiteral(" AS BLOB)"); }
    bool recorreIndiceRecursivo() const override { return true; }
    bool combinaIndices() const override { return false; }
    bool copiaValoresDeSubconsulta() const override { return true; }
    QString ordenSinMayusculas(const QString &e) const override { return u'(' + e + QStringLiteral(") COLLATE NOCASE"); }
    QString ordenBinarioColumna(int posicion, const QString &) const override
    {
        return QString::number(posicion) + QStringLiteral(" COLLATE BINARY");
    }
    QString ordenSinMayusculasColumna(int posicion, const QString &) const override
    {
        return QString::number(posicion) + QStringLiteral(" COLLATE NOCASE");
    }
    QString crearTablaTemporal(const QString &n, const QString &c) const override
    {
        return QStringLiteral("CREATE TEMP TABLE ") + n + QStringLiteral(" (") + c + u')';
    }
    QString crearTablaComo(const QString &n, const QString &s, bool temporal) const override
    {
        return QStringLiteral("CREATE ") + (temporal ? QStringLiteral("TEMP ") : QString()) + QStringLiteral("TABLE ")
               + n + QStringLiteral(" AS ") + s;
    }
    // Makes the table twice: an empty one whose column names and types SQLite works out from the
    // query, then the real one under the same name. The values are bound both times, since the
    // query's marks are in both statements.
    void ejecutarCrearTablaComo(const Database &db, const QString &n, const QString &s, const QVariantList &valores,
                                bool temporal) const override
    {
        // CREATE TABLE AS drops the column collations: build the shape first,
        // then declare every column NOCASE and copy the rows in.
        const QString esquema = temporal ? QStringLiteral("temp") : QStringLiteral("main");
        db.ejecutar(crearTablaComo(n, QStringLiteral("SELECT * FROM (") + s + QStringLiteral(") LIMIT 0"), temporal),
                    valores, "tabla de trabajo");
        QStringList columnas;
        {
            // The schema is named so that a table of the same name in the other one, temp or main,
            // is not the one described. Columns 1 and 2 of table_info are the name and the
            // declared type. The block ends the query before the DROP below, which SQLite refuses
            // while a statement is still reading.
            SqlQuery info(db, QStringLiteral("PRAGMA ") + esquema + QStringLiteral(".table_info(") + n + u')');
            info.exec();
            while (info.next()) {
                const QString tipo = info.value(2).toString();
                columnas << u'"' + info.value(1).toString() + QStringLiteral("\" ") + tipo + QStringLiteral(" COLLATE NOCASE");
            }
        }
        db.ejecutar(QStringLiteral("DROP TABLE ") + esquema + u'.' + n);
        db.ejecutar(crearTablaTemporal(n, columnas.join(QLatin1String(", "))).replace(
                        QStringLiteral("CREATE TEMP TABLE"), temporal ? QStringLiteral("CREATE TEMP TABLE") : QStringLiteral("CREATE TABLE")));
        db.ejecutar(QStringLiteral("INSERT INTO ") + esquema + u'.' + n + u' ' + s, valores, "tabla de trabajo");
    }
    QVariant valorFecha(const QDate &d) const override
    {
        // An invalid date is bound as NULL. The format has to stay the one leerFecha reads and the
        // stored rows sort by.
        return d.isValid() ? QVariant(d.toString(QStringLiteral("yyyy-MM-dd"))) : QVariant(QMetaType(QMetaType::QString));
    }
    QVariant valorFechaHora(const QDateTime &dt) const override
    {
        return dt.isValid() ? QVariant(dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")))
                            : QVariant(QMetaType(QMetaType::QString));
    }
    QString consultaFechaServidor() const override { return QStringLiteral("SELECT datetime('now','localtime')"); }
    // Takes the write lock at the start. A plain BEGIN would start as a reader and ask for the
    // lock at its first write, where SQLite can answer busy at once, without the wait of
    // esperaBloqueo, if another connection has written since.
    QString iniciarTransaccionEscritura() const override { return QStringLiteral("BEGIN IMMEDIATE"); }
    QString esperaBloqueo(int ms) const override { return QStringLiteral("PRAGMA busy_timeout = %1").arg(ms); }
    // The minus sign matters: a negative cache_size is in KiB, a positive one in pages.
    QString cachePaginas(int kib) const override { return QStringLiteral("PRAGMA cache_size=-%1").arg(kib); }
    // 32,766 since version 3.32, 999 before; one library serves the process.
    int valoresPorSentencia(const Database &db) const override
    {
        // Asked once, of whichever connection calls first; later calls return the kept number.
        // "3.31.1" splits into 3 and 31 and gives 999, "3.45.0" gives 32766. If the query throws,
        // the static stays unset and the next call asks again.
        static const int valores = [&db] {
            const QStringList v =
                db.escalar(QStringLiteral("SELECT sqlite_version()")).toString().split(u'.');
            const int mayor = v.value(0).toInt(), menor = v.value(1).toInt();
            return mayor > 3 || (mayor == 3 && menor >= 32) ? 32766 : 999;
        }();
        return valores;
    }
    QString desdeValores(const QString &tabla, const QString &alias, const QString &columna,
                         const QString &valores) const override
    {
        return QStringLiteral("FROM ") + tabla + u' ' + alias + QStringLiteral(" WHERE ") + alias + u'.' + columna +
               QStringLiteral(" IN (") + valores + u')';
    }
    // Moves when another connection commits to the file; read in a
    // transaction it begins the reading, as the state's.
    QString marcaDeCommits(const Database &db) const override
    {
        // The number means something only beside an earlier one from the same connection: this
        // connection's own commits do not move it, and two connections may hold different numbers
        // for the same file.
        return db.escalar(QStringLiteral("PRAGMA data_version"), {}, "marca de cambios").toString();
    }
    void analizarTablaTemporal(const Database &db, const QString &nombre) const override
    {
        if (!esIdentificadorSeguro(nombre))
            throw DbError(QStringLiteral("estadísticas de las tablas"), QStringLiteral("nombre de tabla inválido: ") + nombre);
        db.ejecutar(QStringLiteral("ANALYZE ") + nombre, {}, "estadísticas de las tablas");
    }
    void analizarIndice(const Database &db, const QString &indice) const override
    {
        if (!esIdentificadorSeguro(indice))
            throw DbError(QStringLiteral("estadísticas de las tablas"), QStringLiteral("nombre de índice inválido: ") + indice);
        db.ejecutar(QStringLiteral("ANALYZE ") + indice, {}, "estadísticas de las tablas");
    }
    bool guardaIndicesDeLectura() const override { return true; }
    // Work tables carry no index worth a plan: only the stored tables, where
    // the engine judges it useful, from a sample of each index.
    void analizarTablas(const Database &db, const QStringList &tablas) const override
    {
        if (tablas.isEmpty())
            return;
        db.ejecutar(QStringLiteral("PRAGMA analysis_limit = 1000"), {}, "estadísticas de las tablas");
        db.ejecutar(QStringLiteral("PRAGMA optimize"), {}, "estadísticas de las tablas");
    }
    QString unirPorFila(const QString &tabla, const QString &alias, const QString &condicion,
                        bool enOrden = false) const override
    {
        // SQLite keeps the tables of a CROSS JOIN in the order written, the left one as the outer
        // loop, while it may turn a plain JOIN round.
        return (enOrden ? QStringLiteral(" CROSS JOIN ") : QStringLiteral(" JOIN ")) + tabla + u' ' + alias +
               QStringLiteral(" ON ") + condicion;
    }
    QString juntarEnOrden() const override { return QStringLiteral(" CROSS JOIN "); }
};

// The text type names the collation sin_mayusculas, so prepararTextos has to run before a table
// with texts is created. Settings written with SET LOCAL last until the transaction ends and do
// nothing outside of one, so the methods that return them are of use inside an open transaction.
class PostgresDialect final : public Dialect
{
public:
    PostgresDialect() : Dialect(std::make_unique<CerrojosPostgres>(), std::make_unique<FallasPostgres>()) {}
    Producto producto() const override { return Producto::PostgreSQL; }
    QString nombre() const override { return QStringLiteral("PostgreSQL"); }
    // Texts are stored as typed; the column's ICU collation compares them
    // ignoring case (accents count), as CITEXT did, without lowering every
    // value on each comparison.
    QString tipoTexto(int) const override { return QStringLiteral("TEXT COLLATE sin_mayusculas"); }
    QString tipoFecha() const override { return QStringLiteral("DATE"); }
    QString tipoFechaHora() const override { return QStringLiteral("TIMESTAMP(0)"); }
    QString columnaIdentidad() const override
    {
        return QStringLiteral("BIGINT GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY");
    }
    void prepararTextos(const Database &db) const override;
    void convertirTextos(const Database &db, const std::function<void(const QString &)> &avance) const override;
    // The case-insensitive collation refuses pattern matching: the pattern
    // is matched on both sides lowered by ICU's deterministic root collation.
    QString coincidePatron(const QString &expr, QChar escape) const override
    {
        return u'(' + expr + QStringLiteral(") COLLATE minusculas_icu ILIKE ? ESCAPE '") + escape + u'\'';
    }
    // An advisory lock of this kind belongs to the session: a rollback leaves it held, and it is
    // counted, so two locks need two unlocks. The three statements must share one number to
    // exclude each other.
    QString bloquearEsquema() const override { return QStringLiteral("SELECT pg_advisory_lock(7270001)"); }
    QString liberarEsquema() const override { return QStringLiteral("SELECT pg_advisory_unlock(7270001)"); }
    QString intentarBloquearEsquema() const override
    {
        return QStringLiteral("SELECT pg_try_advisory_lock(7270001)");
    }
    QStringList sinTiempoDeSentencia() const override
    {
        return {QStringLiteral("SET LOCAL statement_timeout = 0"), QStringLiteral("SET LOCAL lock_timeout = 0")};
    }
    QString fechaActual() const override { return QStringLiteral("CURRENT_DATE"); }
    // This is the time the transaction began, not the moment of the call: repeated in a long
    // transaction it gives the same value, as does consultaFechaServidor.
    QString fechaHoraActual() const override { return QStringLiteral("LOCALTIMESTAMP(0)"); }
    QString anio(const QString &e) const override { return QStringLiteral("CAST(EXTRACT(YEAR FROM ") + e + QStringLiteral(") AS INTEGER)"); }
    QString mes(const QString &e) const override { return QStringLiteral("CAST(EXTRACT(MONTH FROM ") + e + QStringLiteral(") AS INTEGER)"); }
    QString diasEntre(const QString &a, const QString &b) const override
    {
        return QStringLiteral("(CAST(") + b + QStringLiteral(" AS DATE) - CAST(") + a + QStringLiteral(" AS DATE))");
    }
    QString fechaComoTexto(const QString &e) const override { return QStringLiteral("to_char(") + e + QStringLiteral(", 'DD/MM/YYYY')"); }
    // The explicit collation overrides the case-insensitive one of the text
    // columns; hours (VARCHAR) and untyped literals go as text too.
    QString ordenBinario(const QString &e) const override { return u'(' + e + QStringLiteral(")::text COLLATE \"C\""); }
    bool recorreIndiceRecursivo() const override { return true; }
    // Under the "C" collation LOWER folds ASCII letters only, as SQLite's
    // NOCASE does.
    QString ordenSinMayusculas(const QString &e) const override
    {
        return QStringLiteral("LOWER((") + e + QStringLiteral(")::text COLLATE \"C\")");
    }
    QString nulosPrimero(const QString &item) const override { return item + QStringLiteral(" NULLS FIRST"); }
    QString nulosAlFinal(const QString &item) const override { return item + QStringLiteral(" NULLS LAST"); }
    QString idFila(const QString &alias) const override { return alias + QStringLiteral(".ctid"); }
    QString consultaFechaServidor() const override { return QStringLiteral("SELECT LOCALTIMESTAMP(0)"); }
    // Keeps an insert near 16,000 bound values, well under valoresPorSentencia. 40 columns give
    // 400 rows, 20 give 800, cut to 500; the inner qMax keeps 0 columns from dividing by zero.
    int filasPorInsercion(int columnas) const override { return qBound(1, 16000 / qMax(1, columnas), 500); }
    // The protocol counts a statement's parameters in 16 bits.
    int valoresPorSentencia(const Database &) const override { return 65535; }
    bool fallaAnulaTransaccion() const override { return true; }
    QString renovarPuntoGuardado(const QString &n) const override
    {
        // Released first: a SAVEPOINT with a name in use does not replace the old one but hides
        // it, and they would pile up. Work done since the old point is kept. PostgreSQL does not
        // prepare two statements in one text, so it has to be run directly.
        return QStringLiteral("RELEASE SAVEPOINT ") + n + QStringLiteral("; SAVEPOINT ") + n;
    }
    QStringList esperaBloqueoEnTransaccion(int ms, int tiempoSentencia) const override
    {
        // statement_timeout keeps running while a statement waits for a lock, so a longer wait has
        // to raise it too. With ms = 30000 and a limit of 10000 both end at 30000; with a limit of
        // 60000 the first setting is enough.
        QStringList l{QStringLiteral("SET LOCAL lock_timeout = %1").arg(ms)};
        // 0: the connection bounds no statement, and the wait must not.
        if (tiempoSentencia > 0 && ms > tiempoSentencia)
            l << QStringLiteral("SET LOCAL statement_timeout = %1").arg(ms);
        return l;
    }
    // One round trip each: these wrap single statements of a data file.
    QString abrirEsperaAcotada(const QString &n, int ms, int tiempoSentencia) const override
    {
        // The savepoint comes before the settings, so that rolling back to it also puts the old
        // limits back. For ms = 5000 a statement limit of 2000 is raised to 5000, one of 8000
        // stays, and 0 stays 0, no limit.
        return QStringLiteral("SAVEPOINT %1; SET LOCAL lock_timeout = %2; SET LOCAL statement_timeout = %3")
            .arg(n)
            .arg(ms)
            .arg(tiempoSentencia > 0 ? qMax(ms, tiempoSentencia) : 0);
    }
    QString cerrarEsperaAcotada(const QString &n, int tiempoSentencia) const override
    {
        // The way out when the statement succeeded. Releasing a savepoint keeps what SET LOCAL
        // changed inside it, so the limits are written back first. It needs the same n and
        // tiempoSentencia as abrirEsperaAcotada.
        return QStringLiteral("SET LOCAL lock_timeout = %1; SET LOCAL statement_timeout = %2; RELEASE SAVEPOINT %3")
            .arg(esperaBloqueoSesion(tiempoSentencia))
            .arg(tiempoSentencia)
            .arg(n);
    }
    // The rows left are those the snapshot holds that the update skipped.
    QString actualizarSinEsperar(const QString &tabla, const QString &asignacion,
                                 const QString &condicion) const override
    {
        // Updates the matching rows that no one else has locked and returns how many were left.
        // With 10 matches of which 3 are locked, 7 are updated and the result is 3. The
        // subtraction works because the parts of one WITH statement see the same snapshot: the
        // count still finds the updated rows as they were. The condition is pasted twice, so a
        // mark in it would need its value twice.
        return QStringLiteral("WITH hechas AS (UPDATE %1 SET %2 WHERE ctid IN (SELECT ctid FROM %1 WHERE %3 "
                              "FOR UPDATE SKIP LOCKED) RETURNING 1) SELECT (SELECT COUNT(*) FROM %1 WHERE %3) - "
                              "(SELECT COUNT(*) FROM hechas)")
            .arg(tabla, asignacion, condicion);
    }
    void analizarTabla(const Database &db, const QString &nombre) const override
    {
        if (!esIdentificadorSeguro(nombre))
            throw DbError(QStringLiteral("estadísticas de las tablas"), QStringLiteral("nombre de tabla inválido: ") + nombre);
        db.ejecutar(QStringLiteral("ANALYZE ") + nombre, {}, "estadísticas de las tablas");
    }
    void analizarColumnas(const Database &db, const QString &tabla, const QStringList &columnas) const override
    {
        exigirIdentificadores(QStringList(columnas) << tabla, "estadísticas de las tablas");
        if (columnas.isEmpty()) {
            analizarTabla(db, tabla);
            return;
        }
        db.ejecutar(QStringLiteral("ANALYZE ") + tabla + QStringLiteral(" (") + columnas.join(QStringLiteral(", ")) + u')', {},
                    "estadísticas de las tablas");
    }
    QString sinLecturaParalela(const QString &tabla) const override
    {
        return QStringLiteral("ALTER TABLE ") + tabla + QStringLiteral(" SET (parallel_workers = 0)");
    }
    // Only the tables whose rows the loads changed (written, rewritten or
    // deleted) by a tenth or more of the rows their statistics counted, or
    // that never had any: the sample of a table of years of records costs
    // seconds, and a load's month does not change what it says. Rows, not
    // pages: a reload or a purge refills the pages its deletes freed, and
    // statistics that counted an emptied table would stay so.
    void analizarTablas(const Database &db, const QStringList &tablas) const override
    {
        const QStringList cambiadas = tablasPorAnalizar(db, tablas);
        if (!cambiadas.isEmpty())
            db.ejecutar(QStringLiteral("ANALYZE ") + cambiadas.join(QStringLiteral(", ")), {}, "estadísticas de las tablas");
    }
    QStringList tablasPorAnalizar(const Database &db, const QStringList &tablas) const override
    {
        // The names travel in one comma-separated value, so they are checked before it is built. A
        // name that passes but has no table makes the cast to regclass fail.
        for (const QString &t : tablas)
            if (!esIdentificadorSeguro(t))
                throw DbError(QStringLiteral("estadísticas de las tablas"), QStringLiteral("nombre de tabla inválido: ") + t);
        if (tablas.isEmpty())
            return {};
        // The session's counts reach the server's at its next pause between
        // transactions, when asked to (from version 15), and not only once a
        // second: a load's last file is counted too.
        db.ejecutar(QStringLiteral("DO $$ BEGIN IF current_setting('server_version_num')::int >= 150000 THEN "
                                   "PERFORM pg_stat_force_next_flush(); END IF; END $$"),
                    {}, "estadísticas de las tablas");
        // reltuples is the row count of the last statistics. For 1000 rows, 100 changes pass (100
        // * 10 >= 1000) and 99 do not. Asking for more than 0 changes keeps out an untouched empty
        // table, where 0 >= 0 would hold. Where pg_stat_all_tables has no row, the second half is
        // NULL and reltuples alone decides.
        SqlQuery q(db,
                   QStringLiteral("SELECT c.relname FROM pg_class c LEFT JOIN pg_stat_all_tables s ON s.relid = c.oid "
                                  "WHERE c.oid = ANY (CAST(string_to_array(?, ',') AS regclass[])) AND (c.reltuples < 0 "
                                  "OR (s.n_mod_since_analyze > 0 AND s.n_mod_since_analyze * 10 >= c.reltuples))"),
                   "estadísticas de las tablas");
        q.bind(tablas.join(u',')).exec();
        QStringList cambiadas;
        // relname is the catalogue's spelling: a table given as Ventas without quotes comes back
        // as ventas, which matters to a caller that compares the answer with its own list.
        while (q.next())
            cambiadas << q.value(0).toString();
        return cambiadas;
    }
    QString lecturaConsistente() const override
    {
        // Has to come before the first query of its transaction, or PostgreSQL refuses it. From
        // then on the transaction's reads share one snapshot, whatever others commit.
        return QStringLiteral("SET TRANSACTION ISOLATION LEVEL REPEATABLE READ");
    }
    // A sequential scan is never what a look-up by key needs; the planner
    // takes one when it believes a key matches most of the table, as it
    // may of a table whose statistics were taken before a load's rows. The
    // cost a disabled scan carries would make every statement that has no
    // other path (the batch's insert from its copy table) look worth
    // compiling: no JIT either.
    QStringList lecturasPorIndice() const override
    {
        return {QStringLiteral("SET LOCAL enable_seqscan = off"), QStringLiteral("SET LOCAL jit = off")};
    }
    QStringList bucles() const override
    {
        // A pair: the first entry turns nested loops off, the second puts the session's value
        // back. off makes such loops very costly rather than forbidden, so a statement with no
        // other plan still runs.
        return {QStringLiteral("SET LOCAL enable_nestloop = off"), QStringLiteral("SET LOCAL enable_nestloop TO DEFAULT")};
    }
    QString buscarPorFila() const override { return QStringLiteral(" OFFSET 0"); }
    QString distintosSinMayusculas(const QString &expr, const QString &nombre, const QString &resto) const override
    {
        // Two passes: the inner DISTINCT compares plain bytes, which is cheap, and leaves fewer
        // values for the slower ICU comparison of the outer one. 'ANA', 'ANA' and 'Ana' become
        // 'ANA' and 'Ana', then a single value; which spelling is kept is not fixed. resto starts
        // at the FROM clause.
        return QStringLiteral("SELECT DISTINCT (D.V) COLLATE sin_mayusculas AS ") + nombre +
               QStringLiteral(" FROM (SELECT DISTINCT ") + ordenBinario(expr) + QStringLiteral(" AS V ") + resto +
               QStringLiteral(") D");
    }
    // The fence (OFFSET 0) keeps the subquery whole, so that the condition
    // stays tied to the row before it.
    QString unirPorFila(const QString &tabla, const QString &alias, const QString &condicion,
                        bool enOrden = false) const override
    {
        // LATERAL already makes this side wait for the rows it refers to, so enOrden has nothing
        // to add. The alias is used inside and outside, which lets condicion and the rest of the
        // statement name the columns alike.
        Q_UNUSED(enOrden);
        return QStringLiteral(" CROSS JOIN LATERAL (SELECT * FROM ") + tabla + u' ' + alias + QStringLiteral(" WHERE ") +
               condicion + QStringLiteral(" OFFSET 0) ") + alias;
    }
    bool recuerdaUnirPorFila() const override { return true; }
    QString hayPorFila(const QString &tabla, const QString &alias, const QString &condicion) const override
    {
        // LIMIT 1 gives at most one row for a row on the left: with five matches that row still
        // appears once, with none it drops out.
        return QStringLiteral(" CROSS JOIN LATERAL (SELECT 1 AS Hay FROM ") + tabla + u' ' + alias +
               QStringLiteral(" WHERE ") + condicion + QStringLiteral(" LIMIT 1) ") + alias;
    }
    QString unirConsultaPorFila(const QString &consulta, const QString &alias) const override
    {
        return QStringLiteral(" CROSS JOIN LATERAL (") + consulta + QStringLiteral(") ") + alias;
    }
};

// Can be run again: it creates the collations that are missing and leaves the others. When
// pg_collation lists no ICU collation it stops before creating anything.
void PostgresDialect::prepararTextos(const Database &db) const
{
    if (db.escalar(QStringLiteral("SELECT COUNT(*) FROM pg_collation WHERE collprovider = 'i'"), {},
                   "preparación del esquema")
            .toLongLong()
        == 0)
        throw std::runtime_error(
            "el servidor PostgreSQL no tiene ICU, que el programa necesita para comparar los textos sin distinguir "
            "mayúsculas de minúsculas: instale un PostgreSQL compilado con ICU (el de Debian lo trae)");
    // Made where the tables are, once (asked first: the server tells of
    // each one that is already there).
    const struct
    {
        // ks-level2 compares letters and accents but not case: 'José' equals 'JOSÉ' and differs
        // from 'Jose'. PostgreSQL lets texts of different bytes be equal just where deterministic
        // is false. The second collation stays deterministic because coincidePatron matches
        // patterns under it.
        const char *nombre, *sql;
    } colaciones[] = {
        {"sin_mayusculas",
         "CREATE COLLATION sin_mayusculas (provider = icu, locale = 'und-u-ks-level2', deterministic = false)"},
        {"minusculas_icu", "CREATE COLLATION minusculas_icu (provider = icu, locale = 'und')"},
    };
    for (const auto &c : colaciones)
        if (db.escalar(QStringLiteral("SELECT COUNT(*) FROM pg_collation WHERE collname = ? "
                                      "AND collnamespace = (SELECT oid FROM pg_namespace WHERE nspname = current_schema())"),
                       {QString::fromLatin1(c.nombre)}, "preparación del esquema")
                .toLongLong()
            == 0)
            db.ejecutar(QString::fromLatin1(c.sql), {}, "preparación del esquema");
}

// Moves the citext columns of the current schema to the type of tipoTexto. The order is fixed:
// collations, list of columns, views saved and dropped, tables altered, views made again. It opens
// no transaction of its own, so it is the caller's that brings the dropped views back if a step
// throws.
void PostgresDialect::convertirTextos(const Database &db, const std::function<void(const QString &)> &avance) const
{
    prepararTextos(db);
    QList<QPair<QString, QStringList>> tablas;
    {
        SqlQuery q(db,
                   QStringLiteral("SELECT c.relname, a.attname FROM pg_attribute a "
                                  "JOIN pg_class c ON c.oid = a.attrelid JOIN pg_namespace n ON n.oid = c.relnamespace "
                                  "JOIN pg_type t ON t.oid = a.atttypid WHERE n.nspname = current_schema() "
                                  "AND c.relkind IN ('r', 'p') AND t.typname = 'citext' AND a.attnum > 0 "
                                  "AND NOT a.attisdropped ORDER BY c.relname, a.attnum"),
                   "conversión de textos");
        q.exec();
        while (q.next()) {
            const QString tabla = q.value(0).toString(), columna = q.value(1).toString();
            // The grouping leans on ORDER BY c.relname: a table's rows come together, so comparing
            // with the last entry is enough. (clientes, nombre), (clientes, ciudad), (ventas,
            // nota) give two entries.
            if (tablas.isEmpty() || tablas.last().first != tabla)
                tablas.append({tabla, {}});
            tablas.last().second << columna;
        }
    }
    if (tablas.isEmpty())
        return;
    auto seguro = [](const QString &nombre) -> QString {
        if (!esIdentificadorSeguro(nombre))
            throw std::runtime_error(
                QStringLiteral("el nombre «%1» no se puede convertir").arg(nombre).toUtf8().toStdString());
        return u'"' + nombre + u'"';
    };
    // Views pin the types of the columns they read: they are taken down
    // and made again, in the order they were made, over the new columns.
    QList<QPair<QString, QString>> vistas;
    {
        SqlQuery q(db,
                   QStringLiteral("SELECT c.relname, pg_get_viewdef(c.oid) FROM pg_class c "
                                  "JOIN pg_namespace n ON n.oid = c.relnamespace "
                                  "WHERE n.nspname = current_schema() AND c.relkind = 'v' ORDER BY c.oid"),
                   "conversión de textos");
        q.exec();
        while (q.next())
            vistas.append({seguro(q.value(0).toString()), q.value(1).toString()});
    }
    // Dropped from last to first: a view that reads an earlier one has to go before it, as DROP
    // VIEW without CASCADE refuses while another view depends on it.
    for (qsizetype i = vistas.size() - 1; i >= 0; --i)
        db.ejecutar(QStringLiteral("DROP VIEW ") + vistas[i].first, {}, "conversión de textos");
    for (qsizetype i = 0; i < tablas.size(); ++i) {
        if (avance)
            avance(QStringLiteral("Convirtiendo los textos de la tabla %1 (%2 de %3)...")
                       .arg(tablas[i].first)
                       .arg(i + 1)
                       .arg(tablas.size()));
        QStringList cambios;
        for (const QString &c : std::as_const(tablas[i].second))
            cambios << QStringLiteral("ALTER COLUMN ") + seguro(c) + QStringLiteral(" TYPE ") + tipoTexto(0);
        // One ALTER TABLE takes the table's columns together, so the table is gone over once and
        // not once per column.
        db.ejecutar(QStringLiteral("ALTER TABLE ") + seguro(tablas[i].first) + u' ' + cambios.join(QStringLiteral(", ")),
                    {}, "conversión de textos");
    }
    for (const auto &[nombre, definicion] : std::as_const(vistas))
        db.ejecutar(QStringLiteral("CREATE VIEW ") + nombre + QStringLiteral(" AS ") + definicion, {},
                    "conversión de textos");
}

// limitar and crearTablaComo edit the text of the select they receive, because TOP and INTO stand
// inside it, so they depend on how that select is written.
class SqlServerDialect final : public Dialect
{
public:
    SqlServerDialect() : Dialect(std::make_unique<CerrojosSqlServer>(), std::make_unique<ClasificadorFallas>()) {}
    Producto producto() const override { return Producto::SqlServer; }
    QString nombre() const override { return QStringLiteral("SQL Server"); }
    QString tipoTexto(int longitud) const override
    {
        return longitud > 0 && longitud <= 8000 ? QStringLiteral("VARCHAR(%1)").arg(longitud)
                                                : QStringLiteral("VARCHAR(MAX)");
    }
    QString tipoReal() const override { return QStringLiteral("FLOAT"); }
    QString tipoFecha() const override { return QStringLiteral("DATE"); }
    QString tipoFechaHora() const override { return QStringLiteral("DATETIME"); }
    QString tipoBooleano() const override { return QStringLiteral("SMALLINT"); }
    QString columnaIdentidad() const override { return QStringLiteral("BIGINT IDENTITY(1,1) PRIMARY KEY"); }
    QString numeroDeFila() const override
    {
        // ROW_NUMBER demands an ORDER BY; the constant subquery satisfies it without a sort and
        // leaves the order of the numbers unspecified.
        return QStringLiteral("ROW_NUMBER() OVER (ORDER BY (SELECT NULL))");
    }
    QString fechaActual() const override { return QStringLiteral("CAST(GETDATE() AS DATE)"); }
    QString fechaHoraActual() const override { return QStringLiteral("GETDATE()"); }
    QString anio(const QString &e) const override { return QStringLiteral("YEAR(") + e + u')'; }
    QString mes(const QString &e) const override { return QStringLiteral("MONTH(") + e + u')'; }
    QString subcadena(const QString &e, const QString &i, const QString &l) const override
    {
        return QStringLiteral("SUBSTRING(") + e + u',' + i + u',' + l + u')';
    }
    QString concatenar(const QStringList &p) const override { return u'(' + p.join(QLatin1String(" + ")) + u')'; }
    QString longitud(const QString &e) const override { return QStringLiteral("LEN(") + e + u')'; }
    QString borrarIndice(const QString &nombre, const QString &tabla) const override
    {
        return QStringLiteral("DROP INDEX ") + nombre + QStringLiteral(" ON ") + tabla;
    }
    // LTRIM takes no characters before SQL Server 2022.
    QString sinCerosIzquierda(const QString &e) const override
    {
        // Finds the first character other than 0 and cuts from there. For '00120', PATINDEX over
        // '00120.' gives 3 and the cut '120'. The added point makes sure something is found:
        // '000.' gives 4, past the end of '000', hence an empty text.
        return QStringLiteral("SUBSTRING(") + e + QStringLiteral(", PATINDEX('%[^0]%', ") + e
               + QStringLiteral(" + '.'), LEN(") + e + QStringLiteral(") + 1)");
    }
    QString idFila(const QString &alias) const override { return alias + QStringLiteral(".%%physloc%%"); }
    QString diasEntre(const QString &a, const QString &b) const override
    {
        return QStringLiteral("DATEDIFF(dd, ") + a + QStringLiteral(", ") + b + u')';
    }
    QString fechaComoTexto(const QString &e) const override { return QStringLiteral("CONVERT(VARCHAR(10), ") + e + QStringLiteral(", 103)"); }
    QString ordenBinario(const QString &e) const override
    {
        return u'(' + e + QStringLiteral(") COLLATE Latin1_General_BIN2");
    }
    QString limitar(const QString &select, int n) const override
    {
        QString s = select;
        // Overwrites the first seven characters, so the select must begin with SELECT and one
        // space. "SELECT a FROM t" with 5 becomes "SELECT TOP 5 a FROM t".
        return s.replace(0, 7, QStringLiteral("SELECT TOP %1 ").arg(n));
    }
    QString crearTablaComo(const QString &n, const QString &s, bool temporal) const override
    {
        const QString destino = temporal ? u'#' + n : n;
        QString sel = s;
        // INTO goes before the first FROM that has a space on either side, or at the end when
        // there is none: "SELECT a FROM t" gives "SELECT a INTO #n FROM t". That FROM has to be
        // the main one, not one of a subquery among the selected columns.
        const qsizetype from = sel.indexOf(QLatin1String(" FROM "), 0, Qt::CaseInsensitive);
        return sel.insert(from < 0 ? sel.size() : from, QStringLiteral(" INTO ") + destino);
    }
    QString crearTablaTemporal(const QString &n, const QString &c) const override
    {
        return QStringLiteral("CREATE TABLE #") + n + QStringLiteral(" (") + c + u')';
    }
    QString borrarTablaSiExiste(const QString &n) const override
    {
        return QStringLiteral("IF OBJECT_ID('") + n + QStringLiteral("') IS NOT NULL DROP TABLE ") + n;
    }
    QString consultaFechaServidor() const override { return QStringLiteral("Select getdate()"); }
    // At most 1000 rows and 2100 values per statement.
    int filasPorInsercion(int columnas) const override { return qBound(1, 2000 / qMax(1, columnas), 1000); }
    QString crearPuntoGuardado(const QString &n) const override { return QStringLiteral("SAVE TRANSACTION ") + n; }
    // SQL Server has no release of a savepoint; the empty text means there is nothing to run.
    QString liberarPuntoGuardado(const QString &) const override { return {}; }
    // With the name it goes back to the savepoint and the transaction stays open; without it the
    // whole transaction would be undone.
    QString volverAPuntoGuardado(const QString &n) const override { return QStringLiteral("ROLLBACK TRANSACTION ") + n; }
    // Conversion and constraint errors may doom the transaction.
    bool fallaAnulaTransaccion() const override { return true; }
};

// Oracle's DATE holds a time of day down to the second, so it serves for dates and timestamps
// alike, and fechaActual and diasEntre cut it to the day with TRUNC.
class OracleDialect final : public Dialect
{
public:
    OracleDialect() : Dialect(std::make_unique<ProveedorCerrojos>(), std::make_unique<ClasificadorFallas>()) {}
    Producto producto() const override { return Producto::Oracle; }
    QString nombre() const override { return QStringLiteral("Oracle"); }
    QString tipoTexto(int longitud) const override
    {
        return QStringLiteral("VARCHAR2(%1)").arg(longitud > 0 && longitud <= 4000 ? longitud : 4000);
    }
    QString tipoEntero() const override { return QStringLiteral("NUMBER(10)"); }
    QString tipoEnteroLargo() const override { return QStringLiteral("NUMBER(19)"); }
    // ROWNUM is given before an ORDER BY of the same query level is applied, so it does not number
    // rows in sorted order.
    QString numeroDeFila() const override { return QStringLiteral("ROWNUM"); }
    QString tipoNumerico(int p, int s) const override { return QStringLiteral("NUMBER(%1,%2)").arg(p).arg(s); }
    QString tipoReal() const override { return QStringLiteral("BINARY_DOUBLE"); }
    QString tipoFecha() const override { return QStringLiteral("DATE"); }
    QString tipoFechaHora() const override { return QStringLiteral("DATE"); }
    QString tipoHora() const override { return QStringLiteral("VARCHAR2(5)"); }
    QString tipoBooleano() const override { return QStringLiteral("NUMBER(5)"); }
    QString columnaIdentidad() const override
    {
        return QStringLiteral("NUMBER(19) GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY");
    }
    QString fechaActual() const override { return QStringLiteral("TRUNC(SYSDATE)"); }
    QString fechaHoraActual() const override { return QStringLiteral("SYSDATE"); }
    QString anio(const QString &e) const override { return QStringLiteral("EXTRACT(YEAR FROM ") + e + u')'; }
    QString mes(const QString &e) const override { return QStringLiteral("EXTRACT(MONTH FROM ") + e + u')'; }
    QString diasEntre(const QString &a, const QString &b) const override
    {
        return QStringLiteral("(TRUNC(") + b + QStringLiteral(") - TRUNC(") + a + QStringLiteral("))");
    }
    QString fechaComoTexto(const QString &e) const override { return QStringLiteral("TO_CHAR(") + e + QStringLiteral(", 'DD/MM/YYYY')"); }
    QString ordenBinario(const QString &e) const override
    {
        return QStringLiteral("NLSSORT(") + e + QStringLiteral(", 'NLS_SORT=BINARY')");
    }
    QString nulosPrimero(const QString &item) const override { return item + QStringLiteral(" NULLS FIRST"); }
    QString nulosAlFinal(const QString &item) const override { return item + QStringLiteral(" NULLS LAST"); }
    QString limitar(const QString &select, int n) const override
    {
        // The select is wrapped so that its ORDER BY is done before the cut; ROWNUM beside the
        // ORDER BY would take n rows first and sort those.
        return QStringLiteral("SELECT * FROM (") + select + QStringLiteral(") WHERE ROWNUM <= %1").arg(n);
    }
    QString crearTablaTemporal(const QString &n, const QString &c) const override
    {
        // The definition is permanent and seen by other sessions; the rows are private to the
        // session. ON COMMIT PRESERVE ROWS keeps them past a commit.
        return QStringLiteral("CREATE GLOBAL TEMPORARY TABLE ") + n + QStringLiteral(" (") + c
               + QStringLiteral(") ON COMMIT PRESERVE ROWS");
    }
    QString crearTablaComo(const QString &n, const QString &s, bool temporal) const override
    {
        return QStringLiteral("CREATE ") + (temporal ? QStringLiteral("GLOBAL TEMPORARY ") : QString())
               + QStringLiteral("TABLE ") + n + (temporal ? QStringLiteral(" ON COMMIT PRESERVE ROWS") : QString())
               + QStringLiteral(" AS ") + s;
    }
    QString borrarTablaSiExiste(const QString &n) const override
    {
        // DROP raises an error for a missing table. The block swallows it along with other
        // failures of the drop, so the caller gets no sign of a table that stayed. Like other DDL
        // in Oracle, the DROP commits the open transaction.
        return QStringLiteral("BEGIN EXECUTE IMMEDIATE 'DROP TABLE ") + n
               + QStringLiteral("'; EXCEPTION WHEN OTHERS THEN NULL; END;");
    }
    // No partial indexes: the index holds every row.
    QString crearIndiceParcial(const QString &nombre, const QString &tabla, const QStringList &columnas,
                               const QString &) const override
    {
        return QStringLiteral("CREATE INDEX ") + nombre + QStringLiteral(" ON ") + tabla + QStringLiteral(" (") +
               columnas.join(QLatin1String(", ")) + u')';
    }
    QString consultaFechaServidor() const override { return QStringLiteral("Select SysDate From Dual"); }
};

} // namespace

Dialect::Dialect(std::unique_ptr<ProveedorCerrojos> cerrojos, std::unique_ptr<ClasificadorFallas> fallas)
    : m_cerrojos(std::move(cerrojos)), m_fallas(std::move(fallas))
{
}

Dialect::~Dialect() = default;

std::unique_ptr<Dialect> Dialect::crear(Producto p)
{
    switch (p) {
    case Producto::SQLite:
        return std::make_unique<SqliteDialect>();
    case Producto::PostgreSQL:
        return std::make_unique<PostgresDialect>();
    case Producto::SqlServer:
        return std::make_unique<SqlServerDialect>();
    case Producto::Oracle:
        return std::make_unique<OracleDialect>();
    }
    // Reached only by a value that is none of the four cases, such as a number cast to Producto;
    // it gets SQLite rather than a null pointer.
    return std::make_unique<SqliteDialect>();
}

QString Dialect::tipoNumerico(int precision, int escala) const
{
    return QStringLiteral("NUMERIC(%1,%2)").arg(precision).arg(escala);
}

QString Dialect::tipoHora() const
{
    return QStringLiteral("VARCHAR(5)");
}

QString Dialect::subcadena(const QString &expr, const QString &inicio, const QString &largo) const
{
    return QStringLiteral("SUBSTR(") + expr + u',' + inicio + u',' + largo + u')';
}

QString Dialect::coincidePatron(const QString &expr, QChar escape) const
{
    // The one mark is for the pattern. Whoever binds it has to put escape before a % or _ meant
    // literally, or it acts as a wildcard.
    return expr + QStringLiteral(" LIKE ? ESCAPE '") + escape + u'\'';
}

QString Dialect::concatenar(const QStringList &partes) const
{
    return u'(' + partes.join(QLatin1String(" || ")) + u')';
}

QString Dialect::limitar(const QString &select, int n) const
{
    return select + QStringLiteral(" LIMIT %1").arg(n);
}

QString Dialect::crearTablaComo(const QString &nombre, const QString &select, bool temporal) const
{
    return QStringLiteral("CREATE ") + (temporal ? QStringLiteral("TEMPORARY ") : QString()) + QStringLiteral("TABLE ")
           + nombre + QStringLiteral(" AS ") + select;
}

void Dialect::ejecutarCrearTablaComo(const Database &db, const QString &nombre, const QString &select,
                                     const QVariantList &valores, bool temporal) const
{
    if (valores.isEmpty()) {
        db.ejecutar(crearTablaComo(nombre, select, temporal), {}, "tabla de trabajo");
        analizarTabla(db, nombre);
        return;
    }
    // Servers do not prepare CREATE TABLE AS: take the shape from the query
    // itself, create the table, then insert with the values bound.
    QStringList columnas;
    {
        // 1 = 0 gives the columns without rows. The values are still bound, as the marks are in
        // the text, and the derived table has an alias because some servers demand one.
        SqlQuery forma(db, QStringLiteral("SELECT * FROM (") + select + QStringLiteral(") forma WHERE 1 = 0"),
                       "tabla de trabajo");
        forma.bindTodos(valores).exec();
        const QSqlRecord r = forma.record();
        for (int i = 0; i < r.count(); ++i) {
            QString tipo;
            // The driver's type for a column picks the dialect's. UInt goes with the long integers
            // because values above 2,147,483,647 do not fit a signed 32-bit column; a type not
            // listed, a time of day for instance, becomes text without a length.
            switch (r.field(i).metaType().id()) {
            case QMetaType::Int:
            case QMetaType::Short:
            case QMetaType::Bool:
                tipo = tipoEntero();
                break;
            case QMetaType::LongLong:
            case QMetaType::ULongLong:
            case QMetaType::UInt:
                tipo = tipoEnteroLargo();
                break;
            case QMetaType::Double:
            case QMetaType::Float:
                tipo = tipoReal();
                break;
            case QMetaType::QDate:
                tipo = tipoFecha();
                break;
            case QMetaType::QDateTime:
                tipo = tipoFechaHora();
                break;
            default:
                tipo = tipoTexto(0);
                break;
            }
            // The name is written without quotes, so a computed column of the select needs an
            // alias that is a plain identifier.
            columnas << r.fieldName(i) + u' ' + tipo;
        }
    }
    const QString ddl = columnas.join(QLatin1String(", "));
    db.ejecutar(temporal ? crearTablaTemporal(nombre, ddl) : QStringLiteral("CREATE TABLE ") + nombre + QStringLiteral(" (") + ddl + u')',
                {}, "tabla de trabajo");
    // The second use of valores, after the shape query. Columns pair up by position, which fits
    // because the table was made from the same select.
    db.ejecutar(QStringLiteral("INSERT INTO ") + nombre + u' ' + select, valores, "tabla de trabajo");
    analizarTabla(db, nombre);
}

QString Dialect::crearIndiceParcial(const QString &nombre, const QString &tabla, const QStringList &columnas,
                                   const QString &condicion) const
{
    // CREATE INDEX takes no bound values, so condicion carries its literals. The planner uses such
    // an index for queries whose own WHERE implies the condition.
    return QStringLiteral("CREATE INDEX ") + nombre + QStringLiteral(" ON ") + tabla + QStringLiteral(" (") +
           columnas.join(QLatin1String(", ")) + QStringLiteral(") WHERE ") + condicion;
}

QString Dialect::crearTablaTemporal(const QString &nombre, const QString &columnas) const
{
    return QStringLiteral("CREATE TEMPORARY TABLE ") + nombre + QStringLiteral(" (") + columnas + u')';
}

QString Dialect::borrarTablaSiExiste(const QString &nombre) const
{
    return QStringLiteral("DROP TABLE IF EXISTS ") + nombre;
}

QVariant Dialect::valorFecha(const QDate &d) const
{
    return d.isValid() ? QVariant(d) : QVariant(QMetaType(QMetaType::QDate));
}

QVariant Dialect::valorFechaHora(const QDateTime &dt) const
{
    return dt.isValid() ? QVariant(dt) : QVariant(QMetaType(QMetaType::QDateTime));
}

// Accepts a date, a timestamp, which is cut to its day, or text as SQLite stores it. NULL and text
// in another form give an invalid QDate.
QDate Dialect::leerFecha(const QVariant &v) const
{
    if (v.isNull())
        return {};
    if (v.metaType().id() == QMetaType::QDate)
        return v.toDate();
    if (v.metaType().id() == QMetaType::QDateTime)
        return v.toDateTime().date();
    const QString s = v.toString().trimmed();
    // The stored form "yyyy-MM-dd" read by hand: the format parser costs more
    // than a whole export line.
    if (s.size() >= 10 && s.at(4) == u'-' && s.at(7) == u'-') {
        // "2021-12-01 00:00:00" is read as 4 digits from position 0, 2 from 5 and 2 from 8, giving
        // 2021, 12 and 1; what follows the tenth character is ignored.
        int campos[3] = {0, 0, 0};
        const int inicio[3] = {0, 5, 8}, largo[3] = {4, 2, 2};
        bool digitos = true;
        for (int k = 0; k < 3 && digitos; ++k)
            for (int i = inicio[k]; i < inicio[k] + largo[k]; ++i) {
                const char16_t c = s.at(i).unicode();
                if (c < u'0' || c > u'9') {
                    digitos = false;
                    break;
                }
                campos[k] = campos[k] * 10 + (c - u'0');
            }
        // Eight digits in place settle the matter: "2021-13-01" returns an invalid QDate from here
        // and is not tried again below.
        if (digitos)
            return QDate(campos[0], campos[1], campos[2]);
    }
    return QDate::fromString(s.left(10), QStringLiteral("yyyy-MM-dd"));
}

// Text is tried from the most to the least exact form. NULL, or text in none of them, gives an
// invalid QDateTime; a bare date counts as the start of its day.
QDateTime Dialect::leerFechaHora(const QVariant &v) const
{
    if (v.isNull())
        return {};
    if (v.metaType().id() == QMetaType::QDateTime)
        return v.toDateTime();
    if (v.metaType().id() == QMetaType::QDate)
        return v.toDate().startOfDay();
    QString s = v.toString().trimmed();
    s.replace(u'T', u' ');
    // left(19) drops fractions and a zone suffix, so "2021-12-01 10:30:00.250" is read as
    // 10:30:00, in local time.
    QDateTime dt = QDateTime::fromString(s.left(19), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!dt.isValid())
        dt = QDateTime::fromString(s.left(16), QStringLiteral("yyyy-MM-dd HH:mm"));
    if (!dt.isValid()) {
        const QDate d = QDate::fromString(s.left(10), QStringLiteral("yyyy-MM-dd"));
        if (d.isValid())
            dt = d.startOfDay();
    }
    return dt;
}

} // namespace norvane
