/*
 * Drives the auditors window on a table of four auditors, calling its button handlers and reading
 * its controls, the session flags and the stored rows. Aceptar does both halves of the work: in
 * query mode it looks up the typed code, and with a record open it saves it. sesion.ModoConsulta
 * tells which half comes next, and sesion.DatosModificados whether there are changes to lose.
 * Further cases cover the access level, the question before cancelling and letters in the code
 * box.
 */
#include "contracts/ui/FrmInterventores.h"

#include "common/Sesion.h"
#include "common/Utilidades.h"
#include "db/SqlQuery.h"
#include "ui/AvisoCampo.h"

#include "BaseDePrueba.h"
#include "ComunReporte.h"
#include "VentanaDePrueba.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace norvane;
using norvane::ui::FrmInterventores;

namespace {

class VentanaAuditores : public prueba::PruebaVentana
{
protected:
    void SetUp() override
    {
        PruebaVentana::SetUp();
        // Code 12 exists in both groups, so a code alone does not name an auditor: the type, 0
        // internal or 1 external, is needed too.
        for (const auto &[codigo, tipo, nombre] : {std::tuple{3, 0, "EVA"}, std::tuple{12, 0, "ANA"},
                                                   std::tuple{5, 1, "RAUL"}, std::tuple{12, 1, "LUIS"}})
            insertar("Interventor (Cod_Interventor, Tipo_Interventor, Nombre_Interventor)",
                     {codigo, tipo, QString::fromLatin1(nombre)});
    }

    std::unique_ptr<FrmInterventores> abrir(int nivel)
    {
        auto v = std::make_unique<FrmInterventores>(db(), sesion, nivel);
        v->show();
        QCoreApplication::processEvents();
        return v;
    }

    // Meant for a window in query mode; with a record open the same handler would save instead of
    // search.
    static void consultar(FrmInterventores &v, const QString &codigo)
    {
        v.CmbCodigo->setEditText(codigo);
        v.BtnAceptar_Click();
    }

