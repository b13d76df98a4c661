#include "db/AdministracionSesiones.h"

#include "db/Database.h"

namespace norvane {

namespace {

class SesionesPostgres final : public AdministracionSesiones
{
public:
    QString consultaSesionesOperador() const override
    {
        return QStringLiteral("SELECT application_name, COALESCE(client_hostname, ''), "
                              "COALESCE(CAST(client_addr AS TEXT), ''), backend_start FROM pg_stat_activity "
                              "WHERE application_name = ? AND pid <> pg_backend_pid() "
                              "AND datname = current_database()");
    }
    QString consultaIdSesion() const override { return QStringLiteral("SELECT pg_backend_pid()"); }
    QString cancelarSentenciaDeSesion() const override
    {
        return QStringLiteral("SELECT pg_cancel_backend(CAST(? AS INTEGER))");
    }
    QString consultaQuienBloquea() const override
    {
        return sesiones(QStringLiteral("a.pid = ANY (pg_blocking_pids(CAST(? AS INTEGER)))"));
    }
    // A read waits only for a lock that keeps every reader out; a write for
    // one that keeps writers out too, or for rows another transaction
    // changed.
    QString consultaQuienRetiene() const override
    {
        return sesiones(QStringLiteral(
            "a.pid IN (SELECT l.pid FROM pg_locks l "
            "JOIN pg_class c ON c.oid = l.relation JOIN pg_database d ON d.oid = l.database "
            "WHERE l.locktype = 'relation' AND l.granted AND d.datname = current_database() "
            "AND l.pid <> CAST(? AS INTEGER) AND lower(c.relname) = ANY (string_to_array(?, ',')) "
            "AND (l.mode = 'AccessExclusiveLock' OR (CAST(? AS INTEGER) = 1 AND l.mode IN "
            "('ShareLock', 'ShareRowExclusiveLock', 'ExclusiveLock', 'RowExclusiveLock'))))"));
    }
    // An advisory lock shows its first number as classid, its second (an
    // int4, as unsigned) as objid, and 2 as objsubid.
    QString consultaQuienTieneCerrojo() const override
    {
        return sesiones(QStringLiteral(
            "a.pid IN (SELECT l.pid FROM pg_locks l WHERE l.locktype = 'advisory' AND l.granted AND l.objsubid = 2 "
            "AND l.pid <> pg_backend_pid() AND l.database = (SELECT d.oid FROM pg_database d WHERE d.datname = "
            "current_database()) AND l.classid::text::bigint = CAST(? AS BIGINT) AND l.objid::text::bigint = "
            "(hashtext(CAST(? AS TEXT))::bigint & 4294967295))"));
    }

private:
    // The sessions that `condicion` names under alias a, as the callers
    // read them.
    static QString sesiones(const QString &condicion)
    {
        return QStringLiteral(
                   "SELECT COALESCE(a.application_name, ''), COALESCE(host(a.client_addr), ''), "
                   "COALESCE(a.client_hostname, ''), COALESCE(a.usename, ''), COALESCE(a.state, ''), "
                   "CAST(EXTRACT(EPOCH FROM (clock_timestamp() - COALESCE(a.state_change, a.backend_start))) AS "
                   "BIGINT), a.pid FROM pg_stat_activity a WHERE ") +
               condicion + QStringLiteral(" ORDER BY a.pid");
    }
};

} // namespace

const AdministracionSesiones &AdministracionSesiones::de(const Database &db)
{
    static const AdministracionSesiones ninguna{};
    static const SesionesPostgres postgres{};
    switch (db.producto()) {
    case Producto::PostgreSQL:
        return postgres;
    case Producto::SQLite:
    case Producto::SqlServer:
    case Producto::Oracle:
        break;
    }
    return ninguna;
}

} // namespace norvane
