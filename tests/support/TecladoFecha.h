#pragma once

#include <QAbstractButton>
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

// How the operator goes on after typing a date that the box refuses, before
// starting the window's action, and whether the action then runs (with the
// date the box shows).
enum class TrasRechazo { Enter, Tab, TabYEscape, TabYCorregida };
struct CasoRechazo
{
    const char *nombre;
    TrasRechazo tras;
    bool corre;
};
inline constexpr CasoRechazo kCasosRechazo[] = {
    {"rechazada y Enter", TrasRechazo::Enter, false},
    {"rechazada y Tab", TrasRechazo::Tab, false},
    {"rechazada, Tab y Escape", TrasRechazo::TabYEscape, true},
    {"rechazada, Tab y corregida", TrasRechazo::TabYCorregida, true},
};

// Ctrl+A in the box, the refused text, the case's keys, then the window's
// action: by default Enter in the box, which the window's default button
// takes when the box lets it by; or a click on the window's button.
inline void RechazarYSeguir(QAbstractSpinBox *caja, const QString &rechazada, const QString &corregida,
                            TrasRechazo tras, QAbstractButton *boton = nullptr)
{
    QLineEdit *e = caja->findChild<QLineEdit *>();
    QTest::mouseClick(e, Qt::LeftButton, {}, EntreCaracteres(e, 1));
    QTest::keyClick(caja, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(caja, rechazada);
    switch (tras) {
    case TrasRechazo::Enter:
        QTest::keyClick(caja, Qt::Key_Return);
        break;
    case TrasRechazo::Tab:
        QTest::keyClick(caja, Qt::Key_Tab);
        break;
    case TrasRechazo::TabYEscape:
        QTest::keyClick(caja, Qt::Key_Tab);
        QTest::keyClick(caja, Qt::Key_Escape);
        break;
    case TrasRechazo::TabYCorregida:
        QTest::keyClick(caja, Qt::Key_Tab);
        QTest::keyClicks(caja, corregida);
        break;
    }
    if (boton)
        QTest::mouseClick(boton, Qt::LeftButton);
    else
        QTest::keyClick(caja, Qt::Key_Return);
}

} // namespace norvane::prueba
