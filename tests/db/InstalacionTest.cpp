/*
 * Exercises the start of the program in temporary folders: the first installation, later starts,
 * failures and the tightening of file permissions. PrepararInstalacion writes the settings file
 * and builds the database, AbrirYActualizar opens what those settings name and brings its schema
 * up to date, and AjustarPermisos makes the files private. The tests look at the files on disk as
 * well as at the results returned, since a settings file left by a failed installation or a
 * database created by a mere opening would mislead the next start.
 */
#include "db/Instalacion.h"
#include "common/Configuracion.h"
#include "db/Migraciones.h"

#include "BaseDePrueba.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

using namespace norvane;
using namespace norvane::prueba;

TEST(Instalacion, PrimerArranqueCreaConfiguracionYBaseCompleta)
{
    QTemporaryDir dir;
    // Neither the config folder nor the data folder exists yet; the installation has to create
    // both.
    const QString ini = dir.filePath(QStringLiteral("config/Norvane.INI"));
    const QString datos = dir.filePath(QStringLiteral("datos"));

    const ResultadoInstalacion r = PrepararInstalacion(ini, datos);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_TRUE(r.nueva);
    EXPECT_EQ(QFileInfo(r.rutaBase), QFileInfo(QDir(datos).filePath(QStringLiteral("norvane.db"))));
    ASSERT_TRUE(QFile::exists(ini));

    Configuracion cfg;
    LeerConfiguracion(cfg, ini);
    EXPECT_EQ(cfg.motor, Motor::SQLite);
    EXPECT_EQ(cfg.NombreDSN, QStringLiteral("norvane.db"));
    {
        // The block ends b before the permissions and the modification time are read, so a write
        // made on closing cannot be mistaken below for a change by the second PrepararInstalacion.
        BaseAbierta b = AbrirYActualizar(cfg);
        ASSERT_TRUE(b.db) << b.mensaje.toStdString();
        EXPECT_TRUE(b.aplicadas.isEmpty());
        EXPECT_EQ(migracionesAplicadas(*b.db).size(), migracionesDelSistema().size());
        EXPECT_EQ(b.db->escalar(QStringLiteral("SELECT COUNT(*) FROM Municipio")).toInt(), 1122);
        EXPECT_GE(b.db->escalar(QStringLiteral("SELECT COUNT(*) FROM Diagnostico")).toInt(), 12653);
        EXPECT_TRUE(b.db->existeTabla(QStringLiteral("Rips_Usuario")));
    }

#ifdef Q_OS_UNIX
    // Health records and password hashes are the operator's alone.
    EXPECT_EQ(QFileInfo(datos).permissions() & 0x7077, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // The mask 0x7077 keeps the owner, group and other bits and drops 0x0700, the bits Qt reports
    // for the current user. An owner-only file thus gives 0x6000 and an owner-only folder 0x7000.
    EXPECT_EQ(QFileInfo(r.rutaBase).permissions() & 0x7077, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
#endif

    // Later starts leave the installation alone.
    const QByteArray antes = leerArchivo(ini);
    const QDateTime modificada = QFileInfo(r.rutaBase).lastModified();
    // A different data folder is offered on purpose: the existing settings file must win and otros
    // must not appear.
    const ResultadoInstalacion otra = PrepararInstalacion(ini, dir.filePath(QStringLiteral("otros")));
    EXPECT_TRUE(otra.ok);
    EXPECT_FALSE(otra.nueva);
    EXPECT_EQ(leerArchivo(ini), antes);
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("otros"))));
    EXPECT_EQ(QFileInfo(r.rutaBase).lastModified(), modificada);
}

TEST(Instalacion, FallaNoDejaConfiguracion)
{
    QTemporaryDir dir;
    const QString ini = dir.filePath(QStringLiteral("Norvane.INI"));
    // The data folder cannot be created below a plain file.
    const QString archivo = dir.filePath(QStringLiteral("archivo"));
    QFile f(archivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();

    const ResultadoInstalacion r = PrepararInstalacion(ini, archivo + QStringLiteral("/datos"));
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.error.isEmpty());
    // A settings file left here would make the next start take the installation as done.
    EXPECT_FALSE(QFile::exists(ini));
}

