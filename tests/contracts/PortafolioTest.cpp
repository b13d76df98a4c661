/*
 * Checks against a database that a contract's portfolio survives the trip from stored rows to the
 * catalogues in memory and back. The fixture fills the three tariff tables and loads them into p;
 * a test then reads the contract with consultar, marks or edits catalogue rows, saves with
 * registrar and compares the table itself. The catalogues are loaded before the contract is read,
 * as its rows are placed on them by code and tariff kind. The last test covers contracts stored
 * without payment terms.
 */
#include "contracts/ActualizacionContrato.h"
#include "contracts/Portafolio.h"

#include "db/SqlQuery.h"

#include "BaseDePrueba.h"

#include <gtest/gtest.h>

using namespace norvane;
using namespace norvane::contratos;
using namespace norvane::prueba;

namespace {

const QString kContrato = QStringLiteral("000500100001011");

class PortafolioBD : public PruebaBD
{
protected:
    // The tests expect exact row counts, three Cups and one Iss, so the tables must hold just what
    // SetUp inserts.
    bool conSemillas() const override { return false; }

    void SetUp() override
    {
        PruebaBD::SetUp();
        insertar("Cups (Cod_Cups, Nombre_Cups, Valor_Cups)", {QStringLiteral("890201"), QStringLiteral("CONSULTA"), 1000});
        insertar("Cups (Cod_Cups, Nombre_Cups, Valor_Cups)", {QStringLiteral("890301"), QStringLiteral("CONTROL"), 500});
        // No Valor_Cups is given: the catalogue must show this tariff as 0.
        insertar("Cups (Cod_Cups, Nombre_Cups)", {QStringLiteral("990101"), QStringLiteral("SIN TARIFA")});
        insertar("Soat (Cod_Soat, Nombre_Coat, Valor_Soat)", {QStringLiteral("39145"), QStringLiteral("SUTURA"), 20000});
        insertar("TarifaISS (Cod_Iss, Nombre_ISS, Valor_ISS)", {QStringLiteral("19101"), QStringLiteral("PARTO"), 300000});
        p.cargarCatalogos(db());
    }

    // Writes a stored row directly, without registrar, so a test can plant rows the catalogues do
    // not know. The discount is a fraction here (0.1), while FilaPortafolio holds a percentage
    // (10).
    void guardada(const char *codigo, const char *tipo, double valor, double descuento)
    {
        insertar("Portafolio_Servicios_V (Num_Contrato, Cod_Servicio, Cod_Cups, Nombre_Servicio, Tipo_Tarifa, "
                 "Valor_Tarifa, Descuento)",
                 {kContrato, QStringLiteral("0999"), QString::fromLatin1(codigo), QStringLiteral(" "),
                  QString::fromLatin1(tipo), valor, descuento});
    }

    // "code type agreed discount" of the contract's stored rows, sorted.
    QStringList guardadas()
    {
        QStringList l;
        SqlQuery q(db(), QStringLiteral("SELECT Cod_Cups, Tipo_Tarifa, Valor_Tarifa, Descuento, Cod_Servicio FROM "
                                        "Portafolio_Servicios_V WHERE Num_Contrato = ?"));
        q.bind(kContrato).exec();
        while (q.next())
            l << QStringLiteral("%1 %2 %3 %4 %5")
                     .arg(q.value(0).toString(), q.value(1).toString())
                     .arg(q.value(2).toDouble())
                     .arg(q.value(3).toDouble())
                     .arg(q.value(4).toString());
        // Sorted as text here, so the expected lists do not hang on the engine's row order:
        // "19101" comes before "39145", and both before "890201".
        l.sort();
        return l;
    }

