#pragma once

#include "reports/health/ContextoReporteSalud.h"
#include "reports/health/RegistroReportesSalud.h"

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

namespace norvane::salud {

// One position of the console's report list and the procedure it runs.
struct EntradaDespacho
{
    int posicion;
    QString codigo;
    QString procedimiento;
    std::optional<bool> argumento; // only for the procedures that take one
};

// Positions 1 to 122, in order.
const QList<EntradaDespacho> &tablaDespacho();
// Null outside 1 to 122.
const EntradaDespacho *entradaDespacho(int posicion);

inline const QString kReporteNoHabilitado = QStringLiteral("Reporte No Habilitado para Esta Versión");

// The print button for a chosen position (above 0): records the position and
// the period as the run state, announces the run, runs the position's
// procedure from the registry and then puts the filter connector and the
// selection formula back to rest. A procedure missing from the registry
// shows "Reporte No Habilitado para Esta Versión"; an error escaping one goes
// to ManejarError. Either way the reset and "Listo" follow.
void DespacharReporte(ContextoReporteSalud &ctx, int posicion, const QDate &inicio, const QDate &fin,
                      const RegistroReportesSalud &registro = registroSalud());

} // namespace norvane::salud