TEST(Instalacion, AbrirDaElMensajeDeCadaFalla)
{
    QTemporaryDir dir;
    Configuracion cfg = ConfiguracionInicial(dir.path());

    // A settings file naming a database that is not there.
    BaseAbierta sinBase = AbrirYActualizar(cfg);
    EXPECT_FALSE(sinBase.db);
    EXPECT_EQ(sinBase.falla, FallaConexion::NoConfigurada);
    const QString archivo = QDir::toNativeSeparators(cfg.rutaArchivoBD());
    EXPECT_EQ(sinBase.mensaje, QStringLiteral("La base de datos no se encuentra configurada correctamente.\n\n"
                                              "Archivo de base de datos: ") +
                                   archivo + QStringLiteral(".\nCausa: No existe el archivo de base de datos ") + archivo);
    // SQLite by default creates a missing file when it opens one; here that would turn a wrong
    // path into a new empty database.
    EXPECT_FALSE(QFile::exists(cfg.rutaArchivoBD()));

    // A server that does not answer: the message names server, port and
    // database, and the driver's cause.
    {
        Configuracion pg = cfg;
        pg.motor = Motor::PostgreSQL;
        pg.servidor = QStringLiteral("127.0.0.1");
        // Nothing normally listens on port 1 of the local machine, so the connection is refused at
        // once and no time-out is waited for.
        pg.puerto = 1;
        pg.NombreDSN = QStringLiteral("norvane");
        pg.UsuarioBD = QStringLiteral("norvane");
        const BaseAbierta sinServidor = AbrirYActualizar(pg);
        EXPECT_FALSE(sinServidor.db);
        EXPECT_EQ(sinServidor.falla, FallaConexion::SinRespuesta);
        EXPECT_TRUE(sinServidor.mensaje.startsWith(
            QStringLiteral("No se ha obtenido respuesta del servidor de base de datos\n\n"
                           "Servidor: 127.0.0.1, puerto: 1, base de datos: norvane.\nCausa: ")))
            << sinServidor.mensaje.toStdString();
        // The driver's text may run over several lines, so the message carries it with its white
        // space collapsed. The next check is needed as well, because every text ends with an empty
        // one.
        EXPECT_TRUE(sinServidor.mensaje.endsWith(sinServidor.detalle.simplified())) << sinServidor.mensaje.toStdString();
        EXPECT_FALSE(sinServidor.detalle.trimmed().isEmpty());
    }

    // A database whose tables clash with the schema: the upgrade stops with
    // a message naming its step.
    {
        ParametrosConexion p = ParametrosConexion::desde(cfg);
        // Opening refuses a missing file, as the first case showed, so creating it has to be asked
        // for.
        p.crearArchivo = true;
        auto ap = Database::abrir(p);
        ASSERT_TRUE(ap.db);
        ap.db->ejecutar(QStringLiteral("CREATE TABLE Municipio (X INTEGER)"));
    }
    // The connection opens, but the first step clashes with the planted Municipio table. No
    // database is handed out, and fallaEsquema marks this as a failure of the schema.
    BaseAbierta mala = AbrirYActualizar(cfg);
    EXPECT_FALSE(mala.db);
    EXPECT_TRUE(mala.fallaEsquema);
    EXPECT_TRUE(
        mala.mensaje.startsWith(QStringLiteral("No se pudo actualizar la estructura de la base de datos")))
        << mala.mensaje.toStdString();
    EXPECT_TRUE(mala.mensaje.contains(QStringLiteral("0001_base"))) << mala.mensaje.toStdString();
}

#ifdef Q_OS_UNIX
// An installation older than the owner-only permissions: the data folder,
// the database with its companions and the settings file, left readable by
// every local user, are made private at the next start, and the log says
// which; a start that finds them private changes nothing.
TEST(Instalacion, ArranqueRestringeInstalacionAntigua)
{
    QTemporaryDir dir;
    const QString datos = dir.filePath(QStringLiteral("datos"));
    const QString ini = dir.filePath(QStringLiteral("Norvane.INI"));
    ASSERT_TRUE(QDir().mkpath(datos));
    Configuracion cfg;
    cfg.motor = Motor::SQLite;
    cfg.NombreDSN = QStringLiteral("norvane.db");
    cfg.dirDatos = datos;
    const QString base = cfg.rutaArchivoBD();
    const QStringList archivos{base, base + QStringLiteral("-wal"), base + QStringLiteral("-shm"), ini};
    const QFileDevice::Permissions abierto = QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                             QFileDevice::ReadGroup | QFileDevice::ReadOther;
    for (const QString &f : archivos) {
        QFile a(f);
        ASSERT_TRUE(a.open(QIODevice::WriteOnly));
        a.close();
        ASSERT_TRUE(QFile::setPermissions(f, abierto));
    }
    // Adds the execute bits to 0644, which gives the folder the 0755 named in the message below.
    ASSERT_TRUE(QFile::setPermissions(datos, abierto | QFileDevice::ExeOwner | QFileDevice::ExeGroup |
                                                 QFileDevice::ExeOther));

    const QStringList cambios = AjustarPermisos(ini, cfg);
    // One entry for the folder and one for each of the four files.
    EXPECT_EQ(cambios.size(), 5) << cambios.join(u'\n').toStdString();
    EXPECT_TRUE(cambios.join(u'\n').contains(QStringLiteral("de 0755 a 0700")));
    const auto permisos = [](const QString &f) { return QFileInfo(f).permissions() & 0x7077; };
    EXPECT_EQ(permisos(datos), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    for (const QString &f : archivos)
        EXPECT_EQ(permisos(f), QFileDevice::ReadOwner | QFileDevice::WriteOwner) << f.toStdString();

    EXPECT_TRUE(AjustarPermisos(ini, cfg).isEmpty());
}
#endif
