/*
 * Answers modal windows while a test is blocked inside their event loops. An application-wide
 * event filter records each one as it is shown and starts a timer; atender then applies the next
 * queued response, or the fallback, and cerrarSiQueda keeps watching until the window is gone. The
 * index into m_vistos ties a delayed answer to its record. A QApplication must exist before the
 * object is built.
 */
#include "DialogosModales.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <algorithm>

namespace norvane::prueba {

namespace {

// Time for a dialog to paint before it is answered, and the pace of the
// look at one left up.
constexpr int kPausaMs = 50;
constexpr int kVueltaMs = 100;

void cerrar(QWidget &dialogo)
{
    QTest::keyClick(&dialogo, Qt::Key_Escape);
}

} // namespace

DialogosModales::DialogosModales()
{
    qApp->installEventFilter(this);
}

DialogosModales::~DialogosModales()
{
    qApp->removeEventFilter(this);
}

bool DialogosModales::eventFilter(QObject *objeto, QEvent *evento)
{
    if (evento->type() != QEvent::Show || !objeto->isWidgetType())
        return false;
    auto *w = static_cast<QWidget *>(objeto);
    if (!w->isWindow() || !w->isModal())
        return false;
    // Copied now because the dialog may be gone when the test looks at the record.
    Visto v{QString::fromLatin1(w->metaObject()->className()), w->objectName(), w->windowTitle(), {}, false};
    if (auto *m = qobject_cast<QMessageBox *>(w))
        v.texto = m->text();
    m_vistos << v;
    // An index stays valid when further dialogs make the list grow; a reference might not.
    const qsizetype indice = m_vistos.size() - 1;
    // Answered from the dialog's own loop, once it runs.
    QTimer::singleShot(kPausaMs, this, [this, d = QPointer<QWidget>(w), indice] {
        // The dialog may have been closed or deleted during the pause; the QPointer is then null.
        if (d && d->isVisible())
            atender(d, indice);
    });
    return false;
}

// A queued response is used up even if it returns false. It leaves the queue before it runs, so a
// dialog it opens gets the next one.
void DialogosModales::atender(QWidget *dialogo, qsizetype indice)
{
    if (!m_respuestas.isEmpty())
        m_vistos[indice].respondido = m_respuestas.takeFirst()(*dialogo);
    else if (m_sinCola)
        m_vistos[indice].respondido = m_sinCola(*dialogo);
    if (!m_vistos[indice].respondido && dialogo->isVisible())
        cerrar(*dialogo);
    cerrarSiQueda(dialogo, 0);
}

void DialogosModales::cerrarSiQueda(QPointer<QWidget> dialogo, int vueltas)
{
    if (!dialogo || !dialogo->isVisible())
        return;
    // Left up on top for a while, with nothing of its own going on: closed.
    vueltas = QApplication::activeModalWidget() == dialogo ? vueltas + 1 : 0;
    // The first look is immediate, so an idle dialog is closed about 200 ms after its answer. A
    // dialog above it resets the count.
    if (vueltas >= 3) {
        cerrar(*dialogo);
        vueltas = 0;
    }
    QTimer::singleShot(kVueltaMs, this, [this, dialogo, vueltas] { cerrarSiQueda(dialogo, vueltas); });
}

DialogosModales::Respuesta DialogosModales::boton(const QString &texto, Entrada como)
{
    return [texto, como](QWidget &dialogo) {
        for (QAbstractButton *b : dialogo.findChildren<QAbstractButton *>()) {
            // Mnemonic marks are dropped: "&Aceptar" matches "Aceptar".
            if (!b->isVisible() || QString(b->text()).remove(u'&') != texto)
                continue;
            auto *pb = qobject_cast<QPushButton *>(b);
            if (como == Entrada::Raton) {
                QTest::mouseClick(b, Qt::LeftButton);
            } else if (pb && pb->isDefault()) {
                QTest::keyClick(&dialogo, Qt::Key_Return);
            } else {
                b->setFocus();
                QTest::keyClick(b, Qt::Key_Space);
            }
            // Returns at once, since the click may have closed the dialog.
            return true;
        }
        return false;
    };
}

// Other dialogs give false, so atender closes them with Escape.
DialogosModales::Respuesta DialogosModales::enterEnMensaje()
{
    return [](QWidget &dialogo) {
        if (!qobject_cast<QMessageBox *>(&dialogo))
            return false;
        QTest::keyClick(&dialogo, Qt::Key_Return);
        return true;
    };
}

// Compares the exact class name, so subclasses with their own meta-object are left out.
QStringList DialogosModales::mensajes() const
{
    QStringList t;
    for (const Visto &v : m_vistos)
        if (v.clase == QLatin1String("QMessageBox"))
            t << v.texto;
    return t;
}

qsizetype DialogosModales::cuantos(const QString &clase) const
{
    if (clase.isEmpty())
        return m_vistos.size();
    return std::count_if(m_vistos.cbegin(), m_vistos.cend(), [&](const Visto &v) { return v.clase == clase; });
}

} // namespace norvane::prueba
