#pragma once

#include <QString>

namespace norvane {

class Database;

// Name of a CUPS procedure code (Nombre_Cups of Cups). Empty for an empty
// code, a code not in the table, or a failed look-up.
QString NombreCups(const Database &db, const QString &codigo);

// Name of a SOAT procedure code (Nombre_Coat of Soat), under the same rules.
QString NombreSoat(const Database &db, const QString &codigo);

} // namespace norvane
