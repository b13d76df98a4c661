#pragma once

#include <QString>
#include <QStringList>

namespace norvane {

class Dialect;

// Who writes the flag of CopiaVigente.h (Copia_Reemplazada). A load
// writes its own copies' flags before its file commits: on PostgreSQL its
// bulk insert brings them (insercionConMarcas), on SQLite it marks the
// file's copies at the file's end (sentenciasMarcarCopiasNuevas). Every
// other write of Rips_Servicios_Facturados (a delete, a letter changed, an
// insert or update from an SQL tool) is marked by the database's own
// triggers. A write that changes Copia_Reemplazada itself, and no column
// of the order of copies, is taken at its word (on PostgreSQL it waits for
// every load storing invoices, and they for it).
//
// A new copy is compared with its invoice's current copy alone (found by
// the invoice's index with the flag), so that storing it costs the same
// however many copies the invoice has; all the copies are ranked afresh
// only when the current one leaves or a copy changes a column of the
// order, its invoice or its letter, or when a write brings a flag of its
// own (a restore from a backup).
//
// The copies of one invoice are marked by one writer at a time: a load
// holds the invoices' turn of its provider (claveTurnoPrestador) before
// it stores its invoices, and where writers run at once (PostgreSQL) the
// triggers of every other write of a copy take the same turn for their
// transaction, whatever column it changes, so that a write from an SQL
// tool waits for a load, and a load for it, instead of both taking their
// own copy for the only one or changing a copy under the other.

// The invoices' turn (EspacioCerrojo::Facturas): a load storing the
// invoices of one provider holds claveTurnoFacturas() shared and its
// provider's key exclusive; one that may store any provider's (a
// consolidated set) holds claveTurnoFacturas() exclusive.
QString claveTurnoFacturas(); // "FACTURAS"
QString claveTurnoPrestador(const QString &codigoPrestador);

// The flag a load stores its invoice copies with: 0 where the triggers
// mark each statement's copies at once (PostgreSQL, and the engines not
// tried here); kCopiaPorMarcar where a trigger runs once per row
// (SQLite), which for every copy of a large re-send would cost more than
// the load itself: the triggers leave such a copy alone, and the load
// marks its file's copies together before the file commits
// (sentenciasMarcarCopiasNuevas).
inline constexpr int kCopiaPorMarcar = 4;
int marcaAlGuardar(const Dialect &d);
// The statements that mark the copies stored with kCopiaPorMarcar in the
// remissions that `remisiones` names ("(?, ...)", its values bound to each
// statement): a copy alone is its invoice's only one; one beside others is
// compared with the current copy alone; where a file stored an invoice more
// than once, or its other copies have no current one, its copies are ranked
// afresh.
QStringList sentenciasMarcarCopiasNuevas(const Dialect &d, const QString &remisiones);
// SQLite: a trigger on the insert, even one that leaves the row alone,
// makes every insert statement journal its pages and set up the trigger
// for each row, over a tenth of a large re-send. A load's invoice file, which
// marks its own copies, drops them inside its transaction before its first
// insert (sentenciasRetirarAltasDeCopias) and creates them again before it
// marks them and commits (sentenciasReponerAltasDeCopias): no other session
// ever sees them missing, and a file rolled back takes them back with it.
// Elsewhere there is nothing to run.
QStringList sentenciasRetirarAltasDeCopias(const Dialect &d);
QStringList sentenciasReponerAltasDeCopias(const Dialect &d);

// PostgreSQL: a load's bulk insert stores each copy with its flag beside
// the stored current copy of its invoice, one look-up in the index of the
// flags (the current copy of an invoice stored more than once) or of the
// number (its only copy): 3 where it comes first, 1 or 2 where that copy
// comes first, 0 where it has none, kCopiaPorMarcar where the two tie but
// for the row or the statement stores the invoice twice. In the same
// statement it turns the other copies each new one changes, found from
// that look-up: the current copy it replaced (1, or 2 in the new one's
// remission) and the replaced copies of both remissions, or the only copy
// that replaced it (3). The statement of sentenciaMarcasSupuestas(), sent
// with that insert in one message, tells its trigger so: the trigger then
// only ranks afresh the invoices of kCopiaPorMarcar, instead of reading
// every new copy's invoice. It names that message alone: a session that
// sets the same setting itself is not taken at its word.
struct InsercionConMarcas
{
    // The statement run before the insert (CopiaPostgres's `antes`: that of
    // sentenciaMarcasSupuestas()), the insert's WITH clauses (`con`), its
    // flag's expression and its order.
    QString antes, con, marca, orden;
};
// `tablaTemporal`: the staging table; `fechaCarga`: the rows' load time,
// an expression over CopiaPostgres::kAliasCopiada. Empty (no `marca`) on an
// engine whose insert brings no flags.
InsercionConMarcas insercionConMarcas(const Dialect &d, const QString &tablaTemporal, const QString &fechaCarga);
QString sentenciaMarcasSupuestas();

// The statements that create the triggers (and, on PostgreSQL, their
// functions), and those that drop them.
QStringList sentenciasMarcaDeCopias(const Dialect &d);
QStringList sentenciasQuitarMarcaDeCopias(const Dialect &d);
// The UPDATEs that rank the copies of every invoice stored more than once,
// and clear the flag of a lone copy that carries one: for rows stored
// before the triggers or while they were not there.
QStringList sentenciasMarcarCopias(const Dialect &d);
// The UPDATE that clears the flag of a copy marked as the current one of
// several whose invoice holds no other copy (validate-only rows are none).
QString sentenciaVigentesSinOtraCopia(const Dialect &d);

} // namespace norvane
