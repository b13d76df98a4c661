/*
 * Tests the database settings form without a window: Consultar turns a stored configuration into
 * form values, CheckErrors names the first field at fault, and Registrar writes the form back to
 * the INI file. The saving tests work in temporary folders and read the result through
 * LeerConfiguracion or AbrirYActualizar, so what counts is what a later start would find.
 */
#include "app/ConfiguracionBD.h"
#include "db/Instalacion.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

using namespace norvane;

TEST(ConfiguracionBD, ElFormularioAbreConLaBaseConfigurada)
{
    Configuracion sqlite;
    sqlite.motor = Motor::SQLite;
    sqlite.NombreDSN = QStringLiteral("norvane.db");
    sqlite.rutaBD = QStringLiteral("/datos/norvane");
    EntradaBD e = Consultar(sqlite);
    EXPECT_EQ(e.opcion, OpcionBD::Local);
    // The form shows folder and file name as one path. It is compared with forward slashes so that
    // the test holds on systems with another native separator.
    EXPECT_EQ(QDir::fromNativeSeparators(e.archivo), QStringLiteral("/datos/norvane/norvane.db"));

    Configuracion pg;
    pg.motor = Motor::PostgreSQL;
    pg.NombreDSN = QStringLiteral("rips");
    pg.servidor = QStringLiteral("servidor-salud");
    // Differs from PostgreSQL's usual port 5432, so a form that fell back to the default would
    // fail here.
    pg.puerto = 5433;
    pg.UsuarioBD = QStringLiteral("norvane");
    e = Consultar(pg);
    EXPECT_EQ(e.opcion, OpcionBD::Servidor);
    EXPECT_EQ(e.servidor, QStringLiteral("servidor-salud"));
    EXPECT_EQ(e.puerto, 5433);
    EXPECT_EQ(e.baseDatos, QStringLiteral("rips"));
    EXPECT_EQ(e.usuarioServidor, QStringLiteral("norvane"));

    // No engine is set here: a data source name with the default engine is enough to choose the
    // ODBC option.
    Configuracion odbc;
    odbc.NombreDSN = QStringLiteral("RipsOdbc");
    e = Consultar(odbc);
    EXPECT_EQ(e.opcion, OpcionBD::Odbc);
    EXPECT_EQ(e.fuenteDatos, QStringLiteral("RipsOdbc"));

    // No data source: the folder of PathDB chooses the local option; with
    // neither nothing is chosen and the data source is "Norvane".
    Configuracion ruta;
    // Only the folder is given, so the file name norvane.db in the result is supplied by
    // Consultar.
    ruta.rutaBD = QStringLiteral("/datos/otra");
    e = Consultar(ruta);
    EXPECT_EQ(e.opcion, OpcionBD::Local);
    EXPECT_EQ(QDir::fromNativeSeparators(e.archivo), QStringLiteral("/datos/otra/norvane.db"));
    e = Consultar(Configuracion{});
    EXPECT_EQ(e.opcion, OpcionBD::Ninguna);
    EXPECT_EQ(e.fuenteDatos, QStringLiteral("Norvane"));
}

