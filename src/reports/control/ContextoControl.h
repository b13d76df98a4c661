#pragma once

#include <QDate>
#include <QString>
#include <functional>
#include <optional>

namespace norvane {
class Database;
class InterfazMensajes;
namespace reporte {
class ControlReportes;
}
namespace salud {
class ModeloRangos;
}
} // namespace norvane

namespace norvane::control {

// optTipoRips: neither option, "Rips Generales Importados" (G) or
// "Rips de Contrataciones Importados" (C).
enum class TipoRips { Ninguno, Generales, Contratados };

// The criteria of the control-report window as the builders read them. An
// unset optional or an empty code is "no criterion".
struct FiltrosControl
{
    std::optional<int> municipio; // CmbMun item data
    QString nombreMunicipio;
    std::optional<int> regional;  // cmbRegional item data
    QString nombreRegional;
    QString institucion;          // cmbCodInstitucion's text
    TipoRips tipoRips = TipoRips::Ninguno;
    QDate inicio;                 // dtpInicio
    QDate fin;                    // dtpFin
};

// The window's texts that every builder passes to the launcher.
struct EstadoFormularioControl
{
    QString TituloEntidad;     // @Titulo
    QString TextoFechaInicial; // @FechaIni
    QString TextoFechaFinal;   // @FechaFin
    QString TextoSeleccion;    // @Seleccion
    QString FormulaReporte;    // the last selection formula handed over
};

// What every builder of the control-report window receives.
struct ContextoControl
{
    const Database &db;
    QString operador; // CodUsuarioActual, as the work tables key it
    reporte::ControlReportes &control;
    InterfazMensajes &mensajes;
    salud::ModeloRangos &rangos;
    EstadoFormularioControl form;
    FiltrosControl filtros;
    QString tituloAplicacion = QStringLiteral("Norvane RIPS");
    QString municipioUso; // the installation's municipality (CodCiudad)
    // Shows the viewer modally with the slots loaded (frmControlReportes).
    std::function<void(reporte::ControlReportes &)> mostrarVisor;
    // Status bar panel 1.
    std::function<void(const QString &)> estado;

    void mostrarEstado(const QString &texto) const
    {
        if (estado)
            estado(texto);
    }
};

} // namespace norvane::control
