#pragma once

#include <QHashFunctions>
#include <QStringView>

namespace norvane {

// A text key that compares and hashes without regard to letter case, as
// codes and keys compare in the code tables. It only views its text: the
// owner of the hash keeps the characters alive. Look-ups with a QStringView
// cost no allocation.
struct ClaveTexto
{
    QStringView texto;

    friend bool operator==(ClaveTexto a, ClaveTexto b) noexcept
    {
        if (a.texto.size() != b.texto.size())
            return false;
        for (qsizetype i = 0; i < a.texto.size(); ++i) {
            const char16_t x = a.texto[i].unicode();
            const char16_t y = b.texto[i].unicode();
            if (x == y)
                continue;
            if (x < 0x80 && y < 0x80) {
                // ASCII letters differ only in bit 0x20.
                if ((x | 0x20) != (y | 0x20) || (x | 0x20) < u'a' || (x | 0x20) > u'z')
                    return false;
                continue;
            }
            if (QChar(x).toCaseFolded() != QChar(y).toCaseFolded())
                return false;
        }
        return true;
    }
};

size_t qHash(ClaveTexto clave, size_t semilla = 0) noexcept;

// Whether the text is plain ASCII: only there do this program's key folding
// and every engine's case-insensitive comparison agree.
inline bool esAscii(QStringView texto) noexcept
{
    for (QChar c : texto)
        if (c.unicode() > 0x7f)
            return false;
    return true;
}

} // namespace norvane
