#pragma once

#include <QString>

namespace norvane {

// How the database is reached. A settings file without an engine names an
// ODBC data source, as the original installations did.
enum class Motor { ODBC, SQLite, PostgreSQL };

QString nombreMotor(Motor m);          // "ODBC", "SQLite", "PostgreSQL"
Motor motorDesdeTexto(const QString &t); // unknown text -> ODBC

// What the settings file holds for one installation.
struct Configuracion
{
    // [ODBC]
    QString NombreDSN;              // DBName: data source, database name or embedded file name
    QString UsuarioBD;              // UserNameBD
    QString ClaveBD;                // PasswordBD (may stay empty)
    int TiempoEsperaConsulta = 60;  // QueryTimeout, seconds
    Motor motor = Motor::ODBC;      // Motor
    QString servidor;               // Servidor: PostgreSQL host
    int puerto = 0;                 // Puerto: PostgreSQL port (0 = default)
    // [Main]
    QString MunicipioUso;           // CodCiudad
    QString rutaBD;                 // PathDB: folder of the embedded database file
    QString dirDatos;               // DirDatos: data directory (empty = default)
    // [Entidad]: the health authority running the installation
    QString CodEntidad;
    QString NombreEntidad;
    QString LogoEntidad;

    // The embedded database file: PathDB joined with DBName.
    QString rutaArchivoBD() const;
    // The data directory in use: DirDatos or the platform default.
    QString directorioDatos() const;
};

// Reads the settings file into cfg with the rules of the profile file: each
// value is the text before its first ";", or the whole value when it has no
// ";", trimmed; a value longer than the read buffer holds is not taken;
// "BAD" and a missing key read as empty; an unusable QueryTimeout is written
// back as "60;". Never fails.
void LeerConfiguracion(Configuracion &cfg, const QString &rutaIni);

// Writes the data-source keys and the engine (set-up form and first start).
// Returns false when the file cannot be written.
bool GuardarConexion(const Configuracion &cfg, const QString &rutaIni);

// Settings of a fresh installation: the embedded database norvane.db in the
// data directory.
Configuracion ConfiguracionInicial(const QString &dirDatos);

} // namespace norvane
