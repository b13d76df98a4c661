/*
 * Turns a path into a short serial text: the path is trimmed, a platform lookup yields 32 bits,
 * and their hexadecimal digits are split in two. On Windows the lookup asks for the volume serial;
 * elsewhere it seeks the device's UUID and falls back on the file system id. Zero stands for a
 * failed lookup and comes out as "0-0".
 */
#include "common/SerialVolumen.h"

#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>

#if defined(Q_OS_WIN)
#include <windows.h>
#elif defined(Q_OS_UNIX)
#include <sys/statvfs.h>
#endif

namespace norvane {

QString FormatearSerialVolumen(quint32 serial)
{
    const QString h = QString::number(serial, 16).toUpper();
    return h.left(4) + u'-' + h.right(4);
}

quint32 SerialDesdeIdentidad(const QString &identidad)
{
    QString hex;
    for (QChar c : identidad) {
        if (c.isDigit() || (c.toLower() >= u'a' && c.toLower() <= u'f'))
            hex += c;
    }
    // Eight digits are the most that fit 32 bits; toUInt() would return 0 on overflow. A UUID with
    // 32 digits keeps its first 8.
    if (hex.size() > 8)
        hex = hex.size() == 16 ? hex.right(8) : hex.left(8);
    return hex.isEmpty() ? 0u : hex.toUInt(nullptr, 16);
}

namespace {

#if defined(Q_OS_WIN)
quint32 serialDelSistema(const QString &ruta)
{
    const QStorageInfo info(ruta);
    if (!info.isValid() || !info.isReady())
        return 0;
    QString raiz = QDir::toNativeSeparators(info.rootPath());
    // GetVolumeInformationW needs the root to end in a backslash.
    if (!raiz.endsWith(u'\\'))
        raiz += u'\\';
    DWORD serial = 0;
    if (!GetVolumeInformationW(reinterpret_cast<LPCWSTR>(raiz.utf16()), nullptr, 0, &serial, nullptr, nullptr,
                               nullptr, 0))
        return 0;
    return serial;
}
#else
quint32 serialDelSistema(const QString &ruta)
{
    const QStorageInfo info(ruta);
    if (!info.isValid() || !info.isReady())
        return 0;
    // The UUID the system gives the device, where it gives one.
    const QString dispositivo = QFileInfo(QString::fromLocal8Bit(info.device())).canonicalFilePath();
    // Empty when the device name is not an existing path, as with memory file systems; the file
    // system id is then used.
    if (!dispositivo.isEmpty()) {
        const QDir uuids(QStringLiteral("/dev/disk/by-uuid"));
        const QFileInfoList enlaces = uuids.entryInfoList(QDir::System | QDir::Files | QDir::NoDotAndDotDot);
        for (const QFileInfo &e : enlaces) {
            // The entries are links named by UUID, so the resolved target identifies the device
            // and the link's own name gives the serial.
            if (e.canonicalFilePath() == dispositivo)
                return SerialDesdeIdentidad(e.fileName());
        }
    }
#if defined(Q_OS_UNIX)
    struct statvfs sv;
    // Folds the id's upper half onto the lower: 0x0000000100000002 gives 3. Widening first keeps
    // the shift by 32 defined where the id has only 32 bits.
    if (statvfs(QFile::encodeName(info.rootPath()).constData(), &sv) == 0)
        return static_cast<quint32>(sv.f_fsid ^ (quint64(sv.f_fsid) >> 32));
#endif
    return 0;
}
#endif

} // namespace

QString SerialVolumen(const QString &ruta)
{
    const QString r = ruta.trimmed();
    return FormatearSerialVolumen(r.isEmpty() ? 0u : serialDelSistema(r));
}

} // namespace norvane
