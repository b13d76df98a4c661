/*
 * Finds the folders for settings and data, and narrows file permissions to the owner. NORVANE_INI
 * overrides the settings file itself and, through its folder, DirectorioSistema; without it both
 * fall back on the platform's per-user location. ArchivosSoloDelPropietario changes the mask of
 * the whole process, which acts only on files created later, so it has to run before the first
 * write. What already exists is handled by path with the other permission functions.
 */
#include "common/SystemPaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <unistd.h>
#endif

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
    // Only blanks at the end are cut, so "/etc/app  " becomes "/etc/app/" on Unix. A path such as
    // "/etc/app/ " has already returned above, its blank untouched.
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

void ArchivosSoloDelPropietario()
{
#ifdef Q_OS_UNIX
    // Health records and password hashes: nobody else on the machine reads
    // what the program writes.
    ::umask(077);
#endif
}

bool CarpetaPrivada(const QString &carpeta)
{
    return QFile::setPermissions(carpeta, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

bool ArchivoPrivado(const QString &archivo)
{
    return QFile::setPermissions(archivo, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

bool RestringirSiEsPropio(const QString &ruta, bool carpeta, QString *antes)
{
#ifdef Q_OS_UNIX
    struct stat st;
    // lstat describes a link itself rather than its target, which is what lets S_ISLNK reject it
    // before chmod, a call that follows links.
    if (::lstat(QFile::encodeName(ruta).constData(), &st) != 0 || S_ISLNK(st.st_mode) || st.st_uid != ::geteuid())
        return false;
    if (carpeta != S_ISDIR(st.st_mode))
        return false;
    const mode_t deseado = carpeta ? 0700 : 0600;
    const mode_t actual = st.st_mode & 07777;
    // Only bits for group and others count as too open: 0644 & 077 is 044, so a file goes to 0600
    // and `antes` gets "0644", while 0400 gives 0 and stays.
    if (actual == deseado || (actual & 077) == 0)
        return false;
    if (::chmod(QFile::encodeName(ruta).constData(), deseado) != 0)
        return false;
    if (antes)
        *antes = QStringLiteral("%1").arg(actual, 4, 8, QLatin1Char('0'));
    return true;
#else
    Q_UNUSED(ruta);
    Q_UNUSED(carpeta);
    Q_UNUSED(antes);
    return false;
#endif
}

} // namespace norvane
