/*
 * Tests editing a table in place, where one EdicionGrilla lays an editor widget over the current
 * cell, loads the cell's text and writes the result back when another cell is opened or the edit
 * is closed with null arguments. The grid's "Tag" property carries the state: empty while an
 * editor is open, "CK" once it is closed. A separate test covers AjustarAltoGrilla, which is
 * checked here by the column widths it sets. Measures given in twips convert at 15 to the pixel.
 */
#include "ui/EdicionGrilla.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTableWidget>
#include <QTimeEdit>

using namespace norvane::ui;

namespace {

// The grid and the editors are children of forma, which deletes them. edicion is declared last and
// so is destroyed before them.
class EdicionGrillaTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        forma.resize(600, 400);
        grilla = new QTableWidget(40, 4, &forma);
        grilla->setGeometry(10, 10, 500, 300);
        // Each text names its own cell, so a value written to or read from the wrong place shows
        // at once.
        for (int f = 0; f < 40; ++f)
            for (int c = 0; c < 4; ++c)
                grilla->setItem(f, c, new QTableWidgetItem(QStringLiteral("f%1c%2").arg(f).arg(c)));
        texto = new QLineEdit(&forma);
        texto->hide();
        forma.show();
    }
    // Runs while the grid and the editors still exist, since the members are destroyed only after
    // TearDown.
    void TearDown() override { edicion.Soltar(); }

    // Imitates a click. The cell is made current first because EditarCeldaGrilla receives only the
    // editor and the grid, not a row and column.
    void clic(int fila, int col, QWidget *editor)
    {
        grilla->setCurrentCell(fila, col);
        edicion.EditarCeldaGrilla(editor, grilla);
    }

    QWidget forma;
    QTableWidget *grilla = nullptr;
    QLineEdit *texto = nullptr;
    EdicionGrilla edicion;
};

TEST_F(EdicionGrillaTest, OtraCeldaDevuelveElTextoYReabreSobreLaNueva)
{
    clic(1, 1, texto);
    EXPECT_TRUE(texto->isVisible());
    EXPECT_EQ(texto->text(), QStringLiteral("f1c1"));
    EXPECT_EQ(grilla->property("Tag").toString(), QString()) << "editor abierto";
    // The editor is a child of the form, not of the grid, so the cell is mapped to form
    // coordinates. It overlaps the cell by one pixel on each side: a cell of 100 by 30 gets an
    // editor of 102 by 32.
    const QRect celda = grilla->visualRect(grilla->model()->index(1, 1));
    const QPoint enForma = grilla->viewport()->mapTo(&forma, celda.topLeft());
    EXPECT_EQ(texto->geometry(), QRect(enForma.x() - 1, enForma.y() - 1, celda.width() + 2, celda.height() + 2));

    texto->setText(QStringLiteral("nuevo"));
    clic(2, 3, texto);
    EXPECT_EQ(grilla->item(1, 1)->text(), QStringLiteral("nuevo"));
    EXPECT_EQ(texto->text(), QStringLiteral("f2c3"));
    // CeldaAnterior already names the cell just opened, the one the next call will write to.
    EXPECT_EQ(edicion.CeldaAnterior().fila, 2);
    EXPECT_EQ(edicion.CeldaAnterior().columna, 3);

    texto->setText(QStringLiteral("último"));
    edicion.EditarCeldaGrilla(nullptr, nullptr);
    EXPECT_EQ(grilla->item(2, 3)->text(), QStringLiteral("último"));
    EXPECT_FALSE(texto->isVisible());
    EXPECT_EQ(grilla->property("Tag").toString(), QStringLiteral("CK"));
    EXPECT_EQ(edicion.EditorGrillaActual(), nullptr);
}

