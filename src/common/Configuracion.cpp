/*
 * Loads one installation's settings from the profile file into a Configuracion and writes the
 * connection part back. Values pass through valorClave, which applies the ";" and buffer rules,
 * and then through leerTexto for texts or comoEntero for numbers. LeerConfiguracion can itself
 * write to the file, when QueryTimeout is unusable. The path methods work from the current fields
 * at each call, so they follow later changes to cfg.
 */
#include "common/Configuracion.h"

#include "common/IniFile.h"
#include "common/SystemPaths.h"

#include <QDir>
#include <cmath>

namespace norvane {

namespace {

// Ends in ";" so that a missing key takes the same way as a terminated value: valorClave cuts it
// to "BAD", which leerTexto turns into an empty text and comoEntero refuses.
const QString kBad = QStringLiteral("BAD;");

// The value of a key: the text before its first ";", or the whole text when
// it holds none (offices write the keys by hand, often without it), trimmed.
// A value too long for the read buffer is not taken rather than taken cut:
// nullopt.
std::optional<QString> valorClave(const IniFile &ini, const QString &section, const QString &key,
                                  int buffer = 80, QString *raw = nullptr)
{
    const QString text = ini.readString(section, key, kBad, buffer);
    if (raw)
        *raw = text;
    const qsizetype semi = text.indexOf(u';');
    if (semi >= 0)
        return text.left(semi).trimmed();
    // A text that fills the buffer may have lost its end. With a buffer of 80, readString gives at
    // most 79 characters, so a value of exactly 79 without ";" is refused too.
    if (text.size() >= buffer - 1)
        return std::nullopt;
    return text.trimmed();
}

void leerTexto(const IniFile &ini, const QString &section, const QString &key, QString &target,
               int buffer = 80)
{
    // A refused value leaves target as the caller had it, whereas a missing key empties it.
    if (auto v = valorClave(ini, section, key, buffer)) {
        target = (*v == QLatin1String("BAD")) ? QString() : *v;
    }
}

// A whole number: blanks around it are ignored, a decimal point and an
// exponent are accepted, a fraction rounds to the nearest whole (a half to the
// even one: 2.5 is 2, 3.5 is 4), and a value beyond the 32-bit range is no
// number.
std::optional<int> comoEntero(const QString &text)
{
    bool ok = false;
    const double d = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(d) || d > 2147483647.0 || d < -2147483648.0)
        return std::nullopt;
    return static_cast<int>(std::nearbyint(d));
}

} // namespace

QString nombreMotor(Motor m)
{
    switch (m) {
    case Motor::SQLite:
        return QStringLiteral("SQLite");
    case Motor::PostgreSQL:
        return QStringLiteral("PostgreSQL");
    case Motor::ODBC:
        break;
    }
    return QStringLiteral("ODBC");
}

Motor motorDesdeTexto(const QString &t)
{
    if (t.compare(QLatin1String("SQLite"), Qt::CaseInsensitive) == 0)
        return Motor::SQLite;
    if (t.compare(QLatin1String("PostgreSQL"), Qt::CaseInsensitive) == 0)
        return Motor::PostgreSQL;
    // An empty text ends here too, so a file without the Motor key gives ODBC.
    return Motor::ODBC;
}

QString Configuracion::rutaArchivoBD() const
{
    if (NombreDSN.trimmed().isEmpty())
        return {};
    const QString folder = rutaBD.trimmed().isEmpty() ? directorioDatos() : rutaBD.trimmed();
    // An absolute NombreDSN comes back as it is, without the folder; otherwise "/datos" and
    // "norvane.db" give "/datos/norvane.db".
    return QDir(folder).filePath(NombreDSN.trimmed());
}

QString Configuracion::directorioDatos() const
{
    return dirDatos.trimmed().isEmpty() ? DirectorioDatosPorDefecto() : QDir::cleanPath(dirDatos.trimmed());
}

