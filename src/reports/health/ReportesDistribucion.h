#pragma once

#include "reports/health/ContextoReporteSalud.h"

#include <QString>
#include <optional>

namespace norvane::salud {

// ---------------------------------------------------------------------------
// The selection formula of the distribution reports, one builder with a
// policy per report. The pieces, each after " AND ": the user type, the
// municipality (" {Municipio.Cod_Municipio} = '05001'"), the regional
// (unquoted), the administrator, the institution, the gestational age (births),
// the sex, the age band with its unit, and the period. Codes enter as quoted
// literals with their quotes doubled; the engine's translator binds them.
// ---------------------------------------------------------------------------
struct PoliticaFormula
{
    enum class Edad { Ninguna, ConUnidad, Gestacional };

    QString campoPeriodo;                 // "Rips_Consulta.Fecha_Consulta"
    QString campoInstitucion;             // "Rips_Consulta.Cod_IPS"
    QString tablaSexo = QStringLiteral("Rips_Usuario");
    QString campoAdministradora = QStringLiteral("Rips_Usuario.Cod_EAS");
    Edad edad = Edad::Ninguna;
    QString tablaEdad = QStringLiteral("Rips_Usuario"); // ConUnidad: the table of Edad and Tipo_Edad
    // Where the user type is compared: empty keeps "{Rips_Usuario.Tipo_Usuario}"
    // of the window; a table name puts that table in its place.
    QString tablaTipoUsuario;
};

// The formula; nullopt when the age band is refused ("Rango de Edad Mal
// definido" shown). Writes CodigoFiltro and CodIpsFiltro as the window did.
std::optional<QString> FormulaDistribucion(ContextoReporteSalud &ctx, const PoliticaFormula &p);

// Percentage distributions over the stored records (series 0102). Each
// returns whether the viewer was shown.
bool RptFinalidadConsulta(ContextoReporteSalud &ctx);       // 0102004, position 10
bool RptDistCausaProcEdad(ContextoReporteSalud &ctx);       // 0102005, position 11
bool RptDistCausaExterna(ContextoReporteSalud &ctx);        // 0102008, position 14
bool RptDistNacimientoAtencion(ContextoReporteSalud &ctx);  // 0102009, position 15
bool RptDistNacimientoPeso(ContextoReporteSalud &ctx);      // 0102010, position 16
bool RptDistProcedimientoAmbito(ContextoReporteSalud &ctx); // 0102013, position 19
bool RptDistFinalProcEdad(ContextoReporteSalud &ctx);       // 0102006, position 12
bool RptDistNacimientoTipo(ContextoReporteSalud &ctx);      // 0102011, position 17
bool RptDistNacimientoAtiende(ContextoReporteSalud &ctx);   // 0102012, position 18

// Distributions over the attention table (Rpt_Rips_Tablas). PorTipoAtencion
// true is 0102003 (position 9, one view by kind of attention), false 0102001
// (position 7, four views by user type, one per kind of attention).
bool RptDistTipoAtencion(ContextoReporteSalud &ctx, bool PorTipoAtencion);
bool RptDistTipoUsuario(ContextoReporteSalud &ctx);         // 0102002, position 8
bool RptDistUrgenciasDia(ContextoReporteSalud &ctx);        // 0102007, position 13

// The nutrition morbidity (0103033, position 52) and the procedure morbidity
// (0105004, position 121), each over its own work table of the connection.
bool RptCausMorbilidadNutricion(ContextoReporteSalud &ctx);
bool RptFrecMorbilidadProcedimientos(ContextoReporteSalud &ctx);

// Rpt_Rips_Procedimiento's clean-up: drops the codes that no catalogue holds,
// then takes the leading zeros off the codes that are not CUPS codes, one a
// pass, until a pass changes nothing, at most the code's length times. Returns
// the passes that changed rows. Throws DbError.
int NormalizarProcedimientos(const Database &db);

} // namespace norvane::salud
