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
// The condition that the copy under alias `a` comes before the one under
// `b` in that order (the current one of the two): no sort, for a trigger
// that compares two rows.
QString copiaAntes(const Dialect &d, const QString &a, const QString &b);
// The condition that the copy under `a`, loaded at `fechaA` (an
// expression), comes before the stored copy under `b` or ties with it on
// every key but the engine's row: for a row not stored yet.
QString copiaNoDespues(const Dialect &d, const QString &a, const QString &fechaA, const QString &b);
// The same without the tie: `a` comes first on some key but the engine's
// row.
QString copiaAntesSinEmpate(const Dialect &d, const QString &a, const QString &fechaA, const QString &b);

// The person's latest remission (an expression): of the person's stored
// user rows (their document `tipoDoc`, `numDoc`: expressions of the outer
// row), the one whose remission comes last, each key after its own
// provider's code. A remission's provider is that of its invoice rows,
// else of its reception, else of its service records; a remission none of
// them names comes before every other, and where that is every one of the
// person's, the highest key is the latest.
QString ultimaRemisionPersona(const Dialect &d, const QString &tipoDoc, const QString &numDoc);
// The remission whose user row names the person of a record (`tipoDoc`,
// `numDoc`) paired with the current copy under alias `vigente`: that copy's
// own where it stored a user row of the person, else the person's latest.
QString remisionNombresPersona(const Dialect &d, const QString &tipoDoc, const QString &numDoc,
                               const QString &vigente);

// Every stored copy carries the answer in Copia_Reemplazada: 0 on an
// invoice's only copy and on a validate-only row, 3 on the current copy of
// an invoice stored more than once, 1 on a copy another remission's
// replaced, 2 on a replaced copy in the current copy's own remission (an
// invoice stored twice in one remission, whose records count). It is
// written with the copies it ranks, by the load that stores them or by the
// database's own triggers on any other write (MarcaCopias.h), so that a
// report reads the replaced copies through their small index instead of
// asking each invoice for its copies.

// The SELECT of Rips_Facturas_Vigentes: one row per invoice, its current
// copy.
QString consultaFacturasVigentes();
// The condition that the invoice row under `alias` (empty: unqualified)
// counts: a stored copy (not a validate-only row) that is its invoice's
// current one. Each invoice has one such row, however many copies one or
// several remissions store, with that copy's dates and values. A
// conjunction, to go on with AND.
QString copiaQueCuenta(const QString &alias = {});
// The same view as it was before the flag, asked invoice by invoice.
QString consultaFacturasVigentesOrdenadas(const Dialect &d);

// The condition that the service record under `registro` (Cod_IPS,
// Num_Factura, Remision), read with the current copy under `vigente` of
// its invoice (the same provider and number; its Remision and
// Copia_Reemplazada), is one of that copy: of its remission, or of a
// remission that stored no copy of the invoice. The record's own letter is
// asked apart (registrosGuardados).
QString registroDeLaCopia(const Dialect &d, const QString &registro, const QString &vigente);

// " AND " and the condition that the records of `tabla` under `alias` are
// stored ones, not left by a validate-only run; empty while the table
// holds no such row, asked once through its index of them, so that a read
// served by an index without the letter stays so.
QString registrosGuardados(const Database &db, const QString &tabla, const QString &alias);

// Whether any stored copy was replaced: most databases hold none.
bool hayCopiasReemplazadas(const Database &db);

// Builds the connection's work table Copias_Reemplazadas: the replaced
// copies (remission, provider and invoice number, each once) held by the
// remissions that `remisiones` selects (a SELECT of one column named
// Remision, each once, compared as the stored texts are:
// Dialect::distintosSinMayusculas; `valores` bound), with the planner's
// statistics of it where it holds any (it is joined to the stored
// records). Whether it holds any; where it holds none it may not exist.
// Throws DbError.
bool construirCopiasReemplazadas(const Database &db, const QString &remisiones, const QVariantList &valores);
// The condition, after construirCopiasReemplazadas or
// prepararRegistrosNoReemplazados, that the detail record under `alias`
// (Remision, Cod_IPS, Num_Factura) of one of those remissions counts,
// without its own letter: its remission holds no copy of its invoice that
// another remission's replaced.
QString registroNoReemplazado(const Dialect &d, const QString &alias);
// The condition that the remission under `alias` (its Remision) holds a
// copy that another remission's replaced, looked up in their index: only
// records of such a remission may not count.
QString remisionConCopiaReemplazada(const Dialect &d, const QString &alias);
// " FROM " the records of `tabla` under `alias` that count nowhere
// (their remission's copy of their invoice was replaced by another
// remission's), after construirCopiasReemplazadas: each copy finds its
// records by the invoice's key; the caller goes on with WHERE.
QString desdeRegistrosReemplazados(const Dialect &d, const QString &tabla, const QString &alias);
// What registroNoReemplazado needs for the records of the remissions that
// `remisiones` selects (as construirCopiasReemplazadas takes them): the
// work table where the engine hashes the keys, nothing where each record
// looks in the replaced copies' own index (SQLite). Whether there are
// replaced copies to leave out at all.
bool prepararRegistrosNoReemplazados(const Database &db, const QString &remisiones, const QVariantList &valores);

// The condition that the invoice copy under `alias` is none that another
// remission's copy replaced: the current copy, an only copy, or a twin of
// the current copy in its remission. Its remission's records count
// (registroNoReemplazado), and a job that reaches them through their copy
// needs no other look-up.
QString copiaNoReemplazada(const QString &alias);

} // namespace norvane
