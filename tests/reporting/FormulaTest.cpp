/*
 * Checks how report formulas become SQL, on two levels. The TraductorFormula tests give the
 * translator a hand-built catalogue and compare the SQL text, the bound values or the error
 * message, without running a query. The FormulaEnBase tests put the resulting condition in a
 * SELECT over a small real table and compare the rows it picks. On both levels the translator
 * needs a catalogue for the column types and a dialect for the engine, and the constants compared
 * with fields come back as a value list that must stay in step with the placeholders.
 */
#include "reporting/ErrorReporte.h"
#include "reporting/Formula.h"
#include "db/Dialect.h"
#include "db/Schema.h"
#include "db/SqlQuery.h"

#include "BaseDePrueba.h"

#include <gtest/gtest.h>

#include <QDate>

using namespace norvane;
using namespace norvane::reporte;

namespace {

// The tables and columns the report procedures' formulas name.
CatalogoDatos catalogoDeLasPartes()
{
    using C = CatalogoDatos::Columna;
    const auto T = TipoDato::Texto;
    const auto N = TipoDato::Numero;
    const auto F = TipoDato::Fecha;
    const auto FH = TipoDato::FechaHora;
    // The type given to a column decides how a constant compared with it is bound, so changing a
    // type here changes the expected values or errors in the tests below.
    CatalogoDatos c;
    c.agregarTabla(QStringLiteral("Rpt_Rechazos"), {C{QStringLiteral("Cod_Usuario_Rpt"), T}, C{QStringLiteral("Cod_Reporte"), N},
                                                     C{QStringLiteral("Num_Linea"), N}, C{QStringLiteral("Causa_Rechazo"), T}});
    // Fecha_Reporte is a plain date, so date(2011, 5, 01) is bound as the text 2011-05-01, with
    // month and day padded to two digits.
    c.agregarTabla(QStringLiteral("Rips_Remision"), {C{QStringLiteral("Remision"), T}, C{QStringLiteral("Cod_Remision"), T},
                                                      C{QStringLiteral("Cod_Ips"), T}, C{QStringLiteral("Fecha_Reporte"), F}});
    c.agregarTabla(QStringLiteral("Rpt_RipsControl"), {C{QStringLiteral("Cod_Usuario"), T}});
    // One formula spells the second column Cod_INstitucion_Ant. The lookup ignores case, and the
    // SQL takes the spelling registered here.
    c.agregarTabla(QStringLiteral("Institucion"), {C{QStringLiteral("Cod_Institucion"), T}, C{QStringLiteral("Cod_Institucion_Ant"), T}});
    // Cod_Municipio is text, which keeps the leading zero of '05001'; Num_Regional is a number and
    // binds 4 as an integer.
    c.agregarTabla(QStringLiteral("Municipio"), {C{QStringLiteral("Cod_Municipio"), T}, C{QStringLiteral("Num_Regional"), N}});
    // To the translator this is a table in its own right, with no link to Municipio: without this
    // entry {Municipio_1.Num_Regional} would be rejected as an unknown table.
    c.agregarTabla(QStringLiteral("Municipio_1"), {C{QStringLiteral("Num_Regional"), N}});
    c.agregarTabla(QStringLiteral("Rips_Usuario"), {C{QStringLiteral("Tipo_Usuario"), N}, C{QStringLiteral("Sexo"), T},
                                                     C{QStringLiteral("Edad"), N}, C{QStringLiteral("Tipo_Edad"), N},
                                                     C{QStringLiteral("Tipo_Rips"), T}});
    c.agregarTabla(QStringLiteral("Rips_Consulta"), {C{QStringLiteral("Fecha_Consulta"), F}});
    // Being text, this column makes both '0' and 0 bind as the string "0".
    c.agregarTabla(QStringLiteral("Rpt_Rips_Tablas"), {C{QStringLiteral("Tipo_Rips"), T}});
    // This date is stored as text, which is why its formula cuts year, month and day out of it by
    // position instead of comparing the column directly.
    c.agregarTabla(QStringLiteral("Rips_Urgencia"), {C{QStringLiteral("Fecha_Ing"), T}});
    // With a date-and-time column, date(2004, 1, 1) is bound with midnight added, as 2004-01-01
    // 00:00:00, so that it has the same shape as a DateTime constant.
    c.agregarTabla(QStringLiteral("Rips_Usuarios_Facturas"), {C{QStringLiteral("Fecha_Fac"), FH}});
    c.agregarTabla(QStringLiteral("Rpt_Alarmas"), {C{QStringLiteral("Tipo_Reporte"), T}, C{QStringLiteral("Cod_Usuario_Rpt"), T}});
    c.agregarTabla(QStringLiteral("Rpt_Mortalidad_Materna"), {C{QStringLiteral("Rango"), N}});
    return c;
}

// One formula with the exact translation expected for it.
struct CasoFormula
{
    const char *formula;
    const char *sql;
    // Values in the order of the question marks in sql; a swapped pair would bind each value to
    // the wrong column.
    QVariantList valores;
};

} // namespace

