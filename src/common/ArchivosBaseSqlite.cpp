#include "common/ArchivosBaseSqlite.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QStringList>

#include <cstddef>
#include <optional>
#include <utility>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <sys/stat.h>
#endif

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

// The file a path names, whatever the name: its device and inode (on
// Windows its volume and file index). A hard link is another name for the
// same file, and the file is what holds the locks. Asked without reading
// it: stat on POSIX; on Windows a handle with no access, as locks there
// belong to each opening.
using IdArchivo = std::pair<quint64, quint64>;

std::optional<IdArchivo> identidad(const QString &ruta)
{
#ifdef Q_OS_WIN
    const HANDLE h = CreateFileW(reinterpret_cast<const wchar_t *>(QDir::toNativeSeparators(ruta).utf16()), 0,
                                 FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                 FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return std::nullopt;
    BY_HANDLE_FILE_INFORMATION info;
    const bool ok = GetFileInformationByHandle(h, &info) != 0;
    CloseHandle(h);
    if (!ok)
        return std::nullopt;
    return IdArchivo{info.dwVolumeSerialNumber, (quint64(info.nFileIndexHigh) << 32) | info.nFileIndexLow};
#else
    struct stat st;
    if (::stat(QFile::encodeName(ruta).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return std::nullopt;
    return IdArchivo{quint64(st.st_dev), quint64(st.st_ino)};
#endif
}

std::optional<IdArchivo> identidadAbierto(qintptr descriptor)
{
#ifdef Q_OS_WIN
    BY_HANDLE_FILE_INFORMATION info;
    if (!GetFileInformationByHandle(reinterpret_cast<HANDLE>(descriptor), &info))
        return std::nullopt;
    return IdArchivo{info.dwVolumeSerialNumber, (quint64(info.nFileIndexHigh) << 32) | info.nFileIndexLow};
#else
    struct stat st;
    if (::fstat(int(descriptor), &st) != 0 || !S_ISREG(st.st_mode))
        return std::nullopt;
    return IdArchivo{quint64(st.st_dev), quint64(st.st_ino)};
#endif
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

namespace {

// The companions of every database, and its load lock file beside them.
constexpr const char *kCompaneros[] = {"", "-wal", "-shm", "-journal"};
constexpr const char *kCompanerosYCerrojo[] = {"", "-wal", "-shm", "-journal", "-cargue"};

template <std::size_t N>
bool esDeBase(const QString &ruta, const char *const (&sufijos)[N])
{
    if (ruta.trimmed().isEmpty())
        return false;
    QStringList formas{normalizar(ruta)};
    const QString real = QFileInfo(ruta).canonicalFilePath();
    if (!real.isEmpty())
        formas << normalizar(real);
    QStringList archivos; // every file of every database, by name
    {
        const QMutexLocker cerrar(&g_mutex);
        for (const QString &base : std::as_const(g_bases))
            for (const char *sufijo : sufijos)
                archivos << base + QLatin1String(sufijo);
    }
    for (const QString &a : std::as_const(archivos))
        if (formas.contains(a, kMayusculas))
            return true;
    // Another name for one of them (a hard link): the same file as it
    // stands now; a companion that comes and goes has a new one each time.
    const std::optional<IdArchivo> id = identidad(ruta);
    if (!id)
        return false;
    for (const QString &a : std::as_const(archivos))
        if (identidad(a) == id)
            return true;
    return false;
}

} // namespace

bool EsArchivoDeBaseSqlite(const QString &ruta)
{
    return esDeBase(ruta, kCompaneros);
}

bool EsDescriptorDeBaseSqlite(qintptr descriptor)
{
    const std::optional<IdArchivo> id = identidadAbierto(descriptor);
    if (!id)
        return false;
    QStringList archivos;
    {
        const QMutexLocker cerrar(&g_mutex);
        for (const QString &base : std::as_const(g_bases))
            for (const char *sufijo : kCompaneros)
                archivos << base + QLatin1String(sufijo);
    }
    for (const QString &a : std::as_const(archivos))
        if (identidad(a) == id)
            return true;
    return false;
}

QString DestinoDeEscritura(const QString &ruta)
{
    QFileInfo info(QDir::fromNativeSeparators(ruta));
    // A link whose target is missing too: the writer creates that target.
    for (int saltos = 0; saltos < 64 && info.isSymLink(); ++saltos)
        info.setFile(info.symLinkTarget());
    return QDir::cleanPath(info.absoluteFilePath());
}

QString RechazoDeEscritura(const QString &ruta)
{
    if (ruta.trimmed().isEmpty())
        return {};
    if (esDeBase(ruta, kCompanerosYCerrojo) || esDeBase(DestinoDeEscritura(ruta), kCompanerosYCerrojo))
        return AvisoArchivoDeBase(ruta);
    return {};
}

namespace {

// What the operator is told of a settings file that `que` says leads to a
// database, and what to remove (`quitar`).
QString rechazoDeConfiguracion(const QString &nombre, const QString &que, const QString &quitar)
{
    return QStringLiteral("El archivo de configuración «%1» %2: el programa no lo lee ni lo escribe, para no "
                          "dañar esa base de datos. Quite %3, o indique otro archivo de configuración con la "
                          "variable NORVANE_INI.")
        .arg(nombre, que, quitar);
}

// The first bytes of an SQLite database, of its write-ahead log (either
// order of its checksums) and of its rollback journal.
bool empiezaComoSqlite(const QString &archivo)
{
    // Only a plain file is read: a pipe or a device may never answer.
    if (!QFileInfo(archivo).isFile())
        return false;
    QFile f(archivo);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray inicio = f.read(16);
    return inicio == QByteArrayView("SQLite format 3\0", 16) || inicio.startsWith("\x37\x7f\x06\x82") ||
           inicio.startsWith("\x37\x7f\x06\x83") || inicio.startsWith("\xd9\xd5\x05\xf9\x20\xa1\x63\xd7");
}

} // namespace

QString RechazoDeConfiguracion(const QString &ruta)
{
    if (ruta.trimmed().isEmpty())
        return {};
    if (QString r = RechazoDeEscritura(ruta); !r.isEmpty())
        return r;
    // No database is registered yet at the first read: the file itself, and
    // the database a companion's name points to, tell.
    const QString destino = DestinoDeEscritura(ruta);
    QString base = destino;
    for (const QLatin1String sufijo : {QLatin1String("-wal"), QLatin1String("-shm"), QLatin1String("-journal"),
                                       QLatin1String("-cargue")})
        if (destino.endsWith(sufijo, kMayusculas)) {
            base.chop(sufijo.size());
            break;
        }
    if (!empiezaComoSqlite(destino) && (base == destino || !empiezaComoSqlite(base)))
        return {};
    const QString nombre = QDir::toNativeSeparators(ruta);
    if (QDir::toNativeSeparators(destino) == nombre)
        return rechazoDeConfiguracion(nombre, QStringLiteral("es un archivo de una base de datos"),
                                      QStringLiteral("ese archivo o enlace"));
    return rechazoDeConfiguracion(nombre,
                                  QStringLiteral("lleva a un archivo de una base de datos («%1»)")
                                      .arg(QDir::toNativeSeparators(destino)),
                                  QStringLiteral("ese archivo o enlace"));
}

QString RechazoDeConfiguracionHacia(const QString &ruta, const QString &base)
{
    if (ruta.trimmed().isEmpty() || base.trimmed().isEmpty())
        return {};
    const QString destino = normalizar(DestinoDeEscritura(ruta));
    for (const char *sufijo : kCompanerosYCerrojo) {
        const QString archivo = base + QLatin1String(sufijo);
        if (normalizar(DestinoDeEscritura(archivo)).compare(destino, kMayusculas) == 0)
            return rechazoDeConfiguracion(QDir::toNativeSeparators(ruta),
                                          QStringLiteral("lleva a «%1», donde el programa crea su base de datos")
                                              .arg(QDir::toNativeSeparators(archivo)),
                                          QStringLiteral("ese enlace"));
    }
    return {};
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
