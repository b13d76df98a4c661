#pragma once

#include <QString>

namespace norvane {

// The help of the area in use. The windows name a help file as the original
// did ("Ayuda.hlp", "Ayuda2.hlp"); each name stands for an HTML page among
// the program's resources, shown by the help window (F1).
void FijarAyuda(const QString &archivo);
QString AyudaActual();

// The page of a help file name; the general page when there is none of its own.
QString paginaAyuda(const QString &archivo = AyudaActual());

} // namespace norvane
