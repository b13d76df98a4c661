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
    // Lines that fill the first block of the reader up to its last byte.
    QByteArray relleno;
    QStringList rellenas;
    for (int i = 0; i < 7; ++i) {
        relleno += QByteArray(8190, 'x') + "\r\n";
        rellenas << QString(8190, u'x');
    }
    const QString largo(65535 - relleno.size(), u'x');
    const auto tras = [&rellenas](const QStringList &l) { return rellenas + l; };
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
        {"UTF-8 partido entre bloques", relleno + largo.toLatin1() + "\xC3\x91\r\n", tras({largo + QStringLiteral("Ñ")})},
        {"CR en el borde del bloque", relleno + largo.toLatin1() + "\r\nfin\r\n", tras({largo, "fin"})},
        {"CR final en el borde", relleno + largo.toLatin1() + "\r", tras({largo})},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(leerTodo(c.bytes), c.lineas) << c.nombre;
}

// A line longer than any record is given cut to the limit, the rest
// skipped, and the next line read as it is; whatever ends the long line.
TEST(LectorLineas, LineaDemasiadoLarga)
{
    constexpr qsizetype tope = LectorLineas::kLargoMaximo;
    const QByteArray y(3 * 1024 * 1024, 'y');
    const struct
    {
        const char *nombre;
        QByteArray bytes;
        QList<qsizetype> largos; // of each line; the cut ones hold `tope`
        QList<bool> cortadas;
    } casos[] = {
        {"LF", "a\n" + y + "\nb\n", {1, tope, 1}, {false, true, false}},
        {"CRLF", "a\r\n" + y + "\r\nb", {1, tope, 1}, {false, true, false}},
        {"CR", y + "\rb\r", {tope, 1}, {true, false}},
        {"justo el tope", QByteArray(tope, 'y') + "\r\nb", {tope, 1}, {false, false}},
        {"uno mas", QByteArray(tope + 1, 'y') + "\r\nb", {tope, 1}, {true, false}},
        // The CR of its CR LF is the last byte of the block the skip reads.
        {"CRLF partido al saltar", QByteArray(2 * 65536 - 1, 'y') + "\r\nb\r\n", {tope, 1}, {true, false}},
        {"al final sin fin de linea", "a\n" + y, {1, tope}, {false, true}},
        {"UTF-8", "a\n" + QByteArray(tope, 'y') + "\xC3\x91\nb", {1, tope, 1}, {false, true, false}},
    };
    QTemporaryDir dir;
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nombre);
        const QString ruta = dir.filePath(QStringLiteral("AC.txt"));
        QFile f(ruta);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(c.bytes);
        f.close();
        LectorLineas l;
        ASSERT_TRUE(l.abrir(ruta));
        QList<qsizetype> largos;
        QList<bool> cortadas;
        QString linea;
        while (l.siguiente(linea)) {
            largos << linea.size();
            cortadas << l.cortada();
            EXPECT_EQ(l.numeroLinea(), largos.size());
        }
        EXPECT_TRUE(l.error().isEmpty());
        EXPECT_EQ(largos, c.largos);
        EXPECT_EQ(cortadas, c.cortadas);
    }
    EXPECT_TRUE(kMsgLineaDemasiadoLarga.contains(QString::number(tope)));
}

// Why a file cannot be read is said in Spanish.
TEST(LectorLineas, ErroresEnEspanol)
{
    QTemporaryDir dir;
    struct Caso
    {
        QString ruta;
        QString error;
    };
    QList<Caso> casos{{dir.filePath(QStringLiteral("AF.txt")), QStringLiteral("el archivo no existe")},
                      {dir.path(), QStringLiteral("es una carpeta, no un archivo")}};
#ifdef Q_OS_LINUX
    // Opens, and every read fails, also for the superuser.
    const QString mem = dir.filePath(QStringLiteral("AC.txt"));
    EXPECT_TRUE(QFile::link(QStringLiteral("/proc/self/mem"), mem));
    casos.append({mem, QStringLiteral("falló la lectura del disco")});
#endif
    for (const Caso &c : casos) {
        LectorLineas l;
        EXPECT_FALSE(l.abrir(c.ruta)) << c.ruta.toStdString();
        EXPECT_EQ(l.error(), c.error) << c.ruta.toStdString();
    }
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
