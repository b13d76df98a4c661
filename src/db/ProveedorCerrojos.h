#pragma once

#include "db/CerrojoRemision.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

namespace norvane {

class Database;

// The locks of one engine: it takes a remission's lock (or another kind's),
// each holder telling its key beside it where the engine lets the others
// read it, and answers which remissions are under load without taking any.
// Each dialect makes the one of its engine (Dialect::cerrojos); an engine
// that offers no lock (Oracle) gets this one, whose locks are always taken.
class ProveedorCerrojos
{
public:
    virtual ~ProveedorCerrojos() = default;

    // The lock of that kind by its key, exclusive or shared.
    virtual std::unique_ptr<CerrojoRemision> cerrojo(const Database &db, const QString &clave,
                                                     EspacioCerrojo espacio, ModoCerrojo modo) const;
    // The exclusive one.
    std::unique_ptr<CerrojoRemision> cerrojo(const Database &db, const QString &clave, EspacioCerrojo espacio) const;
    // The lock of one remission while a load works on it.
    std::unique_ptr<CerrojoRemision> cerrojoRemision(const Database &db, const QString &clave) const;

    // True when a load holds the remission's lock now (ocupadas). Throws
    // DbError.
    bool ocupada(const Database &db, const QString &clave) const;
    // Those of the keys whose lock a load holds now, as given. A look never
    // takes a lock: each engine with locks asks without taking them
    // (PostgreSQL its lock table, SQL Server APPLOCK_TEST, SQLite the
    // system); here, for an engine without locks, each is tried and given
    // back. Throws DbError.
    QStringList ocupadas(const Database &db, const QStringList &claves) const;
    // Whether a load holds any remission's lock now, in one question where
    // the engine's locks answer it; unknown elsewhere. Inside a reading
    // (LecturaConsistente) its state is fixed by then. Throws DbError.
    virtual std::optional<bool> algunaOcupada(const Database &db) const;
    // The keys of every remission whose lock a load holds now (trimmed,
    // upper case, sorted), rows stored or not: each holder tells its key
    // beside its lock, and they are read at once, however many remissions
    // are stored. Unknown where the engine cannot tell. A holder of an
    // older build tells none. Throws DbError.
    virtual std::optional<QStringList> tomadas(const Database &db) const;
    // Who holds the lock of that kind by its key, for the operator (as
    // describirSesiones says it); empty where the engine cannot tell or
    // none does. Throws DbError.
    virtual QString describirQuienTiene(const Database &db, const QString &clave, EspacioCerrojo espacio) const;

    // For the engines' forms. What a lock's failure is said under.
    static constexpr const char *kContexto = "bloqueo de la remisión";
    // Holders tell their keys in kRanuras slots of kBytesNombre bytes;
    // longer keys are not told.
    static constexpr int kRanuras = 64;
    static constexpr int kBytesNombre = 64;
    // The key as every workstation writes it: trimmed, upper case.
    static QString normalizada(const QString &clave);
    // The key told in `bytes`, up to the first zero.
    static QString claveDeBytes(const QByteArray &bytes);

protected:
    // ocupadas of a list that is not empty.
    virtual QStringList buscarOcupadas(const Database &db, const QStringList &claves) const;
};

} // namespace norvane
