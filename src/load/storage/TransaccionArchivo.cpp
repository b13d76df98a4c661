/*
 * Keeps the writes of one data file in a single transaction that is either committed whole or
 * rolled back. iniciarRegistro() opens it on first use; from there each record, or in batch mode
 * each stretch between writes, is covered by a savepoint if the dialect needs one. m_abierta tells
 * whether there is a transaction to end, and m_falla holds the first failure that went through
 * fallar(), after which a new start is refused. Serious errors converge on fallar(), which rolls
 * back before it throws, while a record's own error only returns to the savepoint.
 */
#include "load/storage/TransaccionArchivo.h"

#include "db/Database.h"
#include "db/SqlQuery.h"
#include "db/TemporalesEnMemoria.h"
#include "db/TransaccionEscritura.h"
#include "load/checks/LoadContext.h"

namespace norvane {

namespace {
// Two names, because a statement's savepoint is set inside the record's: going back to the inner
// one leaves the outer one and the record's earlier writes standing.
const QString kPuntoRegistro = QStringLiteral("registro_carga");
const QString kPuntoSentencia = QStringLiteral("sentencia_carga");
const QString kContexto = QStringLiteral("transacción del archivo");
} // namespace

TransaccionArchivo::TransaccionArchivo(const Database &db, std::function<void(const QString &)> aviso, bool porLotes)
    : m_db(db), m_aviso(std::move(aviso)), m_puntos(db.dialecto().fallaAnulaTransaccion()), m_porLotes(porLotes)
{
}

TransaccionArchivo::~TransaccionArchivo()
{
    abandonar();
}

// The SQL text counts only on the first call; later calls run the statement already prepared. Each
// member must therefore always be used with one and the same text.
void TransaccionArchivo::ejecutar(std::unique_ptr<SqlQuery> &sentencia, const QString &sql)
{
    // Statements without values, kept and run again for every record.
    try {
        if (!sentencia)
            sentencia = std::make_unique<SqlQuery>(m_db, sql, "punto de guardado");
        sentencia->exec();
    } catch (const DbError &e) {
        fallar(e);
    }
}

// When a failure is already kept, that first one is thrown again and not the new `e`.
void TransaccionArchivo::fallar(const DbError &e)
{
    abandonar();
    if (!m_falla)
        m_falla = std::make_unique<DbError>(e);
    throw FallaArchivo(*m_falla);
}

void TransaccionArchivo::abandonar()
{
    if (!m_abierta)
        return;
    // The flags go down before the rollback, so a second call, such as the destructor's after
    // fallar(), does nothing.
    m_abierta = false;
    m_enRegistro = false;
    m_porLiberar = false;
    // A batch still in flight goes with the rest.
    m_db.descartarEnCurso();
    m_db.qsql().rollback();
    m_db.transaccionCerrada();
    m_temporales.reset();
}

void TransaccionArchivo::abrir()
{
    if (m_falla)
        throw FallaArchivo(*m_falla);
    if (m_abierta)
        return;
    if (m_enMemoria)
        m_temporales = std::make_unique<TemporalesEnMemoria>(m_db);
    // The write lock up front: another load holding it is waited for,
    // and said so, instead of failing records one by one.
    try {
        // The notice comes after 2 seconds and the wait ends after 20 minutes (1,200,000 ms).
        // m_aviso is tested because it is empty by default, and calling an empty std::function
        // throws.
        iniciarEscritura(
            m_db,
            [this] {
                if (m_aviso)
                    m_aviso(kMsgEsperaEscritura);
            },
            kPrimeraEspera, kEsperaBloqueo);
    } catch (const DbError &e) {
        m_temporales.reset();
        throw FallaArchivo(e);
    }
    m_abierta = true;
    // The file's look-ups read its own rows, which no statistics know of.
    for (const QString &sql : m_db.dialecto().lecturasPorIndice()) {
        try {
            m_db.ejecutar(sql, {}, "transacción del archivo");
        } catch (const DbError &e) {
            fallar(e);
        }
    }
    if (m_porLotes && m_puntos)
        ejecutar(m_crear, m_db.dialecto().crearPuntoGuardado(kPuntoRegistro));
}

void TransaccionArchivo::iniciarRegistro()
{
    abrir();
    if (m_puntos && !m_porLotes) {
        // The previous record's savepoint is released with this one's set.
        const Dialect &d = m_db.dialecto();
        // Record 1 creates the savepoint, terminarRegistro() marks it for release, and record 2
        // replaces it with a single renewal.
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
    if (m_puntos && !m_porLotes) {
        const Dialect &d = m_db.dialecto();
        if (!d.renovarPuntoGuardado(kPuntoRegistro).isEmpty()) {
            m_porLiberar = true;
        } else {
            const QString sql = d.liberarPuntoGuardado(kPuntoRegistro);
            if (!sql.isEmpty())
                ejecutar(m_liberar, sql);
        }
    }
}

void TransaccionArchivo::deshacerRegistro()
{
    if (m_falla)
        throw FallaArchivo(*m_falla);
    // A finished record's savepoint may still stand, awaiting renewal; without the m_enRegistro
    // test a late call would undo that record. In batch mode the savepoint belongs to no record,
    // so the test does not apply.
    if (m_puntos && m_abierta && (m_enRegistro || m_porLotes))
        ejecutar(m_volver, m_db.dialecto().volverAPuntoGuardado(kPuntoRegistro));
}

void TransaccionArchivo::escrituraHecha()
{
    if (!m_porLotes || !m_puntos || !m_abierta)
        return;
    const Dialect &d = m_db.dialecto();
    const QString renovar = d.renovarPuntoGuardado(kPuntoRegistro);
    if (!renovar.isEmpty()) {
        ejecutar(m_renovar, renovar);
    } else {
        // Release comes before creation: with the name set twice, the release would take the newer
        // savepoint and leave the old one in force.
        ejecutar(m_liberar, d.liberarPuntoGuardado(kPuntoRegistro));
        ejecutar(m_crear, d.crearPuntoGuardado(kPuntoRegistro));
    }
}

void TransaccionArchivo::fallaRegistro(const DbError &e)
{
    if (m_falla || e.deServidor())
        fallar(e);
    deshacerRegistro();
}

void TransaccionArchivo::confirmar()
{
    if (!m_abierta)
        return;
    // A batch still in flight is read first: its failure is the file's.
    try {
        m_db.completarEnCurso();
    } catch (const FallaArchivo &) {
        // FallaArchivo is itself a DbError, so it must be caught first; it passes on unchanged
        // instead of going through fallar().
        throw;
    } catch (const DbError &e) {
        fallar(e);
    }
    // The commit ends the savepoints too.
    m_enRegistro = false;
    m_porLiberar = false;
    m_abierta = false;
    QSqlDatabase q = m_db.qsql();
    const bool hecha = q.commit();
    // The error is read before the rollback, which could replace it.
    const QSqlError e = q.lastError();
    if (!hecha)
        q.rollback();
    m_db.transaccionCerrada();
    m_temporales.reset();
    if (!hecha)
        throw FallaArchivo(DbError(m_db, kContexto, QStringLiteral("COMMIT"), e));
}

void TransaccionArchivo::iniciarEnvio()
{
    if (m_puntos && m_abierta)
        ejecutar(m_crearEnvio, m_db.dialecto().crearPuntoGuardado(kPuntoSentencia));
}

void TransaccionArchivo::terminarEnvio(bool hecho)
{
    if (!m_puntos || !m_abierta)
        return;
    const Dialect &d = m_db.dialecto();
    // Going back to a savepoint does not remove it, so it is released below in both outcomes. That
    // must precede escrituraHecha(): releasing the outer savepoint would take this inner one with
    // it.
    if (!hecho)
        ejecutar(m_volverEnvio, d.volverAPuntoGuardado(kPuntoSentencia));
    const QString liberar = d.liberarPuntoGuardado(kPuntoSentencia);
    if (!liberar.isEmpty())
        ejecutar(m_liberarEnvio, liberar);
    if (hecho)
        escrituraHecha();
}

void TransaccionArchivo::protegido(const std::function<void()> &f)
{
    if (!m_puntos || !m_abierta) {
        f();
        return;
    }
    // If f throws, liberar() and escrituraHecha() are skipped and the exception leaves through p.
    PuntoGuardado p(m_db, kPuntoSentencia);
    f();
    p.liberar();
    escrituraHecha();
}

} // namespace norvane
