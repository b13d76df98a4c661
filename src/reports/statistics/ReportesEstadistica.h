#pragma once

#include "reports/statistics/CriteriosEstadistica.h"

#include <QString>
#include <functional>

namespace norvane {
class Database;
namespace reporte {
class ControlReportes;
}
} // namespace norvane

namespace norvane::estadistica {

// What the four report procedures read of the statistics window and what
// they need of the program.
struct ContextoEstadistica
{
    const Database &db;
    reporte::ControlReportes &control;
    QString TituloEntidad;     // @Titulo
    QString TextoFechaInicial; // @FechaIni, "dd de MMMM de yyyy"
    QString TextoFechaFinal;   // @FechaFin
    CriteriosEstadistica criterios;
    // Shows the viewer modally with the slots loaded (frmControlReportes).
    std::function<void(reporte::ControlReportes &)> mostrarVisor;
    // Status bar panel 1.
    std::function<void(const QString &)> estado;
    // A warning with the exclamation icon.
    std::function<void(const QString &)> advertir;
};

// One template load of a kind: slot, template, title and viewer button.
struct CargaEstadistica
{
    int ranura;
    QString plantilla; // "Reportes\StatImport.rpt"
    QString titulo;
    QString boton;     // caption of button ranura - 1; empty: the launcher's
};
QList<CargaEstadistica> cargasEstadistica(TipoEstadistica tipo);

// The kind's report procedure: builds the work table the kind reads (a
// failure is shown and ends the run without the viewer), loads the kind's
// templates with its formula and shows the viewer. Returns whether the
// viewer was shown.
bool RptBalanceCalidad(ContextoEstadistica &ctx);
bool RptConcordancia(ContextoEstadistica &ctx);
bool RptBalanceImportacion(ContextoEstadistica &ctx);
bool RptConsolidadoImportacion(ContextoEstadistica &ctx);

// The print button's dispatch by list position; 0 or another position runs
// nothing and returns false.
bool EjecutarEstadistica(ContextoEstadistica &ctx, int indice);

// The texts of the report-kind list, position 0 empty.
QStringList tiposEstadistica();

// "dd de MMMM de yyyy" in the program's Spanish locale ("05 de marzo de 2004").
QString textoFecha(const QDate &d);

} // namespace norvane::estadistica
