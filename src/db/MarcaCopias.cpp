#include "db/MarcaCopias.h"

#include "db/CerrojosPostgres.h"
#include "db/CopiaPostgres.h"
#include "db/CopiaVigente.h"
#include "db/Dialect.h"
#include "db/FilasValidacion.h"

namespace norvane {

QString claveTurnoFacturas()
{
    return QStringLiteral("FACTURAS");
}

QString claveTurnoPrestador(const QString &codigoPrestador)
{
    return claveTurnoFacturas() + u' ' + codigoPrestador.trimmed().toUpper();
}

namespace {

const QString kTabla = QStringLiteral("Rips_Servicios_Facturados");

// The copies of the invoice of `fila` (NEW, OLD or a key's row) under
// alias `a`: the invoice's index, led by the number, serves it.
QString deLaFactura(const QString &a, const QString &fila)
{
    return QStringLiteral("%1.Num_Factura = %2.Num_Factura AND %1.Cod_IPS = %2.Cod_IPS").arg(a, fila);
}

// Whether the invoice of `fila` (NEW or the updated row) has another copy:
// a validate-only row is none.
QString otraCopia(const Dialect &d, const QString &fila)
{
    return QStringLiteral("EXISTS (SELECT 1 FROM Rips_Servicios_Facturados O WHERE %1 AND %2 AND %3 <> %4)")
        .arg(deLaFactura(QStringLiteral("O"), fila), sinFilasValidacion(QStringLiteral("O")),
             d.idFila(QStringLiteral("O")), d.idFila(fila));
}

// The UPDATE that ranks afresh the rows of Rips_Servicios_Facturados that
// `filas` selects under alias S (a FROM clause and its WHERE), every copy
// of each invoice they hold: the first in the order of copies is the
// current one, 3 (0 where it is alone), the others 1, or 2 in its
// remission; a validate-only row is no copy (0). Conditions may follow,
// with AND.
QString reordenar(const Dialect &d, const QString &filas)
{
    const QString valida = QStringLiteral("CASE WHEN ") + sinFilasValidacion(QStringLiteral("S")) +
                           QStringLiteral(" THEN 1 ELSE 0 END");
    const QString grupo = QStringLiteral("S.Cod_IPS, S.Num_Factura, ") + valida;
    return QStringLiteral("UPDATE Rips_Servicios_Facturados SET Copia_Reemplazada = X.Nueva FROM (SELECT Y.Id, "
                          "CASE WHEN Y.Valida = 0 THEN 0 WHEN Y.Orden = 1 THEN CASE WHEN Y.Copias > 1 THEN 3 ELSE 0 "
                          "END WHEN Y.Remision = Y.Vigente THEN 2 ELSE 1 END AS Nueva FROM (SELECT ") +
           d.idFila(QStringLiteral("S")) + QStringLiteral(" AS Id, S.Remision, ") + valida +
           QStringLiteral(" AS Valida, ROW_NUMBER() OVER W AS Orden, COUNT(*) OVER (PARTITION BY ") + grupo +
           QStringLiteral(") AS Copias, FIRST_VALUE(S.Remision) OVER W AS Vigente ") + filas +
           QStringLiteral(" WINDOW W AS (PARTITION BY ") + grupo + QStringLiteral(" ORDER BY ") +
           ordenCopias(d, QStringLiteral("S")) + QStringLiteral(")) Y) X WHERE ") + d.idFila(kTabla) +
           QStringLiteral(" = X.Id AND Copia_Reemplazada <> X.Nueva");
}

// --- Every copy of one invoice ranked afresh in place, each row's flag
// asked of the invoice's copies once (SQLite's triggers, and the engines
// not tried here, on every write).

// The flag's value, for the row of Rips_Servicios_Facturados being
// updated, among the copies of the invoice `ips`, `factura` (expressions
// that do not name the updated row); see CopiaVigente.h.
QString marcaDeCopia(const Dialect &d, const QString &ips, const QString &factura)
{
    const QString copias = QStringLiteral(" FROM Rips_Servicios_Facturados L WHERE L.Cod_IPS = %1 AND L.Num_Factura = "
                                          "%2 AND ")
                               .arg(ips, factura) +
                           sinFilasValidacion(QStringLiteral("L"));
    const auto vigente = [&](const QString &columna) -> QString {
        return u'(' +
               d.limitar(QStringLiteral("SELECT ") + columna + copias + QStringLiteral(" ORDER BY ") +
                             ordenCopias(d, QStringLiteral("L")),
                         1) +
               u')';
    };
    return QStringLiteral("CASE WHEN NOT ") + sinFilasValidacion(kTabla) + QStringLiteral(" THEN 0 WHEN ") +
           d.idFila(kTabla) + QStringLiteral(" = ") + vigente(d.idFila(QStringLiteral("L"))) +
           QStringLiteral(" THEN CASE WHEN (SELECT COUNT(*)") + copias +
           QStringLiteral(") > 1 THEN 3 ELSE 0 END WHEN ") + kTabla + QStringLiteral(".Remision = ") +
           vigente(QStringLiteral("L.Remision")) + QStringLiteral(" THEN 2 ELSE 1 END");
}

// The UPDATE that sets the flag of every copy of the invoice `ips`,
// `factura`, writing only the rows whose flag changes, where `si` (a
// condition that names no copy) holds.
QString marcarFactura(const Dialect &d, const QString &ips, const QString &factura,
                      const QString &si = QStringLiteral("1 = 1"))
{
    const QString marca = marcaDeCopia(d, ips, factura);
    return QStringLiteral("UPDATE Rips_Servicios_Facturados SET Copia_Reemplazada = %1 WHERE %4 AND Cod_IPS = %2 AND "
                          "Num_Factura = %3 AND Copia_Reemplazada <> %1")
        .arg(marca, ips, factura, si);
}

// The same for the invoice of `fila` (NEW or OLD).
QString marcarFacturaDe(const Dialect &d, const QString &fila, const QString &si = QStringLiteral("1 = 1"))
{
    return marcarFactura(d, fila + QStringLiteral(".Cod_IPS"), fila + QStringLiteral(".Num_Factura"), si);
}

// --- SQLite: triggers per row. A trigger's whole program is set up for
// every row it fires on, so each is kept to what its own rows need, and
// a sort never runs in one.

// The trigger `nombre` on `evento`, when `cuando`, running `sentencias`.
QString disparadorSqlite(const QString &nombre, const QString &evento, const QString &cuando,
                         const QStringList &sentencias)
{
    return QStringLiteral("CREATE TRIGGER %1 %2 ON Rips_Servicios_Facturados WHEN %3 BEGIN ").arg(nombre, evento, cuando) +
           sentencias.join(QStringLiteral("; ")) + QStringLiteral("; END");
}

// The current copy of the invoice of `fila` (its engine's row) among the
// others: the one marked so, found by the index of the marked ones, or
// else the invoice's only other copy where it is unmarked; NULL where
// there is none. The only copy is told from the first two others alone:
// a trigger's statement asks again after its first row changed the old
// current copy, and reading every copy then made each new one cost as
// many as the invoice had. SQLite takes a partial index only for a query
// that names its condition.
QString vigenteDe(const Dialect &d, const QString &fila)
{
    const QString otra = QStringLiteral(" AND V.rowid <> ") + d.idFila(fila);
    const QString id = d.idFila(QStringLiteral("V"));
    return QStringLiteral("COALESCE((") +
           d.limitar(QStringLiteral("SELECT ") + id + QStringLiteral(" FROM Rips_Servicios_Facturados V WHERE ") +
                         deLaFactura(QStringLiteral("V"), fila) +
                         QStringLiteral(" AND V.Copia_Reemplazada IN (2, 3) AND V.Copia_Reemplazada = 3") + otra,
                     1) +
           QStringLiteral("), (SELECT CASE WHEN COUNT(*) = 1 AND MIN(X.Marca) = 0 THEN MIN(X.Id) END FROM (") +
           d.limitar(QStringLiteral("SELECT ") + id + QStringLiteral(" AS Id, V.Copia_Reemplazada AS Marca FROM "
                                                                   "Rips_Servicios_Facturados V WHERE ") +
                         deLaFactura(QStringLiteral("V"), fila) + QStringLiteral(" AND ") +
                         sinFilasValidacion(QStringLiteral("V")) + otra,
                     2) +
           QStringLiteral(") X))");
}

// A copy a load stored (NEW, its flag 0) beside others of its invoice: it
// is compared with the current copy alone, which it replaces or by which
// it is replaced (altaSqlite); when it becomes current, the replaced
// copies of its remission count with it, and those of the one before no
// longer do (remisionSqlite). Each of the two triggers works out on its own
// whether the new copy wins, so either may fire first. An invoice left
// without a current copy (flags written by hand) takes the new one.
struct CopiaNueva
{
    // The current copy among the others (none where it has none).
    QString vigente;
    // Whether the new copy comes before it, or there is none.
    QString gana;
};

CopiaNueva copiaNueva(const Dialect &d)
{
    CopiaNueva c;
    c.vigente = vigenteDe(d, QStringLiteral("NEW"));
    // Compared field by field: a sort costs more than all the rest.
    c.gana = QStringLiteral("NOT EXISTS (SELECT 1 FROM Rips_Servicios_Facturados C WHERE C.rowid = %1 AND NOT %2)")
                 .arg(c.vigente, copiaAntes(d, QStringLiteral("NEW"), QStringLiteral("C")));
    return c;
}

// One statement: each statement of a trigger takes room for every column
// and index of the table, made for every row it fires on.
QString altaSqlite(const Dialect &d)
{
    const CopiaNueva c = copiaNueva(d);
    return QStringLiteral("UPDATE Rips_Servicios_Facturados SET Copia_Reemplazada = CASE WHEN rowid = NEW.rowid THEN "
                          "CASE WHEN %1 THEN 3 WHEN (SELECT C.Remision FROM Rips_Servicios_Facturados C WHERE C.rowid "
                          "= %2) = NEW.Remision THEN 2 ELSE 1 END WHEN %1 THEN CASE WHEN Remision = NEW.Remision THEN "
                          "2 ELSE 1 END ELSE 3 END WHERE rowid = NEW.rowid OR rowid = %2")
        .arg(c.gana, c.vigente);
}

QString remisionSqlite(const Dialect &d)
{
    const CopiaNueva c = copiaNueva(d);
    const QString nueva = QStringLiteral("(SELECT N.Copia_Reemplazada FROM Rips_Servicios_Facturados N WHERE N.rowid = "
                                         "NEW.rowid)");
    // The rows to turn, each found by the index of its own flag: an OR of
    // the two read every copy of the invoice. The remission's replaced
    // copies asked of their own index: most remissions hold none of the
    // invoice.
    return QStringLiteral("UPDATE Rips_Servicios_Facturados SET Copia_Reemplazada = 3 - Copia_Reemplazada WHERE rowid IN "
                          "(SELECT G.rowid FROM Rips_Servicios_Facturados G WHERE G.Num_Factura = NEW.Num_Factura AND "
                          "G.Cod_IPS = NEW.Cod_IPS AND G.Copia_Reemplazada IN (2, 3) AND G.Copia_Reemplazada = 2 AND "
                          "CASE WHEN G.Remision = NEW.Remision THEN 2 ELSE 1 END = 1 UNION ALL SELECT R.rowid FROM %3 "
                          "WHERE R.Remision = NEW.Remision AND R.Cod_IPS = NEW.Cod_IPS AND R.Num_Factura = "
                          "NEW.Num_Factura AND R.Copia_Reemplazada = 1) AND (%1 = 3 OR (%1 = 0 AND %2))")
        .arg(nueva, c.gana, d.leidaPorIndice(kTabla, QStringLiteral("R"), QStringLiteral("IX_Rips_Facturas_Reemplazadas")));
}

// The columns whose change may change which copy is current, and the
// condition that an update changed one of them (or the letter's being a
// validate-only row).
const QString kColumnasOrden = QStringLiteral("Cod_IPS, Num_Factura, Remision, Tipo_RIPS, Fecha_Sistema, "
                                              "Neto_Pagar_Contratante, Copago");

QString cambioDeOrden(const QString &distinto)
{
    QStringList c;
    for (const char *col : {"Cod_IPS", "Num_Factura", "Remision", "Fecha_Sistema", "Neto_Pagar_Contratante", "Copago"})
        c << QStringLiteral("OLD.%1 %2 NEW.%1").arg(QLatin1String(col), distinto);
    c << QStringLiteral("%1 %2 %3").arg(sinFilasValidacion(QStringLiteral("OLD")), distinto,
                                        sinFilasValidacion(QStringLiteral("NEW")));
    return c.join(QStringLiteral(" OR "));
}

// --- PostgreSQL: a trigger per statement for inserts and deletes.

// The invoices' turn of the providers of the rows of `filas` (a transition
// table, or VALUES under alias F with a column Cod_IPS) that are copies,
// for the transaction: at once for a load, which holds it already.
QString turnoPostgres(const QString &filas)
{
    const QString espacio = QString::number(CerrojosPostgres::espacio(EspacioCerrojo::Facturas));
    return QStringLiteral("IF EXISTS (SELECT 1 FROM %1 WHERE %2) THEN PERFORM Rips_Esperar_Turno(%3, "
                          "hashtext('%4'::text COLLATE \"C\"), true); PERFORM Rips_Esperar_Turno(%3, hashtext(K.Clave), "
                          "false) FROM (SELECT DISTINCT ('%5' || upper(btrim(F.Cod_IPS::text COLLATE \"C\"))) COLLATE "
                          "\"C\" AS Clave FROM %1 WHERE %2) K ORDER BY K.Clave; END IF; ")
        .arg(filas, sinFilasValidacion(QStringLiteral("F")), espacio, claveTurnoFacturas(),
             claveTurnoPrestador(QString()));
}

// Takes one key of the invoices' turn (shared or not) for the transaction.
// A write from an SQL tool reaches its trigger holding the rows it changed:
// a load that holds the turn and comes to one of those rows would wait for
// it while the write waited for the turn, and the server, finding the two
// at its own time, could stop the load and roll back its whole file. So the
// write asks for the turn again and again, and gives way (its statement
// fails as a deadlock) as soon as whoever holds the turn waits for it,
// however many sessions lie between; the statement's lock_timeout holds as
// for any lock. A key of no provider (NULL) is no turn, as for the server's
// own lock functions.
QString esperarTurnoPostgres()
{
    return QStringLiteral(
        "CREATE OR REPLACE FUNCTION Rips_Esperar_Turno(espacio integer, clave integer, compartida boolean) RETURNS "
        "void LANGUAGE plpgsql STRICT AS $cuerpo$ DECLARE limite interval := NULLIF(current_setting('lock_timeout'), "
        "'0')::interval; inicio timestamptz := clock_timestamp(); BEGIN LOOP IF compartida THEN EXIT WHEN "
        "pg_try_advisory_xact_lock_shared(espacio, clave); ELSE EXIT WHEN pg_try_advisory_xact_lock(espacio, clave); "
        "END IF; IF EXISTS (WITH RECURSIVE B (Pid) AS (SELECT L.pid FROM pg_locks L WHERE L.locktype = 'advisory' "
        "AND L.granted AND L.database = (SELECT D.oid FROM pg_database D WHERE D.datname = current_database()) AND "
        "L.classid = espacio::oid AND L.objid = clave::oid AND L.objsubid = 2 UNION SELECT unnest(pg_blocking_pids("
        "B.Pid)) FROM B) SELECT 1 FROM B WHERE B.Pid = pg_backend_pid()) THEN RAISE EXCEPTION 'deadlock detected' "
        "USING ERRCODE = '40P01', DETAIL = 'Una carga que almacena facturas espera filas que esta sentencia "
        "cambió: la sentencia le cede el paso.'; END IF; IF limite IS NOT NULL AND clock_timestamp() - inicio >= limite THEN "
        "RAISE EXCEPTION 'canceling statement due to lock timeout' USING ERRCODE = '55P03'; END IF; PERFORM "
        "pg_sleep(0.02); END LOOP; END $cuerpo$");
}

// A statement-level function over the transition table `tabla`;
// `declarar` and `alEntrar`, where given, its variables and what it does
// before anything else.
QString funcionPostgres(const QString &nombre, const QString &tabla, const QString &cuerpoSql,
                        const QString &declarar = {}, const QString &alEntrar = {})
{
    return QStringLiteral("CREATE OR REPLACE FUNCTION %1() RETURNS trigger LANGUAGE plpgsql AS $cuerpo$ %4BEGIN %5IF "
                          "NOT EXISTS (SELECT 1 FROM %2 F WHERE %3 OR F.Copia_Reemplazada <> 0) THEN RETURN NULL; END "
                          "IF; ")
               .arg(nombre, tabla, sinFilasValidacion(QStringLiteral("F")),
                    declarar.isEmpty() ? QString() : QStringLiteral("DECLARE ") + declarar + u' ', alEntrar) +
           turnoPostgres(tabla + QStringLiteral(" F")) + cuerpoSql + QStringLiteral(" RETURN NULL; END $cuerpo$");
}

// The setting by which a load's insert tells the insert trigger that it
// stored its copies with their flags already (insercionConMarcasPostgres).
// Its value names the client message that set it, by the time the server
// received it, which every statement of that message shares: set in the
// same message as the insert, it names that insert, and the trigger clears
// it. A session's own SET, whatever its value, names no message of its
// insert.
const QString kMarcasSupuestas = QStringLiteral("norvane.marcas_supuestas");
const QString kMensajePropio = QStringLiteral("statement_timestamp()::text");

// The invoices of `tabla` (under alias F) whose rows meet `condicion`,
// each once, joined to their stored copies under S.
QString copiasDe(const QString &tabla, const QString &condicion)
{
    return QStringLiteral("FROM (SELECT DISTINCT F.Cod_IPS, F.Num_Factura FROM %1 F WHERE %2) K JOIN "
                          "Rips_Servicios_Facturados S ON ")
               .arg(tabla, condicion) +
           deLaFactura(QStringLiteral("S"), QStringLiteral("K"));
}

// Where the invoice of each row of `v` (a CTE: Cod_IPS, Num_Factura and
// the Remision of its new current copy) changed its current copy: the
// replaced copies of the old current one's remission no longer count (1)
// and those of the new one's do (2). Rows Id and Nueva, each looked up
// invoice by invoice (LATERAL, kept apart by OFFSET 0: joined in, the
// planner expected one invoice and read a flag's whole index for each of
// thousands).
QString cambiosDeRemision(const Dialect &d, const QString &v)
{
    return QStringLiteral("SELECT R.Id, 1 AS Nueva FROM %1 CROSS JOIN LATERAL (SELECT S.ctid AS Id FROM "
                          "Rips_Servicios_Facturados S WHERE %2 AND S.Copia_Reemplazada IN (2, 3) AND "
                          "S.Copia_Reemplazada = 2 AND CASE WHEN S.Remision = %1.Remision THEN 2 ELSE 1 END = 1 "
                          "OFFSET 0) R UNION ALL SELECT R.Id, 2 FROM %1 CROSS JOIN LATERAL (SELECT S.ctid AS Id FROM "
                          "%3 WHERE S.Remision = %1.Remision AND S.Cod_IPS = %1.Cod_IPS AND S.Num_Factura = "
                          "%1.Num_Factura AND S.Copia_Reemplazada = 1 OFFSET 0) R")
        .arg(v, deLaFactura(QStringLiteral("S"), v),
             d.leidaPorIndice(kTabla, QStringLiteral("S"), QStringLiteral("IX_Rips_Facturas_Reemplazadas")));
}

QString altaPostgres(const Dialect &d)
{
    const QString valida = sinFilasValidacion(QStringLiteral("F"));
    // A row that brings a flag of its own ranks its invoice afresh.
    const QString propia = QStringLiteral("CASE WHEN %1 THEN F.Copia_Reemplazada NOT IN (0, 3) ELSE "
                                          "F.Copia_Reemplazada <> 0 END")
                               .arg(valida);
    // The others: each invoice's current copy among the new ones and the
    // one stored before, and the replaced copies that change sides.
    const QString incremental =
        QStringLiteral("WITH K AS (SELECT F.Cod_IPS, F.Num_Factura FROM Nuevas F GROUP BY F.Cod_IPS, F.Num_Factura "
                       "HAVING bool_or(%1) AND NOT bool_or(%2)), C AS (SELECT S.ctid AS Id, S.Cod_IPS, S.Num_Factura, "
                       "S.Remision, ROW_NUMBER() OVER W AS Orden, COUNT(*) OVER (PARTITION BY S.Cod_IPS, "
                       "S.Num_Factura) AS Copias, FIRST_VALUE(S.Remision) OVER W AS Vigente FROM K JOIN "
                       "Rips_Servicios_Facturados S ON %3 AND S.Copia_Reemplazada IN (0, 3) WHERE %4 WINDOW W AS "
                       "(PARTITION BY S.Cod_IPS, S.Num_Factura ORDER BY %5)), V AS (SELECT Cod_IPS, Num_Factura, "
                       "Vigente AS Remision FROM C WHERE Orden = 1 AND Copias > 1), N AS (SELECT Id, CASE WHEN Orden "
                       "= 1 THEN CASE WHEN Copias > 1 THEN 3 ELSE 0 END WHEN Remision = Vigente THEN 2 ELSE 1 END AS "
                       "Nueva FROM C UNION ALL %6) UPDATE Rips_Servicios_Facturados SET Copia_Reemplazada = N.Nueva "
                       "FROM N WHERE Rips_Servicios_Facturados.ctid = N.Id AND "
                       "Rips_Servicios_Facturados.Copia_Reemplazada <> N.Nueva;")
            .arg(valida, propia, deLaFactura(QStringLiteral("S"), QStringLiteral("K")),
                 sinFilasValidacion(QStringLiteral("S")), ordenCopias(d, QStringLiteral("S")),
                 cambiosDeRemision(d, QStringLiteral("V")));
    const QString propias =
        reordenar(d, copiasDe(QStringLiteral("Nuevas"), propia)) + QStringLiteral("; ") + incremental;
    // A load's copies, each with its flag beside the stored current copy
    // of its invoice, whose other copies the insert turned itself: only
    // those it could not rank alone (twice in the statement, or tied but for
    // the row) are ranked afresh. A copy alone is left as it came, unread.
    const QString supuestas =
        reordenar(d, copiasDe(QStringLiteral("Nuevas"),
                              valida + QStringLiteral(" AND F.Copia_Reemplazada = %1").arg(kCopiaPorMarcar))) +
        u';';
    return funcionPostgres(
        QStringLiteral("Rips_Marcar_Copias_Alta"), QStringLiteral("Nuevas"),
        QStringLiteral("IF supuestas THEN ") + supuestas + QStringLiteral(" ELSE ") + propias +
            QStringLiteral(" END IF;"),
        QStringLiteral("supuestas boolean := COALESCE(current_setting('%1', true), '') = %2;")
            .arg(kMarcasSupuestas, kMensajePropio),
        QStringLiteral("IF supuestas THEN PERFORM set_config('%1', '', true); END IF; ").arg(kMarcasSupuestas));
}

QString bajaPostgres(const Dialect &d)
{
    const QString valida = sinFilasValidacion(QStringLiteral("F"));
    return funcionPostgres(
        QStringLiteral("Rips_Marcar_Copias_Baja"), QStringLiteral("Borradas"),
        reordenar(d, copiasDe(QStringLiteral("Borradas"), valida + QStringLiteral(" AND F.Copia_Reemplazada = 3"))) +
            QStringLiteral("; UPDATE Rips_Servicios_Facturados SET Copia_Reemplazada = 0 FROM (SELECT DISTINCT "
                           "F.Cod_IPS, F.Num_Factura FROM Borradas F WHERE %1 AND F.Copia_Reemplazada IN (1, 2)) K "
                           "WHERE ")
                .arg(valida) +
            deLaFactura(kTabla, QStringLiteral("K")) +
            QStringLiteral(" AND Rips_Servicios_Facturados.Copia_Reemplazada = 3 AND NOT EXISTS (SELECT 1 FROM "
                           "Rips_Servicios_Facturados O WHERE ") +
            deLaFactura(QStringLiteral("O"), QStringLiteral("K")) + QStringLiteral(" AND ") +
            sinFilasValidacion(QStringLiteral("O")) + QStringLiteral(" AND O.ctid <> Rips_Servicios_Facturados.ctid);"));
}

// A changed row (few: the program changes no column of the order): both
// its invoices ranked afresh. A record's fields lose their columns'
// comparison, given back here.
QString cambioPostgres(const Dialect &d)
{
    const auto clave = [](const QString &fila) {
        return QStringLiteral("(SELECT %1.Cod_IPS::text COLLATE sin_mayusculas AS Cod_IPS, %1.Num_Factura::text "
                              "COLLATE sin_mayusculas AS Num_Factura)")
            .arg(fila);
    };
    const auto factura = [&](const QString &fila) {
        return reordenar(d, QStringLiteral("FROM %1 K JOIN Rips_Servicios_Facturados S ON ").arg(clave(fila)) +
                                deLaFactura(QStringLiteral("S"), QStringLiteral("K")));
    };
    return QStringLiteral("CREATE OR REPLACE FUNCTION Rips_Marcar_Copias() RETURNS trigger LANGUAGE plpgsql AS $cuerpo$ "
                          "BEGIN ") +
           turnoPostgres(QStringLiteral("(SELECT OLD.Cod_IPS, OLD.Tipo_RIPS UNION ALL SELECT NEW.Cod_IPS, "
                                        "NEW.Tipo_RIPS) F")) +
           factura(QStringLiteral("OLD")) +
           QStringLiteral("; IF NOT (OLD.Cod_IPS::text COLLATE sin_mayusculas = NEW.Cod_IPS::text COLLATE sin_mayusculas "
                          "AND OLD.Num_Factura::text COLLATE sin_mayusculas = NEW.Num_Factura::text COLLATE "
                          "sin_mayusculas) THEN ") +
           factura(QStringLiteral("NEW")) + QStringLiteral("; END IF; RETURN NULL; END $cuerpo$");
}

// Any other change of a row that keeps its flag (Fecha_Factura,
// Num_Contrato, a letter that leaves it a copy, even SET x = x) takes the
// turn of the row's provider, as the writes that rank do: the copies a load
// compares and turns are then never changed under it by a session that did
// not wait for it, and a tool's open transaction keeps a load waiting at
// the turn, where it says for whom, instead of inside its insert. The flag
// written alone (the triggers' and the load's own writes) is left out, and
// so is a change of the order, whose trigger takes the turn itself.
QString turnoDeEscrituraPostgres()
{
    return QStringLiteral("CREATE OR REPLACE FUNCTION Rips_Turno_Copias() RETURNS trigger LANGUAGE plpgsql AS $cuerpo$ "
                          "BEGIN ") +
           turnoPostgres(QStringLiteral("(SELECT OLD.Cod_IPS, OLD.Tipo_RIPS UNION ALL SELECT NEW.Cod_IPS, "
                                        "NEW.Tipo_RIPS) F")) +
           QStringLiteral("RETURN NULL; END $cuerpo$");
}

// The triggers on the insert of a copy; `siNoExiste`: left as they are
// where they exist.
QStringList disparadoresAltaSqlite(const Dialect &d, bool siNoExiste)
{
    const QString valida = sinFilasValidacion(QStringLiteral("NEW"));
    // Beside validate-only rows alone the new copy is the only one.
    const QString otra = otraCopia(d, QStringLiteral("NEW"));
    const QString nombre = siNoExiste ? QStringLiteral("IF NOT EXISTS ") : QString();
    return {
        disparadorSqlite(nombre + QStringLiteral("TR_Facturas_Copia_Alta"), QStringLiteral("AFTER INSERT"),
                         QStringLiteral("NEW.Copia_Reemplazada = 0 AND %1 AND %2").arg(valida, otra), {altaSqlite(d)}),
        disparadorSqlite(nombre + QStringLiteral("TR_Facturas_Copia_Alta_Remision"), QStringLiteral("AFTER INSERT"),
                         QStringLiteral("NEW.Copia_Reemplazada = 0 AND %1 AND %2").arg(valida, otra),
                         {remisionSqlite(d)}),
        // A row that brings a flag of its own (a restore from a backup, a
        // validate-only row among them) ranks its invoice afresh; a load's,
        // left to be marked, is the load's to mark.
        disparadorSqlite(nombre + QStringLiteral("TR_Facturas_Copia_Alta_Marcada"), QStringLiteral("AFTER INSERT"),
                         QStringLiteral("NEW.Copia_Reemplazada NOT IN (0, %1)").arg(kCopiaPorMarcar),
                         {marcarFacturaDe(d, QStringLiteral("NEW"))}),
    };
}

} // namespace

InsercionConMarcas insercionConMarcasPostgres(const Dialect &d, const QString &tablaTemporal,
                                              const QString &fechaCarga)
{
    const QString n = CopiaPostgres::kAliasCopiada;
    const QString valida = sinFilasValidacion(n);
    // The current copy: the one marked so, else the only copy; the second
    // branch is read only where the first finds none.
    const QString columnas = QStringLiteral("C.ctid AS Id, C.Copia_Reemplazada AS Marca, C.Remision, C.Cod_IPS, "
                                            "C.Fecha_Sistema, C.Neto_Pagar_Contratante, C.Copago");
    const QString vigente =
        QStringLiteral("(SELECT %1 FROM Rips_Servicios_Facturados C WHERE %2 AND C.Copia_Reemplazada IN (2, 3) AND "
                       "C.Copia_Reemplazada = 3 LIMIT 1) UNION ALL (SELECT %1 FROM Rips_Servicios_Facturados C WHERE "
                       "%2 AND %3 AND C.Copia_Reemplazada = 0 LIMIT 1)")
            .arg(columnas, deLaFactura(QStringLiteral("C"), n), sinFilasValidacion(QStringLiteral("C")));
    const QString marca =
        QStringLiteral("CASE WHEN NOT %1 THEN 0 WHEN %2.Copias_Lote > 1 THEN %3 WHEN C.Id IS NULL THEN 0 WHEN %4 THEN 3 "
                       "WHEN %5 THEN %3 WHEN C.Remision = %2.Remision THEN 2 ELSE 1 END")
            .arg(valida, n)
            .arg(kCopiaPorMarcar)
            .arg(copiaAntesSinEmpate(d, n, fechaCarga, QStringLiteral("C")),
                 copiaNoDespues(d, n, fechaCarga, QStringLiteral("C")));
    // The rows are counted by invoice, which sorts them: the insert puts
    // them back in the order they came. The current copy a new one replaced
    // turns to 1, or 2 in the new one's remission, and the replaced copies
    // of both remissions change sides (only an invoice already stored more
    // than once has any); an only copy that replaced a new one is now one
    // of several. The rows each turns are apart: one statement writes a
    // row once.
    InsercionConMarcas i;
    i.antes = sentenciaMarcasSupuestas();
    i.con = QStringLiteral("WITH %1 AS MATERIALIZED (SELECT %1.*, %2 AS Marca_Supuesta, C.Id AS Vigente_Id, C.Marca AS "
                           "Vigente_Marca FROM (SELECT %1.*, %1.ctid AS Orden_Lote, COUNT(*) FILTER (WHERE %3) OVER "
                           "(PARTITION BY %1.Cod_IPS, %1.Num_Factura) AS Copias_Lote FROM %4 %1) %1 LEFT JOIN LATERAL "
                           "(%5 LIMIT 1) C ON TRUE), Vueltas AS (UPDATE Rips_Servicios_Facturados SET Copia_Reemplazada "
                           "= CASE WHEN %1.Marca_Supuesta = 3 THEN CASE WHEN Rips_Servicios_Facturados.Remision = "
                           "%1.Remision THEN 2 ELSE 1 END ELSE 3 END FROM %1 WHERE Rips_Servicios_Facturados.ctid = "
                           "%1.Vigente_Id AND (%1.Marca_Supuesta = 3 OR (%1.Marca_Supuesta IN (1, 2) AND "
                           "%1.Vigente_Marca = 0))), V AS (SELECT Cod_IPS, Num_Factura, Remision FROM %1 WHERE "
                           "Marca_Supuesta = 3 AND Vigente_Marca = 3), Cambios AS (UPDATE Rips_Servicios_Facturados SET "
                           "Copia_Reemplazada = X.Nueva FROM (%6) X WHERE Rips_Servicios_Facturados.ctid = X.Id)")
                .arg(n, marca, valida, tablaTemporal, vigente, cambiosDeRemision(d, QStringLiteral("V")));
    i.marca = n + QStringLiteral(".Marca_Supuesta");
    i.orden = n + QStringLiteral(".Orden_Lote");
    return i;
}

QStringList sentenciasRetirarAltasDeCopias(const Dialect &d)
{
    if (d.producto() != Producto::SQLite)
        return {};
    return {QStringLiteral("DROP TRIGGER IF EXISTS TR_Facturas_Copia_Alta"),
            QStringLiteral("DROP TRIGGER IF EXISTS TR_Facturas_Copia_Alta_Remision"),
            QStringLiteral("DROP TRIGGER IF EXISTS TR_Facturas_Copia_Alta_Marcada")};
}

QStringList sentenciasReponerAltasDeCopias(const Dialect &d)
{
    return d.producto() == Producto::SQLite ? disparadoresAltaSqlite(d, true) : QStringList();
}

QString sentenciaMarcasSupuestas()
{
    return QStringLiteral("SELECT set_config('%1', %2, true)").arg(kMarcasSupuestas, kMensajePropio);
}

int marcaAlGuardar(const Dialect &d)
{
    return d.producto() == Producto::SQLite ? kCopiaPorMarcar : 0;
}

QStringList sentenciasMarcarCopiasNuevas(const Dialect &d, const QString &remisiones)
{
    const auto nuevasDe = [&](const QString &alias) {
        const QString a = alias.isEmpty() ? QString() : alias + u'.';
        return QStringLiteral("%1Remision IN %2 AND %1Copia_Reemplazada = %3").arg(a, remisiones).arg(kCopiaPorMarcar);
    };
    const QString nuevas = nuevasDe(QString());
    const QString id = d.idFila(kTabla);
    // Each new copy with the current one of its invoice, where the file
    // stored it once (counted among the file's own copies, not by reading
    // every stored copy of the invoice); whether it comes first, and
    // whether both share a remission.
    const QString pares =
        QStringLiteral("SELECT %1 AS Nueva, %2 AS Vigente, N.Num_Factura, N.Cod_IPS, N.Remision, CASE WHEN %3 THEN 1 "
                       "ELSE 0 END AS Gana, CASE WHEN N.Remision = C.Remision THEN 1 ELSE 0 END AS Misma, "
                       "C.Copia_Reemplazada AS Marca_Vigente FROM (SELECT %4 AS Id, COUNT(*) OVER (PARTITION BY "
                       "Q.Cod_IPS, Q.Num_Factura) AS Copias FROM %5 WHERE %6) F%7%8 WHERE F.Copias = 1")
            .arg(d.idFila(QStringLiteral("N")), d.idFila(QStringLiteral("C")),
                 copiaAntes(d, QStringLiteral("N"), QStringLiteral("C")), d.idFila(QStringLiteral("Q")),
                 d.leidaPorIndice(kTabla, QStringLiteral("Q"), QStringLiteral("IX_Rips_Servicios_Facturados_Remision")),
                 nuevasDe(QStringLiteral("Q")),
                 d.unirPorFila(kTabla, QStringLiteral("N"), d.idFila(QStringLiteral("N")) + QStringLiteral(" = F.Id"),
                               true),
                 d.unirPorFila(kTabla, QStringLiteral("C"),
                               d.idFila(QStringLiteral("C")) + QStringLiteral(" = ") + vigenteDe(d, QStringLiteral("N")),
                               true));
    // The invoices whose new copy replaced a current copy of several: only
    // theirs have replaced copies that change sides. Looked up from a list
    // of them, not joined: a join lets SQLite read the flag's whole index
    // into a Bloom filter first, every year stored, when the statistics
    // taken before the file's rows count fewer rows than it brings.
    const auto ganadoras = [](const QString &columnas) {
        return QStringLiteral("(SELECT %1 FROM P WHERE P.Gana = 1 AND P.Misma = 0 AND P.Marca_Vigente = 3)")
            .arg(columnas);
    };
    const QString factura = QStringLiteral("P.Num_Factura, P.Cod_IPS");
    const QString conRemision = factura + QStringLiteral(", P.Remision");
    return {
        // Alone: the invoice's only copy.
        {QStringLiteral("UPDATE Rips_Servicios_Facturados SET Copia_Reemplazada = 0 WHERE %1 AND NOT ").arg(nuevas) +
         otraCopia(d, kTabla)},
        // Beside a current copy: both take their flags from the one
        // comparison, and where the new one wins, the replaced copies of
        // the current one's remission no longer count, and those of its
        // own do.
        // The rows to write are gathered first, each set from the pairs
        // outward: left to the planner beside the table, a set was read
        // once per row of the table.
        {QStringLiteral("WITH P AS MATERIALIZED (%1), X AS MATERIALIZED (SELECT Nueva AS Id, CASE WHEN Gana = 1 THEN 3 "
                        "WHEN Misma = 1 THEN 2 ELSE 1 END AS Marca FROM P UNION ALL SELECT Vigente, CASE WHEN Gana = 0 "
                        "THEN 3 WHEN Misma = 1 THEN 2 ELSE 1 END FROM P UNION ALL SELECT %2, 1 FROM "
                        "Rips_Servicios_Facturados S WHERE S.Copia_Reemplazada IN (2, 3) AND S.Copia_Reemplazada = 2 "
                        "AND (S.Num_Factura, S.Cod_IPS) IN %3 AND (S.Remision IS NULL OR (S.Num_Factura, S.Cod_IPS, "
                        "S.Remision) NOT IN %4) UNION ALL SELECT %2, 2 FROM %5 WHERE (S.Num_Factura, S.Cod_IPS, "
                        "S.Remision) IN %4 AND S.Copia_Reemplazada = 1) UPDATE Rips_Servicios_Facturados SET "
                        "Copia_Reemplazada = X.Marca FROM X WHERE %6 = X.Id AND Copia_Reemplazada <> X.Marca")
             .arg(pares, d.idFila(QStringLiteral("S")), ganadoras(factura), ganadoras(conRemision),
                  d.leidaPorIndice(kTabla, QStringLiteral("S"), QStringLiteral("IX_Rips_Facturas_Reemplazadas")), id)},
        // What is left (an invoice the file stored more than once, or one
        // whose copies lost their current one): its copies ranked afresh.
        // By the remission's index: the invoice's index gives the distinct
        // pairs in order, and the planner read it whole for that.
        {reordenar(d, QStringLiteral("FROM (SELECT DISTINCT Q.Cod_IPS, Q.Num_Factura FROM %1 WHERE %2) K JOIN "
                                     "Rips_Servicios_Facturados S ON ")
                          .arg(d.leidaPorIndice(kTabla, QStringLiteral("Q"),
                                                QStringLiteral("IX_Rips_Servicios_Facturados_Remision")),
                               nuevasDe(QStringLiteral("Q"))) +
                          deLaFactura(QStringLiteral("S"), QStringLiteral("K")))},
    };
}

QString sentenciaVigentesSinOtraCopia(const Dialect &d)
{
    return QStringLiteral("UPDATE Rips_Servicios_Facturados SET Copia_Reemplazada = 0 WHERE Copia_Reemplazada IN (2, 3) "
                          "AND Copia_Reemplazada = 3 AND NOT ") +
           otraCopia(d, kTabla);
}

QStringList sentenciasMarcarCopias(const Dialect &d)
{
    switch (d.producto()) {
    case Producto::SQLite:
    case Producto::PostgreSQL:
        // The invoices stored more than once, told by the invoice's index
        // alone.
        return {reordenar(d, QStringLiteral("FROM (SELECT Num_Factura, Cod_IPS FROM Rips_Servicios_Facturados GROUP BY "
                                            "Num_Factura, Cod_IPS HAVING COUNT(*) > 1) K JOIN Rips_Servicios_Facturados "
                                            "S ON ") +
                                 deLaFactura(QStringLiteral("S"), QStringLiteral("K"))),
                // A lone copy that carries a flag.
                QStringLiteral("UPDATE Rips_Servicios_Facturados SET Copia_Reemplazada = 0 WHERE Copia_Reemplazada <> 0 "
                               "AND NOT EXISTS (SELECT 1 FROM Rips_Servicios_Facturados O WHERE ") +
                    deLaFactura(QStringLiteral("O"), kTabla) + QStringLiteral(" AND ") + d.idFila(QStringLiteral("O")) +
                    QStringLiteral(" <> ") + d.idFila(kTabla) + u')'};
    case Producto::SqlServer:
    case Producto::Oracle:
        break;
    }
    const QString marca = marcaDeCopia(d, kTabla + QStringLiteral(".Cod_IPS"), kTabla + QStringLiteral(".Num_Factura"));
    return {QStringLiteral("UPDATE Rips_Servicios_Facturados SET Copia_Reemplazada = ") + marca +
           QStringLiteral(" WHERE EXISTS (SELECT 1 FROM Rips_Servicios_Facturados O WHERE ") +
           deLaFactura(QStringLiteral("O"), kTabla) + QStringLiteral(" AND ") +
           d.idFila(QStringLiteral("O")) + QStringLiteral(" <> ") + d.idFila(kTabla) + QStringLiteral(") AND ") + marca +
           QStringLiteral(" <> 0")};
}

QStringList sentenciasQuitarMarcaDeCopias(const Dialect &d)
{
    switch (d.producto()) {
    case Producto::SQLite:
        return sentenciasRetirarAltasDeCopias(d) +
               QStringList{QStringLiteral("DROP TRIGGER IF EXISTS TR_Facturas_Copia_Baja"),
                           QStringLiteral("DROP TRIGGER IF EXISTS TR_Facturas_Copia_Baja_Reemplazada"),
                           QStringLiteral("DROP TRIGGER IF EXISTS TR_Facturas_Copia_Cambio")};
    case Producto::PostgreSQL:
        return {QStringLiteral("DROP TRIGGER IF EXISTS TR_Facturas_Copia_Alta ON Rips_Servicios_Facturados"),
                QStringLiteral("DROP TRIGGER IF EXISTS TR_Facturas_Copia_Baja ON Rips_Servicios_Facturados"),
                QStringLiteral("DROP TRIGGER IF EXISTS TR_Facturas_Copia_Cambio ON Rips_Servicios_Facturados"),
                QStringLiteral("DROP TRIGGER IF EXISTS TR_Facturas_Copia_Turno ON Rips_Servicios_Facturados")};
    case Producto::SqlServer:
        return {QStringLiteral("DROP TRIGGER IF EXISTS TR_Facturas_Copias")};
    case Producto::Oracle:
        // Its trigger is created or replaced.
        break;
    }
    return {};
}

QStringList sentenciasMarcaDeCopias(const Dialect &d)
{
    switch (d.producto()) {
    case Producto::SQLite:
        return disparadoresAltaSqlite(d, false) + QStringList{
            // The current copy left: the others ranked afresh.
            disparadorSqlite(QStringLiteral("TR_Facturas_Copia_Baja"), QStringLiteral("AFTER DELETE"),
                             QStringLiteral("OLD.Copia_Reemplazada = 3 AND ") + sinFilasValidacion(QStringLiteral("OLD")),
                             {marcarFacturaDe(d, QStringLiteral("OLD"))}),
            // A replaced one left: the current copy may be alone now.
            disparadorSqlite(QStringLiteral("TR_Facturas_Copia_Baja_Reemplazada"), QStringLiteral("AFTER DELETE"),
                             QStringLiteral("OLD.Copia_Reemplazada IN (1, 2) AND ") +
                                 sinFilasValidacion(QStringLiteral("OLD")),
                             {QStringLiteral("UPDATE Rips_Servicios_Facturados SET Copia_Reemplazada = 0 WHERE "
                                             "Num_Factura = OLD.Num_Factura AND Cod_IPS = OLD.Cod_IPS AND "
                                             "Copia_Reemplazada = 3 AND NOT EXISTS (SELECT 1 FROM "
                                             "Rips_Servicios_Facturados O WHERE %1 AND %2 AND O.rowid <> "
                                             "Rips_Servicios_Facturados.rowid)")
                                  .arg(deLaFactura(QStringLiteral("O"), QStringLiteral("OLD")),
                                       sinFilasValidacion(QStringLiteral("O")))}),
            disparadorSqlite(QStringLiteral("TR_Facturas_Copia_Cambio"), QStringLiteral("AFTER UPDATE OF ") + kColumnasOrden,
                             cambioDeOrden(QStringLiteral("IS NOT")),
                             {marcarFacturaDe(d, QStringLiteral("OLD")),
                              marcarFacturaDe(d, QStringLiteral("NEW"),
                                              QStringLiteral("NOT (OLD.Num_Factura = NEW.Num_Factura AND OLD.Cod_IPS = "
                                                             "NEW.Cod_IPS)"))}),
        };
    case Producto::PostgreSQL:
        return {esperarTurnoPostgres(), altaPostgres(d), bajaPostgres(d), cambioPostgres(d),
                QStringLiteral("CREATE TRIGGER TR_Facturas_Copia_Alta AFTER INSERT ON Rips_Servicios_Facturados "
                               "REFERENCING NEW TABLE AS Nuevas FOR EACH STATEMENT EXECUTE PROCEDURE "
                               "Rips_Marcar_Copias_Alta()"),
                QStringLiteral("CREATE TRIGGER TR_Facturas_Copia_Baja AFTER DELETE ON Rips_Servicios_Facturados "
                               "REFERENCING OLD TABLE AS Borradas FOR EACH STATEMENT EXECUTE PROCEDURE "
                               "Rips_Marcar_Copias_Baja()"),
                // One with a column list may not see the statement's rows.
                QStringLiteral("CREATE TRIGGER TR_Facturas_Copia_Cambio AFTER UPDATE OF %1 ON Rips_Servicios_Facturados "
                               "FOR EACH ROW WHEN (%2) EXECUTE PROCEDURE Rips_Marcar_Copias()")
                    .arg(kColumnasOrden, cambioDeOrden(QStringLiteral("IS DISTINCT FROM"))),
                turnoDeEscrituraPostgres(),
                // The flag compared first: the program's own writes of it
                // stop there, at no cost but that comparison.
                QStringLiteral("CREATE TRIGGER TR_Facturas_Copia_Turno AFTER UPDATE ON Rips_Servicios_Facturados FOR "
                               "EACH ROW WHEN (OLD.Copia_Reemplazada IS NOT DISTINCT FROM NEW.Copia_Reemplazada AND "
                               "NOT (%1)) EXECUTE PROCEDURE Rips_Turno_Copias()")
                    .arg(cambioDeOrden(QStringLiteral("IS DISTINCT FROM")))};
    case Producto::SqlServer:
        // One pass per statement over the invoices it touched; the
        // trigger's own update does not call it again (no recursive
        // triggers).
        return {QStringLiteral("CREATE TRIGGER TR_Facturas_Copias ON Rips_Servicios_Facturados AFTER INSERT, UPDATE, "
                               "DELETE AS BEGIN SET NOCOUNT ON; ") +
                marcarFactura(d, QStringLiteral("Rips_Servicios_Facturados.Cod_IPS"),
                              QStringLiteral("Rips_Servicios_Facturados.Num_Factura")) +
                QStringLiteral(" AND EXISTS (SELECT 1 FROM (SELECT Cod_IPS, Num_Factura FROM inserted UNION SELECT "
                               "Cod_IPS, Num_Factura FROM deleted) K WHERE K.Cod_IPS = "
                               "Rips_Servicios_Facturados.Cod_IPS AND K.Num_Factura = "
                               "Rips_Servicios_Facturados.Num_Factura); END")};
    case Producto::Oracle:
        // A row trigger may not read its own table: the rows' invoices are
        // kept, and marked once the statement is over.
        return {QStringLiteral("CREATE OR REPLACE TRIGGER TR_Facturas_Copias FOR INSERT OR DELETE OR UPDATE OF ") +
                kColumnasOrden +
                QStringLiteral(" ON Rips_Servicios_Facturados COMPOUND TRIGGER TYPE Textos IS TABLE OF VARCHAR2(100) "
                               "INDEX BY PLS_INTEGER; Ips Textos; Facturas Textos; AFTER EACH ROW IS BEGIN IF "
                               "INSERTING OR UPDATING THEN Ips(Ips.COUNT + 1) := :NEW.Cod_IPS; "
                               "Facturas(Facturas.COUNT + 1) := :NEW.Num_Factura; END IF; IF DELETING OR UPDATING "
                               "THEN Ips(Ips.COUNT + 1) := :OLD.Cod_IPS; Facturas(Facturas.COUNT + 1) := "
                               ":OLD.Num_Factura; END IF; END AFTER EACH ROW; AFTER STATEMENT IS BEGIN FOR I IN 1 "
                               ".. Ips.COUNT LOOP ") +
                marcarFactura(d, QStringLiteral("Ips(I)"), QStringLiteral("Facturas(I)")) +
                QStringLiteral("; END LOOP; END AFTER STATEMENT; END TR_Facturas_Copias;")};
    }
    return {};
}

} // namespace norvane
