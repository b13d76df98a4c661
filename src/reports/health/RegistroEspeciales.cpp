/*
 * Adds the special reports to the registry, each under the same text as its function's name;
 * renaming a function leaves the string untouched, so the two must be changed together.
 */
#include "reports/health/RegistroReportesSalud.h"
#include "reports/health/ReportesEspeciales.h"

namespace norvane::salud {

void RegistrarEspeciales(RegistroReportesSalud &registro)
{
    registro.registrar(QStringLiteral("RptDemandaServicios"), &RptDemandaServicios);
    registro.registrar(QStringLiteral("RptMortalidadMaterna"), &RptMortalidadMaterna);
    registro.registrar(QStringLiteral("RptMortalidadInfantil"), &RptMortalidadInfantil);
    registro.registrar(QStringLiteral("RptProcedimientos"), &RptProcedimientos);
    registro.registrar(QStringLiteral("RptAtencionDesplazados"), &RptAtencionDesplazados);
    // RptFrecMorbilidadProc_Edad has no catalogue position.
}

} // namespace norvane::salud
