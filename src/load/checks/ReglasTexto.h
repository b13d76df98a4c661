#pragma once

#include <QDate>
#include <QString>
#include <QStringView>

namespace norvane {

// The shapes of RIPS values, the same on every workstation: numbers use "."
// as decimal sign and no thousands separator; dates are dd/mm/yyyy; times
// hh:mm.

// A number: optional sign, digits with at most one ".", at least one digit.
// Nothing else ("1.500.000", "1e5", " 3", "$5" are not numbers).
bool esNumero(QStringView s);
// The value of the leading number of the text (blanks skipped first); 0 when
// it starts with no number. For a text that passes esNumero, its value.
double valNumero(QStringView s);

// The number formatted with at least six digits, zero-filled ("1234" ->
// "001234"), rounded half away from zero; the text unchanged when it is not
// a number.
QString formatoSeisDigitos(QStringView s);
// The same with at least four digits ("10" -> "0010"; diagnosis codes).
QString formatoCuatroDigitos(QStringView s);
// The number as a whole number in decimal digits ("0345" -> "345"), ties
// rounded to even; the text unchanged when it is not a number.
QString formaEntera(QStringView s);

// Date test: a calendar date read as day/month/year, or else as
// month/day/year (d and m of one or two digits, a four-digit year).
bool pruebaFecha(QStringView s);
// Month test: characters 4 and 5 read as a number (leading digits; none
// gives 0) are at most 12.
bool pruebaMes(QStringView s);
// The date read day first; an invalid QDate when it is none.
QDate fechaDiaPrimero(QStringView s);

// A time of day h:m or hh:mm (hours 0-23, minutes 0-59).
bool esHora(QStringView s);
// Minutes since midnight of a time that passes esHora.
int minutosDelDia(QStringView s);
// A time that passes esHora as stored, "HH:MM"; any other text unchanged.
QString horaAlmacenada(QStringView s);

// The diagnosis coding of a service date: "CIE10" when its characters 7 to
// 10, compared as text, are "2003" or later; "CIE9A" otherwise (an empty
// date included).
bool codificacionCie10(QStringView fecha);

// The text without every occurrence of the character.
QString sinCaracter(QStringView s, QChar c);

} // namespace norvane
