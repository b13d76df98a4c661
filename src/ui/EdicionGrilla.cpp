/*
 * Floats one editor widget over the current cell of a table view, so that a grid is edited through
 * a separate text, combo or date box. EditarCeldaGrilla writes the previous editor's text back to
 * its cell and hides it, then takes the new pair, fills the editor from the model and places it;
 * later scrolling moves it through ReubicarEditorGrilla. The grid, the editor and the cell's row
 * and column are the shared state, and a "Tag" property of "CK" on the grid holds repositioning
 * off during the change. AjustarAltoGrilla works apart from this, refitting a grid's column
 * widths.
 */
#include "ui/EdicionGrilla.h"

#include "common/AjusteGrilla.h"
#include "common/Twips.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QStyle>
#include <QTableView>
#include <QTextEdit>

namespace norvane::ui {

namespace {

const char *const kTag = "Tag";
const QString kCK = QStringLiteral("CK");

// Decides how an editor is read, filled and placed. Otra, which includes a null widget, is neither
// written back nor hidden by escribirDeVuelta, and ubicar does not move it.
enum class Clase { Texto, TextoMultilinea, Mascara, Combo, Fecha, Otra };

Clase claseDe(const QWidget *w)
{
    if (!w)
        return Clase::Otra;
    if (qobject_cast<const QDateTimeEdit *>(w))
        return Clase::Fecha;
    if (qobject_cast<const QComboBox *>(w))
        return Clase::Combo;
    if (auto *l = qobject_cast<const QLineEdit *>(w))
        return l->inputMask().isEmpty() ? Clase::Texto : Clase::Mascara;
    if (qobject_cast<const QPlainTextEdit *>(w) || qobject_cast<const QTextEdit *>(w))
        return Clase::TextoMultilinea;
    return Clase::Otra;
}

// The date picker's format: 1 short date, 2 time, 0 any other.
int formatoFecha(const QDateTimeEdit *e)
{
    // A box showing "dd/MM/yyyy" gives 1, one showing "HH:mm" gives 2, and one showing both gives
    // 0.
    const auto secciones = e->displayedSections();
    const bool fecha = secciones & QDateTimeEdit::DateSections_Mask;
    const bool hora = secciones & QDateTimeEdit::TimeSections_Mask;
    return fecha && !hora ? 1 : (hora && !fecha ? 2 : 0);
}

QString textoDeFecha(const QDateTimeEdit *e)
{
    switch (formatoFecha(e)) {
    case 1:
        return e->date().toString(QStringLiteral("dd/MM/yyyy"));
    case 2:
        return e->time().toString(QStringLiteral("HH:mm"));
    default:
        return e->dateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    }
}

QDate leerFecha(const QString &t)
{
    // Day before month: "05/03/2024", "5/3/2024" and "2024-03-05" all give 5 March. A text that
    // fits no format gives an invalid date, which callers must test for.
    for (const char *f : {"dd/MM/yyyy", "d/M/yyyy", "yyyy-MM-dd"}) {
        const QDate d = QDate::fromString(t.trimmed(), QString::fromLatin1(f));
        if (d.isValid())
            return d;
    }
    return {};
}

QTime leerHora(const QString &t)
{
    for (const char *f : {"HH:mm", "H:mm", "HH:mm:ss", "H:mm:ss"}) {
        const QTime h = QTime::fromString(t.trimmed(), QString::fromLatin1(f));
        if (h.isValid())
            return h;
    }
    return {};
}

QString textoDelEditor(QWidget *w)
{
    switch (claseDe(w)) {
    case Clase::Fecha:
        return textoDeFecha(static_cast<QDateTimeEdit *>(w));
    case Clase::Combo:
        return static_cast<QComboBox *>(w)->currentText();
    case Clase::Texto:
        return static_cast<QLineEdit *>(w)->text();
    case Clase::Mascara:
        // displayText() keeps the mask's blank characters where nothing was typed; text() would
        // drop them and shift what follows.
        return static_cast<QLineEdit *>(w)->displayText();
    case Clase::TextoMultilinea:
        if (auto *p = qobject_cast<QPlainTextEdit *>(w))
            return p->toPlainText();
        return static_cast<QTextEdit *>(w)->toPlainText();
    case Clase::Otra:
        break;
    }
    return {};
}

// Converts a point of the grid's viewport into the editor's parent.
QPoint enPadreDe(const QWidget *editor, const QTableView *grilla, const QPoint &enVista)
{
    const QWidget *padre = editor->parentWidget();
    // An editor without a parent is a window of its own, placed in screen coordinates. mapTo works
    // only towards an ancestor of the viewport, so for any other parent the point goes through the
    // screen.
    if (!padre)
        return grilla->viewport()->mapToGlobal(enVista);
    if (padre->isAncestorOf(grilla))
        return grilla->viewport()->mapTo(padre, enVista);
    return padre->mapFromGlobal(grilla->viewport()->mapToGlobal(enVista));
}

int filasFijas(const QTableView *g)
{
    return g->horizontalHeader()->isVisible() ? 1 : 0;
}

bool filaVisible(const QTableView *g, int fila)
{
    // Only the row's top edge counts. In a viewport 200 pixels high, a row starting at 190 is
    // visible though cut off, and one starting at -5 is not. columnaVisible applies the same rule
    // to the left edge.
    const int y = g->rowViewportPosition(fila);
    return y >= 0 && y < g->viewport()->height() && !g->isRowHidden(fila);
}

bool columnaVisible(const QTableView *g, int col)
{
    const int x = g->columnViewportPosition(col);
    return x >= 0 && x < g->viewport()->width() && !g->isColumnHidden(col);
}

} // namespace

EdicionGrilla &EdicionGrillaGlobal()
{
    static EdicionGrilla e;
    return e;
}

void EdicionGrilla::escribirDeVuelta(bool darFocoAGrilla)
{
    QWidget *e = m_editor;
    const Clase clase = claseDe(e);
    if (!m_grilla || clase == Clase::Otra)
        return;
    // The cell is looked up by the numbers kept when the edit began. If the model no longer has
    // that row or column, the text is dropped, but the editor is still hidden.
    if (QAbstractItemModel *modelo = m_grilla->model()) {
        const QModelIndex i = modelo->index(m_celda.fila, m_celda.columna);
        if (i.isValid())
            modelo->setData(i, textoDelEditor(e), Qt::EditRole);
    }
    // Must come after the write above, which reads the box. The mask is taken off while the box is
    // emptied and then put back for the next edit.
    if (clase == Clase::Mascara) {
        auto *l = static_cast<QLineEdit *>(e);
        const QString mascara = l->inputMask();
        l->setInputMask(QString());
        l->clear();
        l->setInputMask(mascara);
    }
    // The focus moves before the editor is hidden; otherwise Qt would hand it on to another widget
    // when the focused one disappears.
    if (darFocoAGrilla)
        m_grilla->setFocus();
    e->hide();
}

void EdicionGrilla::EditarCeldaGrilla(QWidget *editor, QTableView *grilla)
{
    // Read before "CK" overwrites it, and set on the new editor at the end. A widget used for one
    // cell after another thus gets its own tag back.
    const QString tagAnterior = m_editor ? m_editor->property(kTag).toString() : QString();
    if (m_editor)
        m_editor->setProperty(kTag, kCK);
    // Keeps scrolling caused by the steps below from moving the editor halfway through the change.
    if (m_grilla)
        m_grilla->setProperty(kTag, kCK);

    // Needs the old editor, grid and cell, so it runs before the members are replaced. A null
    // grilla ends the editing: the text is still written, but the old grid does not get the focus.
    escribirDeVuelta(grilla != nullptr);

    m_grilla = grilla;
    m_editor = editor;
    if (!grilla)
        return;
    vigilarDesplazamiento(grilla);
    const QModelIndex actual = grilla->currentIndex();
    // Without a current cell both numbers are -1, which the write-back and the repositioning treat
    // as no cell.
    m_celda.fila = actual.row();
    m_celda.columna = actual.column();
    if (editor && actual.isValid())
        ubicar();
    if (editor) {
        // Shown and enabled before asking for the focus, since a disabled widget does not take it.
        editor->setVisible(true);
        editor->setEnabled(true);
        editor->setFocus();
        editor->setProperty(kTag, tagAnterior);
    }
    // From here on scrolling may move the editor again.
    grilla->setProperty(kTag, QString());
}

void EdicionGrilla::ubicar()
{
    // EditarCeldaGrilla calls this only with an editor and a valid current cell, so neither
    // pointer is tested here.
    QTableView *g = m_grilla;
    QWidget *e = m_editor;
    const QModelIndex i = g->model()->index(m_celda.fila, m_celda.columna);
    const QRect celda = g->visualRect(i);
    const QPoint origen = enPadreDe(e, g, celda.topLeft());
    // Offsets of the original layout, in twips.
    const int t = origen.y() - Pixeles(20);
    const int l = origen.x();
    m_celda.arriba = t;
    const QString texto = i.data(Qt::DisplayRole).toString();
    switch (claseDe(e)) {
    case Clase::Texto:
    case Clase::TextoMultilinea: {
        // A multiline editor gets a fixed height and hangs over the rows below; a single-line one
        // follows the height of the cell.
        const bool multilinea = claseDe(e) == Clase::TextoMultilinea;
        e->setGeometry(l - Pixeles(20), t, celda.width() + Pixeles(30),
                       multilinea ? Pixeles(1500) : celda.height() + Pixeles(30));
        if (auto *le = qobject_cast<QLineEdit *>(e))
            le->setText(texto);
        else if (auto *p = qobject_cast<QPlainTextEdit *>(e))
            p->setPlainText(texto);
        else
            static_cast<QTextEdit *>(e)->setPlainText(texto);
        break;
    }
    case Clase::Mascara:
        e->setGeometry(l, t + Pixeles(20), celda.width(), celda.height());
        static_cast<QLineEdit *>(e)->setText(texto);
        break;
    case Clase::Combo: {
        auto *c = static_cast<QComboBox *>(e);
        c->setGeometry(l - Pixeles(10), t, celda.width() + Pixeles(40), c->height());
        // On a combo that is not editable, setCurrentText changes nothing when no item matches.
        // Going to the first item beforehand keeps the previous cell's choice from staying.
        c->setCurrentIndex(0);
        c->setCurrentText(texto);
        break;
    }
    case Clase::Fecha: {
        auto *d = static_cast<QDateTimeEdit *>(e);
        d->setGeometry(l - Pixeles(10), t, celda.width() + Pixeles(30), celda.height() + Pixeles(40));
        const int formato = formatoFecha(d);
        // A text that cannot be read as a time or date leaves the box on the value it had.
        if (formato == 2 && !texto.isEmpty()) {
            const QTime h = leerHora(texto);
            if (h.isValid())
                d->setTime(h);
        } else if (formato == 1) {
            const QDate f = leerFecha(texto);
            if (f.isValid())
                d->setDate(f);
        }
        break;
    }
    case Clase::Otra:
        break;
    }
}

void EdicionGrilla::Soltar()
{
    // Drops the edit without writing it back, unlike EditarCeldaGrilla with a null grid. Scroll
    // connections already made stay, but do nothing once m_grilla is null.
    if (m_editor)
        m_editor->hide();
    m_editor = nullptr;
    m_grilla = nullptr;
}

void EdicionGrilla::vigilarDesplazamiento(QTableView *grilla)
{
    const char *const marca = "norvaneReubicaEditor";
    // The mark on the grid makes the connections once; without it every edit would add another
    // pair and one scroll would reposition the editor several times.
    if (grilla->property(marca).toBool())
        return;
    grilla->setProperty(marca, true);
    for (QScrollBar *barra : {grilla->verticalScrollBar(), grilla->horizontalScrollBar()}) {
        // The connection outlives the edit, so it first checks that this grid is still the one
        // being edited.
        connect(barra, &QScrollBar::valueChanged, this, [this, grilla] {
            if (m_grilla == grilla)
                ReubicarEditorGrilla();
        });
    }
}

void EdicionGrilla::ReubicarEditorGrilla()
{
    QTableView *g = m_grilla;
    QWidget *e = m_editor;
    if (!g || g->property(kTag).toString() == kCK)
        return;
    // Sizes in twips, as the layout rules are written.
    const int altoG = Twips(g->height());
    const int anchoG = Twips(g->width());
    const int izqG = Twips(g->x());
    const int arribaG = Twips(g->y());
    const int v = altoG / 300 - 1;

    // The grid takes the focus first and keeps it on each early return below, so the keys go to
    // the grid while the editor is out of view. The editor's text is not touched, and what was
    // typed is there when the cell scrolls back.
    g->setFocus();
    if (!e)
        return;
    e->hide();

    const int fijas = filasFijas(g);
    const int fila = m_celda.fila;
    const int col = m_celda.columna;
    // With a visible header, no scrolling and a grid 3000 twips high, v is 9 and topRow is 1; the
    // editor then stays hidden on row 9, because 1 + 9 equals 9 + 1.
    const int topRow = g->rowAt(0) + fijas;
    if (fila < 0 || col < 0 || !filaVisible(g, fila) || (topRow < v && topRow + v == fila + fijas)
        || !columnaVisible(g, col))
        return;

    const QPoint enGrilla = g->viewport()->mapTo(g, QPoint(g->columnViewportPosition(col), g->rowViewportPosition(fila)));
    const int posCol = Twips(enGrilla.x());
    const int posFila = Twips(enGrilla.y());
    const int anchoContenedor = g->parentWidget() ? Twips(g->parentWidget()->width()) : anchoG + izqG;
    // Room from the column's left edge to the grid's right edge, less the strip of container
    // beyond the grid. With izqG 100, anchoG 5000, posCol 3000 and a container of 5200 it is 2035
    // - 100 = 1935: a column of 1500 keeps its width, one of 2500 is cut to 1945.
    int disponible = (izqG + anchoG - posCol - 65) - (anchoContenedor - anchoG - izqG);
    const bool barraH = g->horizontalScrollBarPolicy() != Qt::ScrollBarAlwaysOff;
    const bool barraV = g->verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff;
    const int filas = g->model()->rowCount() + fijas;
    const int altoMinimo = Twips(g->verticalHeader()->defaultSectionSize());
    // Estimates from the default row height whether the rows overflow. Ten rows and a header at
    // 300 need 3300, more than a grid of 3000, so room for the vertical bar is taken off if its
    // policy allows one.
    if (altoG < altoMinimo * filas + (barraH ? 240 : 0) && barraV)
        disponible -= 240;
    const int anchoCol = Twips(g->columnWidth(col));
    const int w = disponible > anchoCol ? anchoCol : disponible + 10;
    const int altoFila = Twips(g->rowHeight(fila));

    QRect r;
    if (claseDe(e) == Clase::Combo)
        r = QRect(izqG + posCol + 25, arribaG + posFila + 35, w + 50, altoFila - 10);
    else
        r = QRect(izqG + posCol + 25, arribaG + posFila + 25, w + 10, altoFila + 10);
    // With izqG 100 and anchoG 5000, an editor starting at 4700 or further right stays hidden, as
    // does one whose bottom reaches the grid's.
    const bool visible = !(r.left() >= izqG + anchoG - 400 || r.top() + r.height() >= arribaG + altoG);

    // The rules place the editor in the grid's container; map to its own parent.
    QPoint pos(Pixeles(r.left()), Pixeles(r.top()));
    if (e->parentWidget() && g->parentWidget() && e->parentWidget() != g->parentWidget())
        pos = e->parentWidget()->mapFromGlobal(g->parentWidget()->mapToGlobal(pos));
    e->setGeometry(QRect(pos, QSize(Pixeles(r.width()), Pixeles(r.height()))));
    if (visible) {
        e->show();
        e->setFocus();
    } else {
        g->setFocus();
    }
}

void AjustarAltoGrilla(QTableView *g)
{
    if (!g || !g->model())
        return;
    // filaVisible depends on the scroll position: only from the top does a last row out of view
    // mean that the rows do not fit.
    g->scrollToTop();
    g->horizontalScrollBar()->setValue(0);
    const int filasModelo = g->model()->rowCount();
    if (filasModelo > 0 && !filaVisible(g, filasModelo - 1)) {
        g->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        g->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    }

    MedidasGrilla m;
    const int cabecera = g->verticalHeader()->isVisible() ? g->verticalHeader()->width() : 0;
    m.ancho = Twips(g->width() - cabecera);
    m.alto = Twips(g->height());
    m.filas = filasModelo + filasFijas(g);
    // Without rows the header's height stands in for that of the last row.
    m.altoUltimaFila = Twips(filasModelo > 0 ? g->rowHeight(filasModelo - 1) : g->horizontalHeader()->height());
    m.columnasFijas = g->property("FixedCols").toInt();
    m.twipsPorPixel = kTwipsPorPixel;
    m.altoBarraPixeles = g->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, g);
    const int cols = g->model()->columnCount();
    // Hidden columns go in as 0 rather than being left out, so that positions in the list remain
    // column numbers.
    for (int c = 0; c < cols; ++c)
        m.anchos << (g->isColumnHidden(c) ? 0 : Twips(g->columnWidth(c)));

    const QList<int> nuevos = CalcularAnchosGrilla(m);
    // CalcularAnchosGrilla must return an entry for every column. A result of 0 is not applied,
    // and an unchanged width is not set again.
    for (int c = 0; c < cols; ++c) {
        if (nuevos[c] > 0 && nuevos[c] != m.anchos[c])
            g->setColumnWidth(c, Pixeles(nuevos[c]));
    }
    // Clears the current cell but, with NoUpdate, leaves the selection alone. EditarCeldaGrilla
    // finds no cell to place an editor on until another becomes current.
    if (g->selectionModel())
        g->selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    g->scrollToTop();
    g->horizontalScrollBar()->setValue(0);
}

} // namespace norvane::ui
