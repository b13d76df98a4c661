/*
 * Replaces NULL in a fixed set of contract columns, one UPDATE per column inside a single
 * transaction. Each statement touches only rows still NULL, so values already entered survive.
 */
#include "contracts/ActualizacionContrato.h"

#include "db/Database.h"
#include "db/SqlQuery.h"

namespace norvane::contratos {

void ActualizaEstructura(const Database &db)
{
    static const char *const rellenos[][2] = {
        {"Tipo_Pago", "4"}, {"Porc_Tope", "0"}, {"Porc_Fact", "0"}, {"Porc_Anti", "0"}, {"Valor_Tope", "0"}};
    Transaccion t(db, "actualización de contratos");
    for (const auto &r : rellenos) {
        // Column names cannot be bound as parameters, so they come from the table above.
        const QString col = QLatin1String(r[0]);
        db.ejecutar(QStringLiteral("UPDATE Contrato_Institucion_V SET %1 = %2 WHERE %1 IS NULL")
                        .arg(col, QLatin1String(r[1])),
                    {}, "actualización de contratos");
    }
    t.confirmar();
}

} // namespace norvane::contratos
