#pragma once

#include "db/Schema.h"
#include "load/storage/ColumnasAlmacen.h"

#include <QStringView>
#include <QVariant>
#include <optional>

namespace norvane {

class Dialect;
class LoadContext;
class ResultadoRegistro;

// The leading-number rule of the stored amounts: blanks ignored, then an
// optional sign, digits and at most one decimal point; 0 when the text
// starts with no number ("1500.50" 1500.5, "12abc" 12, "abc" 0,
// "1.500.000" 1.5).
double numeroAlmacen(QStringView texto);

// The text of a field; an empty text (never NULL) for a field the line lacks.
QString textoCampo(QStringView texto);

// A number as plain decimal text, "." for decimals ("1500.5", "25000").
QString textoNumero(double valor);

// The value a field takes in a column of the given type, ready to bind:
// NULL where the form says so; nullopt when the database could not take
// it (a date or an hour that is none, a value that must be a number and is
// not), so that the insert fails as it would have.
std::optional<QVariant> valorColumna(Forma forma, QStringView texto, TipoColumna tipo, const Dialect &d);

// The value of a column taken from the run or the record as a whole: the
// remission, the operator, the run's letter, the grouped-description mark,
// the text after the line's last comma; nullopt for any other source.
std::optional<QVariant> valorDeCarga(Fuente fuente, const ResultadoRegistro &r, const LoadContext &ctx);

// A text of the program (a constant, the run's letter) in a column of the
// given type: a number column gets the number it reads as.
QVariant valorConstante(QStringView texto, TipoColumna tipo);

} // namespace norvane
