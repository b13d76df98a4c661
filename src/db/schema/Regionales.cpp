/*
 * Builds a first regional grouping: the departments are read into a list, then each numeric code
 * becomes one Regional row and is written to the municipalities of that department. An office with
 * regionals or grouped municipalities is left untouched, so a second run after a successful one
 * changes nothing.
 */
#include "db/schema/Esquema.h"

#include "db/SqlQuery.h"

#include <QList>
#include <QPair>

namespace norvane::esquema {

void sembrarRegionales(ContextoMigracion &ctx)
{
    const Database &db = ctx.db();
    // An office that has started its own grouping keeps it whole.
    if (db.escalar(QStringLiteral("SELECT COUNT(*) FROM Municipio WHERE Num_Regional IS NOT NULL")).toLongLong() > 0
        || db.escalar(QStringLiteral("SELECT COUNT(*) FROM Regional")).toLongLong() > 0)
        return;

    QList<QPair<QString, QString>> departamentos;
    {
        SqlQuery q(db, QStringLiteral("SELECT Cod_Departamento, Nombre_Departamento FROM Departamento"), "regionales");
        q.exec();
        while (q.next())
            departamentos.append({q.value(0).toString().trimmed(), q.value(1).toString().trimmed()});
    }
    SqlQuery regional(db, QStringLiteral("INSERT INTO Regional (Cod_Regional, Descripcion_Regional) VALUES (?, ?)"),
                      "regionales");
    SqlQuery municipios(db, QStringLiteral("UPDATE Municipio SET Num_Regional = ? WHERE Cod_Departamento = ?"),
                        "regionales");
    for (const auto &[codigo, nombre] : departamentos) {
        bool ok = false;
        // Code "05" becomes regional 5, while the UPDATE still matches municipalities on the text
        // "05"; a code that is not a number is skipped.
        const int numero = codigo.toInt(&ok);
        if (!ok)
            continue;
        regional.bindTodos({numero, nombre}).exec();
        municipios.bindTodos({numero, codigo}).exec();
    }
}

} // namespace norvane::esquema
