#include "export/ArchivoExportacion.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace norvane;

namespace {

QByteArray leer(const QString &ruta)
{
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// Windows-1252, CR LF after every line, separators inside values blanked and
// counted.
TEST(ArchivoExportacion, LineasEnWindows1252ConSeparadoresLimpios)
{
    QTemporaryDir dir;
    const QString ruta = dir.filePath(QStringLiteral("US01.txt"));
    ArchivoExportacion a(ruta);
    ASSERT_TRUE(a.abrir());
    a.campo(u"PEÑA, ANA");
    a.campo(u"");
    a.campo(u"línea\r\npartida");
    ASSERT_TRUE(a.terminarLinea());
    a.campo(u"x");
    ASSERT_TRUE(a.terminarLinea());
    ASSERT_TRUE(a.cerrar());
    EXPECT_EQ(a.lineas(), 2);
    EXPECT_EQ(a.reemplazos(), 3);
    EXPECT_EQ(leer(ruta), QByteArray("PE\xD1" "A  ANA,,l\xEDnea  partida\r\nx\r\n"));
}

// Until it is closed the file is not in place: a writer that stops leaves the
// earlier file as it was.
TEST(ArchivoExportacion, DescartarDejaElArchivoAnterior)
{
    QTemporaryDir dir;
    const QString ruta = dir.filePath(QStringLiteral("AC01.txt"));
    {
        QFile f(ruta);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("anterior\r\n");
    }
    ArchivoExportacion a(ruta);
    ASSERT_TRUE(a.abrir());
    a.campo(u"nuevo");
    ASSERT_TRUE(a.terminarLinea());
    a.descartar();
    EXPECT_EQ(leer(ruta), QByteArray("anterior\r\n"));
}

TEST(ArchivoExportacion, CarpetaInexistenteNoSeAbre)
{
    QTemporaryDir dir;
    ArchivoExportacion a(dir.filePath(QStringLiteral("no/existe/AC01.txt")));
    EXPECT_FALSE(a.abrir());
    EXPECT_FALSE(a.error().isEmpty());
}
