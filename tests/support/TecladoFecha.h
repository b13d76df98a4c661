#pragma once

#include "ui/AvisoCampo.h"
#include "ui/CajaFecha.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QPointer>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStyleOptionSpinBox>
#include <QTest>
#include <QWheelEvent>

#include <functional>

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

// The point of a date box's line inside the part of its text that the
// letter of its display format stands for ('d', 'M', 'y'), as long as the
// text has the display's layout.
inline QPoint EnLaParte(QAbstractSpinBox *caja, QChar letra)
{
    auto *fechas = qobject_cast<QDateTimeEdit *>(caja);
    const int desde = fechas ? int(fechas->displayFormat().indexOf(letra)) : -1;
    return EntreCaracteres(caja->findChild<QLineEdit *>(), desde + 1);
}

// The date box draws its red frame (a refused entry).
inline bool MarcoRojo(QWidget *caja)
{
    const QImage imagen = caja->grab().toImage();
    return imagen.pixelColor(1, imagen.height() / 2) == QColor(0xC0, 0x00, 0x00);
}

// How the operator goes on after typing a date that the box refuses, before
// starting the window's action, and whether the action then runs (with the
// date the box shows). A click falls on a part of the box's text (the day,
// the month, the year), the focus still in the box or back from the next
// field; the calendar, on a box that has one, opened and closed without a
// choice; a box without that part skips the case. The arrows are clicked
// (a box without them, as one with a calendar, skips the case) or pressed on
// the keyboard, the wheel turned one notch over the box.
enum class TrasRechazo {
    Nada,
    Enter,
    Tab,
    TabYClic,
    DosTabYClic,
    TabYCalendario,
    TabYFlecha,
    Tecla,
    TabYRueda,
    TabYEscape,
    TabYCorregida
};
struct CasoRechazo
{
    const char *nombre;
    TrasRechazo tras;
    bool corre;
    char parte = 0;
    Qt::Key tecla = Qt::Key_unknown;
};
inline constexpr CasoRechazo kCasosRechazo[] = {
    {"rechazada", TrasRechazo::Nada, false},
    {"rechazada y Enter", TrasRechazo::Enter, false},
    {"rechazada y Tab", TrasRechazo::Tab, false},
    {"rechazada, Tab y clic en el día", TrasRechazo::TabYClic, false, 'd'},
    {"rechazada, Tab y clic en el mes", TrasRechazo::TabYClic, false, 'M'},
    {"rechazada, Tab y clic en el año", TrasRechazo::TabYClic, false, 'y'},
    {"rechazada, dos Tab y clic en el día", TrasRechazo::DosTabYClic, false, 'd'},
    {"rechazada, dos Tab y clic en el mes", TrasRechazo::DosTabYClic, false, 'M'},
    {"rechazada, Tab y el calendario abierto y cerrado", TrasRechazo::TabYCalendario, false},
    {"rechazada, Tab y clic en la flecha de subir", TrasRechazo::TabYFlecha, false},
    {"rechazada y la flecha arriba del teclado", TrasRechazo::Tecla, false, 0, Qt::Key_Up},
    {"rechazada y la flecha abajo del teclado", TrasRechazo::Tecla, false, 0, Qt::Key_Down},
    {"rechazada y RePág", TrasRechazo::Tecla, false, 0, Qt::Key_PageUp},
    {"rechazada y AvPág", TrasRechazo::Tecla, false, 0, Qt::Key_PageDown},
    {"rechazada, Tab y la rueda del ratón", TrasRechazo::TabYRueda, false},
    {"rechazada, Tab y Escape", TrasRechazo::TabYEscape, true},
    {"rechazada, Tab y corregida", TrasRechazo::TabYCorregida, true},
};

// The up arrow of a box with arrows beside its text (a null rectangle for
// a box without them).
inline QRect FlechaDeSubir(QAbstractSpinBox *caja)
{
    auto *fechas = qobject_cast<QDateTimeEdit *>(caja);
    if (caja->buttonSymbols() == QAbstractSpinBox::NoButtons || (fechas && fechas->calendarPopup()))
        return {};
    QStyleOptionSpinBox opcion;
    opcion.initFrom(caja);
    opcion.buttonSymbols = caja->buttonSymbols();
    opcion.frame = caja->hasFrame();
    opcion.subControls = QStyle::SC_SpinBoxFrame | QStyle::SC_SpinBoxUp | QStyle::SC_SpinBoxDown;
    opcion.stepEnabled = QAbstractSpinBox::StepUpEnabled | QAbstractSpinBox::StepDownEnabled;
    return caja->style()->subControlRect(QStyle::CC_SpinBox, &opcion, QStyle::SC_SpinBoxUp, caja);
}

