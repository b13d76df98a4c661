#pragma once

#include <QString>

namespace norvane::reporte {
class ControlReportes;
}

namespace norvane::instituciones {

inline const QString kPlantillaRecursos = QStringLiteral("DisponibilidadRecursosIPS.rpt");
inline const QString kTituloRecursos = QStringLiteral("Reporte de Elementos Disponibles de IPS");
extern const QString kMsgGrabarAntesDeImprimir; // "Para imprimir un reporte primero debe grabar un registro"

// Opens the resources report of the institution into slot 1 of the viewer,
// on the program's own connection: its title, the selection by the code and
// the formula field "Titulo" with the office's name in capitals. Empty when
// it went well, else what went wrong.
QString ConsultarReporte(reporte::ControlReportes &control, const QString &codigo, const QString &nombreEntidad);

} // namespace norvane::instituciones
