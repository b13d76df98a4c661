#pragma once

#include <QList>
#include <QString>
#include <QVariantList>

namespace norvane {

class Database;
class Dialect;

// An invoice stored in several remissions (the same provider's invoice
// number, a corrected re-send) is its copy loaded last, the row of
// Rips_Facturas_Vigentes: that copy's service records are the invoice's,
// the records of the earlier copies count nowhere, and records whose
// invoice has no invoice row stored, or whose remission stored none of it,
// count as they are. Rows a validate-only run left (Tipo_RIPS "V") are no
// copy and no record. Every report asks the rule here.

// "Loaded last": the latest load time (a copy without one comes after
// every copy with one); within it the higher remission as a number (its
// digits after the provider's code, leading zeros left out: more digits,
// then the higher text; a provider writes "009" and "10"); then the
// higher value and copay, then the engine's row. ORDER BY items that put
// the current copy first among rows of Rips_Servicios_Facturados under
// `alias`.
QString ordenCopias(const Dialect &d, const QString &alias);

// The condition that the remission key `posterior` comes after the key
// `anterior` in the same order of remissions, both of the provider `ips`
// (expressions). Outer columns may stand in them, as SQLite takes in a
// sub-query's WHERE clause and not in its ORDER BY.
QString remisionPosterior(const Dialect &d, const QString &posterior, const QString &anterior,
                          const QString &ips);

// The SELECT of Rips_Facturas_Vigentes: one row per invoice, its current
// copy. Still a look-up of each row's invoice through its index; an
// invoice stored once, most of them, is told by a count of its index
// entries alone.
QString consultaFacturasVigentes(const Dialect &d);

// The condition that the service record under `registro` (Cod_IPS,
// Num_Factura, Remision), read with the current copy under `vigente` of
// its invoice (the same provider and number), is one of that copy: of its
// remission, or of a remission that stored no copy of the invoice. The
// record's own letter is asked apart (registrosGuardados).
QString registroDeLaCopia(const QString &registro, const QString &vigente);

// " AND " and the condition that the records of `tabla` under `alias` are
// stored ones, not left by a validate-only run; empty while the table
// holds no such row, asked once through its index of them, so that a read
// served by an index without the letter stays so.
QString registrosGuardados(const Database &db, const QString &tabla, const QString &alias);

// What keeps only the detail records under `alias` (Cod_IPS, Num_Factura
// and Remision) that count, without their own letter: a join to go right
// after the records' table in the FROM clause (empty where the engine has
// none) and a condition for the WHERE clause. Looked up through the
// invoices' key index, once per record, or once per invoice and remission
// where the engine remembers a look-up's rows (PostgreSQL).
struct CopiaVigente
{
    QString union_;
    QString condicion;
};
CopiaVigente deCopiaVigente(const Dialect &d, const QString &alias);

// The condition that the remission of the detail record under `alias`
// holds a copy of its invoice (a record of a remission that stored none is
// of no copy, and counts as one of an invoice stored once). `factura`, when
// given, is another alias of the same provider and invoice number: a
// condition tied to it is tested row by row after it, never ahead of the
// whole look-up (PostgreSQL would test a condition of the record alone
// first, once per record).
QString copiaEnSuRemision(const QString &alias, const QString &factura = {});

// A table of service records and its date column (fixed names).
struct FuenteRegistros
{
    QString tabla;
    QString fecha;
};

// Builds the connection's work table Copias_Reemplazadas: the copies
// (remission, provider and invoice number) among the records of `fuentes`
// dated in `periodo` ([from, to)) that a copy of another remission
// replaced, each once, with the planner's statistics of it (it is joined
// to the stored records). A record counts unless its remission holds one
// (registroNoReemplazado): the same rule, settled by its remission alone
// for most records. Only an invoice that another remission also stores is
// asked for its current copy. Throws DbError.
void construirCopiasReemplazadas(const Database &db, const QList<FuenteRegistros> &fuentes,
                                 const QVariantList &periodo);
// The condition, after construirCopiasReemplazadas, that the record under
// `alias` is not one of a replaced copy.
QString registroNoReemplazado(const QString &alias);

} // namespace norvane
