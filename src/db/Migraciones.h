#pragma once

#include "db/Database.h"
#include "db/Schema.h"

#include <QList>
#include <QString>
#include <functional>

namespace norvane {

// What a migration step may do: create tables and indexes, add columns, run
// statements written once for every engine, seed code tables.
class ContextoMigracion
{
public:
    // `cancelada` true stops the step before its next statement (DbError:
    // the step is undone).
    explicit ContextoMigracion(const Database &db, std::function<void(const QString &)> avance = {},
                               std::function<bool()> cancelada = {})
        : m_db(db), m_avance(std::move(avance)), m_cancelada(std::move(cancelada))
    {
    }

    const Database &db() const { return m_db; }
    const Dialect &dialecto() const { return m_db.dialecto(); }

    void crearTabla(const Tabla &t) const;
    void crearIndice(const QString &tabla, const Indice &i) const;
    void agregarColumna(const QString &tabla, const Columna &c) const;
    void ejecutar(const QString &sql, const QVariantList &valores = {}) const;
    // Tells the operator what a long step is doing.
    void avisar(const QString &texto) const
    {
        if (m_avance)
            m_avance(texto);
    }

    // Throws DbError when the upgrade was asked to stop.
    void seguir() const;

private:
    const Database &m_db;
    std::function<void(const QString &)> m_avance;
    std::function<bool()> m_cancelada;
};

// One forward step of the schema, applied once per database in list order
// and recorded by its id in Version_Esquema. Ids never change once shipped.
struct Migracion
{
    QString id;          // "0001_base", ...
    QString descripcion;
    std::function<void(ContextoMigracion &)> aplicar;
    bool esSemilla = false; // fills code tables; tests may leave these out
};

// The migrations the program ships, in order.
const QList<Migracion> &migracionesDelSistema();

struct ResultadoMigracion
{
    bool ok = true;
    QString error;            // Spanish text naming the failed migration
    QStringList aplicadas;
    bool baseNueva = false;   // no migration had been applied before
    bool cancelada = false;   // stopped because `cancelada` asked it to
};

struct OpcionesMigracion
{
    bool omitirSemillas = false;
    // Hears which step runs and what a long one is doing (a table being
    // rewritten), and that the upgrade waits for another workstation's.
    std::function<void(const QString &)> avance;
    // Asked before each step: true stops the upgrade there, every step
    // already applied kept. A step or a wait in progress is stopped too,
    // the step undone: where the engine cancels a statement, by cancelling
    // the connection's statement; elsewhere (SQLite) between its statements,
    // before it is recorded at the latest, and in the wait for the write
    // lock.
    std::function<bool()> cancelada;
};

// Applies the pending migrations, each in its own transaction: a failure
// stops there and leaves the database as that migration found it. Neither
// the steps nor the wait for another workstation's upgrade are cut by the
// connection's statement time-out, which holds again for what follows.
ResultadoMigracion ActualizarEsquema(const Database &db, const QList<Migracion> &lista = migracionesDelSistema(),
                                     const OpcionesMigracion &opciones = {});

// Ids already applied to this database.
QStringList migracionesAplicadas(const Database &db);

// A fingerprint of what the migrations build (ids, the resulting schema and
// the seed files), used to reuse prepared databases in tests.
QString huellaEsquema(const QList<Migracion> &lista = migracionesDelSistema());

} // namespace norvane
