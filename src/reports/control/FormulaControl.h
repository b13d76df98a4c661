#pragma once

#include "reports/control/ContextoControl.h"

#include <QDate>
#include <QList>
#include <QString>

namespace norvane::control {

// The blocks of a control report's selection formula, in the order a
// report lists them.
enum class BloqueFormula { Municipio, Regional, Institucion, TipoRips, Periodo };

struct DefinicionFormula
{
    QList<BloqueFormula> bloques;
    // The institution's field, "{Institucion.Cod_Institucion}" unless the
    // template knows it under another name.
    QString institucion = QStringLiteral("{Institucion.Cod_Institucion}");
    QString tipoRips;   // "{Tabla.Tipo_Rips}"
    QString fechaDesde; // "{Tabla.Campo}" of the start condition
    QString fechaHasta; // and of the end condition (the same field, as a rule)
};

// Composes the formula from the window's criteria: each block that applies
// behind the text so far, joined by " And ". The municipality appends
// "Municipio : <name>  " to TextoSeleccion, the regional replaces it with
// "Regional : <name>  ". Values are quoted as formula literals.
QString ComponerFormula(const FiltrosControl &f, const DefinicionFormula &d, QString &textoSeleccion);

// "{T.F} >= date(y, m, d) And {T.F} <= date(y, m, d) ".
QString bloquePeriodo(const QString &desde, const QString &hasta, const QDate &inicio, const QDate &fin);

// The header text of a date: "Enero 05 de 2004".
QString TextoFechaEncabezado(const QDate &fecha);

} // namespace norvane::control
