#pragma once

#include <QString>
#include <QVariant>
#include <optional>

namespace norvane::reporte {

// How a value is written on a report, in the Spanish of Colombia whatever the
// workstation's locale (decimal comma, thousands point).
//   texto        the value as it is
//   numero       1234,5     no thousands separator, decimals only as needed (up to n, default 2)
//   entero       1.235      rounded, thousands separated
//   decimal:n    1.234,50   n decimals (default 2)
//   moneda       $ 1.235    pesos, rounded
//   porcentaje:n 35,3 %     the value is already a percentage; n decimals (default 1)
//   fecha        15/03/2004
//   fechahora    15/03/2004 10:30
//   fechalarga   15 de marzo de 2004
//   hora         10:30
struct FormatoValor
{
    enum Clase { Texto, Numero, Entero, Decimal, Moneda, Porcentaje, Fecha, FechaHora, FechaLarga, Hora };
    Clase clase = Texto;
    int decimales = -1; // -1: the class's default

    bool esNumerico() const { return clase >= Numero && clase <= Porcentaje; }
    bool esFecha() const { return clase >= Fecha; }
};

// "decimal:1", "fecha", ... ; nullopt for an unknown name.
std::optional<FormatoValor> leerFormato(const QString &texto);

// Empty for a null value. A value the format cannot read (a text under a
// number or date format) is written as it is; dates must come as QDate or
// QDateTime.
QString formatear(const QVariant &valor, const FormatoValor &formato);

} // namespace norvane::reporte
