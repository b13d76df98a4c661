#pragma once

#include <QHashFunctions>
#include <QStringView>

#include <algorithm>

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
        // Codes mostly arrive written as stored: try the plain comparison first.
        if (std::equal(a.texto.begin(), a.texto.end(), b.texto.begin()))
            return true;
        return a.texto.compare(b.texto, Qt::CaseInsensitive) == 0;
    }
};

size_t qHash(ClaveTexto clave, size_t semilla = 0) noexcept;

} // namespace norvane
