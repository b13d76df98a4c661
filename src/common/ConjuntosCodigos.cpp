#include "common/ConjuntosCodigos.h"

#include <cmath>

namespace norvane {

ErrorColeccion::ErrorColeccion(const QString &mensaje) : std::runtime_error(mensaje.toStdString()) {}

qsizetype posicionColeccion(double posicion)
{
    if (!std::isfinite(posicion) || posicion < 0.5 || posicion > 2e9)
        return 0;
    // Ties go to the even position, as a whole-number conversion of a
    // field's numeric value does.
    return qsizetype(std::nearbyint(posicion));
}

} // namespace norvane
