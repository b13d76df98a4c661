#pragma once

#include <QList>

namespace norvane {

// What the column fitting of a grid needs to know, lengths in twips.
struct MedidasGrilla
{
    int ancho = 0;               // grid width
    int alto = 0;                // grid height
    int filas = 0;               // rows, fixed rows included
    int altoUltimaFila = 0;      // height of the last row
    int columnasFijas = 0;
    QList<int> anchos;           // width of every column; 0 for a hidden one
    int twipsPorPixel = 15;
    int altoBarraPixeles = 0;    // height of a horizontal scroll bar, pixels
};

// The column widths that fit a grid's columns to its width (AjustarAltoGrilla):
// the columns walked from the right while they fit are widened equally, room
// for a scroll bar is left when the rows do not fit, and the last visible
// column takes what is left but 120 twips. Roundings go to the nearest
// integer, halves to the even one. Hidden columns stay hidden.
QList<int> CalcularAnchosGrilla(const MedidasGrilla &m);

} // namespace norvane
