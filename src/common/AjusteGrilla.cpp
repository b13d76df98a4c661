/*
 * Fits the columns in three passes over a copy of the widths. They share f, the fixed width not
 * yet walked, s, the width taken, and k, the visible columns to widen.
 */
#include "common/AjusteGrilla.h"

#include "common/Twips.h"

namespace norvane {

QList<int> CalcularAnchosGrilla(const MedidasGrilla &m)
{
    QList<int> anchos = m.anchos;
    const int cols = int(anchos.size());
    const int p = m.twipsPorPixel;
    // With 10 rows of 300 and 15 twips per pixel, a height of 3150 or more needs no bar.
    const double b = m.alto >= m.filas * p + m.filas * m.altoUltimaFila ? 0.0 : double(p) * m.altoBarraPixeles;

    double f = 0;
    for (int c = 0; c < qMin(m.columnasFijas, cols); ++c)
        f += anchos[c];

    double s = 0;
    int k = 0;
    int primeraRecorrida = cols;
    for (int c = cols - 1; c >= 0; --c) {
        if (m.ancho - f <= anchos[c] + s)
            break;
        if (anchos[c] > 0) {
            ++k;
            // Already counted in f; moved to s, not counted twice.
            if (c < m.columnasFijas)
                f -= anchos[c];
        }
        s = RedondeoBancario(s + anchos[c] + 2.0 * p);
        primeraRecorrida = c;
    }
    if (f > 0)
        s += f;

    double n = 0;
    if (k > 0) {
        for (int c = primeraRecorrida; c < cols; ++c) {
            if (anchos[c] > 0) {
                // Two columns of 1000 in 3000: s is 2060, so each becomes 470 + 1000 - 30 = 1440,
                // leaving exactly 120.
                anchos[c] = int(RedondeoBancario((m.ancho - s) / k + anchos[c] - b / k - 2.0 * p));
                n += anchos[c];
            }
        }
    }

    for (int c = cols - 1; c >= 0; --c) {
        if (anchos[c] > 0) {
            if (m.ancho - (n + f) > 120)
                anchos[c] = int(RedondeoBancario(m.ancho + anchos[c] - (n + f + b) - 120));
            break;
        }
    }
    return anchos;
}

} // namespace norvane
