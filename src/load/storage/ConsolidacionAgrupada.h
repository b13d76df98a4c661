#pragma once

#include <QString>
#include <QStringList>

namespace norvane {

class LoadContext;

// What a clean-up of grouped descriptions did.
struct ResultadoConsolidacion
{
    bool ok = false;
    int grupos = 0;   // groups collapsed, one row each
    int retiradas = 0; // rows removed (and kept in the operator's copy table)
};

// ConstruyeRipsAgrupado: after a provider set, collapses the repeated
// grouped descriptions of the remissions just loaded. Rows of those
// remissions marked 'N' that are equal in Aceptado, Cantidad, Cod_Concepto,
// Cod_IPS, Cod_Usuario, Num_Factura, Origen_Rips, Remision, Tipo_RIPS,
// Valor_Total_Concepto, Valor_Unitario and Verificacion, with more than one
// of them stored this year (by the server's date) or later, become one row
// with the earliest dates of the group. Rows of other remissions, rows
// that differ in any of those columns, and rows not marked 'N' stay as
// they are.
//
// The removed rows are kept, with their group's count, in the operator's
// table Tmp_RipsDesAgrupada_Del_<operator code>, rebuilt on every run as a
// temporary table of the connection (two workstations of one operator each
// keep their own); an operator code that is not a plain identifier gets no
// such table and no clean-up (one step-log line says so).
//
// Runs in one write transaction of its own, which waits for another writer
// as the data files do (call it after the set's last data file has been
// committed): a failure changes nothing, is written to the step log as
// "      Error En Proceso: <text> 2 " (a lock or a lost connection in
// Spanish words) and marks the run failed (ctx.pasoFallido).
ResultadoConsolidacion ConstruyeRipsAgrupado(LoadContext &ctx, const QStringList &remisiones);

// The operator's copy table of removed rows; empty when the code is not a
// plain identifier.
QString tablaRetiradosAgrupada(const QString &operador);

} // namespace norvane
