/*
 * Drives the age-range panel as a user would: ranges are typed, loaded, added, deleted and checked
 * on closing. The fixture builds a fresh window, model, message double and panel for each test,
 * and the tests act on the panel's grid and editors. Questions and refusals go to the message
 * double, which records each call and gives the prepared answer, so no dialog blocks a run. A
 * refused close leaves the panel open, while cancelling hides it without asking for ranges.
 */
#include "ComunReporte.h"
#include "MensajesDePrueba.h"
#include "common/Twips.h"
#include "reports/health/ui/PanelRangos.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

using namespace norvane;
using namespace norvane::salud;

namespace {

class PanelRangosPrueba : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ventana.resize(Pixeles(10725), Pixeles(6825));
        panel = new PanelRangos(modelo, mensajes, QStringLiteral("Norvane RIPS"), &ventana);
        // Qt reports a child as visible only while its window is shown, so the isVisible checks
        // below need this even though nobody looks at the window.
        ventana.show();
    }

    QString celda(int fila, int columna) { return panel->grilla()->item(fila, columna)->text(); }
    // Types a cell the way a user does: opens its editor, empties it, sends the keys one by one
    // and accepts with Return. Going through key events instead of setText lets the editor refuse
    // characters.
    void escribir(int fila, int columna, const QString &texto)
    {
        panel->editarCelda(fila, columna);
        panel->editorTexto()->clear();
        QTest::keyClicks(panel->editorTexto(), texto);
        QTest::keyClick(panel->editorTexto(), Qt::Key_Return);
    }

    QWidget ventana;
    ModeloRangos modelo;
    prueba::MensajesDePrueba mensajes;
    PanelRangos *panel = nullptr;
};

TEST_F(PanelRangosPrueba, AbrirSinRangosYCerrarConMensaje)
{
    // The spy must exist before abrir, or the first of the two emissions checked at the end is
    // lost.
    QSignalSpy abierto(panel, &PanelRangos::abierto);
    panel->abrir();
    EXPECT_TRUE(panel->isVisible());
    EXPECT_TRUE(panel->sombra()->isVisible());
    EXPECT_EQ(panel->grilla()->rowCount(), 1);
    // The single row shown is still blank, so closing is refused with one message. The refusal
    // emits no signal: the spy ends with two entries, true from opening and false from cancelar.
    EXPECT_FALSE(panel->cerrar());
    ASSERT_EQ(mensajes.llamadas().size(), 1);
    EXPECT_EQ(mensajes.llamadas()[0].texto, QStringLiteral("No se han establecido los Rangos de Edad"));
    EXPECT_TRUE(panel->isVisible());
    panel->cancelar();
    EXPECT_FALSE(panel->isVisible());
    EXPECT_FALSE(panel->sombra()->isVisible());
    ASSERT_EQ(abierto.size(), 2);
    EXPECT_TRUE(abierto[0][0].toBool());
    EXPECT_FALSE(abierto[1][0].toBool());
}

TEST_F(PanelRangosPrueba, PredefinidosYGrupoEstandarAlActivar)
{
    panel->ofrecerGrupoEstandar();
    EXPECT_EQ(panel->tipoRango()->currentText(), QStringLiteral("Grupo Estandar"));
    ASSERT_EQ(panel->grilla()->rowCount(), 6);
    EXPECT_EQ(celda(5, 0), QStringLiteral("60"));
    EXPECT_EQ(celda(5, 1), QStringLiteral("150"));
    EXPECT_EQ(celda(5, 2), QStringLiteral("Años"));

    panel->cargarPredefinido(1);
    EXPECT_EQ(panel->grilla()->rowCount(), 131);
    EXPECT_GT(panel->grilla()->width(), Pixeles(3700)); // room for the scroll bar
    panel->ofrecerGrupoEstandar(); // the grid has ranges: nothing changes
    EXPECT_EQ(panel->grilla()->rowCount(), 131);

    // Replaces the 131 rows with a complete set of six, which passes the check, so cerrar returns
    // true without a message.
    panel->cargarPredefinido(2);
    panel->abrir();
    EXPECT_TRUE(panel->cerrar());
    EXPECT_TRUE(mensajes.llamadas().isEmpty());

    // The accepted close hid the panel, so it is opened again for the picture.
    panel->abrir();
    QTemporaryDir dir;
    const QString ruta = dir.filePath(QStringLiteral("rangos.png"));
    ASSERT_TRUE(ventana.grab().save(ruta));
    prueba::guardarSalida(ruta, QStringLiteral("panel_rangos_grupo_estandar.png"));
}

