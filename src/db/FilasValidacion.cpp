/*
 * Builds the SQL condition that skips validate-only rows, in parentheses so that its OR stays
 * whole inside larger statements.
 */
#include "db/FilasValidacion.h"

namespace norvane {

QString sinFilasValidacion(const QString &alias)
{
    const QString columna = alias.isEmpty() ? QStringLiteral("Tipo_RIPS") : alias + QStringLiteral(".Tipo_RIPS");
    // NULL <> 'V' is not true in SQL, hence the separate IS NULL test.
    return u'(' + columna + QStringLiteral(" IS NULL OR ") + columna + QStringLiteral(" <> 'V')");
}

} // namespace norvane
