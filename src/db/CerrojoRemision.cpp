#include "db/CerrojoRemision.h"

#include "common/CerrojoArchivo.h"
#include "common/MonitorProceso.h"
#include "db/Database.h"
#include "db/DbError.h"
#include "db/Dialect.h"
#include "db/SqlQuery.h"

#include <QSet>
#include <QThread>

namespace norvane {

namespace {

const char *const kContexto = "bloqueo de la remisión";
// How often a waiting load asks again (ms).
constexpr int kIntervalo = 100;

// The key as every workstation writes it: trimmed, upper case.
QString normalizada(const QString &clave)
{
    return clave.trimmed().toUpper();
}

// The first number of a PostgreSQL advisory lock: its kind.
qint32 espacioPostgres(EspacioCerrojo espacio)
{
    return espacio == EspacioCerrojo::Remision ? 7270052 : 7270101;
}

// Another session's two-number advisory locks of one kind (bound as the
// statement's value), in this database only: the lock table holds the whole
// server's, and this session's own would be taken again at once.
QString otrosCerrojosPostgres()
{
    return QStringLiteral("SELECT 1 FROM pg_locks l WHERE l.locktype = 'advisory' "
                          "AND l.granted AND l.pid <> pg_backend_pid() AND l.objsubid = 2 "
                          "AND l.database = (SELECT oid FROM pg_database WHERE datname = current_database()) "
                          "AND l.classid::text::bigint = ?");
}

class CerrojoPostgres final : public CerrojoRemision
{
public:
    CerrojoPostgres(const Database &db, const QString &clave, EspacioCerrojo espacio)
        : m_db(db), m_clave(normalizada(clave)), m_espacio(espacioPostgres(espacio))
    {
    }
    ~CerrojoPostgres() override { liberar(); }
    bool intentar() override
    {
        if (m_tomado)
            return true;
        m_tomado = m_db.escalar(QStringLiteral("SELECT CASE WHEN pg_try_advisory_lock(?, hashtext(?)) THEN 1 "
                                               "ELSE 0 END"),
                                {m_espacio, m_clave}, kContexto)
                       .toInt() == 1;
        return m_tomado;
    }
    void liberar() override
    {
        if (!m_tomado)
            return;
        m_tomado = false;
        try {
            m_db.escalar(QStringLiteral("SELECT pg_advisory_unlock(?, hashtext(?))"), {m_espacio, m_clave}, kContexto);
        } catch (const DbError &) {
            // A lost connection took the lock with it.
        }
    }

private:
    const Database &m_db;
    const QString m_clave;
    const qint32 m_espacio;
    bool m_tomado = false;
};

class CerrojoSqlServer final : public CerrojoRemision
{
public:
    CerrojoSqlServer(const Database &db, const QString &clave, EspacioCerrojo espacio)
        : m_db(db), m_recurso((espacio == EspacioCerrojo::Remision ? QStringLiteral("norvane_cargue_")
                                                                   : QStringLiteral("norvane_facturas_")) +
                              normalizada(clave))
    {
    }
    ~CerrojoSqlServer() override { liberar(); }
    bool intentar() override
    {
        if (m_tomado)
            return true;
        // 0 and 1: granted; negative: held by another session.
        const QVariant r = m_db.escalar(
            QStringLiteral("SET NOCOUNT ON; DECLARE @r INT; EXEC @r = sp_getapplock @Resource = ?, "
                           "@LockMode = 'Exclusive', @LockOwner = 'Session', @LockTimeout = 0; SELECT @r"),
            {m_recurso}, kContexto);
        m_tomado = r.toInt() >= 0;
        return m_tomado;
    }
    void liberar() override
    {
        if (!m_tomado)
            return;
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
    bool m_tomado = false;
};

// The positions of the file "<database>-cargue" below it are the
// remissions' locks; those from it up, the invoices'.
constexpr quint32 kEspacioFacturasSqlite = 0x80000000u;

class CerrojoSqlite final : public CerrojoRemision
{
public:
    CerrojoSqlite(const Database &db, const QString &clave, EspacioCerrojo espacio)
        : m_archivo(db.qsql().databaseName())
    {
        // FNV-1a: the same byte for the same key on every workstation.
        quint32 h = 2166136261u;
        for (const char c : normalizada(clave).toUtf8()) {
            h ^= quint8(c);
            h *= 16777619u;
        }
        m_posicion = (h & (kEspacioFacturasSqlite - 1)) |
                     (espacio == EspacioCerrojo::Remision ? 0 : kEspacioFacturasSqlite);
    }
    bool intentar() override
    {
        // A database in memory is this connection's alone.
        if (m_archivo.isEmpty() || m_archivo == QLatin1String(":memory:") || m_cerrojo.tomado())
            return true;
        QString error;
        switch (m_cerrojo.intentar(m_archivo + QStringLiteral("-cargue"), m_posicion, &error)) {
        case CerrojoArchivo::Resultado::Tomado: return true;
        case CerrojoArchivo::Resultado::Ocupado: return false;
        case CerrojoArchivo::Resultado::Error: break;
        }
        throw DbError(QString::fromUtf8(kContexto), error);
    }
    void liberar() override { m_cerrojo.liberar(); }

private:
    const QString m_archivo;
    quint32 m_posicion = 0;
    CerrojoArchivo m_cerrojo;
};

class CerrojoNulo final : public CerrojoRemision
{
public:
    bool intentar() override { return true; }
    void liberar() override {}
};

} // namespace

bool CerrojoRemision::esperar(MonitorProceso &monitor, const QString &aviso)
{
    bool avisado = false;
    while (!intentar()) {
        if (!avisado) {
            monitor.lineaPaso(aviso);
            avisado = true;
        }
        monitor.cederInterfaz();
        if (monitor.cancelado())
            return false;
        QThread::msleep(kIntervalo);
    }
    return true;
}

bool CerrojoRemision::ocupada(const Database &db, const QString &clave)
{
    std::unique_ptr<CerrojoRemision> c = db.dialecto().cerrojoRemision(db, clave);
    if (!c->intentar())
        return true;
    c->liberar();
    return false;
}

QStringList CerrojoRemision::ocupadas(const Database &db, const QStringList &claves)
{
    if (claves.isEmpty())
        return {};
    return db.dialecto().remisionesOcupadas(db, claves);
}

std::optional<bool> CerrojoRemision::algunaOcupada(const Database &db)
{
    return db.dialecto().algunaRemisionOcupada(db);
}

bool algunaRemisionOcupadaPostgres(const Database &db)
{
    return db.escalar(QStringLiteral("SELECT CASE WHEN EXISTS (") + otrosCerrojosPostgres() +
                          QStringLiteral(") THEN 1 ELSE 0 END"),
                      {qint64(espacioPostgres(EspacioCerrojo::Remision))}, kContexto)
               .toInt() != 0;
}

std::optional<bool> algunaRemisionOcupadaSqlite(const Database &db)
{
    const QString archivo = db.qsql().databaseName();
    if (archivo.isEmpty() || archivo == QLatin1String(":memory:"))
        return std::nullopt;
    // Inside a reading, a read fixes its state first, as the question itself
    // does on a server: a load that commits after the look then commits
    // past the state.
    db.escalar(QStringLiteral("PRAGMA schema_version"), {}, kContexto);
    return CerrojoArchivo::algunoTomado(archivo + QStringLiteral("-cargue"), 0, kEspacioFacturasSqlite);
}

QStringList remisionesOcupadasPostgres(const Database &db, const QStringList &claves)
{
    // A two-number advisory lock shows its first number as classid, its
    // second (an int4, as unsigned) as objid, and 2 as objsubid.
    QStringList normalizadas;
    for (const QString &c : claves)
        normalizadas << normalizada(c);
    SqlQuery q(db,
               QStringLiteral("SELECT c.k FROM (SELECT unnest(string_to_array(?, chr(31))) AS k) c WHERE EXISTS (") +
                   otrosCerrojosPostgres() +
                   QStringLiteral(" AND l.objid::text::bigint = (hashtext(c.k)::bigint & 4294967295))"),
               kContexto);
    q.bind(normalizadas.join(QChar(0x1f))).bind(qint64(espacioPostgres(EspacioCerrojo::Remision))).exec();
    QSet<QString> tomadas;
    while (q.next())
        tomadas.insert(q.value(0).toString());
    QStringList r;
    for (int i = 0; i < claves.size(); ++i)
        if (tomadas.contains(normalizadas[i]))
            r << claves[i];
    return r;
}

std::unique_ptr<CerrojoRemision> cerrojoSesionPostgres(const Database &db, const QString &clave,
                                                       EspacioCerrojo espacio)
{
    return std::make_unique<CerrojoPostgres>(db, clave, espacio);
}

std::unique_ptr<CerrojoRemision> cerrojoAplicacionSqlServer(const Database &db, const QString &clave,
                                                            EspacioCerrojo espacio)
{
    return std::make_unique<CerrojoSqlServer>(db, clave, espacio);
}

std::unique_ptr<CerrojoRemision> cerrojoArchivoSqlite(const Database &db, const QString &clave,
                                                      EspacioCerrojo espacio)
{
    return std::make_unique<CerrojoSqlite>(db, clave, espacio);
}

std::unique_ptr<CerrojoRemision> cerrojoNulo()
{
    return std::make_unique<CerrojoNulo>();
}

} // namespace norvane
