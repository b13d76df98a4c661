#pragma once

#include "db/ProveedorCerrojos.h"

namespace norvane {

// SQLite: a byte, chosen by a hash of the key, of the file "<database>-cargue"
// beside the database file, locked by the operating system: a remission's
// below 2^31, the invoices' above. Only a load takes it: a look asks the
// system whether it is held. A remission's holder writes its key in a slot
// of the file, so that the others can tell which remissions are under load.
class CerrojosSqlite final : public ProveedorCerrojos
{
public:
    std::unique_ptr<CerrojoRemision> cerrojo(const Database &db, const QString &clave, EspacioCerrojo espacio,
                                             ModoCerrojo modo) const override;
    using ProveedorCerrojos::cerrojo;
    // Whether another opening of the lock file, in any process, holds a
    // remission's byte; unknown where the system cannot tell (CerrojoArchivo).
    std::optional<bool> algunaOcupada(const Database &db) const override;
    // Those another opening of the lock file holds, as their holders wrote
    // them; unknown where the system cannot tell.
    std::optional<QStringList> tomadas(const Database &db) const override;

protected:
    // Those whose byte another opening of the lock file holds, looked at
    // without taking it, nor a slot (a look never makes another look see a
    // load), and whose holder tells that key or none.
    QStringList buscarOcupadas(const Database &db, const QStringList &claves) const override;
};

} // namespace norvane
