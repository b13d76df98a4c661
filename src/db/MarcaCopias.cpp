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

// The statement's parts one to a line, so that a trigger or a log shows it
// as it was written.
QString lineas(const QStringList &partes)
{
    return partes.join(u'\n');
}

// ---------------------------------------------------------------------------
// The rule, each step once.

// The flag of one copy as the rule gives it (CopiaVigente.h), from what the
// place that asks knows of the copy, each a condition, in the order the
// rule asks them:
struct Copia
{
    // It is a copy, not a validate-only row (empty: it is).
    QString valida;
    // The place cannot tell (twins in one statement): kCopiaPorMarcar.
    QString dudosa;
    // It comes before the current copy it is compared with, or is the first
    // of its invoice's copies: the current copy.
    QString vigente;
    // Being current, its invoice has other copies (empty: it has).
    QString varias;
    // It ties with the current copy but for the engine's row, which the
    // place does not know: kCopiaPorMarcar.
    QString empate;
    // Replaced, it shares the current copy's remission.
    QString misma;
};

// 0 for a validate-only row and an invoice's only copy, 3 for the current
// copy of several, 2 for a replaced copy in the current copy's remission,
// 1 for any other replaced copy.
QString marca(const Copia &c)
{
    QString s = QStringLiteral("CASE");
    if (!c.valida.isEmpty())
        s += QStringLiteral(" WHEN NOT (") + c.valida + QStringLiteral(") THEN 0");
    if (!c.dudosa.isEmpty())
        s += QStringLiteral(" WHEN %1 THEN %2").arg(c.dudosa, QString::number(kCopiaPorMarcar));
    s += QStringLiteral(" WHEN ") + c.vigente + QStringLiteral(" THEN ") +
         (c.varias.isEmpty() ? QStringLiteral("3") : QStringLiteral("CASE WHEN %1 THEN 3 ELSE 0 END").arg(c.varias));
    if (!c.empate.isEmpty())
        s += QStringLiteral(" WHEN %1 THEN %2").arg(c.empate, QString::number(kCopiaPorMarcar));
    return s + QStringLiteral(" WHEN ") + c.misma + QStringLiteral(" THEN 2 ELSE 1 END");
}

// Writes the flags of `filas` (a set under alias X: Id, the row's engine
// row; Nueva, its flag), only where they change.
QString escribirMarcas(const Dialect &d, const QString &filas)
{
    return QStringLiteral("UPDATE Rips_Servicios_Facturados SET Copia_Reemplazada = X.Nueva FROM ") + filas +
           QStringLiteral(" X WHERE ") + d.idFila(kTabla) +
           QStringLiteral(" = X.Id AND Rips_Servicios_Facturados.Copia_Reemplazada <> X.Nueva");
}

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

// The rows of Rips_Servicios_Facturados that `desde` selects under alias S
// (a FROM clause and its WHERE), each with its place among its invoice's
// copies: Id, Cod_IPS, Num_Factura, Remision, Orden (1 for the first in
// the order of copies), Copias (how many) and Vigente (the first one's
// remission). With `conValidas` a validate-only row is ranked apart, and
// Valida (1 for a copy) says which it is.
QString copiasEnOrden(const Dialect &d, const QString &desde, bool conValidas)
{
    const QString valida = QStringLiteral("CASE WHEN ") + sinFilasValidacion(QStringLiteral("S")) +
                           QStringLiteral(" THEN 1 ELSE 0 END");
    const QString grupo = QStringLiteral("S.Cod_IPS, S.Num_Factura") + (conValidas ? u", " + valida : QString());
    return QStringLiteral("SELECT ") + d.idFila(QStringLiteral("S")) +
           QStringLiteral(" AS Id, S.Cod_IPS, S.Num_Factura, S.Remision, ") +
           (conValidas ? valida + QStringLiteral(" AS Valida, ") : QString()) +
           QStringLiteral("ROW_NUMBER() OVER W AS Orden, COUNT(*) OVER (PARTITION BY ") + grupo +
           QStringLiteral(") AS Copias, FIRST_VALUE(S.Remision) OVER W AS Vigente ") + desde +
           QStringLiteral(" WINDOW W AS (PARTITION BY ") + grupo + QStringLiteral(" ORDER BY ") +
           ordenCopias(d, QStringLiteral("S")) + u')';
}

// Each row of copiasEnOrden (alias Y) with its flag.
QString marcaEnOrden(bool conValidas)
{
    return marca({.valida = conValidas ? QStringLiteral("Y.Valida = 1") : QString(),
                  .vigente = QStringLiteral("Y.Orden = 1"),
                  .varias = QStringLiteral("Y.Copias > 1"),
                  .misma = QStringLiteral("Y.Remision = Y.Vigente")});
}

