/*
 * Keeps at most one help window open and loads into it the page that belongs to a window or
 * widget. The static functions and the F1 filter all go through abrir(), which reuses or replaces
 * that window. The filter also reports the widgets shown and hidden, which tells the help module
 * where a request comes from.
 */
#include "app/ui/VentanaAyuda.h"

#include "ui/Ayuda.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace norvane {

VentanaAyuda::VentanaAyuda(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("VentanaAyuda"));
    setWindowTitle(QStringLiteral("Ayuda de Norvane"));
    // Closing deletes the dialog; the QPointer in abrir() then reads null and the next request
    // builds a new one.
    setAttribute(Qt::WA_DeleteOnClose);
    m_texto = new QTextBrowser(this);
    m_texto->setObjectName(QStringLiteral("txtAyuda"));
    m_texto->setOpenExternalLinks(true);
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->addWidget(m_texto);
    resize(640, 520);
}

namespace {

VentanaAyuda *abrir(QWidget *parent, const QString &pagina)
{
    static QPointer<VentanaAyuda> abierta;
    // A help window opened over another parent is replaced, not reparented: under a modal dialog
    // it must be that dialog's child to take input.
    if (abierta && abierta->parentWidget() != parent)
        delete abierta;
    if (!abierta)
        abierta = new VentanaAyuda(parent);
    abierta->cargar(pagina);
    abierta->show();
    abierta->raise();
    abierta->activateWindow();
    return abierta;
}

// A shortcut of the main window does not reach a modal window; a filter of
// the application sees F1 wherever it is pressed.
class TeclaAyuda : public QObject
{
public:
    using QObject::QObject;

    bool eventFilter(QObject *o, QEvent *e) override
    {
        // Help windows are left out, so that opening the help does not make it the origin of the
        // next request.
        if (e->type() == QEvent::Show && o->isWidgetType() && !qobject_cast<VentanaAyuda *>(o))
            anotarOrigenAyuda(static_cast<QWidget *>(o));
        if (e->type() == QEvent::Hide && o->isWidgetType())
            olvidarOrigenAyuda(static_cast<QWidget *>(o));
        if (e->type() != QEvent::KeyPress || !o->isWidgetType())
            return false;
        const auto *k = static_cast<QKeyEvent *>(e);
        // Only plain F1 counts; Shift+F1 or Ctrl+F1 pass on to the widget. The keypad flag is
        // ignored.
        if (k->key() != Qt::Key_F1 || (k->modifiers() & ~Qt::KeypadModifier))
            return false;
        auto *w = static_cast<QWidget *>(o);
        QWidget *ventana = w->window();
        // F1 inside the help itself is swallowed and keeps the page being read.
        if (!qobject_cast<VentanaAyuda *>(ventana))
            abrir(ventana, paginaAyudaDe(w));
        return true;
    }
};

} // namespace

void VentanaAyuda::instalarTecla(QObject *dueno)
{
    // dueno owns the filter; when it is destroyed the filter goes too and F1 stops working.
    qApp->installEventFilter(new TeclaAyuda(dueno));
}

VentanaAyuda *VentanaAyuda::mostrar(QWidget *parent)
{
    return abrir(parent, paginaAyuda());
}

VentanaAyuda *VentanaAyuda::mostrarPara(QWidget *ventana)
{
    return abrir(ventana, paginaAyudaDe(ventana));
}

void VentanaAyuda::cargar(const QString &pagina)
{
    // The page is a resource path with its leading colon: ":/a.html" becomes the URL
    // "qrc:/a.html".
    m_texto->setSource(QUrl(QStringLiteral("qrc") + pagina));
}

} // namespace norvane
