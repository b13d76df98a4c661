/*
 * Switches an SQLite connection's temporary storage to memory on construction, and back to the
 * default on destruction if the constructor made the switch.
 */
#include "db/TemporalesEnMemoria.h"

#include "db/Database.h"
#include "db/DbError.h"

namespace norvane {

namespace {
const char *const kContexto = "almacenamiento temporal";
} // namespace

TemporalesEnMemoria::TemporalesEnMemoria(const Database &db) : m_db(db)
{
    if (db.producto() != Producto::SQLite)
        return;
    try {
        // A temp_store of 0 is the engine's default; another value was set elsewhere and is kept.
        // m_puesta is set last, so a failure here leaves the destructor nothing to restore.
        if (db.escalar(QStringLiteral("PRAGMA temp_store"), {}, kContexto).toInt() != 0 ||
            db.escalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_temp_master"), {}, kContexto).toInt() != 0)
            return;
        db.ejecutar(QStringLiteral("PRAGMA temp_store = MEMORY"), {}, kContexto);
        m_puesta = true;
    } catch (const DbError &) {
        // Only time is at stake.
    }
}

TemporalesEnMemoria::~TemporalesEnMemoria()
{
    if (!m_puesta)
        return;
    try {
        // Tables made meanwhile would go with the change: they keep it.
        if (m_db.escalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_temp_master"), {}, kContexto).toInt() == 0)
            m_db.ejecutar(QStringLiteral("PRAGMA temp_store = DEFAULT"), {}, kContexto);
    } catch (const DbError &) {
    }
}

} // namespace norvane
