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

void TransaccionArchivo::ejecutar(std::unique_ptr<SqlQuery> &sentencia, const QString &sql)
{
    // Statements without values, kept and run again for every record.
    if (!sentencia)
        sentencia = std::make_unique<SqlQuery>(m_db, sql, "punto de guardado");
    sentencia->exec();
}

TransaccionArchivo::~TransaccionArchivo()
{
    if (!m_abierta)
        return;
    // The commit ends the savepoints too.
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
    if (m_puntos) {
        // The previous record's savepoint is released with this one's set.
        const Dialect &d = m_db.dialecto();
        if (m_porLiberar)
            ejecutar(m_renovar, d.renovarPuntoGuardado(kPuntoRegistro));
        else
            ejecutar(m_crear, d.crearPuntoGuardado(kPuntoRegistro));
        m_porLiberar = false;
    }
    m_enRegistro = true;
}

void TransaccionArchivo::terminarRegistro()
{
    if (!m_enRegistro)
        return;
    m_enRegistro = false;
    if (m_puntos) {
        const Dialect &d = m_db.dialecto();
        if (!d.renovarPuntoGuardado(kPuntoRegistro).isEmpty()) {
            m_porLiberar = true;
        } else {
            const QString sql = d.liberarPuntoGuardado(kPuntoRegistro);
            if (!sql.isEmpty())
                ejecutar(m_liberar, sql);
        }
    }
    if (++m_enLote >= m_porLote)
        confirmar();
}

void TransaccionArchivo::deshacerRegistro()
{
    if (m_enRegistro && m_puntos)
        ejecutar(m_volver, m_db.dialecto().volverAPuntoGuardado(kPuntoRegistro));
}

void TransaccionArchivo::confirmar()
{
    if (!m_abierta)
        return;
    // The commit ends the savepoints too.
    m_enRegistro = false;
    m_porLiberar = false;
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
