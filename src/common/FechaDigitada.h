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

} // namespace norvane
