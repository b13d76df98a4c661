#include "load/storage/ListadoEnVisor.h"

#include "reporting/ControlReportes.h"

namespace norvane {

void AbrirListadoRechazos(reporte::ControlReportes &control, ImpresionRechazos &impresion, TipoArchivo tipo,
                          const QString &operador, const QString &NombreIPS)
{
    const ListadoRechazos l = listadoRechazos(tipo);
    impresion.ReporteRechazos = l.plantilla;
    impresion.TituloReporte = l.titulo;
    ImprimeRechazos(impresion, 1, QString::number(l.codigoReporte), operador);
    reporte::CargarReporteEnVisor(control, 1, impresion.SeleccionReporte,
                                  QStringLiteral("Reportes\\") + impresion.ReporteRechazos, impresion.TituloReporte,
                                  QString(), NombreIPS, QString(), QString(), QString(), QString());
}

} // namespace norvane
