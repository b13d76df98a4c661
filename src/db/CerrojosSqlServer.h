#pragma once

#include "db/ProveedorCerrojos.h"

namespace norvane {

// SQL Server: a session application lock named by the kind and the key.
class CerrojosSqlServer final : public ProveedorCerrojos
{
public:
    std::unique_ptr<CerrojoRemision> cerrojo(const Database &db, const QString &clave, EspacioCerrojo espacio,
                                             ModoCerrojo modo) const override;
    using ProveedorCerrojos::cerrojo;

protected:
    // Those whose application lock another session holds, asked by
    // APPLOCK_TEST without taking it.
    QStringList buscarOcupadas(const Database &db, const QStringList &claves) const override;
};

} // namespace norvane
