#pragma once

#include "db/ClasificadorFallas.h"

namespace norvane {

// SQLite: the result code alone tells (extended codes keep the primary one
// in their low byte); the driver marks any failed step a connection error.
class FallasSqlite final : public ClasificadorFallas
{
public:
    ClaseFalla clase(const QString &codigo, const QString &texto, QSqlError::ErrorType tipo) const override;
};

} // namespace norvane
