#include "db/CerrojoRemision.h"

#include "common/CerrojoArchivo.h"
#include "common/MonitorProceso.h"
#include "db/Database.h"
#include "db/DbError.h"
#include "db/Dialect.h"
#include "db/SqlQuery.h"

#include <QMap>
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

qint32 espacioPostgres(EspacioCerrojo espacio)
{
    return espacio == EspacioCerrojo::Remision ? 7270052 : 7270101;
}

// Another session's two-number advisory locks whose first number meets
// `primero` (bound values), in this database only: the lock table holds the
// whole server's, and this session's own would be taken again at once.
QString otrosCerrojosPostgres(const QString &columnas = QStringLiteral("1"),
                              const QString &primero = QStringLiteral("= ?"))
{
    return QStringLiteral("SELECT ") + columnas +
           QStringLiteral(" FROM pg_locks l WHERE l.locktype = 'advisory' "
                          "AND l.granted AND l.pid <> pg_backend_pid() AND l.objsubid = 2 "
                          "AND l.database = (SELECT oid FROM pg_database WHERE datname = current_database()) "
                          "AND l.classid::text::bigint ") +
           primero;
}

// A remission's lock names its key by a hash alone. So that the others can
// tell which remissions are under load, its holder also holds, while it
// holds the lock, the key's bytes in shared locks: in one of kRanuras slots,
// four bytes in the second number of each, the first number kNombresPostgres
// + slot * 16 + their place. Shared locks: two holders of the same bytes
// never wait for each other. Keys longer than 64 bytes are not told.
constexpr qint64 kNombresPostgres = 7270200;
constexpr int kRanuras = 64;
constexpr int kBytesNombre = 64;

// The key's bytes, four in a number; empty when too long to tell.
QStringList numerosDeClave(const QString &clave)
{
    const QByteArray b = clave.toUtf8();
    if (b.size() > kBytesNombre)
        return {};
    QStringList numeros;
    for (qsizetype i = 0; i < b.size(); i += 4) {
        quint32 n = 0;
        for (qsizetype j = i; j < i + 4; ++j)
            n = (n << 8) | (j < b.size() ? quint8(b[j]) : 0u);
        numeros << QString::number(qint32(n));
    }
    return numeros;
}

// The key told in `bytes`, up to the first zero.
QString claveDeBytes(const QByteArray &bytes)
{
    const qsizetype fin = bytes.indexOf('\0');
    return normalizada(QString::fromUtf8(fin < 0 ? bytes : bytes.left(fin)));
}

class CerrojoPostgres final : public CerrojoRemision
{
public:
    CerrojoPostgres(const Database &db, const QString &clave, EspacioCerrojo espacio, ModoCerrojo modo)
        : m_db(db), m_clave(normalizada(clave)), m_espacio(espacioPostgres(espacio)),
          m_sufijo(modo == ModoCerrojo::Compartido ? QStringLiteral("_shared") : QString())
    {
    }
    ~CerrojoPostgres() override { liberar(); }
    bool intentar() override
    {
        if (m_tomado)
            return true;
        m_tomado = m_db.escalar(QStringLiteral("SELECT CASE WHEN pg_try_advisory_lock%1(?, hashtext(?)) THEN 1 "
                                               "ELSE 0 END")
                                    .arg(m_sufijo),
                                {m_espacio, m_clave}, kContexto)
                       .toInt() == 1;
        if (m_tomado && m_espacio == espacioPostgres(EspacioCerrojo::Remision))
            decirClave();
        return m_tomado;
    }
    void liberar() override
    {
        if (!m_tomado)
            return;
        m_tomado = false;
        try {
            if (m_ranura >= 0)
                m_db.escalar(QStringLiteral("SELECT bool_and(pg_advisory_unlock_shared((? + ? * 16 + c.i - 1)::int, "
                                            "c.d)) FROM unnest(string_to_array(?, ',')::int[]) "
                                            "WITH ORDINALITY AS c(d, i)"),
                             {kNombresPostgres, m_ranura, numerosDeClave(m_clave).join(u',')}, kContexto);
            m_ranura = -1;
            m_db.escalar(QStringLiteral("SELECT pg_advisory_unlock%1(?, hashtext(?))").arg(m_sufijo),
                         {m_espacio, m_clave}, kContexto);
        } catch (const DbError &) {
            // A lost connection took the lock with it.
        }
    }

private:
    // Holds the key's bytes in the first slot this session does not use.
    void decirClave()
    {
        const QStringList numeros = numerosDeClave(m_clave);
        if (numeros.isEmpty())
            return;
        const QVariant ranura = m_db.escalar(
            QStringLiteral("WITH r AS (SELECT MIN(s) AS s FROM generate_series(0, ?) s WHERE NOT EXISTS "
                           "(SELECT 1 FROM pg_locks l WHERE l.locktype = 'advisory' AND l.granted "
                           "AND l.pid = pg_backend_pid() AND l.objsubid = 2 AND l.classid::text::bigint = ? + s * 16)) "
                           "SELECT r.s FROM r CROSS JOIN unnest(string_to_array(?, ',')::int[]) WITH ORDINALITY "
                           "AS c(d, i) WHERE r.s IS NOT NULL "
                           "GROUP BY r.s HAVING bool_and(pg_try_advisory_lock_shared((? + r.s * 16 + c.i - 1)::int, "
                           "c.d))"),
            {kRanuras - 1, kNombresPostgres, numeros.join(u','), kNombresPostgres}, kContexto);
        m_ranura = ranura.isNull() ? -1 : ranura.toInt();
    }

