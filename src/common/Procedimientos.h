#pragma once

#include <QString>

namespace norvane {

// True when a file or folder matches the path; "*" and "?" in the last part
// of the path match as wildcards.
bool ExisteArchivo(const QString &ruta);

// Proper case for names and dates in report titles: the text in lower case,
// and the first letter of every word of more than three characters, or of
// the word "san", in upper case. Words end at a blank, "(" or ")".
//   "JUAN DE LA CRUZ" -> "Juan de la Cruz", "EL PASO (CESAR)" -> "el Paso (Cesar)"
QString NombrePropio(const QString &texto);

} // namespace norvane
