#pragma once

#include "common/LocaleColombia.h"

#include <QString>
#include <optional>

namespace norvane::contratos {

// Amounts and percentages of the contract windows: kept as numbers, shown and
// read with the one es_CO locale, never taken back from what a cell shows.

// "$ 1.234.567,50": the program's one currency form.
using norvane::FormatoMoneda;
// A percent number (10 for 10 %) as "10,00%".
QString FormatoPorcentaje(double porcentaje);

// A typed or shown amount: an optional "$", thousands dots, a decimal comma;
// a lone "." with no comma is read as the decimal sign too. Empty when the
// text is blank or not a number.
std::optional<double> LeerMonto(const QString &texto);
// The same for a percentage: "%" and blanks dropped first.
std::optional<double> LeerPorcentaje(const QString &texto);

// The number the text's leading characters form (blanks skipped, "," or "."
// as decimal sign); 0 when there is none.
double NumeroInicial(const QString &texto);

// Rounded to the given decimals, a half going to the even neighbour.
double RedondearPar(double valor, int decimales);

} // namespace norvane::contratos
