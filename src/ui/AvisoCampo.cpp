/*
 * Keeps one floating label per entry box, created the first time the box has something to say and
 * reused afterwards. The label is a child of the box and is found again by its object name, so no
 * separate registry is needed. A timer, a direct request or an event filter on the box and its
 * window hides it.
 */
#include "ui/AvisoCampo.h"

#include <QEvent>
#include <QLabel>
#include <QTimer>
#include <QWidget>

#include <algorithm>

namespace norvane::ui {

namespace {

const QString kNombreAviso = QStringLiteral("avisoCampo");
constexpr int kDuracionMs = 6000;

// Direct children only, so a container does not pick up the note of a box inside it. Null until
// the first AvisarEnCampo.
QLabel *avisoDe(const QWidget *campo)
{
    return campo->findChild<QLabel *>(kNombreAviso, Qt::FindDirectChildrenOnly);
}

// The note floats above every window: it goes away when its box's window
// gives way to another (a message, a dialog, the report viewer) or hides.
class OcultarConLaVentana : public QObject
{
public:
    explicit OcultarConLaVentana(QLabel *aviso) : QObject(aviso), m_aviso(aviso) {}

protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        switch (e->type()) {
        case QEvent::WindowBlocked:
        case QEvent::WindowDeactivate:
        case QEvent::Hide:
        case QEvent::Close:
            m_aviso->hide();
            break;
        default:
            break;
        }
        return QObject::eventFilter(o, e);
    }

private:
    QLabel *m_aviso;
};

} // namespace

void AvisarEnCampo(QWidget *campo, const QString &texto)
{
    QLabel *aviso = avisoDe(campo);
    if (!aviso) {
        aviso = new QLabel(campo, Qt::ToolTip | Qt::FramelessWindowHint);
        aviso->setObjectName(kNombreAviso);
        aviso->setForegroundRole(QPalette::ToolTipText);
        aviso->setBackgroundRole(QPalette::ToolTipBase);
        aviso->setAutoFillBackground(true);
        aviso->setFrameShape(QFrame::Box);
        aviso->setMargin(3);
        aviso->setWordWrap(true);
        // If showing the note activated it, the box's window would be deactivated and the filter
        // would hide the note.
        aviso->setAttribute(Qt::WA_ShowWithoutActivating);
        auto *reloj = new QTimer(aviso);
        reloj->setSingleShot(true);
        QObject::connect(reloj, &QTimer::timeout, aviso, &QWidget::hide);
        auto *vigia = new OcultarConLaVentana(aviso);
        campo->installEventFilter(vigia);
        if (campo->window() != campo)
            campo->window()->installEventFilter(vigia);
    }
    aviso->setText(texto);
    // A box 120 wide still allows 360 for the text; one 500 wide allows 500.
    aviso->setMaximumWidth(std::max(campo->width(), 360));
    aviso->adjustSize();
    aviso->move(campo->mapToGlobal(QPoint(0, campo->height())));
    aviso->show();
    // Starting a running timer restarts it: a new text after 4 seconds still gets its full 6.
    aviso->findChild<QTimer *>()->start(kDuracionMs);
}

void QuitarAvisoDeCampo(QWidget *campo)
{
    if (QLabel *aviso = avisoDe(campo))
        aviso->hide();
}

QString AvisoDeCampo(const QWidget *campo)
{
    // A hidden label keeps its last text, so visibility decides.
    const QLabel *aviso = avisoDe(campo);
    return aviso && aviso->isVisible() ? aviso->text() : QString();
}

} // namespace norvane::ui
