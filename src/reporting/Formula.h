#pragma once

#include "reporting/Catalogo.h"

#include <QString>
#include <QVariant>
#include <QVariantList>
#include <optional>

namespace norvane {
class Dialect;
}

namespace norvane::reporte {

// A piece of SQL with its values, bound in the order of its "?" marks.
struct ExpresionSql
{
    QString sql;
    QVariantList valores;
    bool vacia() const { return sql.isEmpty(); }
};

// Turns the formulas that report procedures write in the report tool's
// syntax into SQL over a report's data source. Every value of the formula is
// bound, never written into the statement; every field must be a column of
// the catalog. What the translator does not know is an error that names the
// formula, never a condition that lets every row through.
//
// Constructs, keywords in any letter case:
//   {Tabla.Campo}                      a column of the catalog (table and column in any case)
//   'texto'  "texto"                   texts; a doubled quote stands for itself
//   123  01  2.5  -1                   numbers
//   Date(2004, 3, 15)                  a date; DateTime(2004, 3, 15, 10, 30, 0) a date and time
//   Date(e1, e2, e3)                   a date from number expressions (compared as yyyymmdd)
//   ToNumber(e)                        a text read as a number
//   e[i]  e[i to j]                    characters i (to j) of a text, from 1
//   = <> < <= > >=                     comparisons; a literal takes the type of the column it meets
//   e In [v1, v2]  e In v1 To v2       one of a list, inside a range (ends included)
//   e Like 'pa*t?'                     pattern: * any text, ? one character
//   And  Or  Not  ( )  True  False
//   If c Then a Else b                 a value per row (formula fields such as TituloRango)
class TraductorFormula
{
public:
    TraductorFormula(const CatalogoDatos &catalogo, const Dialect &dialecto);

    // The record-selection formula as a condition; an empty formula gives an
    // empty condition (every row). Throws ErrorReporte(FormulaInvalida).
    ExpresionSql condicion(const QString &formula) const;

    // A formula field computed for each row (a value, not a condition).
    // Throws ErrorReporte(FormulaInvalida) naming the field.
    ExpresionSql valor(const QString &formula, const QString &nombreCampo) const;

    // The value of a formula that names no field and is a single literal
    // ('texto', a number, a date); nullopt otherwise. Never throws.
    static std::optional<QVariant> valorConstante(const QString &formula);

private:
    const CatalogoDatos &m_catalogo;
    const Dialect &m_dialecto;
};

// A text as a literal of a selection formula: quoted, its quotes doubled, so
// no value can end the literal and change the selection.
QString LiteralFormula(const QString &texto);

} // namespace norvane::reporte
