#pragma once

#include "reports/health/RangosEdad.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace norvane {
class Database;
class InterfazMensajes;
namespace reporte {
class ControlReportes;
}
} // namespace norvane

namespace norvane::salud {

// The variables the public-health window's procedures share (its form
// state), under the window's own names.
struct EstadoFormularioSalud
{
    QString IndiceReporte;      // catalogue position as decimal text
    QString TituloEntidad;      // @Titulo of every report
    QString FechaInicioTexto;   // "dd de MMMM de yyyy"
    QString FechaFinTexto;
    QDate FechaInicioReporte;
    QDate FechaFinReporte;
    QString SeleccionTipoUsuario; // formula criterion of the user type
    QString CriterioTipoUsuario;  // its SQL form, as the window shows it
    QString TextoSeleccion;       // @Seleccion
    QString ConectorSeleccion;
    QString SeleccionReporte;
    QString ArchivoReporte;
    QString TituloReporte;
    QString CodigoFiltro;  // last municipality or regional code put into a criterion
    QString CodIpsFiltro;  // last institution code put into a criterion
    QString IndiceTipoUsuario = QStringLiteral("4");
    // The chosen diagnoses: codes (ModoListaDx 0) or 298-group numbers (1),
    // bound one by one by the reports.
    QStringList ListaDiagnosticos;
    int ModoListaDx = 0;
    int IndiceAyudaDx = 0;
};

enum class SexoFiltro { Ninguno, Masculino, Femenino, Mixto };

// The values of the window's filter controls, as the report procedures read
// them. An unset optional or an empty code is "no filter".
struct FiltrosSalud
{
    std::optional<int> municipio;   // CmbMun item data (position above 0)
    std::optional<int> regional;    // cmbRegional item data
    QString institucion;            // CmbIPS(1) at CmbIPS(0)'s position
    QString administradora;         // CmbEAS(1) at CmbEAS(0)'s position
    SexoFiltro sexo = SexoFiltro::Ninguno;
    int tipoUsuario = 4;            // optRips index; 4 all user types
    QString edadDesde;              // txtEdad(0), txtEdad(1)
    QString edadHasta;
    int tipoEdad = 1;               // optTipoEdad: 1 years, 2 months, 3 days
    bool porAdministradora = false; // chkSelecionaEPS
    bool diagnosticoElegido = false; // cmbDx(0) above position 0
    bool grupo298Elegido = false;    // cmbDx296(0) above position 0
    std::optional<int> grupo21;      // cmbDx21(1) at cmbDx21(0)'s position
};

// What every report procedure of the public-health console receives: the
// connection, the operator, the window's state and filters, its age ranges,
// the viewer's slots and how to talk to the operator.
struct ContextoReporteSalud
{
    const Database &db;
    QString operador;                 // CodUsuarioActual, as the work tables key it
    reporte::ControlReportes &control;
    InterfazMensajes &mensajes;
    ModeloRangos &rangos;
    EstadoFormularioSalud form;
    FiltrosSalud filtros;
    QString tituloAplicacion = QStringLiteral("Norvane RIPS");
    QString municipioUso;             // the installation's municipality (CodCiudad)
    // Shows the viewer modally with the slots loaded (frmControlReportes).
    std::function<void(reporte::ControlReportes &)> mostrarVisor;
    // Status bar panel 1.
    std::function<void(const QString &)> estado;
};

} // namespace norvane::salud
