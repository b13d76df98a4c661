/*
 * Checks the auditor list, the buttons that move through it, and the saving of auditors. The
 * navigation tests work on a fixed list in memory, and a database test expects CargaCodigos to
 * build that same list, so the two halves agree on its layout. The remaining tests save auditors,
 * changing type or name, and read back the auditor and the contracts that point to it.
 */
#include "contracts/Interventores.h"

#include "db/SqlQuery.h"

#include "BaseDePrueba.h"

#include <gtest/gtest.h>

using namespace norvane;
using namespace norvane::contratos;
using namespace norvane::prueba;

namespace {

// Position 0 is blank, 1 and 4 are the headers, and internal codes come before external ones. Code
// 12 stands at 3 and at 6, once for each type. The expected positions below depend on this order.
const QStringList kLista{QString(),          kCabeceraInterno, QStringLiteral("   3"), QStringLiteral("   12"),
                         kCabeceraExterno,   QStringLiteral("   5"), QStringLiteral("   12")};

} // namespace

// Buttons 0 ">>", 1 ">", 2 "<", 3 "<<" from each position.
TEST(NavegacionAuditores, SaltaLasCabeceras)
{
    struct Caso
    {
        int desde, boton, hasta;
    };
    // Each row is start, button and expected position. Moving on from 3 jumps over the header at 4
    // and lands on 5. From the blank entry a single step does rest on the header at 1, and -1, no
    // selection, stays as it is.
    const Caso casos[] = {
        {2, 0, 6}, {0, 0, 6},                       // last entry
        {3, 1, 5}, {2, 1, 3}, {6, 1, 6}, {0, 1, 1}, // next, over the external header; stays at the end
        {5, 2, 3}, {3, 2, 2}, {2, 2, 2}, {1, 2, 1}, // previous, back over the header; first internal stays
        {6, 3, 2}, {0, 3, 0}, {-1, 3, -1},          // first auditor, skipping the header
    };
    for (const Caso &c : casos)
        EXPECT_EQ(Navegar(kLista, c.desde, c.boton), c.hasta) << c.desde << " " << c.boton;

    // With no internal auditors the external header takes position 1, so the first auditor is at 2
    // and going back stops there.
    const QStringList soloExternos{QString(), kCabeceraExterno, QStringLiteral("   7"), QStringLiteral("   9")};
    EXPECT_EQ(Navegar(soloExternos, 2, 2), 2);
    EXPECT_EQ(Navegar(soloExternos, 3, 3), 2);
    EXPECT_EQ(Navegar(soloExternos, 3, 2), 2);
}

TEST(NavegacionAuditores, CodigoRepetidoEsElInterno)
{
    EXPECT_EQ(BuscarCodigo(kLista, 12), 3);
    EXPECT_EQ(BuscarCodigo(kLista, 5), 5);
    EXPECT_EQ(BuscarCodigo(kLista, 77), -1);
    EXPECT_EQ(ValorNumerico(QStringLiteral("   12")), 12);
    EXPECT_EQ(ValorNumerico(kCabeceraInterno), 0);
    // A ticked option decides the type; with neither ticked, the third argument is returned.
    EXPECT_EQ(TipoElegido(true, false, 1), 0);
    EXPECT_EQ(TipoElegido(false, true, 0), 1);
    EXPECT_EQ(TipoElegido(false, false, 1), 1);
}

class AuditoresBD : public PruebaBD
{
protected:
    bool conSemillas() const override { return false; }

    void contrato(const char *numero, int codigo, int tipo)
    {
        insertar("Contrato_Institucion_V (Num_Contrato, Cod_Interventor, Tipo_Interventor)",
                 {QString::fromLatin1(numero), codigo, tipo});
    }
    int tipoDeContrato(const char *numero)
    {
        return db().escalar(QStringLiteral("SELECT Tipo_Interventor FROM Contrato_Institucion_V WHERE "
                                           "Num_Contrato = ?"),
                            {QString::fromLatin1(numero)})
            .toInt();
    }
};

