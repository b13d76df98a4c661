#include "common/LectorLineas.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

using namespace norvane;

namespace {

QStringList leerTodo(const QByteArray &bytes)
{
    QTemporaryDir dir;
    const QString ruta = dir.filePath(QStringLiteral("AF.txt"));
    QFile f(ruta);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    f.close();
    LectorLineas l;
    EXPECT_TRUE(l.abrir(ruta));
    QStringList lineas;
    QString linea;
    while (l.siguiente(linea))
        lineas << linea;
    EXPECT_EQ(l.numeroLinea(), lineas.size());
    EXPECT_TRUE(l.error().isEmpty());
    return lineas;
}

} // namespace

TEST(LectorLineas, FinesDeLineaWindows1252YControlZ)
{
    struct Caso { const char *nombre; QByteArray bytes; QStringList lineas; };
    const QString largo(65535, u'x');
    const Caso casos[] = {
        {"CRLF", "a,b\r\nc,d\r\n", {"a,b", "c,d"}},
        {"mezcla", "a\nb\rc\r\nd", {"a", "b", "c", "d"}},
        {"vacias", "a\r\n\r\nb\n\n", {"a", "", "b", ""}},
        {"control Z final", "a\r\nb\r\n\x1A", {"a", "b"}},
        {"control Z pegado", "a\r\nb\x1A", {"a", "b"}},
        // Control characters but the tab are no text.
        {"control Z en medio", "a\x1A" "b\r\n", {"ab"}},
        {"NUL y controles", QByteArray("A\0N\x01" "A\tB\x7F\r\n", 10), {"ANA\tB"}},
        {"1252", "\xD1" "u\xF1" "ez \x80 \x93x\x94\r\n", {QStringLiteral("Ñuñez € “x”")}},
        {"vacio", "", {}},
        // A byte-order mark is skipped; valid UTF-8 with accents is read as
        // UTF-8, anything else as Windows-1252.
        {"marca UTF-8", "\xEF\xBB\xBF" "050010000101,a\r\n", {"050010000101,a"}},
        {"UTF-8", "MU\xC3\x91OZ,\xC3\x81NGEL\r\n", {QStringLiteral("MUÑOZ,ÁNGEL")}},
        {"UTF-8 roto es 1252", "MU\xC3\x91OZ,\xD1\r\n", {QStringLiteral("MUÃ‘OZ,Ñ")}},
        // One stray byte spoils only its own line.
        {"byte suelto en otra linea", "MU\xC3\x91OZ\r\nPE\xD1" "A\r\n\xC3\x81NGEL\r\n",
         {QStringLiteral("MUÑOZ"), QStringLiteral("PEÑA"), QStringLiteral("ÁNGEL")}},
        {"UTF-8 partido entre bloques", largo.toLatin1() + "\xC3\x91\r\n", {largo + QStringLiteral("Ñ")}},
        {"CR en el borde del bloque", largo.toLatin1() + "\r\nfin\r\n", {largo, "fin"}},
        {"CR final en el borde", largo.toLatin1() + "\r", {largo}},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(leerTodo(c.bytes), c.lineas) << c.nombre;
}

TEST(LectorLineas, Windows1252IdaYVuelta)
{
    const QString t = QStringLiteral("Ñandú, “José” – 100 € ¿?");
    EXPECT_EQ(DesdeWindows1252(AWindows1252(t)), t);
    EXPECT_EQ(AWindows1252(QStringLiteral("漢")), QByteArray("?"));
    LectorLineas l;
    EXPECT_FALSE(l.abrir(QStringLiteral("/no/existe/AF.txt")));
    EXPECT_FALSE(l.error().isEmpty());
}
