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
        {"control Z en medio", "a\x1A" "b\r\n", {QStringLiteral("a\x1A" "b")}},
        {"1252", "\xD1" "u\xF1" "ez \x80 \x93x\x94\r\n", {QStringLiteral("Ñuñez € “x”")}},
        {"vacio", "", {}},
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
