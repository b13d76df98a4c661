#include "ui/Logo.h"
#include "common/ArchivosBaseSqlite.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QTemporaryDir>

using namespace norvane;

// The office's picture is read from the path the settings name, unless the
// path is a file of the open database: then the emblem stands in, and the
// file is not read.
TEST(Logo, LaImagenDeLaEntidadNoSeLeeDeLaBase)
{
    QTemporaryDir dir;
    QImage alta(10, 20, QImage::Format_RGB32);
    alta.fill(Qt::red);
    const QString base = dir.filePath(QStringLiteral("norvane.db"));
    const QString otra = dir.filePath(QStringLiteral("logo.png"));
    ASSERT_TRUE(alta.save(base, "PNG") && alta.save(otra, "PNG"));
    RegistrarBaseSqlite(base);

    EXPECT_EQ(logoEntidad(otra, 40).size(), QSize(20, 40));
    EXPECT_EQ(logoEntidad(base, 40).size(), QSize(40, 40));
    EXPECT_EQ(logoEntidad(QString(), 40).size(), QSize(40, 40));
}
