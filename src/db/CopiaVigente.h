#pragma once

#include <QString>

namespace norvane {

class Dialect;

// An invoice stored in several remissions (the same provider's invoice
// number, a corrected re-send) is its copy loaded last, the row of
// Rips_Facturas_Vigentes: that copy's service records are the invoice's,
// the records of the earlier copies count nowhere, and records whose
// invoice has no invoice row stored count as they are.
//
// The condition that the detail record under `alias` (Cod_IPS, Num_Factura
// and Remision) counts: looked up by its invoice's index, once per record.
QString deCopiaVigente(const Dialect &d, const QString &alias);

} // namespace norvane
