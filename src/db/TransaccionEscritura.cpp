#include "db/TransaccionEscritura.h"

#include "db/Database.h"
#include "db/DbError.h"

namespace norvane {

void iniciarEscritura(const Database &db, const std::function<void()> &alEsperar, int primeraEspera, int espera)
{
    const Dialect &d = db.dialecto();
    const QString inicio = d.iniciarTransaccionEscritura();
    if (inicio.isEmpty()) {
        QSqlDatabase q = db.qsql();
        if (!q.transaction())
            throw DbError(QStringLiteral("transacción"), QStringLiteral("BEGIN"), q.lastError());
        return;
    }
    const QString corta = d.esperaBloqueo(primeraEspera);
    if (!corta.isEmpty())
        db.ejecutar(corta, {}, "espera de la base de datos");
    try {
        db.ejecutar(inicio, {}, "transacción");
    } catch (const DbError &e) {
        if (!d.fallaDeServidor(e))
            throw;
        if (alEsperar)
            alEsperar();
        if (!corta.isEmpty())
            db.ejecutar(d.esperaBloqueo(espera), {}, "espera de la base de datos");
        db.ejecutar(inicio, {}, "transacción");
    }
    if (!corta.isEmpty())
        db.ejecutar(d.esperaBloqueo(espera), {}, "espera de la base de datos");
}

TransaccionEscritura::TransaccionEscritura(const Database &db, const std::function<void()> &alEsperar,
                                           const char *contexto)
    : m_db(db), m_contexto(contexto ? QString::fromUtf8(contexto) : QStringLiteral("transacción"))
{
    iniciarEscritura(db, alEsperar, kPrimeraEspera, kEspera);
    m_activa = true;
}

TransaccionEscritura::~TransaccionEscritura()
{
    if (m_activa)
        m_db.qsql().rollback();
}

void TransaccionEscritura::confirmar()
{
    if (!m_activa)
        return;
    m_activa = false;
    QSqlDatabase q = m_db.qsql();
    if (!q.commit()) {
        const QSqlError e = q.lastError();
        q.rollback();
        throw DbError(m_contexto, QStringLiteral("COMMIT"), e);
    }
}

} // namespace norvane
