#pragma once

#include "load/checks/TiposRips.h"

#include <QString>

namespace norvane {

class Database;
class GrillaRechazos;
class LoadContext;

// The printed listing of a file type's rejections (the control file: CT):
// its template and title.
struct ListadoRechazos
{
    int codigoReporte = 0; // Cod_Reporte of its rows
    QString plantilla;     // "RechazosAF.rpt", opened as "Reportes\" + plantilla
    QString titulo;        // "Listado de Rechazos Servicios Facturados"
};
ListadoRechazos listadoRechazos(TipoArchivo tipo);

// What the load window keeps between prints (ReporteRechazos,
// TituloReporte, SeleccionReporte).
struct ImpresionRechazos
{
    QString ReporteRechazos;
    QString TituloReporte;
    QString SeleccionReporte;
};

// ImprimeRechazos: with no title chosen yet, takes the general listing
// ("RechazosImportacion.rpt", "Listado de Rechazos en Importación"; any
// TipoReporte but 1: "noactualizados.rpt", "Listado de Registros No
// Actualizados en Importación"); always sets the selection of the report
// code's rows of the operator:
//   {Rpt_Rechazos.Cod_Reporte} = 2103160 And {Rpt_Rechazos.Cod_Usuario_Rpt} = 'ADMIN'
// The report engine binds both values; an apostrophe in the operator code
// is doubled, as the formula language writes it inside a text.
void ImprimeRechazos(ImpresionRechazos &impresion, int TipoReporte, const QString &CodReporte,
                     const QString &operador);

// BorrarRechazos: deletes the operator's rows of Rpt_Rechazos, of every
// report code (also those stored with leading blanks); nobody else's.
// Throws DbError.
void BorrarRechazos(const Database &db, const QString &operador);

// RegistraRechazos: copies every data row of the control-file grid into
// Rpt_Rechazos under the operator and report code 2103160: the message cut
// to 100 characters, the line number (repeated rejections of one line
// numbered n, n.01, n.02 ...), the fields cut to 20 characters in Col0 to
// Col3. A row that cannot be written goes to the process log
// ("     Línea <n>. <error>") and the copy goes on. The status panel shows
// "Registrando Rechazos...", "Registrando Rechazos <k>..." and "Listo".
// Returns the rows written.
int RegistraRechazos(LoadContext &ctx, const GrillaRechazos &control);

} // namespace norvane
