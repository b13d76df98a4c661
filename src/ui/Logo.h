#pragma once

#include <QPixmap>
#include <QString>

namespace norvane {

// The pictures of the installation, drawn by the program so that nothing
// binary ships with it.

// The product emblem, a square of the given side.
QPixmap logoNorvane(int lado);
// The main window's background picture: emblem, product name and module.
QPixmap fondoNorvane();
// The maker's logo for the bottom panel.
QPixmap logoBrivanta(int alto);
// The authority's logo LogoEntidad: its picture file, or the emblem when the
// settings name none, it cannot be read, or it is a file of the open
// database.
QPixmap logoEntidad(const QString &ruta, int lado);

} // namespace norvane
