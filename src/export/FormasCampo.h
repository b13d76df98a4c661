#pragma once

#include <QDate>
#include <QString>
#include <QVariant>

namespace norvane {

// The forms in which stored values go into the written RIPS files. A NULL
// value gives an empty field in every form. Numbers are written the same on
// every workstation and engine: "." as decimal sign, no grouping, no
// trailing zeros (15000, 1234.5), whatever type the driver returns them in.
namespace forma {

// The value as stored: text untrimmed, numbers as above, dates as DD/MM/YYYY.
QString Guardado(const QVariant &v);
// A number in the form above; a text that is not a number stays as it is.
QString Numero(const QVariant &v);
// Text trimmed of blanks.
QString Recortado(const QVariant &v);
// Day, month and year as DD/MM/YYYY; a value that is not a date stays as
// stored.
QString Fecha(const QVariant &v);
// Hour and minutes of the 24-hour clock as HH:mm ("8:30" gives 08:30).
QString Hora(const QVariant &v);
// A number in at least two digits ("01"); any other text unchanged.
QString DosDigitos(const QVariant &v);
// The institution code trimmed and cut to its first digitos characters.
QString CodigoInstitucion(const QVariant &v, int digitos);
// Empty when the value reads as the number 0, else as stored.
QString VacioSiCero(const QVariant &v);
// Empty when the value reads as a number below 1, else as stored.
QString VacioSiMenorQueUno(const QVariant &v);
// Empty when the value reads as 0, else trimmed.
QString VacioSiCeroRecortado(const QVariant &v);
// "M" gives 1 and "F" gives 2, exactly; any other value as stored.
QString SexoNumero(const QVariant &v);
// A number without leading zeros or blanks ("00890123" gives 890123); a
// text that is not a number is written trimmed.
QString NumeroSinCeros(const QVariant &v);
// A sum: "0" when NULL.
QString Suma(const QVariant &v);

// The date as DD/MM/YYYY.
QString TextoFecha(const QDate &d);
// The value read as a number, when it is one (text with blanks around too).
bool LeerNumero(const QVariant &v, double &numero);
// True for the numeric types a driver may return.
bool EsNumerico(const QVariant &v);

} // namespace forma

// Field forms of the fixed-layout files (affiliation and contract exports).

// A number in its plain form: no grouping, no fill, a minus sign when
// negative, "." and a decimal part only when it is not whole, at most 15
// significant digits (1234.5, 15000, 4.73). Whatever type the driver
// returns (integer, double, numeric text). Null or not a number: empty.
QString NumeroPlano(const QVariant &valor);
QString NumeroPlano(double valor);

// A whole number zero-filled on the left to at least `digitos` digits; a
// longer number keeps all its digits, a negative one its sign (-01).
QString CerosIzquierda(qint64 valor, int digitos);

// A date as dd/mm/yyyy (separador "/") or ddmmyyyy (separador empty); an
// invalid date gives the empty text.
QString FechaDiaMesAnio(const QDate &fecha, QStringView separador = u"/");

} // namespace norvane
