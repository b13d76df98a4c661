#pragma once

#include "db/ClasificadorFallas.h"

namespace norvane {

// SQLite: the result code alone tells (extended codes keep the primary one
// in their low byte); the driver marks any failed step a connection error.
class FallasSqlite final : public ClasificadorFallas
{
public:
    ClaseFalla clase(const DbError &e) const override;
};

} // namespace norvane
