/*
 * Creates and adjusts the input boxes of the reception windows: date boxes that switch between
 * fixed and open, and text boxes that turn typing into capitals or take digits only.
 */
#include "reception/ui/Campos.h"

#include "ui/CajaFecha.h"

#include <QApplication>
#include <QDateEdit>
#include <QLineEdit>
#include <QPalette>
#include <QRegularExpressionValidator>

namespace norvane::ui {

CajaFecha *CampoFecha(QWidget *padre, const char *nombre, const QString &formato)
{
    auto *d = new norvane::ui::CajaFecha(padre);
    d->setObjectName(QLatin1String(nombre));
    d->setDisplayFormat(formato);
    return d;
}

void FijarFecha(QDateEdit *d, const QDate &f)
{
    // The range moves first, since a date outside the old range would be clamped to it.
    d->setDateRange(f, f);
    d->setDate(f);
    d->setReadOnly(true);
    d->setButtonSymbols(QAbstractSpinBox::NoButtons);
    QPalette p = QApplication::palette(d);
    p.setColor(QPalette::Base, p.color(QPalette::Window));
    d->setPalette(p);
}

void AbrirFecha(QDateEdit *d, const QDate &minima, const QDate &maxima, const QDate &f)
{
    d->setReadOnly(false);
    d->setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    d->setPalette(QApplication::palette(d));
    // Widens the one-day range FijarFecha leaves before the date is set.
    d->setDateRange(minima, maxima);
    d->setDate(f);
}

void EnMayusculas(QLineEdit *campo, std::function<void()> alEscribir)
{
    // textEdited is not emitted by setText, so the handler does not trigger itself.
    QObject::connect(campo, &QLineEdit::textEdited, campo, [campo, alEscribir](const QString &t) {
        // setText moves the cursor to the end, which would disturb typing in the middle.
        const int cursor = campo->cursorPosition();
        campo->setText(t.toUpper());
        campo->setCursorPosition(cursor);
        if (alEscribir)
            alEscribir();
    });
}

void SoloDigitos(QLineEdit *campo)
{
    campo->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), campo));
}

} // namespace norvane::ui