TEST_P(AuditoresBD, ListaPorTipoYCodigo)
{
    EXPECT_TRUE(CargaCodigos(db()).sinAuditores());
    // This counts the entries ahead of the external header, not the auditors: the blank one gives
    // 1 here, and blank, header, 3 and 12 give 4 below.
    EXPECT_EQ(CargaCodigos(db()).numInternos, 1);
    insertar("Interventor (Cod_Interventor, Tipo_Interventor, Nombre_Interventor)", {12, 1, QStringLiteral("LUIS")});
    insertar("Interventor (Cod_Interventor, Tipo_Interventor, Nombre_Interventor)", {12, 0, QStringLiteral("ANA")});
    insertar("Interventor (Cod_Interventor, Tipo_Interventor, Nombre_Interventor)", {3, 0, QStringLiteral("EVA")});
    insertar("Interventor (Cod_Interventor, Tipo_Interventor, Nombre_Interventor)", {5, 1, QStringLiteral("RAUL")});
    const ListaCodigos l = CargaCodigos(db());
    EXPECT_EQ(l.entradas, kLista);
    EXPECT_EQ(l.numInternos, 4);
    EXPECT_EQ(l.tipoDePosicion(3), 0);
    EXPECT_EQ(l.tipoDePosicion(5), 1);
}

// Changing an auditor's type moves the contracts that named it, keeps its
// linked operator, and leaves other auditors' contracts alone.
TEST_P(AuditoresBD, CambioDeTipoLlevaSusContratos)
{
    insertar("Interventor (Cod_Interventor, Tipo_Interventor, Nombre_Interventor, Cod_Usuario)",
             {12, 0, QStringLiteral("ANA"), QStringLiteral("U1")});
    insertar("Interventor (Cod_Interventor, Tipo_Interventor, Nombre_Interventor)", {7, 0, QStringLiteral("EVA")});
    contrato("A", 12, 0);
    contrato("B", 12, 0);
    contrato("C", 7, 0);

    // The arguments after the code are the old type and the new one. The old type finds the row to
    // replace and the contracts to move.
    RegistrarInterventor(db(), 12, 0, 1, QStringLiteral("ANA MARIA"));

    EXPECT_FALSE(LeerInterventor(db(), 12, 0));
    const auto nuevo = LeerInterventor(db(), 12, 1);
    ASSERT_TRUE(nuevo);
    EXPECT_EQ(nuevo->nombre, QStringLiteral("ANA MARIA"));
    EXPECT_EQ(db().escalar(QStringLiteral("SELECT Cod_Usuario FROM Interventor WHERE Cod_Interventor = 12"))
                  .toString(),
              QStringLiteral("U1"));
    EXPECT_EQ(tipoDeContrato("A"), 1);
    EXPECT_EQ(tipoDeContrato("B"), 1);
    EXPECT_EQ(tipoDeContrato("C"), 0);
}

TEST_P(AuditoresBD, NuevoYRenombrado)
{
    RegistrarInterventor(db(), 77, 0, 0, QStringLiteral("NUEVO"));
    // With the row already there, the same call renames it instead of adding a second one.
    RegistrarInterventor(db(), 77, 0, 0, QStringLiteral("RENOMBRADO"));
    EXPECT_EQ(db().escalar(QStringLiteral("SELECT COUNT(*) FROM Interventor")).toInt(), 1);
    EXPECT_EQ(LeerInterventor(db(), 77, 0)->nombre, QStringLiteral("RENOMBRADO"));
}

// A save that fails half-way leaves the auditor and its contracts as they were.
TEST_P(AuditoresBD, FallaNoDejaAlAuditorSinFila)
{
    insertar("Interventor (Cod_Interventor, Tipo_Interventor, Nombre_Interventor)", {12, 0, QStringLiteral("ANA")});
    // The contracts can no longer be moved: the step after the delete fails.
    db().ejecutar(QStringLiteral("DROP TABLE Contrato_Institucion_V"));
    // The type change needs the contracts table, so it throws; the old row must be back and no row
    // of the new type left behind.
    EXPECT_THROW(RegistrarInterventor(db(), 12, 0, 1, QStringLiteral("ANA")), DbError);
    EXPECT_TRUE(LeerInterventor(db(), 12, 0));
    EXPECT_FALSE(LeerInterventor(db(), 12, 1));
}

NORVANE_EN_AMBOS_MOTORES(AuditoresBD);
