#pragma once

#include <QString>

namespace norvane {

// What a field validator answers: the empty text when the value passes,
// otherwise one message (the system's text, exactly); and whether the value
// it judged was empty and counts as empty in the quality statistics
// (CampoVacio), which a valid optional field may also be.
struct Veredicto
{
    QString mensaje;
    bool vacio = false;

    bool ok() const { return mensaje.isEmpty() || mensaje.trimmed().isEmpty(); }
};

} // namespace norvane
