#pragma once

#include "load/checks/TiposRips.h"
#include "load/storage/ListadoRechazos.h"

namespace norvane::reporte {
class ControlReportes;
}

namespace norvane {

// What the load window's print button opens: the listing of a file type's
// rejections of the operator (CT: the control file), with its template,
// title and selection (ImprimeRechazos), in slot 1 of the report viewer,
// through the report launcher with the office's name heading the page and
// the institution's name as its selection text. The caller shows the
// viewer. `impresion` keeps the template, title and selection for the next
// print.
void AbrirListadoRechazos(reporte::ControlReportes &control, ImpresionRechazos &impresion, TipoArchivo tipo,
                          const QString &operador, const QString &NombreIPS, const QString &nombreEntidad);

// The same for an affiliation load: the import listing of the run's report
// code (ImprimeRechazos, type 1).
void AbrirListadoImportacion(reporte::ControlReportes &control, ImpresionRechazos &impresion,
                             const QString &CodReporte, const QString &operador, const QString &NombreIPS,
                             const QString &nombreEntidad);

} // namespace norvane
