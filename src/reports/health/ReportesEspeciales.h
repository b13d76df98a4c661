#pragma once

#include "reports/health/ContextoReporteSalud.h"

#include <QString>

namespace norvane::salud {

// The demand, mortality, procedure and displaced-population reports, and the
// consultation frequency by age range into a table of rows. Their work
// tables live with the connection (temporary tables), so two workstations
// running the same report never see each other's rows; each run builds them
// afresh. Services meet the user row of their own remission, so a person
// loaded in two remissions counts once.
//
// Each builder returns whether the viewer was shown. A database error is
// shown and ends the run without the viewer; "no records" is said only after
// a build that worked.

// 0104001: consultations and emergencies per institution and the users'
// municipality of residence, into Rpt_Demanda_tmp; three slots (by
// institution, municipality and regional).
bool RptDemandaServicios(ContextoReporteSalud &ctx);

// 0105001 and 0105002: deaths at emergency or hospital discharge (and, for
// infants, new-born deaths) by municipality, cause, age range and zone, into
// Rpt_Mortalidad_Materna or Rpt_Mortalidad_Infantil.
bool RptMortalidadMaterna(ContextoReporteSalud &ctx);
bool RptMortalidadInfantil(ContextoReporteSalud &ctx);

// 0105003: procedures of the period by the person's municipality, code,
// scope, purpose and staff, once over the SOAT codes and once over CUPS.
bool RptProcedimientos(ContextoReporteSalud &ctx);

// 0105005: consultations, hospitalisations and emergencies of displaced
// users (user type 6 and above) per municipality of residence.
bool RptAtencionDesplazados(ContextoReporteSalud &ctx);

// The consultation frequency by age range: one row per consultation and
// range into Rips_frecmorbcon_y_Reg, under the municipality of the
// institution that gave it; three slots (by department, regional and
// municipality). No catalogue position calls it.
bool RptFrecMorbilidadProc_Edad(ContextoReporteSalud &ctx);

// The work tables, as the templates read them.
inline const QString kTablaDemanda = QStringLiteral("Rpt_Demanda_tmp");
inline const QString kTablaMortalidadMaterna = QStringLiteral("Rpt_Mortalidad_Materna");
inline const QString kTablaMortalidadInfantil = QStringLiteral("Rpt_Mortalidad_Infantil");
inline const QString kTablaProcedimientosSoat = QStringLiteral("Rips_Procedimiento_Clasificados");
inline const QString kTablaProcedimientosCups = QStringLiteral("Rips_Procedimiento_Clasificados_Cups");
inline const QString kTablaDesplazados = QStringLiteral("Rpt_Atencion_Desplazados");
// Spelt as the range captions name it; the templates' Rips_frecmorbcon_y_Reg
// is the same table.
inline const QString kTablaFrecuenciaEdad = QStringLiteral("Rips_frecmorbcon_y_reg");

} // namespace norvane::salud
