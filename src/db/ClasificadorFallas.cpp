#include "db/ClasificadorFallas.h"

#include "db/DbError.h"

namespace norvane {

ClaseFalla ClasificadorFallas::clase(const DbError &e) const
{
    const QString c = e.codigoNativo();
    if (c == QLatin1String("HYT00") || c == QLatin1String("HYT01"))
        return ClaseFalla::TiempoAgotado;
    if (e.tipo() == QSqlError::ConnectionError || c.startsWith(QLatin1String("08")))
        return ClaseFalla::ConexionPerdida;
    return ClaseFalla::Otra;
}

} // namespace norvane