// One notch of the mouse wheel, away from the operator, over the middle of
// the box. Qt hands the box a notch over its text only when it comes from
// the system, so it is given to the box itself.
inline void GirarRueda(QAbstractSpinBox *caja)
{
    const QPointF punto = QRectF(caja->rect()).center();
    QWheelEvent rueda(punto, caja->mapToGlobal(punto), QPoint(), QPoint(0, QWheelEvent::DefaultDeltasPerStep),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(caja, &rueda);
}

// Ctrl+A in the box, the refused text, the case's keys or click, then the
// window's action: by default Enter in the box, which the window's default
// button takes when the box lets it by; or a click on the window's button.
inline void RechazarYSeguir(QAbstractSpinBox *caja, const QString &rechazada, const QString &corregida,
                            const CasoRechazo &caso, QAbstractButton *boton = nullptr)
{
    QLineEdit *e = caja->findChild<QLineEdit *>();
    QTest::mouseClick(e, Qt::LeftButton, {}, EntreCaracteres(e, 1));
    QTest::keyClick(caja, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(caja, rechazada);
    switch (caso.tras) {
    case TrasRechazo::Nada:
        break;
    case TrasRechazo::Enter:
        QTest::keyClick(caja, Qt::Key_Return);
        break;
    case TrasRechazo::Tab:
        QTest::keyClick(caja, Qt::Key_Tab);
        break;
    case TrasRechazo::TabYClic:
    case TrasRechazo::DosTabYClic: {
        QTest::keyClick(caja, Qt::Key_Tab);
        if (caso.tras == TrasRechazo::DosTabYClic)
            QTest::keyClick(caja, Qt::Key_Tab); // the focus leaves the box
        const QPoint p = EnLaParte(caja, QLatin1Char(caso.parte));
        EXPECT_GE(p.x(), 0) << "«" << e->text().toStdString() << "» sin " << caso.parte;
        QTest::mouseClick(e, Qt::LeftButton, {}, p);
        break;
    }
    case TrasRechazo::TabYCalendario: {
        // The arrow opens the calendar; a click outside closes it, nothing chosen.
        QTest::keyClick(caja, Qt::Key_Tab);
        QStyleOptionComboBox opcion;
        opcion.initFrom(caja);
        opcion.editable = true;
        opcion.subControls = QStyle::SC_All;
        const QRect flecha = caja->style()->subControlRect(QStyle::CC_ComboBox, &opcion, QStyle::SC_ComboBoxArrow, caja);
        QTest::mouseClick(caja, Qt::LeftButton, {}, flecha.center());
        QWidget *calendario = QApplication::activePopupWidget();
        EXPECT_NE(calendario, nullptr);
        if (calendario)
            QTest::mouseClick(calendario, Qt::LeftButton, {}, QPoint(-5, -5));
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
        break;
    }
    case TrasRechazo::TabYFlecha: {
        QTest::keyClick(caja, Qt::Key_Tab);
        const QRect flecha = FlechaDeSubir(caja);
        EXPECT_TRUE(flecha.isValid());
        QTest::mouseClick(caja, Qt::LeftButton, {}, flecha.center());
        break;
    }
    case TrasRechazo::Tecla:
        QTest::keyClick(caja, caso.tecla);
        break;
    case TrasRechazo::TabYRueda:
        QTest::keyClick(caja, Qt::Key_Tab);
        GirarRueda(caja);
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

// A window's date box and the button of its action (none: Enter in the box).
struct CajaYAccion
{
    QAbstractSpinBox *caja;
    QAbstractButton *boton = nullptr;
};

// Every case above on a window's date box: preparar sets the window as the
// operator finds it (a new window, or the same one put back) and gives its
// box; corridas gives the dates the window's action ran with since then. A
// refused entry runs nothing, even on a second Enter, and stays in the box,
// framed in red, with its note; Escape runs the action with the date the box
// had, a corrected entry with that date, and the refusal is over.
inline void ProbarFechaRechazada(const QString &rechazada, const QString &corregida,
                                 const std::function<CajaYAccion()> &preparar,
                                 const std::function<QList<QDate>()> &corridas)
{
    for (const CasoRechazo &c : kCasosRechazo) {
        SCOPED_TRACE(c.nombre);
        const CajaYAccion v = preparar();
        const QPointer<ui::CajaFecha> caja = qobject_cast<ui::CajaFecha *>(v.caja);
        ASSERT_FALSE(caja.isNull());
        if ((c.parte && !caja->displayFormat().contains(QLatin1Char(c.parte)))
            || (c.tras == TrasRechazo::TabYCalendario && !caja->calendarPopup())
            || (c.tras == TrasRechazo::TabYFlecha && FlechaDeSubir(caja).isNull()))
            continue;
        const QString formato = caja->displayFormat();
        const QString antes = caja->date().toString(formato);
        const auto vistas = [&] {
            QStringList l;
            for (const QDate &f : corridas())
                l << f.toString(formato);
            return l.join(QStringLiteral(", ")).toStdString();
        };
        RechazarYSeguir(caja, rechazada, corregida, c, v.boton);
        if (!c.corre) {
            QTest::keyClick(caja, Qt::Key_Return);
            EXPECT_EQ(vistas(), "");
            EXPECT_EQ(caja->text().toStdString(), rechazada.toStdString());
            EXPECT_TRUE(caja->entradaPendiente());
            EXPECT_TRUE(MarcoRojo(caja));
            if (caja->window()->isActiveWindow())
                EXPECT_TRUE(caja->hasFocus());
            EXPECT_FALSE(ui::AvisoDeCampo(caja).isEmpty());
            continue;
        }
        EXPECT_EQ(vistas(), (c.tras == TrasRechazo::TabYEscape ? antes : corregida).toStdString());
        if (caja) {
            EXPECT_FALSE(caja->entradaPendiente());
            EXPECT_EQ(ui::AvisoDeCampo(caja), QString());
        }
    }
}

} // namespace norvane::prueba
