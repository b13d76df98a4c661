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
// (false); advertir shows a warning with the exclamation icon; fallaServidor
// tells a failure of the database server, after which nothing goes on. Left
// empty, they are the program's ManejarError, message channel and
// MostrarError (Utilidades.h).
struct AvisosReporte
{
    std::function<bool(int numero, const QString &texto)> manejarError;
    std::function<void(const QString &texto)> advertir;
    std::function<void(int numero, const QString &texto)> fallaServidor;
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
    // The viewer window's unload: the five reports are released, and a
    // failure of the server forgotten.
    void descargarVentana();

    // The database server failed a report of this launch (a time-out, a lock
    // held, the connection lost): what the operator was told, once. Each
    // further report would wait as long and fail alike: the launch stops,
    // no other slot is filled and the window does not open. A launch begins
    // again at slot 1.
    const QString &fallaServidor() const { return m_fallaServidor; }
    void fijarFallaServidor(const QString &texto) { m_fallaServidor = texto; }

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
    QString m_fallaServidor;
};

// Opens a template into a slot (1 to 5; any other number does nothing) and
// writes its selection formula, formula fields and title: "@Titulo",
// "@Seleccion", "@FechaIni", "@FechaFin" and "@NombreReporte" as texts,
// "TituloRango" as a formula; a field the template lacks is not written.
// Shows the buttons of the slot. Failures go to the control's avisos; after a
// failure of the server, said once, the launch stops (fallaServidor).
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
