#include "db/TiempoEspera.h"

#include "db/Database.h"
#include "db/DbError.h"

#include <algorithm>

namespace norvane {

namespace {

// The statement that sets the time-out, the milliseconds bound (0: none).
QString sentenciaTiempoEspera(Producto p)
{
    return p == Producto::PostgreSQL ? QStringLiteral("SELECT set_config('statement_timeout', ?, false)") : QString();
}

} // namespace

qint64 esperaBloqueoSesion(qint64 tiempoSentencia)
{
    return tiempoSentencia <= 0 ? 0 : tiempoSentencia - std::min<qint64>(tiempoSentencia / 10, 1000);
}

SinTiempoEspera::SinTiempoEspera(const Database &db) : m_db(db), m_sql(sentenciaTiempoEspera(db.producto()))
{
    if (!m_sql.isEmpty())
        m_db.escalar(m_sql, {QStringLiteral("0")}, "tiempo de espera");
}

SinTiempoEspera::~SinTiempoEspera()
{
    if (m_sql.isEmpty())
        return;
    try {
        m_db.escalar(m_sql, {QString::number(qint64(m_db.tiempoEspera()) * 1000)}, "tiempo de espera");
    } catch (const DbError &) {
        // A lost connection keeps no setting to give back.
    }
}

} // namespace norvane
