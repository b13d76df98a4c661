#pragma once

#include <QString>

namespace norvane {

class Dialect;

// An invoice stored in several remissions (the same provider's invoice
// number, a corrected re-send) is its copy loaded last, the row of
// Rips_Facturas_Vigentes: that copy's service records are the invoice's,
// the records of the earlier copies count nowhere, and records whose
// invoice has no invoice row stored, or whose remission stored none of it,
// count as they are.
//
// What keeps only the detail records under `alias` (Cod_IPS, Num_Factura
// and Remision) that count: a join to go right after the records' table in
// the FROM clause (empty where the engine has none) and a condition for
// the WHERE clause. Looked up through the invoices' key index, once per
// record, or once per invoice and remission where the engine remembers a
// look-up's rows (PostgreSQL).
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

} // namespace norvane
