#include "ui/Ayuda.h"

#include <QFileInfo>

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

} // namespace norvane
