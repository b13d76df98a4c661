/*
 * Maps each lock onto a SQL Server application lock owned by the session, so the server itself
 * arbitrates between workstations. Taking, releasing and testing rely on one function for the
 * resource name; if they differed, a test would miss a held lock. A release must run on the
 * session that took the lock, so each lock keeps a reference to its Database, which has to outlive
 * it.
 */
#include "db/CerrojosSqlServer.h"

#include "db/Database.h"
#include "db/DbError.h"

namespace norvane {

namespace {

constexpr const char *kContexto = ProveedorCerrojos::kContexto;

// A SQL Server application lock's resource: the kind and the key.
QString recursoSqlServer(const QString &clave, EspacioCerrojo espacio)
{
    // The prefix keeps the kinds apart: the same key gives two resources that never block each
    // other.
    return (espacio == EspacioCerrojo::Remision ? QStringLiteral("norvane_cargue_")
                                                : QStringLiteral("norvane_facturas_")) +
           ProveedorCerrojos::normalizada(clave);
}

class CerrojoSqlServer final : public CerrojoRemision
{
public:
    CerrojoSqlServer(const Database &db, const QString &clave, EspacioCerrojo espacio, ModoCerrojo modo)
        : m_db(db), m_recurso(recursoSqlServer(clave, espacio)),
          m_modo(modo == ModoCerrojo::Compartido ? QStringLiteral("Shared") : QStringLiteral("Exclusive"))
    {
    }
    ~CerrojoSqlServer() override { liberar(); }
    bool intentar() override
    {
        // The server counts grants per session, so asking twice would need two releases.
        if (m_tomado)
            return true;
        // 0 and 1: granted; negative: held by another session.
        const QVariant r = m_db.escalar(
            QStringLiteral("SET NOCOUNT ON; DECLARE @r INT; EXEC @r = sp_getapplock @Resource = ?, "
                           "@LockMode = ?, @LockOwner = 'Session', @LockTimeout = 0; SELECT @r"),
            {m_recurso, m_modo}, kContexto);
        m_tomado = r.toInt() >= 0;
        return m_tomado;
    }
    void liberar() override
    {
        if (!m_tomado)
            return;
        // Cleared before the call, so a release that fails is not tried again by the destructor.
        m_tomado = false;
        try {
            m_db.ejecutar(QStringLiteral("EXEC sp_releaseapplock @Resource = ?, @LockOwner = 'Session'"), {m_recurso},
                          kContexto);
        } catch (const DbError &) {
            // A lost connection took the lock with it.
        }
    }

private:
    const Database &m_db;
    const QString m_recurso;
    const QString m_modo;
    bool m_tomado = false;
};

} // namespace

std::unique_ptr<CerrojoRemision> CerrojosSqlServer::cerrojo(const Database &db, const QString &clave,
                                                            EspacioCerrojo espacio, ModoCerrojo modo) const
{
    return std::make_unique<CerrojoSqlServer>(db, clave, espacio, modo);
}

QStringList CerrojosSqlServer::buscarOcupadas(const Database &db, const QStringList &claves) const
{
    QStringList ocupadas;
    // One query per key. 0 means an exclusive request would be refused now, so another session's
    // shared lock counts too, while this session's own does not.
    for (const QString &clave : claves)
        if (db.escalar(QStringLiteral("SELECT APPLOCK_TEST('public', ?, 'Exclusive', 'Session')"),
                       {recursoSqlServer(clave, EspacioCerrojo::Remision)}, kContexto)
                .toInt() == 0)
            ocupadas << clave;
    return ocupadas;
}

} // namespace norvane
