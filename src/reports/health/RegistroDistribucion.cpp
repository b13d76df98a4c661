/*
 * Binds the distribution procedures to the names by which the registry finds them. The procedures
 * return bool, but the registry stores them as void callables, so their result is dropped. A name
 * repeated here or in another family throws while the registry is being filled.
 */
#include "reports/health/RegistroReportesSalud.h"
#include "reports/health/ReportesDistribucion.h"

namespace norvane::salud {

void RegistrarDistribucion(RegistroReportesSalud &registro)
{
    registro.registrar(QStringLiteral("RptFinalidadConsulta"), &RptFinalidadConsulta);
    registro.registrar(QStringLiteral("RptDistCausaProcEdad"), &RptDistCausaProcEdad);
    registro.registrar(QStringLiteral("RptDistCausaExterna"), &RptDistCausaExterna);
    registro.registrar(QStringLiteral("RptDistNacimientoAtencion"), &RptDistNacimientoAtencion);
    registro.registrar(QStringLiteral("RptDistNacimientoPeso"), &RptDistNacimientoPeso);
    registro.registrar(QStringLiteral("RptDistProcedimientoAmbito"), &RptDistProcedimientoAmbito);
    registro.registrar(QStringLiteral("RptDistFinalProcEdad"), &RptDistFinalProcEdad);
    registro.registrar(QStringLiteral("RptDistNacimientoTipo"), &RptDistNacimientoTipo);
    registro.registrar(QStringLiteral("RptDistNacimientoAtiende"), &RptDistNacimientoAtiende);
    // Here the dispatch's Boolean matters: false opens four user-type views, one per kind of
    // attention, and true opens a single view by attention type.
    registro.registrarConArgumento(QStringLiteral("RptDistTipoAtencion"), &RptDistTipoAtencion);
    registro.registrar(QStringLiteral("RptDistTipoUsuario"), &RptDistTipoUsuario);
    // Its argument changes nothing.
    registro.registrar(QStringLiteral("RptDistUrgenciasDia"), &RptDistUrgenciasDia);
    registro.registrar(QStringLiteral("RptCausMorbilidadNutricion"), &RptCausMorbilidadNutricion);
    registro.registrar(QStringLiteral("RptFrecMorbilidadProcedimientos"), &RptFrecMorbilidadProcedimientos);
}

} // namespace norvane::salud
