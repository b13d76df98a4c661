#include "common/CerrojoArchivo.h"

#include "common/ArchivosBaseSqlite.h"

#include <QFile>

#ifdef Q_OS_WIN
#include <QFileInfo>
#include <windows.h>
#else
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#endif

namespace norvane {

CerrojoArchivo::~CerrojoArchivo()
{
    liberar();
}

namespace {

QString rechazoDeEnlace(const QString &ruta)
{
    return QStringLiteral("el archivo de bloqueo %1 es un enlace o un archivo de la base de datos: no se abre. "
                          "Quítelo; el programa lo crea de nuevo")
        .arg(ruta);
}

} // namespace

#ifdef Q_OS_WIN

namespace {

// The lock file itself, never what a link or junction names, nor a file of
// the database under another name: holders write into it.
HANDLE abrirCerrojo(const QString &ruta, DWORD acceso, DWORD disposicion, QString *error)
{
    if (EsArchivoDeBaseSqlite(ruta)) {
        if (error)
            *error = rechazoDeEnlace(ruta);
        return INVALID_HANDLE_VALUE;
    }
    HANDLE h = CreateFileW(reinterpret_cast<const wchar_t *>(ruta.utf16()), acceso,
                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, disposicion,
                           FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        if (error)
            *error = QStringLiteral("no se puede abrir el archivo de bloqueo %1 (error %2)").arg(ruta).arg(GetLastError());
        return h;
    }
    BY_HANDLE_FILE_INFORMATION info;
    if (!GetFileInformationByHandle(h, &info) || (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) ||
        EsDescriptorDeBaseSqlite(reinterpret_cast<qintptr>(h))) {
        // Locks there belong to each handle: closing this one drops no other's.
        CloseHandle(h);
        if (error)
            *error = rechazoDeEnlace(ruta);
        return INVALID_HANDLE_VALUE;
    }
    return h;
}

} // namespace

CerrojoArchivo::Resultado CerrojoArchivo::intentar(const QString &ruta, quint64 posicion, QString *error,
                                                  bool compartido)
{
    liberar();
    HANDLE h = abrirCerrojo(ruta, GENERIC_READ | GENERIC_WRITE, OPEN_ALWAYS, error);
    if (h == INVALID_HANDLE_VALUE)
        return Resultado::Error;
    OVERLAPPED ov{};
    ov.Offset = DWORD(posicion);
    ov.OffsetHigh = DWORD(posicion >> 32);
    if (!LockFileEx(h, (compartido ? 0 : LOCKFILE_EXCLUSIVE_LOCK) | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &ov)) {
        const DWORD e = GetLastError();
        CloseHandle(h);
        if (e == ERROR_LOCK_VIOLATION || e == ERROR_IO_PENDING)
            return Resultado::Ocupado;
        if (error)
            *error = QStringLiteral("no se puede bloquear el archivo %1 (error %2)").arg(ruta).arg(e);
        return Resultado::Error;
    }
    m_archivo = reinterpret_cast<qintptr>(h);
    m_tomado = true;
    return Resultado::Tomado;
}

void CerrojoArchivo::liberar()
{
    if (m_archivo == -1)
        return;
    // Closing the handle drops its locks.
    CloseHandle(reinterpret_cast<HANDLE>(m_archivo));
    m_archivo = -1;
    m_tomado = false;
}

bool CerrojoArchivo::escribir(quint64 desde, const QByteArray &datos)
{
    if (m_archivo == -1)
        return false;
    OVERLAPPED ov{};
    ov.Offset = DWORD(desde);
    ov.OffsetHigh = DWORD(desde >> 32);
    DWORD escritos = 0;
    return WriteFile(reinterpret_cast<HANDLE>(m_archivo), datos.constData(), DWORD(datos.size()), &escritos, &ov) &&
           escritos == DWORD(datos.size());
}

CerrojoArchivo::Resultado CerrojoArchivo::probarCompartido(const QString &ruta, quint64 posicion, QString *error)
{
    if (!QFileInfo::exists(ruta) && !QFileInfo(ruta).isSymLink())
        return Resultado::Tomado;
    HANDLE h = abrirCerrojo(ruta, GENERIC_READ, OPEN_EXISTING, error);
    if (h == INVALID_HANDLE_VALUE)
        return GetLastError() == ERROR_FILE_NOT_FOUND ? Resultado::Tomado : Resultado::Error;
    OVERLAPPED ov{};
    ov.Offset = DWORD(posicion);
    ov.OffsetHigh = DWORD(posicion >> 32);
    const bool libre = LockFileEx(h, LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &ov) != 0;
    const DWORD e = libre ? 0 : GetLastError();
    // Closing the handle drops the lock.
    CloseHandle(h);
    if (libre)
        return Resultado::Tomado;
    if (e == ERROR_LOCK_VIOLATION || e == ERROR_IO_PENDING)
        return Resultado::Ocupado;
    if (error)
        *error = QStringLiteral("no se puede bloquear el archivo %1 (error %2)").arg(ruta).arg(e);
    return Resultado::Error;
}

std::optional<bool> CerrojoArchivo::algunoTomado(const QString &, quint64, quint64)
{
    // Windows tells a range's locks only by taking it, which would turn a
    // load away meanwhile.
    return std::nullopt;
}

std::optional<QByteArray> CerrojoArchivo::leer(const QString &ruta, quint64 desde, qint64 largo, QString *error)
{
    if (!QFileInfo::exists(ruta) && !QFileInfo(ruta).isSymLink())
        return QByteArray();
    HANDLE h = abrirCerrojo(ruta, GENERIC_READ, OPEN_EXISTING, error);
    if (h == INVALID_HANDLE_VALUE)
        return std::nullopt;
    QByteArray datos(largo, Qt::Uninitialized);
    OVERLAPPED ov{};
    ov.Offset = DWORD(desde);
    ov.OffsetHigh = DWORD(desde >> 32);
    DWORD leidos = 0;
    const bool ok = ReadFile(h, datos.data(), DWORD(largo), &leidos, &ov) || GetLastError() == ERROR_HANDLE_EOF;
    CloseHandle(h);
    if (!ok)
        return std::nullopt;
    datos.truncate(qsizetype(leidos));
    return datos;
}

#else

namespace {

// A lock of the open file (not of the process, so two openings in one
// process exclude each other too) on bytes [inicio, inicio + largo).
struct flock rango(short tipo, quint64 inicio, quint64 largo)
{
    struct flock f;
    std::memset(&f, 0, sizeof f);
    f.l_type = tipo;
    f.l_whence = SEEK_SET;
    f.l_start = off_t(inicio);
    f.l_len = off_t(largo);
    return f;
}

#ifdef F_OFD_SETLK
constexpr int kTomar = F_OFD_SETLK;
#else
constexpr int kTomar = F_SETLK;
#endif

// The lock file itself, never what a symbolic link names, nor a file of the
// database under another name (a hard link): holders write into it, and
// closing a descriptor of the database drops every lock the process holds
// on it. -1 with errno set (ELOOP for a refused file, error saying why).
int abrirCerrojo(const QString &ruta, int modo, QString *error)
{
    if (EsArchivoDeBaseSqlite(ruta)) {
        if (error)
            *error = rechazoDeEnlace(ruta);
        errno = ELOOP;
        return -1;
    }
    const int fd = ::open(QFile::encodeName(ruta).constData(), modo | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        const int e = errno;
        if (error)
            *error = e == ELOOP ? rechazoDeEnlace(ruta)
                                : QStringLiteral("no se puede abrir el archivo de bloqueo %1: %2")
                                      .arg(ruta, QString::fromLocal8Bit(std::strerror(e)));
        errno = e;
        return -1;
    }
    if (EsDescriptorDeBaseSqlite(fd)) {
        // The name became the database after the look: this descriptor is
        // kept open until the process ends, as closing it would drop the
        // process's locks on the database.
        if (error)
            *error = rechazoDeEnlace(ruta);
        errno = ELOOP;
        return -1;
    }
    return fd;
}

} // namespace

CerrojoArchivo::Resultado CerrojoArchivo::intentar(const QString &ruta, quint64 posicion, QString *error,
                                                  bool compartido)
{
    liberar();
    const int fd = abrirCerrojo(ruta, O_RDWR | O_CREAT, error);
    if (fd < 0)
        return Resultado::Error;
    struct flock f = rango(compartido ? F_RDLCK : F_WRLCK, posicion, 1);
    if (::fcntl(fd, kTomar, &f) != 0) {
        const int e = errno;
        ::close(fd);
        if (e == EAGAIN || e == EACCES)
            return Resultado::Ocupado;
        if (error)
            *error = QStringLiteral("no se puede bloquear el archivo %1: %2")
                         .arg(ruta, QString::fromLocal8Bit(std::strerror(e)));
        return Resultado::Error;
    }
    m_archivo = fd;
    m_tomado = true;
    return Resultado::Tomado;
}

void CerrojoArchivo::liberar()
{
    if (m_archivo == -1)
        return;
    // Closing the descriptor drops its lock.
    ::close(int(m_archivo));
    m_archivo = -1;
    m_tomado = false;
}

bool CerrojoArchivo::escribir(quint64 desde, const QByteArray &datos)
{
    if (m_archivo == -1)
        return false;
    return ::pwrite(int(m_archivo), datos.constData(), size_t(datos.size()), off_t(desde)) == datos.size();
}

CerrojoArchivo::Resultado CerrojoArchivo::probarCompartido(const QString &ruta, quint64 posicion, QString *error)
{
    const int fd = abrirCerrojo(ruta, O_RDONLY, error);
    if (fd < 0)
        return errno == ENOENT ? Resultado::Tomado : Resultado::Error;
    struct flock f = rango(F_RDLCK, posicion, 1);
    const bool libre = ::fcntl(fd, kTomar, &f) == 0;
    const int e = errno;
    // Closing the descriptor drops the lock.
    ::close(fd);
    if (libre)
        return Resultado::Tomado;
    if (e == EAGAIN || e == EACCES)
        return Resultado::Ocupado;
    if (error)
        *error = QStringLiteral("no se puede bloquear el archivo %1: %2")
                     .arg(ruta, QString::fromLocal8Bit(std::strerror(e)));
    return Resultado::Error;
}

std::optional<bool> CerrojoArchivo::algunoTomado(const QString &ruta, quint64 inicio, quint64 largo)
{
#ifdef F_OFD_GETLK
    const int fd = abrirCerrojo(ruta, O_RDONLY, nullptr);
    if (fd < 0)
        return errno == ENOENT ? std::optional<bool>(false) : std::nullopt;
    struct flock f = rango(F_WRLCK, inicio, largo);
    const bool preguntado = ::fcntl(fd, F_OFD_GETLK, &f) == 0;
    ::close(fd);
    if (!preguntado)
        return std::nullopt;
    return f.l_type != F_UNLCK;
#else
    // A process's own locks are not seen by F_GETLK.
    Q_UNUSED(ruta);
    Q_UNUSED(inicio);
    Q_UNUSED(largo);
    return std::nullopt;
#endif
}

std::optional<QByteArray> CerrojoArchivo::leer(const QString &ruta, quint64 desde, qint64 largo, QString *error)
{
    const int fd = abrirCerrojo(ruta, O_RDONLY, error);
    if (fd < 0)
        return errno == ENOENT ? std::optional<QByteArray>(QByteArray()) : std::nullopt;
    QByteArray datos(largo, Qt::Uninitialized);
    const ssize_t leidos = ::pread(fd, datos.data(), size_t(largo), off_t(desde));
    ::close(fd);
    if (leidos < 0)
        return std::nullopt;
    datos.truncate(qsizetype(leidos));
    return datos;
}

#endif

std::optional<QList<quint64>> CerrojoArchivo::tomados(const QString &ruta, quint64 inicio, quint64 largo)
{
    // The system names one lock that meets a range, not the lowest: the
    // whole range first, then, when any is held, byte by byte.
    const std::optional<bool> alguno = algunoTomado(ruta, inicio, largo);
    if (!alguno)
        return std::nullopt;
    QList<quint64> bytes;
    for (quint64 b = inicio; *alguno && b < inicio + largo; ++b) {
        const std::optional<bool> este = algunoTomado(ruta, b, 1);
        if (!este)
            return std::nullopt;
        if (*este)
            bytes << b;
    }
    return bytes;
}

} // namespace norvane