// The selection formulas the report procedures build, as they write them
// (blanks, letter case, "01" days and all), become bound conditions.
TEST(TraductorFormula, FormulasDeLosReportes)
{
    const CatalogoDatos cat = catalogoDeLasPartes();
    const auto dialecto = Dialect::crear(Producto::SQLite);
    const TraductorFormula t(cat, *dialecto);
    // Chains of And group from the left, so a And b And c gives ((a AND b) AND c). A slice turns
    // from first and last position into start and length: [6 to 7] becomes SUBSTR with 6 and 2, [9
    // to 10] with 9 and 2. A Date built from such pieces is compared as a number, year*10000 +
    // month*100 + day, so date(2004, 1, 1) on the other side is bound as 20040101. In a like
    // pattern * becomes % and ? becomes _, while a literal % is escaped as !%.
    const CasoFormula casos[] = {
        {"{Rpt_Rechazos.Cod_Reporte} = 2103160 And {Rpt_Rechazos.Cod_Usuario_Rpt} = 'ADMIN'",
         "((Rpt_Rechazos.Cod_Reporte = ?) AND (Rpt_Rechazos.Cod_Usuario_Rpt = ?))", {2103160LL, QStringLiteral("ADMIN")}},
        {"{Rips_Remision.Remision} = '123450000101000123V' And {Rips_Remision.Cod_Remision} = 'R-77' ",
         "((Rips_Remision.Remision = ?) AND (Rips_Remision.Cod_Remision = ?))",
         {QStringLiteral("123450000101000123V"), QStringLiteral("R-77")}},
        {"{Rips_Remision.Remision} = 'K1' And {Rpt_RipsControl.Cod_Usuario} = 'OPER1'",
         "((Rips_Remision.Remision = ?) AND (Rpt_RipsControl.Cod_Usuario = ?))", {QStringLiteral("K1"), QStringLiteral("OPER1")}},
        {"{Rips_Remision.Cod_Ips} = 'C1' And {Rips_Remision.Fecha_Reporte} >= date(2011, 5, 01) And "
         "{Rips_Remision.Fecha_Reporte} <= date(2011, 5, 01) ",
         "(((Rips_Remision.Cod_Ips = ?) AND (Rips_Remision.Fecha_Reporte >= ?)) AND (Rips_Remision.Fecha_Reporte <= ?))",
         {QStringLiteral("C1"), QStringLiteral("2011-05-01"), QStringLiteral("2011-05-01")}},
        {"{Municipio.Cod_Municipio} > '0' AND  {Municipio.Cod_Municipio} = '05001'",
         "((Municipio.Cod_Municipio > ?) AND (Municipio.Cod_Municipio = ?))", {QStringLiteral("0"), QStringLiteral("05001")}},
        {" {Municipio.Num_Regional} = 4", "(Municipio.Num_Regional = ?)", {4LL}},
        {"({Institucion.Cod_Institucion} = '1234' or {Institucion.Cod_INstitucion_Ant} = '1234')",
         "((Institucion.Cod_Institucion = ?) OR (Institucion.Cod_Institucion_Ant = ?))",
         {QStringLiteral("1234"), QStringLiteral("1234")}},
        {"{Rips_Usuario.Tipo_Usuario} = 2 AND  {Municipio.Num_Regional} = 4 AND {Rips_Usuario.Sexo} = 'F' AND "
         "({Rips_Usuario.Edad} >= 15 AND {Rips_Usuario.Edad} <= 49) AND {Rips_Usuario.Tipo_Edad} = 1 AND "
         "{Rips_Consulta.Fecha_Consulta} >= date(2004, 1, 1) AND {Rips_Consulta.Fecha_Consulta} <= date(2004, 3, 31) ",
         "(((((((Rips_Usuario.Tipo_Usuario = ?) AND (Municipio.Num_Regional = ?)) AND (Rips_Usuario.Sexo = ?)) AND "
         "((Rips_Usuario.Edad >= ?) AND (Rips_Usuario.Edad <= ?))) AND (Rips_Usuario.Tipo_Edad = ?)) AND "
         "(Rips_Consulta.Fecha_Consulta >= ?)) AND (Rips_Consulta.Fecha_Consulta <= ?))",
         {2LL, 4LL, QStringLiteral("F"), 15LL, 49LL, 1LL, QStringLiteral("2004-01-01"), QStringLiteral("2004-03-31")}},
        {"{Rips_Usuario.Tipo_Usuario} >= 6", "(Rips_Usuario.Tipo_Usuario >= ?)", {6LL}},
        // The same work-table column compared with '0' by one report and 0 by another.
        {"{Rpt_Rips_Tablas.Tipo_Rips} = '0'", "(Rpt_Rips_Tablas.Tipo_Rips = ?)", {QStringLiteral("0")}},
        {"{Rpt_Rips_Tablas.Tipo_Rips} = 0", "(Rpt_Rips_Tablas.Tipo_Rips = ?)", {QStringLiteral("0")}},
        {"{Rips_Usuario.Tipo_Rips} = 'G' ", "(Rips_Usuario.Tipo_Rips = ?)", {QStringLiteral("G")}},
        {"{Municipio_1.Num_Regional} = 3", "(Municipio_1.Num_Regional = ?)", {3LL}},
        {"Date (ToNumber ({RIPS_URGENCIA.FECHA_ING}[1 to 4]),ToNumber ({RIPS_URGENCIA.FECHA_ING}[6 to 7]) ,"
         "ToNumber ({RIPS_URGENCIA.FECHA_ING}[9 to 10])) >= date(2004, 1, 1)",
         "(((CAST(SUBSTR(Rips_Urgencia.Fecha_Ing,?,?) AS NUMERIC))*10000+(CAST(SUBSTR(Rips_Urgencia.Fecha_Ing,?,?) AS "
         "NUMERIC))*100+(CAST(SUBSTR(Rips_Urgencia.Fecha_Ing,?,?) AS NUMERIC))) >= ?)",
         {1LL, 4LL, 6LL, 2LL, 9LL, 2LL, 20040101LL}},
        {"{Rips_Usuarios_Facturas.Fecha_Fac} >= date(2004, 1, 1) AND {Rips_Usuarios_Facturas.Fecha_Fac} <= DateTime(2004, 3, 31, 23, 59, 59)",
         "((Rips_Usuarios_Facturas.Fecha_Fac >= ?) AND (Rips_Usuarios_Facturas.Fecha_Fac <= ?))",
         {QStringLiteral("2004-01-01 00:00:00"), QStringLiteral("2004-03-31 23:59:59")}},
        {"{Rpt_Alarmas.Tipo_Reporte} = 'E' AND {Rpt_Alarmas.Cod_Usuario_Rpt} = 'ADMIN'",
         "((Rpt_Alarmas.Tipo_Reporte = ?) AND (Rpt_Alarmas.Cod_Usuario_Rpt = ?))", {QStringLiteral("E"), QStringLiteral("ADMIN")}},
        {"{Rips_Usuario.Sexo} In ['M', \"F\"] and not ({Rips_Usuario.Edad} in 1 to 4)",
         "((Rips_Usuario.Sexo IN (?, ?)) AND (NOT (Rips_Usuario.Edad BETWEEN ? AND ?)))",
         {QStringLiteral("M"), QStringLiteral("F"), 1LL, 4LL}},
        {"{Rpt_Rechazos.Causa_Rechazo} like 'Fecha*mayor?50%'", "(Rpt_Rechazos.Causa_Rechazo LIKE ? ESCAPE '!')",
         {QStringLiteral("Fecha%mayor_50!%")}},
        {"{Rpt_Rechazos.Causa_Rechazo} = 'O''Brien'", "(Rpt_Rechazos.Causa_Rechazo = ?)", {QStringLiteral("O'Brien")}},
        // Typed ages that make a constant comparison stay bound values.
        {"{Rips_Usuario.Edad} >= 1 or 1=1", "((Rips_Usuario.Edad >= ?) OR (1=1))", {1LL}},
        {"", "", {}},
    };
    for (const CasoFormula &c : casos) {
        // Adds the formula to any failure message in this iteration, since the loop reports every
        // case from the same lines.
        SCOPED_TRACE(c.formula);
        const ExpresionSql e = t.condicion(QString::fromUtf8(c.formula));
        // The comparison is exact, down to blanks and parentheses, so a change in how the
        // translator groups conditions shows up here even if the meaning is the same.
        EXPECT_EQ(e.sql.toStdString(), std::string(c.sql));
        EXPECT_EQ(e.valores, c.valores);
    }
}

