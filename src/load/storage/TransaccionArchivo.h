#pragma once

#include "db/DbError.h"

#include <QString>
#include <functional>
#include <memory>

namespace norvane {

class Database;
class SqlQuery;
class TemporalesEnMemoria;

// The file in hand cannot be stored whole: the database is locked or busy
// past the wait, or the connection failed. It is no record's fault; the
// file's transaction was rolled back and the run must stop.
class FallaArchivo : public DbError
{
public:
    explicit FallaArchivo(const DbError &e) : DbError(e) {}
    // The data file that was rolled back, once the reader knows it.
    QString archivo;
};

// The transaction of one data file of a load: opened before its first
// record with the write lock taken at once, committed once at the file's
// end, so that a crash leaves the file whole or absent and two loads into
// one database wait for each other instead of failing.
//
// Each record runs under a savepoint where the engine needs one
// (Dialect::fallaAnulaTransaccion): a statement of the record that fails
// is undone with deshacerRegistro() and the file goes on with the records
// already written intact. Where a failed statement undoes only itself, no
// savepoint is taken and deshacerRegistro() has nothing to do.
//
// Records whose rows are written in batches (porLotes) take no savepoint
// each: one savepoint, set again after every batch and every other write,
// lets a failed statement of a record undo only what followed it (reads),
// since the rows waiting for their batch are not written yet.
//
// Leaving the scope without confirmar() (an exception, a crash of the run)
// rolls the file back. A failure of the transaction itself throws
// FallaArchivo.
class TransaccionArchivo
{
public:
    // aviso gets a step-log line while the file waits for another writer.
    explicit TransaccionArchivo(const Database &db, std::function<void(const QString &)> aviso = {},
                                bool porLotes = false);
    ~TransaccionArchivo();
    TransaccionArchivo(const TransaccionArchivo &) = delete;
    TransaccionArchivo &operator=(const TransaccionArchivo &) = delete;

    // How long a load waits for another writer before it gives up (ms).
    static constexpr int kEsperaBloqueo = 20 * 60 * 1000;
    // How long the first try waits before the step log says so (ms).
    static constexpr int kPrimeraEspera = 2000;

    // Before the check of a record.
    void iniciarRegistro();
    // After the record's last statement.
    void terminarRegistro();
    // Undoes every statement of the record since iniciarRegistro(); the
    // record may go on (its rejection is written after this).
    void deshacerRegistro();
    // A statement of the record failed: undoes the record when the error is
    // the record's own; throws FallaArchivo (after rolling the file back)
    // when it is a lock, a busy database or a lost connection.
    void fallaRegistro(const DbError &e);
    // Commits the file. Throws FallaArchivo.
    void confirmar();
    // Rolls the file back.
    void abandonar();
    // Rolls the file back and throws FallaArchivo.
    [[noreturn]] void fallar(const DbError &e);
    // In batches: a record's write (a batch, an update) that a later failed
    // statement must not undo.
    void escrituraHecha();

    // A batch whose end is read later (sent while the lines go on): its
    // savepoint is set before it is sent; terminarEnvio(true) keeps it as a
    // write of the file, false undoes it (its failure aborted the
    // transaction up to there). Where the engine takes no savepoints,
    // nothing is done.
    void iniciarEnvio();
    void terminarEnvio(bool hecho);

    // Runs f under a savepoint of its own where the engine needs one, so
    // that its failure undoes f alone and not what the record already
    // wrote. Rethrows what f throws.
    void protegido(const std::function<void()> &f);

    bool usaPuntos() const { return m_puntos; }
    bool abierta() const { return m_abierta; }

    // Before the first record: the file stores into a table whose triggers
    // make each insert journal its pages, kept in memory while it is open.
    void temporalesEnMemoria() { m_enMemoria = true; }

private:
    void abrir();
    void ejecutar(std::unique_ptr<SqlQuery> &sentencia, const QString &sql);

    const Database &m_db;
    std::function<void(const QString &)> m_aviso;
    const bool m_puntos;
    const bool m_porLotes;
    // Once the file failed, every later use throws again: a caller that
    // took the failure for a record's own must not open a new transaction.
    std::unique_ptr<DbError> m_falla;
    bool m_abierta = false;
    bool m_enMemoria = false;
    std::unique_ptr<TemporalesEnMemoria> m_temporales;
    bool m_enRegistro = false;
    // The last record's savepoint, released when the next record starts.
    bool m_porLiberar = false;
    std::unique_ptr<SqlQuery> m_crear, m_renovar, m_liberar, m_volver;
    std::unique_ptr<SqlQuery> m_crearEnvio, m_liberarEnvio, m_volverEnvio;
};

} // namespace norvane