    int filas(const char *condicion)
    {
        return db().escalar(QStringLiteral("SELECT COUNT(*) FROM Interventor WHERE ") + QLatin1String(condicion))
            .toInt();
    }
};

TEST_P(VentanaAuditores, ConsultaYNavegacionEntreGrupos)
{
    auto v = abrir(5);
    // Seven entries for four auditors: the list also holds lines that are not auditors, such as
    // the external header.
    EXPECT_EQ(v->CmbCodigo->count(), 7);
    EXPECT_EQ(v->txtNumInternos->text(), QStringLiteral("4"));
    EXPECT_FALSE(v->frmDatos->isEnabled());

    consultar(*v, QStringLiteral("12"));
    EXPECT_EQ(v->txtNombre->text(), QStringLiteral("ANA"));
    // Code 12 typed by hand opens the internal auditor, though LUIS has it too.
    EXPECT_TRUE(v->optAuditor[0]->isChecked());
    EXPECT_TRUE(v->frmDatos->isEnabled());
    EXPECT_FALSE(v->CmbCodigo->isEnabled());
    EXPECT_FALSE(sesion.ModoConsulta);
    // Filling the boxes from the table must not count as an edit, or Cancelar would ask about
    // changes nobody made.
    EXPECT_FALSE(sesion.DatosModificados);

    const QString capturas = base().carpeta() + QStringLiteral("/auditores.png");
    ASSERT_TRUE(v->grab().save(capturas));
    prueba::guardarSalida(capturas, QStringLiteral("auditores_%1.png").arg(prueba::nombreMotor(GetParam()).c_str()));

    // ">" over the external header, "<" back, ">>" to the last entry: code 12
    // again, which resolves to the internal auditor; "<<" to the first.
    struct Paso
    {
        int boton;
        const char *nombre;
        int tipo;
    };
    // Button indexes: 0 last, 1 next, 2 previous, 3 first.
    for (const Paso &p : {Paso{1, "RAUL", 1}, Paso{2, "ANA", 0}, Paso{0, "ANA", 0}, Paso{3, "EVA", 0}}) {
        v->cmdMueveReg[p.boton]->click();
        EXPECT_EQ(v->txtNombre->text(), QLatin1String(p.nombre)) << p.boton;
        EXPECT_EQ(v->TipoInterventorCargado, p.tipo) << p.boton;
    }
}

// A new code is offered, saved with its type; typed again it is renamed and
// moved to the other group.
TEST_P(VentanaAuditores, NuevoRenombradoYCambioDeTipo)
{
    auto v = abrir(2);
    mensajes().responder(true);
    consultar(*v, QStringLiteral("77"));
    EXPECT_EQ(mensajes().llamadas().constLast().texto, QStringLiteral("¿Desea adicionar un Nuevo Auditor con Código «77»?"));
    EXPECT_TRUE(sesion.DatosModificados);
    EXPECT_FALSE(v->optAuditor[0]->isChecked() || v->optAuditor[1]->isChecked());

    v->txtNombre->setText(QStringLiteral("NUEVO"));
    // With no type chosen the save is refused and the record stays open, so choosing one and
    // accepting again completes it.
    v->BtnAceptar_Click();
    EXPECT_EQ(ultimoMensaje(), QStringLiteral("Seleccione el Tipo de Auditor Interno o Externo"));
    v->optAuditor[1]->click();
    v->BtnAceptar_Click();
    EXPECT_EQ(ultimoMensaje(), QStringLiteral("Transacción Exitosa"));
    EXPECT_EQ(filas("Cod_Interventor = 77 AND Tipo_Interventor = 1 AND Nombre_Interventor = 'NUEVO'"), 1);
    EXPECT_TRUE(sesion.ModoConsulta);
    // The list pads codes to five places, hence the three blanks before 77.
    EXPECT_EQ(v->CmbCodigo->itemText(v->CmbCodigo->count() - 1), QStringLiteral("   77"));

    consultar(*v, QStringLiteral("77"));
    EXPECT_EQ(v->txtNombre->text(), QStringLiteral("NUEVO"));
    v->txtNombre->setText(QStringLiteral("RENOMBRADO"));
    v->optAuditor[0]->click();
    v->BtnAceptar_Click();
    // The type helps identify the row, so a change of group must move the row and not leave a
    // second 77 behind.
    EXPECT_EQ(filas("Cod_Interventor = 77"), 1);
    EXPECT_EQ(filas("Cod_Interventor = 77 AND Tipo_Interventor = 0 AND Nombre_Interventor = 'RENOMBRADO'"), 1);
}

TEST_P(VentanaAuditores, NivelUnoSoloMuestra)
{
    auto v = abrir(1);
    consultar(*v, QStringLiteral("5"));
    EXPECT_EQ(v->txtNombre->text(), QStringLiteral("RAUL"));
    EXPECT_FALSE(v->frmDatos->isEnabled());
    EXPECT_FALSE(v->cmdMueveReg[1]->isEnabled());
    EXPECT_FALSE(v->txtNombre->isEnabled());
    // Aceptar on a record shown read-only must leave the stored row as it was.
    v->BtnAceptar_Click();
    EXPECT_EQ(filas("Nombre_Interventor = 'RAUL'"), 1);
}

TEST_P(VentanaAuditores, CancelarPreguntaAntesDePerderCambios)
{
    auto v = abrir(5);
    consultar(*v, QStringLiteral("3"));
    v->txtNombre->setText(QStringLiteral("OTRA"));
    // Cancelar has three outcomes in this test: a No keeps the edit, a Yes clears the record and
    // returns to query mode, and from there the next click closes the window.
    mensajes().responder(false);
    v->BtnCancelar_Click();
    EXPECT_EQ(ultimoMensaje(), QStringLiteral("¿Desea perder los cambios realizados?"));
    EXPECT_EQ(v->txtNombre->text(), QStringLiteral("OTRA"));
    mensajes().responder(true);
    v->BtnCancelar_Click();
    EXPECT_TRUE(v->txtNombre->text().isEmpty());
    EXPECT_TRUE(sesion.ModoConsulta);
    v->BtnCancelar_Click();
    EXPECT_FALSE(v->isVisible());
}

// The code is a number: a letter typed or pasted is refused with a note
// under the box, the digits stay.
TEST_P(VentanaAuditores, CodigoConLetrasSeRechazaConAviso)
{
    auto v = abrir(5);
    v->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(v.get()));
    v->CmbCodigo->setFocus();
    QTest::keyClicks(v->CmbCodigo, QStringLiteral("12"));
    EXPECT_EQ(ui::AvisoDeCampo(v->CmbCodigo), QString());
    QTest::keyClicks(v->CmbCodigo, QStringLiteral("A"));
    EXPECT_EQ(v->CmbCodigo->currentText(), QStringLiteral("12"));
    EXPECT_EQ(ui::AvisoDeCampo(v->CmbCodigo),
              QStringLiteral("El código del auditor es un número: escriba sólo dígitos."));

    // Cleared so that the note found below can come from the paste alone. The paste is refused
    // whole: "AUD01" is not cut down to "01", and the selected 12 is not lost.
    ui::QuitarAvisoDeCampo(v->CmbCodigo);
    QApplication::clipboard()->setText(QStringLiteral("AUD01"));
    QTest::keyClick(v->CmbCodigo, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(v->CmbCodigo, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(v->CmbCodigo->currentText(), QStringLiteral("12"));
    EXPECT_FALSE(ui::AvisoDeCampo(v->CmbCodigo).isEmpty());
}

NORVANE_EN_AMBOS_MOTORES(VentanaAuditores);

} // namespace
