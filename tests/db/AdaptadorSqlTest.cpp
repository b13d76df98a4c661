/*
 * Checks the rewriting of SQL text for Oracle as exact string comparisons, with no database
 * involved. Tables of cases feed ConvertirSQLOracle, which does the rewriting, AdaptarSQL, which
 * decides from two flags whether the text changes, and CerrarParentesis, which finds where a
 * parenthesis closes. Blanks and letter case count, so a change in spacing alone breaks a case.
 */
#include "db/AdaptadorSql.h"

#include <gtest/gtest.h>

using namespace norvane;

TEST(AdaptadorSql, ConversionOracle)
{
    // NULL depends on its place: after SET it stays an assignment, after WHERE it becomes IS NULL,
    // and one case mixes both. DATEDIFF turns into a negated subtraction, so A = day 1 and B = day
    // 5 give -(1-5) = 4. DATEADD in months counts 30 days for each, so 2 months add 60. One-digit
    // days and months are padded.
    const std::pair<const char *, const char *> casos[] = {
        {"Select getdate()", "Select SysDate From Dual"},
        {"Select Now", "Select Now From Dual"},
        {"UPDATE T SET A = NULL WHERE B = 1", "UPDATE T SET A = NULL WHERE B = 1"},
        {"SELECT * FROM T WHERE A = NULL", "SELECT * FROM T WHERE A  IS NULL"},
        {"UPDATE T SET A = NULL WHERE B = NULL", "UPDATE T SET A = NULL WHERE B  IS NULL"},
        {"SELECT * FROM T WHERE A <> NULL", "SELECT * FROM T WHERE A  IS NOT NULL"},
        {"From (Rips_Procedimiento as P Inner Join Soat As S On ...)",
         "From (Rips_Procedimiento P Inner Join Soat S On ...)"},
        {"Fecha_Procedimiento >= Convert(Datetime,'15/03/2004', 103) And",
         "Fecha_Procedimiento >= To_Date('15/03/2004 00:00:00', 'DD/MM/YYYY HH24:MI:SS') And"},
        {"SELECT X FROM T WHERE DATEDIFF(dd, Fecha_Nacimiento, Fecha_Muerte_Rn) > 0",
         "SELECT X FROM T WHERE -( Fecha_Nacimiento-Fecha_Muerte_Rn) > 0"},
        {"SELECT DATEADD(mm, 2, Fecha) FROM T", "SELECT (30*( 2)+Fecha) FROM T"},
        {"SELECT YEAR(Max(Fecha)), MONTH(Fecha) FROM T",
         "SELECT To_Char(Max(Fecha),'YYYY'), To_Char(Fecha,'MM') FROM T"},
        {"SELECT DATEPART(yyyy, Fecha), DATEPART(wk, Fecha) FROM T",
         "SELECT To_Char( Fecha,'YYYY'), To_Char(wk, Fecha) FROM T"},
        {"INSERT Tabla (A) VALUES (1)", "Insert Into Tabla (A) VALUES (1)"},
        {"INSERT INTO Tabla (A) VALUES (1)", "INSERT INTO Tabla (A) VALUES (1)"},
        {"DELETE * FROM T WHERE A = 1", "Delete T WHERE A = 1"},
        {"SELECT A FROM T (INDEX = IX1) WHERE B = 1", "SELECT A FROM T  WHERE B = 1"},
        {"CREATE TABLE T (A VARCHAR(10), B NUMERIC(5))", "CREATE TABLE T (A VARCHAR2(10), B NUMBER(5))"},
        {"SELECT CAST(x AS int) FROM T", "SELECT CAST(x int) FROM T"},
        {"SELECT A FROM T WHERE B = \"x\"", "SELECT A FROM T WHERE B = 'x'"},
        {"select day(f) from t", "select To_Char(f,'DD') from t"},
        {"SELECT DATEDIFF(d, A, B) FROM T", "SELECT -( A-B) FROM T"},
        {"Select convert(datetime,'1/2/2004 7:05', 103) from t",
         "Select To_Date('01/02/2004 07:05:00', 'DD/MM/YYYY HH24:MI:SS') from t"},
    };
    for (const auto &[dada, esperada] : casos) {
        QString s = QString::fromUtf8(dada);
        const QString r = ConvertirSQLOracle(s);
        EXPECT_EQ(r, QString::fromUtf8(esperada)) << dada;
        // The argument is rewritten in place as well as returned, hence the fresh string for each
        // case.
        EXPECT_EQ(s, r) << "se reescribe en la variable del llamador: " << dada;
    }
}

TEST(AdaptadorSql, SoloOracleSeConvierte)
{
    const QString original = QStringLiteral("Select getdate()");
    struct Caso
    {
        bool access;
        bool oracle;
        QString esperada;
    };
    // The Access flag wins: with both set the text stays as given.
    const Caso casos[] = {
        {false, false, original},
        {false, true, QStringLiteral("Select SysDate From Dual")},
        {true, true, original},
    };
    for (const Caso &c : casos) {
        QString s = original;
        EXPECT_EQ(AdaptarSQL(s, c.access, c.oracle), c.esperada) << c.access << c.oracle;
    }
}

TEST(AdaptadorSql, CerrarParentesis)
{
    // Positions count from 1 and mark the first closing parenthesis without an opening one: in
    // "a(b)c)d" the one at 4 matches, so the answer is 6. With none the result is the length plus
    // one, hence 1 for empty text.
    const std::pair<const char *, int> casos[] = {
        {"a(b)c)d", 6}, {"sin parentesis", 15}, {"x)", 2}, {"(a(b))", 7}, {"", 1},
    };
    for (const auto &[texto, pos] : casos)
        EXPECT_EQ(CerrarParentesis(QString::fromUtf8(texto)), pos) << texto;
}
