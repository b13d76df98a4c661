/*
 * Drives the service portfolio window from the choice of institution to the saved rows.
 * abrirContrato takes the steps in the order the window needs: pick the institution, accept, pick
 * the contract, accept; after that the grids show what is contracted. Cells are read through the
 * grid's model as displayed text, while saved results are read from the table with SQL. The cases
 * cover display, editing a discount, a level that can just look, and a contract with no amounts.
 */
#include "contracts/ui/FrmPortafolioDeServicios.h"
#include "contracts/ui/ModeloCatalogo.h"

#include "common/Sesion.h"
#include "common/Utilidades.h"
#include "db/SqlQuery.h"

#include "BaseDePrueba.h"
#include "ComunReporte.h"
#include "VentanaDePrueba.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

using namespace norvane;
using namespace norvane::contratos;
using norvane::ui::FrmPortafolioDeServicios;
using norvane::ui::ModeloCatalogo;

namespace {

// The institution code 50010000101 with three zeros before it and the contract number CT-01 after
// it; the contract list shows this full key.
const QString kContrato = QStringLiteral("00050010000101CT-01");

class VentanaPortafolio : public prueba::PruebaVentana
{
protected:
    void SetUp() override
    {
        PruebaVentana::SetUp();
        insertar("Institucion (Cod_Institucion, Nombre_Institucion, Estado)",
                 {QStringLiteral("50010000101"), QStringLiteral("HOSPITAL SAN JUAN"), QStringLiteral("AC")});
        // Has no contract, so the window must leave it out of the institution list.
        insertar("Institucion (Cod_Institucion, Nombre_Institucion, Estado)",
                 {QStringLiteral("50010000201"), QStringLiteral("CENTRO SIN CONTRATO"), QStringLiteral("AC")});
        insertar("Contrato_Institucion_V (Num_Contrato, Cod_Institucion, Valor_Contrato, Total_Disponible)",
                 {kContrato, QStringLiteral("50010000101"), 25000000, 18000000});
        // The grid shows these in the same order, and the tests name rows by position: 0 is
        // 890201, 2 is the contracted 903841, 3 is 990201 with tariff 0.
        const char *cups[][3] = {{"890201", "CONSULTA DE PRIMERA VEZ POR MEDICINA GENERAL", "1000"},
                                 {"890301", "CONSULTA DE CONTROL POR MEDICINA GENERAL", "850.5"},
                                 {"903841", "GLUCOSA EN SUERO", "5200"},
                                 {"990201", "EDUCACION GRUPAL EN SALUD", "0"}};
        for (const auto &c : cups)
            insertar("Cups (Cod_Cups, Nombre_Cups, Valor_Cups)",
                     {QLatin1String(c[0]), QLatin1String(c[1]), QString::fromLatin1(c[2]).toDouble()});
        insertar("Soat (Cod_Soat, Nombre_Coat, Valor_Soat)", {QStringLiteral("39145"), QStringLiteral("SUTURA"), 20000});
        insertar("TarifaISS (Cod_Iss, Nombre_ISS, Valor_ISS)", {QStringLiteral("19101"), QStringLiteral("PARTO"), 300000});
        // 4680 is 5200 less 10%; the discount is stored as the fraction 0.1 and shown as 10,00%.
        insertar("Portafolio_Servicios_V (Num_Contrato, Cod_Servicio, Cod_Cups, Nombre_Servicio, Tipo_Tarifa, "
                 "Valor_Tarifa, Descuento)",
                 {kContrato, QStringLiteral("0999"), QStringLiteral("903841"), QStringLiteral(" "), QStringLiteral("CU"),
                  4680, 0.1});
    }

    std::unique_ptr<FrmPortafolioDeServicios> abrirContrato(int nivel)
    {
        auto v = std::make_unique<FrmPortafolioDeServicios>(db(), sesion, nivel);
        v->resize(1100, 700);
        v->show();
        QCoreApplication::processEvents();
        // Index 0 is the blank entry, here and in the contract list. The two accepts below are
        // different steps: the first confirms the institution, the second opens the contract.
        v->cmbIPS[0]->setCurrentIndex(1);
        v->cmbIPS_Click();
        v->BtnAceptar_Click();
        v->CboNumContrato->setCurrentIndex(1);
        v->BtnAceptar_Click();
        return v;
    }

