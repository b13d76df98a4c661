/*
 * Checks the contract tables and price catalogues of the application's schema on both engines:
 * default values, the contract key, long texts, decimals and the rows a new database comes with.
 * Each test inserts through the fixture's insertar, where it needs rows, and reads them back over
 * the same connection. The last test goes further and hands a single migration step to
 * ActualizarEsquema, twice, to see what it deletes and what it leaves alone.
 */
#include "db/Database.h"
#include "db/DbError.h"
#include "db/Migraciones.h"
#include "db/SqlQuery.h"

#include "BaseDePrueba.h"

#include <gtest/gtest.h>

using namespace norvane;
using namespace norvane::prueba;

namespace {

// Leaves conSemillas() as the base class has it, since the funding source test counts on rows it
// does not insert itself.
class EsquemaContrato : public PruebaBD
{
};

TEST_P(EsquemaContrato, ContratoNuevoTomaLosValoresPorDefectoDePago)
{
    // Only three columns are named, so the payment columns read below can get their values from
    // nowhere but the table's defaults.
    insertar("Contrato_Institucion_V (Num_Contrato, Cod_Institucion, Valor_Contrato)",
             {QStringLiteral("00050010000101A"), QStringLiteral("50010000101"), 1500000.5});
    SqlQuery q(db(), QStringLiteral("SELECT Tipo_Pago, Porc_Tope, Porc_Fact, Porc_Anti, Porc_Anticipo, Valor_Tope, "
                                    "Valor_Contrato, Tipo_Red_Prestadora FROM Contrato_Institucion_V"));
    q.exec();
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 4);
    // Positions 1 to 5 are the four percentages and Valor_Tope: they must be zero.
    for (int i = 1; i <= 5; ++i)
        EXPECT_EQ(q.value(i).toDouble(), 0.0) << i;
    EXPECT_DOUBLE_EQ(q.value(6).toDouble(), 1500000.5);
    // This column has no default, so a contract that does not state it keeps NULL, not zero or an
    // empty text.
    EXPECT_TRUE(q.value(7).isNull());
    // One key per contract.
    EXPECT_THROW(insertar("Contrato_Institucion_V (Num_Contrato)", {QStringLiteral("00050010000101a")}), DbError);
}

TEST_P(EsquemaContrato, ObjetoLargoYPorcentajesConDecimales)
{
    // Long enough to show a column that is too short: the insert would fail or the size read back
    // would be under 7800.
    const QString objeto(7800, QLatin1Char('x'));
    insertar("Contrato_Institucion_V (Num_Contrato, Objeto, Porc_Tope)",
             {QStringLiteral("000000000001A"), objeto, 12.5});
    SqlQuery q(db(), QStringLiteral("SELECT Objeto, Porc_Tope FROM Contrato_Institucion_V"));
    q.exec();
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString().size(), 7800);
    EXPECT_DOUBLE_EQ(q.value(1).toDouble(), 12.5);
}

// A contract cannot be saved without a funding source, so the catalogue ships
// filled; its columns are named in either case by the window's statements.
TEST_P(EsquemaContrato, FuentesDeFinanciacionSembradas)
{
    // Nothing is inserted before this count, so the seven rows have to come with the schema.
    EXPECT_EQ(db().escalar(QStringLiteral("SELECT COUNT(*) FROM Tipo_Recurso_Vinculado")).toInt(), 7);
    EXPECT_EQ(db().escalar(QStringLiteral("SELECT NOMBRE_RECURSO FROM Tipo_Recurso_Vinculado WHERE "
                                          "COD_TIPO_RECURSO = 4"))
                  .toString(),
              QStringLiteral("Rentas cedidas"));
}

