#include "common/ClaveTexto.h"

namespace norvane {

size_t qHash(ClaveTexto clave, size_t semilla) noexcept
{
    // FNV-1a over the case-folded characters; codes are almost always ASCII.
    size_t h = 1469598103934665603ull ^ semilla;
    for (QChar c : clave.texto) {
        char16_t u = c.unicode();
        if (u < 0x80) {
            if (u >= 'a' && u <= 'z')
                u = char16_t(u - ('a' - 'A'));
        } else {
            u = c.toCaseFolded().toUpper().unicode();
        }
        h = (h ^ u) * 1099511628211ull;
    }
    return h;
}

} // namespace norvane
