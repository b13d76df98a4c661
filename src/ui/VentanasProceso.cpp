/*
 * Keeps the step window and the process window as a pair and passes the output of a run on to
 * them. Each window is created when first asked for and receives the settings stored here, so
 * those can be set before or after it exists. Closing one closes the other, and once both are gone
 * the closing callback is scheduled. Calls that write create a missing window, while contador and
 * cancelado only look. A run calls cederInterfaz between records so that the windows stay alive.
 */
#include "ui/VentanasProceso.h"

#include "common/Twips.h"
#include "ui/Pasos.h"
#include "ui/Proceso.h"

#include <QCoreApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

namespace norvane::ui {

VentanasProceso::VentanasProceso(QMdiArea *area, InterfazMensajes &mensajes, QObject *parent)
    : QObject(parent), m_area(area), m_mensajes(mensajes)
{
}

VentanasProceso::~VentanasProceso()
{
    // The windows may outlive this object inside the area; they must not
    // call back into it.
    for (QMdiSubWindow *s : {m_subPasos.data(), m_subProceso.data()}) {
        if (s) {
            disconnect(s, nullptr, this, nullptr);
            s->close();
        }
    }
}

void VentanasProceso::fijarAnimacion(std::function<void()> iniciar, std::function<void()> detener)
{
    m_iniciarAnimacion = std::move(iniciar);
    m_detenerAnimacion = std::move(detener);
    // Pasos takes the stop function first and the start function second, the reverse of this
    // method. Both have the same type, so a swap would still compile.
    if (m_pasos)
        m_pasos->fijarAnimacion(m_detenerAnimacion, m_iniciarAnimacion);
}

void VentanasProceso::fijarDatosJob(const QDate &fechaSistema, const QString &nombreEntidad)
{
    m_fechaSistema = fechaSistema;
    m_nombreEntidad = nombreEntidad;
    if (m_proceso)
        m_proceso->fijarDatosJob(fechaSistema, nombreEntidad);
}

void VentanasProceso::fijarEleccionImpresora(std::function<bool(QPrinter &)> elegir)
{
    m_elegirImpresora = std::move(elegir);
    // An empty function is not passed on, so the process window keeps the printer choice it
    // already has.
    if (m_proceso && m_elegirImpresora)
        m_proceso->fijarEleccionImpresora(m_elegirImpresora);
}

QMdiSubWindow *VentanasProceso::envolver(QWidget *w)
{
    const Qt::WindowFlags marco = Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
    QMdiSubWindow *s = nullptr;
    if (m_area) {
        s = m_area->addSubWindow(w, Qt::SubWindow | marco);
    } else {
        // With no MDI area the same wrapper stands as a top-level window, so the rest of the class
        // handles both cases alike.
        s = new QMdiSubWindow(nullptr, Qt::Window | marco);
        s->setWidget(w);
    }
    // Closing must destroy the window, not just hide it: alCerrarUna hangs on the destroyed
    // signal, and the next call to pasos() or proceso() then builds a new one.
    s->setAttribute(Qt::WA_DeleteOnClose);
    s->setWindowTitle(w->windowTitle());
    s->setObjectName(w->objectName());
    s->adjustSize();
    s->setFixedSize(s->sizeHint());
    return s;
}

Pasos *VentanasProceso::pasos()
{
    // After a close this builds a fresh window with an empty log, so callers should ask again
    // instead of keeping the pointer.
    if (!m_subPasos) {
        auto *p = new Pasos(m_mensajes);
        p->fijarAnimacion(m_detenerAnimacion, m_iniciarAnimacion);
        m_pasos = p;
        m_subPasos = envolver(p);
        connect(m_subPasos, &QObject::destroyed, this, [this] { alCerrarUna(true); });
    }
    return m_pasos;
}

Proceso *VentanasProceso::proceso()
{
    if (!m_subProceso) {
        auto *p = new Proceso(m_mensajes);
        p->fijarDatosJob(m_fechaSistema, m_nombreEntidad);
        // The step log is read when the job text asks for it, not now, so it is current; with no
        // step window it is empty.
        p->fijarFuentePasos([this] { return m_pasos ? m_pasos->rtbPaso->toPlainText() : QString(); });
        if (m_elegirImpresora)
            p->fijarEleccionImpresora(m_elegirImpresora);
        m_proceso = p;
        m_subProceso = envolver(p);
        connect(m_subProceso, &QObject::destroyed, this, [this] { alCerrarUna(false); });
    }
    return m_proceso;
}

// Closing the step window, for example, arrives here with true and closes the process window; that
// one's destruction arrives with false, finds no step window and schedules m_alCerrar.
void VentanasProceso::alCerrarUna(bool esPasos)
{
    QPointer<QMdiSubWindow> otra = esPasos ? m_subProceso : m_subPasos;
    if (otra) {
        otra->close(); // its own destruction comes back here with nothing left to close
    } else if (m_alCerrar) {
        // Later, from the event loop: the windows may be going down with the
        // main window itself, which must not be called back then.
        QTimer::singleShot(0, this, [this] {
            // Tested again because the callback may have been replaced or emptied before the timer
            // fires.
            if (m_alCerrar)
                m_alCerrar();
        });
    }
}

void VentanasProceso::reiniciar()
{
    // pasos() creates the window if needed, which is what makes m_pasos usable on the next line.
    // The counters and captions are left as they are.
    pasos()->CancelarImportacion = false;
    m_pasos->rtbPaso->clear();
    proceso()->rtbProceso->clear();
}

void VentanasProceso::mostrar()
{
    pasos();
    proceso();
    QMdiSubWindow *sp = m_subPasos;
    QMdiSubWindow *sr = m_subProceso;
    const int arriba = Pixeles(60);
    const int izquierda = Pixeles(80);
    sp->move(izquierda, arriba);
    // The process window goes to the right of the step window, 200 twips past its edge, so it
    // depends on the width envolver has fixed.
    sr->move(izquierda + sp->width() + Pixeles(200), arriba);
    for (QMdiSubWindow *s : {sp, sr}) {
        s->show();
        s->raise();
        s->update();
    }
}

void VentanasProceso::cerrar()
{
    // Looks at the pointers instead of calling pasos(), which would create a window just to close
    // it.
    if (m_subPasos)
        m_subPasos->close();
    if (m_subProceso)
        m_subProceso->close();
}

void VentanasProceso::fijarTitulo(const QString &titulo)
{
    for (QLabel *l : {pasos()->lblProceso, proceso()->lblProceso}) {
        l->setText(titulo);
        // A long title takes a smaller letter rather than run past the bar.
        QFont letra = l->parentWidget()->font();
        // Leaves the same margin on the right as the label has on the left. The font starts from
        // the parent's and not the label's own, so a short title after a long one returns to full
        // size.
        const int cabe = l->parentWidget()->width() - 2 * l->x();
        // Goes down in half points and stops at 6 even if the title still does not fit: from 9
        // points that is six steps at most.
        while (QFontMetrics(letra).horizontalAdvance(titulo) > cabe && letra.pointSizeF() > 6)
            letra.setPointSizeF(letra.pointSizeF() - 0.5);
        l->setFont(letra);
        l->adjustSize();
    }
}

void VentanasProceso::fijarRotulos(Rotulos r)
{
    proceso()->fijarRotulos(r);
}

void VentanasProceso::mostrarContadores(bool visible)
{
    proceso()->mostrarContadores(visible);
}

void VentanasProceso::lineaPaso(const QString &linea)
{
    AgregarLineaLog(pasos()->rtbPaso, linea);
}

void VentanasProceso::lineaProceso(const QString &linea)
{
    AgregarLineaLog(proceso()->rtbProceso, linea);
}

qint64 VentanasProceso::contador(Contador c) const
{
    // Being const, it does not create the window; with none there the count reads 0.
    return m_proceso ? m_proceso->contador(c) : 0;
}

void VentanasProceso::fijarContador(Contador c, qint64 valor)
{
    proceso()->fijarContador(c, valor);
}

bool VentanasProceso::cancelado() const
{
    // With no step window the run counts as not cancelled.
    return m_pasos && m_pasos->CancelarImportacion;
}

void VentanasProceso::mostrarBotonCancelar(bool visible)
{
    pasos()->BtnCancelarImportacion->setVisible(visible);
}

void VentanasProceso::mostrarBotonImprimir(bool visible)
{
    proceso()->BtnImprimirJob->setVisible(visible);
}

void VentanasProceso::iniciarAnimacion()
{
    // Calling an empty std::function throws, and the animation is optional.
    if (m_iniciarAnimacion)
        m_iniciarAnimacion();
}

void VentanasProceso::detenerAnimacion()
{
    if (m_detenerAnimacion)
        m_detenerAnimacion();
}

void VentanasProceso::cederInterfaz()
{
    // Runs call this after every record; letting the interface in a few
    // dozen times a second keeps it live without slowing a big load down.
    if (m_ultimaCesion.isValid() && m_ultimaCesion.elapsed() < kIntervaloCesionMs)
        return;
    // Clicks and repaints are handled inside this call, so window code can run in the middle of a
    // run and cancelado() may answer differently afterwards.
    QCoreApplication::processEvents();
    // Started after the events are handled, so the time they took does not count towards the
    // interval and the run gets its full share.
    m_ultimaCesion.start();
}

} // namespace norvane::ui
