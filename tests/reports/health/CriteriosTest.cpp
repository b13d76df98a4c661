/*
 * Checks the SQL condition built from the window's filters by running it and counting the records
 * it selects. The fixture wraps the condition in a count over consultations, hospital stays or
 * emergencies, and the tests change the filters in the shared context before each count. Building
 * the condition also writes the chosen codes into the context's form, which the second test reads
 * back.
 */
#include "FixtureSalud.h"
#include "db/SqlQuery.h"
#include "reports/health/CriteriosSalud.h"

#include <gtest/gtest.h>

using namespace norvane;
using namespace norvane::prueba;
using namespace norvane::salud;

namespace {

class Criterios : public PruebaSalud
{
protected:
    // Services of a record table that the window's filters select.
    int contar(int tabla)
    {
        static const QStringList registros{QString(), QStringLiteral("Rips_Consulta"),
                                           QStringLiteral("Rips_Hospitalizacion"), QStringLiteral("Rips_Urgencia")};
        const QString r = registros.at(tabla);
        const ExpresionSql c = EncontrarCriterioSeleccion(contexto(), tabla);
        // The inner join on Municipio drops persons whose municipality is not found, while the
        // left join on Institucion keeps records whose institution is not listed.
        SqlQuery q(db(), QStringLiteral("SELECT COUNT(*) FROM ") + r + QStringLiteral(" INNER JOIN Rips_Usuario ON ") + r
                             + QStringLiteral(".Remision = Rips_Usuario.Remision AND ") + r
                             + QStringLiteral(".Tipo_Documento = Rips_Usuario.Tipo_Documento AND ") + r
                             + QStringLiteral(".Num_Documento = Rips_Usuario.Num_Documento INNER JOIN Municipio ON "
                                              "Municipio.Cod_Municipio = ")
                             + db().dialecto().concatenar({QStringLiteral("Rips_Usuario.Cod_Departamento"),
                                                           QStringLiteral("Rips_Usuario.Cod_Municipio")})
                             + QStringLiteral(" LEFT JOIN Institucion ON Institucion.Cod_Institucion = ") + r
                             + QStringLiteral(".Cod_IPS WHERE ") + c.sql);
        // The filter values are bound as parameters in the order the condition lists them, never
        // pasted into the text.
        q.bindTodos(c.valores).exec();
        return q.next() ? q.value(0).toInt() : -1;
    }
};

TEST_P(Criterios, CadaFiltroEligeSusRegistros)
{
    struct Caso
    {
        const char *nombre;
        std::function<void(FiltrosSalud &)> fijar;
        int consultas, hospitalizaciones, urgencias;
    };
    // The rows check each other: 4 male and 5 female consultations make the 9 of the mixed case,
    // and the two institutions also add up to 9, 2 and 3.
    const QList<Caso> casos{
        // 2024: nine consultations of persons with a municipality, two stays, three emergencies.
        {"sin filtro", [](FiltrosSalud &) {}, 9, 2, 3},
        {"municipio", [](FiltrosSalud &f) { f.municipio = 5001; }, 3, 0, 2},
        {"regional", [](FiltrosSalud &f) { f.regional = 2; }, 2, 1, 1},
        {"institucion actual", [](FiltrosSalud &f) { f.institucion = QStringLiteral("050020000201"); }, 4, 2, 1},
        {"institucion anterior", [](FiltrosSalud &f) { f.institucion = QStringLiteral("0500100001"); }, 5, 0, 2},
        {"una comilla", [](FiltrosSalud &f) { f.institucion = QStringLiteral("05'; DROP TABLE Institucion; --"); }, 0, 0, 0},
        {"masculino", [](FiltrosSalud &f) { f.sexo = SexoFiltro::Masculino; }, 4, 1, 1},
        {"femenino", [](FiltrosSalud &f) { f.sexo = SexoFiltro::Femenino; }, 5, 1, 2},
        {"mixto", [](FiltrosSalud &f) { f.sexo = SexoFiltro::Mixto; }, 9, 2, 3},
        {"contributivo", [](FiltrosSalud &f) { f.tipoUsuario = 0; }, 3, 0, 1},
        {"desplazados", [](FiltrosSalud &f) { f.tipoUsuario = 5; }, 1, 0, 1},
    };
    for (const Caso &c : casos) {
        // Starts from empty filters, so each count depends on one filter alone.
        contexto().filtros = FiltrosSalud{};
        c.fijar(contexto().filtros);
        EXPECT_EQ(contar(1), c.consultas) << c.nombre;
        EXPECT_EQ(contar(2), c.hospitalizaciones) << c.nombre;
        EXPECT_EQ(contar(3), c.urgencias) << c.nombre;
    }
    // Both institutions are still there, so the text with the quote was compared as a value and
    // not run as SQL.
    EXPECT_EQ(db().escalar(QStringLiteral("SELECT COUNT(*) FROM Institucion")).toInt(), 2);
}

TEST_P(Criterios, PeriodoYCodigosDelFiltro)
{
    contexto().form.FechaInicioReporte = QDate(2024, 12, 31);
    contexto().form.FechaFinReporte = QDate(2025, 1, 10);
    EXPECT_EQ(contar(1), 2); // both ends included

    contexto().filtros.municipio = 5088;
    contexto().filtros.institucion = QStringLiteral("050010000101");
    // Called for what it leaves in the form; the returned condition is not needed. Municipality
    // 5088 becomes 05088, padded to five digits, while regional 2 stays as it is.
    EncontrarCriterioSeleccion(contexto(), 1);
    EXPECT_EQ(contexto().form.CodigoFiltro, QStringLiteral("05088"));
    EXPECT_EQ(contexto().form.CodIpsFiltro, QStringLiteral("050010000101"));
    contexto().filtros = FiltrosSalud{};
    contexto().filtros.regional = 2;
    EncontrarCriterioSeleccion(contexto(), 1);
    EXPECT_EQ(contexto().form.CodigoFiltro, QStringLiteral("2"));
    EXPECT_EQ(contexto().form.CodIpsFiltro, QStringLiteral("050010000101")); // kept when no institution is chosen
    EXPECT_THROW(EncontrarCriterioSeleccion(contexto(), 4), std::invalid_argument);
}

NORVANE_EN_AMBOS_MOTORES(Criterios);

} // namespace
