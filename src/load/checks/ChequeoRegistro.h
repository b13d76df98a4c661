#pragma once

#include "load/checks/ReglaCampo.h"
#include "load/checks/ResultadoRegistro.h"

namespace norvane {

class LoadContext;

extern const QString kMsgCamposMenor;          // "Número de campos menor al esperado"
extern const QString kMsgRemisionConsolidado;  // "Campo Remison Requerido para Consolidados."

// The record check of one line (CheckRips<XX> / CheckRips<XX>EAS): cuts the
// line at commas, runs the table's rule of every field, and answers the
// verdict with the cleaned values, the remission and the key.
//
// Provider tables (Estructura::IPS) use the provider frame: a remission key
// starting with "9999999999" makes the set consolidated (one more field, the
// record's own remission); a field before the last that no comma follows
// takes the rest of the line; messages are joined in ErroresRegistro; empty
// and invalid values are counted (when the variant counts). Administrator
// tables use the administrator frame: the first missing field ends the
// record with one message, nothing is counted.
//
// Effects besides the result, as the original had them:
// - one rejection per message through ctx.rechazos (when set), written in
//   field order once the whole record has been judged;
// - ctx.calidad counts (provider tables);
// - the rejected-records counter (txtEstado(3)) + 1 when the record fails;
// - ctx.RegistroActual and ctx.NumRegistro hold the line;
// - the rules' side effects (PeriodoInforme, CodMedicamento).
// A database failure inside a validator refuses the field with a message
// that says so, logs the error in the step log, sets errorBaseDatos and
// calls ctx.recuperarTrasErrorBD; the run goes on.
ResultadoRegistro CheckRips(LoadContext &ctx, const TablaCampos &tabla, const QString &linea, qint64 numLinea,
                            const QString &remision);
// The same, reusing the storage of `resultado` (loops over big files).
void CheckRips(LoadContext &ctx, const TablaCampos &tabla, const QString &linea, qint64 numLinea,
               const QString &remision, ResultadoRegistro &resultado);

// The message of a field whose validator could not reach the database.
QString mensajeErrorValidacion(const char *columna);

} // namespace norvane
