#pragma once

#include <QStringList>

namespace norvane {

class Database;

// The stored remissions whose load holds their lock right now (another
// workstation is loading them): each data file of a load commits on its
// own, so an export that read them would see half a remission. Keys as the
// loads lock them (trimmed, upper case), sorted. Throws DbError.
QStringList RemisionesEnCargue(const Database &db);

} // namespace norvane
