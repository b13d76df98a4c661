/*
 * Registers one closure per table entry, all running EjecutarReporteCie9.
 */
#include "reports/health/FrecuenciaCie9.h"
#include "reports/health/RegistroReportesSalud.h"

namespace norvane::salud {

void RegistrarFrecuenciaCie9(RegistroReportesSalud &registro)
{
    // Each closure keeps a reference to m, so the entries must outlive the registry.
    for (const MiembroCie9 &m : miembrosCie9())
        registro.registrar(m.procedimiento, [&m](ContextoReporteSalud &ctx) { EjecutarReporteCie9(ctx, m); });
}

} // namespace norvane::salud
