#include "common/ArchivosBaseSqlite.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#ifndef Q_OS_WIN
#include <unistd.h>
#endif

using namespace norvane;

// A database's files are known by any name that reaches them (a relative
// path, a link to its folder, «..»), and only they: the neighbours of the
// file are anyone's.
TEST(ArchivosBaseSqlite, ReconoceLosArchivosDeLaBasePorCualquierNombre)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QDir d(dir.path());
    ASSERT_TRUE(d.mkdir(QStringLiteral("datos")));
    ASSERT_TRUE(QFile::link(d.filePath(QStringLiteral("datos")), d.filePath(QStringLiteral("enlace"))));
    const QString antes = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    RegistrarBaseSqlite(QStringLiteral("datos/norvane.db"));
    QDir::setCurrent(antes);
    RegistrarBaseSqlite(QStringLiteral(":memory:"));

    const struct
    {
        const char *ruta;
        bool deLaBase;
    } casos[] = {
        {"datos/norvane.db", true},
        {"datos/norvane.db-wal", true},
        {"datos/norvane.db-shm", true},
        {"datos/norvane.db-journal", true},
        {"enlace/norvane.db-wal", true},
        {"datos/../datos/./norvane.db-shm", true},
        {"datos/norvane.db-cargue", false},
        {"datos/norvane.db.txt", false},
        {"datos/norvane", false},
        {"norvane.db", false},
        {"datos/otra.db", false},
        {":memory:", false},
        {"", false},
    };
    for (const auto &c : casos)
        EXPECT_EQ(EsArchivoDeBaseSqlite(d.absoluteFilePath(QLatin1String(c.ruta))), c.deLaBase) << c.ruta;

    for (const auto &[carpeta, deLaBase] :
         {std::pair{"datos", true}, {"enlace", true}, {"datos/", true}, {".", false}, {"datos/sub", false}})
        EXPECT_EQ(EsCarpetaDeBaseSqlite(d.absoluteFilePath(QLatin1String(carpeta))), deLaBase) << carpeta;
}

#ifndef Q_OS_WIN
// A hard link is the file itself under another name, wherever it sits: one
// to the database or to a companion is the database's; a copy is not, nor
// a link to a file the database once had under a companion's name.
TEST(ArchivosBaseSqlite, UnEnlaceDuroEsElMismoArchivo)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QDir d(dir.path());
    ASSERT_TRUE(d.mkdir(QStringLiteral("datos")) && d.mkdir(QStringLiteral("documentos")));
    const QString base = d.filePath(QStringLiteral("datos/norvane.db"));
    for (const char *sufijo : {"", "-wal", "-journal"}) {
        QFile f(base + QLatin1String(sufijo));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("SQLite format 3");
    }
    RegistrarBaseSqlite(base);
    const auto enlazar = [&](const char *archivo, const char *nombre) {
        const QString enlace = d.filePath(QLatin1String(nombre));
        EXPECT_EQ(::link(QFile::encodeName(d.filePath(QLatin1String(archivo))).constData(),
                         QFile::encodeName(enlace).constData()),
                  0)
            << nombre;
        return enlace;
    };
    const QString alBase = enlazar("datos/norvane.db", "documentos/CT999999.txt");
    const QString alLog = enlazar("datos/norvane.db-wal", "documentos/AF000001.txt");
    const QString alDiario = enlazar("datos/norvane.db-journal", "documentos/US000001.txt");
    ASSERT_TRUE(QFile::copy(base, d.filePath(QStringLiteral("documentos/copia.db"))));
    ASSERT_TRUE(QFile::link(alBase, d.filePath(QStringLiteral("documentos/simbolico.txt"))));

    EXPECT_TRUE(EsArchivoDeBaseSqlite(alBase));
    EXPECT_TRUE(EsArchivoDeBaseSqlite(alLog));
    EXPECT_TRUE(EsArchivoDeBaseSqlite(alDiario));
    EXPECT_TRUE(EsArchivoDeBaseSqlite(d.filePath(QStringLiteral("documentos/simbolico.txt"))));
    EXPECT_FALSE(EsArchivoDeBaseSqlite(d.filePath(QStringLiteral("documentos/copia.db"))));
    EXPECT_FALSE(EsArchivoDeBaseSqlite(d.filePath(QStringLiteral("documentos"))));

    // The journal ends with its transaction; the link keeps the old file.
    ASSERT_TRUE(QFile::remove(base + QStringLiteral("-journal")));
    EXPECT_FALSE(EsArchivoDeBaseSqlite(alDiario));
}
#endif

