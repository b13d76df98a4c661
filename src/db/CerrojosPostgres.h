#pragma once

#include "db/ProveedorCerrojos.h"

namespace norvane {

// PostgreSQL: a session advisory lock on a hash of the key, the kind its
// first number. A remission's holder also holds its key's bytes in shared
// locks, so that the others read which remissions are under load in the
// server's lock table.
class CerrojosPostgres final : public ProveedorCerrojos
{
public:
    // The first number of those locks for the kind: a statement may take the
    // same lock for its transaction (pg_advisory_xact_lock) on the key's
    // hashtext.
    static qint32 espacio(EspacioCerrojo espacio);

    std::unique_ptr<CerrojoRemision> cerrojo(const Database &db, const QString &clave, EspacioCerrojo espacio,
                                             ModoCerrojo modo) const override;
    using ProveedorCerrojos::cerrojo;
    // Whether another session holds any remission's lock: one read of the
    // lock table.
    std::optional<bool> algunaOcupada(const Database &db) const override;
    // As their holders tell them: one read of the lock table, and one more
    // when any is told.
    std::optional<QStringList> tomadas(const Database &db) const override;
    QString describirQuienTiene(const Database &db, const QString &clave, EspacioCerrojo espacio) const override;

protected:
    // Those another session holds: one read of the lock table.
    QStringList buscarOcupadas(const Database &db, const QStringList &claves) const override;
};

} // namespace norvane
