/*
 * Builds the engine's exception: the base class takes its copy of the message before the member
 * moves it.
 */
#include "reporting/ErrorReporte.h"

namespace norvane::reporte {

ErrorReporte::ErrorReporte(int numero, QString mensaje, bool delServidor)
    : std::runtime_error(mensaje.toStdString()), m_numero(numero), m_mensaje(std::move(mensaje)),
      m_delServidor(delServidor)
{
}

} // namespace norvane::reporte
