/*
 * Table-driven checks of four independent helpers: putting names in title case, finding files by
 * path or wildcard, forming a volume serial, and sharing a grid's width among its columns. Most
 * expected values sit on an edge, such as a three-letter word, a serial with leading zeros or a
 * sum that ends in a half, so a change in rounding or padding shows up here.
 */
#include "common/AjusteGrilla.h"
#include "common/Procedimientos.h"
#include "common/SerialVolumen.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

using namespace norvane;

TEST(NombrePropio, PalabrasLargasYSanConMayuscula)
{
    struct Caso { const char *texto; const char *esperado; };
    // Words of up to three letters go to lower case, even the first one ("EL PASO" gives "el
    // Paso"), except "san". Brackets in front do not count as the initial, but the dots in "d.c."
    // do count towards the length: four characters, hence "D.c.".
    const Caso casos[] = {
        {"JUAN DE LA CRUZ", "Juan de la Cruz"},
        {"SAN JOSE DEL GUAVIARE", "San Jose del Guaviare"},
        {"EL PASO (CESAR)", "el Paso (Cesar)"},
        {"bogota, d.c.", "Bogota, D.c."},
        {"enero 05 de 2005", "Enero 05 de 2005"},
        {"DEL 1 DE MAYO AL 30 DE JUNIO", "del 1 de Mayo al 30 de Junio"},
        {"san", "San"},
        {"sana", "Sana"},
        {"SAL", "sal"},
        {"  dos  blancos", "  dos  Blancos"},
        {"(((MEDELLÍN)))", "(((Medellín)))"},
        {"ÑAME ÁVILA", "Ñame Ávila"},
        {"", ""},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(NombrePropio(QString::fromUtf8(c.texto)), QString::fromUtf8(c.esperado)) << c.texto;
}

TEST(ExisteArchivo, ArchivosCarpetasYComodines)
{
    QTemporaryDir dir;
    QDir(dir.path()).mkdir(QStringLiteral("InformesRIPS"));
    QFile f(dir.filePath(QStringLiteral("AF000001.txt")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    EXPECT_TRUE(ExisteArchivo(dir.filePath(QStringLiteral("InformesRIPS"))));
    EXPECT_TRUE(ExisteArchivo(dir.filePath(QStringLiteral("AF000001.txt"))));
    // Wildcards work in the file name, and one match is enough. A missing folder gives false with
    // or without them.
    EXPECT_TRUE(ExisteArchivo(dir.filePath(QStringLiteral("AF*.txt"))));
    EXPECT_TRUE(ExisteArchivo(dir.filePath(QStringLiteral("AF00000?.txt"))));
    EXPECT_FALSE(ExisteArchivo(dir.filePath(QStringLiteral("US*.txt"))));
    EXPECT_FALSE(ExisteArchivo(dir.filePath(QStringLiteral("NoHay/AF000001.txt"))));
    EXPECT_FALSE(ExisteArchivo(dir.filePath(QStringLiteral("NoHay/*.txt"))));
    EXPECT_FALSE(ExisteArchivo(QString()));
}

TEST(SerialVolumen, FormaXXXXGuionXXXX)
{
    struct Caso { quint32 serial; const char *texto; };
    // The text is the first four and the last four digits of the hexadecimal number, written
    // without leading zeros. Under eight digits the halves overlap: 0x12345 gives "1234" and
    // "2345", and 0x12 gives "12" twice.
    const Caso casos[] = {
        {0x1A2B3C4D, "1A2B-3C4D"}, {0x00ABCDEF, "ABCD-CDEF"}, {0x12, "12-12"}, {0, "0-0"},
        {0xFFFFFFFF, "FFFF-FFFF"}, {0x80000001, "8000-0001"}, {0x12345, "1234-2345"},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(FormatearSerialVolumen(c.serial), QString::fromLatin1(c.texto)) << c.serial;

    struct Identidad { const char *uuid; quint32 serial; };
    const Identidad ids[] = {
        {"1A2B-3C4D", 0x1A2B3C4D},                              // FAT
        {"0123456789ABCDEF", 0x89ABCDEF},                       // NTFS: low half
        {"9f1c2d3e-aaaa-bbbb-cccc-0123456789ab", 0x9F1C2D3E},   // ext4, btrfs
        {"", 0},
    };
    for (const Identidad &i : ids)
        EXPECT_EQ(SerialDesdeIdentidad(QString::fromLatin1(i.uuid)), i.serial) << i.uuid;

    // A path that does not exist and a blank one give the serial of zero instead of an error.
    EXPECT_EQ(SerialVolumen(QStringLiteral("/no/existe/esta/unidad")), QStringLiteral("0-0"));
    EXPECT_EQ(SerialVolumen(QStringLiteral("   ")), QStringLiteral("0-0"));
    // The real serial depends on the machine, so only its shape is checked; one to four digits per
    // half, as zeros in front are not written.
    const QString raiz = SerialVolumen(QDir::tempPath());
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9A-F]{1,4}-[0-9A-F]{1,4}$")).match(raiz).hasMatch()) << qPrintable(raiz);
    EXPECT_EQ(SerialVolumen(QStringLiteral(" ") + QDir::tempPath() + QStringLiteral(" ")), raiz) << "la ruta se recorta";
}

TEST(AjusteGrilla, AnchosQueLlenanLaGrilla)
{
    struct Caso
    {
        const char *nombre;
        MedidasGrilla m;
        QList<int> esperado;
    };
    // Fills in what the cases share: rows 240 high and a scroll bar of 16 pixels. At 15 units per
    // pixel the bar also takes 240.
    auto medidas = [](int ancho, int alto, int filas, int fijas, QList<int> anchos) {
        MedidasGrilla m;
        m.ancho = ancho;
        m.alto = alto;
        m.filas = filas;
        m.altoUltimaFila = 240;
        m.columnasFijas = fijas;
        m.anchos = std::move(anchos);
        m.altoBarraPixeles = 16;
        return m;
    };
    // The sums show the rule. In the first case 915 + 1615 + 1615 + 1735 = 5880, which is 6000
    // less the 120 left free; with the scroll bar they add up to 5640, another 240 less. A hidden
    // column, of width 0, stays at 0 and the visible ones share the space.
    const Caso casos[] = {
        // Every column walked, the fixed one too; the last takes the rest but 120.
        {"todas caben", medidas(6000, 3000, 5, 1, {300, 1000, 1000, 1000}), {915, 1615, 1615, 1735}},
        // Ten rows of 240 do not fit in 1000: one scroll bar (16 px = 240) shared by the four.
        {"con barra", medidas(6000, 1000, 10, 1, {300, 1000, 1000, 1000}), {855, 1555, 1555, 1675}},
        // 970.5 + 970 rounds to the even 1940, not 1941.
        {"mitad al par abajo", medidas(4001, 3000, 2, 0, {1000, 1000}), {1940, 1941}},
        {"mitad al par arriba", medidas(4003, 3000, 2, 0, {1000, 1000}), {1942, 1942}},
        // The walk stops at the first column that no longer fits; those keep their width.
        {"no caben todas", medidas(3000, 3000, 2, 0, {1000, 1000, 1000, 1000}), {1000, 1000, 1440, 1440}},
        {"columna oculta", medidas(4000, 3000, 2, 0, {1000, 0, 1000}), {1925, 0, 1955}},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(CalcularAnchosGrilla(c.m), c.esperado) << c.nombre;
}
