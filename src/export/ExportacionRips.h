#pragma once

#include "export/MotorExportacion.h"
#include "ui/DialogoComun.h"
#include "ui/Mensaje.h"

#include <QDate>
#include <QList>
#include <QString>
#include <array>
#include <functional>
#include <optional>

namespace norvane {

class Database;
class InterfazMensajes;
class MonitorProceso;

using ui::PeticionGuardar;

// Caption of the export dialog, the title of most of its messages.
extern const QString kCaptionExportacion; // "Criterios Para Exportación de RIPS a MinSalud"

// What the accept button's checks make of the operator's choices: the
// messages to show in order, the files left selected and whether the run
// stops there (the dialog then stays open).
struct ChequeoSeleccion
{
    QList<Mensaje> mensajes;
    SeleccionArchivos seleccion;
    bool detener = false;
};

// The checks of the accept button, in their order. No origin chosen: nullopt.
ChequeoSeleccion RevisarSeleccion(std::optional<OrigenExportacion> origen, SeleccionArchivos seleccion);

// The users file name the operator gives: its base name must begin with the
// file type in upper case and hold 3 to 8 characters. Empty when accepted,
// else the message to show.
Mensaje RevisarNombreArchivo(const QString &ruta, const QString &tipoArchivo);

// What the operator is told when the chosen name, or a name it derives for
// another file of the set (CT, AF, AC... with its suffix, in its folder),
// is a file of the program's database; empty when none is.
QString DerivadoDeLaBase(const QString &ruta);

// The users file name the save dialog proposes: the file type and the six
// digits of the set's number, which the control file carries too
// ("US000001.txt"): the one after the highest control file in the folder.
QString NombrePropuesto(const QString &carpeta, const QString &tipoArchivo);

// What a run needs besides the database and the windows.
struct ParametrosExportacion
{
    CriteriosExportacion criterios;
    SeleccionArchivos seleccion;
    // Start folder of the save dialog when no export ran before.
    QString carpetaPrograma;
    // The workstation's date: control file and totals.
    QDate hoy;
};

struct ResultadoExportacion
{
    std::array<ResultadoEscritor, kNumItems> escritores;
    qint64 RegistrosUS = 0;
    bool controlEscrito = false;
    // Set when a failure stopped the run.
    QString error;
};

// The consolidated export run of the dialog frmExportaRIPS: the users file
// first (its save dialog fixes the folder and suffix of the set), the other
// chosen files when it got lines, the control file last. A database or file
// failure stops the run, is logged and shown, and leaves no control file,
// so that a partial set is never presented as complete.
class ExportacionRips
{
public:
    using PedirRuta = std::function<QString(const PeticionGuardar &)>;

    ExportacionRips(const Database &db, MonitorProceso &monitor, InterfazMensajes &mensajes, PedirRuta pedirRuta);

    // The windows as the dialog opens: logs emptied (and the cancel flag a
    // cancelled load may have left cleared), placed and titled.
    void IniciaVentanas();

    // The run after the checks.
    ResultadoExportacion ejecutar(const ParametrosExportacion &p);

    // Called once, when the first writer takes over the screen.
    void alTomarPantalla(std::function<void()> f) { m_alTomarPantalla = std::move(f); }

    // The save dialog of the users file, shown again after a refused name;
    // the folder, or empty when cancelled. Sets RutaArchivo and SufijoArchivo.
    QString SeleccionaArchivo(const QString &aplicacion, const QString &tipoArchivo, const QString &sufijo,
                              const QString &carpetaPrograma);

    // Lines of a file (CR LF, LF or CR end them; a last line without an end
    // counts); 0 when it does not exist. The count ends at the first read
    // error, logged once, or when the cancel flag is found set.
    qint64 NumRegs(const QString &ruta);

    // The folder of the last users file, kept while the program runs.
    static QString &DirectorioExportacion();
    const QString &RutaArchivo() const { return m_rutaArchivo; }
    const QString &SufijoArchivo() const { return m_sufijo; }

private:
    QString rutaDe(const QString &letras) const;
    ResultadoEscritor escribir(MotorExportacion &motor, ItemArchivo item, const ParametrosExportacion &p);
    void exportarControl(const ParametrosExportacion &p, ResultadoExportacion &r);
    void tomarPantalla();

    const Database &m_db;
    MonitorProceso &m_monitor;
    InterfazMensajes &m_mensajes;
    PedirRuta m_pedirRuta;
    std::function<void()> m_alTomarPantalla;
    bool m_pantallaTomada = false;
    QString m_rutaArchivo;
    QString m_sufijo;
};

} // namespace norvane