TEST_F(PanelRangosPrueba, EditoresAplicanElChequeo)
{
    panel->abrir();
    escribir(0, 0, QStringLiteral("5"));
    escribir(0, 1, QStringLiteral("0"));
    EXPECT_EQ(celda(0, 1), QStringLiteral("y Mas"));
    // Typing "0a07" leaves 007 once the letter is refused, and the cell shows it as the number 7.
    escribir(0, 0, QStringLiteral("0a07")); // letters are refused as typed
    EXPECT_EQ(celda(0, 0), QStringLiteral("7"));

    panel->editarCelda(0, 2);
    EXPECT_TRUE(panel->editorUnidad()->isVisible());
    // The choice reaches the cell as soon as the index changes; Escape afterwards leaves the
    // editor without undoing it.
    panel->editorUnidad()->setCurrentIndex(1);
    QTest::keyClick(panel->editorUnidad(), Qt::Key_Escape);
    EXPECT_EQ(celda(0, 2), QStringLiteral("Meses"));

    // Upper age below the lower one: "Cerrar" refuses and names the row.
    escribir(0, 1, QStringLiteral("3"));
    // The lower age is still the 7 typed above and the upper one is now 3, both in the first row,
    // which the message counts as 1.
    EXPECT_FALSE(panel->cerrar());
    EXPECT_EQ(mensajes.llamadas().last().texto,
              QStringLiteral("El Numero de la casilla «Edad Desde» debe ser menor que El Numero de la casilla «Edad "
                             "Hasta» en la fila 1"));
    EXPECT_TRUE(panel->isVisible());
}

TEST_F(PanelRangosPrueba, AdicionarYEliminar)
{
    panel->cargarPredefinido(2);
    panel->abrir();
    // The new row goes after the six loaded ones, at index 6, and its text editor is already open.
    panel->adicionar();
    EXPECT_EQ(panel->grilla()->rowCount(), 7);
    EXPECT_TRUE(panel->editorTexto()->isVisible());
    EXPECT_EQ(panel->grilla()->currentRow(), 6);

    panel->grilla()->setCurrentCell(6, 0);
    panel->eliminar(); // an empty row goes without asking
    EXPECT_EQ(panel->grilla()->rowCount(), 6);
    EXPECT_TRUE(mensajes.llamadas().isEmpty());

    panel->grilla()->setCurrentCell(0, 0);
    // The answer has to be prepared before eliminar asks. With "no" the six rows stay; with "yes"
    // the first goes and the range starting at 1 moves up to row 0.
    mensajes.responder(false);
    panel->eliminar();
    EXPECT_EQ(panel->grilla()->rowCount(), 6);
    ASSERT_EQ(mensajes.llamadas().size(), 1);
    EXPECT_EQ(mensajes.llamadas()[0].titulo, QStringLiteral("Eliminar Rango de Edad"));
    mensajes.responder(true);
    panel->eliminar();
    EXPECT_EQ(panel->grilla()->rowCount(), 5);
    EXPECT_EQ(celda(0, 0), QStringLiteral("1"));

    ASSERT_NE(panel->menu()->findChild<QAction *>(QStringLiteral("mnuAdicionar")), nullptr);
    ASSERT_NE(panel->menu()->findChild<QAction *>(QStringLiteral("mnuEliminar")), nullptr);
}

} // namespace