TEST_F(EdicionGrillaTest, CadaClaseDeEditorSeUbicaYDevuelveASuManera)
{
    // Masked box: formatted text back, then left empty.
    auto *mascara = new QLineEdit(&forma);
    mascara->setInputMask(QStringLiteral("99/99/9999"));
    clic(0, 0, mascara);
    // Only the digits are typed; the mask supplies the slashes that reach the cell.
    mascara->setText(QStringLiteral("15032004"));
    clic(0, 1, texto);
    EXPECT_EQ(grilla->item(0, 0)->text(), QStringLiteral("15/03/2004"));
    // An emptied masked box still returns its separators, so "//" means that no digit is left.
    EXPECT_EQ(mascara->text(), QStringLiteral("//"));
    EXPECT_EQ(mascara->inputMask(), QStringLiteral("99/99/9999"));

    // Time picker shows any non-empty cell text it can read.
    auto *hora = new QTimeEdit(&forma);
    hora->setDisplayFormat(QStringLiteral("HH:mm"));
    grilla->item(3, 2)->setText(QStringLiteral("08:30"));
    clic(3, 2, hora);
    EXPECT_EQ(hora->time(), QTime(8, 30));
    hora->setTime(QTime(17, 5));
    clic(0, 1, texto);
    EXPECT_EQ(grilla->item(3, 2)->text(), QStringLiteral("17:05"));

    // Short-date picker keeps its value when the cell holds no date.
    auto *fecha = new QDateEdit(QDate(2004, 3, 15), &forma);
    // The cell holds "f4c0", which is no date, so the picker keeps its own and that one is written
    // on leaving.
    clic(4, 0, fecha);
    EXPECT_EQ(fecha->date(), QDate(2004, 3, 15));
    grilla->item(5, 0)->setText(QStringLiteral("01/02/2003"));
    // The same picker serves both cells, so its old date must go to row 4 before row 5 is loaded.
    // The text reads day first: 01/02/2003 is 1 February.
    clic(5, 0, fecha);
    EXPECT_EQ(grilla->item(4, 0)->text(), QStringLiteral("15/03/2004"));
    EXPECT_EQ(fecha->date(), QDate(2003, 2, 1));

    // A multi-line box is 1500 twips high whatever the cell.
    auto *multi = new QPlainTextEdit(&forma);
    clic(6, 1, multi);
    // 1500 / 15 = 100 pixels.
    EXPECT_EQ(multi->height(), 100);
    EXPECT_EQ(multi->toPlainText(), QStringLiteral("f6c1"));

    // A combo starts from its first item and takes the cell's text when listed.
    auto *combo = new QComboBox(&forma);
    combo->addItems({QStringLiteral("uno"), QStringLiteral("dos")});
    grilla->item(7, 1)->setText(QStringLiteral("dos"));
    clic(7, 1, combo);
    EXPECT_EQ(combo->currentIndex(), 1);
    // "f8c1" is not in the list, so the combo falls back to its first item instead of keeping
    // "dos".
    clic(8, 1, combo);
    EXPECT_EQ(combo->currentIndex(), 0);
    EXPECT_EQ(grilla->item(7, 1)->text(), QStringLiteral("dos"));
}

TEST_F(EdicionGrillaTest, AlDesplazarseOcultaYVuelveAMostrarElEditor)
{
    clic(2, 1, texto);
    ASSERT_TRUE(texto->isVisible());
    // Nothing but the scroll bar is touched: the editor has to follow it without a call from here.
    grilla->verticalScrollBar()->setValue(20);
    EXPECT_FALSE(texto->isVisible()) << "la fila editada salió de la vista";
    grilla->verticalScrollBar()->setValue(0);
    EXPECT_TRUE(texto->isVisible());
    const QRect celda = grilla->visualRect(grilla->model()->index(2, 1));
    // The tolerance takes in the one-pixel overlap.
    EXPECT_NEAR(texto->y(), grilla->viewport()->mapTo(&forma, celda.topLeft()).y(), 3);

    // Near the grid's right edge the editor stays hidden.
    // Column 1 starts 24 px (360 twips) before the grid's right edge.
    grilla->setColumnWidth(0, grilla->width() - 24 - grilla->viewport()->x());
    grilla->setColumnWidth(1, 100);
    grilla->horizontalScrollBar()->setValue(0);
    edicion.ReubicarEditorGrilla();
    EXPECT_FALSE(texto->isVisible());

    // With the Tag "CK" (no open edit) nothing moves.
    edicion.EditarCeldaGrilla(nullptr, nullptr);
    edicion.ReubicarEditorGrilla();
    EXPECT_FALSE(texto->isVisible());
}

TEST(AjustarAltoGrilla, LlenaElAnchoYDejaLugarALaBarra)
{
    QWidget forma;
    auto *g = new QTableWidget(3, 3, &forma);
    g->verticalHeader()->hide();
    g->setGeometry(0, 0, 400, 300);
    for (int c = 0; c < 3; ++c)
        g->setColumnWidth(c, 60);
    forma.show();
    AjustarAltoGrilla(g);
    const int pocas = g->columnWidth(0) + g->columnWidth(1) + g->columnWidth(2);
    // 120 / 15 = 8, so the three columns grow from 180 to about 392 pixels in all; the tolerance
    // is for rounding.
    EXPECT_NEAR(pocas, 400 - 8, 1) << "el ancho menos 120 twips";

    g->setRowCount(60);
    // Back to the starting widths, so that the second result does not lean on the first.
    for (int c = 0; c < 3; ++c)
        g->setColumnWidth(c, 60);
    AjustarAltoGrilla(g);
    const int muchas = g->columnWidth(0) + g->columnWidth(1) + g->columnWidth(2);
    const int barra = g->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, g);
    // Sixty rows do not fit in 300 pixels, so the scroll bar's width comes off as well: a bar of
    // 16 would leave 376.
    EXPECT_NEAR(muchas, 400 - 8 - barra, 1);
    EXPECT_EQ(g->verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
}

} // namespace
