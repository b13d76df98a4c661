#pragma once

#include "load/ui/FrmCargueImportar.h"

#include <QObject>
#include <functional>
#include <memory>

namespace norvane {

// The load parameters the load commands set just before they open a window.
// None is reset between loads: a command that does not write one leaves the
// previous value.
struct ParametrosCargue
{
    // 0 validate-only, 1 general or emergency load of one control file, 2
    // their mass load, 3 contracted load of one control file, 4 its mass
    // load; 10, 12, 49, 51 the affiliation loads.
    int TipoCargue = 0;
    // "G", "C", "U" or "V"; written only when a RIPS load starts.
    QString TipoRipsCargue;
    // The chosen control file (individual loads), or "OK" from the mass-load
    // list window (mass loads); empty when the choice was cancelled.
    QString ArchivoSeleccionado;
    bool CargueConRemision = false;
};

namespace ui {

class Anfitrion;

// The load commands of the main window, under Archivo > Importar: the six
// RIPS loads (general, contracted and emergency, each individual or mass)
// and the four hidden affiliation loads. Each checks the access level,
// sets the load parameters and the main window's load flags, lets the
// operator choose the control file (or build the mass-load list), switches
// the help to the load's and opens the load window.
//
// Every RIPS load command needs a level of 5 or more in the tag of
// MnuArcRipsGeneral, the contracted and emergency ones too; the affiliation
// commands need it in their own tag, which no profile writes.
class ComandosCargue : public QObject
{
    Q_OBJECT
public:
    explicit ComandosCargue(Anfitrion &principal);

    ParametrosCargue &parametros() { return m_parametros; }

    void MnuArcIndividual_Click();
    void MnuArcMasivo_Click();
    void MnuArcIndividualCont_Click();
    void MnuArcMasivoCont_Click();
    void MnuArcIndividualUrg_Click();
    void MnuArcMasivoUrg_Click();

    void MnuArcImpCot_Click();
    void MnuArcImpBen_Click();
    void MnuArcImpActEPS_Click();
    void MnuArcImpNov_Click();

    // The mass-load list window with the level of MnuArcRipsGeneral in its
    // tag and the help of the loads; true when it answered "OK" (also for
    // the loads of other areas that start from a mass list).
    bool MostrarListaMasiva();

    // The import file chooser on the main window's step and process windows.
    QString SeleccionaArchivoImportar(const QString &aplicacion, const QString &tipoArchivo, bool consulta);

    // What the load window takes from the main window.
    EntornoCargue entorno();

    // True while a load window runs its load: every command then does nothing.
    bool ocupado() const;

    // Where the access levels come from (default: the main window's tags);
    // tests of the hidden commands put their own here.
    void fijarNiveles(std::function<int(const QString &menu)> niveles) { m_niveles = std::move(niveles); }

    // Runs the load window with the parameters set (the commands call it).
    void abrirCargue(const QString &codInstitucion = {});

    // For the load variants' commands, in their own files:
    // the access level in a menu entry's tag;
    int nivel(const QString &menu) const;
    // the control-file chooser of a run of one control file ("Importar
    // Archivo " + aplicacion): empty when cancelled, the step window then
    // closed and the general help back;
    QString elegirControl(const QString &aplicacion);
    // the variant's window, made by crear over the shared face, run with the
    // loads' help.
    using CrearVentana = std::function<std::unique_ptr<FrmCargueImportar>(EntornoCargue, ParametrosVentanaCargue,
                                                                          QWidget *)>;
    void abrirVariante(const ParametrosVentanaCargue &p, const CrearVentana &crear);
    // the mass run of a variant: both load flags set (the consolidated one
    // as given), the mass-load list; with a list, the load kind and letter
    // of p and the variant's window, without one the step window closed;
    // both flags cleared once the window or the list window is gone. True
    // when the list was given.
    bool cargueMasivoVariante(bool consolidado, const ParametrosVentanaCargue &p, const CrearVentana &crear);

private:
    // A RIPS load: the control file (individual) or the mass list, then the
    // load window.
    void cargueRips(bool masivo, int tipoCargue, const QString &letra);
    void afiliacion(const QString &menu, const QString &aplicacion, const QString &tipoArchivo, int tipoCargue);
    void fijarOcupado(bool ocupado);

    Anfitrion &m_principal;
    ParametrosCargue m_parametros;
    std::function<int(const QString &)> m_niveles;
};

// The load commands of the main window: one object, made at the first call,
// that lives as long as the window.
ComandosCargue &ComandosDeCargue(Anfitrion &principal);

// Connects the load commands to the main window's menu entries.
ComandosCargue *RegistrarCargues(Anfitrion &principal);

} // namespace ui
} // namespace norvane
