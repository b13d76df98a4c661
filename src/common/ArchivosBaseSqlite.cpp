#include "common/ArchivosBaseSqlite.h"

#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QStringList>

namespace norvane {

namespace {

#ifdef Q_OS_WIN
constexpr Qt::CaseSensitivity kMayusculas = Qt::CaseInsensitive;
#else
constexpr Qt::CaseSensitivity kMayusculas = Qt::CaseSensitive;
#endif

QMutex g_mutex;
QStringList g_bases; // each database by its real folder and its name

// The real folder (links resolved) and the name: one file named two ways
// gives one text. Resolving a name reads folders and links, never the file.
QString normalizar(const QString &ruta)
{
    const QFileInfo info(QDir::fromNativeSeparators(ruta));
    const QString carpeta = info.absoluteDir().canonicalPath();
    return QDir::cleanPath((carpeta.isEmpty() ? info.absolutePath() : carpeta) + u'/' + info.fileName());
}

QString carpetaDe(const QString &normalizada)
{
    return normalizada.left(normalizada.lastIndexOf(u'/'));
}

} // namespace

void RegistrarBaseSqlite(const QString &ruta)
{
    if (ruta.trimmed().isEmpty() || ruta == QLatin1String(":memory:"))
        return;
    QStringList formas{normalizar(ruta)};
    // A database reached through a link to the file: its companions sit
    // beside the link, and the file it names is the same database.
    const QString real = QFileInfo(ruta).canonicalFilePath();
    if (!real.isEmpty())
        formas << normalizar(real);
    const QMutexLocker cerrar(&g_mutex);
    for (const QString &f : std::as_const(formas))
        if (!g_bases.contains(f, kMayusculas))
            g_bases << f;
}

bool EsArchivoDeBaseSqlite(const QString &ruta)
{
    if (ruta.trimmed().isEmpty())
        return false;
    QStringList formas{normalizar(ruta)};
    const QString real = QFileInfo(ruta).canonicalFilePath();
    if (!real.isEmpty())
        formas << normalizar(real);
    const QMutexLocker cerrar(&g_mutex);
    for (const QString &base : std::as_const(g_bases))
        for (const char *sufijo : {"", "-wal", "-shm", "-journal"})
            if (formas.contains(base + QLatin1String(sufijo), kMayusculas))
                return true;
    return false;
}

bool EsCarpetaDeBaseSqlite(const QString &carpeta)
{
    if (carpeta.trimmed().isEmpty())
        return false;
    const QFileInfo info(QDir::fromNativeSeparators(carpeta));
    QString real = info.canonicalFilePath();
    if (real.isEmpty())
        real = QDir::cleanPath(info.absoluteFilePath());
    const QMutexLocker cerrar(&g_mutex);
    for (const QString &base : std::as_const(g_bases))
        if (carpetaDe(base).compare(real, kMayusculas) == 0)
            return true;
    return false;
}

QString AvisoArchivoDeBase(const QString &ruta)
{
    return QStringLiteral("El archivo «%1» es de la base de datos del programa: elija otro archivo.")
        .arg(QDir::toNativeSeparators(ruta));
}

} // namespace norvane
