#include "ui/Ayuda.h"

#include <QApplication>
#include <QFileInfo>
#include <QPointer>
#include <QWidget>

namespace norvane {

namespace {
QString &actual()
{
    static QString a = QStringLiteral("Ayuda.hlp");
    return a;
}

const char *const kPaginaOrigen = "norvanePaginaOrigen";

// The windows on screen, in the order they were shown.
QList<QPointer<QWidget>> &abiertas()
{
    static QList<QPointer<QWidget>> l;
    return l;
}

// Windows and dialogs; not menus, tooltips or notes.
bool esVentana(const QWidget *w)
{
    return w->isWindow() && (w->windowType() == Qt::Window || w->windowType() == Qt::Dialog);
}

// The page named after the window or one of its parents; empty when none is.
QString paginaPropia(const QWidget *ventana)
{
    for (const QWidget *w = ventana; w; w = w->parentWidget()) {
        if (w->objectName().isEmpty())
            continue;
        const QString pagina = QStringLiteral(":/norvane/ayuda/") + w->objectName() + QStringLiteral(".html");
        if (QFileInfo::exists(pagina))
            return pagina;
    }
    return {};
}
} // namespace

void FijarAyuda(const QString &archivo)
{
    actual() = archivo;
}

QString AyudaActual()
{
    return actual();
}

QString paginaAyuda(const QString &archivo)
{
    const QString pagina =
        QStringLiteral(":/norvane/ayuda/") + QFileInfo(archivo).completeBaseName() + QStringLiteral(".html");
    return QFileInfo::exists(pagina) ? pagina : QStringLiteral(":/norvane/ayuda/Ayuda.html");
}

QString paginaAyudaDe(const QWidget *ventana)
{
    const QString propia = paginaPropia(ventana);
    if (!propia.isEmpty())
        return propia;
    const QString origen = ventana ? ventana->window()->property(kPaginaOrigen).toString() : QString();
    return origen.isEmpty() ? paginaAyuda() : origen;
}

void anotarOrigenAyuda(QWidget *ventana)
{
    if (!ventana || !esVentana(ventana))
        return;
    auto &l = abiertas();
    l.removeAll(nullptr);
    l.removeAll(ventana);
    QString origen;
    if (paginaPropia(ventana).isEmpty()) {
        // The last window shown that is still on screen: a message that a
        // window gives while it opens comes before that window is the active
        // or the modal one.
        QWidget *debajo = nullptr;
        for (auto it = l.crbegin(); it != l.crend() && !debajo; ++it)
            if ((*it)->isVisible())
                debajo = *it;
        if (!debajo)
            debajo = QApplication::activeModalWidget();
        if (!debajo || debajo == ventana)
            debajo = QApplication::activeWindow();
        if (debajo && debajo != ventana)
            origen = paginaAyudaDe(debajo);
    }
    ventana->setProperty(kPaginaOrigen, origen);
    l.append(ventana);
}

void olvidarOrigenAyuda(QWidget *ventana)
{
    abiertas().removeAll(ventana);
}

} // namespace norvane
