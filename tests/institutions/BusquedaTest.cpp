/*
 * Checks the institution search: which rows ConsultaIPS returns for a filter, in what order, with
 * what text, and when it reports that there are too many. Each test inserts its own institutions,
 * fills a FiltroInstituciones and compares the listed texts, or the result itself when the limit
 * matters.
 */
#include "institutions/BusquedaInstituciones.h"

#include "BaseDePrueba.h"

using namespace norvane;
using namespace norvane::instituciones;
using namespace norvane::prueba;

namespace {

class Busqueda : public PruebaBD
{
protected:
    // The expected lists are exact, so the tables should hold just what the test inserts.
    bool conSemillas() const override { return false; }

    void institucion(const QString &codigo, const QString &nombre, const QString &municipio = QStringLiteral("05001"),
                     const QString &estado = QStringLiteral("AC"))
    {
        insertar("Institucion (Cod_Institucion, Nombre_Institucion, Cod_Municipio, Estado)",
                 {codigo, nombre, municipio, estado});
    }
    // Keeps the order of the result, so comparing the list also checks the sorting. The too-many
    // flag is dropped here; the limit test calls ConsultaIPS directly.
    QStringList textos(const FiltroInstituciones &f)
    {
        QStringList t;
        for (const InstitucionListada &i : ConsultaIPS(db(), f).filas)
            t << i.texto();
        return t;
    }
};

TEST_P(Busqueda, ListaActivasDelMunicipioPorNombreConSuSede)
{
    // The first two rows are in code order but not in name order, so a search sorted by code would
    // fail. The next three each break one condition: state, placeholder code and municipality.
    institucion(QStringLiteral("050010000102"), QStringLiteral("HOSPITAL SAN JUAN"));
    institucion(QStringLiteral("050010000201"), QStringLiteral("CLINICA ABC"));
    institucion(QStringLiteral("050010000301"), QStringLiteral("CERRADA"), QStringLiteral("05001"), QStringLiteral("IN"));
    institucion(QStringLiteral("000000"), QStringLiteral("SIN CODIGO"));
    institucion(QStringLiteral("050020000101"), QStringLiteral("OTRO PUEBLO"), QStringLiteral("05002"));

    FiltroInstituciones f;
    f.municipio = 5001; // compared as "05001"
    // The prefix is the last two digits of the code: 050010000102 gives "02-".
    EXPECT_EQ(textos(f), (QStringList{QStringLiteral("01-CLINICA ABC"), QStringLiteral("02-HOSPITAL SAN JUAN")}));

    // The contract window lists the placeholder institution too.
    f.excluirCodigoCeros = false;
    EXPECT_EQ(textos(f), (QStringList{QStringLiteral("01-CLINICA ABC"), QStringLiteral("02-HOSPITAL SAN JUAN"),
                                      QStringLiteral("00-SIN CODIGO")}));
}

TEST_P(Busqueda, FiltrosDeNombreYCodigo)
{
    institucion(QStringLiteral("050010000101"), QStringLiteral("HOSPITAL SAN JUAN"));
    institucion(QStringLiteral("050010000201"), QStringLiteral("CLINICA SANTA ANA"));
    institucion(QStringLiteral("050010000301"), QStringLiteral("CENTRO 100% SALUD"));
    institucion(QStringLiteral("050010000401"), QStringLiteral("O'NEILL"));

    struct Caso
    {
        const char *nombre;
        const char *codigo;
        QStringList esperado;
    };
    // Case is ignored, both filters must match, and a filter of blanks alone filters nothing.
    // "0002" is found inside 050010000201 but not in the other codes. " SAN " misses SANTA because
    // no blank follows the N. As a wildcard "_" would match all four codes; taken literally it
    // matches none.
    const Caso casos[] = {
        {"san", "", {QStringLiteral("01-CLINICA SANTA ANA"), QStringLiteral("01-HOSPITAL SAN JUAN")}},
        {"SAN", "0002", {QStringLiteral("01-CLINICA SANTA ANA")}},
        {"   ", "   ", {QStringLiteral("01-CENTRO 100% SALUD"), QStringLiteral("01-CLINICA SANTA ANA"),
                        QStringLiteral("01-HOSPITAL SAN JUAN"), QStringLiteral("01-O'NEILL")}},
        {" SAN ", "", {QStringLiteral("01-HOSPITAL SAN JUAN")}}, // blanks around the text are kept
        {"0%", "", {QStringLiteral("01-CENTRO 100% SALUD")}},    // "%" is a character, not a wildcard
        {"O'N", "", {QStringLiteral("01-O'NEILL")}},
        {"", "_", {}},
    };
    for (const Caso &c : casos) {
        FiltroInstituciones f;
        f.municipio = 5001;
        f.nombre = QString::fromUtf8(c.nombre);
        f.codigo = QString::fromUtf8(c.codigo);
        EXPECT_EQ(textos(f), c.esperado) << c.nombre << " / " << c.codigo;
    }
}

TEST_P(Busqueda, OchentaSeListanYLaSiguienteAvisa)
{
    // Numbers are padded to three digits so that name order equals numeric order. Without padding
    // "IPS 9" would sort after "IPS 81" and the last listed row would be another one.
    for (int i = 1; i <= 81; ++i)
        institucion(QStringLiteral("0500100%1").arg(i, 3, 10, QLatin1Char('0')) + QStringLiteral("01"),
                    QStringLiteral("IPS %1").arg(i, 3, 10, QLatin1Char('0')));
    FiltroInstituciones f;
    f.municipio = 5001;
    ResultadoBusqueda r = ConsultaIPS(db(), f);
    EXPECT_TRUE(r.demasiadas);
    // A fatal check, so that last() below is not called on an empty list.
    ASSERT_EQ(r.filas.size(), kMaxInstituciones);
    EXPECT_EQ(r.filas.last().nombre, QStringLiteral("IPS 080"));

    // With one row fewer there are exactly 80, which must all be listed without the warning.
    db().ejecutar(QStringLiteral("DELETE FROM Institucion WHERE Nombre_Institucion = 'IPS 081'"));
    r = ConsultaIPS(db(), f);
    EXPECT_FALSE(r.demasiadas);
    EXPECT_EQ(r.filas.size(), 80);
    EXPECT_EQ(mensajeDemasiadas(),
              QStringLiteral("Demasiadas Instituciones. Puede Utilizar los Filtros para Precisar su Consulta. "
                             "Se Cargaron 80 Prestadores"));
}

// TEST_P bodies run only for an instantiated suite, so a new fixture class needs a line like this
// too.
NORVANE_EN_AMBOS_MOTORES(Busqueda);

} // namespace
