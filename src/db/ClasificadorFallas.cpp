/*
 * Sorts a driver error by its state code first, then its type.
 */
#include "db/ClasificadorFallas.h"


namespace norvane {

ClaseFalla ClasificadorFallas::clase(const QString &c, const QString &, QSqlError::ErrorType tipo) const
{
    // Goes first, so HYT01 arriving as a ConnectionError still gives TiempoAgotado.
    if (c == QLatin1String("HYT00") || c == QLatin1String("HYT01"))
        return ClaseFalla::TiempoAgotado;
    if (tipo == QSqlError::ConnectionError || c.startsWith(QLatin1String("08")))
        return ClaseFalla::ConexionPerdida;
    return ClaseFalla::Otra;
}

} // namespace norvane
