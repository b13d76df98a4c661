/*
 * Checks the list that LeerMunicipios builds from a handful of inserted rows: how a name shared by
 * two departments is told apart, how accented names are sorted, and what changes when a single
 * department is asked for.
 */
#include "BaseDePrueba.h"
#include "db/ListaMunicipios.h"

using namespace norvane;

namespace {

class ListaMunicipios : public prueba::PruebaBD
{
protected:
    // The expected lists are complete, so the table must hold only the rows that the test inserts.
    bool conSemillas() const override { return false; }
};

// Names that repeat in the country carry their department; accented names
// sort beside the plain ones, as a Spanish reader looks for them.
TEST_P(ListaMunicipios, DepartamentoEnNombresRepetidosYOrdenEspanol)
{
    for (const auto &[codigo, nombre] : {std::pair{"05", "ANTIOQUIA"}, {"25", "CUNDINAMARCA"}, {"54", "NORTE DE SANTANDER"},
                                         {"47", "MAGDALENA"}})
        insertar("Departamento (Cod_Departamento, Nombre_Departamento)", {QString::fromLatin1(codigo),
                                                                           QString::fromLatin1(nombre)});
    // Listed out of order, so that the order of the result is the work of LeerMunicipios. The
    // first two digits give the department: 05861 belongs to 05.
    const char *municipios[][2] = {{"47980", "ZONA BANANERA"}, {"05861", "VENECIA"}, {"25506", "VENECIA"},
                                   {"54003", "ÁBREGO"},        {"05002", "ABEJORRAL"}, {"05001", "MEDELLÍN"},
                                   {"25001", "AGUA DE DIOS"}};
    for (const auto &m : municipios)
        insertar("Municipio (Cod_Municipio, Nombre_Municipio, Cod_Departamento)",
                 {QString::fromUtf8(m[0]), QString::fromUtf8(m[1]), QString::fromUtf8(m[0]).left(2)});

    QStringList textos, codigos;
    for (const MunicipioEnLista &m : LeerMunicipios(db())) {
        textos << m.texto;
        codigos << m.codigo.trimmed();
    }
    // Only VENECIA is in two departments, 05 and 25, so only it gets a suffix. By code point Á
    // would come after Z; here ÁBREGO falls between ABEJORRAL and AGUA DE DIOS.
    EXPECT_EQ(textos, (QStringList{QStringLiteral("ABEJORRAL"), QStringLiteral("ÁBREGO"), QStringLiteral("AGUA DE DIOS"),
                                   QStringLiteral("MEDELLÍN"), QStringLiteral("VENECIA (ANTIOQUIA)"),
                                   QStringLiteral("VENECIA (CUNDINAMARCA)"), QStringLiteral("ZONA BANANERA")}));
    // Position 4 is VENECIA (ANTIOQUIA), so this ties the suffix to the right code.
    EXPECT_EQ(codigos.at(4), QStringLiteral("05861"));

    // One department's list: its names alone, nothing repeats there.
    textos.clear();
    for (const MunicipioEnLista &m : LeerMunicipios(db(), QStringLiteral("05")))
        textos << m.texto;
    EXPECT_EQ(textos, (QStringList{QStringLiteral("ABEJORRAL"), QStringLiteral("MEDELLÍN"), QStringLiteral("VENECIA")}));
}

NORVANE_EN_AMBOS_MOTORES(ListaMunicipios);

} // namespace
