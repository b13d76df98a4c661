/*
 * Builds the window that shows up to five loaded reports, one viewer and one button for each slot,
 * with a single viewer visible at a time. Resizing drives it: resizeEvent binds the slots to their
 * viewers, which makes the reports compute, and then selects the first one. A button click hides
 * all viewers, lays the buttons out again and shows the chosen viewer. The first server failure is
 * remembered in m_fallaServidor and shown by the viewers bound after it, without another read.
 */
#include "reporting/ui/FrmControlReportes.h"

#include "common/Twips.h"
#include "reporting/ControlReportes.h"
#include "reporting/ui/VisorReporte.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

#include <algorithm>

namespace norvane::ui {

FrmControlReportes::FrmControlReportes(reporte::ControlReportes &control, QWidget *parent)
    : QDialog(parent), m_control(control)
{
    setObjectName(QStringLiteral("frmControlReportes"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    resize(Pixeles(14850), Pixeles(9240));

    // All five viewers are made hidden, whatever is loaded. Index 0 here is slot 1 of m_control,
    // and index 4 is slot 5.
    for (int i = 0; i < 5; ++i) {
        auto *v = new VisorReporte(this);
        v->setObjectName(i == 0 ? QStringLiteral("crvReporte") : QStringLiteral("crvReporte%1").arg(i));
        v->hide();
        crvReporte[i] = v;
    }
    QFont arial(QStringLiteral("Arial"));
    arial.setPointSizeF(8.25);
    for (int i = 0; i < 5; ++i) {
        auto *b = new QPushButton(m_control.textoBoton(i), this);
        b->setObjectName(QStringLiteral("btnReporte1_%1").arg(i));
        b->setFont(arial);
        b->resize(Pixeles(1200), Pixeles(430));
        b->setVisible(m_control.botonVisible(i));
        // The index is captured by value, since i changes and ends with the loop.
        connect(b, &QPushButton::clicked, this, [this, i] { btnReporte1_Click(i); });
        btnReporte1[i] = b;
    }

    txtSombra = new QLineEdit(this);
    txtSombra->setObjectName(QStringLiteral("txtSombra"));
    txtSombra->setReadOnly(true);
    txtSombra->setFrame(false);
    txtSombra->setFocusPolicy(Qt::NoFocus);
    txtSombra->setStyleSheet(QStringLiteral("background: black; border: none;"));
    txtSombra->setGeometry(Pixeles(7590), Pixeles(4830), Pixeles(1965), Pixeles(405));
    pnlCuadro = new QFrame(this);
    pnlCuadro->setObjectName(QStringLiteral("pnlCuadro"));
    pnlCuadro->setFrameShape(QFrame::Panel);
    pnlCuadro->setFrameShadow(QFrame::Raised);
    pnlCuadro->setAutoFillBackground(true);
    pnlCuadro->setGeometry(Pixeles(7530), Pixeles(4770), Pixeles(1965), Pixeles(405));
    Label1 = new QLabel(QStringLiteral("Imprimiendo ..."), pnlCuadro);
    Label1->setObjectName(QStringLiteral("Label1"));
    QFont cursiva = Label1->font();
    cursiva.setPointSizeF(8.25);
    cursiva.setItalic(true);
    Label1->setFont(cursiva);
    Label1->move(Pixeles(450), Pixeles(90));
    Label1->adjustSize();

    // Load: the printing box, maximised, the loading caption.
    Mostrar_Cuadro(1);
    setWindowState(windowState() | Qt::WindowMaximized);
    setWindowTitle(QStringLiteral("Imprimiendo Reporte ..."));
    // Takes one wait cursor off Qt's override stack; with none there the call does nothing.
    QApplication::restoreOverrideCursor();
}

FrmControlReportes::~FrmControlReportes()
{
    // The viewers are children, deleted by QWidget after this body, and hold plain pointers to
    // their reports. They must not use them while being destroyed.
    m_control.descargarVentana();
}

void FrmControlReportes::Mostrar_Cuadro(int caso)
{
    if (caso == 1) {
        // Centred on the current size: in a window 1000 wide, a box 200 wide goes to x = 400.
        pnlCuadro->move((width() - pnlCuadro->width()) / 2, (height() - pnlCuadro->height()) / 2);
        txtSombra->move(pnlCuadro->x() + Pixeles(60), pnlCuadro->y() + Pixeles(60));
        txtSombra->show();
        pnlCuadro->show();
        txtSombra->raise();
        pnlCuadro->raise();
        // Painted at once, because the reading that follows keeps the event loop from painting the
        // box.
        if (isVisible())
            repaint();
    } else if (caso == 2) {
        pnlCuadro->hide();
        txtSombra->hide();
    }
}

void FrmControlReportes::OcultarVisores()
{
    for (VisorReporte *v : crvReporte) {
        v->hide();
        v->resize(v->width(), 0);
    }
    for (QPushButton *b : btnReporte1)
        b->setEnabled(true);
    // From the right: "Reporte 1" rightmost, the others to its left; a
    // button named by its report ("Por Departamento") widens to its name.
    int derecha = frameGeometry().width() - Pixeles(150);
    for (QPushButton *b : btnReporte1) {
        // The & marks the shortcut letter and is not drawn as a character, so it is not measured.
        const QString texto = QString(b->text()).remove(u'&');
        const int ancho = std::max(Pixeles(1200), b->fontMetrics().horizontalAdvance(texto) + Pixeles(240));
        b->setGeometry(derecha - ancho, Pixeles(120), ancho, b->height());
        // The buttons overlap the viewers' top strip and must stay above them to be clickable.
        b->raise();
        derecha -= ancho;
    }
    for (VisorReporte *v : crvReporte) {
        v->move(v->x(), Pixeles(100));
        v->Zoom(VisorReporte::AnchoDePagina);
    }
}

void FrmControlReportes::btnReporte1_Click(int indice)
{
    if (indice < 0 || indice >= 5)
        return;
    OcultarVisores();
    Mostrar_Cuadro(1);
    btnReporte1[indice]->setEnabled(false);
    VisorReporte *v = crvReporte[indice];
    v->setGeometry(0, Pixeles(100), width(), height() - Pixeles(100));
    v->show();
    for (QPushButton *b : btnReporte1)
        b->raise();
    // m_control counts its slots from 1, the arrays from 0.
    setWindowTitle(m_control.reporte(indice + 1).titulo());
    Mostrar_Cuadro(2);
}

void FrmControlReportes::resizeEvent(QResizeEvent *e)
{
    QDialog::resizeEvent(e);
    // Every resize binds the shown slots again and returns to the first report.
    // Once the server fails one (a time-out, a lock held, the connection
    // lost), no report of the window is read again, the others included:
    // each would wait as long and fail alike. Showing a window resizes it
    // more than once.
    Mostrar_Cuadro(1);
    for (int k = 0; k < 5; ++k) {
        // isVisibleTo tells whether the button would show with its window, so it also works before
        // the window itself is visible. Slot 0 is read whatever its button's state.
        if (k > 0 && !btnReporte1[k]->isVisibleTo(this))
            continue;
        // m_fallaServidor is not cleared again, so a later resize reads nothing either.
        if (!m_fallaServidor.isEmpty()) {
            crvReporte[k]->mostrarSinLeer(&m_control.reporte(k + 1), m_fallaServidor);
            continue;
        }
        // A report whose pages are already computed hands them back, so a further resize runs no
        // query for it.
        crvReporte[k]->mostrarReporte(&m_control.reporte(k + 1));
        if (crvReporte[k]->errorDelServidor())
            m_fallaServidor = crvReporte[k]->error();
    }
    btnReporte1_Click(0);
    Mostrar_Cuadro(2);
}

void MostrarReportes(reporte::ControlReportes &control, QWidget *parent)
{
    // The launch met a failure of the server, already told: no window.
    if (!control.fallaServidor().isEmpty()) {
        // No window is built on this path, so its destructor cannot release the reports; it is
        // done here.
        control.descargarVentana();
        return;
    }
    // The window lives on the stack: exec() blocks until it is closed, and the destructor then
    // releases the reports.
    FrmControlReportes ventana(control, parent);
    ventana.exec();
}

} // namespace norvane::ui
