#include "reporting/ErrorReporte.h"

namespace norvane::reporte {

ErrorReporte::ErrorReporte(int numero, QString mensaje)
    : std::runtime_error(mensaje.toStdString()), m_numero(numero), m_mensaje(std::move(mensaje))
{
}

} // namespace norvane::reporte
