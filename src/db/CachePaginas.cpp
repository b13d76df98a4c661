#include "db/CachePaginas.h"

#include "db/Database.h"
#include "db/DbError.h"
#include "db/Dialect.h"

namespace norvane {

namespace {

// Whether the connection took the size. Only a lost connection refuses it,
// and the job's next statement reports that where it reports its failures.
bool fijar(const Database &db, int kib)
{
    const QString sql = db.dialecto().cachePaginas(kib);
    if (sql.isEmpty())
        return false;
    try {
        db.ejecutar(sql, {}, "caché de páginas");
        return true;
    } catch (const DbError &) {
        return false;
    }
}

} // namespace

CachePaginasAcotada::CachePaginasAcotada(const Database &db, int kib) : m_db(db), m_cambiada(fijar(db, kib)) {}

CachePaginasAcotada::~CachePaginasAcotada()
{
    if (m_cambiada)
        fijar(m_db, kCachePaginasKiB);
}

} // namespace norvane
