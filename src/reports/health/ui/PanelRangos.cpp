/*
 * Shows the age-range rows of a shared model in a grid and lets the operator edit them through a
 * text box or a unit list floated over one cell. The model holds the rows; the grid is a copy that
 * is rebuilt from it after changes. An edit goes from the editor to cerrarEditor, through the
 * model, and back to the grid by refrescar. Adding, deleting, loading a preset, closing and moving
 * to another cell close the open editor before they touch the rows, because the editor remembers
 * its target just by row and column number.
 */
#include "reports/health/ui/PanelRangos.h"

#include "common/Mensajes.h"
#include "common/Twips.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPalette>
#include <QPushButton>
#include <QTableWidget>

namespace norvane::salud {

namespace {

constexpr int kAltoPanel = 4800; // twips
constexpr int kAltoGrilla = 3000;

} // namespace

// The model and the message interface are kept as references, so both must outlive the panel. The
// call to refrescar comes last because the layout it triggers reads the size hints of widgets
// created above.
PanelRangos::PanelRangos(ModeloRangos &modelo, InterfazMensajes &mensajes, QString tituloAplicacion, QWidget *parent)
    : QFrame(parent), m_modelo(modelo), m_mensajes(mensajes), m_titulo(std::move(tituloAplicacion))
{
    setObjectName(QStringLiteral("pnlRangos"));
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setLineWidth(2);
    setAutoFillBackground(true);

    // The drop shadow: a dark, disabled box behind the panel.
    auto *sombra = new QFrame(parent);
    sombra->setObjectName(QStringLiteral("TxtSombraRango"));
    sombra->setEnabled(false);
    sombra->setAutoFillBackground(true);
    QPalette p = sombra->palette();
    p.setColor(QPalette::Window, palette().color(QPalette::Shadow));
    sombra->setPalette(p);
    sombra->hide();
    // The shadow is a sibling of the panel, owned by the common parent, which may delete it first.
    // The QPointer then turns null, hence the checks before each later use.
    m_sombra = sombra;

    auto *titulo = new QLabel(QStringLiteral("Selección de Rangos de Edad"), this);
    titulo->setObjectName(QStringLiteral("lblRangos"));
    titulo->move(Pixeles(150), Pixeles(90));
    auto *marco = new QFrame(this);
    marco->setObjectName(QStringLiteral("frmRango"));
    marco->setFrameStyle(QFrame::Box | QFrame::Sunken);
    marco->move(Pixeles(150), Pixeles(360));
    auto *configuracion = new QLabel(QStringLiteral("Configuración de Rangos"), marco);
    configuracion->move(Pixeles(120), Pixeles(60));

    m_tipoRango = new QComboBox(marco);
    m_tipoRango->setObjectName(QStringLiteral("cmbTipoRango"));
    m_tipoRango->addItems(ModeloRangos::nombresPredefinidos());
    m_tipoRango->move(Pixeles(120), Pixeles(300));
    // The activated signal comes from the operator's choice and not from setCurrentIndex, so code
    // that selects a preset must also load it.
    connect(m_tipoRango, &QComboBox::activated, this, &PanelRangos::cargarPredefinido);

    m_grilla = new QTableWidget(0, 3, marco);
    m_grilla->setObjectName(QStringLiteral("GrdRango"));
    m_grilla->setHorizontalHeaderLabels({QStringLiteral("Edad Desde"), QStringLiteral("Edad Hasta"), QStringLiteral("Tipo Edad")});
    m_grilla->verticalHeader()->hide();
    // The table's own editing is off because cells are edited by the two floating widgets that
    // editarCelda places.
    m_grilla->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grilla->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grilla->move(Pixeles(120), Pixeles(720));
    // Mouse events of a table arrive at its viewport, so a filter on the table itself would miss
    // them.
    m_grilla->viewport()->installEventFilter(this);
    connect(m_grilla, &QTableWidget::cellClicked, this, &PanelRangos::editarCelda);

    // Both editors are children of the viewport, so the rectangle visualRect returns can serve as
    // their geometry without conversion.
    m_txtRango = new QLineEdit(m_grilla->viewport());
    m_txtRango->setObjectName(QStringLiteral("txtRango"));
    m_txtRango->setMaxLength(5);
    m_txtRango->setAlignment(Qt::AlignCenter);
    m_txtRango->hide();
    m_txtRango->installEventFilter(this);
    m_cmbTipoEdad = new QComboBox(m_grilla->viewport());
    m_cmbTipoEdad->setObjectName(QStringLiteral("CmbTipoEdad"));
    m_cmbTipoEdad->addItems(ModeloRangos::unidades());
    m_cmbTipoEdad->hide();
    m_cmbTipoEdad->installEventFilter(this);

    m_cerrar = new QPushButton(QStringLiteral("Cerrar"), marco);
    m_cerrar->setObjectName(QStringLiteral("btnCerrarRango"));
    m_cancelar = new QPushButton(QStringLiteral("Cancelar"), marco);
    m_cancelar->setObjectName(QStringLiteral("BtnCancelarRango"));
    connect(m_cerrar, &QPushButton::clicked, this, &PanelRangos::cerrar);
    connect(m_cancelar, &QPushButton::clicked, this, &PanelRangos::cancelar);

    prepararMenu();
    hide();
    refrescar();
}

void PanelRangos::prepararMenu()
{
    m_menu = new QMenu(QStringLiteral("Rango"), this);
    m_menu->setObjectName(QStringLiteral("mnuRango"));
    m_adicionar = m_menu->addAction(QStringLiteral("Adicionar Rango"), this, &PanelRangos::adicionar);
    m_adicionar->setObjectName(QStringLiteral("mnuAdicionar"));
    m_eliminar = m_menu->addAction(QStringLiteral("Eliminar Rango"), this, &PanelRangos::eliminar);
    m_eliminar->setObjectName(QStringLiteral("mnuEliminar"));
}

void PanelRangos::refrescar()
{
    // Holds back the grid's signals while its rows and items are replaced.
    const QSignalBlocker b(m_grilla);
    m_grilla->setRowCount(m_modelo.numeroFilas());
    for (int f = 0; f < m_modelo.numeroFilas(); ++f)
        for (int c = 0; c < 3; ++c) {
            auto *item = new QTableWidgetItem(m_modelo.celda(f, c));
            item->setTextAlignment(Qt::AlignCenter);
            // The table takes ownership of the new item and deletes the one it replaces.
            m_grilla->setItem(f, c, item);
        }
    redimensionar();
}

void PanelRangos::redimensionar()
{
    // More than seven rows (header included) leave room for the scroll bar.
    const bool ancho = m_modelo.numeroFilas() + 1 > 7;
    // Six rows and the header make 7 and keep the narrow layout; a seventh row makes 8 and widens
    // grid, panel and frame by 250 twips each. The three columns take 3600 twips in both cases.
    const int grilla = Pixeles(ancho ? 3950 : 3700);
    const int panel = Pixeles(ancho ? 4550 : 4300);
    const int marco = Pixeles(ancho ? 4250 : 4000);
    resize(panel, Pixeles(kAltoPanel));
    if (auto *f = findChild<QFrame *>(QStringLiteral("frmRango")))
        f->resize(marco, Pixeles(kAltoPanel - 500));
    m_grilla->resize(grilla, Pixeles(kAltoGrilla));
    m_tipoRango->resize(grilla, m_tipoRango->sizeHint().height());
    for (int c = 0; c < 3; ++c)
        m_grilla->setColumnWidth(c, Pixeles(1200));
    const int ancho1 = m_cerrar->sizeHint().width();
    // Leaves three equal gaps around the two buttons. With a frame of 400 pixels and buttons of 80
    // the gap is 80, so they start at 80 and 240.
    const int izquierda = (marco - 2 * ancho1) / 3;
    const int arriba = Pixeles(720 + kAltoGrilla + 150);
    m_cerrar->setGeometry(izquierda, arriba, ancho1, m_cerrar->sizeHint().height());
    m_cancelar->setGeometry(2 * izquierda + ancho1, arriba, ancho1, m_cancelar->sizeHint().height());
    if (QWidget *w = parentWidget()) {
        // Centring needs the size set above, and the shadow copies the resulting position, so this
        // order matters.
        move((w->width() - width()) / 2, (w->height() - height()) / 2);
        if (m_sombra)
            m_sombra->setGeometry(x() + Pixeles(100), y() + Pixeles(100), width(), height());
    }
}

void PanelRangos::mostrar(bool visible)
{
    if (m_sombra)
        m_sombra->setVisible(visible);
    setVisible(visible);
    if (visible) {
        // The shadow is raised before the panel; the other way round it would cover it.
        if (m_sombra)
            m_sombra->raise();
        raise();
    }
    Q_EMIT abierto(visible);
}

void PanelRangos::abrir()
{
    // Rows left from an earlier opening are kept; the empty row is added just when there are none
    // and the policy asks for it.
    if (m_modelo.numeroFilas() == 0 && m_modelo.politica().filaVaciaAlAbrir)
        m_modelo.setFilas({FilaRango{}});
    refrescar();
    mostrar(true);
    m_cerrar->setFocus();
}

bool PanelRangos::cerrar()
{
    // Text still in the editor must reach the model first, or the validation would judge the old
    // value. On a failure the panel stays open and returns false.
    cerrarEditor();
    const auto falla = m_modelo.validar();
    refrescar();
    if (falla) {
        m_mensajes.mostrar(m_titulo, *falla, InterfazMensajes::Icono::Advertencia);
        return false;
    }
    mostrar(false);
    return true;
}

void PanelRangos::cancelar()
{
    // There is no rollback: the panel keeps no copy of the earlier rows, so edits already written
    // to the model remain.
    mostrar(false);
}

void PanelRangos::ofrecerGrupoEstandar()
{
    if (!m_modelo.sinRangos())
        return;
    m_tipoRango->setCurrentIndex(int(ModeloRangos::Predefinido::GrupoEstandar));
    cargarPredefinido(m_tipoRango->currentIndex());
}

void PanelRangos::cargarPredefinido(int indice)
{
    cerrarEditor();
    // The list position is cast straight to the preset enum, so the order of nombresPredefinidos
    // must match the enum values. An index of -1, no choice, leaves the rows alone.
    if (indice >= 0)
        m_modelo.cargarPredefinido(ModeloRangos::Predefinido(indice));
    refrescar();
}

void PanelRangos::adicionar()
{
    cerrarEditor();
    if (!m_modelo.adicionar())
        return;
    refrescar();
    // Opens the lower-age cell of the last row, ready for typing.
    editarCelda(m_modelo.numeroFilas() - 1, ModeloRangos::Desde);
}

void PanelRangos::eliminar()
{
    const int fila = m_grilla->currentRow();
    if (fila < 0 || fila >= m_modelo.numeroFilas())
        return;
    const QString pregunta = m_modelo.preguntaEliminar(fila);
    // An empty question means the row is deleted without asking. The default answer passed is
    // false.
    if (!pregunta.isEmpty()
        && !m_mensajes.preguntar(QStringLiteral("Eliminar Rango de Edad"), pregunta, InterfazMensajes::Icono::Pregunta,
                                 false))
        return;
    // Done before the row goes; afterwards the stored row number could point at a different row or
    // past the end, and the pending text would land there.
    cerrarEditor();
    m_modelo.eliminar(fila);
    refrescar();
}

void PanelRangos::cerrarEditor()
{
    if (!m_editor)
        return;
    QWidget *editor = m_editor;
    // Cleared before hide, because hiding a focused text box sends a FocusOut that comes back
    // through eventFilter. The filter compares against m_editor, finds null and does not commit
    // the cell a second time.
    m_editor = nullptr;
    editor->hide();
    if (editor == m_txtRango) {
        // The text first passes the model's leave check, and what that returns is stored, which
        // may differ from what was typed. The unit list needs no such step.
        const QString texto = m_modelo.salirDeCelda(m_fila, m_columna, m_txtRango->text());
        m_modelo.setCelda(m_fila, m_columna, texto);
    } else {
        m_modelo.setCelda(m_fila, m_columna, m_cmbTipoEdad->currentText());
    }
    refrescar();
}

void PanelRangos::editarCelda(int fila, int columna)
{
    // Commits the previous cell while m_fila and m_columna still point to it. The bounds are
    // tested afterwards, against the current row count.
    cerrarEditor();
    if (fila < 0 || fila >= m_modelo.numeroFilas() || columna < 0 || columna > 2)
        return;
    m_fila = fila;
    m_columna = columna;
    m_grilla->setCurrentCell(fila, columna);
    // Read after setCurrentCell, which can scroll the grid and so move the cell.
    const QRect celda = m_grilla->visualRect(m_grilla->model()->index(fila, columna));
    const QString texto = m_modelo.celda(fila, columna);
    if (columna == ModeloRangos::Unidad) {
        // A text that is not in the list gives -1, and the first unit is selected instead.
        m_cmbTipoEdad->setCurrentIndex(qMax(0, m_cmbTipoEdad->findText(texto)));
        m_cmbTipoEdad->setGeometry(celda.adjusted(-1, -1, 3, 1));
        m_editor = m_cmbTipoEdad;
    } else {
        // A zero stands for "y Mas" while the upper age is edited.
        m_txtRango->setText(columna == ModeloRangos::Hasta && texto == kYMas ? QStringLiteral("0") : texto);
        m_txtRango->setGeometry(celda.adjusted(-1, -1, 2, 2));
        m_editor = m_txtRango;
    }
    m_editor->show();
    m_editor->setFocus();
}

bool PanelRangos::eventFilter(QObject *objeto, QEvent *evento)
{
    if (objeto == m_grilla->viewport() && evento->type() == QEvent::MouseButtonPress) {
        // The menu actions are updated on each press in the grid, before the menu can open.
        m_eliminar->setEnabled(m_modelo.numeroFilas() > 0);
        m_adicionar->setEnabled(m_modelo.puedeAdicionar());
        auto *m = static_cast<QMouseEvent *>(evento);
        if (m->button() == Qt::RightButton) {
            const int fila = m_grilla->rowAt(int(m->position().y()));
            // Below the last row rowAt gives -1 and the current row stays selected, so "Eliminar
            // Rango" would act on that one.
            if (fila >= 0)
                m_grilla->setCurrentCell(fila, qMax(0, m_grilla->columnAt(int(m->position().x()))));
            m_menu->popup(m->globalPosition().toPoint());
            return true;
        }
    }
    if ((objeto == m_txtRango || objeto == m_cmbTipoEdad) && evento->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(evento);
        // Escape commits like Return does. Consuming these keys also keeps them from the
        // surrounding dialog, where they could press a default button or close it.
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter || k->key() == Qt::Key_Escape) {
            cerrarEditor();
            return true;
        }
        if (objeto == m_txtRango) {
            const QString t = k->text();
            const bool digito = t.size() == 1 && t[0].isDigit();
            const bool navegacion = k->key() == Qt::Key_Backspace || k->key() == Qt::Key_Left
                                    || k->key() == Qt::Key_Right || k->key() == Qt::Key_Delete || t.isEmpty();
            // True swallows the key. "7" passes, "a" is dropped, and keys without text, such as
            // Home, pass.
            return !(digito || navegacion);
        }
    }
    if (objeto == m_txtRango && evento->type() == QEvent::FocusOut && m_editor == m_txtRango) {
        auto *f = static_cast<QFocusEvent *>(evento);
        // Opening a popup menu takes the focus too, but must not close the editor under it.
        if (f->reason() != Qt::PopupFocusReason)
            cerrarEditor();
    }
    if (objeto == m_txtRango && evento->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent *>(evento)->button() == Qt::RightButton) {
        m_menu->popup(static_cast<QMouseEvent *>(evento)->globalPosition().toPoint());
        return true;
    }
    return QFrame::eventFilter(objeto, evento);
}

} // namespace norvane::salud
