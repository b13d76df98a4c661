#pragma once

#include "reports/control/ContextoControl.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

namespace norvane {
class Database;
}

namespace norvane::control {

// The work tables of the control reports. Those rebuilt per report are
// temporary tables of the connection (the viewer reads them on the same
// one); the billing consolidation keeps the operator's rows of the shared
// Rpt_Servicios_Facturados. Every failure throws DbError.

// True when the stored table holds at least one row.
bool hayRegistros(const Database &db, const QString &tabla);

// The services of the age-range statistics.
enum class ServicioEstadistica { Hospitalizacion, Urgencia, Procedimiento };
QString tablaEstadistica(ServicioEstadistica s);

// One age range: bounds in days (both included) and caption.
struct RangoEstadistica
{
    qint64 desde = 0;
    qint64 hasta = 0;
    QString titulo;
};

// RIPS_{HOSPITALIZACION,URGENCIA,PROCEDIMIENTO}_ESTADISTICA: per age range
// (EDAD its position from 0, REDAD its caption), municipality of the user
// and provider, the services of the period of linked persons of SISBEN
// levels 1 to 3, counted by level, sex, zone and (but procedures) stay
// under 2 days or not. Each service meets its person once, by document
// type and number; all ranges in one statement.
void ConstruirEstadistica(const Database &db, ServicioEstadistica s, const QList<RangoEstadistica> &rangos,
                          const QDate &inicio, const QDate &fin);

// RIPS_URGENCIA_REINGRESO: one row per emergency visit that follows an
// earlier visit of the person at the same provider, with the days from the
// nearest earlier exit from observation (PERMANENCIA). FECHA_ING is kept as
// "yyyy-mm-dd" text. Only the visits admitted or leaving observation
// between inicio and fin (both included) are rows.
void ConstruirReingresosUrgencias(const Database &db, const QDate &inicio, const QDate &fin);

// RIPS_PROCEDIMIENTO_PERIODO (the stored procedures, any code, each with
// its ID), RIPS_PROCEDIMIENTO_TEMP (those whose code is a CUPS code) and
// RIPS_PROCEDIMIENTO_REINGRESO: one row per hospital admission after a
// procedure of the person at the same provider and distinct interval
// (TIEMPO, days), with the procedure's date. Only the procedures dated
// between inicio and fin (both included) are rows, whenever the admission.
// RIPS_PROCEDIMIENTO_CON_REINGRESO holds the ID of each procedure of the
// period that such an admission follows (a code outside CUPS counts when a
// CUPS procedure of the person, provider and date does).
void ConstruirReingresosProcedimiento(const Database &db, const QDate &inicio, const QDate &fin);

// Whether any stored hospital admission follows a CUPS procedure of the
// person at the same provider, whatever their dates.
bool hayReingresoProcedimiento(const Database &db);

// RIPS_CONSULTA_NETO / RIPS_PROCEDIMIENTO_NETO: per municipality of the
// user, provider and main diagnosis, the summed value of the period's
// consultations or procedures whose user record (same remission) exists,
// with cents; records without a principal diagnosis are left out.
enum class FuenteNeto { Consulta, Procedimiento };
QString tablaNeto(FuenteNeto f);
void ConstruirValorNeto(const Database &db, FuenteNeto f, const QDate &inicio, const QDate &fin, TipoRips tipo);

// The operator's rows of Rpt_Servicios_Facturados: per provider and invoice
// month of the period and RIPS type, the net value, the distinct invoices
// and the attentions (every service record of those invoices).
void ConstruirConsolidado(const Database &db, const QString &operador, const QDate &inicio, const QDate &fin,
                          const QString &institucion, TipoRips tipo);

} // namespace norvane::control
