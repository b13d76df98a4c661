/*
 * Checks the control report rules that need no database: the selection formula built from the
 * filters, the date text of the heading, the titles of age ranges, and the conversion of age rows
 * into day ranges. Texts are compared exactly, blanks included. The range tests share one model
 * and one message recorder, so the message counts depend on the order of the steps.
 */
#include "MensajesDePrueba.h"
#include "reports/control/FormulaControl.h"
#include "reports/control/RangosControl.h"

#include <gtest/gtest.h>

using namespace norvane;
using namespace norvane::control;
using norvane::salud::FilaRango;
using norvane::salud::kYMas;

namespace {

const QString kA = QStringLiteral("Años");

TEST(FormulaControl, BloquesEnSuOrden)
{
    // The blocks are written in the order of this list, and those whose filter is not set are
    // skipped. The field names come from the definition, so the same rules can serve reports on
    // other tables.
    DefinicionFormula d;
    d.bloques = {BloqueFormula::Municipio, BloqueFormula::Regional, BloqueFormula::Institucion, BloqueFormula::TipoRips,
                 BloqueFormula::Periodo};
    d.tipoRips = QStringLiteral("{Rips_Hospitalizacion.Tipo_Rips}");
    d.fechaDesde = QStringLiteral("{Rips_Hospitalizacion.Fecha_Egreso}");
    const QString periodo = QStringLiteral("{Rips_Hospitalizacion.Fecha_Egreso} >= date(2004, 1, 1) And "
                                           "{Rips_Hospitalizacion.Fecha_Egreso} <= date(2004, 3, 31) ");
    struct Caso
    {
        FiltrosControl f;
        QString formula;
        QString seleccion;
    };
    const QDate ini(2004, 1, 1), fin(2004, 3, 31);
    // The values go by position: municipality code and name, regional number and name, institution
    // code, RIPS type, start and end. The numeric code 5001 has to come out as the five-digit text
    // '05001'.
    FiltrosControl nada{{}, {}, {}, {}, {}, TipoRips::Ninguno, ini, fin};
    FiltrosControl municipioContratados{5001, QStringLiteral("MEDELLÍN"), {}, {}, {}, TipoRips::Contratados, ini, fin};
    FiltrosControl regional{{}, {}, 3, QStringLiteral("NORTE"), {}, TipoRips::Generales, ini, fin};
    FiltrosControl institucion{{}, {}, {}, {}, QStringLiteral("0500100001'"), TipoRips::Ninguno, ini, fin};
    const QList<Caso> casos{
        {nada, periodo, QString()},
        {municipioContratados,
         QStringLiteral(" {Municipio.Cod_Municipio} = '05001' And {Rips_Hospitalizacion.Tipo_Rips} = 'C'  And ") + periodo,
         QStringLiteral("Municipio : MEDELLÍN  ")},
        {regional, QStringLiteral(" {Municipio.Num_Regional} = 3 And {Rips_Hospitalizacion.Tipo_Rips} = 'G'  And ") + periodo,
         QStringLiteral("Regional : NORTE  ")},
        // A code is a quoted literal: its quote cannot end it.
        {institucion, QStringLiteral("{Institucion.Cod_Institucion} = '0500100001''' And ") + periodo, QString()},
    };
    for (const Caso &c : casos) {
        // Declared inside the loop so that each case starts with an empty text. Municipality and
        // regional add their name to it; the institution filters without adding anything.
        QString seleccion;
        EXPECT_EQ(ComponerFormula(c.f, d, seleccion), c.formula);
        EXPECT_EQ(seleccion, c.seleccion);
    }
    // No block that applies: an empty formula.
    DefinicionFormula lugar;
    // With place blocks only, the dates in the filters do not matter, because no period block asks
    // for them.
    lugar.bloques = {BloqueFormula::Municipio, BloqueFormula::Regional, BloqueFormula::Institucion};
    QString seleccion;
    EXPECT_TRUE(ComponerFormula(nada, lugar, seleccion).isEmpty());
}

TEST(FormulaControl, FechasDelEncabezado)
{
    // The day takes two digits, so 5 is written 05.
    EXPECT_EQ(TextoFechaEncabezado(QDate(2004, 1, 5)), QStringLiteral("Enero 05 de 2004"));
    EXPECT_EQ(TextoFechaEncabezado(QDate(2004, 1, 31)), QStringLiteral("Enero 31 de 2004"));
    EXPECT_EQ(TextoFechaEncabezado(QDate(2024, 9, 1)), QStringLiteral("Septiembre 01 de 2024"));
}

TEST(RangosControl, Titulos)
{
    struct Caso
    {
        const char *desde, *hasta, *unidad, *titulo;
    };
    // Capitals and trailing blanks are part of the expected titles: 0 to 1 gives "Un Año" but 0 to
    // 0 gives "un Año". Equal limits such as 5 and 5 shrink to one age, and an open upper limit
    // has wordings of its own.
    for (const Caso &c : {Caso{"0", "1", "Años", "Menores de Un Año"}, Caso{"1", "4", "Años", "De 1 A 4 Años "},
                          Caso{"60", "150", "Años", "De 60 A 150 Años "}, Caso{"0", "0", "Años", "Menores de un Año"},
                          Caso{"0", "5", "Años", "Menores de 5 Años"}, Caso{"5", "5", "Años", "De 5 Años"},
                          Caso{"0", "y Mas", "Años", "Todas las Edades"}, Caso{"60", "y Mas", "Años", "De 60 Años y Más "},
                          Caso{"0", "1", "Meses", "Menores de Un Mes"}, Caso{"0", "1", "Días", "Menores de Un Dia"},
                          Caso{"0", "1", "Dias", "Menores de Un Dia"}, Caso{"0", "1", "", "Menores de Un "}})
        EXPECT_EQ(HallarTituloEdad(QString::fromUtf8(c.desde), QString::fromUtf8(c.hasta), QString::fromUtf8(c.unidad)),
                  QString::fromUtf8(c.titulo))
            << c.desde << "-" << c.hasta;
}

TEST(RangosControl, DiasYMensajes)
{
    prueba::MensajesDePrueba m;
    salud::ModeloRangos r(politicaRangosControl());
    // Loads the rows into the shared model and returns the day limits, or an empty list when the
    // rows are refused. The rows are taken by value because some calls pass the model's own rows,
    // which are then replaced.
    const auto dias = [&](QList<FilaRango> filas) {
        r.setFilas(std::move(filas));
        QList<std::pair<qint64, qint64>> out;
        if (const auto rangos = RangosConTitulo(r, m, QStringLiteral("Norvane RIPS")))
            for (const RangoEstadistica &x : *rangos)
                out << std::pair{x.desde, x.hasta};
        return out;
    };
    using P = std::pair<qint64, qint64>;
    r.cargarPredefinido(salud::ModeloRangos::Predefinido::GrupoEstandar);
    // The limits fit years of 365.25 days, cut to whole days: 5 years start at day 1826, so the
    // row before ends at 1825, and 150 years give 54787, so the last row ends at 54786.
    EXPECT_EQ(dias(r.filas()), (QList<P>{{0, 364}, {365, 1825}, {1826, 5477}, {5478, 16435}, {16436, 21914}, {21915, 54786}}));
    // The first row runs up to the day before age 5 begins, leaving no gap, while the last one
    // ends just before day 5113, where age 14 begins.
    EXPECT_EQ(dias({{"0", "4", kA}, {"5", "14", kA}}), (QList<P>{{0, 1825}, {1826, 5112}}));
    EXPECT_EQ(dias({{"0", "5", kA}, {"5", "15", kA}}), (QList<P>{{0, 1825}, {1826, 5477}}));
    // Months count as 30 days: 11 × 30 = 330, less one.
    EXPECT_EQ(dias({{"0", "11", QStringLiteral("Meses")}}), (QList<P>{{0, 329}}));
    EXPECT_EQ(dias({{"0", "30", QStringLiteral("Días")}, {"31", "60", QStringLiteral("Días")}}), (QList<P>{{0, 30}, {31, 59}}));
    EXPECT_EQ(dias({{"60", kYMas, kA}}), (QList<P>{{21915, 999999999}}));
    // Two equal ages cover that age, even as the last row.
    r.cargarPredefinido(salud::ModeloRangos::Predefinido::EdadesSimples);
    EXPECT_EQ(r.numeroFilas(), 131);
    EXPECT_FALSE(r.puedeAdicionar());
    // Age 130 starts at day 47482 and ends the day before 131 years, which begin at day 47847.
    EXPECT_EQ(dias(r.filas()).last(), (P{47482, 47846}));
    EXPECT_TRUE(m.llamadas().isEmpty());

    // The window's own messages: range numbers with a blank in front.
    struct Caso
    {
        QList<FilaRango> filas;
        QString mensaje;
    };
    // A row with both ages empty counts as no range at all, while one with a single blank age is
    // incomplete.
    const QList<Caso> casos{
        {{{"", "", kA}}, QStringLiteral("No se han establecido los Rangos de Edades")},
        {{{"0", "4", kA}, {"10", "5", kA}},
         QStringLiteral("El Numero de la casilla «Edad Desde» debe ser menor que El Numero de la casilla «Edad Hasta» en la fila  2")},
        {{{"1", "2", kA}, {"3", "4", kA}, {"0", "9", kA}, {"5", "6", kA}, {"0", "9", kA}},
         QStringLiteral("El Rango  3 y el Rango  5 son iguales")},
        {{{" ", "2", kA}}, QStringLiteral("La fila  1 está incompleta")},
        {{{"1", "2", QString()}}, QStringLiteral("Debe Seleccionar Tipo de Edad para el Rango  1")},
    };
    for (const Caso &c : casos) {
        r.setFilas(c.filas);
        EXPECT_EQ(r.validar().value_or(QString()), c.mensaje);
    }
    // The detailed text from validation is replaced by one general message. The count is 1 because
    // the validations above return their text without showing it.
    EXPECT_TRUE(dias({{"10", "5", kA}}).isEmpty());
    ASSERT_EQ(m.llamadas().size(), 1);
    EXPECT_EQ(m.llamadas()[0].texto, QStringLiteral("Hay errores en los Rangos de Edades. Establézcalos de nuevo"));
    // The cells keep what was typed.
    r.setFilas({{"5", "", kA}});
    // Zero is below the starting age of 5, yet leaving the cell does not correct it.
    EXPECT_EQ(r.salirDeCelda(0, salud::ModeloRangos::Hasta, QStringLiteral("0")), QStringLiteral("0"));
}

} // namespace
