#pragma once

#include "reports/health/ContextoReporteSalud.h"

#include <QString>

namespace norvane::salud {

// The indicator series 0101 of the public-health console. Each builder reads
// the window's filters and period from the context, fills its work table
// (none for the male/female ratio), opens its templates and shows the viewer.
// The age band is checked before anything is cleared; a database error is
// shown and ends the run without the viewer; "no records" is said only after
// a build that worked. Each returns whether the viewer was shown.

bool RptIndIncidencia(ContextoReporteSalud &ctx);      // 0101001, position 1
bool RptIndPrevalencia(ContextoReporteSalud &ctx);     // 0101002, position 2
bool RptIndRazonHombreMujer(ContextoReporteSalud &ctx); // 0101003, position 3
bool RptIndConcentracion(ContextoReporteSalud &ctx);   // 0101004, position 4
bool RptIndEgresos(ContextoReporteSalud &ctx);         // 0101005, position 5
bool RptIndPartos(ContextoReporteSalud &ctx);          // 0101006, position 6

// The report codes of the two indicators in Rpt_Rips_Indicadores.
inline constexpr int kCodigoIncidencia = 1;
inline constexpr int kCodigoPrevalencia = 2;

// "date(2004, 3, 5)": a date in a selection formula.
QString FechaFormula(const QDate &fecha);

} // namespace norvane::salud
