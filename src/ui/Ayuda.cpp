#include "ui/Ayuda.h"

#include <QFileInfo>
#include <QWidget>

namespace norvane {

namespace {
QString &actual()
{
    static QString a = QStringLiteral("Ayuda.hlp");
    return a;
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
    for (const QWidget *w = ventana; w; w = w->parentWidget()) {
        if (w->objectName().isEmpty())
            continue;
        const QString pagina = QStringLiteral(":/norvane/ayuda/") + w->objectName() + QStringLiteral(".html");
        if (QFileInfo::exists(pagina))
            return pagina;
    }
    return paginaAyuda();
}

} // namespace norvane
