/*
 * Runs the database work behind a modal dialog and returns its result once the work has ended.
 * esperar() starts the work and a 100 ms timer; mirar() copies the work's state to the labels at
 * each tick until that state is finished, which ends the local event loop. Salir and Escape only
 * ask the work to cancel, so the wait still ends through mirar().
 */
#include "app/ui/VentanaArranque.h"

#include "common/Utilidades.h"
#include "db/ActualizacionAparte.h"

#include <QEventLoop>
#include <QHBoxLayout>
#include <QLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace norvane {

namespace {

// Whole seconds, cut and not rounded: 75400 ms gives 75 s and "01:15". Minutes run on past the
// hour: 3700 s is "61:40".
QString minutosYSegundos(qint64 ms)
{
    const qint64 s = ms / 1000;
    return QStringLiteral("%1:%2").arg(s / 60, 2, 10, QLatin1Char('0')).arg(s % 60, 2, 10, QLatin1Char('0'));
}

} // namespace

VentanaArranque::VentanaArranque(ActualizacionAparte &trabajo, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_trabajo(trabajo)
{
    setObjectName(QStringLiteral("frmArranque"));
    setWindowTitle(kTituloMensajes);
    setModal(true);
    setMinimumWidth(480);

    lblEstado = new QLabel(this);
    lblEstado->setObjectName(QStringLiteral("lblEstado"));
    lblEstado->setWordWrap(true);
    barra = new QProgressBar(this);
    barra->setObjectName(QStringLiteral("barra"));
    barra->setRange(0, 0);
    barra->setTextVisible(false);
    lblTiempo = new QLabel(this);
    lblTiempo->setObjectName(QStringLiteral("lblTiempo"));
    lblBloqueo = new QLabel(this);
    lblBloqueo->setObjectName(QStringLiteral("lblBloqueo"));
    lblBloqueo->setWordWrap(true);
    lblBloqueo->setTextInteractionFlags(Qt::TextSelectableByMouse);
    lblBloqueo->hide();
    cmdSalir = new QPushButton(QStringLiteral("Salir"), this);
    cmdSalir->setObjectName(QStringLiteral("cmdSalir"));
    cmdSalir->setAutoDefault(false);
    connect(cmdSalir, &QPushButton::clicked, this, &VentanaArranque::salir);

    auto *botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(cmdSalir);
    auto *l = new QVBoxLayout(this);
    l->addWidget(lblEstado);
    l->addWidget(barra);
    l->addWidget(lblTiempo);
    l->addWidget(lblBloqueo);
    l->addLayout(botones);

    m_reloj = new QTimer(this);
    m_reloj->setInterval(100);
    connect(m_reloj, &QTimer::timeout, this, &VentanaArranque::mirar);
}

BaseAbierta VentanaArranque::esperar()
{
    QEventLoop bucle;
    connect(this, &QDialog::finished, &bucle, &QEventLoop::quit);
    // Set before iniciar(), so that even work that ends at once finds its callback in place.
    m_trabajo.alTerminar(this, [this] { mirar(); });
    m_trabajo.iniciar();
    m_reloj->start();
    mirar();
    // The look above may already have seen the end. finished() was then emitted before the loop
    // ran, and a quit() given before exec() is lost, so entering it would wait for ever.
    if (!m_terminada)
        bucle.exec();
    m_trabajo.alTerminar(nullptr, {});
    m_reloj->stop();
    hide();
    return m_trabajo.resultado();
}

void VentanaArranque::mirar()
{
    // The timer and the end callback both come here; done() must run once.
    if (m_terminada)
        return;
    const ActualizacionAparte::Estado e = m_trabajo.estado();
    if (e.terminada) {
        m_terminada = true;
        done(QDialog::Accepted);
        return;
    }
    // Without a text there is nothing to tell, and the window stays hidden: quick work never
    // flashes it.
    if (e.aviso.isEmpty())
        return;
    // A new text restarts the clock, so the time shown is that of the current step. While
    // cancelling, the text set by salir() stays.
    if (e.aviso != m_aviso && !m_trabajo.cancelando()) {
        m_aviso = e.aviso;
        lblEstado->setText(e.aviso);
        m_desde.start();
        if (isVisible())
            crecer();
    }
    lblTiempo->setText(QStringLiteral("Tiempo transcurrido: ") + minutosYSegundos(m_desde.elapsed()));
    const bool otroBloqueo = lblBloqueo->text() != e.bloqueo;
    lblBloqueo->setText(e.bloqueo);
    lblBloqueo->setVisible(!e.bloqueo.isEmpty());
    if (!isVisible())
        show();
    else if (otroBloqueo)
        crecer();
}

void VentanaArranque::crecer()
{
    // The wrapped lines need the height of their text at the window's width.
    layout()->activate();
    // Only grows, so the window does not jump when a text gets shorter; a layout without height
    // for width gives -1 and changes nothing.
    const int alto = heightForWidth(width());
    if (alto > height())
        resize(width(), alto);
}

void VentanaArranque::salir()
{
    // A second Escape must not cancel again.
    if (m_trabajo.cancelando())
        return;
    cmdSalir->setEnabled(false);
    lblEstado->setText(QStringLiteral("Saliendo: se deshace el paso en curso; la base de datos queda como la "
                                      "dejó el último paso terminado..."));
    crecer();
    m_trabajo.cancelar();
}

void VentanaArranque::reject()
{
    // Escape or closing the window: the same as Salir; the window goes when
    // the work has stopped.
    salir();
}

} // namespace norvane
