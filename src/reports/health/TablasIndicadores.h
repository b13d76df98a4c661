#pragma once

#include "db/Schema.h"
#include "reporting/Formula.h"
#include "reports/health/ContextoReporteSalud.h"

#include <QList>
#include <QString>
#include <optional>

namespace norvane {
class Database;
class DbError;
} // namespace norvane

namespace norvane::salud {

// ---------------------------------------------------------------------------
// The attention table Rpt_Rips_Tablas: every provider-layout consultation,
// procedure, emergency and hospitalisation with its person. A temporary table
// of the connection, so two workstations never share it. Each service joins
// the user record of its own remission. The kind marker is stored as one
// character of text ("C", "0", ...); a tenth column, Dia_Semana, is left
// empty for the report that distributes by weekday. Every failure throws DbError and ends
// the build: a later step never appends to an older table.
// ---------------------------------------------------------------------------
inline const QString kTablaAtenciones = QStringLiteral("Rpt_Rips_Tablas");

// Drops and creates the table, empty. Empties SeleccionReporte.
void CrearTablaAtenciones(ContextoReporteSalud &ctx);
// Drops and creates the table with the consultations. Each fill keeps to the
// report's period, which the reports' formulas apply anyway.
void ConsultaConsultas(ContextoReporteSalud &ctx, const QString &tipoRips);
// Append the procedures (external cause 0), the emergencies and the
// hospitalisations.
void ConsultaProcedimientos(ContextoReporteSalud &ctx, const QString &tipoRips);
void ConsultaUrgencias(ContextoReporteSalud &ctx, const QString &tipoRips);
void ConsultaHospitalizacion(ContextoReporteSalud &ctx, const QString &tipoRips);

// ---------------------------------------------------------------------------
// Populations (PoblacionDANE: the sum of the four columns over the rows).
// ---------------------------------------------------------------------------

// The population of a municipality (five-digit code), of a department (its
// two-digit code) or of every municipality (empty code), for a year (empty:
// every year). 0 when no row matches. Throws DbError.
qint64 ConsultaPoblacion(const Database &db, const QString &codigo, const QString &ano);

// Writes into the operator's rows of one report code the population of the
// department (TotalDepto, 0 without population rows for the year) and of the
// regional (TotalReg) of each row's municipality; rows of a municipality
// without regional, or of a regional without population rows for the year,
// keep their TotalReg. Throws DbError.
void ActualizaTotalRegional(const Database &db, const QString &operador, int codigoReporte, const QString &ano);

// ---------------------------------------------------------------------------
// The count table Rips_Concentracion of the concentration, births and
// consultation/discharge indicators: a temporary table of the connection,
// created with its columns, filled by a first count and completed by grouped
// updates. Throws DbError.
// ---------------------------------------------------------------------------
inline const QString kTablaConteo = QStringLiteral("Rips_Concentracion");

struct TablaConteo
{
    QList<Columna> columnas;
    // "SELECT ..." whose columns fill the table's in order.
    reporte::ExpresionSql primerConteo;
    // "UPDATE Rips_Concentracion SET ... FROM (...) ... WHERE ..."
    QList<reporte::ExpresionSql> actualizaciones;
};

// Builds the table; returns the rows of the first count. With none, the
// updates are not run.
qint64 LlenarTablaConteo(const Database &db, const TablaConteo &t);

// ---------------------------------------------------------------------------
// The filters of the indicator and distribution reports.
// ---------------------------------------------------------------------------

// The age band of txtEdad(0) and txtEdad(1): none when the lower age is
// empty, 0 or not a number.
struct BandaEdad
{
    int desde = 0;
    int hasta = 0;
    int unidad = 1; // 1 years, 2 months, 3 days
};
inline const QString kRangoMalDefinido = QStringLiteral("Rango de Edad Mal definido");

// Reads the band; a lower age with an empty, non-numeric or smaller upper one
// is refused: the message is shown and the result is false. Nothing is
// touched before this check.
bool LeerBandaEdad(ContextoReporteSalud &ctx, std::optional<BandaEdad> &banda);

// The five-digit municipality code of the municipality filter.
QString codigoMunicipio(int municipio);

// ---------------------------------------------------------------------------
// What the indicator and distribution reports do the same way.
// ---------------------------------------------------------------------------

// Opens "Reportes\<archivo>" into a slot with SeleccionReporte, the title,
// @Titulo, the given @Seleccion and the period texts; writes ArchivoReporte
// and TituloReporte.
void AbrirPlantillaSalud(ContextoReporteSalud &ctx, int ranura, const QString &archivo, const QString &titulo,
                         const QString &seleccion);
void MostrarVisorSalud(ContextoReporteSalud &ctx);
void EstadoSalud(ContextoReporteSalud &ctx, const QString &texto);
// A database error ends the build (critical icon); "no records" is a warning.
void AvisarFallaBase(ContextoReporteSalud &ctx, const DbError &e);
void AvisarSinRegistros(ContextoReporteSalud &ctx);

} // namespace norvane::salud
