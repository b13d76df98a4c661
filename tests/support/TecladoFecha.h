#pragma once

#include <QAbstractSpinBox>
#include <QLineEdit>
#include <QTest>

namespace norvane::prueba {

// The point of a box's line between characters i - 1 and i: the middle of
// the stretch where a click puts the cursor at position i.
inline QPoint EntreCaracteres(QLineEdit *e, int i)
{
    const int y = e->height() / 2;
    int desde = -1, hasta = -1;
    for (int x = 0; x < e->width(); ++x) {
        if (e->cursorPositionAt(QPoint(x, y)) == i) {
            if (desde < 0)
                desde = x;
            hasta = x;
        }
    }
    return QPoint((desde + hasta) / 2, y);
}

// A date typed into a date box as the operator does: a click inside the
// text (between characters clic - 1 and clic), or Ctrl+A when clic is
// negative, the keys, then Tab.
inline void DigitarFecha(QAbstractSpinBox *caja, const QString &texto, int clic = -1)
{
    QLineEdit *e = caja->findChild<QLineEdit *>();
    QTest::mouseClick(e, Qt::LeftButton, {}, EntreCaracteres(e, clic < 0 ? 1 : clic));
    if (clic < 0)
        QTest::keyClick(caja, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(caja, texto);
    QTest::keyClick(caja, Qt::Key_Tab);
}

} // namespace norvane::prueba
