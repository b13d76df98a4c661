/*
 * Runs SQL through Qt and turns failures into DbError, with scope guards that undo unconfirmed
 * work. A SqlQuery with placeholders is prepared on construction; values are then bound by
 * position and exec runs it, as often as needed. Transaccion and PuntoGuardado begin in their
 * constructors and roll back in their destructors unless closed earlier, so a savepoint has to end
 * before its transaction does.
 */
#include "db/SqlQuery.h"

#include "db/QuienRetiene.h"
#include "db/TiempoEspera.h"

#include <QElapsedTimer>
#include <QSqlDriver>
#include <QSqlError>

namespace norvane {

SqlQuery::SqlQuery(const Database &db, const QString &sql, const char *contexto)
    : m_db(db), m_q(db.qsql()), m_sql(sql),
      m_contexto(contexto ? QString::fromUtf8(contexto) : QStringLiteral("consulta"))
{
    m_q.setForwardOnly(true);
    // Statements without parameters run as they are: PostgreSQL cannot
    // prepare DDL, and there is nothing to bind.
    m_directa = !sql.contains(u'?');
    if (m_directa)
        return;
    // The server prepares it, taking its tables' locks.
    QElapsedTimer reloj;
    reloj.start();
    if (!m_q.prepare(sql))
        fallar(reloj.elapsed());
}

void SqlQuery::fallar(qint64 ms) const
{
    // With a time-out of 30 s the bound is 30000 - 1000 = 29000 ms: a lock failure after 29 s
    // names the holder, one after 2 s does not. A time-out of 0 gives a bound of 0, which every
    // lock failure reaches.
    DbError e(m_db, m_contexto, m_sql, m_q.lastError());
    // A wait cut by the connection's own bound is the operator's to read:
    // who holds the data is named. Shorter bounds a load sets are waited
    // again.
    if (e.clase() == ClaseFalla::Bloqueo && ms >= esperaBloqueoSesion(qint64(m_db.tiempoEspera()) * 1000))
        e.nombrarQuienRetiene(describirQuienRetiene(m_db, m_sql));
    throw e;
}

SqlQuery &SqlQuery::bind(const QVariant &valor)
{
    m_q.bindValue(m_siguiente++, valor);
    return *this;
}

SqlQuery &SqlQuery::bindTodos(const QVariantList &valores)
{
    for (const QVariant &v : valores)
        bind(v);
    return *this;
}

SqlQuery &SqlQuery::exec()
{
    // Rewound before running, so even after a failed run the next bind goes to the first
    // placeholder.
    m_siguiente = 0;
    // Work still in flight on the connection goes first.
    m_db.completarEnCurso();
    m_db.contarSentencia();
    QElapsedTimer reloj;
    reloj.start();
    if (!(m_directa ? m_q.exec(m_sql) : m_q.exec()))
        fallar(reloj.elapsed());
    return *this;
}

Transaccion::Transaccion(const Database &db, const char *contexto)
    : m_db(db), m_contexto(contexto ? QString::fromUtf8(contexto) : QStringLiteral("transacción"))
{
    QSqlDatabase q = db.qsql();
    if (!q.transaction())
        throw DbError(db, m_contexto, QStringLiteral("BEGIN"), q.lastError());
    m_activa = true;
    db.transaccionAbierta();
}

Transaccion::~Transaccion()
{
    deshacer();
}

void Transaccion::confirmar()
{
    if (!m_activa)
        return;
    QSqlDatabase q = m_db.qsql();
    if (!q.commit()) {
        // The error is copied before the rollback, which can replace it. With m_activa cleared,
        // the destructor does not roll back again.
        const QSqlError e = q.lastError();
        q.rollback();
        m_activa = false;
        m_db.transaccionCerrada();
        throw DbError(m_db, m_contexto, QStringLiteral("COMMIT"), e);
    }
    m_activa = false;
    m_db.transaccionCerrada();
}

void Transaccion::deshacer()
{
    if (m_activa) {
        m_db.descartarEnCurso();
        m_db.qsql().rollback();
        m_db.transaccionCerrada();
    }
    m_activa = false;
}

PuntoGuardado::PuntoGuardado(const Database &db, QString nombre) : m_db(db), m_nombre(std::move(nombre))
{
    Q_ASSERT(esIdentificadorSeguro(m_nombre));
    m_db.ejecutar(m_db.dialecto().crearPuntoGuardado(m_nombre), {}, "punto de guardado");
    m_activo = true;
}

PuntoGuardado::~PuntoGuardado()
{
    if (m_activo) {
        // An exception leaving a destructor would end the program, so a failed rollback is dropped
        // here.
        try {
            deshacer();
        } catch (...) {
        }
    }
}

void PuntoGuardado::liberar()
{
    if (!m_activo)
        return;
    m_activo = false;
    const QString sql = m_db.dialecto().liberarPuntoGuardado(m_nombre);
    if (!sql.isEmpty())
        m_db.ejecutar(sql, {}, "punto de guardado");
}

void PuntoGuardado::deshacer()
{
    if (!m_activo)
        return;
    // Cleared first, so that if a statement below throws, the destructor does not try again.
    // Rolling back to a savepoint leaves it defined, hence the release that follows where the
    // dialect has one.
    m_activo = false;
    m_db.ejecutar(m_db.dialecto().volverAPuntoGuardado(m_nombre), {}, "punto de guardado");
    const QString sql = m_db.dialecto().liberarPuntoGuardado(m_nombre);
    if (!sql.isEmpty())
        m_db.ejecutar(sql, {}, "punto de guardado");
}

} // namespace norvane
