#pragma once

#include <QString>
#include <functional>

namespace norvane {

class Database;

// Opens a transaction that takes the write lock at once where the engine
// has one to take (SQLite: BEGIN IMMEDIATE), so that a writer sharing the
// database is waited for instead of failing half-way. The first
// `primeraEspera` ms are waited in silence; past them alEsperar runs once
// and the wait goes on up to `espera` ms, which the connection keeps for
// its later statements. Elsewhere the driver's own begin. Throws DbError.
void iniciarEscritura(const Database &db, const std::function<void()> &alEsperar, int primeraEspera, int espera);

// As iniciarEscritura, for work an operator may stop (the start-up's
// schema upgrade): where the engine takes the write lock up front, it waits
// for it as long as another writer holds it, in slices of kTramo ms so that
// `cancelada` is asked between them; alEsperar runs once, when the first
// slice was not enough. cancelada() true ends the wait: DbError, nothing
// begun. Elsewhere the driver's own begin.
void iniciarEscrituraCancelable(const Database &db, const std::function<void()> &alEsperar,
                                const std::function<bool()> &cancelada);

// Runs `escritura` in a write transaction of its own and commits it, so
// that a write that waits for another writer says so: alEsperar runs once
// when the first TransaccionEscritura::kPrimeraEspera ms were not enough
// (SQLite: to take the write lock; PostgreSQL: any lock a statement
// needs), and the wait goes on up to kEspera. Where a statement's wait ran
// out, the transaction is rolled back and `escritura` runs again: it must
// change nothing but the database (or only what it sets again) before the
// commit. Throws DbError (rolled back).
void escribirConEspera(const Database &db, const std::function<void()> &alEsperar, const char *contexto,
                       const std::function<void()> &escritura);

// Runs `sentencias` inside the open transaction of a writer that already
// holds what the engine locks up front, under a savepoint of their own:
// they wait at most kPrimeraEspera for a lock another session holds (a row
// another load changed and has not committed); past it they are undone,
// alEsperar runs and they run again waiting up to kEspera. So they must
// change nothing but the database before they end. Where the engine takes
// the write lock when the transaction opens (SQLite), they just run.
// Throws DbError (their work undone).
void enTransaccionConEspera(const Database &db, const std::function<void()> &alEsperar,
                            const std::function<void()> &sentencias);

// A write transaction (iniciarEscritura) that rolls back unless confirmed.
class TransaccionEscritura
{
public:
    // How long a step waits for another writer before it gives up (ms).
    static constexpr int kEspera = 20 * 60 * 1000;
    // How long it waits before it says so (ms).
    static constexpr int kPrimeraEspera = 2000;

    // The slice of a wait that can be stopped (iniciarEscrituraCancelable).
    static constexpr int kTramo = 250;

    TransaccionEscritura(const Database &db, const std::function<void()> &alEsperar, const char *contexto);
    // Opened by iniciarEscrituraCancelable.
    TransaccionEscritura(const Database &db, const std::function<void()> &alEsperar,
                         const std::function<bool()> &cancelada, const char *contexto);
    ~TransaccionEscritura();
    TransaccionEscritura(const TransaccionEscritura &) = delete;
    TransaccionEscritura &operator=(const TransaccionEscritura &) = delete;

    // Throws DbError (the transaction rolled back).
    void confirmar();

private:
    const Database &m_db;
    QString m_contexto;
    bool m_activa = false;
};

} // namespace norvane
