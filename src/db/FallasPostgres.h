#pragma once

#include "db/ClasificadorFallas.h"

namespace norvane {

// PostgreSQL: the SQLSTATE, and the driver's text where the connection
// ended before the server could send one.
class FallasPostgres final : public ClasificadorFallas
{
public:
    ClaseFalla clase(const QString &codigo, const QString &texto, QSqlError::ErrorType tipo) const override;
};

} // namespace norvane
