#include "db/CerrojosSqlite.h"

#include "common/CerrojoArchivo.h"
#include "db/Database.h"
#include "db/DbError.h"

#include <QMap>
#include <QSet>

namespace norvane {

namespace {

using P = ProveedorCerrojos;
constexpr int kRanuras = P::kRanuras;
constexpr int kBytesNombre = P::kBytesNombre;
constexpr const char *kContexto = P::kContexto;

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
    for (const char c : P::normalizada(clave).toUtf8()) {
        h ^= quint8(c);
        h *= 16777619u;
    }
    return (h & (kEspacioFacturasSqlite - 1)) | (espacio == EspacioCerrojo::Remision ? 0 : kEspacioFacturasSqlite);
}

class CerrojoSqlite final : public CerrojoRemision
{
public:
    CerrojoSqlite(const Database &db, const QString &clave, EspacioCerrojo espacio, ModoCerrojo modo)
        : m_archivo(db.qsql().databaseName()), m_clave(P::normalizada(clave)), m_espacio(espacio),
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
        const QString clave = P::claveDeBytes(escrito.mid(desde, kBytesNombre));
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

std::unique_ptr<CerrojoRemision> CerrojosSqlite::cerrojo(const Database &db, const QString &clave,
                                                         EspacioCerrojo espacio, ModoCerrojo modo) const
{
    return std::make_unique<CerrojoSqlite>(db, clave, espacio, modo);
}

std::optional<bool> CerrojosSqlite::algunaOcupada(const Database &db) const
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

std::optional<QStringList> CerrojosSqlite::tomadas(const Database &db) const
{
    const QString archivo = db.qsql().databaseName();
    if (archivo.isEmpty() || archivo == QLatin1String(":memory:"))
        return std::nullopt;
    const QString ruta = archivo + QStringLiteral("-cargue");
    // As algunaOcupada: the state first.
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

QStringList CerrojosSqlite::buscarOcupadas(const Database &db, const QStringList &claves) const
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
        if (deEseByte.isEmpty() || deEseByte.contains(P::normalizada(clave)))
            ocupadas << clave;
    }
    return ocupadas;
}

} // namespace norvane
