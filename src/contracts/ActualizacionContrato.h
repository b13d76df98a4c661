#pragma once

namespace norvane {
class Database;
}

namespace norvane::contratos {

// Gives contracts written without payment terms (by other programs, or
// before those columns existed) the values a new row gets by default: no cap
// (Tipo_Pago 4) and zero percentages and cap. Idempotent; runs when the
// contract window opens. Throws DbError.
void ActualizaEstructura(const Database &db);

} // namespace norvane::contratos
