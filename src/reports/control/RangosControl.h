#pragma once

#include "reports/control/TablasTrabajoControl.h"
#include "reports/health/RangosEdad.h"

#include <QList>
#include <QString>
#include <optional>

namespace norvane {
class InterfazMensajes;
}

namespace norvane::control {

// The age grid of the control-report window: at most 131 ranges, opened
// without an extra empty row, cells kept as typed, and its own messages.
salud::PoliticaRangos politicaRangosControl();

// The caption of one range from its three cells ("Menores de Un Año",
// "De 1 A 4 Años ", "De 60 Años y Más ", ...).
QString HallarTituloEdad(const QString &strdesde, const QString &strHasta, const QString &stredad);

// The grid's ranges in days with their captions, in grid order. A bad grid
// gets "Hay errores en los Rangos de Edades. Establézcalos de nuevo" and
// nullopt.
std::optional<QList<RangoEstadistica>> RangosConTitulo(salud::ModeloRangos &rangos, InterfazMensajes &mensajes,
                                                       const QString &tituloAplicacion);

} // namespace norvane::control
