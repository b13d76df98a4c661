#pragma once

#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

namespace norvane {

class Database;
class MonitorProceso;

// What a lock's key names. Each kind has keys of its own: a key of one
// never meets the same key of another.
enum class EspacioCerrojo : quint8 {
    Remision, // provider code and remission number: a load of it
    Facturas, // a load storing its invoices (one at a time across workstations)
};

// Whether a lock excludes every other holder of its key, or only an
// exclusive one: shared holders of a key run beside each other.
enum class ModoCerrojo : quint8 { Exclusivo, Compartido };

// The lock a load holds on one remission (provider code and remission
// number, as one key) for as long as it works on it, so that two
// workstations never load the same remission at once; the same machinery
// serves the other kinds of EspacioCerrojo. The database or the operating
// system holds it for the connection or the process: it dies with them and
// no crash leaves it behind. Keys compare without regard to letter case.
// Each engine's form comes from its dialect (Dialect::cerrojo).
class CerrojoRemision
{
public:
    virtual ~CerrojoRemision() = default;
    // Takes the lock without waiting: false when another load holds it.
    // Throws DbError when it cannot be asked.
    virtual bool intentar() = 0;
    // Gives it back (also when the object goes).
    virtual void liberar() = 0;

    // Takes the lock, waiting while another holds it: the step log gets
    // `aviso` once (none when empty), the interface runs, and every 100 ms
    // it asks again. False, nothing held, when the operator cancels
    // meanwhile. Throws DbError.
    bool esperar(MonitorProceso &monitor, const QString &aviso = {});

    // True when a load holds the remission's lock now (ocupadas). Throws
    // DbError.
    static bool ocupada(const Database &db, const QString &clave);
    // Those of the keys whose lock a load holds now, as given: on a server,
    // one question to its lock table for all of them. Throws DbError.
    static QStringList ocupadas(const Database &db, const QStringList &claves);
    // Whether a load holds any remission's lock now, in one question where
    // the engine's locks answer it; unknown elsewhere. Inside a
    // reading (LecturaConsistente) its state is fixed by then. Throws
    // DbError.
    static std::optional<bool> algunaOcupada(const Database &db);
    // The keys of every remission whose lock a load holds now (trimmed,
    // upper case, sorted), rows stored or not: each holder tells its key
    // beside its lock, and they are read at once, however many remissions
    // are stored. Unknown where the engine cannot tell. A holder of an
    // older build tells none. Throws DbError.
    static std::optional<QStringList> tomadas(const Database &db);
};

// The engines' forms, for the dialects.
// PostgreSQL: a session advisory lock on a hash of the key, the kind its
// first number.
std::unique_ptr<CerrojoRemision> cerrojoSesionPostgres(const Database &db, const QString &clave,
                                                       EspacioCerrojo espacio, ModoCerrojo modo);
// The first number of those locks for the kind: a statement may take the
// same lock for its transaction (pg_advisory_xact_lock) on the key's
// hashtext.
qint32 espacioCerrojoPostgres(EspacioCerrojo espacio);
// Of the remission keys, those whose lock another session holds: one read
// of the server's lock table.
QStringList remisionesOcupadasPostgres(const Database &db, const QStringList &claves);
// Whether another session holds any remission's lock: one read of it.
bool algunaRemisionOcupadaPostgres(const Database &db);
// The remissions another session holds, as their holders tell them: one
// read of the lock table, and one more when any is told.
std::optional<QStringList> remisionesTomadasPostgres(const Database &db);
// Those another opening of the lock file holds, as their holders wrote
// them; unknown where the system cannot tell (CerrojoArchivo).
std::optional<QStringList> remisionesTomadasSqlite(const Database &db);
// Of the remission keys, those whose byte another opening of the lock file
// holds, looked at without taking it, nor a slot (a look never makes
// another look see a load), and whose holder tells that key or none.
QStringList remisionesOcupadasSqlite(const Database &db, const QStringList &claves);
// SQLite: whether another opening of the lock file, in any process, holds a
// remission's byte; unknown where the system cannot tell (CerrojoArchivo).
std::optional<bool> algunaRemisionOcupadaSqlite(const Database &db);
// SQL Server: a session application lock named by the kind and the key.
std::unique_ptr<CerrojoRemision> cerrojoAplicacionSqlServer(const Database &db, const QString &clave,
                                                            EspacioCerrojo espacio, ModoCerrojo modo);
// SQLite: a byte, chosen by a hash of the key, of the file "<database>-cargue"
// beside the database file, locked by the operating system: a remission's
// below 2^31, the invoices' above. Only a load takes it: a look asks the
// system whether it is held.
std::unique_ptr<CerrojoRemision> cerrojoArchivoSqlite(const Database &db, const QString &clave,
                                                      EspacioCerrojo espacio, ModoCerrojo modo);
// Of the remission keys, those whose application lock another session
// holds, asked by APPLOCK_TEST without taking it.
QStringList remisionesOcupadasSqlServer(const Database &db, const QStringList &claves);
// Engines that offer none: always taken.
std::unique_ptr<CerrojoRemision> cerrojoNulo();

} // namespace norvane