void LeerConfiguracion(Configuracion &cfg, const QString &rutaIni)
{
    IniFile ini(rutaIni);
    const QString odbc = QStringLiteral("ODBC");
    const QString main = QStringLiteral("Main");

    leerTexto(ini, odbc, QStringLiteral("UserNameBD"), cfg.UsuarioBD);
    leerTexto(ini, odbc, QStringLiteral("PasswordBD"), cfg.ClaveBD);

    QString raw;
    const auto timeout = valorClave(ini, odbc, QStringLiteral("QueryTimeout"), 80, &raw);
    // A value refused for its length is still tried in its cut form: "30." followed by 90 zeros
    // arrives as 79 characters and reads as 30.
    const auto numero = comoEntero(timeout ? *timeout : raw);
    if (numero) {
        cfg.TiempoEsperaConsulta = *numero;
    } else {
        // The next load then finds a number. The result of the write is not checked: cfg gets 60
        // even when the file cannot be changed.
        ini.writeString(odbc, QStringLiteral("QueryTimeout"), QStringLiteral("60;"));
        cfg.TiempoEsperaConsulta = 60;
    }

    leerTexto(ini, odbc, QStringLiteral("DBName"), cfg.NombreDSN);
    leerTexto(ini, main, QStringLiteral("CodCiudad"), cfg.MunicipioUso);

    // Keys of our own installations; paths get a larger buffer.
    QString motor;
    leerTexto(ini, odbc, QStringLiteral("Motor"), motor);
    cfg.motor = motorDesdeTexto(motor);
    leerTexto(ini, odbc, QStringLiteral("Servidor"), cfg.servidor, 1024);
    QString puerto;
    leerTexto(ini, odbc, QStringLiteral("Puerto"), puerto);
    // An empty port is no number and becomes 0, the mark for the default port.
    cfg.puerto = comoEntero(puerto).value_or(0);
    leerTexto(ini, main, QStringLiteral("PathDB"), cfg.rutaBD, 1024);
    leerTexto(ini, main, QStringLiteral("DirDatos"), cfg.dirDatos, 1024);

    const QString entidad = QStringLiteral("Entidad");
    leerTexto(ini, entidad, QStringLiteral("Codigo"), cfg.CodEntidad);
    leerTexto(ini, entidad, QStringLiteral("Nombre"), cfg.NombreEntidad, 1024);
    leerTexto(ini, entidad, QStringLiteral("Logo"), cfg.LogoEntidad, 1024);
}

bool GuardarConexion(const Configuracion &cfg, const QString &rutaIni)
{
    IniFile ini(rutaIni);
    const QString odbc = QStringLiteral("ODBC");
    bool ok = true;
    // The &= does not short-circuit: after a failed write the remaining keys are still tried, and
    // the result is true only when each write succeeded.
    ok &= ini.writeString(odbc, QStringLiteral("Motor"), nombreMotor(cfg.motor) + u';');
    ok &= ini.writeString(odbc, QStringLiteral("DBName"), cfg.NombreDSN + u';');
    ok &= ini.writeString(odbc, QStringLiteral("UserNameBD"), cfg.UsuarioBD + u';');
    ok &= ini.writeString(odbc, QStringLiteral("PasswordBD"), cfg.ClaveBD + u';');
    ok &= ini.writeString(odbc, QStringLiteral("Servidor"), cfg.servidor + u';');
    // Port 0 is stored as an empty value, "Puerto=;", which LeerConfiguracion reads back as 0.
    ok &= ini.writeString(odbc, QStringLiteral("Puerto"),
                          (cfg.puerto > 0 ? QString::number(cfg.puerto) : QString()) + u';');
    ok &= ini.writeString(odbc, QStringLiteral("QueryTimeout"), QString::number(cfg.TiempoEsperaConsulta) + u';');
    const QString main = QStringLiteral("Main");
    ok &= ini.writeString(main, QStringLiteral("PathDB"), cfg.rutaBD + u';');
    // An empty dirDatos writes nothing, so a DirDatos key already in the file keeps its value.
    if (!cfg.dirDatos.isEmpty())
        ok &= ini.writeString(main, QStringLiteral("DirDatos"), cfg.dirDatos + u';');
    return ok;
}

Configuracion ConfiguracionInicial(const QString &dirDatos)
{
    Configuracion cfg;
    cfg.motor = Motor::SQLite;
    cfg.NombreDSN = QStringLiteral("norvane.db");
    cfg.rutaBD = QDir::toNativeSeparators(dirDatos);
    cfg.dirDatos = QDir::toNativeSeparators(dirDatos);
    cfg.TiempoEsperaConsulta = 60;
    return cfg;
}

} // namespace norvane
