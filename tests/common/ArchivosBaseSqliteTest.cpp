#include "common/ArchivosBaseSqlite.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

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
