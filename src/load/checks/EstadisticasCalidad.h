#pragma once

#include "load/checks/TiposRips.h"

#include <QString>

namespace norvane {

class LoadContext;

// The close of a data file's account, after its last line.

// RegistraStatErr: when the remission is registered in Rips_Remision (its
// key, or its pre-validation key followed by "V"), one Rips_Calidad row per
// quality variable of the file (variable 1 first, in the file's order),
// with the records read and the file's empty and invalid counts; reloading
// the same file replaces its earlier rows. Then, in a contracted load or
// for a pre-validated remission, the file's results (good = inserted +
// repeated, rejected, good / read) in Rips_Remision_Archivos.
// claveRemision is the set's ClaveRemision: it comes back cut at its first
// "." and ending in "V" when the pre-validation was found, and the later
// files of the set start from it. Nothing in validate-only runs or when the
// variant keeps no statistics. A failed look-up throws DbError (the reader
// logs it); failed writes are logged in the step log.
void RegistraStatErr(LoadContext &ctx, TipoArchivo tipo, QString &claveRemision, qint64 totalRegistros);

// TotalizaRegistros: the four counters of the process window go to its log
// (the validate-only captions in validate-only runs), the file's verdict to
// the step log ("      OK. (100%)" or "      NO OK. (x,xx%)" with the share
// of rejected records), ResultadoCargue becomes "RE" when the file had
// rejections, and the counters go back to 0.
void TotalizaRegistros(LoadContext &ctx);

} // namespace norvane
