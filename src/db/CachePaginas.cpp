#include "db/CachePaginas.h"

#include "db/Database.h"
#include "db/DbError.h"
#include "db/Dialect.h"

namespace norvane {

CachePaginasAcotada::CachePaginasAcotada(const Database &db, int kib) : m_db(db)
{
    const QString sql = db.dialecto().cachePaginas(kib);
    if (sql.isEmpty())
        return;
    try {
        db.ejecutar(sql, {}, "caché de páginas");
        m_cambiada = true;
    } catch (const DbError &) {
        // Only a lost connection refuses the setting; the job's first
        // statement reports it where the job reports its failures.
    }
}

CachePaginasAcotada::~CachePaginasAcotada()
{
    if (!m_cambiada)
        return;
    try {
        m_db.ejecutar(m_db.dialecto().cachePaginas(kCachePaginasKiB), {}, "caché de páginas");
    } catch (const DbError &) {
        // Only a lost connection refuses the setting; the next statement
        // reports it.
    }
}

} // namespace norvane