    const Database &m_db;
    const QString m_clave;
    const qint32 m_espacio;
    // "_shared" for the shared form of the advisory functions.
    const QString m_sufijo;
    bool m_tomado = false;
    int m_ranura = -1;
};

// A SQL Server application lock's resource: the kind and the key.
QString recursoSqlServer(const QString &clave, EspacioCerrojo espacio)
{
    return (espacio == EspacioCerrojo::Remision ? QStringLiteral("norvane_cargue_")
                                                : QStringLiteral("norvane_facturas_")) +
           normalizada(clave);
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

// The positions of the file "<database>-cargue" below it are the
// remissions' locks; those from it up, the invoices'.
constexpr quint32 kEspacioFacturasSqlite = 0x80000000u;
// Past both, kRanuras slots: the holder of a remission's lock holds one of
// them too and writes the key, padded with zeros, at slot * kBytesNombre of
// the file's content, so that the others can tell which remissions are
// under load (the lock's byte names its key by a hash alone). A lock guards
// no content: each holder writes only its own slot's.
constexpr quint64 kRanurasSqlite = 0x100000000ull;

// The key's byte in the lock file: FNV-1a, the same for the same key on
// every workstation.
quint32 posicionSqlite(const QString &clave, EspacioCerrojo espacio)
{
    quint32 h = 2166136261u;
    for (const char c : normalizada(clave).toUtf8()) {
        h ^= quint8(c);
        h *= 16777619u;
    }
    return (h & (kEspacioFacturasSqlite - 1)) | (espacio == EspacioCerrojo::Remision ? 0 : kEspacioFacturasSqlite);
}

class CerrojoSqlite final : public CerrojoRemision
{
public:
    CerrojoSqlite(const Database &db, const QString &clave, EspacioCerrojo espacio, ModoCerrojo modo)
        : m_archivo(db.qsql().databaseName()), m_clave(normalizada(clave)), m_espacio(espacio),
          m_posicion(posicionSqlite(clave, espacio)), m_compartido(modo == ModoCerrojo::Compartido)
    {
    }
    bool intentar() override
    {
        // A database in memory is this connection's alone.
        if (m_archivo.isEmpty() || m_archivo == QLatin1String(":memory:") || m_cerrojo.tomado())
            return true;
        QString error;
        switch (m_cerrojo.intentar(m_archivo + QStringLiteral("-cargue"), m_posicion, &error, m_compartido)) {
        case CerrojoArchivo::Resultado::Tomado:
            if (m_espacio == EspacioCerrojo::Remision)
                decirClave();
            return true;
        case CerrojoArchivo::Resultado::Ocupado: return false;
        case CerrojoArchivo::Resultado::Error: break;
        }
        throw DbError(QString::fromUtf8(kContexto), error);
    }
    void liberar() override
    {
        // The slot is left blank for its next holder, who shows it until it
        // writes its own key.
        if (m_ranura.tomado())
            m_ranura.escribir(quint64(m_numeroRanura) * kBytesNombre, QByteArray(kBytesNombre, '\0'));
        m_ranura.liberar();
        m_cerrojo.liberar();
    }

private:
    // Takes the first free slot and writes the key there; none told when
    // every slot is taken or the key is too long.
    void decirClave()
    {
        const QByteArray clave = m_clave.toUtf8();
        if (clave.size() > kBytesNombre)
            return;
        for (int r = 0; r < kRanuras; ++r) {
            if (m_ranura.intentar(m_archivo + QStringLiteral("-cargue"), kRanurasSqlite + quint64(r)) !=
                CerrojoArchivo::Resultado::Tomado)
                continue;
            m_numeroRanura = r;
            if (!m_ranura.escribir(quint64(r) * kBytesNombre, clave.leftJustified(kBytesNombre, '\0')))
                m_ranura.liberar();
            return;
        }
    }

    const QString m_archivo;
    const QString m_clave;
    const EspacioCerrojo m_espacio;
    const quint32 m_posicion;
    const bool m_compartido;
    CerrojoArchivo m_cerrojo;
    CerrojoArchivo m_ranura;
    int m_numeroRanura = -1;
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
    bool avisado = aviso.isEmpty();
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
    return !ocupadas(db, {clave}).isEmpty();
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

std::optional<QStringList> CerrojoRemision::tomadas(const Database &db)
{
    return db.dialecto().remisionesTomadas(db);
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

namespace {

// The keys the holders of the lock file's slots tell, each with the byte of
// its remission's lock; unknown where the system cannot tell.
std::optional<QMultiMap<quint32, QString>> clavesDichasSqlite(const QString &ruta)
{
    const std::optional<QList<quint64>> ranuras = CerrojoArchivo::tomados(ruta, kRanurasSqlite, kRanuras);
    if (!ranuras)
        return std::nullopt;
    QMultiMap<quint32, QString> dichas;
    if (ranuras->isEmpty())
        return dichas;
    const QByteArray escrito =
        CerrojoArchivo::leer(ruta, 0, qint64(kRanuras) * kBytesNombre).value_or(QByteArray());
    for (const quint64 r : *ranuras) {
        const qint64 desde = qint64(r - kRanurasSqlite) * kBytesNombre;
        if (desde >= escrito.size())
            continue;
        const QString clave = claveDeBytes(escrito.mid(desde, kBytesNombre));
        if (!clave.isEmpty())
            dichas.insert(posicionSqlite(clave, EspacioCerrojo::Remision), clave);
    }
    return dichas;
}

// Whether another opening holds the byte, asked without taking it; where
// the system tells no locks (Windows), tested by a shared lock taken and
// given back at once, which no other look is refused by.
bool byteTomadoSqlite(const QString &ruta, quint32 posicion)
{
    if (const std::optional<bool> tomado = CerrojoArchivo::algunoTomado(ruta, posicion, 1))
        return *tomado;
    QString error;
    const CerrojoArchivo::Resultado r = CerrojoArchivo::probarCompartido(ruta, posicion, &error);
    if (r == CerrojoArchivo::Resultado::Error)
        throw DbError(QString::fromUtf8(kContexto), error);
    return r == CerrojoArchivo::Resultado::Ocupado;
}

} // namespace

std::optional<QStringList> remisionesTomadasSqlite(const Database &db)
{
    const QString archivo = db.qsql().databaseName();
    if (archivo.isEmpty() || archivo == QLatin1String(":memory:"))
        return std::nullopt;
    const QString ruta = archivo + QStringLiteral("-cargue");
    // As algunaRemisionOcupadaSqlite: the state first.
    db.escalar(QStringLiteral("PRAGMA schema_version"), {}, kContexto);
    const std::optional<QMultiMap<quint32, QString>> dichas = clavesDichasSqlite(ruta);
    if (!dichas)
        return std::nullopt;
    QSet<QString> claves;
    for (auto i = dichas->cbegin(); i != dichas->cend(); ++i) {
        // A key left in a slot by a holder that died is told while its
        // remission's lock is held only.
        if (CerrojoArchivo::algunoTomado(ruta, i.key(), 1).value_or(false))
            claves.insert(i.value());
    }
    QStringList lista(claves.begin(), claves.end());
    lista.sort();
    return lista;
}

QStringList remisionesOcupadasSqlite(const Database &db, const QStringList &claves)
{
    const QString archivo = db.qsql().databaseName();
    if (archivo.isEmpty() || archivo == QLatin1String(":memory:") || claves.isEmpty())
        return {};
    const QString ruta = archivo + QStringLiteral("-cargue");
    QStringList ocupadas;
    std::optional<QMultiMap<quint32, QString>> dichas;
    for (const QString &clave : claves) {
        const quint32 posicion = posicionSqlite(clave, EspacioCerrojo::Remision);
        if (!byteTomadoSqlite(ruta, posicion))
            continue;
        // The byte names its key by a hash alone: where its holder tells its
        // key, that key is the one under load. A holder that tells none (an
        // older build, every slot taken, a key too long) names each key of
        // its byte.
        if (!dichas)
            dichas = clavesDichasSqlite(ruta).value_or(QMultiMap<quint32, QString>());
        const QList<QString> deEseByte = dichas->values(posicion);
        if (deEseByte.isEmpty() || deEseByte.contains(normalizada(clave)))
            ocupadas << clave;
    }
    return ocupadas;
}

namespace {

// The keys each other session tells in its slots, by its process id.
QMultiMap<qint64, QString> clavesDichasPostgres(const Database &db)
{
    // Each holder's slots, their numbers in order, back into bytes.
    SqlQuery q(db,
               otrosCerrojosPostgres(QStringLiteral("l.pid, l.classid::text::bigint - ?, l.objid::text::bigint"),
                                     QStringLiteral("BETWEEN ? AND ?")) +
                   QStringLiteral(" ORDER BY 1, 2"),
               kContexto);
    q.bind(kNombresPostgres).bind(kNombresPostgres).bind(kNombresPostgres + qint64(kRanuras) * 16 - 1).exec();
    QMap<QPair<qint64, qint64>, QByteArray> nombres;
    while (q.next()) {
        const qint64 lugar = q.value(1).toLongLong();
        QByteArray &b = nombres[{q.value(0).toLongLong(), lugar / 16}];
        const quint32 n = quint32(q.value(2).toLongLong());
        b.resize((lugar % 16 + 1) * 4, '\0');
        for (int j = 0; j < 4; ++j)
            b[(lugar % 16) * 4 + j] = char(n >> (24 - 8 * j));
    }
    QMultiMap<qint64, QString> dichas;
    for (auto i = nombres.cbegin(); i != nombres.cend(); ++i)
        if (const QString clave = claveDeBytes(i.value()); !clave.isEmpty())
            dichas.insert(i.key().first, clave);
    return dichas;
}

} // namespace

std::optional<QStringList> remisionesTomadasPostgres(const Database &db)
{
    const QMultiMap<qint64, QString> dichas = clavesDichasPostgres(db);
    const QList<QString> valores = dichas.values();
    const QSet<QString> claves(valores.begin(), valores.end());
    if (claves.isEmpty())
        return QStringList();
    // Told only while the remission's own lock is held.
    QStringList lista = remisionesOcupadasPostgres(db, QStringList(claves.begin(), claves.end()));
    lista.sort();
    return lista;
}

QStringList remisionesOcupadasPostgres(const Database &db, const QStringList &claves)
{
    // A two-number advisory lock shows its first number as classid, its
    // second (an int4, as unsigned) as objid, and 2 as objsubid. The lock
    // names its key by a hash alone: a key is under load when a session
    // holds its hash and tells that key in a slot, or holds more remission
    // locks than it tells keys (an older build tells none, a key too long is
    // not told, all slots may be taken). A session whose every lock is told
    // by another key holds a key of the same hash, not this one.
    QStringList normalizadas;
    QStringList numeros;
    for (const QString &c : claves) {
        normalizadas << normalizada(c);
        QStringList n;
        for (const QString &x : numerosDeClave(normalizadas.last()))
            n << QString::number(quint32(x.toInt()));
        numeros << n.join(u',');
    }
    const QString deLaSesion = QStringLiteral(
        "s.locktype = 'advisory' AND s.granted AND s.pid = o.pid AND s.objsubid = 2 AND s.database = o.database "
        "AND s.classid::text::bigint ");
    SqlQuery q(db,
               QStringLiteral("SELECT c.k FROM (SELECT unnest(string_to_array(?, chr(31))) AS k, "
                              "unnest(string_to_array(?, chr(31))) AS n) c WHERE EXISTS (SELECT 1 FROM pg_locks o "
                              "WHERE o.locktype = 'advisory' AND o.granted AND o.pid <> pg_backend_pid() "
                              "AND o.objsubid = 2 "
                              "AND o.database = (SELECT oid FROM pg_database WHERE datname = current_database()) "
                              "AND o.classid::text::bigint = ? "
                              "AND o.objid::text::bigint = (hashtext(c.k)::bigint & 4294967295) AND ("
                              "EXISTS (SELECT 1 FROM pg_locks s WHERE ") +
                   deLaSesion +
                   QStringLiteral("BETWEEN ? AND ? GROUP BY (s.classid::text::bigint - ?) / 16 "
                                  "HAVING string_agg(s.objid::text, ',' ORDER BY s.classid::text::bigint) = c.n) "
                                  "OR (SELECT COUNT(DISTINCT (s.classid::text::bigint - ?) / 16) FROM pg_locks s "
                                  "WHERE ") +
                   deLaSesion +
                   QStringLiteral("BETWEEN ? AND ?) < (SELECT COUNT(DISTINCT s.objid) FROM pg_locks s WHERE ") +
                   deLaSesion + QStringLiteral("= ?)))"),
               kContexto);
    const qint64 ultimo = kNombresPostgres + qint64(kRanuras) * 16 - 1;
    const qint64 remision = espacioPostgres(EspacioCerrojo::Remision);
    q.bind(normalizadas.join(QChar(0x1f)))
        .bind(numeros.join(QChar(0x1f)))
        .bind(remision)
        .bind(kNombresPostgres)
        .bind(ultimo)
        .bind(kNombresPostgres)
        .bind(kNombresPostgres)
        .bind(kNombresPostgres)
        .bind(ultimo)
        .bind(remision)
        .exec();
    QSet<QString> tomadas;
    while (q.next())
        tomadas.insert(q.value(0).toString());
    QStringList r;
    for (int i = 0; i < claves.size(); ++i)
        if (tomadas.contains(normalizadas[i]))
            r << claves[i];
    return r;
}

QStringList remisionesOcupadasSqlServer(const Database &db, const QStringList &claves)
{
    QStringList ocupadas;
    for (const QString &clave : claves)
        if (db.escalar(QStringLiteral("SELECT APPLOCK_TEST('public', ?, 'Exclusive', 'Session')"),
                       {recursoSqlServer(clave, EspacioCerrojo::Remision)}, kContexto)
                .toInt() == 0)
            ocupadas << clave;
    return ocupadas;
}

std::unique_ptr<CerrojoRemision> cerrojoSesionPostgres(const Database &db, const QString &clave,
                                                       EspacioCerrojo espacio, ModoCerrojo modo)
{
    return std::make_unique<CerrojoPostgres>(db, clave, espacio, modo);
}

qint32 espacioCerrojoPostgres(EspacioCerrojo espacio)
{
    return espacioPostgres(espacio);
}

std::unique_ptr<CerrojoRemision> cerrojoAplicacionSqlServer(const Database &db, const QString &clave,
                                                            EspacioCerrojo espacio, ModoCerrojo modo)
{
    return std::make_unique<CerrojoSqlServer>(db, clave, espacio, modo);
}

std::unique_ptr<CerrojoRemision> cerrojoArchivoSqlite(const Database &db, const QString &clave,
                                                      EspacioCerrojo espacio, ModoCerrojo modo)
{
    return std::make_unique<CerrojoSqlite>(db, clave, espacio, modo);
}

std::unique_ptr<CerrojoRemision> cerrojoNulo()
{
    return std::make_unique<CerrojoNulo>();
}

} // namespace norvane
