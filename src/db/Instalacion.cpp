/*
 * Takes the program from its settings to an open, up-to-date database. PrepararInstalacion acts
 * only while no settings file exists: it builds the SQLite database first and writes the settings
 * last, so that file's existence marks a finished installation. AjustarPermisos narrows the
 * permissions of what is there, and AbrirYActualizar opens the database the settings name, applies
 * the migrations and hands over the connection. Both ways of creating a database file delete it
 * again when its schema fails, after letting go of the connection.
 */
#include "db/Instalacion.h"

#include "common/ArchivosBaseSqlite.h"
#include "common/SystemPaths.h"
#include "db/Migraciones.h"
#include "db/TextoConexion.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace norvane {

namespace {

// SQLite may leave these companion files beside the database; a leftover log or journal must not
// meet a new database of the same name. A missing one is passed over.
void borrarBase(const QString &ruta)
{
    for (const char *sufijo : {"", "-wal", "-shm", "-journal"})
        QFile::remove(ruta + QLatin1String(sufijo));
}

} // namespace

ResultadoInstalacion PrepararInstalacion(const QString &rutaIni, const QString &dirDatos)
{
    ResultadoInstalacion r;
    if (QFileInfo::exists(rutaIni))
        return r;

    const QString carpeta = dirDatos.isEmpty() ? DirectorioDatosPorDefecto() : dirDatos;
    const Configuracion cfg = ConfiguracionInicial(carpeta);
    const QString ruta = cfg.rutaArchivoBD();
    // A link there, made ahead (its target missing yet), would make the
    // settings file the new database, or the database's log.
    if (const QString rechazo = RechazoDeConfiguracionHacia(rutaIni, ruta); !rechazo.isEmpty()) {
        r.ok = false;
        r.terminar = true;
        r.error = rechazo;
        return r;
    }
    if (!QDir().mkpath(carpeta) || !CarpetaPrivada(carpeta)) {
        r.ok = false;
        r.error =
            QStringLiteral("No se pudo crear la carpeta de datos %1").arg(QDir::toNativeSeparators(carpeta));
        return r;
    }
    // Asked before opening, which may create the file: on failure only a database this call made
    // is deleted, and one already there is kept.
    const bool existia = QFileInfo::exists(ruta);
    {
        // The connection lives only in this block, so it is gone before borrarBase deletes the
        // files below.
        ParametrosConexion p = ParametrosConexion::desde(cfg);
        p.crearArchivo = true;
        auto ap = Database::abrir(p);
        if (!ap.db) {
            r.error = QStringLiteral("No se pudo crear la base de datos %1: %2")
                          .arg(QDir::toNativeSeparators(ruta), ap.detalle);
        } else {
            const ResultadoMigracion m = ActualizarEsquema(*ap.db);
            if (!m.ok)
                r.error = m.error;
        }
    }
    if (!r.error.isEmpty()) {
        r.ok = false;
        if (!existia)
            borrarBase(ruta);
        return r;
    }

    // The database holds health records and password hashes.
    for (const char *sufijo : {"", "-wal", "-shm"})
        if (QFileInfo::exists(ruta + QLatin1String(sufijo)))
            ArchivoPrivado(ruta + QLatin1String(sufijo));

    // The settings come last: written earlier, they would survive a failed start, and the next one
    // would skip the installation at the first test.
    QDir().mkpath(QFileInfo(rutaIni).absolutePath());
    if (!GuardarConexion(cfg, rutaIni)) {
        r.ok = false;
        r.error = QStringLiteral("No se pudo escribir el archivo de configuración %1")
                      .arg(QDir::toNativeSeparators(rutaIni));
        return r;
    }
    r.nueva = true;
    r.rutaBase = ruta;
    return r;
}

QStringList AjustarPermisos(const QString &rutaIni, const Configuracion &cfg)
{
    QStringList cambios;
    // Adds a line only where RestringirSiEsPropio returns true; antes brings back the earlier
    // permissions for that line.
    auto restringir = [&cambios](const QString &ruta, bool carpeta) {
        QString antes;
        if (!ruta.isEmpty() && RestringirSiEsPropio(ruta, carpeta, &antes))
            cambios << QStringLiteral("Permisos de %1 cambiados de %2 a %3 (solo el propietario)")
                           .arg(QDir::toNativeSeparators(ruta), antes,
                                carpeta ? QStringLiteral("0700") : QStringLiteral("0600"));
    };
    restringir(cfg.directorioDatos(), true);
    if (cfg.motor == Motor::SQLite) {
        const QString base = cfg.rutaArchivoBD();
        if (!base.isEmpty())
            for (const char *sufijo : {"", "-wal", "-shm", "-journal", "-cargue"})
                restringir(base + QLatin1String(sufijo), false);
    }
    restringir(rutaIni, false);
    return cambios;
}

BaseAbierta AbrirYActualizar(const Configuracion &cfg, bool crearArchivo,
                             const std::function<void(const QString &)> &avance)
{
    OpcionesMigracion opciones;
    opciones.avance = avance;
    return AbrirYActualizar(cfg, crearArchivo, migracionesDelSistema(), opciones);
}

BaseAbierta AbrirYActualizar(const Configuracion &cfg, bool crearArchivo, const QList<Migracion> &lista,
                             const OpcionesMigracion &opciones, const std::function<void(const Database &)> &abierta)
{
    BaseAbierta b;
    ParametrosConexion p = ParametrosConexion::desde(cfg);
    // Only a missing SQLite file asked for with crearArchivo counts as new. The same flag decides
    // whether a failed upgrade deletes the file, so a database that already existed is kept.
    const bool nuevo = crearArchivo && cfg.motor == Motor::SQLite && !QFileInfo::exists(p.baseDatos);
    p.crearArchivo = nuevo;
    auto ap = Database::abrir(p);
    if (!ap.db) {
        b.falla = ap.falla;
        b.conexion = DatosDeConexion(p, ap.detalle);
        b.mensaje = mensajeFalla(ap.falla) + QStringLiteral("\n\n") + b.conexion;
        b.detalle = ap.detalle;
        return b;
    }
    if (abierta)
        abierta(*ap.db);
    const ResultadoMigracion m = ActualizarEsquema(*ap.db, lista, opciones);
    if (!m.ok) {
        b.fallaEsquema = true;
        b.cancelada = m.cancelada;
        b.mensaje = m.error;
        b.detalle = m.error;
        // A file this call created is not left half built.
        if (nuevo) {
            // The connection goes first, so that it does not hold the files being removed.
            ap.db.reset();
            borrarBase(p.baseDatos);
        }
        return b;
    }
    b.aplicadas = m.aplicadas;
    b.db = std::move(ap.db);
    return b;
}

} // namespace norvane
