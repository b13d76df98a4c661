#pragma once

#include <QString>
#include <memory>

namespace norvane {

class Database;

// The lock a load holds on one remission (provider code and remission
// number, as one key) for as long as it works on it, so that two
// workstations never load the same remission at once. The database or the
// operating system holds it for the connection or the process: it dies with
// them and no crash leaves it behind. Keys compare without regard to letter
// case. Each engine's form comes from its dialect (Dialect::cerrojoRemision).
class CerrojoRemision
{
public:
    virtual ~CerrojoRemision() = default;
    // Takes the lock without waiting: false when another load holds it.
    // Throws DbError when it cannot be asked.
    virtual bool intentar() = 0;
    // Gives it back (also when the object goes).
    virtual void liberar() = 0;

    // True when a load holds the remission's lock now: taken and given back
    // at once. Throws DbError.
    static bool ocupada(const Database &db, const QString &clave);
};

// The engines' forms, for the dialects.
// PostgreSQL: a session advisory lock on a hash of the key.
std::unique_ptr<CerrojoRemision> cerrojoSesionPostgres(const Database &db, const QString &clave);
// SQL Server: a session application lock named by the key.
std::unique_ptr<CerrojoRemision> cerrojoAplicacionSqlServer(const Database &db, const QString &clave);
// SQLite: a byte, chosen by a hash of the key, of the file "<database>-cargue"
// beside the database file, locked by the operating system.
std::unique_ptr<CerrojoRemision> cerrojoArchivoSqlite(const Database &db, const QString &clave);
// Engines that offer none: always taken.
std::unique_ptr<CerrojoRemision> cerrojoNulo();

} // namespace norvane