// The UPDATE that ranks afresh every copy of each invoice that the rows
// `desde` selects under alias S hold (copiasEnOrden).
QString reordenar(const Dialect &d, const QString &desde)
{
    return escribirMarcas(d, QStringLiteral("(SELECT Y.Id, %1 AS Nueva FROM (%2) Y)")
                                 .arg(marcaEnOrden(true), copiasEnOrden(d, desde, true)));
}

// When an invoice's current copy moves to another remission, its replaced
// copies change sides: those of the old current copy's remission no longer
// count (2 to 1) and those of the new one's do (1 to 2). `factura`: that a
// copy under alias S is of such an invoice; `remision`: that it lies in the
// remission of its invoice's new current copy (and is of that invoice).
// The two sets of rows under alias S, each a FROM clause and its WHERE:
// the first read through the index of the flags 2 and 3, the second
// through the index of the replaced copies (most remissions hold none of
// the invoice).
struct CambioDeLado
{
    QString aUno, aDos;
};

CambioDeLado cambioDeLado(const Dialect &d, const QString &factura, const QString &remision)
{
    return {QStringLiteral("FROM Rips_Servicios_Facturados S WHERE %1 AND S.Copia_Reemplazada IN (2, 3) AND "
                           "S.Copia_Reemplazada = 2 AND CASE WHEN %2 THEN 2 ELSE 1 END = 1")
                .arg(factura, remision),
            QStringLiteral("FROM %1 WHERE %2 AND S.Copia_Reemplazada = 1")
                .arg(d.leidaPorIndice(kTabla, QStringLiteral("S"), QStringLiteral("IX_Rips_Facturas_Reemplazadas")),
                     remision)};
}

// The same where the new current copy is the row `v` (NEW, or a set's row
// with Cod_IPS, Num_Factura and Remision).
CambioDeLado cambioDeLadoDe(const Dialect &d, const QString &v)
{
    return cambioDeLado(d, deLaFactura(QStringLiteral("S"), v),
                        QStringLiteral("S.Remision = %1.Remision AND S.Cod_IPS = %1.Cod_IPS AND S.Num_Factura = "
                                       "%1.Num_Factura")
                            .arg(v));
}

// ---------------------------------------------------------------------------
// Every copy of one invoice ranked afresh in place, each row's flag asked
// of the invoice's copies once (SQLite's triggers, and the engines not
// tried here, on every write).

// The flag of the row of Rips_Servicios_Facturados being updated, among the
// copies of the invoice `ips`, `factura` (expressions that do not name the
// updated row).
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
    return marca({.valida = sinFilasValidacion(kTabla),
                  .vigente = d.idFila(kTabla) + QStringLiteral(" = ") + vigente(d.idFila(QStringLiteral("L"))),
                  .varias = QStringLiteral("(SELECT COUNT(*)") + copias + QStringLiteral(") > 1"),
                  .misma = kTabla + QStringLiteral(".Remision = ") + vigente(QStringLiteral("L.Remision"))});
}

// The UPDATE that sets the flag of every copy of the invoice `ips`,
// `factura`, writing only the rows whose flag changes, where `si` (a
// condition that names no copy) holds.
QString marcarFactura(const Dialect &d, const QString &ips, const QString &factura,
                      const QString &si = QStringLiteral("1 = 1"))
{
    const QString m = marcaDeCopia(d, ips, factura);
    return QStringLiteral("UPDATE Rips_Servicios_Facturados SET Copia_Reemplazada = %1 WHERE %4 AND Cod_IPS = %2 AND "
                          "Num_Factura = %3 AND Copia_Reemplazada <> %1")
        .arg(m, ips, factura, si);
}