// What the translator does not know is an error that names the formula and
// the place; never a condition that lets every row pass.
TEST(TraductorFormula, LoQueNoEntiendeEsUnErrorQueNombraLaFormula)
{
    const CatalogoDatos cat = catalogoDeLasPartes();
    const auto dialecto = Dialect::crear(Producto::PostgreSQL);
    const TraductorFormula t(cat, *dialecto);
    // Each formula is paired with a fragment its message must contain, which proves it was refused
    // for the intended reason and not for another one. February 2004 has 29 days, so date(2004, 2,
    // 30) fails as a date. The last two cases differ in the brace: the first has none, while in
    // the second it closes late and the field name swallows " = 1".
    const std::pair<const char *, const char *> casos[] = {
        {"{Rpt_Rechazos.Cod_Reporte} = 2103160 And {Rpt_Rechazos.Cod_Usuario_Rpt} = 'ADMIN", "no se cierra"},
        {"{Rpt_Rechazos.Cod_Reporte} = 'abc'", "«abc» no es un número"},
        {"{Tabla_X.Cod} = 1", "la tabla «Tabla_X» no está en el origen de datos"},
        {"{Rpt_Rechazos.Cod_Nada} = 1", "el campo «Cod_Nada» no existe en la tabla «Rpt_Rechazos»"},
        {"{Rpt_Rechazos.Cod_Reporte} = = 1", "no se esperaba «=»"},
        {"{Rpt_Rechazos.Cod_Reporte} = 1 {Rpt_Rechazos.Num_Linea} = 2", "sobra «{Rpt_Rechazos.Num_Linea}»"},
        {"{Rpt_Rechazos.Cod_Reporte} = 1 And", "no se esperaba el final de la fórmula"},
        {"({Rpt_Rechazos.Cod_Reporte} = 1", "se esperaba «)»"},
        {"{Rpt_Rechazos.Num_Linea}", "no es una condición"},
        {"{Rpt_Rechazos.Num_Linea} + 1 = 2", "no se reconoce «+»"},
        {"UpperCase({Rpt_Rechazos.Causa_Rechazo}) = 'X'", "la función «UpperCase» no se admite"},
        {"{@Titulo} = 'x'", "no se reconoce el campo «{@Titulo}»"},
        {"{?Parametro} = 1", "no se reconoce el campo «{?Parametro}»"},
        {"{Rips_Remision.Fecha_Reporte} >= date(2004, 2, 30)", "la fecha «date(2004, 2, 30)» no es válida"},
        {"{Rips_Remision.Fecha_Reporte} >= 'ayer'", "«'ayer'» no se puede comparar con «{Rips_Remision.Fecha_Reporte}»"},
        {"{Rips_Usuario.Sexo} = 'M' And 5", "«5» no es una condición"},
        {"{Rips_Usuario.Edad} >= abc", "no se reconoce «abc»"},
        {"{Rpt_Rechazos.Cod_Reporte = 1", "falta la llave de cierre"},
        {"{Rpt_Rechazos.Cod_Reporte = 1} = 1", "no se reconoce el campo"},
    };
    for (const auto &[formula, detalle] : casos) {
        SCOPED_TRACE(formula);
        try {
            t.condicion(QString::fromUtf8(formula));
            // Reached only when the translator returned without throwing. The failure is not
            // fatal, so the remaining formulas are still tried.
            ADD_FAILURE() << "se aceptó";
        } catch (const ErrorReporte &e) {
            // The error number is the same for every case; only the text tells them apart.
            EXPECT_EQ(e.numero(), ErrorReporte::FormulaInvalida);
            // Trimmed so that a case with blanks around it would also match a message that quotes
            // the formula without them.
            EXPECT_TRUE(e.mensaje().contains(QString::fromUtf8(formula).trimmed())) << e.mensaje().toStdString();
            EXPECT_TRUE(e.mensaje().contains(QString::fromUtf8(detalle))) << e.mensaje().toStdString();
        }
    }
}

