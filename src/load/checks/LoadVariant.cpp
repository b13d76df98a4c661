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
    v.rechazos = DestinoRechazos::GrillaYTabla;
    v.contarCalidad = false;
    v.estadisticasCalidad = false;
    v.remisionFinalEsUltimoCampo = true;
    v.almacenarDetalle = false;
    v.guardarFallidos = false;
    v.borradosPostFactura = false;
    v.verificarRemision = false;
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
    v.guardarFallidos = false;
    v.verificacionAD = u'U';
    v.borradosPostFactura = false;
    v.rutaMasiva = true;
    v.verificarRemision = false;
    v.estadoRemision = EstadoRemision::Ninguno;
    return v;
}

} // namespace norvane
