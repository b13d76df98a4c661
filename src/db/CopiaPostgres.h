#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <span>

namespace norvane {

class Database;

// Rows for one PostgreSQL table sent in bulk: COPY ... FROM STDIN (text
// format) into a temporary staging table of the connection, then one
// INSERT ... SELECT into the table, straight through libpq on the Qt
// connection's own handle. The staging table takes the types of the table's
// columns, so each value is read by the same input function as when it is
// bound; it is emptied after every write.
//
// It runs inside the caller's transaction (and savepoint): a failed write
// throws DbError with the server's SQLSTATE and leaves the connection ready
// for Qt's next statement, so that rolling back to the savepoint undoes it.
//
// Only PostgreSQL connections of a build with libpq get one.
class CopiaPostgres
{
public:
    // columnas: the table's columns the rows' values go to, in order.
    // destino: the columns the insert fills; seleccion: one expression for
    // each, over the staging's columns (the names of `columnas`; the row is
    // kAliasCopiada). `antes`: a statement run just before each insert, in
    // the same message.
    // `con`: WITH clauses that put before the insert a set named
    // kAliasCopiada over the staging table (tablaTemporal()), which the
    // insert then reads in the order of `orden`. Names and expressions are
    // the program's own, never outside text. nullptr when the connection
    // cannot copy (another engine, no libpq, not UTF-8).
    static std::unique_ptr<CopiaPostgres> crear(const Database &db, const QString &tabla, const QStringList &columnas,
                                                const QStringList &destino, const QStringList &seleccion,
                                                const QString &antes = {}, const QString &con = {},
                                                const QString &orden = {});
    static inline const QString kAliasCopiada = QStringLiteral("Copiada");
    static QString tablaTemporal(const QString &tabla);
    ~CopiaPostgres();
    CopiaPostgres(const CopiaPostgres &) = delete;
    CopiaPostgres &operator=(const CopiaPostgres &) = delete;

    // Writes the rows (one value per column of `columnas` each). False,
    // with nothing sent, when a value is of a kind the copy does not carry
    // as a bound value would go: the caller writes those rows its own way.
    // Throws DbError when the server refuses the copy or the insert.
    bool escribir(std::span<const QVariantList *const> filas);
    // As escribir, but the insert into the table is only sent: the server
    // stores the rows while the caller goes on. Until terminar() nothing
    // else may use the connection (Database::ponerEnCurso). Throws DbError
    // when the server refuses the copy into the staging table.
    bool enviar(std::span<const QVariantList *const> filas);
    // Reads the end of the insert sent: throws DbError when the server
    // refused it (the transaction is then aborted up to the caller's
    // savepoint).
    void terminar();
    // Forgets the insert sent (the transaction is being rolled back).
    void descartar() noexcept;
    bool enviado() const;

    // Batches this process sent to the server through COPY, and of those
    // the ones whose insert was not waited for (tests show the path).
    static qint64 lotesEnviados();
    static qint64 lotesSinEspera();
    // Whether this build carries libpq.
    static bool disponible();

private:
    struct Estado;
    explicit CopiaPostgres(std::unique_ptr<Estado> e);
    std::unique_ptr<Estado> d;
};

} // namespace norvane
