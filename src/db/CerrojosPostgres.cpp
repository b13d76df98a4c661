#include "db/CerrojosPostgres.h"

#include "db/AdministracionSesiones.h"
#include "db/Database.h"
#include "db/DbError.h"
#include "db/QuienRetiene.h"
#include "db/SqlQuery.h"

#include <QMap>
#include <QSet>

namespace norvane {

namespace {

using P = ProveedorCerrojos;
constexpr int kRanuras = P::kRanuras;
constexpr int kBytesNombre = P::kBytesNombre;
constexpr const char *kContexto = P::kContexto;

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

class CerrojoPostgres final : public CerrojoRemision
{
public:
    CerrojoPostgres(const Database &db, const QString &clave, EspacioCerrojo espacio, ModoCerrojo modo)
        : m_db(db), m_clave(P::normalizada(clave)), m_espacio(CerrojosPostgres::espacio(espacio)),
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
        if (m_tomado && m_espacio == CerrojosPostgres::espacio(EspacioCerrojo::Remision))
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
        if (const QString clave = P::claveDeBytes(i.value()); !clave.isEmpty())
            dichas.insert(i.key().first, clave);
    return dichas;
}

} // namespace

qint32 CerrojosPostgres::espacio(EspacioCerrojo espacio)
{
    return espacio == EspacioCerrojo::Remision ? 7270052 : 7270101;
}

std::unique_ptr<CerrojoRemision> CerrojosPostgres::cerrojo(const Database &db, const QString &clave,
                                                           EspacioCerrojo espacio, ModoCerrojo modo) const
{
    return std::make_unique<CerrojoPostgres>(db, clave, espacio, modo);
}

std::optional<bool> CerrojosPostgres::algunaOcupada(const Database &db) const
{
    return db.escalar(QStringLiteral("SELECT CASE WHEN EXISTS (") + otrosCerrojosPostgres() +
                          QStringLiteral(") THEN 1 ELSE 0 END"),
                      {qint64(espacio(EspacioCerrojo::Remision))}, kContexto)
               .toInt() != 0;
}

std::optional<QStringList> CerrojosPostgres::tomadas(const Database &db) const
{
    const QMultiMap<qint64, QString> dichas = clavesDichasPostgres(db);
    const QList<QString> valores = dichas.values();
    const QSet<QString> claves(valores.begin(), valores.end());
    if (claves.isEmpty())
        return QStringList();
    // Told only while the remission's own lock is held.
    QStringList lista = buscarOcupadas(db, QStringList(claves.begin(), claves.end()));
    lista.sort();
    return lista;
}

QString CerrojosPostgres::describirQuienTiene(const Database &db, const QString &clave, EspacioCerrojo espacio) const
{
    SqlQuery q(db, AdministracionSesiones::de(db).consultaQuienTieneCerrojo(), kContexto);
    q.bind(qint64(CerrojosPostgres::espacio(espacio))).bind(P::normalizada(clave)).exec();
    return describirSesiones(q);
}

QStringList CerrojosPostgres::buscarOcupadas(const Database &db, const QStringList &claves) const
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
        normalizadas << P::normalizada(c);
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
    const qint64 remision = espacio(EspacioCerrojo::Remision);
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

} // namespace norvane
