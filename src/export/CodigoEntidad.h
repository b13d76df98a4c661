#pragma once

#include <QString>

namespace norvane {

// The authority's entity code (key Codigo of [Entidad] in Norvane.INI) as an
// export is about to write it: empty when it serves, else the message that
// stops the export before any file is written. An empty code is refused;
// where the files carry it as a number of `digitos` digits (0: as text), a
// code that is not a number, or one with more digits than the field holds,
// too (it would turn into zeros, or overflow the field while the file name
// kept it).
QString RevisarCodigoEntidad(const QString &codigo, int digitos);

} // namespace norvane