TEST(ConfiguracionBD, LasEntradasSeRevisanEnOrden)
{
    struct Caso
    {
        EntradaBD e;
        const char *foco;
    };
    // The local option without a file, the one thing that option is asked for here.
    EntradaBD local;
    local.opcion = OpcionBD::Local;
    EntradaBD servidor;
    // A complete server entry. The copies below spoil one field each, so the focus returned can
    // only come from that field; blanks alone count as empty.
    servidor.opcion = OpcionBD::Servidor;
    servidor.servidor = QStringLiteral("localhost");
    servidor.baseDatos = QStringLiteral("norvane");
    servidor.usuarioServidor = QStringLiteral("norvane");
    EntradaBD sinServidor = servidor;
    sinServidor.servidor = QStringLiteral("  ");
    EntradaBD sinBase = servidor;
    sinBase.baseDatos.clear();
    EntradaBD sinUsuario = servidor;
    sinUsuario.usuarioServidor = QStringLiteral(" ");
    EntradaBD odbc;
    odbc.opcion = OpcionBD::Odbc;
    // The data source must not exist on the machine running the test. An unknown source needs a
    // driver, so this entry stops at the driver list, and its copy with a driver named passes.
    odbc.fuenteDatos = QStringLiteral("NoExisteEnEsteEquipo");
    EntradaBD odbcConDriver = odbc;
    odbcConDriver.controlador = QStringLiteral("PostgreSQL Unicode");

    // An empty focus means that the entry is accepted.
    const Caso casos[] = {
        {EntradaBD{}, "optBdLocal"},
        {local, "cmdRutaBD"},
        {sinServidor, "cmbServidor"},
        {sinBase, "txtBaseDatos"},
        {sinUsuario, "txtUsuarioSqlServer"},
        {odbc, "cmbControladorOdbc"},
        {servidor, ""},
        {odbcConDriver, ""},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(CheckErrors(c.e).foco, QString::fromLatin1(c.foco));
    EXPECT_EQ(CheckErrors(local).mensaje.texto,
              QStringLiteral("Debe seleccionar la ruta de la base de datos local"));
    // A server password may be empty: the server may take it from its password file.
    EXPECT_TRUE(servidor.claveServidor.isEmpty());
}

TEST(ConfiguracionBD, GuardarLaBaseLocalEscribeArchivoYCarpeta)
{
    QTemporaryDir dir;
    const QString ini = dir.filePath(QStringLiteral("Norvane.INI"));
    EntradaBD e;
    e.opcion = OpcionBD::Local;
    // The folder "oficina" is not created beforehand, so validating and saving must cope with a
    // folder that does not exist yet.
    e.archivo = QDir::toNativeSeparators(dir.filePath(QStringLiteral("oficina/rips.db")));
    EXPECT_TRUE(ValidarArchivoLocal(e.archivo).vacio());
    EXPECT_EQ(ValidarArchivoLocal(QStringLiteral("/x/Norvane.mdb")).texto,
              QStringLiteral("Nombre de archivo inválido"));

    Configuracion cfg;
    // A user left from an earlier server or ODBC setting; saving a local file has to clear it, as
    // the last check of the test shows.
    cfg.UsuarioBD = QStringLiteral("viejo");
    QStringList avisos;
    EXPECT_TRUE(Registrar(e, cfg, ini, &avisos));
    EXPECT_TRUE(avisos.isEmpty());
    // Read into a fresh object, so the checks see what was written to the INI file and not what
    // Registrar left in cfg.
    Configuracion leida;
    LeerConfiguracion(leida, ini);
    EXPECT_EQ(leida.motor, Motor::SQLite);
    // The path is split on saving: "oficina/rips.db" gives the name rips.db and its folder, and
    // rutaArchivoBD() joins them again.
    EXPECT_EQ(leida.NombreDSN, QStringLiteral("rips.db"));
    EXPECT_EQ(QDir::fromNativeSeparators(leida.rutaArchivoBD()),
              dir.filePath(QStringLiteral("oficina/rips.db")));
    EXPECT_TRUE(leida.UsuarioBD.isEmpty());
}

// A new embedded file is created with its schema and code tables when the
// form saves it, so an office can start afresh from the form.
TEST(ConfiguracionBD, UnaBaseLocalNuevaSeCreaConSuEsquema)
{
    QTemporaryDir dir;
    const QString ini = dir.filePath(QStringLiteral("Norvane.INI"));
    EntradaBD e;
    e.opcion = OpcionBD::Local;
    e.archivo = dir.filePath(QStringLiteral("nueva.db"));
    Configuracion cfg;
    // Passing null shows that the list of warnings is optional. cfg goes on to AbrirYActualizar as
    // Registrar leaves it, so a failure here must end the test.
    ASSERT_TRUE(Registrar(e, cfg, ini, nullptr));
    const BaseAbierta b = AbrirYActualizar(cfg);
    ASSERT_TRUE(b.db);
    // Opening the file applies pending schema steps and lists them. An empty list means the schema
    // was already complete when the form saved.
    EXPECT_TRUE(b.aplicadas.isEmpty()) << "the schema was not built on saving";
    // A floor rather than an exact count, so changes to the municipality table do not break the
    // test; an empty or barely filled table still fails.
    EXPECT_GT(b.db->escalar(QStringLiteral("SELECT COUNT(*) FROM Municipio")).toInt(), 1000);
}