// The same for the invoice of `fila` (NEW or OLD).
QString marcarFacturaDe(const Dialect &d, const QString &fila, const QString &si = QStringLiteral("1 = 1"))
{
    return marcarFactura(d, fila + QStringLiteral(".Cod_IPS"), fila + QStringLiteral(".Num_Factura"), si);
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

// ---------------------------------------------------------------------------
// SQLite: triggers per row. A trigger's whole program is set up for every
// row it fires on, so each is kept to what its own rows need, and a sort
// never runs in one.

// The trigger `nombre` on `evento`, when `cuando`, running `sentencias`.
QString disparadorSqlite(const QString &nombre, const QString &evento, const QString &cuando,
                         const QStringList &sentencias)
{
    return QStringLiteral("CREATE TRIGGER %1 %2 ON Rips_Servicios_Facturados WHEN %3 BEGIN\n").arg(nombre, evento, cuando) +
           sentencias.join(QStringLiteral(";\n")) + QStringLiteral(";\nEND");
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

// A copy written (NEW, its flag 0) beside others of its invoice: it is
// compared with the current copy alone, which it replaces or by which it
// is replaced (altaSqlite); when it becomes current, the replaced copies
// change sides (remisionSqlite). Each of the two triggers works out on its
// own whether the new copy wins, so either may fire first. An invoice left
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

// One statement, the new copy and the current one each with its flag:
// each statement of a trigger takes room for every column and index of
// the table, made for every row it fires on.
QString altaSqlite(const Dialect &d)
{
    const CopiaNueva c = copiaNueva(d);
    const QString nueva =
        marca({.vigente = c.gana,
               .misma = QStringLiteral("(SELECT C.Remision FROM Rips_Servicios_Facturados C WHERE C.rowid = %1) = "
                                       "NEW.Remision")
                            .arg(c.vigente)});
    const QString anterior =
        marca({.vigente = QStringLiteral("NOT (") + c.gana + u')', .misma = QStringLiteral("Remision = NEW.Remision")});
    return QStringLiteral("UPDATE Rips_Servicios_Facturados SET Copia_Reemplazada = CASE WHEN rowid = NEW.rowid THEN %1 "
                          "ELSE %2 END WHERE rowid = NEW.rowid OR rowid = %3")
        .arg(nueva, anterior, c.vigente);
}

QString remisionSqlite(const Dialect &d)
{
    const CopiaNueva c = copiaNueva(d);
    const QString nueva = QStringLiteral("(SELECT N.Copia_Reemplazada FROM Rips_Servicios_Facturados N WHERE N.rowid = "
                                         "NEW.rowid)");
    // Each side found by the index of its own flag: an OR of the two read
    // every copy of the invoice.
    const CambioDeLado lado = cambioDeLadoDe(d, QStringLiteral("NEW"));
    return QStringLiteral("UPDATE Rips_Servicios_Facturados SET Copia_Reemplazada = 3 - Copia_Reemplazada WHERE rowid IN "
                          "(SELECT S.rowid %1 UNION ALL SELECT S.rowid %2) AND (%3 = 3 OR (%3 = 0 AND %4))")
        .arg(lado.aUno, lado.aDos, nueva, c.gana);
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

QStringList disparadoresSqlite(const Dialect &d)
{
    return disparadoresAltaSqlite(d, false) + QStringList{
        // The current copy left: the others ranked afresh.
        disparadorSqlite(QStringLiteral("TR_Facturas_Copia_Baja"), QStringLiteral("AFTER DELETE"),
                         QStringLiteral("OLD.Copia_Reemplazada = 3 AND ") + sinFilasValidacion(QStringLiteral("OLD")),
                         {marcarFacturaDe(d, QStringLiteral("OLD"))}),
        // A replaced one left: the current copy may be alone now.
        disparadorSqlite(QStringLiteral("TR_Facturas_Copia_Baja_Reemplazada"), QStringLiteral("AFTER DELETE"),
                         QStringLiteral("OLD.Copia_Reemplazada IN (1, 2) AND ") + sinFilasValidacion(QStringLiteral("OLD")),
                         {QStringLiteral("UPDATE Rips_Servicios_Facturados SET Copia_Reemplazada = 0 WHERE %1 AND "
                                         "Copia_Reemplazada = 3 AND NOT %2")
                              .arg(deLaFactura(kTabla, QStringLiteral("OLD")), otraCopia(d, kTabla))}),
        disparadorSqlite(QStringLiteral("TR_Facturas_Copia_Cambio"), QStringLiteral("AFTER UPDATE OF ") + kColumnasOrden,
                         cambioDeOrden(QStringLiteral("IS NOT")),
                         {marcarFacturaDe(d, QStringLiteral("OLD")),
                          marcarFacturaDe(d, QStringLiteral("NEW"),
                                          QStringLiteral("NOT (OLD.Num_Factura = NEW.Num_Factura AND OLD.Cod_IPS = "
                                                         "NEW.Cod_IPS)"))}),
    };
}

// ---------------------------------------------------------------------------
// PostgreSQL: a trigger per statement for inserts and deletes, per row for
// updates; every one of them under the invoices' turn.

// The invoices' turn of the providers of the rows of `filas` (a transition
// table, or VALUES under alias F with a column Cod_IPS) that are copies,
// for the transaction: at once for a load, which holds it already.
QString turnoPostgres(const QString &filas)
{
    const QString espacio = QString::number(CerrojosPostgres::espacio(EspacioCerrojo::Facturas));
    return QStringLiteral("IF EXISTS (SELECT 1 FROM %1 WHERE %2) THEN\n"
                          "PERFORM Rips_Esperar_Turno(%3, hashtext('%4'::text COLLATE \"C\"), true);\n"
                          "PERFORM Rips_Esperar_Turno(%3, hashtext(K.Clave), false) FROM (SELECT DISTINCT ('%5' || "
                          "upper(btrim(F.Cod_IPS::text COLLATE \"C\"))) COLLATE \"C\" AS Clave FROM %1 WHERE %2) K "
                          "ORDER BY K.Clave;\nEND IF;\n")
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
        "void LANGUAGE plpgsql STRICT AS $cuerpo$\n"
        "DECLARE limite interval := NULLIF(current_setting('lock_timeout'), '0')::interval; inicio timestamptz := "
        "clock_timestamp();\n"
        "BEGIN LOOP\n"
        "IF compartida THEN EXIT WHEN pg_try_advisory_xact_lock_shared(espacio, clave); ELSE EXIT WHEN "
        "pg_try_advisory_xact_lock(espacio, clave); END IF;\n"
        "IF EXISTS (WITH RECURSIVE B (Pid) AS (SELECT L.pid FROM pg_locks L WHERE L.locktype = 'advisory' AND "
        "L.granted AND L.database = (SELECT D.oid FROM pg_database D WHERE D.datname = current_database()) AND "
        "L.classid = espacio::oid AND L.objid = clave::oid AND L.objsubid = 2 UNION SELECT unnest(pg_blocking_pids("
        "B.Pid)) FROM B) SELECT 1 FROM B WHERE B.Pid = pg_backend_pid()) THEN RAISE EXCEPTION 'deadlock detected' "
        "USING ERRCODE = '40P01', DETAIL = 'Una carga que almacena facturas espera filas que esta sentencia "
        "cambió: la sentencia le cede el paso.'; END IF;\n"
        "IF limite IS NOT NULL AND clock_timestamp() - inicio >= limite THEN RAISE EXCEPTION 'canceling statement "
        "due to lock timeout' USING ERRCODE = '55P03'; END IF;\n"
        "PERFORM pg_sleep(0.02);\n"
        "END LOOP; END $cuerpo$");
}

// A statement-level function over the transition table `tabla`;
// `declarar`, where given, its variables.
QString funcionPostgres(const QString &nombre, const QString &tabla, const QString &cuerpoSql,
                        const QString &declarar = {})
{
    return QStringLiteral("CREATE OR REPLACE FUNCTION %1() RETURNS trigger LANGUAGE plpgsql AS $cuerpo$\n%4BEGIN\n"
                          "IF NOT EXISTS (SELECT 1 FROM %2 F WHERE %3 OR F.Copia_Reemplazada <> 0) THEN RETURN NULL; "
                          "END IF;\n")
               .arg(nombre, tabla, sinFilasValidacion(QStringLiteral("F")),
                    declarar.isEmpty() ? QString() : QStringLiteral("DECLARE ") + declarar + u'\n') +
           turnoPostgres(tabla + QStringLiteral(" F")) + cuerpoSql + QStringLiteral("\nRETURN NULL; END $cuerpo$");
}

// The setting by which a load's insert tells the insert trigger that it
// stored its copies with their flags already (insercionConMarcas).
// Its value names the client message that set it, by the time the server
// received it, which every statement of that message shares: set in the
// same message as the insert, it names that insert and the writes of the
// flag the insert makes, and nothing after them. A session's own SET,
// whatever its value, names no message of its insert.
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

// The replaced copies that change sides (cambioDeLado) for each row of `v`
// (a set: Cod_IPS, Num_Factura and the Remision of its invoice's new
// current copy), as rows Id and Nueva, each looked up invoice by invoice
// (LATERAL, kept apart by OFFSET 0: joined in, the planner expected one
// invoice and read a flag's whole index for each of thousands).
QString cambiosDeLadoPostgres(const Dialect &d, const QString &v)
{
    const CambioDeLado lado = cambioDeLadoDe(d, v);
    return lineas({QStringLiteral("SELECT R.Id, 1 AS Nueva FROM %1 CROSS JOIN LATERAL (SELECT S.ctid AS Id %2 OFFSET 0) "
                                  "R")
                       .arg(v, lado.aUno),
                   QStringLiteral("UNION ALL SELECT R.Id, 2 FROM %1 CROSS JOIN LATERAL (SELECT S.ctid AS Id %2 OFFSET "
                                  "0) R")
                       .arg(v, lado.aDos)});
}

QString altaPostgres(const Dialect &d)
{
    const QString valida = sinFilasValidacion(QStringLiteral("F"));
    // A row that brings a flag of its own ranks its invoice afresh.
    const QString propia = QStringLiteral("CASE WHEN %1 THEN F.Copia_Reemplazada NOT IN (0, 3) ELSE "
                                          "F.Copia_Reemplazada <> 0 END")
                               .arg(valida);
    // The others: each invoice's current copy among the new ones and the
    // one stored before (each copy that is no replaced one), and the
    // replaced copies that change sides.
    const QString incremental = lineas(
        {QStringLiteral("WITH K AS (SELECT F.Cod_IPS, F.Num_Factura FROM Nuevas F GROUP BY F.Cod_IPS, F.Num_Factura "
                        "HAVING bool_or(%1) AND NOT bool_or(%2)),")
             .arg(valida, propia),
         QStringLiteral("C AS (%1),")
             .arg(copiasEnOrden(d,
                                QStringLiteral("FROM K JOIN Rips_Servicios_Facturados S ON %1 AND S.Copia_Reemplazada "
                                               "IN (0, 3) WHERE %2")
                                    .arg(deLaFactura(QStringLiteral("S"), QStringLiteral("K")),
                                         sinFilasValidacion(QStringLiteral("S"))),
                                false)),
         QStringLiteral("V AS (SELECT Cod_IPS, Num_Factura, Vigente AS Remision FROM C WHERE Orden = 1 AND Copias > 1),"),
         QStringLiteral("N AS (SELECT Y.Id, %1 AS Nueva FROM C Y UNION ALL %2)")
             .arg(marcaEnOrden(false), cambiosDeLadoPostgres(d, QStringLiteral("V"))),
         escribirMarcas(d, QStringLiteral("N")) + u';'});
    const QString propias =
        reordenar(d, copiasDe(QStringLiteral("Nuevas"), propia)) + QStringLiteral(";\n") + incremental;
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
        QStringLiteral("IF supuestas THEN\n") + supuestas + QStringLiteral("\nELSE\n") + propias +
            QStringLiteral("\nEND IF;"),
        QStringLiteral("supuestas boolean := COALESCE(current_setting('%1', true), '') = %2;")
            .arg(kMarcasSupuestas, kMensajePropio));
}

QString bajaPostgres(const Dialect &d)
{
    const QString valida = sinFilasValidacion(QStringLiteral("F"));
    return funcionPostgres(
        QStringLiteral("Rips_Marcar_Copias_Baja"), QStringLiteral("Borradas"),
        lineas({// The current copy left: the others ranked afresh.
                reordenar(d, copiasDe(QStringLiteral("Borradas"),
                                      valida + QStringLiteral(" AND F.Copia_Reemplazada = 3"))) +
                    u';',
                // A replaced one left: the current copy may be alone now.
                QStringLiteral("UPDATE Rips_Servicios_Facturados SET Copia_Reemplazada = 0 FROM (SELECT DISTINCT "
                               "F.Cod_IPS, F.Num_Factura FROM Borradas F WHERE %1 AND F.Copia_Reemplazada IN (1, 2)) K "
                               "WHERE %2 AND Rips_Servicios_Facturados.Copia_Reemplazada = 3 AND NOT %3;")
                    .arg(valida, deLaFactura(kTabla, QStringLiteral("K")), otraCopia(d, kTabla))}));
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
    return QStringLiteral("CREATE OR REPLACE FUNCTION Rips_Marcar_Copias() RETURNS trigger LANGUAGE plpgsql AS $cuerpo$\n"
                          "BEGIN\n") +
           turnoPostgres(QStringLiteral("(SELECT OLD.Cod_IPS, OLD.Tipo_RIPS UNION ALL SELECT NEW.Cod_IPS, "
                                        "NEW.Tipo_RIPS) F")) +
           factura(QStringLiteral("OLD")) +
           QStringLiteral(";\nIF NOT (OLD.Cod_IPS::text COLLATE sin_mayusculas = NEW.Cod_IPS::text COLLATE sin_mayusculas "
                          "AND OLD.Num_Factura::text COLLATE sin_mayusculas = NEW.Num_Factura::text COLLATE "
                          "sin_mayusculas) THEN\n") +
           factura(QStringLiteral("NEW")) + QStringLiteral(";\nEND IF;\nRETURN NULL; END $cuerpo$");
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
    return QStringLiteral("CREATE OR REPLACE FUNCTION Rips_Turno_Copias() RETURNS trigger LANGUAGE plpgsql AS $cuerpo$\n"
                          "BEGIN\n") +
           turnoPostgres(QStringLiteral("(SELECT OLD.Cod_IPS, OLD.Tipo_RIPS UNION ALL SELECT NEW.Cod_IPS, "
                                        "NEW.Tipo_RIPS) F")) +
           QStringLiteral("RETURN NULL; END $cuerpo$");
}

// A statement that writes the flag itself, where neither a load's insert
// nor a trigger does (an SQL tool that sets flags), cannot tell whose
// invoices it wrote: a trigger on one column may have no transition table.
// It takes the invoices' turn exclusive, so that it waits for every load
// storing invoices and every such load for it; its flags are then taken at
// their word.
QString turnoDeMarcasPostgres()
{
    return QStringLiteral("CREATE OR REPLACE FUNCTION Rips_Turno_Marcas() RETURNS trigger LANGUAGE plpgsql AS $cuerpo$\n"
                          "BEGIN\n"
                          "IF pg_trigger_depth() > 1 OR COALESCE(current_setting('%1', true), '') = %2 THEN RETURN "
                          "NULL; END IF;\n"
                          "PERFORM Rips_Esperar_Turno(%3, hashtext('%4'::text COLLATE \"C\"), false);\n"
                          "RETURN NULL; END $cuerpo$")
        .arg(kMarcasSupuestas, kMensajePropio,
             QString::number(CerrojosPostgres::espacio(EspacioCerrojo::Facturas)), claveTurnoFacturas());
}

QStringList disparadoresPostgres(const Dialect &d)
{
    const QString ordenCambiado = cambioDeOrden(QStringLiteral("IS DISTINCT FROM"));
    return {esperarTurnoPostgres(), altaPostgres(d), bajaPostgres(d), cambioPostgres(d), turnoDeEscrituraPostgres(),
            turnoDeMarcasPostgres(),
            QStringLiteral("CREATE TRIGGER TR_Facturas_Copia_Alta AFTER INSERT ON Rips_Servicios_Facturados "
                           "REFERENCING NEW TABLE AS Nuevas FOR EACH STATEMENT EXECUTE PROCEDURE "
                           "Rips_Marcar_Copias_Alta()"),
            QStringLiteral("CREATE TRIGGER TR_Facturas_Copia_Baja AFTER DELETE ON Rips_Servicios_Facturados "
                           "REFERENCING OLD TABLE AS Borradas FOR EACH STATEMENT EXECUTE PROCEDURE "
                           "Rips_Marcar_Copias_Baja()"),
            // One with a column list may not see the statement's rows.
            QStringLiteral("CREATE TRIGGER TR_Facturas_Copia_Cambio AFTER UPDATE OF %1 ON Rips_Servicios_Facturados "
                           "FOR EACH ROW WHEN (%2) EXECUTE PROCEDURE Rips_Marcar_Copias()")
                .arg(kColumnasOrden, ordenCambiado),
            // The flag compared first: the program's own writes of it stop
            // there, at no cost but that comparison.
            QStringLiteral("CREATE TRIGGER TR_Facturas_Copia_Turno AFTER UPDATE ON Rips_Servicios_Facturados FOR EACH "
                           "ROW WHEN (OLD.Copia_Reemplazada IS NOT DISTINCT FROM NEW.Copia_Reemplazada AND NOT (%1)) "
                           "EXECUTE PROCEDURE Rips_Turno_Copias()")
                .arg(ordenCambiado),
            QStringLiteral("CREATE TRIGGER TR_Facturas_Copia_Marca AFTER UPDATE OF Copia_Reemplazada ON "
                           "Rips_Servicios_Facturados FOR EACH STATEMENT EXECUTE PROCEDURE Rips_Turno_Marcas()")};
}

} // namespace

