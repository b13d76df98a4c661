/*
 * Checks the lists that fill the filters of the health reports, the diagnosis search, the code
 * combinations an operator saves, and the seeded code tables. The loaders return a ListaFiltro of
 * texts and codes, which the helpers of the Listas fixture split into string lists, so that one
 * comparison covers content and order together. Within a test the steps build on each other: rows
 * inserted halfway are seen by later queries but not by a list loaded before them. The combination
 * rules need no database and are a plain TEST.
 */
#include "FixtureSalud.h"
#include "reports/health/CombinacionesDx.h"
#include "reports/health/ListasSalud.h"
#include "db/SqlQuery.h"

#include <gtest/gtest.h>

using namespace norvane;
using namespace norvane::prueba;
using namespace norvane::salud;

namespace {

class Listas : public PruebaSalud
{
protected:
    static QStringList textos(const ListaFiltro &l)
    {
        QStringList r;
        for (const EntradaLista &e : l)
            r << e.texto;
        return r;
    }
    // Codes may be numbers (municipalities) or texts (institutions), so toString() brings both to
    // one form. The blank first entry compares equal to QString() because Qt treats null and empty
    // strings as equal.
    static QStringList codigos(const ListaFiltro &l)
    {
        QStringList r;
        for (const EntradaLista &e : l)
            r << e.codigo.toString();
        return r;
    }
};

TEST_P(Listas, FiltrosYPreseleccion)
{
    // The argument narrows the list to the department of the operator's municipality. Entries come
    // by name, not by code: 5002 and 5088 stand before 5001. The codes have lost their leading
    // zero.
    const ListaFiltro mun = CargarCmbMunicipios(db(), QStringLiteral("05001"));
    EXPECT_EQ(textos(mun), (QStringList{QString(), QStringLiteral("ABEJORRAL"), QStringLiteral("BELLO"),
                                        QStringLiteral("MEDELLÍN")}));
    EXPECT_EQ(codigos(mun), (QStringList{QString(), QStringLiteral("5002"), QStringLiteral("5088"), QStringLiteral("5001")}));
    // With no municipality to show, the blank entry is still there, so the size is 1 and not 0.
    EXPECT_EQ(CargarCmbMunicipios(db(), QStringLiteral("99001")).size(), 1);

    struct Caso
    {
        const char *operador;
        int posicion;
    };
    // The operator's code is matched as a number, so 05088 finds 5088 at position 2, counting the
    // blank as 0. A text that is empty, not numeric or not in the list gives -1, never the blank's
    // position.
    for (const Caso &c : {Caso{"05088", 2}, Caso{"5001", 3}, Caso{"", -1}, Caso{"abc", -1}, Caso{"68001", -1}})
        EXPECT_EQ(preseleccion(mun, QString::fromLatin1(c.operador)), c.posicion) << c.operador;

    const ListaFiltro reg = CargarCmbRegional(db());
    EXPECT_EQ(textos(reg), (QStringList{QString(), QStringLiteral("NORTE"), QStringLiteral("SUR")}));
    EXPECT_EQ(preseleccion(reg, QStringLiteral("2")), 2);

    // The municipality in brackets is part of the text. Unlike municipality codes, institution
    // codes keep their leading zero and must stay texts.
    EXPECT_EQ(textos(CargarcmbIPS(db())),
              (QStringList{QString(), QStringLiteral("IPS NORTE (MEDELLÍN)"), QStringLiteral("IPS SUR (ABEJORRAL)")}));
    EXPECT_EQ(codigos(CargarcmbIPS(db())),
              (QStringList{QString(), QStringLiteral("050010000101"), QStringLiteral("050020000201")}));
    // Inserted in reverse order and with EPS001 twice, so that the check below proves both the
    // sorting and that a repeated administrator is listed once.
    insertar("Administradoras_Salud (Cod_EAS, Nombre_EAS)", {QStringLiteral("EPS002"), QStringLiteral("SALUD B")});
    insertar("Administradoras_Salud (Cod_EAS, Nombre_EAS)", {QStringLiteral("EPS001"), QStringLiteral("SALUD A")});
    insertar("Administradoras_Salud (Cod_EAS, Nombre_EAS)", {QStringLiteral("EPS001"), QStringLiteral("SALUD A")});
    EXPECT_EQ(codigos(CargarcmbEAS(db())), (QStringList{QString(), QStringLiteral("EPS001"), QStringLiteral("EPS002")}));
}

TEST_P(Listas, DiagnosticosYBusqueda)
{
    const ListaFiltro dx = CargarDiagnosticos(db());
    // Two entries precede the three diagnoses: the blank and the prompt to select. ASSERT stops
    // here on a wrong size, since the indexes below would run past the end.
    ASSERT_EQ(dx.size(), 5);
    EXPECT_EQ(dx[1].texto, kSeleccionarDiagnosticos);
    EXPECT_EQ(dx[2].texto, QStringLiteral("A000 - COLERA DEBIDO A VIBRIO CHOLERAE 01, BIOTIPO CHOLERAE"));
    EXPECT_EQ(codigos(dx).mid(2), (QStringList{QStringLiteral("A000"), QStringLiteral("E440"), QStringLiteral("J189")}));
    // This list has no prompt entry: its first group already stands at index 1, right after the
    // blank. The 298 groups do have one, so their codes start at index 2.
    EXPECT_EQ(textos(CargarGrupos21(db())).mid(1, 1), QStringList{QStringLiteral("Ciertas enfermedades infecciosas y parasitarias")});
    const ListaFiltro g298 = CargarGrupos298(db());
    EXPECT_EQ(g298[1].texto, kSeleccionarCausas);
    EXPECT_EQ(codigos(g298).mid(2), (QStringList{QStringLiteral("1"), QStringLiteral("104"), QStringLiteral("169")}));

    // The name holds an apostrophe and an underscore, the two characters that the search cases
    // below need to find literally.
    insertar("Diagnostico (Cod_Dx, Nombre_Dx) ", {QStringLiteral("X001"), QStringLiteral("MAL D'ARRET 50_50")});
    struct Caso
    {
        const char *texto;
        QStringList codigos;
    };
    // The search ignores case and finds the text anywhere in the name. A percent sign stands for
    // any run of characters, so the order of the parts counts: colera%cholerae matches and the
    // reverse does not. The underscore is literal: 0_5 is found in 50_50, but D_A does not match
    // D'A. X001 comes before J189, so the result is not in code order.
    const QList<Caso> casos{
        {"neumonia", {QStringLiteral("J189")}},
        {"%", {QStringLiteral("A000"), QStringLiteral("E440"), QStringLiteral("X001"), QStringLiteral("J189")}},
        {"colera%cholerae", {QStringLiteral("A000")}},
        {"cholerae%colera", {}},
        {"d'arret", {QStringLiteral("X001")}},
        {"0_5", {QStringLiteral("X001")}},
        {"D_A", {}},
        {"'; DROP TABLE Diagnostico; --", {}},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(codigos(BuscarDiagnosticos(db(), QString::fromUtf8(c.texto))), c.codigos) << c.texto;

    // dx was loaded before X001 was inserted, so the model still holds five rows.
    ModeloLista m;
    m.setEntradas(dx);
    EXPECT_EQ(m.rowCount(), 5);
    // Codes are compared exactly, case included, and a missing one gives -1. The result is a row
    // of the model: blank 0, prompt 1, A000 2, E440 3.
    EXPECT_EQ(m.buscarCodigo(QStringLiteral("E440")), 3);
    EXPECT_EQ(m.buscarCodigo(QStringLiteral("e440")), -1);
    EXPECT_EQ(m.data(m.index(4), ModeloLista::RolCodigo).toString(), QStringLiteral("J189"));
}

TEST_P(Listas, CombinacionesGuardadasPorOperadorYTipo)
{
    const auto D = TipoCombinacion::Diagnosticos;
    const auto G = TipoCombinacion::Grupos298;
    // The second save differs from the first only in the case of the name and replaces its codes.
    // The third has the same name under another type and the fourth belongs to another operator,
    // so neither may touch the first.
    guardarCombinacion(db(), kOperador, D, QStringLiteral("asma"), {QStringLiteral("A000"), QStringLiteral("J189")});
    guardarCombinacion(db(), kOperador, D, QStringLiteral("Asma"), {QStringLiteral("E440"), QStringLiteral("J189")});
    guardarCombinacion(db(), kOperador, G, QStringLiteral("asma"), {QStringLiteral("1"), QStringLiteral("169")});
    guardarCombinacion(db(), kOtroOperador, D, QStringLiteral("otra"), {QStringLiteral("A000"), QStringLiteral("E440")});

    EXPECT_EQ(nombresCombinacion(db(), kOperador, D), QStringList{QStringLiteral("ASMA")});
    EXPECT_EQ(nombresCombinacion(db(), kOperador, G), QStringList{QStringLiteral("ASMA")});
    QStringList dx = codigosCombinacion(db(), kOperador, D, QStringLiteral("asma"));
    // Sorted here because the order in which codes are recalled is not part of what is checked.
    dx.sort();
    EXPECT_EQ(dx, (QStringList{QStringLiteral("E440"), QStringLiteral("J189")}));
    QStringList grupos = codigosCombinacion(db(), kOperador, G, QStringLiteral("ASMA"));
    grupos.sort();
    EXPECT_EQ(grupos, (QStringList{QStringLiteral("1"), QStringLiteral("169")}));
    EXPECT_TRUE(codigosCombinacion(db(), kOperador, D, QStringLiteral("otra")).isEmpty());

    // A code that left its table is skipped on recall.
    db().ejecutar(QStringLiteral("DELETE FROM Diagnostico WHERE Cod_Dx = 'E440'"));
    EXPECT_EQ(codigosCombinacion(db(), kOperador, D, QStringLiteral("asma")), QStringList{QStringLiteral("J189")});
    // Four rows remain for the operator: two diagnoses and two groups, kept in the same table. The
    // deleted E440 is only left out on recall, its saved row stays. A save that added instead of
    // replacing would give six.
    EXPECT_EQ(db().escalar(QStringLiteral("SELECT COUNT(*) FROM Rips_Seleccion_Diagnosticos WHERE Cod_Usuario = ?"),
                           {kOperador})
                  .toInt(),
              4);
}

TEST(ReglasCombinacion, Mensajes)
{
    const QStringList dos{QStringLiteral("A"), QStringLiteral("B")};
    // Name and list are both empty here, and the message is about the name: that rule is checked
    // first. No value means that the combination is valid.
    EXPECT_EQ(validarCombinacion(QString(), {}).value_or(QString()), QStringLiteral("Digite un nombre para la combinación"));
    // The limit of 50 characters is inclusive. The expected messages are compared to the letter,
    // trailing blanks included.
    EXPECT_FALSE(validarCombinacion(QString(50, u'N'), dos).has_value());
    EXPECT_EQ(validarCombinacion(QString(51, u'N'), dos).value_or(QString()),
              QStringLiteral("El Nombre de la Combinación Debe Tener Maximo 50 Caracteres. Por Favor Verifique. "));
    EXPECT_EQ(validarCombinacion(QStringLiteral("X"), {QStringLiteral("A")}).value_or(QString()),
              QStringLiteral("La lista de Seleccionados Debe Tener Mas De Un Elemento. Por Favor Verifique "));
}

// A TEST_P suite runs nothing until it is instantiated, so a new fixture needs its own line of
// this kind.
NORVANE_EN_AMBOS_MOTORES(Listas);

} // namespace

namespace {

// The shipped public-health code tables.
class SemillasSalud : public norvane::prueba::PruebaBD
{
};

TEST_P(SemillasSalud, GruposYPoblacion)
{
    auto escalar = [this](const char *sql) { return db().escalar(QString::fromLatin1(sql)); };
    EXPECT_EQ(escalar("SELECT COUNT(*) FROM Dx21Grupos").toInt(), 21);
    EXPECT_EQ(escalar("SELECT COUNT(*) FROM Dx298Grupos").toInt(), 298);
    EXPECT_EQ(escalar("SELECT Descripcion FROM Dx298Grupos WHERE Cod298 = 1").toString(), QStringLiteral("Cólera"));
    struct Caso
    {
        const char *codigo;
        int capitulo, grupo;
    };
    // Grupo17 is compared with the chapter and Grupo183 with the group, whatever the numbers in
    // their names: J189 must read 10 and 169. ASSERT on next() keeps a missing code from being
    // read as values of no row.
    for (const Caso &c : {Caso{"A09X", 1, 5}, Caso{"J189", 10, 169}, Caso{"O800", 15, 243}, Caso{"E119", 4, 104}}) {
        norvane::SqlQuery q(db(), QStringLiteral("SELECT Grupo17, Grupo183, Nombre125_Dx FROM Diagnostico WHERE Cod_Dx = ?"));
        q.bind(QString::fromLatin1(c.codigo)).exec();
        ASSERT_TRUE(q.next()) << c.codigo;
        EXPECT_EQ(q.value(0).toInt(), c.capitulo) << c.codigo;
        EXPECT_EQ(q.value(1).toInt(), c.grupo) << c.codigo;
        EXPECT_FALSE(q.value(2).toString().isEmpty()) << c.codigo;
    }
    // U codes belong to none of the 21 groups.
    EXPECT_EQ(db().escalar(QStringLiteral("SELECT COUNT(*) FROM Diagnostico WHERE ") +
                               db().dialecto().coincidePatron(QStringLiteral("Cod_Dx"), u'!') +
                               QStringLiteral(" AND Grupo17 IS NOT NULL"),
                           {QStringLiteral("U%")})
                  .toInt(),
              0);
    // The four columns split one municipality's people by sex and zone, so only their sum is the
    // population of the year.
    EXPECT_EQ(escalar("SELECT Hombre_Urbana + Hombre_Rural + Mujer_Urbana + Mujer_Rural FROM PoblacionDANE "
                      "WHERE Cod_Municipio = '05001' AND Ano = 2018")
                  .toLongLong(),
              2427129);
    EXPECT_EQ(escalar("SELECT Nombre_Departamento FROM Departamento WHERE Cod_Departamento = '05'").toString(),
              QStringLiteral("ANTIOQUIA"));
}

NORVANE_EN_AMBOS_MOTORES(SemillasSalud);

} // namespace
