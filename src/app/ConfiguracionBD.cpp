/*
 * Carries the database choice between the settings and the set-up form. Consultar turns the
 * settings into form entries, CheckErrors judges what the operator typed, and Registrar tries the
 * entries by opening the database before it writes them to the settings file. The order matters:
 * Registrar does not repeat the checks of CheckErrors, so entries should pass them first. Problems
 * come back as messages for the caller to show; nothing here opens a window.
 */
#include "app/ConfiguracionBD.h"

#include "db/Instalacion.h"

#include "db/Database.h"
#include "db/OdbcPlatform.h"

#include <QDir>
#include <QFileInfo>

namespace norvane {

namespace {

// Offered in the ODBC box whenever the settings name no data source of their own.
const QString kFuenteDatosPorDefecto = QStringLiteral("Norvane");

// Pairs a critical message with the control to focus. The text is read as UTF-8 because the
// literals carry accents and «» quotes; the control names are plain ASCII.
ErrorEntrada error(const char *texto, const char *foco)
{
    return ErrorEntrada{Mensaje{Icono::Critico, kTituloMensajes, QString::fromUtf8(texto)},
                        QString::fromLatin1(foco)};
}

// Blanks alone count as empty, in line with the trimming Registrar does before it stores a value.
bool enBlanco(const QString &s)
{
    return s.trimmed().isEmpty();
}

} // namespace

Mensaje MensajeSinConfiguracion()
{
    return Mensaje{
        Icono::Critico, kTituloMensajes,
        QStringLiteral("No se encuentra el archivo Norvane.ini.  Es posible que la aplicación esté instalada "
                       "incorrectamente.  Por favor contacte al administrador del sistema.")};
}

Mensaje PreguntaConfigurar()
{
    return Mensaje{
        Icono::Pregunta, kTituloMensajes,
        QStringLiteral("La base de datos no se encuentra configurada correctamente.  Sin este parámetro es "
                       "imposible ejecutar la aplicación.  ¿Desea configurar la base de datos ahora?")};
}

Mensaje MensajeEleccionGuardada()
{
    return Mensaje{Icono::Informacion, kTituloMensajes,
                   QStringLiteral("La base de datos elegida quedó guardada en el archivo de configuración. El "
                                  "programa se cerrará ahora; al iniciarlo de nuevo usará la base de datos elegida.")};
}

// The option is chosen from the engine and from which settings are filled in. When SQLite or ODBC
// has neither a name nor a folder, opcion stays Ninguna and the form opens with nothing selected.
EntradaBD Consultar(const Configuracion &cfg)
{
    EntradaBD e;
    e.fuenteDatos = kFuenteDatosPorDefecto;
    const QString nombre = cfg.NombreDSN.trimmed();
    switch (cfg.motor) {
    case Motor::SQLite:
        // A name wins over a bare folder. With only rutaBD set, the file is taken to be norvane.db
        // inside it: a folder C:\Datos gives C:\Datos\norvane.db.
        if (!nombre.isEmpty()) {
            e.opcion = OpcionBD::Local;
            e.archivo = QDir::toNativeSeparators(cfg.rutaArchivoBD());
        } else if (!enBlanco(cfg.rutaBD)) {
            e.opcion = OpcionBD::Local;
            e.archivo =
                QDir::toNativeSeparators(QDir(cfg.rutaBD.trimmed()).filePath(QStringLiteral("norvane.db")));
        }
        break;
    // PostgreSQL is shown as Servidor even when its fields are empty, so the gaps are left for
    // CheckErrors to report.
    case Motor::PostgreSQL:
        e.opcion = OpcionBD::Servidor;
        e.servidor = cfg.servidor;
        e.puerto = cfg.puerto;
        e.baseDatos = nombre;
        e.usuarioServidor = cfg.UsuarioBD;
        e.claveServidor = cfg.ClaveBD;
        break;
    case Motor::ODBC:
        if (!nombre.isEmpty()) {
            e.opcion = OpcionBD::Odbc;
            e.fuenteDatos = nombre;
            e.usuarioOdbc = cfg.UsuarioBD;
            e.claveOdbc = cfg.ClaveBD;
        } else if (!enBlanco(cfg.rutaBD)) {
            // ODBC settings with a folder but no source name are read as an embedded file, so the
            // form shows Local, not Odbc.
            e.opcion = OpcionBD::Local;
            e.archivo =
                QDir::toNativeSeparators(QDir(cfg.rutaBD.trimmed()).filePath(QStringLiteral("norvane.db")));
        }
        break;
    }
    return e;
}

// Only the chosen option's fields are looked at, and the first failure returns, so the order of
// the checks is the order in which the operator is led through the boxes. Passwords and ports are
// not required.
ErrorEntrada CheckErrors(const EntradaBD &e)
{
    switch (e.opcion) {
    case OpcionBD::Ninguna:
        return error(
            "Debe seleccionar una opción entre «Local», «Servidor PostgreSQL» y «Origen de datos ODBC» "
            "para la base de datos",
            "optBdLocal");
    case OpcionBD::Local:
        if (enBlanco(e.archivo))
            return error("Debe seleccionar la ruta de la base de datos local", "cmdRutaBD");
        break;
    case OpcionBD::Servidor:
        if (enBlanco(e.servidor))
            return error("Debe seleccionar el servidor de base de datos", "cmbServidor");
        if (enBlanco(e.baseDatos))
            return error("Debe digitar el nombre de la base de datos", "txtBaseDatos");
        if (enBlanco(e.usuarioServidor))
            return error("Debe digitar el nombre del usuario con el que se conectará a la base de datos",
                         "txtUsuarioSqlServer");
        break;
    case OpcionBD::Odbc:
        if (enBlanco(e.fuenteDatos))
            return error("Debe seleccionar el origen de datos ODBC", "cmbFuenteDatos");
        // Without a driver the source must already exist on this workstation. With one, Registrar
        // tries to create the source, so its absence is no error here.
        if (enBlanco(e.controlador) && !fuentesDatosOdbc().contains(e.fuenteDatos.trimmed()))
            return error("Debe seleccionar el nombre del controlador que desea usar para conectarse",
                         "cmbControladorOdbc");
        break;
    }
    // An ErrorEntrada left at its defaults tells the caller that no rule was broken.
    return {};
}

// Judges the name only, not whether the file exists. suffix() takes what follows the last dot, and
// case is ignored: "datos.norte.DB" gives "db" and passes, while "norvane" gives an empty suffix
// and is refused.
Mensaje ValidarArchivoLocal(const QString &ruta)
{
    const QString sufijo = QFileInfo(ruta).suffix().toLower();
    if (sufijo == QLatin1String("db") || sufijo == QLatin1String("sqlite") ||
        sufijo == QLatin1String("sqlite3"))
        return {};
    return Mensaje{Icono::Critico, kTituloMensajes, QStringLiteral("Nombre de archivo inválido")};
}

// For source Norvane, server srv and port 5432 the list is DSN=Norvane, Servername=srv,
// Server=srv, Port=5432. Blank fields and a port of 0 add nothing. The user and password are not
// among the attributes; Registrar keeps them in the settings.
QStringList atributosFuenteDatos(const EntradaBD &e)
{
    QStringList a{QStringLiteral("DSN=") + e.fuenteDatos.trimmed()};
    // Drivers name the server differently; each ignores the key it lacks.
    if (!enBlanco(e.servidorOdbc)) {
        a << QStringLiteral("Servername=") + e.servidorOdbc.trimmed();
        a << QStringLiteral("Server=") + e.servidorOdbc.trimmed();
    }
    if (e.puertoOdbc > 0)
        a << QStringLiteral("Port=") + QString::number(e.puertoOdbc);
    if (!enBlanco(e.baseDatosOdbc))
        a << QStringLiteral("Database=") + e.baseDatosOdbc.trimmed();
    return a;
}

// Works in three steps: fill a copy of the settings, open the database with it, then replace cfg
// and write the file. A return before the last step leaves cfg untouched.
bool Registrar(const EntradaBD &e, Configuracion &cfg, const QString &rutaIni, QStringList *avisos,
               const AbrirBase &abrir)
{
    // avisos may be null; the problem is then dropped and only the false result tells of it.
    auto avisar = [&](const QString &t) {
        if (avisos)
            *avisos << t;
    };
    // The entries are tried on a copy: settings that do not open a database
    // are never written over ones that may.
    Configuracion nueva = cfg;
    switch (e.opcion) {
    // Returns without a notice; CheckErrors is where this case has its message.
    case OpcionBD::Ninguna:
        return false;
    case OpcionBD::Local: {
        const QFileInfo f(QDir::fromNativeSeparators(e.archivo.trimmed()));
        // SQLite can create a missing file but not a missing folder, so the folder has to be there
        // before the database is opened.
        QDir().mkpath(f.absolutePath());
        nueva.motor = Motor::SQLite;
        // The path is stored in two parts: C:\Datos\salud.db becomes the name salud.db and the
        // folder C:\Datos, which Consultar joins again.
        nueva.NombreDSN = f.fileName();
        nueva.rutaBD = QDir::toNativeSeparators(f.absolutePath());
        // The server fields are emptied so that an earlier server's address and credentials do not
        // stay in the settings of an embedded file.
        nueva.servidor.clear();
        nueva.puerto = 0;
        nueva.UsuarioBD.clear();
        nueva.ClaveBD.clear();
        break;
    }
    case OpcionBD::Servidor:
        nueva.motor = Motor::PostgreSQL;
        nueva.NombreDSN = e.baseDatos.trimmed();
        nueva.servidor = e.servidor.trimmed();
        nueva.puerto = e.puerto;
        nueva.UsuarioBD = e.usuarioServidor.trimmed();
        nueva.ClaveBD = e.claveServidor.trimmed();
        break;
    case OpcionBD::Odbc: {
        // A blank driver means an existing source is to be used, and nothing is created.
        if (!enBlanco(e.controlador)) {
            QString falla;
            const QStringList atributos = atributosFuenteDatos(e);
            // A system data source where the installation allows it, else
            // one of this user's.
            if (!crearFuenteDatosOdbc(e.controlador.trimmed(), atributos, true, &falla) &&
                !crearFuenteDatosOdbc(e.controlador.trimmed(), atributos, false, &falla))
                avisar(falla);
        }
        // A source that could not be created does not stop the save: the notice is given, and the
        // opening below decides.
        nueva.motor = Motor::ODBC;
        nueva.NombreDSN = e.fuenteDatos.trimmed();
        nueva.servidor.clear();
        nueva.puerto = 0;
        nueva.UsuarioBD = e.usuarioOdbc.trimmed();
        nueva.ClaveBD = e.claveOdbc.trimmed();
        break;
    }
    }
    // Opening also builds the schema and the code tables of a new embedded
    // file or of an empty server database.
    const bool local = e.opcion == OpcionBD::Local;
    const BaseAbierta b = abrir ? abrir(nueva, local) : AbrirYActualizar(nueva, local);
    // The operator stopped the upgrade, so the result is false with no notice.
    if (b.cancelada)
        return false;
    if (!b.db) {
        // A database that does not open is named with its cause, as at start-up.
        avisar(b.mensaje);
        return false;
    }
    // From here cfg holds the new settings, also when writing the file fails and the result is
    // false.
    cfg = nueva;
    if (!GuardarConexion(cfg, rutaIni)) {
        avisar(QStringLiteral("No se pudo escribir el archivo de configuración ") +
               QDir::toNativeSeparators(rutaIni));
        return false;
    }
    return true;
}

// Uses Database::abrir directly, without the upgrade step Registrar runs by default, and reduces
// the outcome to yes or no with no cause given.
bool ValidarConexion(const Configuracion &cfg)
{
    return Database::abrir(ParametrosConexion::desde(cfg)).db != nullptr;
}

} // namespace norvane
