/*
 * Tells from a single count whether any municipality can be placed in a regional, and words the
 * notice for when none can.
 */
#include "reports/health/RegionalesSalud.h"

#include "db/Database.h"

namespace norvane::salud {

QString AvisoSinRegionales(const Database &db)
{
    // The inner join drops municipalities whose Num_Regional is null or matches no Cod_Regional,
    // so filling only one of the two tables still counts zero.
    const qint64 conRegional =
        db.escalar(QStringLiteral("SELECT COUNT(*) FROM Municipio M INNER JOIN Regional R ON R.Cod_Regional = M.Num_Regional"),
                   {}, "regionales")
            .toLongLong();
    if (conRegional > 0)
        return {};
    return QStringLiteral(
        "Ningún municipio pertenece a una regional, y los reportes de salud pública cuentan cada servicio por la "
        "regional del municipio del usuario: no contarán ninguno. Llene la tabla Regional (Cod_Regional, "
        "Descripcion_Regional) y asigne su regional a cada municipio en la columna Num_Regional de la tabla "
        "Municipio.");
}

} // namespace norvane::salud
