/*
 * Runs the 48 morbidity frequency reports through one routine driven by a table of descriptions.
 * Each row says which services are counted, how the counts are split, which key groups them and
 * whether age ranges apply; work table, templates and formula names are derived from those
 * choices. EjecutarReporteFrecuencia checks the ranges, clears the operator's rows, fills the work
 * table once per service with criteria taken from the form, and loads three viewer slots. Rows are
 * told apart by operator, and ctx.form carries selection, file and title to the viewer, so both
 * must be set before a slot is loaded.
 */
#include "reports/health/ReportesFrecuencia.h"

#include "common/Mensajes.h"
#include "db/Database.h"
#include "db/DbError.h"
#include "reporting/ControlReportes.h"
#include "reporting/Formula.h"
#include "reports/health/CriteriosSalud.h"

namespace norvane::salud {

namespace {

using Fuente = MiembroFrecuencia::Fuente;
using Desglose = MiembroFrecuencia::Desglose;

// Turns the source of a member into the services to run, in the order the fill loop of
// EjecutarReporteFrecuencia takes them. One entry means one call of CreaTablaReporte; the combined
// source needs two, because a request names a single service and its criteria use a single date
// column.
QList<ServicioFrecuencia> pasadas(Fuente f)
{
    switch (f) {
    case Fuente::Consulta:
        return {ServicioFrecuencia::Consulta};
    case Fuente::Urgencia:
        return {ServicioFrecuencia::Urgencia};
    case Fuente::Hospitalizacion:
        return {ServicioFrecuencia::Hospitalizacion};
    // The combined source is just two ordinary passes aimed at the same work table and operator.
    // Position 50, for example, covers the services of positions 44 (consultations) and 45
    // (emergencies), but not the hospitalisations of position 46.
    case Fuente::ConsultaYUrgencia:
        return {ServicioFrecuencia::Consulta, ServicioFrecuencia::Urgencia};
    }
    // Reached just by a value that has no case above, since each case returns. The empty list then
    // gives the fill loop nothing to do, so a new source needs its own case here or its report
    // would be built without a single pass.
    return {};
}

} // namespace

// Picks the work table from two of the member's choices, the split and the age ranges. Source and
// key play no part, so members that differ in those alone share a table: positions 44, 45, 85 and
// 89 all use SexoZona. That is why a run has to clear the operator's earlier rows before it fills
// the table.
TablaFrecuencia MiembroFrecuencia::tabla() const
{
    // Sex and zone members end here: position 44 has no ranges and gets SexoZona, position 77 has
    // them and gets SexoZonaEdad.
    if (desglose == Desglose::SexoZona)
        return porRango ? TablaFrecuencia::SexoZonaEdad : TablaFrecuencia::SexoZona;
    // What is left is the split by user type: position 47 gets TipoUsuario and position 81, with
    // ranges, gets TipoUsuarioEdad. A third kind of split would also fall through to this line, so
    // it would need its own test above.
    return porRango ? TablaFrecuencia::TipoUsuarioEdad : TablaFrecuencia::TipoUsuario;
}

// Composes the three template file names instead of storing them in each row. The entries stand in
// the order municipality, regional, department, the same order as the titles of the row and the
// button texts, because EjecutarReporteFrecuencia reads all three by one index. Neither the source
// nor the key enters the name, so a change to one template shows in several reports.
std::array<QString, 3> MiembroFrecuencia::plantillas() const
{
    // The split by sex and zone is the unmarked case and adds nothing to the name; only the split
    // by user type leaves a mark.
    const QString tipo = desglose == Desglose::TipoUsuario ? QStringLiteral("Tipo") : QString();
    const QString edad = porRango ? QStringLiteral("Edad") : QString();
    std::array<QString, 3> r;
    // The municipality level has no mark either, hence the empty first entry. Moving an entry here
    // without moving the titles and button texts would put a template under the wrong heading.
    const QString niveles[3] = {QString(), QStringLiteral("Reg"), QStringLiteral("Dep")};
    // The parts go in the order split, level, age. Position 44 gives frecuenciaGeneral.rpt,
    // frecuenciaGeneralReg.rpt and frecuenciaGeneralDep.rpt; position 105, by user type and with
    // ranges, gives frecuenciaGeneralTipoEdad.rpt, frecuenciaGeneralTipoRegEdad.rpt and
    // frecuenciaGeneralTipoDepEdad.rpt. The names must match the template files exactly, so a
    // renamed template has to follow this pattern.
    for (int i = 0; i < 3; ++i)
        r[i] = QStringLiteral("frecuenciaGeneral") + tipo + niveles[i] + edad + QStringLiteral(".rpt");
    return r;
}

// Gives the table name used inside report formulas, which is not chosen the way tabla() chooses
// the work table: the age ranges make no difference here. Positions 44 and 77 both answer
// Rpt_Frecuencia_Sexo_Zona, though they fill different tables. Both the selection by operator and
// the range caption are built on this name.
QString MiembroFrecuencia::tablaEnFormulas() const
{
    // A formula refers to a field as {table.field}, so this text has to be the name by which the
    // templates know the table, without braces or a trailing dot; the caller adds those.
    return desglose == Desglose::SexoZona ? QStringLiteral("Rpt_Frecuencia_Sexo_Zona")
                                          : QStringLiteral("Rpt_Frecuencia_Tipo_Usuario");
}

// Holds one row for every combination of four sources, two splits, three keys and with or without
// ranges: 4 x 2 x 3 x 2 = 48 rows. Positions run from 44 to 51 and from 77 to 116. The list is
// const and returned by reference, so pointers into it, such as those miembroFrecuencia hands out,
// stay good while the program runs.
const QList<MiembroFrecuencia> &miembrosFrecuencia()
{
    // Built once, on the first call. Each row gives position, code, routine name, source, split,
    // key, ranges flag, the three titles (municipality, regional, department) and the report name
    // given to the viewer. The last three digits of the code are the position less 19: position 44
    // has 0103025 and position 116 has 0103097. The source can't be worked out from the position,
    // because hospitalisation comes before emergency in some blocks (48 and 49) and after it in
    // others (106 and 107). The accented titles need the source file to be read as UTF-8.
    static const QList<MiembroFrecuencia> m{
        {44, QStringLiteral("0103025"), QStringLiteral("RptFrecMorbilidadCon"), Fuente::Consulta, Desglose::SexoZona, ClaveFrecuencia::Diagnostico, false,
         {QStringLiteral("Frecuencia de la Morbilidad General por Consulta Por Municipios, Sexo y Zona"),
          QStringLiteral("Frecuencia de la Morbilidad General por Consulta Por Regional, Sexo y Zona"),
          QStringLiteral("Frecuencia de la Morbilidad General por Consulta Por Departamentos, Sexo y Zona")},
         QStringLiteral("Frecuencia de la Morbilidad General por Consulta")},
        {45, QStringLiteral("0103026"), QStringLiteral("RptFrecMorbilidadUrg"), Fuente::Urgencia, Desglose::SexoZona, ClaveFrecuencia::Diagnostico, false,
         {QStringLiteral("Frecuencia de la Morbilidad General por Urgencias Por Municipios, Sexo y Zona"),
          QStringLiteral("Frecuencia de la Morbilidad General por Urgencias Por Regional, Sexo y Zona"),
          QStringLiteral("Frecuencia de la Morbilidad General por Urgencias Por Departamentos, Sexo y Zona")},
         QStringLiteral("Frecuencia de la Morbilidad General por Urgencias")},
        {46, QStringLiteral("0103027"), QStringLiteral("RptFrecMorbilidadHos"), Fuente::Hospitalizacion, Desglose::SexoZona, ClaveFrecuencia::Diagnostico, false,
         {QStringLiteral("Frecuencia de la Morbilidad General por Hospitalizacion Por Municipios, Sexo y Zona"),
          QStringLiteral("Frecuencia de la Morbilidad General por Hospitalizacion Por Regional, Sexo y Zona"),
          QStringLiteral("Frecuencia de la Morbilidad General por Hospitalizacion Por Departamentos, Sexo y Zona")},
         QStringLiteral("Frecuencia de la Morbilidad General por Hospitalizacion")},
        {47, QStringLiteral("0103028"), QStringLiteral("RptFrecMorbilidadConTipo"), Fuente::Consulta, Desglose::TipoUsuario, ClaveFrecuencia::Diagnostico, false,
         {QStringLiteral("Frecuencia de la Morbilidad General por Consulta Según Tipo de Usuario Por Municipios."),
          QStringLiteral("Frecuencia de la Morbilidad General por Consulta Según Tipo de Usuario Por Regional."),
          QStringLiteral("Frecuencia de la Morbilidad General por Consulta Según Tipo de Usuario Por Departamentos.")},
         QStringLiteral("Frecuencia de la Morbilidad General por Consulta")},
        {48, QStringLiteral("0103029"), QStringLiteral("RptFrecMorbilidadHosTipo"), Fuente::Hospitalizacion, Desglose::TipoUsuario, ClaveFrecuencia::Diagnostico, false,
         {QStringLiteral("Frecuencia de la Morbilidad General por Hospitalizacion Según Tipo de Usuario Por Municipios."),
          QStringLiteral("Frecuencia de la Morbilidad General por Hospitalizacion Según Tipo de Usuario Por Regional."),
          QStringLiteral("Frecuencia de la Morbilidad General por Hospitalizacion Según Tipo de Usuario Por Departamentos.")},
         QStringLiteral("Frecuencia de la Morbilidad General por Hospitalizacion")},
        {49, QStringLiteral("0103030"), QStringLiteral("RptFrecMorbilidadUrgTipo"), Fuente::Urgencia, Desglose::TipoUsuario, ClaveFrecuencia::Diagnostico, false,
         {QStringLiteral("Frecuencia de la Morbilidad General por Urgencias Según Tipo de Usuario Por Municipios."),
          QStringLiteral("Frecuencia de la Morbilidad General por Urgencias Según Tipo de Usuario Por Regional."),
          QStringLiteral("Frecuencia de la Morbilidad General por Urgencias Según Tipo de Usuario Por Departamentos.")},
         QStringLiteral("Frecuencia de la Morbilidad General por Urgencias")},
        {50, QStringLiteral("0103031"), QStringLiteral("RptFrecMorbilidadConUr"), Fuente::ConsultaYUrgencia, Desglose::SexoZona, ClaveFrecuencia::Diagnostico, false,
         {QStringLiteral("Frecuencia de la Morbilidad General por Consulta y Urgencias Por Municipios, Sexo y Zona"),
          QStringLiteral("Frecuencia de la Morbilidad General por Consulta y Urgencias Por Regional, Sexo y Zona"),
          QStringLiteral("Frecuencia de la Morbilidad General por Consulta y Urgencias Por Departamentos, Sexo y Zona")},
         QStringLiteral("Frecuencia de la Morbilidad General por Consulta y Urgencias")},
        {51, QStringLiteral("0103032"), QStringLiteral("RptFrecMorbilidadConTipoConUr"), Fuente::ConsultaYUrgencia, Desglose::TipoUsuario, ClaveFrecuencia::Diagnostico, false,
         {QStringLiteral("Frecuencia de la Morbilidad General por Consulta y Urgencia Según Tipo de Usuario Por Municipios."),
          QStringLiteral("Frecuencia de la Morbilidad General por Consulta y Urgencia Según Tipo de Usuario Por Regional."),
          QStringLiteral("Frecuencia de la Morbilidad General por Consulta y Urgencia Según Tipo de Usuario Por Departamentos.")},
         QStringLiteral("Frecuencia de la Morbilidad General por Consulta y Urgencias")},
        {77, QStringLiteral("0103058"), QStringLiteral("RptFrecMorbilidadCon_Con_Edad"), Fuente::Consulta, Desglose::SexoZona, ClaveFrecuencia::Diagnostico, true,
         {QStringLiteral("Frecuencia de la Morbilidad General por Consulta Por Municipios, Sexo, Zona y Rango de Edad"),
          QStringLiteral("Frecuencia de la Morbilidad General por Consulta Por Regional, Sexo, Zona y Rango de Edad"),
          QStringLiteral("Frecuencia de la Morbilidad General por Consulta Por Departamentos, Sexo, Zona y Rango de Edad")},
         QStringLiteral("Frecuencia de la Morbilidad General por Consulta")},
        {78, QStringLiteral("0103059"), QStringLiteral("RptFrecMorbilidadUrg_Con_Edad"), Fuente::Urgencia, Desglose::SexoZona, ClaveFrecuencia::Diagnostico, true,
         {QStringLiteral("Frecuencia de la Morbilidad General por Urgencias Por Municipios, Sexo, Zona y Rango de Edad"),
          QStringLiteral("Frecuencia de la Morbilidad General por Urgencias Por Regional, Sexo, Zona y Rango de Edad"),
          QStringLiteral("Frecuencia de la Morbilidad General por Urgencias Por Departamentos, Sexo, Zona y Rango de Edad")},
         QStringLiteral("Frecuencia de la Morbilidad General por Urgencias")},
        {79, QStringLiteral("0103060"), QStringLiteral("RptFrecMorbilidadHos_Con_Edad"), Fuente::Hospitalizacion, Desglose::SexoZona, ClaveFrecuencia::Diagnostico, true,
         {QStringLiteral("Frecuencia de la Morbilidad General por Hospitalizacion Por Municipios, Sexo, Zona y Rango de Edad"),
          QStringLiteral("Frecuencia de la Morbilidad General por Hospitalizacion Por Regional, Sexo, Zona y Rango de Edad"),
          QStringLiteral("Frecuencia de la Morbilidad General por Hospitalizacion Por Departamentos, Sexo, Zona y Rango de Edad")},
         QStringLiteral("Frecuencia de la Morbilidad General por Hospitalizacion")},
        {80, QStringLiteral("0103061"), QStringLiteral("RptFrecMorbilidadConUr_Con_Edad"), Fuente::ConsultaYUrgencia, Desglose::SexoZona, ClaveFrecuencia::Diagnostico, true,
         {QStringLiteral("Frecuencia de la Morbilidad General por Consulta y Urgencia Por Municipios, Sexo, Zona y Rango de Edad"),
          QStringLiteral("Frecuencia de la Morbilidad General por Consulta y Urgencia Por Regional, Sexo, Zona y Rango de Edad"),
          QStringLiteral("Frecuencia de la Morbilidad General por Consulta y Urgencia Por Departamentos, Sexo, Zona y Rango de Edad")},
         QStringLiteral("Frecuencia de la Morbilidad General por Consulta y Urgencias")},
        {81, QStringLiteral("0103062"), QStringLiteral("RptFrecMorbilidadConTipo_Con_Edad"), Fuente::Consulta, Desglose::TipoUsuario, ClaveFrecuencia::Diagnostico, true,
         {QStringLiteral("Frecuencia de la Morbilidad General por Consulta Según Tipo de Usuario Por Municipios y Rango de Edad."),
          QStringLiteral("Frecuencia de la Morbilidad General por Consulta Según Tipo de Usuario Por Regional y Rango de Edad."),
          QStringLiteral("Frecuencia de la Morbilidad General por Consulta Según Tipo de Usuario Por Departamentos y Rango de Edad.")},
         QStringLiteral("Frecuencia de la Morbilidad General por Consulta")},
        {82, QStringLiteral("0103063"), QStringLiteral("RptFrecMorbilidadHosTipo_Con_Edad"), Fuente::Hospitalizacion, Desglose::TipoUsuario, ClaveFrecuencia::Diagnostico, true,
         {QStringLiteral("Frecuencia de la Morbilidad General por Hospitalizacion Según Tipo de Usuario Por Municipios y Rango de Edad."),
          QStringLiteral("Frecuencia de la Morbilidad General por Hospitalizacion Según Tipo de Usuario Por Regional y Rango de Edad."),
          QStringLiteral("Frecuencia de la Morbilidad General por Hospitalizacion Según Tipo de Usuario Por Departamentos y Rango de Edad.")},
         QStringLiteral("Frecuencia de la Morbilidad General por Hospitalizacion")},
        {83, QStringLiteral("0103064"), QStringLiteral("RptFrecMorbilidadUrgTipo_Con_Edad"), Fuente::Urgencia, Desglose::TipoUsuario, ClaveFrecuencia::Diagnostico, true,
         {QStringLiteral("Frecuencia de la Morbilidad General por Urgencias Según Tipo de Usuario Por Municipios y Rango de Edad."),
          QStringLiteral("Frecuencia de la Morbilidad General por Urgencias Según Tipo de Usuario Por Regional y Rango de Edad."),
          QStringLiteral("Frecuencia de la Morbilidad General por Urgencias Según Tipo de Usuario Por Departamentos y Rango de Edad.")},
         QStringLiteral("Frecuencia de la Morbilidad General por Urgencias")},
        {84, QStringLiteral("0103065"), QStringLiteral("RptFrecMorbilidadConTipoConUr_Con_Edad"), Fuente::ConsultaYUrgencia, Desglose::TipoUsuario, ClaveFrecuencia::Diagnostico, true,
         {QStringLiteral("Frecuencia de la Morbilidad General por Consulta y Urgencias Según Tipo de Usuario Por Municipios y Rango de Edad."),
          QStringLiteral("Frecuencia de la Morbilidad General por Consulta y Urgencias Según Tipo de Usuario Por Regional y Rango de Edad."),
          QStringLiteral("Frecuencia de la Morbilidad General por Consulta y Urgencias Según Tipo de Usuario Por Departamentos y Rango de Edad.")},
         QStringLiteral("Frecuencia de la Morbilidad General por Consulta y Urgencias")},
        {85, QStringLiteral("0103066"), QStringLiteral("RptFrecMorbilidad21Con"), Fuente::Consulta, Desglose::SexoZona, ClaveFrecuencia::Grupo21, false,
         {QStringLiteral("Frecuencia de la Morbilidad General por Consulta Agrudada a 21 Grupos Por Municipios, Sexo y Zona"),
          QStringLiteral("Frecuencia de la Morbilidad General por Consulta Agrudada a 21 Grupos Por Regional, Sexo y Zona"),
          QStringLiteral("Frecuencia de la Morbilidad General por Consulta Agrudada a 21 Grupos Por Departamentos, Sexo y Zona")},
         QStringLiteral("Frecuencia de la Morbilidad General por Consulta Agrudada a 21 Grupos ")},
        {86, QStringLiteral("0103067"), QStringLiteral("RptFrecMorbilidad21Urg"), Fuente::Urgencia, Desglose::SexoZona, ClaveFrecuencia::Grupo21, false,
         {QStringLiteral("Frecuencia de la Morbilidad General por Urgencias Agrupada a 21 Grupos Por Municipios, Sexo y Zona"),
          QStringLiteral("Frecuencia de la Morbilidad General por Urgencias Agrupada a 21 Grupos Por Regional, Sexo y Zona"),
          QStringLiteral("Frecuencia de la Morbilidad General por Urgencias Agrupada a 21 Grupos Por Departamentos, Sexo y Zona")},
         QStringLiteral("Frecuencia de la Morbilidad General por Urgencias Agrupada a 21 Grupos ")},
        {87, QStringLiteral("0103068"), QStringLiteral("RptFrecMorbilidad21Hos"), Fuente::Hospitalizacion, Desglose::SexoZona, ClaveFrecuencia::Grupo21, false,
         {QStringLiteral("Frecuencia de la Morbilidad General por Hospitalizacion Agrupada a 21 Grupos Por Municipios, Sexo y Zona"),
          QStringLiteral("Frecuencia de la Morbilidad General por Hospitalizacion Agrupada a 21 Grupos Por Regional, Sexo y Zona"),
          QStringLiteral("Frecuencia de la Morbilidad General por Hospitalizacion Agrupada a 21 Grupos Por Departamentos, Sexo y Zona")},
         QStringLiteral("Frecuencia de la Morbilidad General por Hospitalizacion Agrupada a 21 Grupos ")},
        {88, QStringLiteral("0103069"), QStringLiteral("RptFrecMorbilidad21ConUr"), Fuente::ConsultaYUrgencia, Desglose::SexoZona, ClaveFrecuencia::Grupo21, false,
         {QStringLiteral("Frecuencia de la Morbilidad General por Consulta y Urgencias Agrupada a 21 Grupos Por Municipios, Sexo y Zona"),
          QStringLiteral("Frecuencia de la Morbilidad General por Consulta y Urgencias Agrupada a 21 Grupos Por Regional, Sexo y Zona"),
          QStringLiteral("Frecuencia de la Morbilidad General por Consulta y Urgencias Agrupada a 21 Grupos Por Departamentos, Sexo y Zona")},
         QStringLiteral("Frecuencia de la Morbilidad General por Consulta y Urgencias Agrupada a 21 Grupos ")},
        {89, QStringLiteral("0103070"), QStringLiteral("RptFrecMorbilidad298Con"), Fuente::Consulta, Desglose::SexoZona, ClaveFrecuencia::Grupo298, false,
         {QStringLiteral("Frecuencia de la Morbilidad General por Consulta Agrudada a 298 Grupos Por Municipios, Sexo y Zona"),
          QStringLiteral("Frecuencia de la Morbilidad General por Consulta Agrudada a 298 Grupos Por Regional, Sexo y Zona"),
          QStringLiteral("Frecuencia de la Morbilidad General por Consulta Agrudada a 298 Grupos Por Departamentos, Sexo y Zona")},
         QStringLiteral("Frecuencia de la Morbilidad General por Consulta Agrudada a 298 Grupos ")},
        {90, QStringLiteral("0103071"), QStringLiteral("RptFrecMorbilidad298Urg"), Fuente::Urgencia, Desglose::SexoZona, ClaveFrecuencia::Grupo298, false,
         {QStringLiteral("Frecuencia de la Morbilidad General por Urgencias Agrupada a 298 Grupos Por Municipios, Sexo y Zona"),
          QStringLiteral("Frecuencia de la Morbilidad General por Urgencias Agrupada a 298 Grupos Por Regional, Sexo y Zona"),
          QStringLiteral("Frecuencia de la Morbilidad General por Urgencias Agrupada a 298 Grupos Por Departamentos, Sexo y Zona")},
         QStringLiteral("Frecuencia de la Morbilidad General por Urgencias Agrupada a 298 Grupos ")},
        {91, QStringLiteral("0103072"), QStringLiteral("RptFrecMorbilidad298Hos"), Fuente::Hospitalizacion, Desglose::SexoZona, ClaveFrecuencia::Grupo298, false,
         {QStringLiteral("Frecuencia de la Morbilidad General por Hospitalizacion Agrupada a 298 Grupos Por Municipios, Sexo y Zona"),
          QStringLiteral("Frecuencia de la Morbilidad General por Hospitalizacion Agrupada a 298 Grupos Por Regional, Sexo y Zona"),
          QStringLiteral("Frecuencia de la Morbilidad General por Hospitalizacion Agrupada a 298 Grupos Por Departamentos, Sexo y Zona")},
         QStringLiteral("Frecuencia de la Morbilidad General por Hospitalizacion Agrupada a 298 Grupos ")},
        {92, QStringLiteral("0103073"), QStringLiteral("RptFrecMorbilidad298ConUr"), Fuente::ConsultaYUrgencia, Desglose::SexoZona, ClaveFrecuencia::Grupo298, false,
         {QStringLiteral("Frecuencia de la Morbilidad General por Consulta y Urgencias Agrupada a 298 Grupos Por Municipios, Sexo y Zona"),
          QStringLiteral("Frecuencia de la Morbilidad General por Consulta y Urgencias Agrupada a 298 Grupos Por Regional, Sexo y Zona"),
          QStringLiteral("Frecuencia de la Morbilidad General por Consulta y Urgencias Agrupada a 298 Grupos Por Departamentos, Sexo y Zona")},
         QStringLiteral("Frecuencia de la Morbilidad General por Consulta y Urgencias Agrupada a 298Grupos ")},
        {93, QStringLiteral("0103074"), QStringLiteral("RptFrecMorbilidad21ConTipo"), Fuente::Consulta, Desglose::TipoUsuario, ClaveFrecuencia::Grupo21, false,
         {QStringLiteral("Frecuencia de la Morbilidad General por Consulta Agrupada a 21 Grupos Según Tipo de Usuario Por Municipios."),
          QStringLiteral("Frecuencia de la Morbilidad General por Consulta Agrupada a 21 Grupos Según Tipo de Usuario Por Regional."),
          QStringLiteral("Frecuencia de la Morbilidad General por Consulta Agrupada a 21 Grupos Según Tipo de Usuario Por Departamentos.")},
         QStringLiteral("Frecuencia de la Morbilidad General por Consulta Agrupada a 21 Grupos ")},
        {94, QStringLiteral("0103075"), QStringLiteral("RptFrecMorbilidad21HosTipo"), Fuente::Hospitalizacion, Desglose::TipoUsuario, ClaveFrecuencia::Grupo21, false,
         {QStringLiteral("Frecuencia de la Morbilidad General por Hospitalizacion Agrupada a 21 Grupos Según Tipo de Usuario Por Municipios."),
          QStringLiteral("Frecuencia de la Morbilidad General por Hospitalizacion Agrupada a 21 Grupos Según Tipo de Usuario Por Regional."),
          QStringLiteral("Frecuencia de la Morbilidad General por Hospitalizacion Agrupada a 21 Grupos Según Tipo de Usuario Por Departamentos.")},
         QStringLiteral("Frecuencia de la Morbilidad General por Hospitalizacion Agrupada a 21 Grupos ")},
        {95, QStringLiteral("0103076"), QStringLiteral("RptFrecMorbilidad21UrgTipo"), Fuente::Urgencia, Desglose::TipoUsuario, ClaveFrecuencia::Grupo21, false,
         {QStringLiteral("Frecuencia de la Morbilidad General por Urgencias Agrupada a 21 Grupos Según Tipo de Usuario Por Municipios."),
          QStringLiteral("Frecuencia de la Morbilidad General por Urgencias Agrupada a 21 Grupos Según Tipo de Usuario Por Regional."),
          QStringLiteral("Frecuencia de la Morbilidad General por Urgencias Agrupada a 21 Grupos Según Tipo de Usuario Por Departamentos.")},
         QStringLiteral("Frecuencia de la Morbilidad General por Urgencias Agrupada a 21 Grupos")},
        {96, QStringLiteral("0103077"), QStringLiteral("RptFrecMorbilidad21ConTipoConUr"), Fuente::ConsultaYUrgencia, Desglose::TipoUsuario, ClaveFrecuencia::Grupo21, false,
         {QStringLiteral("Frecuencia de la Morbilidad General por Consulta y Urgencia Agrupado a 21 Grupos Según Tipo de Usuario Por Municipios."),
          QStringLiteral("Frecuencia de la Morbilidad General por Consulta y Urgencia Agrupado a 21 Grupos Según Tipo de Usuario Por Regional."),
          QStringLiteral("Frecuencia de la Morbilidad General por Consulta y Urgencia Agrupado a 21 Grupos Según Tipo de Usuario Por Departamentos.")},
         QStringLiteral("Frecuencia de la Morbilidad General por Consulta y Urgencias Agrupado a 21 Grupos")},
        {97, QStringLiteral("0103078"), QStringLiteral("RptFrecMorbilidad298ConTipo"), Fuente::Consulta, Desglose::TipoUsuario, ClaveFrecuencia::Grupo298, false,
         {QStringLiteral("Frecuencia de la Morbilidad General por Consulta Agrupada a 298 Grupos Según Tipo de Usuario Por Municipios."),
          QStringLiteral("Frecuencia de la Morbilidad General por Consulta Agrupada a 298 Grupos Según Tipo de Usuario Por Regional."),
          QStringLiteral("Frecuencia de la Morbilidad General por Consulta Agrupada a 298 Grupos Según Tipo de Usuario Por Departamentos.")},
         QStringLiteral("Frecuencia de la Morbilidad General por Consulta Agrupada a 298 Grupos ")},
        {98, QStringLiteral("0103079"), QStringLiteral("RptFrecMorbilidad298HosTipo"), Fuente::Hospitalizacion, Desglose::TipoUsuario, ClaveFrecuencia::Grupo298, false,
         {QStringLiteral("Frecuencia de la Morbilidad General por Hospitalizacion Agrupada a 298 Grupos Según Tipo de Usuario Por Municipios."),
          QStringLiteral("Frecuencia de la Morbilidad General por Hospitalizacion Agrupada a 298 Grupos Según Tipo de Usuario Por Regional."),
          QStringLiteral("Frecuencia de la Morbilidad General por Hospitalizacion Agrupada a 298 Grupos Según Tipo de Usuario Por Departamentos.")},
         QStringLiteral("Frecuencia de la Morbilidad General por Hospitalizacion Agrupada a 298 Grupos ")},
        {99, QStringLiteral("0103080"), QStringLiteral("RptFrecMorbilidad298UrgTipo"), Fuente::Urgencia, Desglose::TipoUsuario, ClaveFrecuencia::Grupo298, false,
         {QStringLiteral("Frecuencia de la Morbilidad General por Urgencias Agrupada a 298 Grupos Según Tipo de Usuario Por Municipios."),
          QStringLiteral("Frecuencia de la Morbilidad General por Urgencias Agrupada a 298 Grupos Según Tipo de Usuario Por Regional."),
          QStringLiteral("Frecuencia de la Morbilidad General por Urgencias Agrupada a 298 Grupos Según Tipo de Usuario Por Departamentos.")},
         QStringLiteral("Frecuencia de la Morbilidad General por Urgencias Agrupada a 298 Grupos")},
        {100, QStringLiteral("0103081"), QStringLiteral("RptFrecMorbilidad298ConTipoConUr"), Fuente::ConsultaYUrgencia, Desglose::TipoUsuario, ClaveFrecuencia::Grupo298, false,
         {QStringLiteral("Frecuencia de la Morbilidad General por Consulta y Urgencia Agrupado a 298 Grupos Según Tipo de Usuario Por Municipios."),
          QStringLiteral("Frecuencia de la Morbilidad General por Consulta y Urgencia Agrupado a 298 Grupos Según Tipo de Usuario Por Regional."),
          QStringLiteral("Frecuencia de la Morbilidad General por Consulta y Urgencia Agrupado a 298 Grupos Según Tipo de Usuario Por Departamentos.")},
         QStringLiteral("Frecuencia de la Morbilidad General por Consulta y Urgencias Agrupado a 298 Grupos")},
        {101, QStringLiteral("0103082"), QStringLiteral("RptFrecMorbilidad21ConSeZoEdad"), Fuente::Consulta, Desglose::SexoZona, ClaveFrecuencia::Grupo21, true,
         {QStringLiteral("Frecuencia de la Morbilidad General por Consulta Agrupada a 21 Grupos Por Municipios, Sexo, Zona y Rango de Edad"),
          QStringLiteral("Frecuencia de la Morbilidad General por Consulta Agrupada a 21 Grupos Por Regional, Sexo, Zona y Rango de Edad"),
          QStringLiteral("Frecuencia de la Morbilidad General por Consulta Agrupada a 21 Grupos Por Departamentos, Sexo, Zona y Rango de Edad")},
         QStringLiteral("Frecuencia de la Morbilidad General por Consulta Agrupada a 21 Grupos por Rangos de Edad")},
        {102, QStringLiteral("0103083"), QStringLiteral("RptFrecMorbilidad21UrgSeZoEdad"), Fuente::Urgencia, Desglose::SexoZona, ClaveFrecuencia::Grupo21, true,
         {QStringLiteral("Frecuencia de la Morbilidad General por Urgencia Agrupada a 21 Grupos Por Municipios, Sexo, Zona y Rango de Edad"),
          QStringLiteral("Frecuencia de la Morbilidad General por Urgencia Agrupada a 21 Grupos Por Regional, Sexo, Zona y Rango de Edad"),
          QStringLiteral("Frecuencia de la Morbilidad General por Urgencia Agrupada a 21 Grupos Por Departamentos, Sexo, Zona y Rango de Edad")},
         QStringLiteral("Frecuencia de la Morbilidad General por Urgencia Agrupada a 21 Grupos por Rnagos de Edad")},
        {103, QStringLiteral("0103084"), QStringLiteral("RptFrecMorbilidad21HosSeZoEdad"), Fuente::Hospitalizacion, Desglose::SexoZona, ClaveFrecuencia::Grupo21, true,
         {QStringLiteral("Frecuencia de la Morbilidad General por Hospitalización Agrupada a 21 Grupos Por Municipios, Sexo, Zona y Rango de Edad"),
          QStringLiteral("Frecuencia de la Morbilidad General por Hospitalización Agrupada a 21 Grupos Por Regional, Sexo, Zona y Rango de Edad"),
          QStringLiteral("Frecuencia de la Morbilidad General por Hospitalización Agrupada a 21 Grupos Por Departamentos, Sexo, Zona y Rango de Edad")},
         QStringLiteral("Frecuencia de la Morbilidad General por Hospitalización Agrupada a 21 Grupos Por Sexo, Zona y Rango de Edad")},
        {104, QStringLiteral("0103085"), QStringLiteral("RptFrecMorbilidad21ConUrgSeZoEdad"), Fuente::ConsultaYUrgencia, Desglose::SexoZona, ClaveFrecuencia::Grupo21, true,
         {QStringLiteral("Frecuencia de la Morbilidad General por Consulta y Urgencia Agrupada a 21 Grupos Por Municipios, Sexo, Zona y Rango de Edad"),
          QStringLiteral("Frecuencia de la Morbilidad General por Consulta y Urgencia Agrupada a 21 Grupos Por Regional, Sexo, Zona y Rango de Edad"),
          QStringLiteral("Frecuencia de la Morbilidad General por Consulta y Urgencia Agrupada a 21 Grupos Por Departamentos, Sexo, Zona y Rango de Edad")},
         QStringLiteral("Frecuencia de la Morbilidad General por Consulta y Urgencia Agrupada a 21 Grupos por Sexo, Zona y Rango de Edad")},
        {105, QStringLiteral("0103086"), QStringLiteral("RptFrecMorbilidad21ConTipoEdad"), Fuente::Consulta, Desglose::TipoUsuario, ClaveFrecuencia::Grupo21, true,
         {QStringLiteral("Frecuencia de la Morbilidad General por Consulta Agrupada a 21 Grupos Según Tipo de Usuario Por Municipios y Rangos de Edad."),
          QStringLiteral("Frecuencia de la Morbilidad General por Consulta Agrupada a 21 Grupos Según Tipo de Usuario Por Regional y Rangos de Edad."),
          QStringLiteral("Frecuencia de la Morbilidad General por Consulta Agrupada a 21 Grupos Según Tipo de Usuario Por Departamentos y Rangos de Edad.")},
         QStringLiteral("Frecuencia de la Morbilidad General por Consulta Agrupada a 21 Grupos Según Tipo de Usuario Por Rangos de Edad.")},
        {106, QStringLiteral("0103087"), QStringLiteral("RptFrecMorbilidad21UrgTipoEdad"), Fuente::Urgencia, Desglose::TipoUsuario, ClaveFrecuencia::Grupo21, true,
         {QStringLiteral("Frecuencia de la Morbilidad General por Urgencia Agrupada a 21 Grupos Según Tipo de Usuario Por Municipios y Rangos de Edad."),
          QStringLiteral("Frecuencia de la Morbilidad General por Urgencia Agrupada a 21 Grupos Según Tipo de Usuario Por Regional y Rangos de Edad."),
          QStringLiteral("Frecuencia de la Morbilidad General por Urgencia Agrupada a 21 Grupos Según Tipo de Usuario Por Departamentos y Rangos de Edad.")},
         QStringLiteral("Frecuencia de la Morbilidad General por Urgencia Agrupada a 21 Grupos Según Tipo de Usuario Por Rangos de Edad.")},
        {107, QStringLiteral("0103088"), QStringLiteral("RptFrecMorbilidad21HosTipoEdad"), Fuente::Hospitalizacion, Desglose::TipoUsuario, ClaveFrecuencia::Grupo21, true,
         {QStringLiteral("Frecuencia de la Morbilidad General por Hospitalización Agrupada a 21 Grupos Según Tipo de Usuario Por Municipios y Rangos de Edad."),
          QStringLiteral("Frecuencia de la Morbilidad General por Hospitalización Agrupada a 21 Grupos Según Tipo de Usuario Por Regional y Rangos de Edad."),
          QStringLiteral("Frecuencia de la Morbilidad General por Hospitalización Agrupada a 21 Grupos Según Tipo de Usuario Por Deparatmentos y Rangos de Edad.")},
         QStringLiteral("Frecuencia de la Morbilidad General por Hospitalización Agrupada a 21 Grupos Según Tipo de Usuario Por Rangos de Edad.")},
        {108, QStringLiteral("0103089"), QStringLiteral("RptFrecMorbilidad21ConUrgTipoEdad"), Fuente::ConsultaYUrgencia, Desglose::TipoUsuario, ClaveFrecuencia::Grupo21, true,
         {QStringLiteral("Frecuencia de la Morbilidad General por Consulta y Urgencia Agrupada a 21 Grupos Según Tipo de Usuario Por Municipios y Rangos de Edad."),
          QStringLiteral("Frecuencia de la Morbilidad General por Consulta y Urgencia Agrupada a 21 Grupos Según Tipo de Usuario Por Regional y Rangos de Edad."),
          QStringLiteral("Frecuencia de la Morbilidad General por Consulta y Urgencia Agrupada a 21 Grupos Según Tipo de Usuario Por Departamentos y Rangos de Edad.")},
         QStringLiteral("Frecuencia de la Morbilidad General por Consulta y Urgencia Agrupada a 21 Grupos Según Tipo de Usuario Por Rangos de Edad.")},
        {109, QStringLiteral("0103090"), QStringLiteral("RptFrecMorbilidad298ConSeZoEdad"), Fuente::Consulta, Desglose::SexoZona, ClaveFrecuencia::Grupo298, true,
         {QStringLiteral("Frecuencia de la Morbilidad General por Consulta Agrupada a 298 Grupos Por Municipios, Sexo, Zona y Rango de Edad"),
          QStringLiteral("Frecuencia de la Morbilidad General por Consulta Agrupada a 298 Grupos Por Regional, Sexo, Zona y Rango de Edad"),
          QStringLiteral("Frecuencia de la Morbilidad General por Consulta Agrupada a 298 Grupos Por Departamentos, Sexo, Zona y Rango de Edad")},
         QStringLiteral("Frecuencia de la Morbilidad General por Consulta Agrupada a 298 Grupos Por Sexo, Zona y Rango de Edad")},
        {110, QStringLiteral("0103091"), QStringLiteral("RptFrecMorbilidad298UrgSeZoEdad"), Fuente::Urgencia, Desglose::SexoZona, ClaveFrecuencia::Grupo298, true,
         {QStringLiteral("Frecuencia de la Morbilidad General por Urgencia Agrupada a 298 Grupos Por Municipios, Sexo, Zona y Rango de Edad"),
          QStringLiteral("Frecuencia de la Morbilidad General por Urgencia Agrupada a 298 Grupos Por Regional, Sexo, Zona y Rango de Edad"),
          QStringLiteral("Frecuencia de la Morbilidad General por Urgencia Agrupada a 298 Grupos Por Departamentos, Sexo, Zona y Rango de Edad")},
         QStringLiteral("Frecuencia de la Morbilidad General por Urgencia Agrupada a 298 Grupos Por Sexo, Zona y Rango de Edad")},
        {111, QStringLiteral("0103092"), QStringLiteral("RptFrecMorbilidad298HosSeZoEdad"), Fuente::Hospitalizacion, Desglose::SexoZona, ClaveFrecuencia::Grupo298, true,
         {QStringLiteral("Frecuencia de la Morbilidad General por Hospitalización Agrupada a 298 Grupos Por Municipios, Sexo, Zona y Rango de Edad"),
          QStringLiteral("Frecuencia de la Morbilidad General por Hospitalización Agrupada a 298 Grupos Por Regional, Sexo, Zona y Rango de Edad"),
          QStringLiteral("Frecuencia de la Morbilidad General por Hospitalización Agrupada a 298 Grupos Por Departamentos, Sexo, Zona y Rango de Edad")},
         QStringLiteral("Frecuencia de la Morbilidad General por Hospitalización Agrupada a 298 Grupos Por Sexo, Zona y Rango de Edad")},
        {112, QStringLiteral("0103093"), QStringLiteral("RptFrecMorbilidad298ConUrgSeZoEdad"), Fuente::ConsultaYUrgencia, Desglose::SexoZona, ClaveFrecuencia::Grupo298, true,
         {QStringLiteral("Frecuencia de la Morbilidad General por Consulta y Urgencia Agrupada a 298 Grupos Por Municipios, Sexo, Zona y Rango de Edad"),
          QStringLiteral("Frecuencia de la Morbilidad General por Consulta y Urgencia Agrupada a 298 Grupos Por Regional, Sexo, Zona y Rango de Edad"),
          QStringLiteral("Frecuencia de la Morbilidad General por Consulta y Urgencia Agrupada a 298 Grupos Por Departamentos, Sexo, Zona y Rango de Edad")},
         QStringLiteral("Frecuencia de la Morbilidad General por Consulta y Urgencia Agrupada a 298 Grupos Por Sexo, Zona y Rango de Edad")},
        {113, QStringLiteral("0103094"), QStringLiteral("RptFrecMorbilidad298ConTipoEdad"), Fuente::Consulta, Desglose::TipoUsuario, ClaveFrecuencia::Grupo298, true,
         {QStringLiteral("Frecuencia de la Morbilidad General por Consulta Agrupada a 298 Grupos Según Tipo de Usuario Por Municipios y Rango de Edad."),
          QStringLiteral("Frecuencia de la Morbilidad General por Consulta Agrupada a 298 Grupos Según Tipo de Usuario Por Regional y Rango de Edad."),
          QStringLiteral("Frecuencia de la Morbilidad General por Consulta Agrupada a 298 Grupos Según Tipo de Usuario Por Departamentos y Rango de Edad.")},
         QStringLiteral("Frecuencia de la Morbilidad General por Consulta Agrupada a 298 Grupos Según Tipo de Usuario Por Rango de Edad.")},
        {114, QStringLiteral("0103095"), QStringLiteral("RptFrecMorbilidad298UrgTipoEdad"), Fuente::Urgencia, Desglose::TipoUsuario, ClaveFrecuencia::Grupo298, true,
         {QStringLiteral("Frecuencia de la Morbilidad General por Urgencia Agrupada a 298 Grupos Según Tipo de Usuario Por Municipios y Rango de Edad."),
          QStringLiteral("Frecuencia de la Morbilidad General por Urgencia Agrupada a 298 Grupos Según Tipo de Usuario Por Regional y Rango de Edad."),
          QStringLiteral("Frecuencia de la Morbilidad General por Urgencia Agrupada a 298 Grupos Según Tipo de Usuario Por Departamentos y Rango de Edad.")},
         QStringLiteral("Frecuencia de la Morbilidad General por Urgencia Agrupada a 298 Grupos Según Tipo de Usuario Por Rango de Edad.")},
        {115, QStringLiteral("0103096"), QStringLiteral("RptFrecMorbilidad298HosTipoEdad"), Fuente::Hospitalizacion, Desglose::TipoUsuario, ClaveFrecuencia::Grupo298, true,
         {QStringLiteral("Frecuencia de la Morbilidad General por Hospitalización Agrupada a 298 Grupos Según Tipo de Usuario Por Municipios y Rango de Edad."),
          QStringLiteral("Frecuencia de la Morbilidad General por Hospitalización Agrupada a 298 Grupos Según Tipo de Usuario Por Regional y Rango de Edad."),
          QStringLiteral("Frecuencia de la Morbilidad General por Hospitalización Agrupada a 298 Grupos Según Tipo de Usuario Por Departamentos y Rango de Edad.")},
         QStringLiteral("Frecuencia de la Morbilidad General por Hospitalización Agrupada a 298 Grupos Según Tipo de Usuario Por Rango de Edad.")},
        {116, QStringLiteral("0103097"), QStringLiteral("RptFrecMorbilidad298ConUrgTipoEdad"), Fuente::ConsultaYUrgencia, Desglose::TipoUsuario, ClaveFrecuencia::Grupo298, true,
         {QStringLiteral("Frecuencia de la Morbilidad General por Consulta y Urgencia Agrupada a 298 Grupos Según Tipo de Usuario Por Municipios y Rango de Edad."),
          QStringLiteral("Frecuencia de la Morbilidad General por Consulta y Urgencia Agrupada a 298 Grupos Según Tipo de Usuario Por Regional y Rango de Edad."),
          QStringLiteral("Frecuencia de la Morbilidad General por Consulta y Urgencia Agrupada a 298 Grupos Según Tipo de Usuario Por Departamentos y Rango de Edad.")},
         QStringLiteral("Frecuencia de la Morbilidad General por Consulta y Urgencia Agrupada a 298 Grupos Según Tipo de Usuario Por Rango de Edad.")},
    };
    return m;
}

// Finds the row of a catalogue position by walking the list, which is short enough to need no
// index. Should two rows ever carry the same position, the first would win and the second could
// not be reached this way.
const MiembroFrecuencia *miembroFrecuencia(int posicion)
{
    // The loop variable must stay a reference. With a copy, the address returned below would point
    // to a local that is gone once the function returns; as it stands it points into the static
    // list.
    for (const MiembroFrecuencia &m : miembrosFrecuencia())
        if (m.posicion == posicion)
            return &m;
    // Positions without a row end here, for instance 43, or anything from 52 to 76, the gap
    // between the two blocks. A caller that can't be sure of its position has to test for null.
    return nullptr;
}

// Builds the condition for one service pass from the filters on the form. Each restriction that
// applies is added together with its bound value, so the values must follow the order of the
// question marks; an unset filter adds nothing and leaves the count wider. The text relies on the
// aliases C, M, R, U and D, so the query that takes it has to define every one used.
reporte::ExpresionSql criterioFrecuencia(const ContextoReporteSalud &ctx, const MiembroFrecuencia &m,
                                         ServicioFrecuencia servicio)
{
    const FiltrosSalud &f = ctx.filtros;
    const Dialect &d = ctx.db.dialecto();
    // Consultations are dated by Fecha_Consulta, emergencies and hospitalisations by
    // Fecha_Ingreso. A combined member therefore can't reuse one condition for both of its passes,
    // which is why the service is a parameter here and not read from the member.
    const QString fecha = servicio == ServicioFrecuencia::Consulta ? QStringLiteral("C.Fecha_Consulta")
                                                                   : QStringLiteral("C.Fecha_Ingreso");
    CriterioSql c;
    // The period is the one restriction taken without asking whether it was chosen, so both dates
    // must be set on the form before the run. The dialect turns each date into the value its
    // database expects, which keeps this condition free of any one database's date format.
    c.agregar(fecha + QStringLiteral(" >= ?"), {d.valorFecha(ctx.form.FechaInicioReporte)});
    // The end is compared with <=, so a service whose stored date equals the end value still
    // counts, just as one that equals the start value does.
    c.agregar(fecha + QStringLiteral(" <= ?"), {d.valorFecha(ctx.form.FechaFinReporte)});
    // The code is compared as text of at least five digits, padded with zeros on the left: 5001
    // becomes 05001, while 11001 stays as it is. Without the padding, a code that begins with zero
    // would lose it as a number and match no row. The test asks whether a municipality was chosen,
    // not whether its number differs from zero.
    if (f.municipio)
        c.agregar(QStringLiteral("M.Cod_Municipio = ?"), {QStringLiteral("%1").arg(*f.municipio, 5, 10, QLatin1Char('0'))});
    // As with the municipality, this tests that a value is present, but the regional code is bound
    // just as it is held, with no padding. If both filters are set, both conditions are added.
    if (f.regional)
        c.agregar(QStringLiteral("R.Cod_Regional = ?"), {*f.regional});
    // An empty code means that no institution was chosen. The test can't be dropped, since
    // comparing with an empty code would not mean all institutions but those whose code is empty.
    if (!f.institucion.isEmpty())
        c.agregar(QStringLiteral("C.Cod_IPS = ?"), {f.institucion});
    // The choice on the form becomes the letter stored with the user, M or F. Any other value of
    // the filter matches neither branch and adds no condition, so both sexes are counted, along
    // with users whose stored sex is something else.
    if (f.sexo == SexoFiltro::Masculino)
        c.agregar(QStringLiteral("U.Sexo = ?"), {QStringLiteral("M")});
    else if (f.sexo == SexoFiltro::Femenino)
        c.agregar(QStringLiteral("U.Sexo = ?"), {QStringLiteral("F")});
    // The user type chosen on the form restricts the counts.
    c.agregar(criterioTipoUsuario(f.tipoUsuario, QStringLiteral("U.Tipo_Usuario")));
    // Only the filter that belongs to the member's own key is looked at. Position 85, which counts
    // by 21 groups, reads grupo21 and ignores a list of diagnoses still marked on the form;
    // position 44 does the opposite. A filter left over from another kind of report therefore
    // can't narrow this one unnoticed.
    switch (m.clave) {
    case ClaveFrecuencia::Diagnostico:
        // The flag decides, not the content of the list: while it is off, ListaDiagnosticos is not
        // read and all diagnoses are counted.
        if (f.diagnosticoElegido)
            c.agregar(criterioLista(QStringLiteral("D.Cod_Dx"), ctx.form.ListaDiagnosticos));
        break;
    case ClaveFrecuencia::Grupo21:
        // This key takes one group at most, compared by equality, whereas the other two keys take
        // a list. With no group chosen, every group is counted. The column that holds the 21-group
        // key is Grupo17.
        if (f.grupo21)
            c.agregar(QStringLiteral("D.Grupo17 = ?"), {*f.grupo21});
        break;
    case ClaveFrecuencia::Grupo298:
        // Reads the same form field as the diagnosis case, so ListaDiagnosticos holds diagnosis
        // codes or group codes depending on the report being run, and the two flags tell which.
        // The form must fill the list to suit the member. The column compared here is Grupo183.
        if (f.grupo298Elegido)
            c.agregar(criterioLista(QStringLiteral("D.Grupo183"), ctx.form.ListaDiagnosticos, true));
        break;
    }
    return c.expresion();
}

// Runs one member from start to finish and returns true only if it got as far as the viewer. There
// are three ways to stop early, each returning false: ranges that can't be used, a report by
// ranges with no records, and a database error. In all three the viewer slots are left untouched,
// because they are loaded only after the data is ready.
bool EjecutarReporteFrecuencia(ContextoReporteSalud &ctx, const MiembroFrecuencia &m)
{
    // The ranges are checked before anything of the operator's is cleared.
    QList<RangoDias> rangos;
    // Members without ranges skip this and send an empty list with each request; the fill gets no
    // separate flag, only the age variant of the table and the list itself.
    if (m.porRango) {
        // The check is handed the message interface and the title, so nothing further is said here
        // when it fails. At that point neither the form's selection nor the work table has been
        // changed, and the operator's previous rows are still there.
        const auto r = EncontrarRangosenDias(ctx.rangos, ctx.mensajes, ctx.tituloAplicacion);
        if (!r)
            return false;
        rangos = *r;
    }
    // Limits the report to the rows of this operator, which share the table with those of others.
    // For position 44 the text is {Rpt_Frecuencia_Sexo_Zona.Usuario} = followed by the operator as
    // a formula literal and a space. The operator goes through LiteralFormula and is not pasted in
    // raw, because the result has to be a valid value in the formula language.
    ctx.form.SeleccionReporte = u'{' + m.tablaEnFormulas() + QStringLiteral(".Usuario} = ") +
                                reporte::LiteralFormula(ctx.operador) + u' ';
    // Worked out once so that clearing, filling, naming and counting all act on the same table.
    const TablaFrecuencia tabla = m.tabla();
    // Covers the whole build and nothing after it. An error in the second pass of a combined
    // member lands in the same handler as one in the first, so the viewer never opens on a table
    // that holds consultations but still lacks the emergencies.
    try {
        // Clearing must come before the loop, not inside it. It removes what this operator left
        // from an earlier report on the same table, which would otherwise be shown with the new
        // counts; inside the loop it would also wipe the first pass of a combined member before
        // the second began.
        BorraDatosTemporal(ctx.db, ctx.operador, tabla);
        // Each pass sends its own request with a condition built for its service, while table, key
        // and ranges stay the same. Position 80 makes two requests for SexoZonaEdad, one filtered
        // on Fecha_Consulta and one on Fecha_Ingreso; position 79 makes just one.
        for (ServicioFrecuencia s : pasadas(m.fuente))
            CreaTablaReporte(ctx.db, ctx.operador,
                             PeticionFrecuencia{s, tabla, m.clave, ctx.filtros.porAdministradora,
                                                criterioFrecuencia(ctx, m, s), rangos});
        // The steps in this block concern the reports by age range alone. The others go straight
        // from the fill to the viewer, with no count of their rows.
        if (m.porRango) {
            // Runs after all the passes, so that rows from both services of a combined member are
            // there to be named. It applies to the diagnosis key only: positions 77 to 84 go
            // through it, positions 101 to 116, which count by groups, do not.
            if (m.clave == ClaveFrecuencia::Diagnostico)
                NombrarClaves(ctx.db, ctx.operador, tabla, m.clave);
            // Looks for rows of this operator only, since those of other operators say nothing
            // about this run. With none, the operator gets a warning and the viewer stays closed,
            // instead of opening on an empty report.
            if (!HallarNumeroRegistros(ctx.db, nombreTabla(tabla), ctx.operador)) {
                ctx.mensajes.mostrar(ctx.tituloAplicacion, kSinRegistros, InterfazMensajes::Icono::Advertencia);
                return false;
            }
        }
    } catch (const DbError &e) {
        // The text of the database error is shown as it comes, with the critical icon, which sets
        // it apart from the plain warning for a run that worked but found nothing.
        ctx.mensajes.mostrar(ctx.tituloAplicacion, e.mensaje(), InterfazMensajes::Icono::Critico);
        return false;
    }

    // Caption of the ranges for the viewer, empty for members without them. The formula comes back
    // naming a field Rango, while these reports keep it as Rango_Edad, so a reference such as
    // Rpt_Frecuencia_Sexo_Zona.Rango becomes Rpt_Frecuencia_Sexo_Zona.Rango_Edad. The replacement
    // changes every occurrence of .Rango, so it must run once only: a second run would turn
    // .Rango_Edad into .Rango_Edad_Edad.
    const QString tituloRango =
        m.porRango ? HallarFormulaRango(ctx.rangos, m.tablaEnFormulas()).replace(QStringLiteral(".Rango"),
                                                                                  QStringLiteral(".Rango_Edad"))
                   : QString();
    const std::array<QString, 3> plantillas = m.plantillas();
    // Same order as the templates and the titles of the member. The texts do not depend on the
    // member, so they are kept static and built once.
    static const QString botones[3] = {QStringLiteral("Por Municipio"), QStringLiteral("Por Regional"),
                                       QStringLiteral("Por Departamento")};
    // One turn per level. The three slots share the data, selection, dates and range caption; only
    // template, title and button differ, so going from municipality to department in the viewer
    // needs no new build.
    for (int i = 0; i < 3; ++i) {
        // File and title pass through the form and are read back in the call below, so they must
        // be set first. Each turn overwrites them, and after the loop the form holds those of the
        // department level, for position 44 frecuenciaGeneralDep.rpt.
        ctx.form.ArchivoReporte = plantillas[i];
        ctx.form.TituloReporte = m.titulos[i];
        // Slots are numbered from 1 here, while the button text below is set by an index from 0:
        // the regional level is slot 2 and button 1. The template path is relative, for example
        // Reportes\frecuenciaGeneralReg.rpt.
        reporte::CargarReporteEnVisor(ctx.control, i + 1, ctx.form.SeleccionReporte,
                                      QStringLiteral("Reportes\\") + ctx.form.ArchivoReporte, ctx.form.TituloReporte,
                                      ctx.form.TituloEntidad, ctx.form.TextoSeleccion, ctx.form.FechaInicioTexto,
                                      ctx.form.FechaFinTexto, tituloRango, m.nombreReporte);
        // Takes the bare index, not the slot number used just above; adding 1 here would label the
        // wrong button.
        ctx.control.setTextoBoton(i, botones[i]);
    }
    // Showing the viewer is left to a callback that may be unset. Without one the three slots stay
    // loaded in ctx.control and the result is still true. It is called after the loop so that all
    // three levels are ready when the viewer appears.
    if (ctx.mostrarVisor)
        ctx.mostrarVisor(ctx.control);
    return true;
}

// Defines one public routine per member, with no logic of its own: it looks up the row and runs
// it. The lookup result is dereferenced without a test, so every position in the list must have a
// row in miembrosFrecuencia. The returned bool is dropped because these routines are void and the
// run has already told the operator about a failure.
#define NORVANE_DEFINIR_MIEMBRO(nombre, posicion)                                                                      \
    void nombre(ContextoReporteSalud &ctx)                                                                             \
    {                                                                                                                  \
        EjecutarReporteFrecuencia(ctx, *miembroFrecuencia(posicion));                                                  \
    }
// The list macro applies the definition above to each name and position pair, so the routines come
// from that one list. Adding a report takes a pair there and a row in the table, both with the
// same position; if the two disagree, a routine would run another member's report or find none.
NORVANE_MIEMBROS_FRECUENCIA(NORVANE_DEFINIR_MIEMBRO)
#undef NORVANE_DEFINIR_MIEMBRO

} // namespace norvane::salud
