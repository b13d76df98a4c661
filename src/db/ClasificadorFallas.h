#pragma once

namespace norvane {

class DbError;
enum class ClaseFalla;

// Tells which of the failures said in plain words (ClaseFalla, DbError.h)
// a driver's error is, by what the engine's driver reports: one per engine,
// made by its dialect (Dialect::fallas). This one reads the ODBC states
// (time-out, connection), for the engines reached only through ODBC.
class ClasificadorFallas
{
public:
    virtual ~ClasificadorFallas() = default;
    // Otra when the error is none of them: a fault of the statement itself.
    virtual ClaseFalla clase(const DbError &e) const;
};

} // namespace norvane
