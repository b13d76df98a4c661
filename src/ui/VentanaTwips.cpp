/*
 * Helpers that create, place and widen the widgets of windows laid out by hand. etiqueta and marco
 * take twips and convert them through en, while enFila and ensanchar work in pixels on widgets
 * that already have a geometry, so they come after the placing.
 */
#include "ui/VentanaTwips.h"

#include <QDateEdit>
#include <QFrame>
#include <QLabel>
#include <QPixmap>

#include <algorithm>

namespace norvane::ui {

QLabel *etiqueta(const QString &texto, QWidget *padre, int izquierda, int arriba, int ancho)
{
    return en(new QLabel(texto, padre), izquierda, arriba, ancho);
}

QFrame *marco(const QString &nombre, QWidget *padre, int izquierda, int arriba, int ancho, int alto)
{
    auto *f = en(nombrar(new QFrame(padre), nombre), izquierda, arriba, ancho, alto);
    f->setFrameShape(QFrame::StyledPanel);
    return f;
}

QDateEdit *conCalendario(QDateEdit *fecha)
{
    fecha->setCalendarPopup(true);
    fecha->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    return fecha;
}

int enFila(const QList<QWidget *> &fila, int x, int separacion)
{
    for (QWidget *w : fila) {
        w->setGeometry(x, w->y(), std::max(w->width(), w->sizeHint().width()), w->height());
        x += w->width() + separacion;
    }
    // Takes off the gap added after the last widget: widths 50 and 70 from x = 10 with a gap of 5
    // end at 135.
    return x - separacion;
}

void ensanchar(QWidget *ventana, const QList<QWidget *> &marcos, const QList<QWidget *> &aLaDerecha, int extra)
{
    if (extra <= 0)
        return;
    for (QWidget *m : marcos)
        m->resize(m->width() + extra, m->height());
    for (QWidget *w : aLaDerecha)
        w->move(w->x() + extra, w->y());
    // Equal limits mean a fixed size, which resize could not exceed; setFixedSize moves both
    // limits.
    if (ventana->minimumSize() == ventana->maximumSize())
        ventana->setFixedSize(ventana->width() + extra, ventana->height());
    else
        ventana->resize(ventana->width() + extra, ventana->height());
}

void mostrarLogo(QLabel *imagen, const QPixmap &logo)
{
    // Scales to the label's current size, so the label must be placed first.
    if (!logo.isNull())
        imagen->setPixmap(logo.scaled(imagen->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

} // namespace norvane::ui