// The range captions of the age-range reports: a value per row.
TEST(TraductorFormula, TituloRangoEsUnValorPorFila)
{
    const CatalogoDatos cat = catalogoDeLasPartes();
    const auto dialecto = Dialect::crear(Producto::SQLite);
    const TraductorFormula t(cat, *dialecto);
    // The second argument names the formula. Here the result is a value for each row and not a
    // condition, so the captions are bound like any other constant.
    const ExpresionSql e = t.valor(QStringLiteral("if {Rpt_Mortalidad_Materna.Rango} = -1 then  'Antes de Nacer' Else "
                                                  "if {Rpt_Mortalidad_Materna.Rango} = 1 then 'Menores De un Año' else ''"),
                                   QStringLiteral("TituloRango"));
    // An else-if chain is one flat CASE.
    EXPECT_EQ(e.sql, QStringLiteral("CASE WHEN (Rpt_Mortalidad_Materna.Rango = ?) THEN ? WHEN "
                                    "(Rpt_Mortalidad_Materna.Rango = ?) THEN ? ELSE ? END"));
    // Conditions and captions alternate as they do in the CASE, and the minus sign belongs to the
    // constant: -1 is one bound value.
    EXPECT_EQ(e.valores, (QVariantList{-1LL, QStringLiteral("Antes de Nacer"), 1LL, QStringLiteral("Menores De un Año"),
                                       QString()}));
    // Static, so it works with neither catalogue nor dialect: a lone literal gives its text, and a
    // formula that depends on a field gives no constant.
    EXPECT_EQ(TraductorFormula::valorConstante(QStringLiteral("'Grupo A'")), QVariant(QStringLiteral("Grupo A")));
    EXPECT_FALSE(TraductorFormula::valorConstante(QStringLiteral("if {T.Rango} = 1 then 'a' else ''")));
    // A comparison is refused where a value is expected, the counterpart of condicion() refusing a
    // bare field.
    EXPECT_THROW(t.valor(QStringLiteral("{Rpt_Mortalidad_Materna.Rango} = 1"), QStringLiteral("TituloRango")), ErrorReporte);
}

