/*
 * Checks the grid of age ranges: how its rows become limits in days, how they become the label
 * formula of a report, and what the grid accepts while it is edited. The tests fill a ModeloRangos
 * from literal rows of from, to and unit, or from a predefined set, and compare what it derives.
 * An open upper end is written kYMas in a row and becomes kSinLimite in days. Validation comes
 * before conversion in EncontrarRangosenDias, which reports a bad grid through the message
 * interface and returns no value.
 */
#include "MensajesDePrueba.h"
#include "reports/health/RangosEdad.h"

#include <gtest/gtest.h>

using namespace norvane;
using namespace norvane::salud;

namespace {

const QString A = QStringLiteral("Años");
const QString M = QStringLiteral("Meses");
const QString D = QStringLiteral("Días");

// Takes the rows by value and moves them in, so a test can write them as a literal in the call.
ModeloRangos modelo(QList<FilaRango> filas)
{
    ModeloRangos m;
    m.setFilas(std::move(filas));
    return m;
}

// Turns the limits into plain pairs, which compare by value with the expected literals in a single
// EXPECT_EQ.
QList<std::pair<qint64, qint64>> limites(const ModeloRangos &m)
{
    QList<std::pair<qint64, qint64>> r;
    for (const RangoDias &d : m.enDias())
        r << std::pair{d.desde, d.hasta};
    return r;
}

using Limites = QList<std::pair<qint64, qint64>>;

// Both limits are inclusive. The numbers follow a year of 365.25 days cut to whole days and a
// month of 30: 15 years start at 5478 (from 5478.75) and the row before ends at 5477.
TEST(RangosEdad, LimitesEnDias)
{
    struct Caso
    {
        const char *nombre;
        QList<FilaRango> filas;
        Limites esperado;
    };
    // The upper age counts whole when another row follows: 5 to 14 ends at 5477, the day before 15
    // years. As the last row it ends before that age begins: 14 x 365.25 is 5113.5, cut to 5113,
    // less one is 5112. A following row that starts at the same age also ends it there, so 0 to 1
    // before 1 to 4 gives 364 and no day falls in two rows. For months, 0 to 11 before a row of
    // years gives 12 x 30 - 1 = 359.
    const QList<Caso> casos{
        {"estandar",
         {{"0", "1", A}, {"1", "4", A}, {"5", "14", A}, {"15", "44", A}, {"45", "59", A}, {"60", "150", A}},
         {{0, 364}, {365, 1825}, {1826, 5477}, {5478, 16435}, {16436, 21914}, {21915, 54786}}},
        {"contiguas", {{"0", "4", A}, {"5", "14", A}}, {{0, 1825}, {1826, 5112}}},
        {"contiguas con y Mas", {{"0", "4", A}, {"5", "14", A}, {"15", kYMas, A}},
         {{0, 1825}, {1826, 5477}, {5478, kSinLimite}}},
        {"cinco y mas", {{"5", kYMas, A}}, {{1826, kSinLimite}}},
        {"dias al final", {{"7", "29", D}}, {{7, 28}}},
        {"meses y años", {{"0", "11", M}, {"1", "4", A}, {"5", kYMas, A}}, {{0, 359}, {365, 1825}, {1826, kSinLimite}}},
        {"todas", {{"0", kYMas, A}}, {{0, kSinLimite}}},
        // A one-age range counts its age even as the last row.
        {"una edad al final", {{"129", "129", A}, {"130", "130", A}}, {{47117, 47481}, {47482, 47846}}},
        {"cero cero al final", {{"0", "0", M}}, {{0, 29}}},
        {"Dias sin tilde", {{"1", "3", QStringLiteral("Dias")}}, {{1, 2}}},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(limites(modelo(c.filas)), c.esperado) << c.nombre;
}

TEST(RangosEdad, Predefinidos)
{
    ModeloRangos m;
    // Thirty-one steps of five years. The last one starts at 150 years, 54787, and ends the day
    // before 155: 155 x 365.25 is 56613.75, cut to 56613, less one is 56612.
    m.cargarPredefinido(ModeloRangos::Predefinido::EdadesQuinqueniales);
    ASSERT_EQ(m.numeroFilas(), 31);
    const Limites q = limites(m);
    EXPECT_EQ(q.first(), (std::pair<qint64, qint64>{0, 1825}));
    EXPECT_EQ(q[1], (std::pair<qint64, qint64>{1826, 3651}));
    EXPECT_EQ(q.last(), (std::pair<qint64, qint64>{54787, 56612}));

    m.cargarPredefinido(ModeloRangos::Predefinido::EdadesSimples);
    // Ages 0 to 130, one row each. The last row is a one-age range and therefore covers its whole
    // year, up to 47846.
    ASSERT_EQ(m.numeroFilas(), 131);
    EXPECT_EQ(limites(m).last(), (std::pair<qint64, qint64>{47482, 47846}));
    for (const FilaRango &f : m.filas())
        ASSERT_EQ(f.unidad, A);

    m.cargarPredefinido(ModeloRangos::Predefinido::Ninguno);
    // Clearing leaves one blank row instead of none, and sinRangos() still counts that as having
    // no ranges.
    EXPECT_EQ(m.filas(), QList<FilaRango>{FilaRango{}});
    EXPECT_TRUE(m.sinRangos());
}

TEST(RangosEdad, FormulaGrupoEstandar)
{
    ModeloRangos m;
    m.cargarPredefinido(ModeloRangos::Predefinido::GrupoEstandar);
    // The blanks around the table name are trimmed before it goes into the field reference. Rows
    // are numbered from 1 in the formula. The text is compared exactly, so the double blank after
    // some of the then words belongs to the expected result.
    EXPECT_EQ(HallarFormulaRango(m, QStringLiteral(" Rpt_Frecuencia_Sexo_Zona ")),
              QStringLiteral("if {Rpt_Frecuencia_Sexo_Zona.Rango} = 1 then 'Menores De un Año' else "
                             "if {Rpt_Frecuencia_Sexo_Zona.Rango} = 2 then  'De 1 A 4 Años' else "
                             "if {Rpt_Frecuencia_Sexo_Zona.Rango} = 3 then  'De 5 A 14 Años' else "
                             "if {Rpt_Frecuencia_Sexo_Zona.Rango} = 4 then  'De 15 A 44 Años' else "
                             "if {Rpt_Frecuencia_Sexo_Zona.Rango} = 5 then  'De 45 A 59 Años' else "
                             "if {Rpt_Frecuencia_Sexo_Zona.Rango} = 6 then  'De 60 A 150 Años' else ''"));
}

TEST(RangosEdad, EtiquetasPorCaso)
{
    struct Caso
    {
        FilaRango fila;
        const char *etiqueta;
    };
    // The leading blank in the labels that start with De is what makes the double blank in the
    // full formula. Wording depends on the ends: 0 to 0 and 0 to 1 both speak of less than one
    // unit but differ in capitals, 0 to 5 names the upper age, and equal ends name one age.
    const QList<Caso> casos{
        {{"0", "0", M}, "'Menores de un Mes'"},
        {{"7", "7", A}, " 'De 7 Años'"},
        {{"0", kYMas, A}, "'Todas las Edades'"},
        {{"0", "1", D}, "'Menores De un Dia'"},
        {{"0", "5", A}, "'Menores De 5 Años'"},
        {{"65", kYMas, A}, " 'De 65 Años y Más'"},
        {{"1", "4", M}, " 'De 1 A 4 Meses'"},
    };
    for (const Caso &c : casos) {
        EXPECT_EQ(modelo({c.fila}).formulaRango(QStringLiteral("T")),
                  QStringLiteral("if {T.Rango} = 1 then ") + QString::fromUtf8(c.etiqueta) + QStringLiteral(" else ''"))
            << c.etiqueta;
    }
    // A unit the grid does not know keeps the previous row's word.
    EXPECT_EQ(modelo({{"0", "0", A}, {"0", "0", QStringLiteral("?")}}).formulaRango(QStringLiteral("T")),
              QStringLiteral("if {T.Rango} = 1 then 'Menores de un Año' else "
                             "if {T.Rango} = 2 then 'Menores de un Año' else ''"));
    // A model that was given no rows still yields a valid expression, the empty text literal.
    EXPECT_EQ(ModeloRangos().formulaRango(QStringLiteral("T")), QStringLiteral("''"));
}

TEST(RangosEdad, ChequeoAlSalirDeCelda)
{
    struct Caso
    {
        const char *nombre;
        FilaRango fila;
        int columna;
        QString texto;
        QString guardado;
        FilaRango filaDespues; // the row after the other cell's rule
    };
    // salirDeCelda returns the text the cell is to keep and does not write it into the row: 00012
    // returns 12 while the row stays blank. Signs, decimals and blanks return an empty text. What
    // it may change is the other cell: moving from 0 to 3 with an upper end of 0 turns that end
    // into kYMas, and moving from 3 to 0 clears an open end. An upper end of 0 over a start of 5
    // becomes kYMas itself.
    const QList<Caso> casos{
        {"ceros a la izquierda", {"", "", A}, 0, "00012", "12", {"", "", A}},
        {"y Mas se acepta", {"5", "", A}, 1, kYMas, kYMas, {"5", "", A}},
        {"signo", {"", "", A}, 0, "-1", "", {"", "", A}},
        {"decimal", {"", "", A}, 1, "1.5", "", {"", "", A}},
        {"blancos", {"", "", A}, 0, "  ", "", {"", "", A}},
        {"cero arriba con desde 5", {"5", "", A}, 1, "0", kYMas, {"5", "", A}},
        {"cero arriba con desde 0", {"0", "", A}, 1, "0", "0", {"0", "", A}},
        {"desde 0 a 3 con hasta 0", {"0", "0", A}, 0, "3", "3", {"0", kYMas, A}},
        {"desde 3 a 0 con y Mas", {"3", kYMas, A}, 0, "0", "0", {"3", "", A}},
    };
    for (const Caso &c : casos) {
        ModeloRangos m = modelo({c.fila});
        EXPECT_EQ(m.salirDeCelda(0, c.columna, c.texto), c.guardado) << c.nombre;
        EXPECT_EQ(m.fila(0), c.filaDespues) << c.nombre;
    }
}

TEST(RangosEdad, Validacion)
{
    struct Caso
    {
        QList<FilaRango> filas;
        const char *mensaje; // null: valid
    };
    // Rows count as equal only if the unit matches too, so 5 to 14 years and 5 to 14 months may
    // stand together. Equal ends and gaps between rows are allowed. A blank row is dropped even if
    // it has a unit, which is why the row without a unit is reported as range 2 and not 3.
    const QList<Caso> casos{
        {{}, "No se han establecido los Rangos de Edad"},
        {{{"", "", A}}, "No se han establecido los Rangos de Edad"},
        {{{"5", "", A}}, "El Numero de la casilla «Edad Desde» debe ser menor que El Numero de la casilla "
                         "«Edad Hasta» en la fila 1"},
        {{{"", "5", A}}, "La fila 1 está incompleta"},
        // Row numbers count after the empty rows went.
        {{{"", "", A}, {"5", "14", A}, {"", "", {}}, {"5", "14", A}}, "El Rango 1 y el Rango 2 son iguales"},
        {{{"5", "14", A}, {"5", "14", M}}, nullptr},
        {{{"1", "4", A}, {"", "", M}, {"5", "9", {}}}, "Debe Seleccionar Tipo de Edad para el Rango 2"},
        {{{"4", "4", A}, {"70", kYMas, A}}, nullptr},
    };
    for (const Caso &c : casos) {
        // The model is not const because validar() removes the blank rows from it.
        ModeloRangos m = modelo(c.filas);
        const auto r = m.validar();
        if (c.mensaje)
            EXPECT_EQ(r.value_or(QString()), QString::fromUtf8(c.mensaje));
        else
            EXPECT_FALSE(r.has_value()) << r.value_or(QString()).toStdString();
    }

    // The start is above the end. The caller gets no ranges and the user one warning, with the
    // general text and not the detailed one from validar().
    ModeloRangos malo = modelo({{"5", "1", A}});
    prueba::MensajesDePrueba mensajes;
    EXPECT_FALSE(EncontrarRangosenDias(malo, mensajes, QStringLiteral("Norvane RIPS")).has_value());
    ASSERT_EQ(mensajes.llamadas().size(), 1);
    EXPECT_EQ(mensajes.llamadas()[0].texto, kMsgRangosInvalidos);
    EXPECT_EQ(mensajes.llamadas()[0].icono, InterfazMensajes::Icono::Advertencia);
}

TEST(RangosEdad, AdicionarYEliminar)
{
    ModeloRangos m;
    m.cargarPredefinido(ModeloRangos::Predefinido::EdadesSimples);
    EXPECT_TRUE(m.adicionar());
    EXPECT_EQ(m.numeroFilas(), 132);
    // A second row is refused while the last one is still blank, so the count stays at 132.
    EXPECT_FALSE(m.adicionar());
    // The separator before the range is a carriage return and the ends are padded with blanks, all
    // compared exactly.
    EXPECT_EQ(m.preguntaEliminar(0), QStringLiteral("Esta seguro de eliminar el rango de edad :\rDe   0   a   0   Años"));
    EXPECT_EQ(m.preguntaEliminar(131), QString()); // the empty row goes without asking
}

} // namespace
