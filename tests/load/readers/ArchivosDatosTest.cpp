/*
 * Checks how records are counted in a data file and how the file is found on disk. The counting
 * cases cover the line ends CR LF, LF and CR, blank lines and Ctrl-Z; the others cover file names
 * that differ in letter case and the splitting of a path. Each test writes its files to its own
 * temporary folder.
 */
#include "load/readers/ArchivosDatos.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace norvane;

namespace {

QString escribir(const QTemporaryDir &d, const QString &nombre, const QByteArray &bytes)
{
    QFile f(d.filePath(nombre));
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    return f.fileName();
}

TEST(ArchivosDatos, RegistrosQueCuentaElControl)
{
    QTemporaryDir d;
    const struct
    {
        const char *bytes;
        qint64 registros;
    } casos[] = {
        {"", 0},
        {"a\r\nb\r\n", 2},
        {"a\nb", 2},
        {"a\rb\r", 2},
        {"a\r\n\r\n   \r\nb\r\n", 3}, // an empty line does not count, a line of blanks does
        {"a\r\nb\r\n\x1A", 2},           // a final Ctrl-Z is no record
        {"a\r\nb\x1A", 2},
        {"\x1A" "a\r\n", 1},
    };
    for (const auto &c : casos) {
        // Starts at -1 so that the 0 expected for an empty file must come from the call.
        qint64 n = -1;
        ASSERT_TRUE(contarRegistros(escribir(d, QStringLiteral("AF.txt"), QByteArray(c.bytes)), n, {}));
        EXPECT_EQ(n, c.registros) << c.bytes;
    }
    // A CR LF split across the reading blocks is one line end.
    QByteArray grande(65535, 'x');
    grande += "\r\nz";
    qint64 n = 0;
    ASSERT_TRUE(contarRegistros(escribir(d, QStringLiteral("G.txt"), grande), n, {}));
    EXPECT_EQ(n, 2);
    QString error;
    EXPECT_FALSE(contarRegistros(d.filePath(QStringLiteral("NO.txt")), n, {}, &error));
    EXPECT_FALSE(error.isEmpty());
}

TEST(ArchivosDatos, BusquedaSinDistinguirMayusculas)
{
    QTemporaryDir d;
    escribir(d, QStringLiteral("af000123.TXT"), "x");
    // The path returned carries the name as it is on disk, not as it was asked for.
    EXPECT_EQ(buscarArchivoDatos(d.path(), QStringLiteral("AF000123.txt")), d.filePath(QStringLiteral("af000123.TXT")));
    EXPECT_EQ(buscarArchivoDatos(d.path(), QStringLiteral("US000123.txt")), QString());
    EXPECT_EQ(buscarArchivoDatos(d.path(), QStringLiteral("../af000123.TXT")), QString());
    EXPECT_TRUE(codigoArchivoValido(u"AF000123"));
    EXPECT_FALSE(codigoArchivoValido(u"AF/../1"));
    EXPECT_FALSE(codigoArchivoValido(u""));
    EXPECT_EQ(carpetaDe(QStringLiteral("C:\\rips\\CT1.txt")), QStringLiteral("C:\\rips\\"));
    EXPECT_EQ(nombreDe(QStringLiteral("/tmp/rips/CT1.txt")), QStringLiteral("CT1.txt"));
}

} // namespace
