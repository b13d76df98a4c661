/*
 * Pins how the settings file is read and written, through real files in temporary folders. Most
 * tests write raw bytes, let LeerConfiguracion fill a Configuracion, and compare both the fields
 * and what is left on disk, because reading can itself write the file. Others save a connection
 * and read it back, edit single keys through IniFile, or check the small path helpers.
 */
#include "common/Configuracion.h"
#include "common/IniFile.h"
#include "common/SystemPaths.h"

#include "BaseDePrueba.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace norvane;
using norvane::prueba::leerArchivo;

namespace {

// Returns the path with the bytes already on disk: the QFile is local, so its destructor flushes
// and closes it before the caller opens the same file.
QString escribir(const QTemporaryDir &dir, const QByteArray &contenido)
{
    const QString ruta = dir.filePath(QStringLiteral("Norvane.INI"));
    QFile f(ruta);
    f.open(QIODevice::WriteOnly);
    f.write(contenido);
    return ruta;
}

} // namespace

TEST(Configuracion, ArchivoInexistenteDejaTextosVaciosYEscribeElTiempo)
{
    QTemporaryDir dir;
    const QString ruta = dir.filePath(QStringLiteral("Norvane.INI"));
    Configuracion c;
    LeerConfiguracion(c, ruta);
    EXPECT_TRUE(c.NombreDSN.isEmpty());
    EXPECT_TRUE(c.UsuarioBD.isEmpty());
    EXPECT_TRUE(c.ClaveBD.isEmpty());
    EXPECT_TRUE(c.MunicipioUso.isEmpty());
    // The fallback is stored as well as returned: reading a file that does not exist creates it
    // with this one key. Asking for it in lower case also shows that section and key names match
    // whatever their case.
    EXPECT_EQ(c.TiempoEsperaConsulta, 60);
    EXPECT_EQ(IniFile(ruta).readString(QStringLiteral("odbc"), QStringLiteral("querytimeout"), {}), QStringLiteral("60;"));
}

// One settings file and what must come out of it. The name becomes part of the test's name, so it
// must be unique and hold only letters, digits or underscores.
struct CasoClave
{
    const char *nombre;
    QByteArray contenido;
    QString dsn;
    QString clave;
    int tiempo;
    // True when QueryTimeout is missing or is no number: the reader then falls back to 60 and
    // writes "60;" into the file. When false, the file must stay the same byte for byte.
    bool reescribeTiempo;
};

class ConfiguracionClaves : public ::testing::TestWithParam<CasoClave>
{
};

TEST_P(ConfiguracionClaves, LeeSegunLasReglasDelArchivo)
{
    const CasoClave &c = GetParam();
    QTemporaryDir dir;
    const QString ruta = escribir(dir, c.contenido);
    // Taken before LeerConfiguracion runs, since that call may rewrite the file; a later copy
    // would hide the change.
    const QByteArray antes = leerArchivo(ruta);
    Configuracion cfg;
    LeerConfiguracion(cfg, ruta);
    EXPECT_EQ(cfg.NombreDSN, c.dsn);
    EXPECT_EQ(cfg.ClaveBD, c.clave);
    EXPECT_EQ(cfg.TiempoEsperaConsulta, c.tiempo);
    if (c.reescribeTiempo)
        EXPECT_EQ(IniFile(ruta).readString(QStringLiteral("ODBC"), QStringLiteral("QueryTimeout"), {}), QStringLiteral("60;"));
    else
        EXPECT_EQ(leerArchivo(ruta), antes) << "el archivo no debe cambiar";
}

// The two sides of the length limit. A read keeps 79 characters: 78 plus the ";" just fit and give
// the whole value, while with 79 the ";" is lost. A value that fills all 79 without a ";" reads as
// empty, not as a cut name.
const QByteArray k78(78, 'x');
const QByteArray k79(79, 'x');

