/*
 * Formats values into fixed-width text fields and compares each result with the exact characters
 * expected. A table of cases goes through one formatter, which meanwhile counts the values it had
 * to cut and reports notices through a callback. The counts and notices are checked after the
 * loop, so they depend on all the cases together.
 */
#include "db/Dialect.h"
#include "export/CamposFijos.h"

#include <gtest/gtest.h>

using namespace norvane;

// Every form at its width: fills, defaults for Null and empty values, cuts,
// amounts rounded to cents before the split, negatives without sign.
TEST(CamposFijos, FormasAnchosYNulos)
{
    const auto dialecto = Dialect::crear(Producto::SQLite);
    FormatoCampos f(*dialecto);
    QStringList avisos;
    f.alAvisar([&](const QString &a) { avisos << a; });
    const QVariant nulo;
    const QString n1900 = QStringLiteral("01/01/1900");
    // Amounts are written as whole part plus two digits of cents: 12.5 gives 12 and 50, so "1250"
    // after the fill, and 0.995 is rounded to 1.00 first and gives "100". MontoBlancos fills with
    // blanks but keeps one whole digit, so zero ends in "000". SinI blanks only a capital I, and
    // VacioRecortado treats a value of blanks as empty and uses the default.
    const struct
    {
        CampoFijo campo;
        QVariant valor;
        const char *esperado;
    } casos[] = {
        {{"A", Forma::Izquierda, 5}, "ab", "ab   "},
        {{"A", Forma::Derecha, 3}, "CC", " CC"},
        {{"A", Forma::Derecha, 5}, 2005, " 2005"},
        {{"A", Forma::Izquierda, 3}, nulo, "   "},
        {{"A", Forma::Izquierda, 3}, "", "   "},
        {{"A", Forma::Derecha, 3, QStringLiteral("000")}, nulo, "000"},
        {{"A", Forma::Izquierda, 4}, "abcdefg", "abcd"},                       // cut
        {{"A", Forma::Ceros, 6}, "123", "000123"},
        {{"A", Forma::Digitos, 5}, 80, "00080"},
        {{"A", Forma::Digitos, 5}, nulo, "00000"},
        {{"A", Forma::ComoEsta, 0}, "12", "12"},
        {{"A", Forma::ComoEsta, 0, QStringLiteral("0")}, nulo, "0"},
        {{"A", Forma::Derecha, 1, std::nullopt, Regla::SinI}, "I", " "},
        {{"A", Forma::Derecha, 1, std::nullopt, Regla::SinI}, "i", "i"},
        {{"A", Forma::Derecha, 1, QStringLiteral("N"), Regla::VacioRecortado}, "  ", "N"},
        {{"A", Forma::Fecha10, 10, n1900}, nulo, "01/01/1900"},
        {{"A", Forma::Fecha10, 10}, "2005-03-31", "31/03/2005"},
        {{"A", Forma::Fecha8, 8}, "2005-03-31 10:15:00", "31032005"},
        {{"A", Forma::Fecha8, 8}, nulo, "        "},
        {{"A", Forma::Monto, 18}, 12.5, "000000000000001250"},
        {{"A", Forma::Monto, 18}, 0.07, "000000000000000007"},
        {{"A", Forma::Monto, 18}, 1.25, "000000000000000125"},
        {{"A", Forma::Monto, 18}, 0.995, "000000000000000100"},                // 1.00, not "0" + "100"
        {{"A", Forma::Monto, 18}, 12.994, "000000000000001299"},
        {{"A", Forma::Monto, 18}, nulo, "000000000000000000"},
        {{"A", Forma::Monto, 18}, "1234.5", "000000000000123450"},
        {{"A", Forma::MontoBlancos, 18}, 12.5, "              1250"},
        {{"A", Forma::MontoBlancos, 18}, 0.0, "               000"},
        {{"A", Forma::MontoBlancos, 8}, 12.3, "    1230"},
        {{"A", Forma::MontoBlancos, 8}, nulo, "        "},
        {{"A", Forma::MontoBlancos, 8, QStringLiteral("00000000")}, nulo, "00000000"},
        {{"A", Forma::MontoBlancos, 8}, 1234567.5, "12345650"},                 // whole part cut
        {{"", Forma::Fijo, 2, QStringLiteral("NC")}, nulo, "NC"},
    };
    for (const auto &c : casos) {
        const QString r = f.campo(c.campo, c.valor, 7);
        EXPECT_EQ(r, QString::fromLatin1(c.esperado)) << c.valor.toString().toStdString();
        // ComoEsta does not fit its value to the width: its cases give 0 and still write "12".
        // Fijo writes its constant, so neither is measured here.
        if (c.campo.forma != Forma::ComoEsta && c.campo.forma != Forma::Fijo) {
            EXPECT_EQ(r.size(), c.campo.ancho);
        }
    }
    // All but the Fijo case share the name A, so their cuts add up: "abcdefg" to 4 characters, and
    // 1234567.5 at width 8, where the cents take two places and the whole part keeps only 123456.
    EXPECT_EQ(f.recortes().value(QStringLiteral("A")), 2);
    EXPECT_EQ(f.resumenRecortes(),
              QStringList{QStringLiteral("   Campo A: 2 valores recortados al ancho del campo")});
    // No case so far is negative, and cuts go to the summary instead of raising a notice.
    EXPECT_TRUE(avisos.isEmpty());

    // A negative amount: its absolute value, and a notice naming row and field.
    EXPECT_EQ(f.campo({QStringLiteral("Saldo_Seguro"), Forma::Monto, 18}, -3.25, 42),
              QStringLiteral("000000000000000325"));
    // The notice shows the value as it came in, with its sign, since the written field no longer
    // tells it from 3.25.
    ASSERT_EQ(avisos.size(), 1);
    EXPECT_EQ(avisos.first(), QStringLiteral("   Valor negativo escrito sin signo: fila 42, campo Saldo_Seguro (-3.25)"));
}
