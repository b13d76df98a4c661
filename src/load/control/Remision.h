#pragma once

#include <QDate>
#include <QString>

namespace norvane {

class Database;
class LoadContext;

// The institution a provider code stands for in the reception: a code of
// exactly 10 characters (municipality and provider number, no site) is its
// main site, the institution of that code followed by "01" (else "00"); any
// other code, or a 10-character code no institution answers, stays as it
// is. Throws DbError.
QString CodigoSedePrincipal(const Database &db, const QString &codigo);

// The remission key (Rips_Remision.Remision and the files' and the contract
// month's Remision): the provider code, resolved as above, followed by the
// remission number (the number of the first data file the control file
// lists) and, for a reception for pre-validation, "V". The reception
// registers under it and the load looks its reception up under it.
QString ClaveRemision(const Database &db, const QString &codigo, const QString &numero, bool prevalidacion);

// The remission number of a data file code as the control file lists it
// ("AF0001234" or "AF0001234.TXT"): everything between the two-letter type
// and the ".", however many digits. The reception and the load both take it
// from here, so that a long number is one remission for both.
QString NumeroRemision(const QString &codArchivo);

// The messages of the remission check ("Archivos RIPS ..."), each ending
// in one blank.
extern const QString kMsgNoRecepcionados; // "Archivos RIPS No Han Sido Recepcionados "
extern const QString kMsgProcesadoSinErrores; // "Archivos RIPS ya se Procesaron sin errores "
extern const QString kMsgProcesadoConErrores; // "Archivos RIPS ya se Procesaron con errores "

// VerificaRemision: once per control file, after its first line. Fixes the
// institution (ctx.CodInstitucion) and the remission key of the set
// (ctx.ClaveRemision, ClaveRemision of the code and the number) and, for a
// contracted load of a remission whose invoices of the remission date's
// year are already stored (the 35 newest start dates are examined), reads
// the reception row of the key and refuses when the remission was not
// received or was already processed:
//   no row                "Archivos RIPS No Han Sido Recepcionados "  refuses
//   RE, RV                "Archivos RIPS ya se Procesaron con errores " refuses
//   OK                    "Archivos RIPS ya se Procesaron sin errores " accepts
//   OV, RD                "Archivos RIPS ya se Procesaron sin errores " refuses
//   any other (PV ...)    accepts
// each of the five named cases with an empty line and " ADVERTENCIA: " and
// the message in the step log.
//
// So that the state of every stored load can be recorded, the values the
// state writers need (ctx.CodRemision, ctx.FechaReporte and, for contracted
// loads, ctx.RemisionCorreccion) are taken from the reception row whenever
// it exists: the key's row for contracted loads, the pre-validation row
// (key followed by "V") for the others.
//
// Validate-only runs are never refused and fix nothing. `remision` is the
// remission number on entry and the key on return (not in validate-only
// runs); `mensaje` receives the message of a refusal. A failing statement
// writes "      Error Proceso: " and the error to the step log and the
// check goes on.
bool VerificaRemision(LoadContext &ctx, const QString &codSede, QString &remision, QString &mensaje,
                      const QDate &fechaRemision);

// RegistraRipsEstado, after a contracted provider set: the contract month
// of the remission (Rips_Remision_Control, under the remission key, in the
// month of the report date) becomes PR ("OK") or PC ("RE"); the reception row (and the
// corrected remission's row) takes ctx.ResultadoCargue and today as its
// processing date.
void RegistraRipsEstado(LoadContext &ctx);
// RegistraRipsPrevalidado, after any other provider set: the
// pre-validation row (key followed by "V") becomes OV ("OK") or RV ("RE")
// with today as its processing date. Nothing in validate-only runs.
//
// Both write a line to the step log and nothing else when the reception
// has no row for the remission.
void RegistraRipsPrevalidado(LoadContext &ctx);

} // namespace norvane
