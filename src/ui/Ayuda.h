#pragma once

#include <QString>

class QWidget;

namespace norvane {

// The help of the area in use. The windows name a help file as the original
// did ("Ayuda.hlp", "Ayuda2.hlp"); each name stands for an HTML page among
// the program's resources, shown by the help window (F1).
void FijarAyuda(const QString &archivo);
QString AyudaActual();

// The page of a help file name; the general page when there is none of its own.
QString paginaAyuda(const QString &archivo = AyudaActual());

// The page of a window: the one named after it (its object name) or after its
// parent; else the page of the window it was opened over (a search step, a
// file dialog, a certificate); else the page of the help file in use.
QString paginaAyudaDe(const QWidget *ventana);

// Called as a window is shown: notes the page of the window it opens over,
// the last one shown that is still on screen; and as it is hidden.
void anotarOrigenAyuda(QWidget *ventana);
void olvidarOrigenAyuda(QWidget *ventana);

} // namespace norvane
