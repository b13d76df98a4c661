#pragma once

#include <QString>

namespace norvane {
class Database;
}

namespace norvane::salud {

// The public-health reports count a service by the regional of its user's
// municipality. Empty when some municipality belongs to a regional of
// Regional; otherwise the notice that says so and names what to fill.
// Throws DbError.
QString AvisoSinRegionales(const Database &db);

} // namespace norvane::salud