TEST_P(EsquemaContrato, CatalogosConTarifa)
{
    // The three catalogues name their columns differently, and an insert passes only if the table
    // has them spelt just so, Nombre_Coat included.
    insertar("Cups (Cod_Cups, Nombre_Cups, Valor_Cups)", {QStringLiteral("X90001"), QStringLiteral("PRUEBA"), 1000});
    insertar("Soat (Cod_Soat, Nombre_Coat, Valor_Soat)", {QStringLiteral("99999"), QStringLiteral("PRUEBA"), 250.25});
    insertar("TarifaISS (Cod_Iss, Nombre_ISS, Valor_ISS)", {QStringLiteral("19101"), QStringLiteral("PRUEBA"), 80});
    // Stored as X90001 and asked for as x90001: the code has to be found in either letter case.
    EXPECT_EQ(db().escalar(QStringLiteral("SELECT Valor_Cups FROM Cups WHERE Cod_Cups = 'x90001'")).toDouble(),
              1000.0);
    EXPECT_DOUBLE_EQ(db().escalar(QStringLiteral("SELECT Valor_Soat FROM Soat WHERE Cod_Soat = '99999'")).toDouble(), 250.25);
    EXPECT_EQ(db().escalar(QStringLiteral("SELECT Valor_ISS FROM TarifaISS WHERE Cod_Iss = '19101'")).toDouble(), 80.0);
}

// The upgrade removes the portfolio rows of contracts deleted by earlier
// builds, and only those: a contract's own rows stay (its number in other
// letter case is the same contract), so do the other rows of the deleted
// one; a second run finds nothing to do.
TEST_P(EsquemaContrato, PortafolioDeContratosEliminados)
{
    // The step is picked by its number prefix. The ASSERT below stops the test if there is none or
    // more than one, because paso[0] is used later without another check.
    QList<Migracion> paso;
    for (const Migracion &m : migracionesDelSistema())
        if (m.id.startsWith(QLatin1String("0056_")))
            paso << m;
    ASSERT_EQ(paso.size(), 1);
    // Only the contract ending in A1 exists. The one ending in B2 has no row here, which is what
    // makes it a deleted contract.
    insertar("Contrato_Institucion_V (Num_Contrato, Cod_Institucion)",
             {QStringLiteral("000050010000101A1"), QStringLiteral("050010000101")});
    // Four portfolio rows: two belong to the existing contract, one of them with a small a, and
    // two to the deleted one. Two must go and two must stay.
    for (const char *contrato :
         {"000050010000101A1", "000050010000101a1", "000050010000101B2", "000050010000101B2"})
        insertar("Portafolio_Servicios_V (Num_Contrato, Cod_Cups, Valor_Tarifa)",
                 {QLatin1String(contrato), QStringLiteral("890201"), 1000});
    insertar("Clausula_Contrato (Num_Contrato, Cod_Clausula)", {QStringLiteral("000050010000101B2"), 1});
    // Sorts the numbers read, because the query gives no order. The sort tells case apart and puts
    // capitals first, so A1 comes before a1 in the expected list.
    const auto filas = [this](const char *tabla) {
        SqlQuery q(db(), QStringLiteral("SELECT Num_Contrato FROM %1").arg(QLatin1String(tabla)));
        q.exec();
        QStringList l;
        while (q.next())
            l << q.value(0).toString();
        l.sort();
        return l;
    };
    for (int vez = 0; vez < 2; ++vez) {
        SCOPED_TRACE(vez);
        // Version_Esquema records the steps already applied. Taking the id out makes the step
        // pending again, so it really runs in both rounds, the second time over the rows the first
        // one left.
        db().ejecutar(QStringLiteral("DELETE FROM Version_Esquema WHERE Id = ?"), {paso[0].id});
        const ResultadoMigracion r = ActualizarEsquema(db(), paso);
        ASSERT_TRUE(r.ok) << r.error.toStdString();
        EXPECT_EQ(filas("Portafolio_Servicios_V"),
                  (QStringList{QStringLiteral("000050010000101A1"), QStringLiteral("000050010000101a1")}));
        // The clause of the deleted contract is still there: the step cleans the portfolio table
        // and no other row of that contract.
        EXPECT_EQ(filas("Clausula_Contrato"), QStringList{QStringLiteral("000050010000101B2")});
    }
}

NORVANE_EN_AMBOS_MOTORES(EsquemaContrato);

} // namespace
