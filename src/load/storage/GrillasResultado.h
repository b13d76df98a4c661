#pragma once

#include "load/checks/TiposRips.h"

#include <QList>
#include <QString>
#include <span>

namespace norvane {

class GrillaRechazos;
class GrillasRechazos;
class LoadContext;

extern const QString kMsgSinRechazos;          // "No han sido rechazados registros en el cargue"
extern const QString kMsgDemasiadosErrores;    // "Existen demasiados errores en el archivo importado"
extern const QString kMsgDemasiadosRegistros;  // "Existen demasiados registros para ser presentados por pantalla"

// How a column of a result grid looks: caption, width in twips (-1: the
// view's default) and alignment.
struct ColumnaGrilla
{
    QString titulo;
    int ancho = -1;
    bool centrada = false;
};

// The columns of a file type's result grid in a layout, column 0 first;
// empty when the layout has no such file (AD and AT of the administrator
// layout: the grid shows no columns and no rows).
QList<ColumnaGrilla> disenoGrilla(TipoArchivo tipo, Estructura estructura);

// The columns of the control-file grid (GrdRechazo) after its final
// layout; the last column's width is anchoUltimaColumnaControl().
QList<ColumnaGrilla> disenoGrillaControl();
// 3350 twips, less the width of a vertical scroll bar once the grid has 14
// rows or more (it no longer fits its height).
int anchoUltimaColumnaControl(int filas, int anchoBarraTwips);
// Every second data row (2, 4, 6 ...) of the control-file grid is shaded
// with the system's button-face colour from column 1 on.
bool filaSombreada(int fila);

// A tab of TabRechazosRips: its caption and grid, in tab order (AF, AD,
// US, AC, AP, AU, AH, AN, AM, AT), which the print button relies on.
struct PestanaRechazos
{
    TipoArchivo tipo;
    const char *grilla; // objectName of the grid
    QString titulo;
};
QList<PestanaRechazos> pestanasRechazos();

// IniciarGrillaRech: the control-file grid back to its header and one
// empty row, and the operator's earlier rows of Rpt_Rechazos deleted.
// Throws DbError.
void IniciarGrillaRech(GrillasRechazos &grillas, LoadContext &ctx);

// AjustaGrillasRIPSIPS / AjustaGrillasRIPSEAS: the ten data grids afresh,
// with the captions of the layout.
void AjustaGrillasRIPS(GrillasRechazos &grillas, Estructura estructura);

// AjustarGrillasRipsIPS / AjustarGrillasRipsEAS: a data grid that reached
// its cap shows, in its last row, only the cap message in its last column.
void AjustarGrillasRips(GrillasRechazos &grillas);

// AjustarGrilla: the final content of the control-file grid: the message
// that nothing was rejected, the message that there were too many errors,
// and no empty row below the last rejection. Running it twice changes
// nothing more.
void AjustarGrilla(GrillaRechazos &control);

} // namespace norvane
