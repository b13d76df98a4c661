#pragma once

#include "ui/Mensaje.h"
#include "common/Configuracion.h"
#include "db/Instalacion.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace norvane {

// The engine chosen in the database set-up form.
enum class OpcionBD { Ninguna, Local, Servidor, Odbc };

// What the set-up form holds, option by option.
struct EntradaBD
{
    OpcionBD opcion = OpcionBD::Ninguna;
    // Local: the embedded database file
    QString archivo;
    // Servidor: a PostgreSQL server
    QString servidor;
    int puerto = 0;
    QString baseDatos;
    QString usuarioServidor;
    QString claveServidor;
    // Odbc: a data source, created with the driver when one is chosen
    QString fuenteDatos;
    QString controlador;
    QString servidorOdbc;
    int puertoOdbc = 0;
    QString baseDatosOdbc;
    QString usuarioOdbc;
    QString claveOdbc;
};

// "No se encuentra el archivo Norvane.ini. ..." (the program ends after it).
Mensaje MensajeSinConfiguracion();
// The close question of the form when the data source does not open.
Mensaje PreguntaConfigurar();
// Said when the form has saved a choice, before it closes: the program ends
// there, and the next start opens the database chosen.
Mensaje MensajeEleccionGuardada();

// The entries the form opens with, read back from the settings.
EntradaBD Consultar(const Configuracion &cfg);

// The first rule the entries break, with the control to focus.
ErrorEntrada CheckErrors(const EntradaBD &e);

// A file chosen for the embedded database: an empty message when it will do.
Mensaje ValidarArchivoLocal(const QString &ruta);

// The attributes of the data source the ODBC option creates.
QStringList atributosFuenteDatos(const EntradaBD &e);

// Saves the entries: creates the ODBC data source when a driver was chosen,
// opens the database they name (building the schema of a new one) and only
// then writes the settings file. cfg receives the new settings. False when
// the database does not open: the settings file and cfg are left as they
// were. The problems met (the operator is told them) go to avisos: a database
// that does not open, with its server, port, database and cause.
// `abrir` opens and upgrades the database the entries name (crearArchivo:
// the embedded file may be created); empty: AbrirYActualizar. An upgrade the
// operator stopped is no problem to be told.
using AbrirBase = std::function<BaseAbierta(const Configuracion &cfg, bool crearArchivo)>;
bool Registrar(const EntradaBD &e, Configuracion &cfg, const QString &rutaIni, QStringList *avisos,
               const AbrirBase &abrir = {});

// True when the configured database opens.
bool ValidarConexion(const Configuracion &cfg);

} // namespace norvane