#ifndef Q_OS_WIN
// A file to write is refused when it would land on a file of the database
// or on its load lock file, however reached: by name, through a symbolic
// link (to a file not there yet too: the writer would create it), through a
// chain of links, or as another name for the same file. Where it lands, its
// links followed, is the file written.
TEST(ArchivosBaseSqlite, EscribirSobreLaBaseOSuCerrojoSeRechaza)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QDir d(dir.path());
    ASSERT_TRUE(d.mkdir(QStringLiteral("datos")) && d.mkdir(QStringLiteral("exp")));
    const QString base = d.filePath(QStringLiteral("datos/norvane.db"));
    for (const char *sufijo : {"", "-cargue"}) {
        QFile f(base + QLatin1String(sufijo));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
    }
    RegistrarBaseSqlite(base);
    const auto simbolico = [&](const QString &objetivo, const char *nombre) {
        EXPECT_TRUE(QFile::link(objetivo, d.filePath(QLatin1String(nombre)))) << nombre;
        return d.filePath(QLatin1String(nombre));
    };
    simbolico(base, "exp/CT000001.txt");
    simbolico(base + QStringLiteral("-cargue"), "exp/AC000001.txt");
    simbolico(base + QStringLiteral("-wal"), "exp/AF000001.txt"); // not there yet
    simbolico(d.filePath(QStringLiteral("exp/CT000001.txt")), "exp/US000001.txt");
    simbolico(d.filePath(QStringLiteral("exp/otro.txt")), "exp/AP000001.txt");
    ASSERT_EQ(::link(QFile::encodeName(base + QStringLiteral("-cargue")).constData(),
                     QFile::encodeName(d.filePath(QStringLiteral("exp/AU000001.txt"))).constData()),
              0);

    const struct
    {
        const char *ruta;
        bool rechazada;
    } casos[] = {
        {"datos/norvane.db", true},       {"datos/norvane.db-cargue", true}, {"datos/norvane.db-journal", true},
        {"exp/CT000001.txt", true},       {"exp/AC000001.txt", true},        {"exp/AF000001.txt", true},
        {"exp/US000001.txt", true},       {"exp/AU000001.txt", true},        {"exp/AP000001.txt", false},
        {"exp/AM000001.txt", false},      {"datos/norvane.db-cargue2", false},
    };
    for (const auto &c : casos) {
        const QString ruta = d.filePath(QLatin1String(c.ruta));
        EXPECT_EQ(RechazoDeEscritura(ruta), c.rechazada ? AvisoArchivoDeBase(ruta) : QString()) << c.ruta;
    }
    EXPECT_EQ(DestinoDeEscritura(d.filePath(QStringLiteral("exp/US000001.txt"))), base);
    EXPECT_EQ(DestinoDeEscritura(d.filePath(QStringLiteral("exp/AP000001.txt"))),
              d.filePath(QStringLiteral("exp/otro.txt")));
    EXPECT_EQ(DestinoDeEscritura(d.filePath(QStringLiteral("exp/AM000001.txt"))),
              d.filePath(QStringLiteral("exp/AM000001.txt")));
}
#endif

#ifndef Q_OS_WIN
// The settings file is read before any database is registered: a file that
// is an SQLite database, its log or its journal, or leads there by links,
// or a companion's name beside a database, is refused; a text file, one
// whose name only looks like a companion's, or a missing one is not.
TEST(ArchivosBaseSqlite, ConfiguracionQueEsUnaBaseSeRechazaSinRegistrarla)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QDir d(dir.path());
    const auto escribir = [&](const char *nombre, const QByteArray &bytes) {
        QFile f(d.filePath(QLatin1String(nombre)));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly)) << nombre;
        f.write(bytes);
    };
    escribir("base.db", QByteArray("SQLite format 3\0", 16) + QByteArray(100, 'x'));
    escribir("base.db-wal", QByteArray("\x37\x7f\x06\x82", 4) + QByteArray(28, '\0'));
    escribir("base.db-shm", QByteArray(64, '\0'));
    escribir("suelto-journal", QByteArray("\xd9\xd5\x05\xf9\x20\xa1\x63\xd7", 8) + QByteArray(20, '\0'));
    escribir("Norvane.INI", "[ODBC]\r\nQueryTimeout=60;\r\n");
    escribir("texto.txt-wal", "[Main]\r\n");
    escribir("texto.txt", "[Main]\r\n");
    ASSERT_TRUE(QFile::link(d.filePath(QStringLiteral("base.db")), d.filePath(QStringLiteral("simbolico.INI"))));
    ASSERT_TRUE(QFile::link(d.filePath(QStringLiteral("simbolico.INI")), d.filePath(QStringLiteral("cadena.INI"))));
    ASSERT_TRUE(QFile::link(d.filePath(QStringLiteral("base.db-shm")), d.filePath(QStringLiteral("memoria.INI"))));
    ASSERT_TRUE(QFile::link(d.filePath(QStringLiteral("base.db-cargue")), d.filePath(QStringLiteral("cerrojo.INI"))));
    ASSERT_EQ(::link(QFile::encodeName(d.filePath(QStringLiteral("base.db"))).constData(),
                     QFile::encodeName(d.filePath(QStringLiteral("duro.INI"))).constData()),
              0);

    const struct
    {
        const char *ruta;
        bool rechazada;
    } casos[] = {
        {"base.db", true},        {"base.db-wal", true},       {"base.db-shm", true},
        {"suelto-journal", true}, {"simbolico.INI", true},     {"cadena.INI", true},
        {"memoria.INI", true},    {"cerrojo.INI", true},       {"duro.INI", true},
        {"Norvane.INI", false},   {"texto.txt-wal", false},    {"falta.INI", false},
    };
    for (const auto &c : casos) {
        const QString ruta = d.filePath(QLatin1String(c.ruta));
        const QString rechazo = RechazoDeConfiguracion(ruta);
        EXPECT_EQ(!rechazo.isEmpty(), c.rechazada) << c.ruta << ": " << rechazo.toStdString();
        if (c.rechazada) {
            EXPECT_TRUE(rechazo.startsWith(QStringLiteral("El archivo de configuración «") + ruta + u'»'))
                << rechazo.toStdString();
        }
    }
    EXPECT_FALSE(EsArchivoDeBaseSqlite(d.filePath(QStringLiteral("base.db")))) << "nothing was registered";
}
#endif