namespace {

// Runs formulas against a real table on the engine given by the test parameter. SetUp() creates
// and fills the table and then reads its catalogue; ids() depends on all three steps.
class FormulaEnBase : public prueba::PruebaBD
{
protected:
    // The queries read only Prueba_Formula, whose rows SetUp() inserts itself.
    bool conSemillas() const override { return false; }

    void SetUp() override
    {
        // Must come first, because the lines below already use db() and its dialect.
        PruebaBD::SetUp();
        // The INSERT further down names no columns, so the order here must match the order of its
        // values. FechaTexto is 19 wide to hold a full "2004-01-01 08:00:00".
        const Tabla tabla = Tabla(QStringLiteral("Prueba_Formula"))
                                .entero(QStringLiteral("Id"), true)
                                .texto(QStringLiteral("Codigo"), 10)
                                .entero(QStringLiteral("Numero"))
                                .fecha(QStringLiteral("Fecha"))
                                .texto(QStringLiteral("FechaTexto"), 19)
                                .numerico(QStringLiteral("Valor"), 10, 2);
        for (const QString &s : ddlCrearTabla(tabla, db().dialecto()))
            db().ejecutar(s);
        // The rows sit on the edges that the formulas test. The dates are the first and last day
        // of a quarter, the day after it and the day before it. The codes mix letter case, an
        // underscore (a wildcard in SQL) and a quote. FechaTexto comes with and without a time,
        // but its first ten characters have the same layout, so the slices work on both.
        const struct
        {
            int id;
            const char *codigo;
            int numero;
            QDate fecha;
            const char *fechaTexto;
            double valor;
        } filas[] = {
            {1, "abc", 1, QDate(2004, 1, 1), "2004-01-01 08:00:00", 10.5},
            {2, "ABD", 2, QDate(2004, 3, 31), "2004-03-31 23:00:00", 20},
            {3, "x_1", 10, QDate(2004, 4, 1), "2004-04-01", 0},
            {4, "O'B", 0, QDate(2003, 12, 31), "2003-12-31", -5},
        };
        // Values go in through placeholders, so O'B needs no quoting, and the date takes the form
        // the dialect gives it.
        for (const auto &f : filas)
            db().ejecutar(QStringLiteral("INSERT INTO Prueba_Formula VALUES (?, ?, ?, ?, ?, ?)"),
                          {f.id, QString::fromUtf8(f.codigo), f.numero, db().dialecto().valorFecha(f.fecha),
                           QString::fromUtf8(f.fechaTexto), f.valor});
        // Read from the database once the table exists, so the column types are those of the
        // engine and not written by hand as in catalogoDeLasPartes().
        m_catalogo = CatalogoDatos::leer(db(), {CatalogoDatos::Tabla{QStringLiteral("Prueba_Formula"),
                                                                      QStringLiteral("Prueba_Formula"), false}});
    }

