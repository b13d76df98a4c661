#pragma once

#include <QDate>
#include <QString>
#include <optional>

namespace norvane::estadistica {

// The report kinds of the window's list, by position (0: none).
enum class TipoEstadistica { Ninguno = 0, Calidad = 1, Concordancia = 2, Balance = 3, Consolidado = 4 };

// The window's choices as the report procedures read them. An unset
// optional or an empty code is no criterion.
struct CriteriosEstadistica
{
    std::optional<int> municipio; // CmbMun item data, position above 0
    std::optional<int> regional;  // cmbRegional item data, position above 0
    QString institucion;          // cmbCodInstitucion, position above 0
    QDate inicio;                 // dtpInicio
    QDate fin;                    // dtpFin
};

// The criteria text of a kind: municipality, regional and institution, each
// joined by " And " to the ones before.
QString CriterioEstadistica(TipoEstadistica tipo, const CriteriosEstadistica &c);

// The record-selection formula of a kind: the criteria and, for kinds 1 to
// 3, the period on the kind's date field, both days included. Kind 4 has
// the criteria alone; kind 0 nothing.
QString FormulaEstadistica(TipoEstadistica tipo, const CriteriosEstadistica &c);

} // namespace norvane::estadistica
