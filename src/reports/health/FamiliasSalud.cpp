#include "reports/health/RegistroReportesSalud.h"

// Every family of public-health reports registers its procedures from its own
// file. A new family adds one declaration and one call below, each in a block
// of its own so that families added side by side do not touch the same lines.

namespace norvane::salud {

// Morbidity frequencies on the current coding.
void RegistrarFrecuencia(RegistroReportesSalud &registro);

// Morbidity frequencies on the older coding.
void RegistrarFrecuenciaCie9(RegistroReportesSalud &registro);

// Indicators.
void RegistrarIndicadores(RegistroReportesSalud &registro);

// Distributions.
void RegistrarDistribucion(RegistroReportesSalud &registro);

// Special reports.
void RegistrarEspeciales(RegistroReportesSalud &registro);

void RegistrarFamiliasSalud(RegistroReportesSalud &registro)
{
    RegistrarFrecuencia(registro);

    // Morbidity frequencies on the older coding.
    RegistrarFrecuenciaCie9(registro);

    // Indicators.
    RegistrarIndicadores(registro);

    // Distributions.
    RegistrarDistribucion(registro);

    // Special reports.
    RegistrarEspeciales(registro);
}

} // namespace norvane::salud
