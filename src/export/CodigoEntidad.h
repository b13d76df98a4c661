#pragma once

#include <QString>

namespace norvane {

// The authority's entity code (key Codigo of [Entidad] in Norvane.INI) as an
// export is about to write it: empty when it serves, else the message that
// stops the export before any file is written. An empty code is refused;
// where the files carry it as a number, a code that is not one too (it would
// turn into zeros).
QString RevisarCodigoEntidad(const QString &codigo, bool numerico);

} // namespace norvane