InsercionConMarcas insercionConMarcas(const Dialect &d, const QString &tablaTemporal, const QString &fechaCarga)
{
    if (d.producto() != Producto::PostgreSQL)
        return {};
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
    // Each new copy beside that one, or alone; twins in the statement and a
    // tie but for the row are left to the trigger.
    const QString nueva =
        marca({.valida = valida,
               .dudosa = QStringLiteral("%1.Copias_Lote > 1").arg(n),
               .vigente = QStringLiteral("C.Id IS NULL OR ") + copiaAntesSinEmpate(d, n, fechaCarga, QStringLiteral("C")),
               .varias = QStringLiteral("C.Id IS NOT NULL"),
               .empate = copiaNoDespues(d, n, fechaCarga, QStringLiteral("C")),
               .misma = QStringLiteral("C.Remision = %1.Remision").arg(n)});
    // The current copy a new one replaced turns to 1, or 2 in the new one's
    // remission, and the replaced copies change sides (only an invoice
    // already stored more than once has any); an only copy that replaced a
    // new one is now the current one of several. The rows each turns are
    // apart: one statement writes a row once. The rows are counted by
    // invoice, which sorts them: the insert puts them back in the order they
    // came.
    const QString anterior = marca({.vigente = QStringLiteral("%1.Marca_Supuesta <> 3").arg(n),
                                    .misma = QStringLiteral("%1.Vigente_Remision = %1.Remision").arg(n)});
    InsercionConMarcas i;
    i.antes = sentenciaMarcasSupuestas();
    i.con = lineas(
        {QStringLiteral("WITH %1 AS MATERIALIZED (SELECT %1.*, %2 AS Marca_Supuesta, C.Id AS Vigente_Id, C.Marca AS "
                        "Vigente_Marca, C.Remision AS Vigente_Remision FROM (SELECT %1.*, %1.ctid AS Orden_Lote, "
                        "COUNT(*) FILTER (WHERE %3) OVER (PARTITION BY %1.Cod_IPS, %1.Num_Factura) AS Copias_Lote FROM "
                        "%4 %1) %1 LEFT JOIN LATERAL (%5 LIMIT 1) C ON TRUE),")
             .arg(n, nueva, valida, tablaTemporal, vigente),
         QStringLiteral("Vueltas AS (%1),")
             .arg(escribirMarcas(d, QStringLiteral("(SELECT Vigente_Id AS Id, %1 AS Nueva FROM %2 WHERE "
                                                   "%2.Marca_Supuesta = 3 OR (%2.Marca_Supuesta IN (1, 2) AND "
                                                   "%2.Vigente_Marca = 0))")
                                        .arg(anterior, n))),
         QStringLiteral("V AS (SELECT Cod_IPS, Num_Factura, Remision FROM %1 WHERE Marca_Supuesta = 3 AND Vigente_Marca "
                        "= 3),")
             .arg(n),
         QStringLiteral("Cambios AS (%1)").arg(escribirMarcas(d, u'(' + cambiosDeLadoPostgres(d, QStringLiteral("V")) + u')'))});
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
        return QStringLiteral("%1.Remision IN %2 AND %1.Copia_Reemplazada = %3")
            .arg(alias, remisiones, QString::number(kCopiaPorMarcar));
    };
    const QString n = QStringLiteral("N"), c = QStringLiteral("C");
    // Each new copy with the current one of its invoice, where the file
    // stored it once (counted among the file's own copies, not by reading
    // every stored copy of the invoice); whether it comes first, and
    // whether both share a remission.
    const QString archivo = QStringLiteral("(SELECT %1 AS Id, COUNT(*) OVER (PARTITION BY Q.Cod_IPS, Q.Num_Factura) AS "
                                           "Copias FROM %2 WHERE %3) F")
                                .arg(d.idFila(QStringLiteral("Q")),
                                     d.leidaPorIndice(kTabla, QStringLiteral("Q"),
                                                      QStringLiteral("IX_Rips_Servicios_Facturados_Remision")),
                                     nuevasDe(QStringLiteral("Q")));
    const QString pares =
        QStringLiteral("SELECT %1 AS Id_Nueva, %2 AS Id_Vigente, N.Num_Factura, N.Cod_IPS, N.Remision, CASE WHEN %3 "
                       "THEN 1 ELSE 0 END AS Gana, CASE WHEN N.Remision = C.Remision THEN 1 ELSE 0 END AS Misma, "
                       "C.Copia_Reemplazada AS Marca_Vigente FROM ")
            .arg(d.idFila(n), d.idFila(c), copiaAntes(d, n, c)) +
        archivo + d.unirPorFila(kTabla, n, d.idFila(n) + QStringLiteral(" = F.Id"), true) +
        d.unirPorFila(kTabla, c, d.idFila(c) + QStringLiteral(" = ") + vigenteDe(d, n), true) +
        QStringLiteral(" WHERE F.Copias = 1");
    // The invoices whose new copy replaced a current copy of several: only
    // theirs have replaced copies that change sides. Looked up from a list
    // of them, not joined: a join lets SQLite read the flag's whole index
    // into a Bloom filter first, every year stored, when the statistics
    // taken before the file's rows count fewer rows than it brings.
    const auto ganadoras = [](const QString &columnas) {
        return QStringLiteral("(SELECT %1 FROM P WHERE P.Gana = 1 AND P.Misma = 0 AND P.Marca_Vigente = 3)")
            .arg(columnas);
    };
    const CambioDeLado lado =
        cambioDeLado(d, QStringLiteral("(S.Num_Factura, S.Cod_IPS) IN ") + ganadoras(QStringLiteral("P.Num_Factura, P.Cod_IPS")),
                     QStringLiteral("(S.Num_Factura, S.Cod_IPS, S.Remision) IN ") +
                         ganadoras(QStringLiteral("P.Num_Factura, P.Cod_IPS, P.Remision")));
    const QString s = d.idFila(QStringLiteral("S"));
    return {
        // Alone: the invoice's only copy.
        QStringLiteral("UPDATE Rips_Servicios_Facturados SET Copia_Reemplazada = 0 WHERE %1 AND NOT %2")
            .arg(nuevasDe(kTabla), otraCopia(d, kTabla)),
        // Beside a current copy: both take their flags from the one
        // comparison, and where the new one wins, the replaced copies change
        // sides. The rows to write are gathered first, each set from the
        // pairs outward: left to the planner beside the table, a set was read
        // once per row of the table.
        lineas({QStringLiteral("WITH P AS MATERIALIZED (%1),").arg(pares),
                QStringLiteral("M AS MATERIALIZED (SELECT Id_Nueva AS Id, %1 AS Nueva FROM P UNION ALL SELECT Id_Vigente, %2 "
                               "FROM P UNION ALL SELECT %3, 1 %4 UNION ALL SELECT %3, 2 %5)")
                    .arg(marca({.vigente = QStringLiteral("Gana = 1"), .misma = QStringLiteral("Misma = 1")}),
                         marca({.vigente = QStringLiteral("Gana = 0"), .misma = QStringLiteral("Misma = 1")}), s,
                         lado.aUno, lado.aDos),
                escribirMarcas(d, QStringLiteral("M"))}),
        // What is left (an invoice the file stored more than once, or one
        // whose copies lost their current one): its copies ranked afresh.
        // By the remission's index: the invoice's index gives the distinct
        // pairs in order, and the planner read it whole for that.
        reordenar(d, QStringLiteral("FROM (SELECT DISTINCT Q.Cod_IPS, Q.Num_Factura FROM %1 WHERE %2) K JOIN "
                                    "Rips_Servicios_Facturados S ON ")
                             .arg(d.leidaPorIndice(kTabla, QStringLiteral("Q"),
                                                   QStringLiteral("IX_Rips_Servicios_Facturados_Remision")),
                                  nuevasDe(QStringLiteral("Q"))) +
                         deLaFactura(QStringLiteral("S"), QStringLiteral("K"))),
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
        // alone; then a lone copy that carries a flag.
        return {reordenar(d, QStringLiteral("FROM (SELECT Num_Factura, Cod_IPS FROM Rips_Servicios_Facturados GROUP BY "
                                            "Num_Factura, Cod_IPS HAVING COUNT(*) > 1) K JOIN Rips_Servicios_Facturados "
                                            "S ON ") +
                                 deLaFactura(QStringLiteral("S"), QStringLiteral("K"))),
                QStringLiteral("UPDATE Rips_Servicios_Facturados SET Copia_Reemplazada = 0 WHERE Copia_Reemplazada <> 0 "
                               "AND NOT ") +
                    otraCopia(d, kTabla)};
    case Producto::SqlServer:
    case Producto::Oracle:
        break;
    }
    const QString m = marcaDeCopia(d, kTabla + QStringLiteral(".Cod_IPS"), kTabla + QStringLiteral(".Num_Factura"));
    return {QStringLiteral("UPDATE Rips_Servicios_Facturados SET Copia_Reemplazada = ") + m +
            QStringLiteral(" WHERE EXISTS (SELECT 1 FROM Rips_Servicios_Facturados O WHERE ") +
            deLaFactura(QStringLiteral("O"), kTabla) + QStringLiteral(" AND ") + d.idFila(QStringLiteral("O")) +
            QStringLiteral(" <> ") + d.idFila(kTabla) + QStringLiteral(") AND ") + m + QStringLiteral(" <> 0")};
}

QStringList sentenciasQuitarMarcaDeCopias(const Dialect &d)
{
    switch (d.producto()) {
    case Producto::SQLite:
        return sentenciasRetirarAltasDeCopias(d) +
               QStringList{QStringLiteral("DROP TRIGGER IF EXISTS TR_Facturas_Copia_Baja"),
                           QStringLiteral("DROP TRIGGER IF EXISTS TR_Facturas_Copia_Baja_Reemplazada"),
                           QStringLiteral("DROP TRIGGER IF EXISTS TR_Facturas_Copia_Cambio")};
    case Producto::PostgreSQL: {
        QStringList s;
        for (const char *t : {"Alta", "Baja", "Cambio", "Turno", "Marca"})
            s << QStringLiteral("DROP TRIGGER IF EXISTS TR_Facturas_Copia_%1 ON Rips_Servicios_Facturados")
                     .arg(QLatin1String(t));
        return s;
    }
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
        return disparadoresSqlite(d);
    case Producto::PostgreSQL:
        return disparadoresPostgres(d);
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
