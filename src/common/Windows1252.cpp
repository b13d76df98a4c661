/*
 * Converts between Windows-1252 bytes and UTF-16 text, one unit for one byte. Both directions
 * share the kAltos table for 0x80 to 0x9F, decoding by index and encoding by search.
 */
#include "common/Windows1252.h"

#include <array>

namespace norvane {

namespace {

// Bytes 0x80 to 0x9F; the other bytes are their own code points.
constexpr std::array<char16_t, 32> kAltos = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

char byteDe(char16_t u)
{
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
        return char(u);
    // The index gives the byte back: U+2013 is at index 22, so it becomes 0x96.
    for (size_t i = 0; i < kAltos.size(); ++i)
        if (kAltos[i] == u)
            return char(0x80 + i);
    return '?';
}

} // namespace

QString desdeWindows1252(QByteArrayView bytes)
{
    QString s(bytes.size(), Qt::Uninitialized);
    QChar *out = s.data();
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        // Plain char may be signed, and a negative value would fail the range test and index
        // wrongly.
        const auto b = static_cast<unsigned char>(bytes[i]);
        out[i] = (b >= 0x80 && b < 0xA0) ? QChar(kAltos[b - 0x80]) : QChar(char16_t(b));
    }
    return s;
}

QByteArray aWindows1252(QStringView texto)
{
    QByteArray b(texto.size(), Qt::Uninitialized);
    char *out = b.data();
    // Works on UTF-16 units, so a character stored as a surrogate pair comes out as two "?".
    for (qsizetype i = 0; i < texto.size(); ++i)
        out[i] = byteDe(texto[i].unicode());
    return b;
}

} // namespace norvane