// A value ends at its first ";", so "ab;cd;" gives "ab"; without one the whole line counts, and
// blanks around it are dropped, so " a b " gives "a b". A DBName of BAD reads as no name at all.
// Cases without PasswordBD expect an empty password, and the last one, without QueryTimeout,
// expects 60 and a rewritten file.
INSTANTIATE_TEST_SUITE_P(
    Casos, ConfiguracionClaves,
    ::testing::Values(
        CasoClave{"Normal", "[ODBC]\r\nDBName=Norvane;\r\nPasswordBD=abc;\r\nQueryTimeout=30;\r\n", "Norvane", "abc", 30, false},
        CasoClave{"TiempoNoNumerico", "[ODBC]\r\nDBName=Norvane;\r\nQueryTimeout=mucho;\r\n", "Norvane", "", 60, true},
        CasoClave{"DsnBAD", "[ODBC]\r\nDBName=BAD;\r\nQueryTimeout=30;\r\n", "", "", 30, false},
        CasoClave{"SinPuntoYComa", "[ODBC]\r\nDBName=Norvane\r\nPasswordBD= a b \r\nQueryTimeout=30\r\n", "Norvane", "a b", 30, false},
        CasoClave{"VacioSinPuntoYComa", "[ODBC]\r\nDBName=\r\nQueryTimeout=30\r\n", "", "", 30, false},
        CasoClave{"ClaveConPuntoYComa", "[ODBC]\r\nPasswordBD=ab;cd;\r\nQueryTimeout=30;\r\n", "", "ab", 30, false},
        CasoClave{"BlancosAlrededor", "[odbc]\r\n  dbname =   Mi Base   ;  \r\nQueryTimeout= 45 ;\r\n", "Mi Base", "", 45, false},
        CasoClave{"Valor78Entero", "[ODBC]\r\nDBName=" + k78 + ";\r\nQueryTimeout=30;\r\n", QString::fromLatin1(k78), "", 30, false},
        CasoClave{"Valor79PierdeElPuntoYComa", "[ODBC]\r\nDBName=" + k79 + ";\r\nQueryTimeout=30;\r\n", "", "", 30, false},
        CasoClave{"Valor78SinPuntoYComa", "[ODBC]\r\nDBName=" + k78 + "\r\nQueryTimeout=30;\r\n", QString::fromLatin1(k78), "", 30, false},
        CasoClave{"Valor79SinPuntoYComaNoSeCorta", "[ODBC]\r\nDBName=" + k79 + "\r\nQueryTimeout=30;\r\n", "", "", 30, false},
        CasoClave{"ClaveFaltante", "[ODBC]\r\nDBName=X;\r\n", "X", "", 60, true}),
    [](const ::testing::TestParamInfo<CasoClave> &i) { return std::string(i.param.nombre); });