    // Translates the formula, runs it as the WHERE of a SELECT and returns the matching Ids in
    // ascending order, so that expected lists can be compared directly.
    QList<int> ids(const QString &formula)
    {
        const ExpresionSql c = TraductorFormula(m_catalogo, db().dialecto()).condicion(formula);
        // An empty condition must drop the word WHERE as well, or the statement would not parse;
        // it then selects every row.
        SqlQuery q(db(), QStringLiteral("SELECT Id FROM Prueba_Formula") + (c.vacia() ? QString() : QStringLiteral(" WHERE ") + c.sql)
                             + QStringLiteral(" ORDER BY Id"));
        q.bindTodos(c.valores).exec();
        QList<int> out;
        while (q.next())
            out << q.value(0).toInt();
        return out;
    }

    CatalogoDatos m_catalogo;
};

} // namespace

// The same formulas select the same rows on every engine: dates against
// date columns and ISO texts, numbers written as texts, case-insensitive
// texts, patterns, precedence.
TEST_P(FormulaEnBase, SeleccionaLasMismasFilasEnCadaMotor)
{
    // Precedence example: Numero = 1 or Numero = 2 and Valor > 100 must read as 1 or (2 and Valor
    // > 100). Row 1 passes on the first part, and row 2 fails because its Valor is 20. Grouping
    // the or first would select nothing. In the sliced date, row 2 gives 20040331 and passes the
    // limit exactly, while row 3 gives 20040401 and stays out.
    const std::pair<const char *, QList<int>> casos[] = {
        {"", {1, 2, 3, 4}},
        {"{Prueba_Formula.Fecha} >= Date(2004, 1, 1) And {Prueba_Formula.Fecha} <= Date(2004, 3, 31)", {1, 2}},
        {"{prueba_formula.fecha} < date(2004,01,01)", {4}},
        {"{Prueba_Formula.Codigo} = 'ABC'", {1}},
        {"{Prueba_Formula.Codigo} like 'ab*'", {1, 2}},
        {"{Prueba_Formula.Codigo} like 'x_?'", {3}},
        {"{Prueba_Formula.Codigo} = 'O''B'", {4}},
        {"{Prueba_Formula.Numero} = '10'", {3}},
        {"{Prueba_Formula.Numero} in [0, 2] or {Prueba_Formula.Valor} > 15", {2, 4}},
        {"not ({Prueba_Formula.Numero} in 1 to 2) and {Prueba_Formula.Valor} >= -5", {3, 4}},
        {"{Prueba_Formula.Numero} = 1 or {Prueba_Formula.Numero} = 2 and {Prueba_Formula.Valor} > 100", {1}},
        {"Date(ToNumber({Prueba_Formula.FechaTexto}[1 to 4]), ToNumber({Prueba_Formula.FechaTexto}[6 to 7]), "
         "ToNumber({Prueba_Formula.FechaTexto}[9 to 10])) <= date(2004, 3, 31)",
         {1, 2, 4}},
        {"{Prueba_Formula.Valor} = 10.5", {1}},
        {"False", {}},
    };
    for (const auto &[formula, esperados] : casos) {
        SCOPED_TRACE(formula);
        EXPECT_EQ(ids(QString::fromUtf8(formula)), esperados);
    }
    // A value typed by the operator stays inside its literal, quotes and all.
    const QString campo = QStringLiteral("{Prueba_Formula.Codigo} = ");
    EXPECT_EQ(ids(campo + LiteralFormula(QStringLiteral("O'B"))), QList<int>{4});
    // Read as one literal, the whole text is compared with Codigo and matches no row. If its
    // quotes ended the literal, the formula would continue with or '1' = '1' and select all four
    // rows.
    EXPECT_EQ(ids(campo + LiteralFormula(QStringLiteral("x' or '1' = '1"))), QList<int>{});
}

