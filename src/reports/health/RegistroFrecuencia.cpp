#include "reports/health/RegistroReportesSalud.h"
#include "reports/health/ReportesFrecuencia.h"

namespace norvane::salud {

void RegistrarFrecuencia(RegistroReportesSalud &registro)
{
// Stringizing nombre keeps the registered name and the function identical; posicion is ignored
// here.
#define NORVANE_REGISTRAR_MIEMBRO(nombre, posicion) registro.registrar(QStringLiteral(#nombre), &nombre);
    NORVANE_MIEMBROS_FRECUENCIA(NORVANE_REGISTRAR_MIEMBRO)
#undef NORVANE_REGISTRAR_MIEMBRO
}

} // namespace norvane::salud
