#pragma once

#include <QDate>
#include <QString>

namespace norvane {

// A date as an operator types or pastes it into a date box, read in the
// order of the box's display format ("dd/MM/yyyy", "MM/yyyy"): with the
// separators ("01/10/2021", "1/10/2021", "01-10-2021") or as digits alone
// ("01102021"). A format without days gives the first of the month. An
// invalid date when the text is not one.
QDate LeerFechaDigitada(const QString &texto, const QString &formato);

// True while the text can still become such a date as more is typed ("01/1",
// "0110").
bool InicioFechaDigitada(const QString &texto, const QString &formato);

// The date such a text gives when a box bounded by minima and maxima takes
// it; invalid otherwise. A month box takes the month of minima (as minima).
QDate FechaAdmitida(const QString &texto, const QString &formato, QDate minima, QDate maxima);

// Why the box does not take the text, in words for the operator; empty when
// it does. A bound set by another box of the window is named by that box's
// label (`nombreMinima`, `nombreMaxima`: "Período Final"), when given.
QString MotivoFechaRechazada(const QString &texto, const QString &formato, QDate minima, QDate maxima,
                             const QString &nombreMinima = {}, const QString &nombreMaxima = {});

} // namespace norvane
