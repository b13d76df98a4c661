/*
 * Opens a rejection listing in slot 1 of the report viewer. Both public functions have
 * ImprimeRechazos complete `impresion` and only then call abrir(), which reads the selection and
 * title from it.
 */
#include "load/storage/ListadoEnVisor.h"

#include "reporting/ControlReportes.h"

namespace norvane {

namespace {

void abrir(reporte::ControlReportes &control, const ImpresionRechazos &impresion, const QString &plantilla,
           const QString &NombreIPS, const QString &nombreEntidad)
{
    // The launcher takes the office's name before the institution's, the reverse of this
    // function's own order; both are strings, so a swap would still compile.
    reporte::CargarReporteEnVisor(control, 1, impresion.SeleccionReporte, plantilla, impresion.TituloReporte,
                                  nombreEntidad, NombreIPS, QString(), QString(), QString(), QString());
}

} // namespace

void AbrirListadoRechazos(reporte::ControlReportes &control, ImpresionRechazos &impresion, TipoArchivo tipo,
                          const QString &operador, const QString &NombreIPS, const QString &nombreEntidad)
{
    const ListadoRechazos l = listadoRechazos(tipo);
    impresion.ReporteRechazos = l.plantilla;
    impresion.TituloReporte = l.titulo;
    // The title is set by now, so ImprimeRechazos keeps the file type's template and only builds
    // the selection.
    ImprimeRechazos(impresion, 1, QString::number(l.codigoReporte), operador);
    abrir(control, impresion, QStringLiteral("Reportes\\") + impresion.ReporteRechazos, NombreIPS, nombreEntidad);
}

void AbrirListadoImportacion(reporte::ControlReportes &control, ImpresionRechazos &impresion,
                             const QString &CodReporte, const QString &operador, const QString &NombreIPS,
                             const QString &nombreEntidad)
{
    ImprimeRechazos(impresion, 1, CodReporte, operador);
    abrir(control, impresion, impresion.ReporteRechazos, NombreIPS, nombreEntidad);
}

} // namespace norvane
