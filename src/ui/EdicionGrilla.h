#pragma once

#include <QObject>
#include <QPointer>
#include <QTableView>

namespace norvane::ui {

// The floating editor of grid cells: one of the form's own controls placed
// over the current cell of a grid and written back into it when editing
// moves on. Editors by kind: QLineEdit (text box; with an input mask, masked
// edit box), QPlainTextEdit or QTextEdit (multi-line text box), QComboBox,
// QDateTimeEdit (date picker: a QDateEdit is the short-date format, a
// QTimeEdit the time format). Other controls are neither placed nor read.
//
// Tag convention (the dynamic property "Tag" of the grid): "CK" while no
// editor is open over it, empty while one is. Forms that total a column
// take the open editor's text for the current row while the Tag is not "CK".
class EdicionGrilla : public QObject
{
    Q_OBJECT
public:
    // Where the open editor's value goes back: its top (pixels, in the
    // editor's parent) and the cell's row and column in the grid's model.
    struct Celda
    {
        int arriba = 0;
        int fila = -1;
        int columna = -1;
    };

    // Writes the open editor's value back into its cell and hides it; then,
    // with an editor and a grid, places that editor over the grid's current
    // cell with the cell's text and gives it the focus. With neither it only
    // closes the open edit (before a save, a reset, a row added...).
    // The grid's scroll bars are tied to ReubicarEditorGrilla the first time
    // the grid is seen.
    void EditarCeldaGrilla(QWidget *editor, QTableView *grilla);

    // Keeps the open editor over its cell when the grid scrolls, or hides it
    // when the cell leaves the view or comes too near the grid's edges.
    void ReubicarEditorGrilla();

    // The form drops the editor itself (on loading, on a key, when it
    // rebuilds the grid): nothing is written back; the grid's Tag stays.
    void Soltar();

    QWidget *EditorGrillaActual() const { return m_editor; }
    QTableView *GrillaActual() const { return m_grilla; }
    const Celda &CeldaAnterior() const { return m_celda; }

private:
    void escribirDeVuelta(bool darFocoAGrilla);
    void ubicar();
    void vigilarDesplazamiento(QTableView *grilla);

    QPointer<QWidget> m_editor;
    QPointer<QTableView> m_grilla;
    Celda m_celda;
};

// The program's one editing state, shared by every form.
EdicionGrilla &EdicionGrillaGlobal();

inline void EditarCeldaGrilla(QWidget *editor, QTableView *grilla)
{
    EdicionGrillaGlobal().EditarCeldaGrilla(editor, grilla);
}

inline void ReubicarEditorGrilla()
{
    EdicionGrillaGlobal().ReubicarEditorGrilla();
}

// Fits the grid's columns to its width (common/AjusteGrilla.h), leaving room
// for a vertical scroll bar when the rows do not fit, and shows the grid
// from its first row and column. The first n model columns count as fixed
// when the grid carries the property "FixedCols" = n; a visible vertical
// header is width the columns do not get.
void AjustarAltoGrilla(QTableView *grilla);

} // namespace norvane::ui
