#include "ui/Ayuda.h"

#include <QApplication>
#include <QFileInfo>
#include <QWidget>

namespace norvane {

namespace {
QString &actual()
{
    static QString a = QStringLiteral("Ayuda.hlp");
    return a;
}

const char *const kPaginaOrigen = "norvanePaginaOrigen";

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
    if (!ventana || !ventana->isWindow())
        return;
    QString origen;
    if (paginaPropia(ventana).isEmpty()) {
        // While it is being shown, the window is not yet the active one.
        QWidget *debajo = QApplication::activeModalWidget();
        if (!debajo || debajo == ventana)
            debajo = QApplication::activeWindow();
        if (debajo && debajo != ventana)
            origen = paginaAyudaDe(debajo);
    }
    ventana->setProperty(kPaginaOrigen, origen);
}

} // namespace norvane
