#pragma once

#include "common/Twips.h"

#include <QList>
#include <QString>

class QDateEdit;
class QFrame;
class QLabel;
class QPixmap;
class QWidget;

namespace norvane::ui {

// Helpers of the windows placed by hand, as they were drawn, in twips.

// Places a widget; with no height it keeps the height it asks for.
template <typename W>
W *en(W *w, int izquierda, int arriba, int ancho, int alto = 0)
{
    w->setGeometry(Pixeles(izquierda), Pixeles(arriba), Pixeles(ancho), alto > 0 ? Pixeles(alto) : w->sizeHint().height());
    return w;
}

template <typename W>
W *nombrar(W *w, const QString &nombre)
{
    w->setObjectName(nombre);
    return w;
}

// A caption of the given width.
QLabel *etiqueta(const QString &texto, QWidget *padre, int izquierda, int arriba, int ancho);

// A named frame drawn as a styled panel.
QFrame *marco(const QString &nombre, QWidget *padre, int izquierda, int arriba, int ancho, int alto);

// The date box drops a calendar and shows dd/MM/yyyy.
QDateEdit *conCalendario(QDateEdit *fecha);

// Places the widgets of a row one after the other from x (pixels), each as
// wide as drawn or as its text asks at the font in use, whichever is more,
// so that no caption is cut or covered by the next one. The row's right
// edge, in pixels.
int enFila(const QList<QWidget *> &fila, int x, int separacion = 0);

// Widens a window placed by hand, and the frames of its left part, by what
// its widest row needs: the frames grow, what stands right of them moves.
void ensanchar(QWidget *ventana, const QList<QWidget *> &marcos, const QList<QWidget *> &aLaDerecha, int extra);

// The entity's logo fitted to the picture box; none leaves it empty.
void mostrarLogo(QLabel *imagen, const QPixmap &logo);

} // namespace norvane::ui
