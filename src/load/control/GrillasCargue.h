#pragma once

namespace norvane {

class GrillaRechazos;
class LoadContext;

// The control-file rejection grid at the start and the end of a run of one
// control file, and its copy into Rpt_Rechazos.

// IniciarGrillaRech: the grid back to its header and one empty row; the
// operator's earlier rows of Rpt_Rechazos go (BorrarRechazos). Throws
// DbError.
void IniciarGrillaRech(LoadContext &ctx, GrillaRechazos &control);
// AjustarGrilla: the grid's final rows: "No han sido rechazados registros
// en el cargue" when it holds no rejection, "Existen demasiados errores en
// el archivo importado" when it reached its cap, otherwise the empty row
// below the last rejection goes. Safe to run twice.
void AjustarGrilla(GrillaRechazos &control);
// RegistraRechazos: every row of the grid into Rpt_Rechazos under the
// control file's report code (2103160), the operator's; repeated rows of
// one line numbered n.01, n.02 ... Throws DbError at the first failing row.
void RegistraRechazos(LoadContext &ctx, const GrillaRechazos &control);
// BorrarRechazos: the operator's rows of Rpt_Rechazos. Throws DbError.
void BorrarRechazos(LoadContext &ctx);

} // namespace norvane
