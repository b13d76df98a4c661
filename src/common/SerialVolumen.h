#pragma once

#include <QString>

namespace norvane {

// The serial of the medium that holds the path, as "XXXX-XXXX": the first
// four and the last four digits of the 32-bit serial in upper-case
// hexadecimal without leading zeros ("0-0" when the medium cannot be read).
// On Windows the path's drive root gives the volume serial; elsewhere the
// file system's identity (its UUID, or the file system id) stands for it.
QString SerialVolumen(const QString &ruta);

// The text form of a serial: 0x1A2B3C4D -> "1A2B-3C4D", 0x00ABCDEF ->
// "ABCD-CDEF", 0x12 -> "12-12", 0 -> "0-0".
QString FormatearSerialVolumen(quint32 serial);

// The 32 bits of serial in a file system's identity text: FAT "1A2B-3C4D"
// as it is, NTFS (16 hex digits) its last 8, longer UUIDs their first 8.
// 0 when the text holds no hexadecimal digits.
quint32 SerialDesdeIdentidad(const QString &identidad);

} // namespace norvane
