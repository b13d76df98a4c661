#pragma once

#include "common/Configuracion.h"
#include "db/Database.h"
#include "db/Migraciones.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace norvane {

struct ResultadoInstalacion
{
    bool ok = true;
    bool nueva = false; // this call wrote the settings file and set up the database
    QString rutaBase;   // the embedded database file, when nueva
    QString error;      // Spanish text for the operator when ok is false
    // The settings file leads to where the database would be made: nothing
    // was made, and the start cannot go on (error says why and what to do).
    bool terminar = false;
};

// First start of a fresh installation. Call it before reading the settings.
// When the settings file `rutaIni` does not exist: creates `dirDatos` (empty:
// the platform's default data directory), creates there the embedded SQLite
// database "norvane.db" with the whole schema and the code tables, and only
// then writes the settings file naming it (ConfiguracionInicial). A failure
// leaves no settings file and no half-built database, so the next start tries
// again. A settings path whose links lead to where the database goes is
// refused first (terminar). When the settings file exists it does nothing:
// reading it and connecting (AbrirYActualizar) then give the connection's own
// messages.
ResultadoInstalacion PrepararInstalacion(const QString &rutaIni, const QString &dirDatos = {});

// Every start, after the settings are read: the data folder becomes
// owner-only (0700), and so do (0600) the embedded database with its
// companion files and the settings file, where they are the operator's own
// and others could read them (an installation older than these
// permissions). One line per change, for the program's log.
QStringList AjustarPermisos(const QString &rutaIni, const Configuracion &cfg);

struct BaseAbierta
{
    std::unique_ptr<Database> db;
    // Connection failure (then `mensaje` is mensajeFalla(falla) and the
    // database it tried, with the driver's cause): the caller
    // shows it and, for NoConfigurada, the database set-up form.
    FallaConexion falla = FallaConexion::Ninguna;
    // A schema upgrade failed: the start must stop; the database stays as
    // the failed step found it.
    bool fallaEsquema = false;
    QString mensaje;       // Spanish text for the operator when db is null
    QString conexion;      // connection failure: DatosDeConexion, the tail of mensaje
    QString detalle;       // driver text, for the log
    QStringList aplicadas; // migrations applied by this start
    bool cancelada = false; // the upgrade stopped because it was asked to
};

// Every start: opens the database the settings name and applies the pending
// migrations (on a new, empty server database that builds the schema and the
// code tables). With crearArchivo, a missing embedded database file is
// created (and removed again if its schema cannot be built).
// `avance` hears which upgrade step runs and what a long one is doing, and
// that the start waits for another workstation's upgrade.
BaseAbierta AbrirYActualizar(const Configuracion &cfg, bool crearArchivo = false,
                             const std::function<void(const QString &)> &avance = {});
// The same with the steps to apply, every option of the upgrade, and
// `abierta` told of the connection before the upgrade begins.
BaseAbierta AbrirYActualizar(const Configuracion &cfg, bool crearArchivo, const QList<Migracion> &lista,
                             const OpcionesMigracion &opciones,
                             const std::function<void(const Database &)> &abierta = {});

} // namespace norvane
