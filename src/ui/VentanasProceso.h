#pragma once

#include "common/MonitorProceso.h"

#include <QDate>
#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <functional>

class QMdiArea;
class QMdiSubWindow;
class QPrinter;

namespace norvane {
class InterfazMensajes;
}

namespace norvane::ui {

class Pasos;
class Proceso;

// The step window "Pasos" and the process window "Proceso" as child windows
// of the main window's QMdiArea, and the runs' MonitorProceso on screen.
// Each window exists from its first use until it is closed; using it again
// opens it afresh (flag off, logs empty, counters and buttons hidden).
// Closing either one closes the other and gives the main window its
// background back.
class VentanasProceso final : public QObject, public MonitorProceso
{
    Q_OBJECT
public:
    // area may be null: the windows are then top-level (tools, tests).
    // Make the main window the parent, so that this object goes down with it.
    VentanasProceso(QMdiArea *area, InterfazMensajes &mensajes, QObject *parent = nullptr);
    ~VentanasProceso() override;

    // The main window's busy indicator and its background picture, shown
    // again (from the event loop) once both windows have closed.
    void fijarAnimacion(std::function<void()> iniciar, std::function<void()> detener);
    void fijarAlCerrar(std::function<void()> mostrarFondo) { m_alCerrar = std::move(mostrarFondo); }
    // The server date of start-up and the authority's name, for the job.
    void fijarDatosJob(const QDate &fechaSistema, const QString &nombreEntidad);
    // Replaces the printer dialog of the job print (tests).
    void fijarEleccionImpresora(std::function<bool(QPrinter &)> elegir);

    // The windows, created on first use.
    Pasos *pasos();
    Proceso *proceso();
    bool pasosAbierta() const { return !m_subPasos.isNull(); }
    bool procesoAbierta() const { return !m_subProceso.isNull(); }

    // MonitorProceso
    void reiniciar() override;
    void mostrar() override;
    void cerrar() override;
    void fijarTitulo(const QString &titulo) override;
    void fijarRotulos(Rotulos r) override;
    void mostrarContadores(bool visible) override;
    void lineaPaso(const QString &linea) override;
    void lineaProceso(const QString &linea) override;
    qint64 contador(Contador c) const override;
    void fijarContador(Contador c, qint64 valor) override;
    bool cancelado() const override;
    void mostrarBotonCancelar(bool visible) override;
    void mostrarBotonImprimir(bool visible) override;
    void iniciarAnimacion() override;
    void detenerAnimacion() override;
    // Lets pending events run (the cancel click among them) at most once
    // every few milliseconds, however often the run calls it.
    void cederInterfaz() override;

private:
    QMdiSubWindow *envolver(QWidget *w);
    void alCerrarUna(bool esPasos);

    QMdiArea *m_area;
    InterfazMensajes &m_mensajes;
    QPointer<QMdiSubWindow> m_subPasos;
    QPointer<QMdiSubWindow> m_subProceso;
    QPointer<Pasos> m_pasos;
    QPointer<Proceso> m_proceso;
    std::function<void()> m_iniciarAnimacion;
    std::function<void()> m_detenerAnimacion;
    std::function<void()> m_alCerrar;
    std::function<bool(QPrinter &)> m_elegirImpresora;
    QDate m_fechaSistema;
    QString m_nombreEntidad;
    QElapsedTimer m_ultimaCesion;
    static constexpr int kIntervaloCesionMs = 25;
};

} // namespace norvane::ui