    static QString celda(const FrmPortafolioDeServicios &v, int fila, int columna)
    {
        return v.grdCups->model()->index(fila, columna).data().toString();
    }

    // grilla_Click is given just the grid, so the cell has to be made current first.
    static void clic(FrmPortafolioDeServicios &v, int fila, int columna)
    {
        v.grdCups->setCurrentIndex(v.grdCups->model()->index(fila, columna));
        v.grilla_Click(v.grdCups);
    }
};

TEST_P(VentanaPortafolio, ContratoConsultadoMuestraSuPortafolio)
{
    auto v = abrirContrato(5);
    EXPECT_EQ(v->cmbIPS[0]->count(), 2) << "only institutions with contracts";
    EXPECT_EQ(v->cmbIPS[1]->currentText(), QStringLiteral("50010000101"));
    EXPECT_EQ(v->CboNumContrato->currentText(), kContrato);
    EXPECT_EQ(v->mskValorPago->text(), QStringLiteral("$ 25.000.000,00"));
    EXPECT_EQ(v->MaskEdBox1->text(), QStringLiteral("$ 18.000.000,00"));
    EXPECT_TRUE(v->Frame1->isEnabled());
    EXPECT_FALSE(sesion.ModoConsulta);
    // Asserted, not just expected, because the cells below are read by row number.
    ASSERT_EQ(v->grdCups->model()->rowCount(), 4);
    EXPECT_EQ(celda(*v, 2, ModeloCatalogo::Contratado), QStringLiteral("Si"));
    EXPECT_EQ(celda(*v, 2, ModeloCatalogo::Descuento), QStringLiteral("10,00%"));
    EXPECT_EQ(celda(*v, 2, ModeloCatalogo::ValorPactado), QStringLiteral("$ 4.680,00"));
    EXPECT_EQ(celda(*v, 1, ModeloCatalogo::ValorTarifa), QStringLiteral("$ 850,50"));
    EXPECT_EQ(celda(*v, 0, ModeloCatalogo::Contratado), QStringLiteral("No"));

    // The catalogues cycle on the button.
    QStringList leyendas;
    // The button names the catalogue on show. From Cups, three clicks go through SOAT and ISS and
    // come back to Cups.
    for (int i = 0; i < 3; ++i) {
        v->cmdTarifa->click();
        leyendas << v->cmdTarifa->text();
        EXPECT_EQ(v->grillaVisible()->objectName(), QStringList({"grdSoat", "grdISS", "grdCups"}).at(i));
    }
    EXPECT_EQ(leyendas, QStringList({"Tarifa SOAT", "Tarifa ISS", "Tarifa Cups"}));
    EXPECT_EQ(v->lblContratadas->text(), QStringLiteral("Procedimientos y Actividades a Contratar Tarifa Cups"));
}

// Marking a row, typing its discount and saving stores the agreed value and
// the fraction; a discount over 100 is refused while typing.
TEST_P(VentanaPortafolio, DescuentoYGuardado)
{
    auto v = abrirContrato(5);
    clic(*v, 0, ModeloCatalogo::Descuento);
    ASSERT_TRUE(v->txtCantidad->isVisible());
    EXPECT_TRUE(sesion.DatosModificados);
    EXPECT_EQ(v->txtDescripcion->toPlainText(), QStringLiteral("CONSULTA DE PRIMERA VEZ POR MEDICINA GENERAL"));
    // The box ends at 0, not 150; selectAll then lets 15 replace that 0 instead of following it.
    QTest::keyClicks(v->txtCantidad, QStringLiteral("150"));
    EXPECT_EQ(v->txtCantidad->text(), QStringLiteral("0"));
    v->txtCantidad->selectAll();
    QTest::keyClicks(v->txtCantidad, QStringLiteral("15"));
    // 1000 less 15%, shown while typing: nothing has been accepted yet.
    EXPECT_EQ(celda(*v, 0, ModeloCatalogo::ValorPactado), QStringLiteral("$ 850,00"));
    v->grilla_DblClick(v->grdCups);
    EXPECT_EQ(celda(*v, 0, ModeloCatalogo::Contratado), QStringLiteral("Si"));
    // A row without tariff takes no discount editor but can be marked.
    clic(*v, 3, ModeloCatalogo::Descuento);
    EXPECT_FALSE(v->txtCantidad->isVisible());
    // Leaving the row closes the editor without losing the discount typed in it.
    EXPECT_EQ(celda(*v, 0, ModeloCatalogo::Descuento), QStringLiteral("15,00%"));
    v->grilla_DblClick(v->grdCups);

    const QString captura = base().carpeta() + QStringLiteral("/portafolio.png");
    ASSERT_TRUE(v->grab().save(captura));
    prueba::guardarSalida(captura, QStringLiteral("portafolio_%1.png").arg(prueba::nombreMotor(GetParam()).c_str()));

    v->BtnAceptar_Click();
    EXPECT_EQ(mensajes().llamadas().constLast().texto, QStringLiteral("Transacción Correcta"));
    EXPECT_EQ(mensajes().llamadas().constLast().icono, InterfazMensajes::Icono::Informacion);
    SqlQuery q(db(), QStringLiteral("SELECT Cod_Cups, Valor_Tarifa, Descuento FROM Portafolio_Servicios_V "
                                    "WHERE Num_Contrato = ? ORDER BY Cod_Cups"));
    q.bind(kContrato).exec();
    QStringList filas;
    while (q.next())
        filas << QStringLiteral("%1 %2 %3").arg(q.value(0).toString()).arg(q.value(1).toDouble()).arg(q.value(2).toDouble());
    // Both newly marked rows are stored, the one without tariff as 0 and 0, and the row contracted
    // before is kept.
    EXPECT_EQ(filas, QStringList({"890201 850 0.15", "903841 4680 0.1", "990201 0 0"}));
    EXPECT_TRUE(sesion.ModoConsulta);
    // Saving returns to the institution step: the contract list is emptied and the institution
    // stays chosen.
    EXPECT_EQ(v->CboNumContrato->count(), 0);
    EXPECT_EQ(v->cmbIPS[0]->currentIndex(), 1);
}

TEST_P(VentanaPortafolio, NivelUnoSoloMuestra)
{
    auto v = abrirContrato(1);
    EXPECT_FALSE(v->Frame1->isEnabled());
    EXPECT_EQ(celda(*v, 2, ModeloCatalogo::Contratado), QStringLiteral("Si"));
    // At this level Aceptar must do nothing: no message, and the contract stays open.
    v->BtnAceptar_Click();
    EXPECT_FALSE(sesion.ModoConsulta);
    EXPECT_TRUE(mensajes().llamadas().isEmpty());
}

// The blank contract has no amounts: rows can be marked but not saved.
TEST_P(VentanaPortafolio, SinContratoNoGuarda)
{
    // Opened without abrirContrato, because the contract list must still be on its blank entry at
    // the second accept.
    auto v = std::make_unique<FrmPortafolioDeServicios>(db(), sesion, 5);
    v->show();
    v->cmbIPS[0]->setCurrentIndex(1);
    v->cmbIPS_Click();
    v->BtnAceptar_Click();
    v->BtnAceptar_Click();
    EXPECT_EQ(mensajes().llamadas().constLast().texto, QStringLiteral("No Existen Cups disponibles"));
    v->grdCups->setCurrentIndex(v->grdCups->model()->index(0, 0));
    v->grilla_DblClick(v->grdCups);
    // The marked row gives something to save, so what stops the save is the missing contract
    // amount.
    v->BtnAceptar_Click();
    EXPECT_EQ(mensajes().llamadas().constLast().texto,
              QStringLiteral("No existe Valor Total del Contrato o Disponible Aproximado"));
    // The one row is the one SetUp stored; nothing was added.
    EXPECT_EQ(db().escalar(QStringLiteral("SELECT COUNT(*) FROM Portafolio_Servicios_V")).toInt(), 1);
}

NORVANE_EN_AMBOS_MOTORES(VentanaPortafolio);

} // namespace
