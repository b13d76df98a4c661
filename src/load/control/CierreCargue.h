#pragma once

#include <QDateTime>
#include <QSet>
#include <QString>

namespace norvane {

class GrillaRechazos;
class LoadContext;

// The archive folder of a submission: <dirDatos>/InformesRIPS/<code>/<period>/
// (the period is yyyymm; an empty period leaves the copies in the code's
// folder). A code or period that could leave its folder (separators, "..")
// has those characters replaced.
QString carpetaInformes(const QString &dirDatos, const QString &codigo, const QString &periodo);

// CopiaRipsCarpeta: keeps a copy of the loaded submission, its control file
// (the path `archivoControl`) and every data file that ctx.MatrizControl
// names (found in the control file's folder without regard to letter case),
// in the archive folder of the code and period; a copy of the same name is
// replaced. A data file that is not there is passed over without a word,
// and so is one that cannot be read when the load already said so
// (ctx.archivosIlegibles); any other failure is written to the step log and
// the copying goes on.
// Shows "Creando Carpeta Informe de IPS ..." and "Copiando Archivos RIPS ..."
// in the status bar. Nothing in validate-only runs or when the load keeps
// no copies.
void CopiaRipsCarpeta(LoadContext &ctx, const QString &codigo, const QString &periodo, const QString &archivoControl);

// CancelarCargue: a run the operator cancelled is told so and put at rest:
// cancel button hidden, animation stopped, "IMPORTACIÓN CANCELADA" as the
// last row of the control-file grid (when the run has one), status "Listo",
// counters hidden, and "   Importación Cancelada Por el Usuario" in the step
// log and "Importación Cancelada Por el Usuario" in the process log.
void CancelarCargue(LoadContext &ctx, GrillaRechazos *control);

// EliminaTemporales: a validate-only run removes the rows it stored only so
// that its checks could see them: the users, invoices and administrator
// totals marked "V" that this run stored, that is those of the operator
// stored since the run began (ctx.inicioCorrida); run control calls it
// however the reading of the set ended. Rows of other operators stay. A
// failing statement writes "      Error Proceso: " to the step log.
void EliminaTemporales(LoadContext &ctx);

// AnalizaTablasCargadas: at the end of a load that stored rows, brings the
// planner's statistics of the tables it wrote up to date (the data tables
// of the set's file types, the rejections and the quality rows), so that the
// first export or report after it is not planned for the tables as they
// were before. A failure writes "      Error Proceso: " to the step log.
void AnalizaTablasCargadas(LoadContext &ctx);

// EliminaRestosValidacion: at the start of a set, the rows marked "V" that
// a validate-only run of the same operator left under the set's remissions
// when it died (one operator runs one copy of the program at a time). A
// failing statement writes "      Error Proceso: " to the step log.
void EliminaRestosValidacion(LoadContext &ctx, const QSet<QString> &remisiones);

} // namespace norvane
