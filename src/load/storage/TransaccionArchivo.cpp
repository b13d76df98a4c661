#include "load/storage/TransaccionArchivo.h"

#include "db/Database.h"
#include "db/SqlQuery.h"

namespace norvane {

namespace {
const QString kPuntoRegistro = QStringLiteral("registro_carga");
const QString kPuntoSentencia = QStringLiteral("sentencia_carga");
} // namespace

TransaccionArchivo::TransaccionArchivo(const Database &db, int registrosPorLote)
    : m_db(db), m_porLote(qMax(1, registrosPorLote)), m_puntos(db.dialecto().fallaAnulaTransaccion())
{
}

TransaccionArchivo::~TransaccionArchivo()
{
    if (!m_abierta)
        return;
    try {
        if (m_enRegistro && m_puntos)
            m_db.ejecutar(m_db.dialecto().liberarPuntoGuardado(kPuntoRegistro), {}, "punto de guardado");
    } catch (...) {
    }
    QSqlDatabase q = m_db.qsql();
    if (!q.commit())
        q.rollback();
}

void TransaccionArchivo::abrir()
{
    if (m_abierta)
        return;
    QSqlDatabase q = m_db.qsql();
    if (!q.transaction())
        throw DbError(QStringLiteral("transacción del archivo"), QStringLiteral("BEGIN"), q.lastError());
    m_abierta = true;
    m_enLote = 0;
}

void TransaccionArchivo::iniciarRegistro()
{
    abrir();
    if (m_puntos)
        m_db.ejecutar(m_db.dialecto().crearPuntoGuardado(kPuntoRegistro), {}, "punto de guardado");
    m_enRegistro = true;
}

void TransaccionArchivo::terminarRegistro()
{
    if (!m_enRegistro)
        return;
    m_enRegistro = false;
    if (m_puntos) {
        const QString sql = m_db.dialecto().liberarPuntoGuardado(kPuntoRegistro);
        if (!sql.isEmpty())
            m_db.ejecutar(sql, {}, "punto de guardado");
    }
    if (++m_enLote >= m_porLote)
        confirmar();
}

void TransaccionArchivo::deshacerRegistro()
{
    if (m_enRegistro && m_puntos)
        m_db.ejecutar(m_db.dialecto().volverAPuntoGuardado(kPuntoRegistro), {}, "punto de guardado");
}

void TransaccionArchivo::confirmar()
{
    if (!m_abierta)
        return;
    if (m_enRegistro && m_puntos) {
        const QString sql = m_db.dialecto().liberarPuntoGuardado(kPuntoRegistro);
        if (!sql.isEmpty())
            m_db.ejecutar(sql, {}, "punto de guardado");
    }
    m_enRegistro = false;
    m_abierta = false;
    QSqlDatabase q = m_db.qsql();
    if (!q.commit()) {
        const QSqlError e = q.lastError();
        q.rollback();
        throw DbError(QStringLiteral("transacción del archivo"), QStringLiteral("COMMIT"), e);
    }
    m_confirmados += m_enLote;
    m_enLote = 0;
}

void TransaccionArchivo::protegido(const std::function<void()> &f)
{
    if (!m_puntos || !m_abierta) {
        f();
        return;
    }
    PuntoGuardado p(m_db, kPuntoSentencia);
    f();
    p.liberar();
}

} // namespace norvane
