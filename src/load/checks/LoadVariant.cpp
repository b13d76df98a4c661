/*
 * Builds the four load policies by taking a default-constructed LoadVariant, which is the general
 * load, and overwriting the points where another load differs. A point that a function does not
 * set keeps its default from the header, so changing a default there changes every variant that
 * leaves it alone.
 */
#include "load/checks/LoadVariant.h"

namespace norvane {

LoadVariant LoadVariant::General()
{
    return LoadVariant{};
}

LoadVariant LoadVariant::SoloValidar()
{
    LoadVariant v;
    v.clase = ClaseCarga::SoloValidar;
    // With this value rechazosAlReporteErr gives false even when it is asked about a mass run.
    v.rechazos = DestinoRechazos::GrillaYTabla;
    v.contarCalidad = false;
    v.estadisticasCalidad = false;
    v.remisionFinalEsUltimoCampo = true;
    v.documentoEdad.edadCeroTermina = false;
    v.almacenarDetalle = false;
    v.guardarFallidos = false;
    v.borradosPostFactura = false;
    v.verificarRemision = false;
    v.fechaRemisionRequerida = true;
    v.estadoRemision = EstadoRemision::Ninguno;
    v.purgarValidacion = true;
    v.copiaArchivo = false;
    v.archivoFaltanteCierraPuerta = true;
    return v;
}

LoadVariant LoadVariant::SinControlDuplicados()
{
    LoadVariant v;
    v.clase = ClaseCarga::SinControlDuplicados;
    v.rechazos = DestinoRechazos::ReporteErr;
    v.duplicados = ControlDuplicados::Ninguno;
    // Against the defaults, a 6-character RC number no longer passes, while a CE passes from 18
    // years instead of 19.
    v.documentoEdad = DocumentoEdad{7, 18, false};
    v.guardarFallidos = false;
    v.verificarRemision = false;
    v.estadoRemision = EstadoRemision::SoloPrevalidado;
    v.archivoFaltanteCierraPuerta = true;
    return v;
}

LoadVariant LoadVariant::Consolidada()
{
    LoadVariant v;
    v.clase = ClaseCarga::Consolidada;
    v.rechazos = DestinoRechazos::ReporteErr;
    v.duplicados = ControlDuplicados::Consolidado;
    v.documentoEdad = DocumentoEdad{7, 18, false};
    v.etiquetasError = true;
    v.guardarFallidos = false;
    v.verificacionAD = u'U';
    v.borradosPostFactura = false;
    v.rutaMasiva = true;
    v.verificarRemision = false;
    v.sinVerificacionRemision = true;
    v.estadoRemision = EstadoRemision::Ninguno;
    v.archivoFaltanteCierraPuerta = true;
    return v;
}

} // namespace norvane
