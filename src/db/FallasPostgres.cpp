/*
 * Sorts a failed PostgreSQL statement into a ClaseFalla by rules tried in order, the first match
 * winning: exact codes stand before the class prefixes that would swallow them, and what no rule
 * takes goes to ClasificadorFallas::clase.
 */
#include "db/FallasPostgres.h"

namespace norvane {

ClaseFalla FallasPostgres::clase(const QString &c, const QString &t, QSqlError::ErrorType tipo) const
{
    // Operator intervention: a cancel or the statement time-out.
    if (c == QLatin1String("57014"))
        return t.contains(QLatin1String("statement timeout")) ? ClaseFalla::TiempoAgotado : ClaseFalla::Cancelada;
    if (c == QLatin1String("55P03")) // lock_timeout ran out
        return ClaseFalla::Bloqueo;
    if (c == QLatin1String("40P01"))
        return ClaseFalla::Interbloqueo;
    // Codes 57P01 to 57P03 must be taken here, or the 57 prefix further down would report them as
    // ServidorDetenido.
    if (c.startsWith(QLatin1String("08")) || c == QLatin1String("57P01") || c == QLatin1String("57P02") ||
        c == QLatin1String("57P03") || t.contains(QLatin1String("server closed the connection")) ||
        t.contains(QLatin1String("no connection to the server")) ||
        t.contains(QLatin1String("terminating connection")) || tipo == QSqlError::ConnectionError)
        return ClaseFalla::ConexionPerdida;
    if (c == QLatin1String("40001"))
        return ClaseFalla::Conflicto;
    if (c.startsWith(QLatin1String("53")))
        return ClaseFalla::SinRecursos;
    // Gets what the tests above left of class 57, such as 57P04 without a lost-connection text.
    if (c.startsWith(QLatin1String("57")))
        return ClaseFalla::ServidorDetenido;
    // The ODBC driver's own states.
    return ClasificadorFallas::clase(c, t, tipo);
}

} // namespace norvane
