/*
 * Checks how an operator's grants become visible menus and access levels. LeerPerfil reads the
 * grants of a category, Derechos applies them over a state with all hideable menus hidden, and the
 * table from process codes to menus is compared with the real menu tree. The first three tests
 * need no database; only the reading of grants runs on the engines.
 */
#include "app/Perfil.h"
#include "app/MenuPrincipal.h"

#include "BaseDePrueba.h"
#include "Operadores.h"

#include <gtest/gtest.h>

#include <QSet>

using namespace norvane;
using namespace norvane::prueba;

namespace {

// Looks only at the menus that can be hidden, so the expected sets need not list those that are
// always shown.
QSet<QString> visibles(const Derechos &d)
{
    QSet<QString> s;
    for (const QString &m : menusOcultables()) {
        if (d.visible(m))
            s.insert(m);
    }
    return s;
}

QSet<QString> conjunto(std::initializer_list<const char *> l)
{
    QSet<QString> s;
    for (const char *n : l)
        s.insert(QString::fromLatin1(n));
    return s;
}

} // namespace

TEST(Perfil, CadaConcesionMuestraSusMenusYEscribeSuNivel)
{
    struct Caso
    {
        QList<Concesion> concesiones;
        QSet<QString> visibles;
        // The menu whose level is asked for, which need not be one of the visible ones.
        QString etiqueta;
        int nivel;
    };
    // A grant shows its own menu together with the parents that lead to it, and writes its level
    // on one of them: 3103010 at level 5 shows MnuArcImportar and MnuAMmExp and puts 5 on the
    // latter. Level 0 means that nothing was written. With two grants of 3201000, first 4 and then
    // 2, the result is 2, so the later one wins even when it is lower.
    const Caso casos[] = {
        // Exportar with Importar, whose RIPS submenus stay hidden.
        {{{QStringLiteral("3103010"), 5}},
         conjunto({"MnuArcImportar", "MnuAMmExp"}),
         QStringLiteral("MnuAMmExp"),
         5},
        // No tag is written for the import codes.
        {{{QStringLiteral("2103112"), 3}},
         conjunto({"Linea00", "MnuArcImportar"}),
         QStringLiteral("MnuArcRipsGeneral"),
         0},
        {{{QStringLiteral("3501000"), 2}},
         conjunto({"mnuReportes", "mnuRepGeneral"}),
         QStringLiteral("mnuRepGeneral"),
         2},
        {{{QStringLiteral("2201000"), 4}},
         conjunto({"mnuContrat", "mnuContPrestacion"}),
         QStringLiteral("mnuContPrestacion"),
         4},
        {{{QStringLiteral("2103160"), 5}},
         conjunto({"Linea00", "MnuArcImportar", "MnuArcRipsGeneral", "Linea02"}),
         QStringLiteral("MnuArcRipsGeneral"),
         5},
        // Codes compare exactly: trailing blanks or an unknown code show nothing.
        {{{QStringLiteral("2103160 "), 5}, {QStringLiteral("9999999"), 5}},
         {},
         QStringLiteral("MnuArcRipsGeneral"),
         0},
        // The last of two grants of a code wins.
        {{{QStringLiteral("3201000"), 4}, {QStringLiteral("3201000"), 2}},
         conjunto({"mnuAdmin", "mnuAdmRec"}),
         QStringLiteral("mnuAdmRec"),
         2},
    };
    for (const Caso &c : casos) {
        // A new object for each row, hidden first, so that the visible set comes from this row's
        // grants alone.
        Derechos d;
        d.OcultarMenus();
        d.aplicar(c.concesiones);
        EXPECT_EQ(visibles(d), c.visibles) << c.concesiones.first().codProceso.toStdString();
        EXPECT_EQ(d.nivel(c.etiqueta), c.nivel) << c.concesiones.first().codProceso.toStdString();
    }
}

TEST(Perfil, OcultarMenusNoDejaNadaDelOperadorAnterior)
{
    Derechos d;
    d.aplicar({{QStringLiteral("2103160"), 5}, {QStringLiteral("3401000"), 5}});
    // Makes sure there is something to clear; without it the zeros below would prove nothing.
    ASSERT_EQ(d.nivel(QStringLiteral("MnuArcRipsGeneral")), 5);
    d.OcultarMenus();
    d.aplicar({{QStringLiteral("2103200"), 3}});
    // The new grant, 2103200, belongs to another menu, so a level or a visible menu of the first
    // operator could only be a leftover.
    EXPECT_EQ(d.nivel(QStringLiteral("MnuArcRipsGeneral")), 0);
    EXPECT_EQ(d.nivel(QStringLiteral("mnuHerValida")), 0);
    EXPECT_FALSE(d.visible(QStringLiteral("MnuArcRipsGeneral")));
    EXPECT_TRUE(d.visible(QStringLiteral("MnuArcRipsContratado")));
}

TEST(Perfil, LosNombresDeLasConcesionesExistenEnElArbolDeMenus)
{
    QSet<QString> nombres;
    // Names are collected while walking the tree, so finding the parent among them also proves
    // that it comes before its children.
    for (const EntradaMenu &e : arbolMenus()) {
        EXPECT_FALSE(nombres.contains(e.nombre)) << "repetido: " << e.nombre.toStdString();
        nombres.insert(e.nombre);
        EXPECT_TRUE(e.padre.isEmpty() || nombres.contains(e.padre)) << e.nombre.toStdString();
    }
    for (const ProcesoMenu &p : procesosConMenu()) {
        for (const QString &m : p.menus) {
            EXPECT_TRUE(nombres.contains(m)) << m.toStdString();
            // A menu that a grant shows must also be one that hiding covers; otherwise it would
            // stay visible for operators without the grant.
            EXPECT_TRUE(menusOcultables().contains(m)) << m.toStdString();
        }
    }
}

class PerfilBD : public PruebaBD
{
protected:
    bool conSemillas() const override { return false; }
};

TEST_P(PerfilBD, LeeLasConcesionesDeLaCategoria)
{
    conceder(db(), 1, QStringLiteral("2103160"), 5);
    conceder(db(), 1, QStringLiteral("3201000"), 4);
    // Category 12 begins with the digit of category 1; its grant must not appear among those of 1.
    conceder(db(), 12, QStringLiteral("3103010"), 5);
    // Leaves the level null, which conceder cannot do.
    db().ejecutar(
        QStringLiteral("INSERT INTO Perfil_acceso (Cod_Categoria, Cod_Proceso) VALUES ('1', '3502000')"));

    QStringList errores;
    QList<Concesion> c = LeerPerfil(db(), 1, &errores);
    ASSERT_EQ(c.size(), 2);
    // Sorted here because the test does not rely on the order in which the rows are read.
    std::sort(c.begin(), c.end(),
              [](const Concesion &a, const Concesion &b) { return a.codProceso < b.codProceso; });
    EXPECT_EQ(c[0].codProceso, QStringLiteral("2103160"));
    EXPECT_EQ(c[0].nivel, 5);
    EXPECT_EQ(c[1].nivel, 4);
    // Three rows belong to category 1: two are returned, and the one without a level adds a single
    // entry to the errors.
    EXPECT_EQ(errores.size(), 1) << "a grant without level is told, not applied";
    EXPECT_EQ(LeerPerfil(db(), 12).size(), 1);
    EXPECT_TRUE(LeerPerfil(db(), 2).isEmpty());
}

NORVANE_EN_AMBOS_MOTORES(PerfilBD);
