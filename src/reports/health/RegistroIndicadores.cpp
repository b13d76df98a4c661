/*
 * Adds the indicator reports to the registry, each under its function's own name. The order of the
 * calls has no effect, since the registry is a hash and sorts its names when it lists them.
 */
#include "reports/health/RegistroReportesSalud.h"
#include "reports/health/ReportesIndicadores.h"

namespace norvane::salud {

void RegistrarIndicadores(RegistroReportesSalud &registro)
{
    registro.registrar(QStringLiteral("RptIndIncidencia"), &RptIndIncidencia);
    registro.registrar(QStringLiteral("RptIndPrevalencia"), &RptIndPrevalencia);
    registro.registrar(QStringLiteral("RptIndRazonHombreMujer"), &RptIndRazonHombreMujer);
    registro.registrar(QStringLiteral("RptIndConcentracion"), &RptIndConcentracion);
    registro.registrar(QStringLiteral("RptIndEgresos"), &RptIndEgresos);
    registro.registrar(QStringLiteral("RptIndPartos"), &RptIndPartos);
}

} // namespace norvane::salud
