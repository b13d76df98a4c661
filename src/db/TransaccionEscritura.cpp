/*
 * Starts write transactions on a database that another writer may hold. The common pattern is a
 * short first try, a call to alEsperar so the operator learns of the wait, then a longer try; the
 * cancelable form repeats short tries instead. enTransaccionConEspera applies the pattern to
 * statements inside an open transaction, escribirConEspera to a whole one. In these two the
 * callback may run twice, so it must not leave effects outside the database that a second run
 * would double.
 */
#include "db/TransaccionEscritura.h"

#include "db/Database.h"
#include "db/DbError.h"

namespace norvane {

void iniciarEscritura(const Database &db, const std::function<void()> &alEsperar, int primeraEspera, int espera)
{
    const Dialect &d = db.dialecto();
    const QString inicio = d.iniciarTransaccionEscritura();
    // An empty statement means the dialect has no special way to begin a write, so the driver's
    // plain BEGIN is used, with no notice and no second try.
    if (inicio.isEmpty()) {
        QSqlDatabase q = db.qsql();
        if (!q.transaction())
            throw DbError(db, QStringLiteral("transacción"), QStringLiteral("BEGIN"), q.lastError());
        db.transaccionAbierta();
        return;
    }
    const QString corta = d.esperaBloqueo(primeraEspera);
    if (!corta.isEmpty())
        db.ejecutar(corta, {}, "espera de la base de datos");
    try {
        db.ejecutar(inicio, {}, "transacción");
    } catch (const DbError &e) {
        if (e.clase() != ClaseFalla::Bloqueo)
            throw;
        if (alEsperar)
            alEsperar();
        // The second try waits espera, not primeraEspera. If it fails too, the error goes out and
        // transaccionAbierta is not called.
        if (!corta.isEmpty())
            db.ejecutar(d.esperaBloqueo(espera), {}, "espera de la base de datos");
        db.ejecutar(inicio, {}, "transacción");
    }
    db.transaccionAbierta();
    if (!corta.isEmpty())
        db.ejecutar(d.esperaBloqueo(espera), {}, "espera de la base de datos");
}

void iniciarEscrituraCancelable(const Database &db, const std::function<void()> &alEsperar,
                                const std::function<bool()> &cancelada)
{
    const Dialect &d = db.dialecto();
    const QString inicio = d.iniciarTransaccionEscritura();
    const QString tramo = d.esperaBloqueo(TransaccionEscritura::kTramo);
    if (inicio.isEmpty() || tramo.isEmpty()) {
        iniciarEscritura(db, alEsperar, TransaccionEscritura::kPrimeraEspera, TransaccionEscritura::kEspera);
        return;
    }
    // The statements that follow wait as the connection's do.
    const QString propia = d.esperaBloqueo(db.esperaBloqueoMs());
    db.ejecutar(tramo, {}, "espera de la base de datos");
    bool avisado = false;
    try {
        for (;;) {
            // Asked before each try, the first included, so a cancellation is noticed after about
            // one kTramo of waiting at most.
            if (cancelada && cancelada())
                throw DbError(QStringLiteral("transacción"),
                              QStringLiteral("la espera por la base de datos se interrumpió a pedido del operador"));
            try {
                db.ejecutar(inicio, {}, "transacción");
                db.transaccionAbierta();
                break;
            } catch (const DbError &e) {
                if (e.clase() != ClaseFalla::Bloqueo)
                    throw;
            }
            if (!avisado && alEsperar)
                alEsperar();
            avisado = true;
        }
    } catch (const DbError &) {
        // Gives the connection its own wait back on the way out, cancellation included. The inner
        // handler keeps a failure of this statement from replacing the error passed on below.
        try {
            db.ejecutar(propia, {}, "espera de la base de datos");
        } catch (const DbError &) {
            // The first error tells why.
        }
        throw;
    }
    db.ejecutar(propia, {}, "espera de la base de datos");
}

void enTransaccionConEspera(const Database &db, const std::function<void()> &alEsperar,
                            const std::function<void()> &sentencias)
{
    const Dialect &d = db.dialecto();
    const QString punto = QStringLiteral("espera_escritor");
    const int tiempo = db.tiempoEspera() * 1000;
    // An empty text means the dialect offers no bounded wait at a savepoint; the statements then
    // run once, directly.
    if (d.abrirEsperaAcotada(punto, TransaccionEscritura::kPrimeraEspera, tiempo).isEmpty()) {
        sentencias();
        return;
    }
    // True when done; false when the short wait ran out (undone).
    const auto intento = [&](int espera) {
        db.ejecutar(d.abrirEsperaAcotada(punto, espera, tiempo), {}, "espera de la base de datos");
        try {
            sentencias();
        } catch (const DbError &e) {
            // Back to before the savepoint, and its waits with it.
            try {
                db.ejecutar(d.volverAPuntoGuardado(punto), {}, "espera de la base de datos");
                db.ejecutar(d.liberarPuntoGuardado(punto), {}, "espera de la base de datos");
            } catch (const DbError &) {
                // The transaction is lost already; the first error tells why.
            }
            // A lock failure in the short try is the one case that returns false. The long try
            // rethrows each DbError, which is why the last call can ignore the result.
            if (espera >= TransaccionEscritura::kEspera || e.clase() != ClaseFalla::Bloqueo)
                throw;
            return false;
        }
        db.ejecutar(d.cerrarEsperaAcotada(punto, tiempo), {}, "espera de la base de datos");
        return true;
    };
    if (intento(TransaccionEscritura::kPrimeraEspera))
        return;
    if (alEsperar)
        alEsperar();
    intento(TransaccionEscritura::kEspera);
}

TransaccionEscritura::TransaccionEscritura(const Database &db, const std::function<void()> &alEsperar,
                                           const char *contexto)
    : m_db(db), m_contexto(contexto ? QString::fromUtf8(contexto) : QStringLiteral("transacción"))
{
    iniciarEscritura(db, alEsperar, kPrimeraEspera, kEspera);
    // Set once the transaction is open. If the start throws, the destructor does not run and there
    // is nothing to roll back.
    m_activa = true;
}

TransaccionEscritura::TransaccionEscritura(const Database &db, const std::function<void()> &alEsperar,
                                           const std::function<bool()> &cancelada, const char *contexto)
    : m_db(db), m_contexto(contexto ? QString::fromUtf8(contexto) : QStringLiteral("transacción"))
{
    iniciarEscrituraCancelable(db, alEsperar, cancelada);
    m_activa = true;
}

TransaccionEscritura::~TransaccionEscritura()
{
    if (m_activa) {
        m_db.descartarEnCurso();
        m_db.qsql().rollback();
        m_db.transaccionCerrada();
    }
}

void TransaccionEscritura::confirmar()
{
    if (!m_activa)
        return;
    m_activa = false;
    QSqlDatabase q = m_db.qsql();
    // The error is read before the rollback, which can replace it, and the close is reported
    // before the throw, so the Database hears of it whether or not the commit worked.
    const bool hecha = q.commit();
    const QSqlError e = q.lastError();
    if (!hecha)
        q.rollback();
    m_db.transaccionCerrada();
    if (!hecha)
        throw DbError(m_db, m_contexto, QStringLiteral("COMMIT"), e);
}

void escribirConEspera(const Database &db, const std::function<void()> &alEsperar, const char *contexto,
                       const std::function<void()> &escritura)
{
    const Dialect &d = db.dialecto();
    bool avisado = false;
    // Shared by the start of the transaction and the second try, so alEsperar is called at most
    // once in the whole operation.
    const auto avisar = [&] {
        if (!avisado && alEsperar)
            alEsperar();
        avisado = true;
    };
    // True when done; false when a statement's short wait ran out (rolled back).
    const auto intento = [&](int espera) {
        const QStringList limite = d.esperaBloqueoEnTransaccion(espera, db.tiempoEspera() * 1000);
        // Outside the try block, so a failure to start goes straight to the caller;
        // iniciarEscritura does its own retrying. Leaving by return false destroys tx, which rolls
        // back before the second try begins.
        TransaccionEscritura tx(db, avisar, contexto);
        try {
            for (const QString &sql : limite)
                db.ejecutar(sql, {}, "espera de la base de datos");
            escritura();
        } catch (const DbError &e) {
            // With no limits to set, a second run would wait no differently, so the error goes out
            // at once.
            if (limite.isEmpty() || espera >= TransaccionEscritura::kEspera || e.clase() != ClaseFalla::Bloqueo)
                throw;
            return false;
        }
        tx.confirmar();
        return true;
    };
    if (intento(TransaccionEscritura::kPrimeraEspera))
        return;
    avisar();
    intento(TransaccionEscritura::kEspera);
}

} // namespace norvane
