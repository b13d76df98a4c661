#pragma once

#include <QString>
#include <array>
#include <functional>

namespace norvane {

// What a long run (a load, an export) tells the operator while it works, and
// how the operator stops it. The run talks only to this interface; the step
// window "Pasos" and the process window "Proceso" (common/ui/VentanasProceso.h)
// implement it on screen, MonitorSinVentanas in tests and batch runs.
//
// Every call comes from the thread that runs the work, which is the
// interface thread when windows are used; none of them throws.
//
// Order of use in a run:
//   reiniciar();                          // cancel flag off, both logs empty
//   mostrar();                            // windows placed and shown
//   fijarTitulo("Aplicación de Importación de Datos");
//   fijarRotulos(Rotulos::Cargue);        // counter captions, counters to 0
//   mostrarBotonCancelar(true); iniciarAnimacion();
//   for each record:
//       sumarContador(Leidos); ... lineaPaso(...) / lineaProceso(...);
//       cederInterfaz();                  // let the cancel click arrive
//       if (cancelado()) break;
//   detenerAnimacion(); mostrarBotonCancelar(false); mostrarBotonImprimir(true);
class MonitorProceso
{
public:
    // The four counters of the process window, by index (txtEstado(0..3)).
    enum Contador { Leidos = 0, Insertados = 1, Repetidos = 2, Rechazados = 3 };

    // The caption sets of the counters:
    //   Cargue:      "Registros Leídos:", "Registros Insertados:",
    //                "Registros Repetidos:", "Registros Rechazados Cargue:"
    //   Validacion:  "Registros Validados:", "Registros Correctos:", (blank,
    //                counter shown empty), "Registros Errados:"
    //   Exportacion: (counter hidden), "Registros Leídos",
    //                "Registros Exportados:", (not used, hidden)
    enum class Rotulos { Cargue, Validacion, Exportacion };

    virtual ~MonitorProceso() = default;

    // Cancel flag off and both logs emptied. Counters and captions stay.
    virtual void reiniciar() = 0;
    // Places and shows the windows (nothing without windows).
    virtual void mostrar() = 0;
    // Closes the windows; the next use opens them afresh.
    virtual void cerrar() = 0;

    // Title of the run, shown at the top of both windows.
    virtual void fijarTitulo(const QString &titulo) = 0;
    // Chooses the caption set; every counter goes back to 0 and the
    // counters of the set are shown.
    virtual void fijarRotulos(Rotulos r) = 0;
    // Hides the counters and their captions when a run ends (or shows the
    // ones of the caption set again).
    virtual void mostrarContadores(bool visible) { Q_UNUSED(visible); }

    // Appends a line to the step log (what the run does) or to the process
    // log (what it found). A log is its previous text, a line feed and the
    // line: every line starts with "\n", the first one too; no "\r".
    virtual void lineaPaso(const QString &linea) = 0;
    virtual void lineaProceso(const QString &linea) = 0;

    virtual qint64 contador(Contador c) const = 0;
    virtual void fijarContador(Contador c, qint64 valor) = 0;
    void sumarContador(Contador c, qint64 cantidad = 1) { fijarContador(c, contador(c) + cantidad); }
    void reiniciarContadores();

    // True once the operator confirmed the cancel question (the flag
    // CancelarImportacion); stays true until reiniciar().
    virtual bool cancelado() const = 0;

    // The cancel button is shown while a run that can be cancelled works;
    // the job print button after a run has ended.
    virtual void mostrarBotonCancelar(bool visible) = 0;
    virtual void mostrarBotonImprimir(bool visible) = 0;

    // The busy indicator of the main window.
    virtual void iniciarAnimacion() = 0;
    virtual void detenerAnimacion() = 0;

    // Lets the interface repaint and take clicks (the cancel button among
    // them). Runs that work on the interface thread call it between records.
    virtual void cederInterfaz() = 0;
};

// A monitor without windows: keeps the logs and counters in memory for the
// caller to read, and cancels only when told to.
class MonitorSinVentanas final : public MonitorProceso
{
public:
    void reiniciar() override;
    void mostrar() override {}
    void cerrar() override;
    void fijarTitulo(const QString &titulo) override { m_titulo = titulo; }
    void fijarRotulos(Rotulos r) override;
    void mostrarContadores(bool visible) override { m_contadoresVisibles = visible; }
    void lineaPaso(const QString &linea) override;
    void lineaProceso(const QString &linea) override;
    qint64 contador(Contador c) const override { return m_contadores[c]; }
    void fijarContador(Contador c, qint64 valor) override { m_contadores[c] = valor; }
    bool cancelado() const override { return m_cancelado; }
    void mostrarBotonCancelar(bool visible) override { m_botonCancelar = visible; }
    void mostrarBotonImprimir(bool visible) override { m_botonImprimir = visible; }
    void iniciarAnimacion() override { m_animando = true; }
    void detenerAnimacion() override { m_animando = false; }
    void cederInterfaz() override;

    // Sets the cancel flag, as a confirmed cancel does on screen.
    void solicitarCancelacion() { m_cancelado = true; }
    // Runs at every cederInterfaz(), e.g. to cancel after a given record.
    void alCeder(std::function<void(MonitorSinVentanas &)> f) { m_alCeder = std::move(f); }

    const QString &titulo() const { return m_titulo; }
    Rotulos rotulos() const { return m_rotulos; }
    const QString &textoPasos() const { return m_pasos; }
    const QString &textoProceso() const { return m_proceso; }
    bool botonCancelarVisible() const { return m_botonCancelar; }
    bool botonImprimirVisible() const { return m_botonImprimir; }
    bool animando() const { return m_animando; }
    bool contadoresVisibles() const { return m_contadoresVisibles; }

private:
    QString m_titulo;
    Rotulos m_rotulos = Rotulos::Cargue;
    QString m_pasos;
    QString m_proceso;
    std::array<qint64, 4> m_contadores{};
    bool m_cancelado = false;
    bool m_botonCancelar = false;
    bool m_botonImprimir = false;
    bool m_animando = false;
    bool m_contadoresVisibles = false;
    std::function<void(MonitorSinVentanas &)> m_alCeder;
};

} // namespace norvane
