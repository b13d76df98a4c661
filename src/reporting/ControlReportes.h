#pragma once

#include "reporting/ReporteCargado.h"

#include <QString>
#include <array>
#include <functional>
#include <memory>

namespace norvane {
class Database;
}

namespace norvane::reporte {

// Where the program keeps its templates: resources under this prefix, and
// installed copies in the data directory's "Reportes" folder.
inline constexpr const char *kPrefijoPlantillas = ":/norvane/reportes/";
inline constexpr const char *kExtensionPlantilla = ".nrp";

// How the launcher tells the operator about a failure. manejarError gets the
// error number and text and answers whether to go on (true) or to leave
// (false); advertir shows a warning with the exclamation icon. Left empty,
// they are the program's ManejarError and message channel (Utilidades.h).
struct AvisosReporte
{
    std::function<bool(int numero, const QString &texto)> manejarError;
    std::function<void(const QString &texto)> advertir;
};

// The five report slots of the viewer window and the state of its buttons,
// which the launcher sets before the window is shown. One object lives as
// long as the program's connection; report procedures receive it.
class ControlReportes
{
public:
    static constexpr int kRanuras = 5;

    ControlReportes(const Database &db, QString dirDatos, AvisosReporte avisos = {});

    const Database &db() const { return m_db; }
    const QString &dirDatos() const { return m_dirDatos; }
    const AvisosReporte &avisos() const { return m_avisos; }

    // The report object of a slot (1 to 5); an empty slot gets a fresh, empty one.
    ReporteCargado &reporte(int ranura);
    bool ocupada(int ranura) const;
    // A fresh report object in place of the slot's present one.
    ReporteCargado &reemplazar(int ranura);

    // The viewer window's load: buttons hidden and captioned "Reporte 1" to
    // "Reporte 5". Happens at the first reference after an unload.
    void cargarVentana();
    bool ventanaCargada() const { return m_cargada; }
    // The viewer window's unload: the five reports are released.
    void descargarVentana();

    // Buttons btnReporte1(0) .. (4). Callers may relabel them after the
    // launcher has run and before the window is shown.
    bool botonVisible(int indice) const;
    void mostrarBoton(int indice);
    QString textoBoton(int indice) const;
    void setTextoBoton(int indice, const QString &texto);

    // The file a caller's template name stands for: "Reportes\X.rpt" ->
    // <data dir>/Reportes/X.nrp, else the resource of the same name (letter
    // case ignored). A name that leaves the data directory finds nothing.
    QString rutaPlantilla(const QString &archivo) const;

private:
    const Database &m_db;
    QString m_dirDatos;
    AvisosReporte m_avisos;
    std::array<std::unique_ptr<ReporteCargado>, kRanuras> m_reportes;
    std::array<bool, kRanuras> m_visible{};
    std::array<QString, kRanuras> m_textos;
    bool m_cargada = false;
};

// Opens a template into a slot (1 to 5; any other number does nothing) and
// writes its selection formula, formula fields and title: "@Titulo",
// "@Seleccion", "@FechaIni", "@FechaFin" and "@NombreReporte" as texts,
// "TituloRango" as a formula; a field the template lacks is not written.
// Shows the buttons of the slot. Failures go to the control's avisos.
void CargarReporteEnVisor(ControlReportes &control, int ranura, const QString &formulaSeleccion,
                          const QString &archivoPlantilla, const QString &tituloReporte, const QString &titulo,
                          const QString &seleccion, const QString &fechaIni, const QString &fechaFin,
                          const QString &tituloRango, const QString &nombreReporte);

// Writes the formula, the formula fields and the title into a report (the
// launcher's fourth step). Throws ErrorReporte.
void AsignarFormulasReporte(ReporteCargado &reporte, const QString &formulaSeleccion, const QString &titulo,
                            const QString &seleccion, const QString &fechaIni, const QString &fechaFin,
                            const QString &tituloRango, const QString &tituloReporte, const QString &nombreReporte);

} // namespace norvane::reporte