// The settings an office writes by hand, as the README shows them (without
// the closing ";"), are read, and so are the same keys written with it.
TEST(Configuracion, ElEjemploDelLeemeSeLeeTalComoEsta)
{
    // The README is found through NORVANE_SOURCE_DIR, so the test needs that variable set to the
    // source folder.
    QFile leeme(qEnvironmentVariable("NORVANE_SOURCE_DIR") + QStringLiteral("/README.md"));
    ASSERT_TRUE(leeme.open(QIODevice::ReadOnly));
    const QString texto = QString::fromUtf8(leeme.readAll());
    const qsizetype desde = texto.indexOf(QStringLiteral("\n## Configuration"));
    ASSERT_GE(desde, 0);
    // The search for the next heading starts one past this one; from the same position it would
    // find this heading again and give an empty section.
    const QString seccion = texto.mid(desde, texto.indexOf(QStringLiteral("\n## "), desde + 1) - desde);
    ASSERT_TRUE(seccion.contains(QStringLiteral("\n    [Entidad]"))) << "el README muestra el bloque [Entidad]";
    // The section's example lines, as an office would copy them.
    QStringList bloque;
    // Lines indented by four spaces are the README's code block. Trimming removes that indent, so
    // the headers and keys start at the margin as in a real file.
    for (const QString &l : seccion.split(u'\n'))
        if (l.startsWith(QStringLiteral("    ")))
            bloque << l.trimmed();
    QTemporaryDir dir;
    // The first pass writes the lines as the README has them, the second closes each key with ";".
    // Only lines with "=" get it, so the section headers stay whole. Both must give the same
    // settings.
    for (const bool conPuntoYComa : {false, true}) {
        QStringList lineas = bloque;
        if (conPuntoYComa)
            for (QString &l : lineas)
                if (l.contains(u'='))
                    l += u';';
        const QString ruta = escribir(dir, (lineas.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8());
        Configuracion c;
        LeerConfiguracion(c, ruta);
        EXPECT_EQ(c.CodEntidad, QStringLiteral("05001")) << conPuntoYComa;
        EXPECT_EQ(c.NombreEntidad, QStringLiteral("Secretaría de Salud de Medellín")) << conPuntoYComa;
        EXPECT_EQ(c.LogoEntidad, QStringLiteral("/ruta/al/logo.png")) << conPuntoYComa;
        EXPECT_EQ(c.MunicipioUso, QStringLiteral("05001")) << conPuntoYComa;
    }
}

TEST(Configuracion, GuardarYLeerConservaLaConexion)
{
    QTemporaryDir dir;
    // The folder "sub" does not exist yet, so saving has to create it.
    const QString ruta = dir.filePath(QStringLiteral("sub/Norvane.INI"));
    Configuracion c = ConfiguracionInicial(dir.filePath(QStringLiteral("datos")));
    c.MunicipioUso = QStringLiteral("11001");
    ASSERT_TRUE(GuardarConexion(c, ruta));
    // Neither the group nor other users may read the saved file.
    EXPECT_EQ(QFile::permissions(ruta) & (QFileDevice::ReadOther | QFileDevice::ReadGroup), QFileDevice::Permissions{});
    Configuracion l;
    LeerConfiguracion(l, ruta);
    EXPECT_EQ(l.motor, Motor::SQLite);
    EXPECT_EQ(l.NombreDSN, QStringLiteral("norvane.db"));
    // The name kept is only "norvane.db"; the folder is stored apart and rutaArchivoBD joins the
    // two. Both sides are cleaned so that a doubled or redundant separator does not count as a
    // difference.
    EXPECT_EQ(QDir::cleanPath(l.rutaArchivoBD()), QDir::cleanPath(dir.filePath(QStringLiteral("datos/norvane.db"))));
    EXPECT_EQ(l.TiempoEsperaConsulta, 60);
}

TEST(Configuracion, EscribirReemplazaSoloSuClave)
{
    QTemporaryDir dir;
    const QString ruta = escribir(dir, "; comentario\r\n[Main]\r\nCodCiudad=05001;\r\n\r\n[ODBC]\r\nDBName=A;\r\n");
    IniFile ini(ruta);
    // Section and key are given in another case than in the file: the existing line must be
    // replaced, not a second one added.
    ASSERT_TRUE(ini.writeString(QStringLiteral("odbc"), QStringLiteral("DBNAME"), QStringLiteral("B;")));
    ASSERT_TRUE(ini.writeString(QStringLiteral("Main"), QStringLiteral("PathDB"), QStringLiteral("c:\\x;")));
    EXPECT_EQ(ini.readString(QStringLiteral("ODBC"), QStringLiteral("DBName"), {}), QStringLiteral("B;"));
    EXPECT_EQ(ini.readString(QStringLiteral("Main"), QStringLiteral("CodCiudad"), {}), QStringLiteral("05001;"));
    EXPECT_EQ(ini.readString(QStringLiteral("Main"), QStringLiteral("PathDB"), {}), QStringLiteral("c:\\x;"));
    // A new key goes right after the last key of its section, before the blank line that parts it
    // from [ODBC]. The comment at the top and the CR LF line ends survive the edit.
    EXPECT_TRUE(leerArchivo(ruta).startsWith("; comentario\r\n[Main]\r\nCodCiudad=05001;\r\nPathDB=c:\\x;\r\n"));
}

TEST(RutasSistema, BarraYNulo)
{
    const QString sep = QDir::separator();
    // A separator is added only when the path, blanks at its end aside, lacks one. Those blanks go
    // only when something is added: "  /etc  " becomes "  /etc" plus the separator, while " /etc/
    // " is left untouched. Blanks in front always stay.
    struct
    {
        QString entrada, salida;
    } casos[] = {
        {QStringLiteral("C:\\WINDOWS"), QStringLiteral("C:\\WINDOWS") + sep},
        {QStringLiteral("C:\\WINDOWS\\"), QStringLiteral("C:\\WINDOWS\\")},
        {QStringLiteral("/etc/"), QStringLiteral("/etc/")},
        {QStringLiteral("  /etc  "), QStringLiteral("  /etc") + sep},
        {QStringLiteral(" /etc/ "), QStringLiteral(" /etc/ ")},
    };
    for (auto c : casos) {
        // AgregarBarra changes its argument in place, so it works on a copy and the original input
        // remains for the failure message.
        QString p = c.entrada;
        AgregarBarra(p);
        EXPECT_EQ(p, c.salida) << c.entrada.toStdString();
    }
    // The text ends at the first NUL, and what follows it is dropped; a text without one comes
    // back whole.
    EXPECT_EQ(CortarNulo(QStringLiteral("abc") + QChar(u'\0') + QStringLiteral("zz")), QStringLiteral("abc"));
    EXPECT_EQ(CortarNulo(QStringLiteral("abc")), QStringLiteral("abc"));
}
