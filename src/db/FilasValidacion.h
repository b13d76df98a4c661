#pragma once

#include <QString>

namespace norvane {

// A validate-only run keeps the users, invoices and administrator totals
// its checks look up as rows of Rips_Usuario, Rips_Servicios_Facturados and
// Rips_Totales marked "V" in Tipo_RIPS, and removes them when it ends; a run
// that died leaves them behind. They are no stored records: every reader of
// those tables adds this condition for each of them it reads, so that a
// leftover changes nothing.
//
// alias: the table's name or alias in the statement ("U" gives
// "(U.Tipo_RIPS IS NULL OR U.Tipo_RIPS <> 'V')"), or empty for an
// unqualified column.
QString sinFilasValidacion(const QString &alias = {});

} // namespace norvane
