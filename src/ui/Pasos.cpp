/*
 * Builds the step window and the pieces it shares with the other progress window: log box, title
 * bar and button placing. The window only shows text and records a request to cancel; the click
 * handler stops nothing itself but sets CancelarImportacion, which a run has to read.
 */
#include "ui/Pasos.h"

#include "common/Mensajes.h"
#include "common/Twips.h"

#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>

namespace norvane::ui {

void AgregarLineaLog(QPlainTextEdit *caja, const QString &linea)
{
    QTextCursor c(caja->document());
    c.movePosition(QTextCursor::End);
    // The line feed comes before the line, so a log that starts empty has a blank first line.
    // Inserting through the document's cursor works although the box is read-only.
    c.insertText(u'\n' + linea);
    // The last character selected, so the newest line stays in view.
    c.movePosition(QTextCursor::End);
    c.movePosition(QTextCursor::PreviousCharacter, QTextCursor::KeepAnchor);
    caja->setTextCursor(c);
    caja->ensureCursorVisible();
}

void PrepararLog(QPlainTextEdit *caja)
{
    caja->setReadOnly(true);
    QPalette p = caja->palette();
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        // The selection takes the colours of ordinary text in each colour group, so it stays
        // unseen with or without the focus.
        p.setColor(g, QPalette::Highlight, p.color(g, QPalette::Base));
        p.setColor(g, QPalette::HighlightedText, p.color(g, QPalette::Text));
    }
    caja->setPalette(p);
}

void ColocarBoton(QPushButton *boton, int izquierda, int arriba, int ancho, int alto)
{
    // Extra width is split between both sides: a button meant to be 100 pixels wide at 140, whose
    // caption needs 120, is placed at 130.
    const int w = qMax(Pixeles(ancho), boton->sizeHint().width());
    boton->setGeometry(Pixeles(izquierda) - (w - Pixeles(ancho)) / 2, Pixeles(arriba), w, Pixeles(alto));
}

// Both pointers are handed back through the references. Qt's parent chain owns the widgets: the
// window owns the panel and the panel owns the label.
void CrearBarraTitulo(QWidget *ventana, QFrame *&panel, QLabel *&titulo)
{
    panel = new QFrame(ventana);
    panel->setObjectName(QStringLiteral("SSPanel1"));
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Raised);
    panel->setGeometry(0, 0, Pixeles(6015), Pixeles(345));

    titulo = new QLabel(QStringLiteral("Aplicación"), panel);
    titulo->setObjectName(QStringLiteral("lblProceso"));
    titulo->move(Pixeles(120), Pixeles(60));
    titulo->adjustSize();
}

// Only a reference to mensajes is kept, so it must outlive the window.
Pasos::Pasos(InterfazMensajes &mensajes, QWidget *parent) : QWidget(parent), m_mensajes(mensajes)
{
    setObjectName(QStringLiteral("Pasos"));
    setWindowTitle(QStringLiteral("Guía de Secuencia para Proceso"));
    setFixedSize(Pixeles(6060), Pixeles(7320));

    CrearBarraTitulo(this, SSPanel1, lblProceso);

    rtbPaso = new QPlainTextEdit(this);
    rtbPaso->setObjectName(QStringLiteral("rtbPaso"));
    PrepararLog(rtbPaso);
    rtbPaso->setGeometry(Pixeles(60), Pixeles(420), Pixeles(5925), Pixeles(5715));

    BtnCancelarImportacion = new QPushButton(QStringLiteral("&Cancelar Importación"), this);
    BtnCancelarImportacion->setObjectName(QStringLiteral("BtnCancelarImportacion"));
    ColocarBoton(BtnCancelarImportacion, 2100, 6570, 1785, 405);
    BtnCancelarImportacion->hide();
    connect(BtnCancelarImportacion, &QPushButton::clicked, this, &Pasos::BtnCancelarImportacion_Click);
}

void Pasos::fijarAnimacion(std::function<void()> detener, std::function<void()> reanudar)
{
    m_detenerAnimacion = std::move(detener);
    m_reanudarAnimacion = std::move(reanudar);
}

void Pasos::BtnCancelarImportacion_Click()
{
    // Either function may be empty, and calling an empty std::function throws, hence the tests.
    if (m_detenerAnimacion)
        m_detenerAnimacion();
    if (m_mensajes.preguntar(QStringLiteral("Cancelar Importación"),
                             QStringLiteral("¿Desea finalizar el proceso de importación?"),
                             InterfazMensajes::Icono::Pregunta, false)) {
        // After a Yes the animation stays stopped; only a No starts it again.
        CancelarImportacion = true;
    } else if (m_reanudarAnimacion) {
        m_reanudarAnimacion();
    }
}

} // namespace norvane::ui