    Portafolio p;
};

TEST_P(PortafolioBD, CatalogosConTarifaNulaEnCero)
{
    const Catalogo &cups = p.catalogo(Tarifa::Cups);
    ASSERT_EQ(cups.filas(), 3);
    EXPECT_EQ(cups.fila(cups.buscar(QStringLiteral("990101"))).tarifa, 0.0);
    EXPECT_EQ(p.catalogo(Tarifa::Soat).fila(0).pactado, 20000.0);
    EXPECT_EQ(p.catalogo(Tarifa::Iss).filas(), 1);
}

// Rows of the three catalogues go back as the grids show them; a stored row
// the grids cannot show (code gone from its catalogue, unknown tariff kind)
// is written back unchanged.
TEST_P(PortafolioBD, GuardarYLeerLosTresCatalogosConservandoLoNoUbicado)
{
    guardada("890301", "CU", 450, 0.1);
    guardada("123456", "CU", 99, 0.5);
    guardada("890201", "XX", 10, 0);

    p.consultar(db(), kContrato);
    const Catalogo &cups = p.catalogo(Tarifa::Cups);
    const FilaPortafolio &control = cups.fila(cups.buscar(QStringLiteral("890301")));
    EXPECT_TRUE(control.contratado);
    EXPECT_DOUBLE_EQ(control.porcentaje, 10);
    EXPECT_DOUBLE_EQ(control.pactado, 450);
    EXPECT_FALSE(cups.fila(cups.buscar(QStringLiteral("890201"))).contratado);
    EXPECT_EQ(p.noUbicadas().size(), 2);

    // The index found through cups is good here too, as both names refer to the same catalogue;
    // this reference can be written to.
    FilaPortafolio &consulta = p.catalogo(Tarifa::Cups).fila(cups.buscar(QStringLiteral("890201")));
    consulta.contratado = true;
    consulta.porcentaje = 15;
    // The row's agreed value is what gets stored, so it is worked out here: 1000 less 15% is 850.
    // The Soat and Iss rows below keep the full tariff they were loaded with.
    consulta.pactado = ValorPactado(consulta.tarifa, consulta.porcentaje);
    p.catalogo(Tarifa::Soat).fila(0).contratado = true;
    p.catalogo(Tarifa::Iss).fila(0).contratado = true;
    p.registrar(db());

    // Six rows: the three just marked, the 890301 already contracted, and the two with no place in
    // the grids. The 15% is stored as 0.15.
    EXPECT_EQ(guardadas(), (QStringList{QStringLiteral("123456 CU 99 0.5 0999"), QStringLiteral("19101 IS 300000 0 0999"),
                                        QStringLiteral("39145 SO 20000 0 0999"), QStringLiteral("890201 CU 850 0.15 0999"),
                                        QStringLiteral("890201 XX 10 0 0999"), QStringLiteral("890301 CU 450 0.1 0999")}));

    // Read again, unmarking one row: it goes, the others stay as they were.
    Portafolio otra;
    otra.cargarCatalogos(db());
    otra.consultar(db(), kContrato);
    Catalogo &c2 = otra.catalogo(Tarifa::Cups);
    EXPECT_DOUBLE_EQ(c2.fila(c2.buscar(QStringLiteral("890201"))).pactado, 850);
    c2.fila(c2.buscar(QStringLiteral("890301"))).contratado = false;
    otra.registrar(db());
    EXPECT_EQ(guardadas().size(), 5);
    EXPECT_FALSE(guardadas().join(u'|').contains(QLatin1String("890301")));
}

// One insert refused: the contract keeps the portfolio it had.
TEST_P(PortafolioBD, InsercionFallidaDejaElPortafolioAnterior)
{
    guardada("890301", "CU", 450, 0.1);
    db().ejecutar(QStringLiteral("CREATE UNIQUE INDEX UX_Prueba_Portafolio ON Portafolio_Servicios_V "
                                 "(Num_Contrato, Cod_Cups, Tipo_Tarifa)"));
    // With each row marked, the two 890201 rows clash on the unique index; registrar must throw
    // and leave the stored row as it was.
    p.catalogo(Tarifa::Cups).agregar(FilaPortafolio{QStringLiteral("890201"), QStringLiteral("REPETIDO"), 1000});
    p.consultar(db(), kContrato);
    Catalogo &cups = p.catalogo(Tarifa::Cups);
    for (int i = 0; i < cups.filas(); ++i)
        cups.fila(i).contratado = true;
    EXPECT_THROW(p.registrar(db()), DbError);
    EXPECT_EQ(guardadas(), QStringList{QStringLiteral("890301 CU 450 0.1 0999")});
}

TEST_P(PortafolioBD, ContratosSinTerminosDePagoLosReciben)
{
    insertar("Contrato_Institucion_V (Num_Contrato, Tipo_Pago, Porc_Tope, Porc_Fact, Porc_Anti, Valor_Tope)",
             {QStringLiteral("X1"), QVariant(), QVariant(), QVariant(), QVariant(), QVariant()});
    insertar("Contrato_Institucion_V (Num_Contrato, Tipo_Pago, Porc_Tope, Valor_Tope)",
             {QStringLiteral("X2"), 2, 30, 1500});
    ActualizaEstructura(db());
    // The second run must change nothing: terms already filled in stay as they are.
    ActualizaEstructura(db());
    SqlQuery q(db(), QStringLiteral("SELECT Tipo_Pago, Porc_Tope, Porc_Fact, Porc_Anti, Valor_Tope FROM "
                                    "Contrato_Institucion_V ORDER BY Num_Contrato"));
    q.exec();
    ASSERT_TRUE(q.next());
    // A null Tipo_Pago becomes 4 and the other four columns 0; a contract that has its terms keeps
    // them, as X2 does with 2, 30 and 1500.
    EXPECT_EQ(q.value(0).toInt(), 4);
    for (int i = 1; i < 5; ++i) {
        EXPECT_FALSE(q.value(i).isNull());
        EXPECT_EQ(q.value(i).toDouble(), 0);
    }
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 2);
    EXPECT_EQ(q.value(1).toDouble(), 30);
    EXPECT_EQ(q.value(4).toDouble(), 1500);
}

NORVANE_EN_AMBOS_MOTORES(PortafolioBD);

} // namespace
