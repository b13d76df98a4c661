#include "common/SystemPaths.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace norvane {

QString CortarNulo(const QString &text)
{
    const qsizetype nul = text.indexOf(QChar(u'\0'));
    return nul < 0 ? text : text.left(nul);
}

void AgregarBarra(QString &path)
{
    const QString trimmed = path.trimmed();
    if (trimmed.endsWith(u'\\') || trimmed.endsWith(u'/'))
        return;
    qsizetype end = path.size();
    while (end > 0 && path.at(end - 1).isSpace())
        --end;
    path = path.left(end) + QDir::separator();
}

QString RutaConfiguracion()
{
    const QString env = qEnvironmentVariable("NORVANE_INI");
    if (!env.isEmpty())
        return env;
    const QString dir = DirectorioSistema();
    return dir + QLatin1String("Norvane.INI");
}

QString DirectorioSistema()
{
    const QString env = qEnvironmentVariable("NORVANE_INI");
    QString dir;
    if (!env.isEmpty()) {
        dir = QFileInfo(env).absolutePath();
    } else {
        const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
        if (base.isEmpty())
            return {};
        dir = base + QLatin1String("/norvane");
    }
    dir = CortarNulo(QDir::toNativeSeparators(dir));
    AgregarBarra(dir);
    return dir;
}

QString DirectorioDatosPorDefecto()
{
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return QDir::cleanPath(base + QLatin1String("/norvane"));
}

} // namespace norvane