// «like» folds case as the columns compare: Ñ/ñ and accented capitals on
// PostgreSQL, ASCII alone on SQLite; accents always count.
TEST_P(FormulaEnBase, LikeConEnesYTildes)
{
    // Only Id and Codigo are filled, so the other columns have to accept nulls. The two words
    // differ in the case of the first letter and in the accent of the last.
    db().ejecutar(QStringLiteral("INSERT INTO Prueba_Formula (Id, Codigo) VALUES (?, ?), (?, ?)"),
                  {5, u"Ñandú"_qs, 6, u"ñandu"_qs});
    const bool pg = GetParam() != prueba::MotorPrueba::SQLite;
    const struct
    {
        const char *formula;
        // Rows expected on each engine. For '*DÚ', PostgreSQL folds Ú to ú and finds row 5, but
        // not row 6, whose u has no accent. SQLite folds D but not Ú and finds nothing. For
        // '?and?' both agree, since each ? stands for one character, accented or not.
        QList<int> pg, sqlite;
    } casos[] = {
        {"{Prueba_Formula.Codigo} like 'Ñan*'", {5, 6}, {5}},
        {"{Prueba_Formula.Codigo} like 'ñAN*'", {5, 6}, {6}},
        {"{Prueba_Formula.Codigo} like '*DÚ'", {5}, {}},
        {"{Prueba_Formula.Codigo} like '*du'", {6}, {6}},
        {"{Prueba_Formula.Codigo} like '?and?'", {5, 6}, {5, 6}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.formula);
        EXPECT_EQ(ids(QString::fromUtf8(c.formula)), pg ? c.pg : c.sqlite);
    }
}

// TEST_P bodies run only for a suite instantiated with parameters, and GetParam() above reads the
// engine from them.
NORVANE_EN_AMBOS_MOTORES(FormulaEnBase);
