#pragma once

#include <QString>
#include <functional>
#include <memory>

namespace norvane {

class Database;
class SqlQuery;

// The transaction of one data file of a load: opened before its first
// record, committed every `registrosPorLote` records and at the end, so that
// a long file neither holds one huge transaction nor commits row by row.
//
// Each record runs under a savepoint where the engine needs one
// (Dialect::fallaAnulaTransaccion): a statement of the record that fails
// is undone with deshacerRegistro() and the file goes on with the records
// already written intact. Where a failed statement undoes only itself, no
// savepoint is taken and deshacerRegistro() has nothing to do.
//
// Leaving the scope (cancel, an exception) commits what was done: a load
// keeps the records it has already read.
class TransaccionArchivo
{
public:
    explicit TransaccionArchivo(const Database &db, int registrosPorLote = kRegistrosPorLote);
    ~TransaccionArchivo();
    TransaccionArchivo(const TransaccionArchivo &) = delete;
    TransaccionArchivo &operator=(const TransaccionArchivo &) = delete;

    static constexpr int kRegistrosPorLote = 5000;

    // Before the check of a record.
    void iniciarRegistro();
    // After the record's last statement; commits when the batch is full.
    void terminarRegistro();
    // Undoes every statement of the record since iniciarRegistro(); the
    // record may go on (its rejection is written after this).
    void deshacerRegistro();
    // Commits now. Throws DbError.
    void confirmar();

    // Runs f under a savepoint of its own where the engine needs one, so
    // that its failure undoes f alone and not what the record already
    // wrote. Rethrows what f throws.
    void protegido(const std::function<void()> &f);

    // Records committed so far.
    qint64 confirmados() const { return m_confirmados; }
    bool usaPuntos() const { return m_puntos; }

private:
    void abrir();
    void ejecutar(std::unique_ptr<SqlQuery> &sentencia, const QString &sql);

    const Database &m_db;
    const int m_porLote;
    const bool m_puntos;
    bool m_abierta = false;
    bool m_enRegistro = false;
    // The last record's savepoint, released when the next record starts.
    bool m_porLiberar = false;
    int m_enLote = 0;
    qint64 m_confirmados = 0;
    std::unique_ptr<SqlQuery> m_crear, m_renovar, m_liberar, m_volver;
};

} // namespace norvane
