/*
 * Runs the morbidity frequency reports described by a table of members, each with its sources,
 * grouping, work table and views. EjecutarReporteCie9 takes one of two paths. Members of the
 * Registros family build a selection formula and let the templates read the stored records. The
 * others fill a work table with one query per source and then open the views over it. Both paths
 * end in mostrarVistas. The form in the context is shared state: the formula's connector, the
 * diagnosis list and the period are read from it, so it must be filled before a run.
 */
#include "reports/health/FrecuenciaCie9.h"

#include "common/Mensajes.h"
#include "db/Database.h"
#include "db/DbError.h"
#include "reporting/ControlReportes.h"
#include "reporting/Formula.h"
#include "reports/health/CriteriosSalud.h"
#include "reports/health/ReportesFrecuencia.h"

#include <QHash>

namespace norvane::salud {

using F = MiembroCie9::Familia;
using C = MiembroCie9::Clase;
using S = ServicioFrecuencia;

namespace {

// Passed along with the statements that go through ejecutar and escalar here, to tell which part
// of the program issued them.
const char *const kContexto = "frecuencias CIE 9";
// Each provider code a service may carry, with the institution it names: its
// current code, or a former code that no institution has as its current one.
const QString kCodigosIps = QStringLiteral("Tmp_Codigo_Ips");

// Gives the table number that EncontrarCriterioSeleccion expects for the same service. That
// function rejects numbers other than 1, 2 and 3, so this mapping must stay in step with it.
int tablaCriterio(S s)
{
    // Whatever is neither a consultation nor a hospitalisation counts as an emergency; a new kind
    // of service would silently get number 3 until it has a case of its own.
    return s == S::Consulta ? 1 : s == S::Hospitalizacion ? 2 : 3;
}

// Names the date that places a service inside the period. It has to be the same column that
// EncontrarCriterioSeleccion filters for the number given by tablaCriterio, or the date shown in
// the work table would differ from the one that selected the row.
QString columnaFecha(S s)
{
    // Hospitalisations and emergencies share the admission date; consultations alone have a column
    // of their own.
    return s == S::Consulta ? QStringLiteral("Fecha_Consulta") : QStringLiteral("Fecha_Ingreso");
}

// What a work-table column holds, by its name, for one source.
QString origenColumna(const QString &columna, S s)
{
    // The member table spells the same column in several ways, such as Cod_Regional and
    // COD_REGIONAL. Lowering the case lets one entry in the map serve them all, while the original
    // spelling survives as the alias written by consultaCie9.
    const QString c = columna.toLower();
    // Any name beginning with "fecha" stands for the service date, so Fecha, FECHA_CONSULTA and
    // FECHA_INGRESO all work. For an emergency, each of them gives C.Fecha_Ingreso. This is how
    // one column can take its value from different fields when a member reads two sources.
    if (c.startsWith(QLatin1String("fecha")))
        return QStringLiteral("C.") + columnaFecha(s);
    // The keys must be written in lower case because the search uses the lowered name. The
    // prefixes are the aliases that desde gives to its joined tables, so renaming one there means
    // changing it here. The two G entries depend on the member's class: the group table is joined
    // for Grupo17 or Grupo183 and not for Codigo, so a member may list the group code of its own
    // class and no other.
    static const QHash<QString, QString> origenes{
        {QStringLiteral("sexo"), QStringLiteral("U.Sexo")},
        {QStringLiteral("tipo_usuario"), QStringLiteral("U.Tipo_Usuario")},
        {QStringLiteral("zona"), QStringLiteral("U.Zona")},
        {QStringLiteral("edad"), QStringLiteral("U.Edad")},
        {QStringLiteral("cod17gg"), QStringLiteral("G.Cod17GG")},
        {QStringLiteral("cod183"), QStringLiteral("G.Cod183")},
        {QStringLiteral("cod_dx"), QStringLiteral("D.Cod_Dx")},
        {QStringLiteral("cod_municipio"), QStringLiteral("M.Cod_Municipio")},
        {QStringLiteral("cod_regional"), QStringLiteral("R.Cod_Regional")},
    };
    // A name without an entry gives an empty text, and consultaCie9 would then write " AS " with
    // no expression before it. A new work-table column therefore needs its origin in the map
    // first.
    return origenes.value(c);
}

// The joins of one source: the user of the service's own remission, the
// diagnosis in the member's catalogue and its group, the provider and its
// municipality and regional. Where the engine keeps a join order as
// written (Dialect::juntarEnOrden), the catalogue and its group come first
// and the user last: a service whose diagnosis the catalogue lacks (a CIE 9
// catalogue over services coded in CIE 10) is dropped before any other
// look-up, whatever order the stored years' statistics suggest.
QString desde(const Database &db, const MiembroCie9 &m, S s, bool porEdad)
{
    // The result is the text after FROM, starting with the service table under the alias C. It
    // holds no bound values, which is why the caller passes on just those of its filter.
    const Dialect &d = db.dialecto();
    // Not a flag but the join words themselves. An empty text means that the engine offers no way
    // to fix the order, and the ordinary joins are used.
    const QString enOrden = d.juntarEnOrden();
    // Prepared now and placed later, because its position in the FROM clause depends on the
    // engine. The alias U is the one that origenColumna and the criterion in consultaCie9 use for
    // the user.
    QString usuario = unirUsuarioDelServicio(d, QStringLiteral("C"), QStringLiteral("U"));
    // The age ranges are matched against the user's row, so their join has to come after the one
    // that introduces U. Keeping both in one text moves them together wherever the user ends up.
    if (porEdad)
        usuario += unirRangosEdad(db, QStringLiteral("U"));
    // From here on the text grows from left to right, and each join may refer just to aliases
    // already introduced before it.
    QString sql = nombreTablaServicio(s) + QStringLiteral(" C");
    // Without a fixed order the user goes directly behind the service table, the place that
    // unirUsuarioDelServicio is written for.
    if (enOrden.isEmpty())
        sql += usuario;
    // An inner join, so a service whose diagnosis is not in the chosen catalogue is left out of
    // the count instead of appearing without a group. The catalogue changes with the member; the
    // alias D does not, which keeps the rest of the query the same for both catalogues.
    sql += QStringLiteral(" INNER JOIN ") + m.catalogo() + QStringLiteral(" D ON D.Cod_Dx = C.") + columnaDiagnostico(s);
    // The group comes through the catalogue row, not from the service: the diagnosis leads to D,
    // and its Grupo17 or Grupo183 leads to G. A diagnosis whose group is missing from the group
    // table is dropped here as well. For the class Codigo neither branch applies and the diagnosis
    // code itself is the grouping.
    if (m.clase == C::Grupo17)
        sql += QStringLiteral(" INNER JOIN Dx17Grupos G ON G.Cod17GG = D.Grupo17");
    else if (m.clase == C::Grupo183)
        sql += QStringLiteral(" INNER JOIN Dx183Grupos G ON G.Cod183 = D.Grupo183");
    // The text is glued between the previous condition and the next table name, so the engine's
    // join words must bring their own spaces on both sides, as " INNER JOIN " does.
    const QString proveedor = enOrden.isEmpty() ? QStringLiteral(" INNER JOIN ") : enOrden;
    // With former codes allowed, the service's code goes through the lookup table first and
    // arrives at the institution that holds it today. Without them, the code has to equal a
    // current institution code, and services recorded under a former one drop out. The lookup
    // table must exist before this query runs; LlenarTablaCie9 creates it under the same flag.
    if (m.codigoAnterior)
        sql += proveedor + kCodigosIps
               + QStringLiteral(" X ON X.Codigo = C.Cod_IPS INNER JOIN Institucion I ON I.Cod_Institucion = X.Cod_Institucion");
    else
        sql += proveedor + QStringLiteral("Institucion I ON I.Cod_Institucion = C.Cod_IPS");
    // The municipality is the provider's and not the user's, and the regional follows from that
    // municipality. Both are inner joins: when the regional table is empty, no service survives
    // them and the work table comes out empty.
    sql += QStringLiteral(" INNER JOIN Municipio M ON M.Cod_Municipio = I.Cod_Municipio"
                          " INNER JOIN Regional R ON R.Cod_Regional = M.Num_Regional");
    // Counterpart of the earlier placement: exactly one of the two tests is true, so the user is
    // joined once, either first or last.
    if (!enOrden.isEmpty())
        sql += usuario;
    return sql;
}

// Builds the table that desde joins as X. Suppose institution A1 has the former code B7. The
// result holds A1 to A1 and B7 to A1, so services under either code reach A1. If some other
// institution has B7 as its current code, the second row is left out and B7 leads to that
// institution alone. Null and blank former codes are skipped, and UNION removes repeated pairs.
void prepararCodigosIps(const Database &db)
{
    const Dialect &d = db.dialecto();
    // Dropped first so that a second run on the same connection can create it again, and so that
    // it reflects the institutions as they are at this moment.
    db.ejecutar(d.borrarTablaSiExiste(kCodigosIps), {}, kContexto);
    d.ejecutarCrearTablaComo(
        db, kCodigosIps,
        QStringLiteral("SELECT Cod_Institucion AS Codigo, Cod_Institucion FROM Institucion UNION "
                       "SELECT A.Cod_Institucion_Ant AS Codigo, A.Cod_Institucion FROM Institucion A "
                       "WHERE A.Cod_Institucion_Ant IS NOT NULL AND A.Cod_Institucion_Ant <> '' AND NOT EXISTS "
                       "(SELECT 1 FROM Institucion B WHERE B.Cod_Institucion = A.Cod_Institucion_Ant)"),
        {}, true);
}

// Loads one viewer page for each view of the member and then opens the viewer. Both paths of
// EjecutarReporteCie9 end here and differ in what they pass: a selection formula for the stored
// records, or an empty one plus the range text for a work table.
void mostrarVistas(ContextoReporteSalud &ctx, const MiembroCie9 &m, const QString &formula, const QString &tituloRango)
{
    // The order of the views in the member table fixes the order of the pages and buttons.
    for (int i = 0; i < m.vistas.size(); ++i) {
        const VistaCie9 &v = m.vistas[i];
        // These two form fields are overwritten on each pass, so after the loop they hold the
        // template and title of the last view. The call below takes its values from the view
        // itself and does not depend on them.
        ctx.form.ArchivoReporte = v.plantilla;
        ctx.form.TituloReporte = v.titulo;
        // Report slots count from 1, while the buttons further down count from 0. The first view
        // thus loads into slot 1 and labels button 0. The template name is completed with its
        // folder: frecmorbcon17reg.rpt is opened as Reportes\frecmorbcon17reg.rpt.
        reporte::CargarReporteEnVisor(ctx.control, i + 1, formula, QStringLiteral("Reportes\\") + v.plantilla, v.titulo,
                                      ctx.form.TituloEntidad, ctx.form.TextoSeleccion, ctx.form.FechaInicioTexto,
                                      ctx.form.FechaFinTexto, tituloRango, QString());
        // Uses the plain index, unlike the slot number above; adding 1 here would label the
        // neighbouring button.
        ctx.control.setTextoBoton(i, v.boton);
    }
    // Opening the viewer is an optional callback, tested before use. It comes after the loop, so
    // the viewer appears with all its pages and button texts already set.
    if (ctx.mostrarVisor)
        ctx.mostrarVisor(ctx.control);
}

// Writes one comparison in the report formula language. With the operator " >= " and 31 January
// 2024, the field is followed by " >= date(2024, 1, 31)". The date goes in as three numbers, so
// neither the locale nor a day and month order can change its meaning. The replacements apply to
// the date part alone, not to the field name.
QString fechaFormula(const QString &campo, const QString &operador, const QDate &d)
{
    // The operator must bring its own spaces, since nothing is put between the three pieces.
    return campo + operador + QStringLiteral("date(%1, %2, %3)").arg(d.year()).arg(d.month()).arg(d.day());
}

} // namespace

// Chooses the diagnosis catalogue that desde joins as D. The current one is used if the member
// asks for it, and also for members that combine consultations and emergencies by single diagnosis
// code, positions 40 and 43 in the table. Age-range members by single code, such as 59 or 73, are
// of another family and do not fall under that exception.
QString MiembroCie9::catalogo() const
{
    // The parentheses hold the second case together: family and class must both match. Testing the
    // class alone would also move the Rangos members by code to the other catalogue.
    return catalogoActual || (familia == Familia::ConsultaUrgencia && clase == Clase::Codigo)
               ? QStringLiteral("Diagnostico")
               : QStringLiteral("DiagnosticoCIE9");
}

// Describes positions 20 to 43 and 53 to 76; the numbers, codes and procedure names repeat those
// in tablaDespacho and must agree with them. Positions 20 to 37 belong to Registros, with one
// source and neither work table nor columns, because they read stored records. Positions 38 to 43
// combine consultations and emergencies. Positions 53 to 76 go by age range, and the last six of
// them again use both sources.
const QList<MiembroCie9> &miembrosCie9()
{
    // The fields are given by position, so swapping the two booleans before the views would still
    // compile. The second is true exactly on the rows whose titles read "Según Tipo de Usuario".
    // Column order is the order of the work table. Positions 38 to 43 and 71 to 76 name the same
    // six work tables, apart from letter case, but do not fill them with the same columns; this
    // works because LlenarTablaCie9 drops the table before each run.
    static const QList<MiembroCie9> miembros{
        {20, QStringLiteral("0103001"), QStringLiteral("RptFrecMorbilidad17Con"), F::Registros, C::Grupo17, {S::Consulta}, {}, {}, false, false,
         {{QStringLiteral("frecmorbcon17reg.rpt"),
           QStringLiteral("Frecuencia de la Morbilidad General por Consulta Agrupada a 17 Grupos Por Regional, Sexo y Zona"),
           QStringLiteral("Por Regional")},
          {QStringLiteral("frecmorbcon17.rpt"),
           QStringLiteral("Frecuencia de la Morbilidad General por Consulta Agrupada a 17 Grupos Por Municipios, Sexo y Zona"),
           QStringLiteral("Por Municipio")}}},
        {21, QStringLiteral("0103002"), QStringLiteral("RptFrecMorbilidad17Urg"), F::Registros, C::Grupo17, {S::Urgencia}, {}, {}, false, false,
         {{QStringLiteral("frecmorbcon17urReg.rpt"),
           QStringLiteral("Frecuencia de la Morbilidad General por Urgencias Agrupada a 17 Grupos Por Regional, Sexo y Zona"),
           QStringLiteral("Por Regional")},
          {QStringLiteral("frecmorbcon17ur.rpt"),
           QStringLiteral("Frecuencia de la Morbilidad General por Urgencias Agrupada a 17 Grupos Por Municipios, Sexo y Zona"),
           QStringLiteral("Por Municipio")}}},
        {22, QStringLiteral("0103003"), QStringLiteral("RptFrecMorbilidad17Hos"), F::Registros, C::Grupo17, {S::Hospitalizacion}, {}, {}, false, false,
         {{QStringLiteral("frecmorbcon17hoReg.rpt"),
           QStringLiteral("Frecuencia de la Morbilidad General por Hospitalización Agrupada a 17 Grupos Por Regional, Sexo y Zona"),
           QStringLiteral("Por Regional")},
          {QStringLiteral("frecmorbcon17ho.rpt"),
           QStringLiteral("Frecuencia de la Morbilidad General por Hospitalización Agrupada a 17 Grupos Por Municipios, Sexo y Zona"),
           QStringLiteral("Por Municipio")}}},
        {23, QStringLiteral("0103004"), QStringLiteral("RptFrecMorbilidad183Con"), F::Registros, C::Grupo183, {S::Consulta}, {}, {}, false, false,
         {{QStringLiteral("frecmorbcon183Reg.rpt"),
           QStringLiteral("Frecuencia de la Morbilidad General por Consulta Agrupada a 183 Grupos por Regional, Sexo y Zona"),
           QStringLiteral("Por Regional")},
          {QStringLiteral("frecmorbcon183.rpt"),
           QStringLiteral("Frecuencia de la Morbilidad General por Consulta Agrupada a 183 Grupos por Municipios, Sexo y Zona"),
           QStringLiteral("Por Municipio")}}},
        {24, QStringLiteral("0103005"), QStringLiteral("RptFrecMorbilidad183Urg"), F::Registros, C::Grupo183, {S::Urgencia}, {}, {}, false, false,
         {{QStringLiteral("frecmorbcon183urReg.rpt"),
           QStringLiteral("Frecuencia de la Morbilidad General por Urgencia Agrupada a 183 Grupos por Regional, Sexo y Zona"),
           QStringLiteral("Por Regional")},
          {QStringLiteral("frecmorbcon183ur.rpt"),
           QStringLiteral("Frecuencia de la Morbilidad General por Urgencia Agrupada a 183 Grupos por Municipios, Sexo y Zona"),
           QStringLiteral("Por Municipio")}}},
        {25, QStringLiteral("0103006"), QStringLiteral("RptFrecMorbilidad183Hos"), F::Registros, C::Grupo183, {S::Hospitalizacion}, {}, {}, false, false,
         {{QStringLiteral("frecmorbcon183hoReg.rpt"),
           QStringLiteral("Frecuencia de la Morbilidad General por Hospitalizacion Agrupada a 183 Grupos por Regional, Sexo y Zona"),
           QStringLiteral("Por Regional")},
          {QStringLiteral("frecmorbcon183ho.rpt"),
           QStringLiteral("Frecuencia de la Morbilidad General por Hospitalizacion Agrupada a 183 Grupos por Municipios, Sexo y Zona"),
           QStringLiteral("Por Municipio")}}},
        {26, QStringLiteral("0103007"), QStringLiteral("RptFrecMorbilidad4Con"), F::Registros, C::Codigo, {S::Consulta}, {}, {}, false, false,
         {{QStringLiteral("frecmorbcon4.rpt"),
           QStringLiteral("Frecuencia de la Morbilidad General por Consulta Agrupada a 4 Digitos por Municipios, Sexo y Zona"),
           QStringLiteral("Por Municipio")},
          {QStringLiteral("frecmorbcon4Reg.rpt"),
           QStringLiteral("Frecuencia de la Morbilidad General por Consulta Agrupada a 4 Digitos por Regional, Sexo y Zona"),
           QStringLiteral("Por Regional")},
          {QStringLiteral("frecmorbcon4dep.rpt"),
           QStringLiteral("Frecuencia de la Morbilidad General por Consulta Agrupada a 4 Digitos por Departamento, Sexo y Zona"),
           QStringLiteral("Por Departamento")}}},
        {27, QStringLiteral("0103008"), QStringLiteral("RptFrecMorbilidad4Urg"), F::Registros, C::Codigo, {S::Urgencia}, {}, {}, false, false,
         {{QStringLiteral("frecmorbcon4ur.rpt"),
           QStringLiteral("Frecuencia de la Morbilidad General por Urgencias Agrupada a 4 Digitos por Municipios, Sexo y Zona"),
           QStringLiteral("Por Municipio")},
          {QStringLiteral("frecmorbcon4urReg.rpt"),
           QStringLiteral("Frecuencia de la Morbilidad General por Urgencias Agrupada a 4 Digitos por Regional, Sexo y Zona"),
           QStringLiteral("Por Regional")},
          {QStringLiteral("frecmorbcon4urdep.rpt"),
           QStringLiteral("Frecuencia de la Morbilidad General por Urgencias Agrupada a 4 Digitos por Departamento, Sexo y Zona"),
           QStringLiteral("Por Departamento")}}},
        {28, QStringLiteral("0103009"), QStringLiteral("RptFrecMorbilidad4Hos"), F::Registros, C::Codigo, {S::Hospitalizacion}, {}, {}, false, false,
         {{QStringLiteral("frecmorbcon4ho.rpt"),
           QStringLiteral("Frecuencia de la Morbilidad General por Hospitalizacion Agrupada a 4 Digitos por Municipios, Sexo y Zona"),
           QStringLiteral("Por Municipio")},
          {QStringLiteral("frecmorbcon4hoReg.rpt"),
           QStringLiteral("Frecuencia de la Morbilidad General por Hospitalizacion Agrupada a 4 Digitos por Regional, Sexo y Zona"),
           QStringLiteral("Por Regional")},
          {QStringLiteral("frecmorbcon4hodep.rpt"),
           QStringLiteral("Frecuencia de la Morbilidad General por Hospitalizacion Agrupada a 4 Digitos por Departamento, Sexo y Zona"),
           QStringLiteral("Por Departamento")}}},
        {29, QStringLiteral("0103010"), QStringLiteral("RptFrecMorbilidad17ConTipo"), F::Registros, C::Grupo17, {S::Consulta}, {}, {}, false, true,
         {{QStringLiteral("frecmorbcon17tipReg.rpt"),
           QStringLiteral("Frecuencia de la Morbilidad General por Consulta Agrupada a 17 Grupos Según Tipo de Usuario Por Regional"),
           QStringLiteral("Por Regional")},
          {QStringLiteral("frecmorbcon17tip.rpt"),
           QStringLiteral("Frecuencia de la Morbilidad General por Consulta Agrupada a 17 Grupos Según Tipo de Usuario Por Regional y Municipio"),
           QStringLiteral("Por Municipio")}}},
        {30, QStringLiteral("0103011"), QStringLiteral("RptFrecMorbilidad183ConTipo"), F::Registros, C::Grupo183, {S::Consulta}, {}, {}, false, true,
         {{QStringLiteral("frecmorbcon183tipReg.rpt"),
           QStringLiteral("Frecuencia de la Morbilidad General por Consulta Agrupada a 183 Grupos Según Tipo de Usuario por Regional"),
           QStringLiteral("Por Regional")},
          {QStringLiteral("frecmorbcon183tip.rpt"),
           QStringLiteral("Frecuencia de la Morbilidad General por Consulta Agrupada a 183 Grupos Según Tipo de Usuario por Regional y Municipio"),
           QStringLiteral("Por Municipio")}}},
        {31, QStringLiteral("0103012"), QStringLiteral("RptFrecMorbilidad4ConTipo"), F::Registros, C::Codigo, {S::Consulta}, {}, {}, false, true,
         {{QStringLiteral("frecmorbcon4tip.rpt"),
           QStringLiteral("Frecuencia de la Morbilidad General por Consulta Agrupada a 4 Digitos Según Tipo de Usuario por Municipio"),
           QStringLiteral("Por Municipio")},
          {QStringLiteral("frecmorbcon4tipReg.rpt"),
           QStringLiteral("Frecuencia de la Morbilidad General por Consulta Agrupada a 4 Digitos Según Tipo de Usuario por Regional"),
           QStringLiteral("Por Regional")},
          {QStringLiteral("frecmorbcon4tipdep.rpt"),
           QStringLiteral("Frecuencia de la Morbilidad General por Consulta Agrupada a 4 Digitos Según Tipo de Usuario por Departamento"),
           QStringLiteral("Por Departamento")}}},
        {32, QStringLiteral("0103013"), QStringLiteral("RptFrecMorbilidad17HosTipo"), F::Registros, C::Grupo17, {S::Hospitalizacion}, {}, {}, false, true,
         {{QStringLiteral("frecmorbcon17tiphoreg.rpt"),
           QStringLiteral("Frecuencia de la Morbilidad General por Hospitalización Agrupada a 17 Grupos Según Tipo de Usuario Por Regional"),
           QStringLiteral("Por Regional")},
          {QStringLiteral("frecmorbcon17tipho.rpt"),
           QStringLiteral("Frecuencia de la Morbilidad General por Hospitalización Agrupada a 17 Grupos Según Tipo de Usuario Por Regional y Municipio"),
           QStringLiteral("Por Municipio")}}},
        {33, QStringLiteral("0103014"), QStringLiteral("RptFrecMorbilidad183HosTipo"), F::Registros, C::Grupo183, {S::Hospitalizacion}, {}, {}, false, true,
         {{QStringLiteral("frecmorbcon183tiphoReg.rpt"),
           QStringLiteral("Frecuencia de la Morbilidad General por Hospitalizacion Agrupada a 183 Grupos Según Tipo de Usuario por Regional"),
           QStringLiteral("Por Regional")},
          {QStringLiteral("frecmorbcon183tipho.rpt"),
           QStringLiteral("Frecuencia de la Morbilidad General por Hospitalizacion Agrupada a 183 Grupos Según Tipo de Usuario por Regional y Municipio"),
           QStringLiteral("Por Municipio")}}},
        {34, QStringLiteral("0103015"), QStringLiteral("RptFrecMorbilidad4HosTipo"), F::Registros, C::Codigo, {S::Hospitalizacion}, {}, {}, false, true,
         {{QStringLiteral("frecmorbcon4tipho.rpt"),
           QStringLiteral("Frecuencia de la Morbilidad General por Hospitalizacion Agrupada a 4 Digitos Según Tipo de Usuario por Municipio"),
           QStringLiteral("Por Municipio")},
          {QStringLiteral("frecmorbcon4tiphoReg.rpt"),
           QStringLiteral("Frecuencia de la Morbilidad General por Hospitalizacion Agrupada a 4 Digitos Según Tipo de Usuario por Regional"),
           QStringLiteral("Por Regional")},
          {QStringLiteral("frecmorbcon4tiphodep.rpt"),
           QStringLiteral("Frecuencia de la Morbilidad General por Hospitalizacion Agrupada a 4 Digitos Según Tipo de Usuario por Departamento"),
           QStringLiteral("Por Departamento")}}},
        {35, QStringLiteral("0103016"), QStringLiteral("RptFrecMorbilidad17UrgTipo"), F::Registros, C::Grupo17, {S::Urgencia}, {}, {}, false, true,
         {{QStringLiteral("frecmorbcon17tipurReg.rpt"),
           QStringLiteral("Frecuencia de la Morbilidad General por Urgencias Agrupada a 17 Grupos Según Tipo de Usuario Por Regional"),
           QStringLiteral("Por Regional")},
          {QStringLiteral("frecmorbcon17tipur.rpt"),
           QStringLiteral("Frecuencia de la Morbilidad General por Urgencias Agrupada a 17 Grupos Según Tipo de Usuario Por Regional y Municipio"),
           QStringLiteral("Por Municipio")}}},
        {36, QStringLiteral("0103017"), QStringLiteral("RptFrecMorbilidad183UrgTipo"), F::Registros, C::Grupo183, {S::Urgencia}, {}, {}, false, true,
         {{QStringLiteral("frecmorbcon183tipurReg.rpt"),
           QStringLiteral("Frecuencia de la Morbilidad General por Urgencias Agrupada a 183 Grupos Según Tipo de Usuario por Regional"),
           QStringLiteral("Por Regional")},
          {QStringLiteral("frecmorbcon183tipur.rpt"),
           QStringLiteral("Frecuencia de la Morbilidad General por Urgencias Agrupada a 183 Grupos Según Tipo de Usuario por Regional y Municipio"),
           QStringLiteral("Por Municipio")}}},
        {37, QStringLiteral("0103018"), QStringLiteral("RptFrecMorbilidad4UrgTipo"), F::Registros, C::Codigo, {S::Urgencia}, {}, {}, false, true,
         {{QStringLiteral("frecmorbcon4tipur.rpt"),
           QStringLiteral("Frecuencia de la Morbilidad General por Urgencias Agrupada a 4 Digitos Según Tipo de Usuario por Municipio"),
           QStringLiteral("Por Municipio")},
          {QStringLiteral("frecmorbcon4tipurReg.rpt"),
           QStringLiteral("Frecuencia de la Morbilidad General por Urgencias Agrupada a 4 Digitos Según Tipo de Usuario por Regional"),
           QStringLiteral("Por Regional")},
          {QStringLiteral("frecmorbcon4tipurdep.rpt"),
           QStringLiteral("Frecuencia de la Morbilidad General por Urgencias Agrupada a 4 Digitos Según Tipo de Usuario por Departamento"),
           QStringLiteral("Por Departamento")}}},
        {38, QStringLiteral("0103019"), QStringLiteral("RptFrecMorbilidad17ConUr"), F::ConsultaUrgencia, C::Grupo17, {S::Consulta, S::Urgencia}, QStringLiteral("Rips_FrecMorbConUr17"), {QStringLiteral("Fecha"), QStringLiteral("Sexo"), QStringLiteral("Tipo_Usuario"), QStringLiteral("Zona"), QStringLiteral("Cod17GG"), QStringLiteral("Cod_Municipio"), QStringLiteral("Cod_Regional")}, false, false,
         {{QStringLiteral("frecmorbcon17ConUrReg.rpt"),
           QStringLiteral("Frecuencia de la Morbilidad General por Consulta y Urgencias Agrupada a 17 Grupos Por Regional, Sexo y Zona"),
           QStringLiteral("Por Regional")},
          {QStringLiteral("frecmorbcon17ConUr.rpt"),
           QStringLiteral("Frecuencia de la Morbilidad General por Consulta y Urgencias Agrupada a 17 Grupos Por Municipios, Sexo y Zona"),
           QStringLiteral("Por Municipio")}}},
        {39, QStringLiteral("0103020"), QStringLiteral("RptFrecMorbilidad183ConUr"), F::ConsultaUrgencia, C::Grupo183, {S::Consulta, S::Urgencia}, QStringLiteral("Rips_FrecMorbCon183ConUr"), {QStringLiteral("Fecha"), QStringLiteral("Sexo"), QStringLiteral("Tipo_Usuario"), QStringLiteral("Zona"), QStringLiteral("Cod183"), QStringLiteral("Cod_Municipio"), QStringLiteral("Cod_Regional")}, false, false,
         {{QStringLiteral("frecmorbcon183ConUrReg.rpt"),
           QStringLiteral("Frecuencia de la Morbilidad General por Consulta y Urgencia Agrupada a 183 Grupos por Regional, Sexo y Zona"),
           QStringLiteral("Por Regional")},
          {QStringLiteral("frecmorbcon183ConUr.rpt"),
           QStringLiteral("Frecuencia de la Morbilidad General por Consulta y Urgencia Agrupada a 183 Grupos por Municipios, Sexo y Zona"),
           QStringLiteral("Por Municipio")}}},
        {40, QStringLiteral("0103021"), QStringLiteral("RptFrecMorbilidad4ConUr"), F::ConsultaUrgencia, C::Codigo, {S::Consulta, S::Urgencia}, QStringLiteral("Rips_frecmorbcon4conur"), {QStringLiteral("fecha"), QStringLiteral("Sexo"), QStringLiteral("Zona"), QStringLiteral("Cod_Dx"), QStringLiteral("Cod_Municipio"), QStringLiteral("Cod_Regional")}, false, false,
         {{QStringLiteral("frecmorbcon4ConUr.rpt"),
           QStringLiteral("Frecuencia de la Morbilidad General por Consulta y Urgencia Agrupada a 4 Digitos por Municipios, Sexo y Zona"),
           QStringLiteral("Por Municipio")},
          {QStringLiteral("frecmorbcon4ConUrReg.rpt"),
           QStringLiteral("Frecuencia de la Morbilidad General por Consulta y Urgencia Agrupada a 4 Digitos por Regional, Sexo y Zona"),
           QStringLiteral("Por Regional")},
          {QStringLiteral("frecmorbcon4ConUrdep.rpt"),
           QStringLiteral("Frecuencia de la Morbilidad General por Consulta y Urgencia Agrupada a 4 Digitos por Departamento, Sexo y Zona"),
           QStringLiteral("Por Departamento")}}},
        {41, QStringLiteral("0103022"), QStringLiteral("RptFrecMorbilidad17ConTipoConUr"), F::ConsultaUrgencia, C::Grupo17, {S::Consulta, S::Urgencia}, QStringLiteral("Rips_FrecMorbCon17Tip"), {QStringLiteral("Fecha"), QStringLiteral("Tipo_Usuario"), QStringLiteral("Sexo"), QStringLiteral("Zona"), QStringLiteral("Cod17GG"), QStringLiteral("Cod_Municipio"), QStringLiteral("Cod_Regional")}, false, true,
         {{QStringLiteral("frecmorbcon17ConUrTipReg.rpt"),
           QStringLiteral("Frecuencia de la Morbilidad General por Consulta y Urgencias Agrupada a 17 Grupos Según Tipo de Usuario Por Regional"),
           QStringLiteral("Por Regional")},
          {QStringLiteral("frecmorbcon17ConUrTip.rpt"),
           QStringLiteral("Frecuencia de la Morbilidad General por Consulta y Urgencias Agrupada a 17 Grupos Según Tipo de Usuario Por Regional y Municipio"),
           QStringLiteral("Por Municipio")}}},
        {42, QStringLiteral("0103023"), QStringLiteral("RptFrecMorbilidad183ConTipoConUr"), F::ConsultaUrgencia, C::Grupo183, {S::Consulta, S::Urgencia}, QStringLiteral("Rips_FrecMorbCon183ConUrTip"), {QStringLiteral("Fecha"), QStringLiteral("Sexo"), QStringLiteral("Tipo_Usuario"), QStringLiteral("Zona"), QStringLiteral("Cod183"), QStringLiteral("Cod_Municipio"), QStringLiteral("Cod_Regional")}, false, true,
         {{QStringLiteral("frecmorbcon183ConUrTipReg.rpt"),
           QStringLiteral("Frecuencia de la Morbilidad General por Consulta y Urgencia Agrupada a 183 Grupos Según Tipo de Usuario por Regional"),
           QStringLiteral("Por Regional")},
          {QStringLiteral("frecmorbcon183ConUrTip.rpt"),
           QStringLiteral("Frecuencia de la Morbilidad General por Consulta y Urgencia Agrupada a 183 Grupos Según Tipo de Usuario por Regional y Municipio"),
           QStringLiteral("Por Municipio")}}},
        {43, QStringLiteral("0103024"), QStringLiteral("RptFrecMorbilidad4ConTipoConUr"), F::ConsultaUrgencia, C::Codigo, {S::Consulta, S::Urgencia}, QStringLiteral("Rips_frecmorbcon4conurtip"), {QStringLiteral("fecha"), QStringLiteral("Tipo_Usuario"), QStringLiteral("Zona"), QStringLiteral("Cod_Dx"), QStringLiteral("Cod_Municipio"), QStringLiteral("Cod_Regional")}, false, true,
         {{QStringLiteral("frecmorbcon4ConUrTip.rpt"),
           QStringLiteral("Frecuencia de la Morbilidad General por Consulta y Urgencia Agrupada a 4 Digitos Según Tipo de Usuario por Municipio"),
           QStringLiteral("Por Municipio")},
          {QStringLiteral("frecmorbcon4ConUrTipReg.rpt"),
           QStringLiteral("Frecuencia de la Morbilidad General por Consulta y Urgencia Agrupada a 4 Digitos Según Tipo de Usuario por Regional"),
           QStringLiteral("Por Regional")},
          {QStringLiteral("frecmorbcon4ConUrTipdep.rpt"),
           QStringLiteral("Frecuencia de la Morbilidad General por Consulta y Urgencia Agrupada a 4 Digitos Según Tipo de Usuario por Departamento"),
           QStringLiteral("Por Departamento")}}},
        {53, QStringLiteral("0103034"), QStringLiteral("RptFrecMorbilidad17Con_Con_Edad"), F::Rangos, C::Grupo17, {S::Consulta}, QStringLiteral("Rips_frecmorbcon17_y_Reg"), {QStringLiteral("Fecha"), QStringLiteral("Tipo_Usuario"), QStringLiteral("Sexo"), QStringLiteral("Zona"), QStringLiteral("Cod17GG"), QStringLiteral("Cod_Municipio"), QStringLiteral("COD_REGIONAL")}, false, false,
         {{QStringLiteral("frecmorbcon17regEdad.rpt"),
           QStringLiteral("Frecuencia de la Morbilidad General por Consulta Agrupada a 17 Grupos Por Regional, Sexo, Zona y Rango de Edad"),
           QStringLiteral("Por Regional")},
          {QStringLiteral("frecmorbcon17Edad.rpt"),
           QStringLiteral("Frecuencia de la Morbilidad General por Consulta Agrupada a 17 Grupos Por Municipios, Sexo, Zona y Rango de Edad"),
           QStringLiteral("Por Municipio")}}},
        {54, QStringLiteral("0103035"), QStringLiteral("RptFrecMorbilidad17Urg_Con_Edad"), F::Rangos, C::Grupo17, {S::Urgencia}, QStringLiteral("Rips_frecmorb17Ur_y_Reg"), {QStringLiteral("Fecha"), QStringLiteral("Sexo"), QStringLiteral("Zona"), QStringLiteral("Cod17GG"), QStringLiteral("Cod_Municipio"), QStringLiteral("COD_REGIONAL")}, false, false,
         {{QStringLiteral("frecmorbcon17urRegEdad.rpt"),
           QStringLiteral("Frecuencia de la Morbilidad General por Urgencias Agrupada a 17 Grupos Por Regional, Sexo, Zona y Rango de Edad"),
           QStringLiteral("Por Regional")},
          {QStringLiteral("frecmorbcon17urEdad.rpt"),
           QStringLiteral("Frecuencia de la Morbilidad General por Urgencias Agrupada a 17 Grupos Por Municipios, Sexo, Zona y Rango de Edad"),
           QStringLiteral("Por Municipio")}}},
        {55, QStringLiteral("0103036"), QStringLiteral("RptFrecMorbilidad17Hos_Con_Edad"), F::Rangos, C::Grupo17, {S::Hospitalizacion}, QStringLiteral("Rips_frecmorbcon17Ho_y_Reg"), {QStringLiteral("Fecha"), QStringLiteral("Sexo"), QStringLiteral("Tipo_Usuario"), QStringLiteral("Zona"), QStringLiteral("Cod_Municipio"), QStringLiteral("Cod_Regional"), QStringLiteral("Cod17GG")}, false, false,
         {{QStringLiteral("frecmorbcon17hoRegEdad.rpt"),
           QStringLiteral("Frecuencia de la Morbilidad General por Hospitalización Agrupada a 17 Grupos Por Regional, Sexo, Zona y Rango de Edad"),
           QStringLiteral("Por Regional")},
          {QStringLiteral("frecmorbcon17hoEdad.rpt"),
           QStringLiteral("Frecuencia de la Morbilidad General por Hospitalización Agrupada a 17 Grupos Por Municipios, Sexo, Zona y Rango de Edad"),
           QStringLiteral("Por Municipio")}}},
        {56, QStringLiteral("0103037"), QStringLiteral("RptFrecMorbilidad183ConRangoEdad"), F::Rangos, C::Grupo183, {S::Consulta}, QStringLiteral("Rips_frecmorbcon183"), {QStringLiteral("FECHA_CONSULTA"), QStringLiteral("Sexo"), QStringLiteral("ZONA"), QStringLiteral("COD_MUNICIPIO"), QStringLiteral("COD183"), QStringLiteral("COD_REGIONAL")}, true, false,
         {{QStringLiteral("frecmorbcon183Regedad.rpt"),
           QStringLiteral("Frecuencia de la Morbilidad General por Consulta Agrupada a 183 Grupos por Regional, Sexo, Zona y Rango de Edad"),
           QStringLiteral("Por Regional")},
          {QStringLiteral("frecmorbcon183edad.rpt"),
           QStringLiteral("Frecuencia de la Morbilidad General por Consulta Agrupada a 183 Grupos por Municipios, Sexo, Zona y Rango de Edad"),
           QStringLiteral("Por Municipio")}}},
        {57, QStringLiteral("0103038"), QStringLiteral("RptFrecMorbilidad183UrgRangoEdad"), F::Rangos, C::Grupo183, {S::Urgencia}, QStringLiteral("Rips_frecmorbcon183ur"), {QStringLiteral("FECHA_INGRESO"), QStringLiteral("Sexo"), QStringLiteral("ZONA"), QStringLiteral("COD_MUNICIPIO"), QStringLiteral("COD183"), QStringLiteral("COD_REGIONAL")}, true, false,
         {{QStringLiteral("frecmorbcon183urRegedad.rpt"),
           QStringLiteral("Frecuencia de la Morbilidad General por Urgencias Agrupada a 183 Grupos por Regional, Sexo, Zona y Rango de Edad"),
           QStringLiteral("Por Regional")},
          {QStringLiteral("frecmorbcon183uredad.rpt"),
           QStringLiteral("Frecuencia de la  Morbilidad General por Urgencias Agrupada a 183 Grupos por Municipios, Sexo, Zona y Rango de Edad"),
           QStringLiteral("Por Municipio")}}},
        {58, QStringLiteral("0103039"), QStringLiteral("RptFrecMorbilidad183HosRangoEdad"), F::Rangos, C::Grupo183, {S::Hospitalizacion}, QStringLiteral("Rips_frecmorbcon183ho"), {QStringLiteral("FECHA_INGRESO"), QStringLiteral("Sexo"), QStringLiteral("ZONA"), QStringLiteral("COD_MUNICIPIO"), QStringLiteral("COD183"), QStringLiteral("COD_REGIONAL")}, true, false,
         {{QStringLiteral("frecmorbcon183hoRegedad.rpt"),
           QStringLiteral("Frecuencia de la Morbilidad General por Hospitalizacion Agrupada a 183 Grupos por Regional, Sexo, Zona y Rango de Edad"),
           QStringLiteral("Por Regional")},
          {QStringLiteral("frecmorbcon183hoedad.rpt"),
           QStringLiteral("Frecuencia de la Morbilidad General por Hospitalizacion Agrupada a 183 Grupos por Municipios, Sexo, Zona y Rango de Edad"),
           QStringLiteral("Por Municipio")}}},
        {59, QStringLiteral("0103040"), QStringLiteral("RptFrecMorbilidad4ConRangoEdad"), F::Rangos, C::Codigo, {S::Consulta}, QStringLiteral("Rips_frecmorbcon4"), {QStringLiteral("Sexo"), QStringLiteral("ZONA"), QStringLiteral("Cod_Dx"), QStringLiteral("COD_MUNICIPIO"), QStringLiteral("COD_REGIONAL")}, true, false,
         {{QStringLiteral("frecmorbcon4Regedad.rpt"),
           QStringLiteral("Frecuencia de la Morbilidad General por Consulta Agrupada a 4 Digitos por Regional, Sexo, Zona y Rango de Edad"),
           QStringLiteral("Por Regional")},
          {QStringLiteral("frecmorbcon4edad.rpt"),
           QStringLiteral("Frecuencia de la Morbilidad General por Consulta Agrupada a 4 Digitos por Municipios, Sexo, Zona y Rango de Edad"),
           QStringLiteral("Por Municipio")}}},
        {60, QStringLiteral("0103041"), QStringLiteral("RptFrecMorbilidad4UrgRangoEdad"), F::Rangos, C::Codigo, {S::Urgencia}, QStringLiteral("Rips_frecmorbcon4ur"), {QStringLiteral("FECHA_INGRESO"), QStringLiteral("Sexo"), QStringLiteral("ZONA"), QStringLiteral("Cod_Dx"), QStringLiteral("COD_MUNICIPIO"), QStringLiteral("COD_REGIONAL")}, true, false,
         {{QStringLiteral("frecmorbcon4urRegedad.rpt"),
           QStringLiteral("Frecuencia de la Morbilidad General por Urgencias Agrupada a 4 Digitos por Regional, Sexo, Zona y Rango de Edad"),
           QStringLiteral("Por Regional")},
          {QStringLiteral("frecmorbcon4uredad.rpt"),
           QStringLiteral("Frecuencia de la Morbilidad General por Urgencias Agrupada a 4 Digitos por Municipios, Sexo, Zona y Rango de Edad"),
           QStringLiteral("Por Municipio")}}},
        {61, QStringLiteral("0103042"), QStringLiteral("RptFrecMorbilidad4HosRangoEdad"), F::Rangos, C::Codigo, {S::Hospitalizacion}, QStringLiteral("Rips_frecmorbcon4ho"), {QStringLiteral("FECHA_INGRESO"), QStringLiteral("Sexo"), QStringLiteral("ZONA"), QStringLiteral("Cod_Dx"), QStringLiteral("COD_MUNICIPIO"), QStringLiteral("COD_REGIONAL")}, true, false,
         {{QStringLiteral("frecmorbcon4hoRegedad.rpt"),
           QStringLiteral("Frecuencia de la Morbilidad General por Hospitalizacion Agrupada a 4 Digitos por Regional, Sexo, Zona y Rango de Edad"),
           QStringLiteral("Por Regional")},
          {QStringLiteral("frecmorbcon4hoedad.rpt"),
           QStringLiteral("Frecuencia de la Morbilidad General por Hospitalizacion Agrupada a 4 Digitos por Municipios, Sexo, Zona y Rango de Edad"),
           QStringLiteral("Por Municipio")}}},
        {62, QStringLiteral("0103043"), QStringLiteral("RptFrecMorbilidad17ConTipo_Con_Edad"), F::Rangos, C::Grupo17, {S::Consulta}, QStringLiteral("Rips_frecmorbcon17Tip_y_Reg"), {QStringLiteral("Fecha"), QStringLiteral("Sexo"), QStringLiteral("Tipo_Usuario"), QStringLiteral("Zona"), QStringLiteral("Cod_Municipio"), QStringLiteral("Cod_Regional"), QStringLiteral("Cod17GG")}, false, true,
         {{QStringLiteral("frecmorbcon17tipRegEdad.rpt"),
           QStringLiteral("Frecuencia de la Morbilidad General por Consulta Agrupada a 17 Grupos Según Tipo de Usuario Por Regional y Rango de Edad"),
           QStringLiteral("Por Regional")},
          {QStringLiteral("frecmorbcon17tipEdad.rpt"),
           QStringLiteral("Frecuencia de la Morbilidad General por Consulta Agrupada a 17 Grupos Según Tipo de Usuario Por Regional, Municipio y Rango de Edad"),
           QStringLiteral("Por Municipio")}}},
        {63, QStringLiteral("0103044"), QStringLiteral("RptFrecMorbilidad183ConTipoRangoEdad"), F::Rangos, C::Grupo183, {S::Consulta}, QStringLiteral("Rips_frecmorbcon183tip"), {QStringLiteral("Fecha_Consulta"), QStringLiteral("Tipo_Usuario"), QStringLiteral("Zona"), QStringLiteral("Cod_Municipio"), QStringLiteral("Cod183"), QStringLiteral("Cod_Regional")}, true, true,
         {{QStringLiteral("frecmorbcon183tipRegedad.rpt"),
           QStringLiteral("Frecuencia de la Morbilidad General por Consulta Agrupada a 183 Grupos Según Tipo de Usuario por Regional y Rango de Edad"),
           QStringLiteral("Por Regional")},
          {QStringLiteral("frecmorbcon183tipedad.rpt"),
           QStringLiteral("Frecuencia de la Morbilidad General por Consulta Agrupada a 183 Grupos Según Tipo de Usuario por Regional, Municipio y Rango de Edad"),
           QStringLiteral("Por Municipio")}}},
        {64, QStringLiteral("0103045"), QStringLiteral("RptFrecMorbilidad4ConTipoRangoEdad"), F::Rangos, C::Codigo, {S::Consulta}, QStringLiteral("Rips_frecmorbcon4tip"), {QStringLiteral("FECHA_CONSULTA"), QStringLiteral("TIPO_USUARIO"), QStringLiteral("ZONA"), QStringLiteral("Cod_Dx"), QStringLiteral("COD_MUNICIPIO"), QStringLiteral("COD_REGIONAL")}, true, true,
         {{QStringLiteral("frecmorbcon4tipRegedad.rpt"),
           QStringLiteral("Frecuencia de la Morbilidad General por Consulta Agrupada a 4 Digitos Según Tipo de Usuario por Regional y Rango de Edad"),
           QStringLiteral("Por Regional")},
          {QStringLiteral("frecmorbcon4tipedad.rpt"),
           QStringLiteral("Frecuencia de la Morbilidad General por Consulta Agrupada a 4 Digitos Según Tipo de Usuario por Regional, Municipio y Rango de Edad"),
           QStringLiteral("Por Municipio")}}},
        {65, QStringLiteral("0103046"), QStringLiteral("RptFrecMorbilidad17HosTipo_Con_Edad"), F::Rangos, C::Grupo17, {S::Hospitalizacion}, QStringLiteral("Rips_frecmorbcon17tipHo_y_Reg"), {QStringLiteral("Fecha"), QStringLiteral("Sexo"), QStringLiteral("Tipo_Usuario"), QStringLiteral("Zona"), QStringLiteral("Cod_Municipio"), QStringLiteral("Cod_Regional"), QStringLiteral("Cod17GG")}, false, true,
         {{QStringLiteral("frecmorbcon17tiphoregEdad.rpt"),
           QStringLiteral("Frecuencia de la Morbilidad General por Hospitalización Agrupada a 17 Grupos Según Tipo de Usuario Por Regional y Rango de Edad"),
           QStringLiteral("Por Regional")},
          {QStringLiteral("frecmorbcon17tiphoEdad.rpt"),
           QStringLiteral("Frecuencia de la Morbilidad General por Hospitalización Agrupada a 17 Grupos Según Tipo de Usuario Por Regional, Municipio y Rango de Edad"),
           QStringLiteral("Por Municipio")}}},
        {66, QStringLiteral("0103047"), QStringLiteral("RptFrecMorbilidad183HosTipoRangoEdad"), F::Rangos, C::Grupo183, {S::Hospitalizacion}, QStringLiteral("Rips_frecmorbcon183tipho"), {QStringLiteral("FECHA_INGRESO"), QStringLiteral("ZONA"), QStringLiteral("TIPO_USUARIO"), QStringLiteral("COD_MUNICIPIO"), QStringLiteral("COD183"), QStringLiteral("COD_REGIONAL")}, true, true,
         {{QStringLiteral("frecmorbcon183tiphoRegedad.rpt"),
           QStringLiteral("Frecuencia de la Morbilidad General por Hospitalizacion Agrupada a 183 Grupos Según Tipo de Usuario por Regional y Rango de Edad"),
           QStringLiteral("Por Regional")},
          {QStringLiteral("frecmorbcon183tiphoedad.rpt"),
           QStringLiteral("Frecuencia de la Morbilidad General por Hospitalizacion Agrupada a 183 Grupos Según Tipo de Usuario por Regional, Municipio y Rango de Edad"),
           QStringLiteral("Por Municipio")}}},
        {67, QStringLiteral("0103048"), QStringLiteral("RptFrecMorbilidad4HosTipoRangoEdad"), F::Rangos, C::Codigo, {S::Hospitalizacion}, QStringLiteral("Rips_frecmorbcon4tipho"), {QStringLiteral("FECHA_INGRESO"), QStringLiteral("TIPO_USUARIO"), QStringLiteral("ZONA"), QStringLiteral("Cod_Dx"), QStringLiteral("COD_MUNICIPIO"), QStringLiteral("COD_REGIONAL")}, true, true,
         {{QStringLiteral("frecmorbcon4tiphoRegedad.rpt"),
           QStringLiteral("Frecuencia de la Morbilidad General por Hospitalizacion Agrupada a 4 Digitos Según Tipo de Usuario por Regional y Rango de Edad"),
           QStringLiteral("Por Regional")},
          {QStringLiteral("frecmorbcon4tiphoedad.rpt"),
           QStringLiteral("Frecuencia de la Morbilidad General por Hospitalizacion Agrupada a 4 Digitos Según Tipo de Usuario por Regional, Municipio y Rango de Edad"),
           QStringLiteral("Por Municipio")}}},
        {68, QStringLiteral("0103049"), QStringLiteral("RptFrecMorbilidad17UrgTipo_Con_Edad"), F::Rangos, C::Grupo17, {S::Urgencia}, QStringLiteral("Rips_frecmorbcon17tipUr_y_Reg"), {QStringLiteral("Fecha"), QStringLiteral("Tipo_Usuario"), QStringLiteral("Sexo"), QStringLiteral("Zona"), QStringLiteral("Cod17GG"), QStringLiteral("Cod_Municipio"), QStringLiteral("COD_REGIONAL")}, false, true,
         {{QStringLiteral("frecmorbcon17tipurRegEdad.rpt"),
           QStringLiteral("Frecuencia de la Morbilidad General por Urgencias Agrupada a 17 Grupos Según Tipo de Usuario Por Regional y Rango de Edad"),
           QStringLiteral("Por Regional")},
          {QStringLiteral("frecmorbcon17tipurEdad.rpt"),
           QStringLiteral("Frecuencia de la Morbilidad General por Urgencias Agrupada a 17 Grupos Según Tipo de Usuario Por Regional, Municipio y Rango de Edad"),
           QStringLiteral("Por Municipio")}}},
        {69, QStringLiteral("0103050"), QStringLiteral("RptFrecMorbilidad183UrgTipoRangoEdad"), F::Rangos, C::Grupo183, {S::Urgencia}, QStringLiteral("Rips_frecmorbcon183tipur"), {QStringLiteral("FECHA_INGRESO"), QStringLiteral("TIPO_USUARIO"), QStringLiteral("ZONA"), QStringLiteral("COD_MUNICIPIO"), QStringLiteral("COD183"), QStringLiteral("COD_REGIONAL")}, true, true,
         {{QStringLiteral("frecmorbcon183tipurRegedad.rpt"),
           QStringLiteral("Frecuencia de la Morbilidad General por Urgencias Agrupada a 183 Grupos Según Tipo de Usuario por Regional y Rango de Edad"),
           QStringLiteral("Por Regional")},
          {QStringLiteral("frecmorbcon183tipuredad.rpt"),
           QStringLiteral("Frecuencia de la Morbilidad General por Urgencias Agrupada a 183 Grupos Según Tipo de Usuario por Regional, Municipio y Rango de Edad"),
           QStringLiteral("Por Municipio")}}},
        {70, QStringLiteral("0103051"), QStringLiteral("RptFrecMorbilidad4UrgTipoRangoEdad"), F::Rangos, C::Codigo, {S::Urgencia}, QStringLiteral("Rips_frecmorbcon4tipur"), {QStringLiteral("FECHA_INGRESO"), QStringLiteral("TIPO_USUARIO"), QStringLiteral("ZONA"), QStringLiteral("Cod_Dx"), QStringLiteral("COD_MUNICIPIO"), QStringLiteral("COD_REGIONAL")}, true, true,
         {{QStringLiteral("frecmorbcon4tipurRegedad.rpt"),
           QStringLiteral("Frecuencia de la Morbilidad General por Urgencias Agrupada a 4 Digitos Según Tipo de Usuario por Regional y Rango de Edad"),
           QStringLiteral("Por Regional")},
          {QStringLiteral("frecmorbcon4tipuredad.rpt"),
           QStringLiteral("Frecuencia de la Morbilidad General por Urgencias Agrupada a 4 Digitos Según Tipo de Usuario por Regional, Municipio y Rango de Edad"),
           QStringLiteral("Por Municipio")}}},
        {71, QStringLiteral("0103052"), QStringLiteral("RptFrecMorbilidad17ConUr_Con_Edad"), F::Rangos, C::Grupo17, {S::Consulta, S::Urgencia}, QStringLiteral("Rips_frecmorbconur17"), {QStringLiteral("Fecha"), QStringLiteral("Sexo"), QStringLiteral("Zona"), QStringLiteral("Cod_Municipio"), QStringLiteral("Cod17GG"), QStringLiteral("Cod_Regional"), QStringLiteral("Edad")}, true, false,
         {{QStringLiteral("frecmorbcon17ConUrRegEdad.rpt"),
           QStringLiteral("Frecuencia de la Morbilidad General por Consulta y Urgencias Agrupada a 17 Grupos Por Regional, Sexo, Zona y Rango de Edad"),
           QStringLiteral("Por Regional")},
          {QStringLiteral("frecmorbcon17ConUrEdad.rpt"),
           QStringLiteral("Frecuencia de la Morbilidad General por Consulta y Urgencias Agrupada a 17 Grupos Por Municipios, Sexo, Zona y Rango de Edad"),
           QStringLiteral("Por Municipio")}}},
        {72, QStringLiteral("0103053"), QStringLiteral("RptFrecMorbilidad183ConUrRangoEdad"), F::Rangos, C::Grupo183, {S::Consulta, S::Urgencia}, QStringLiteral("Rips_frecmorbcon183conur"), {QStringLiteral("fecha"), QStringLiteral("Sexo"), QStringLiteral("Zona"), QStringLiteral("Cod_Municipio"), QStringLiteral("Cod183"), QStringLiteral("Cod_Regional")}, true, false,
         {{QStringLiteral("frecmorbcon183ConUrregedad.rpt"),
           QStringLiteral("Frecuencia de la Morbilidad General por Consulta y Urgencia Agrupada a 183 Grupos por Regional, Sexo, Zona  y Rango de Edad"),
           QStringLiteral("Por Regional")},
          {QStringLiteral("frecmorbcon183ConUredad.rpt"),
           QStringLiteral("Frecuencia de la Morbilidad General por Consulta y Urgencia Agrupada a 183 Grupos por Municipios, Sexo, Zona  y Rango de Edad"),
           QStringLiteral("Por Municipio")}}},
        {73, QStringLiteral("0103054"), QStringLiteral("RptFrecMorbilidad4ConUrRangoEdad"), F::Rangos, C::Codigo, {S::Consulta, S::Urgencia}, QStringLiteral("Rips_frecmorbcon4conur"), {QStringLiteral("fecha"), QStringLiteral("Sexo"), QStringLiteral("Zona"), QStringLiteral("Cod_Dx"), QStringLiteral("Cod_Municipio"), QStringLiteral("Cod_Regional")}, true, false,
         {{QStringLiteral("frecmorbcon4ConUrregedad.rpt"),
           QStringLiteral("Frecuencia de la Morbilidad General por Consulta y Urgencia Agrupada a 4 Digitos por Regional, Sexo, Zona  y Rango de Edad"),
           QStringLiteral("Por Regional")},
          {QStringLiteral("frecmorbcon4ConUredad.rpt"),
           QStringLiteral("Frecuencia de la Morbilidad General por Consulta y Urgencia Agrupada a 4 Digitos por Municipios, Sexo, Zona  y Rango de Edad"),
           QStringLiteral("Por Municipio")}}},
        {74, QStringLiteral("0103055"), QStringLiteral("RptFrecMorbilidad17ConTipoConUr_Con_Edad"), F::Rangos, C::Grupo17, {S::Consulta, S::Urgencia}, QStringLiteral("Rips_frecmorbcon17tip"), {QStringLiteral("Fecha"), QStringLiteral("Tipo_Usuario"), QStringLiteral("Sexo"), QStringLiteral("Zona"), QStringLiteral("Cod17GG"), QStringLiteral("Cod_Municipio"), QStringLiteral("Cod_Regional")}, false, true,
         {{QStringLiteral("frecmorbcon17ConUrTipRegEdad.rpt"),
           QStringLiteral("Frecuencia de la Morbilidad General por Consulta y Urgencias Agrupada a 17 Grupos Según Tipo de Usuario Por Regional y Rango de Edad"),
           QStringLiteral("Por Regional")},
          {QStringLiteral("frecmorbcon17ConUrTipEdad.rpt"),
           QStringLiteral("Frecuencia de la Morbilidad General por Consulta y Urgencias Agrupada a 17 Grupos Según Tipo de Usuario Por Regional, Municipio y Rango de Edad"),
           QStringLiteral("Por Municipio")}}},
        {75, QStringLiteral("0103056"), QStringLiteral("RptFrecMorbilidad183ConTipoConUrRangoEdad"), F::Rangos, C::Grupo183, {S::Consulta, S::Urgencia}, QStringLiteral("Rips_frecmorbcon183conurtip"), {QStringLiteral("Fecha"), QStringLiteral("Tipo_Usuario"), QStringLiteral("Zona"), QStringLiteral("Cod_Municipio"), QStringLiteral("Cod183"), QStringLiteral("Cod_Regional")}, true, true,
         {{QStringLiteral("frecmorbcon183ConUrTipregedad.rpt"),
           QStringLiteral("Frecuencia de la Morbilidad General por Consulta y Urgencia Agrupada a 183 Grupos Según Tipo de Usuario por Regional y Rango de Edad"),
           QStringLiteral("Por Regional")},
          {QStringLiteral("frecmorbcon183ConUrTipedad.rpt"),
           QStringLiteral("Frecuencia de la Morbilidad General por Consulta y Urgencia Agrupada a 183 Grupos Según Tipo de Usuario por Municipios y Rango de Edad"),
           QStringLiteral("Por Municipio")}}},
        {76, QStringLiteral("0103057"), QStringLiteral("RptFrecMorbilidad4ConTipoConUrRangoEdad"), F::Rangos, C::Codigo, {S::Consulta, S::Urgencia}, QStringLiteral("Rips_frecmorbcon4conurtip"), {QStringLiteral("fecha"), QStringLiteral("Tipo_Usuario"), QStringLiteral("Zona"), QStringLiteral("Cod_Dx"), QStringLiteral("Cod_Municipio"), QStringLiteral("Cod_Regional")}, true, true,
         {{QStringLiteral("frecmorbcon4ConUrTipregedad.rpt"),
           QStringLiteral("Frecuencia de la Morbilidad General por Consulta y Urgencia Agrupada a 4 Digitos Según Tipo de Usuario por Regional y Rango de Edad"),
           QStringLiteral("Por Regional")},
          {QStringLiteral("frecmorbcon4ConUrTipedad.rpt"),
           QStringLiteral("Frecuencia de la Morbilidad General por Consulta y Urgencia Agrupada a 4 Digitos Según Tipo de Usuario por Regional, Municipio y Rango de Edad"),
           QStringLiteral("Por Municipio")}}},
    };
    // Returned by reference so that miembroCie9 can give out addresses of elements that last as
    // long as the program.
    return miembros;
}

// Searches instead of indexing, because the positions start at 20 and have a gap from 44 to 52.
// Position 53 is the 25th element, for instance, so no fixed offset would serve the whole list.
const MiembroCie9 *miembroCie9(int posicion)
{
    // The loop variable must stay a reference: its address is returned, and the address of a copy
    // would dangle as soon as the loop ended.
    for (const MiembroCie9 &m : miembrosCie9())
        if (m.posicion == posicion)
            return &m;
    // Null covers the gap as well as numbers outside the two runs, so the caller has to test the
    // result before using it.
    return nullptr;
}

// Builds the condition with which the templates select stored records: user type, place,
// institution, sex and period, joined by AND. It changes the form while doing so, since the
// connector stays at " AND " after the first added condition; DespacharReporte resets it after the
// run when no user type is chosen. On entry, the connector must be empty if the user-type formula
// is empty, and must link if it is not.
QString formulaRegistros(ContextoReporteSalud &ctx, const MiembroCie9 &m)
{
    EstadoFormularioSalud &f = ctx.form;
    const FiltrosSalud &filtros = ctx.filtros;
    // Starts from the user-type condition that was stored when the option was chosen. It may be
    // empty, in which case the first condition added below opens the formula.
    QString formula = f.SeleccionTipoUsuario;
    // Puts the current connector before the condition and then sets it for the next one. Starting
    // with everything empty, a municipality and a sex filter give the municipality condition, then
    // " AND ", then the sex condition, without a leading AND and without having to know which
    // filter comes first.
    const auto agregar = [&](const QString &condicion) {
        formula += f.ConectorSeleccion + condicion;
        f.ConectorSeleccion = QStringLiteral(" AND ");
    };
    // The code is compared as text, so the number is padded with zeros to five digits: 5001
    // becomes 05001. Without the padding, municipalities whose code starts with zero would match
    // no record.
    if (filtros.municipio)
        agregar(QStringLiteral(" {Municipio.Cod_Municipio} = ")
                + reporte::LiteralFormula(QStringLiteral("%1").arg(*filtros.municipio, 5, 10, QLatin1Char('0'))));
    // Unlike the municipality, the regional is compared as a number, with neither padding nor
    // quotes. The test is separate from the one above, so when both filters are set, both
    // conditions apply.
    if (filtros.regional)
        agregar(QStringLiteral(" {Municipio.Num_Regional} = ") + QString::number(*filtros.regional));
    // An empty code means all institutions. The condition looks at the current code alone; former
    // codes play no part on this path.
    if (!filtros.institucion.isEmpty())
        agregar(QStringLiteral("({Institucion.Cod_Institucion} = ") + reporte::LiteralFormula(filtros.institucion)
                + u')');
    // Any other value of the filter means both sexes and adds nothing.
    if (filtros.sexo == SexoFiltro::Masculino)
        agregar(QStringLiteral("{Rips_Usuario.Sexo} = 'M'"));
    else if (filtros.sexo == SexoFiltro::Femenino)
        agregar(QStringLiteral("{Rips_Usuario.Sexo} = 'F'"));
    // Enough for this path, since each member of the Registros family has a single source. A
    // member with two sources would have the second one ignored here.
    const S s = m.fuentes.first();
    // The formula names the stored table itself, not the alias C that the SQL queries use, because
    // here the template does the reading.
    const QString campo = u'{' + nombreTablaServicio(s) + u'.' + columnaFecha(s) + u'}';
    // The period is added without the helper, as it is the last part and the connector need not
    // change any more. With no filter at all, the connector is empty and the formula begins with
    // the start date. Both ends are included, so a period of a single day works.
    return formula + f.ConectorSeleccion + fechaFormula(campo, QStringLiteral(" >= "), f.FechaInicioReporte)
           + QStringLiteral(" AND ") + fechaFormula(campo, QStringLiteral(" <= "), f.FechaFinReporte) + u' ';
}

// Builds the query for one source of a work-table member. It returns the text together with the
// values to bind, and it runs nothing itself. It does touch the context, though:
// EncontrarCriterioSeleccion records the filter codes there each time, so a member with two
// sources writes them twice.
reporte::ExpresionSql consultaCie9(ContextoReporteSalud &ctx, const MiembroCie9 &m, ServicioFrecuencia fuente)
{
    // The list follows the member's column order, with the range last. That order must not depend
    // on the source, because LlenarTablaCie9 appends the second query's rows by position.
    QStringList select;
    // Each column keeps the member's own spelling as its alias, which becomes the name in the work
    // table. COD_REGIONAL gives "R.Cod_Regional AS COD_REGIONAL", and Fecha gives
    // "C.Fecha_Consulta AS Fecha" for consultations but "C.Fecha_Ingreso AS Fecha" for
    // emergencies.
    for (const QString &c : m.columnas)
        select << origenColumna(c, fuente) + QStringLiteral(" AS ") + c;
    // The alias E comes with the age-range join. The same test decides whether desde adds that
    // join, so the column and its table appear together or not at all.
    if (m.porRango())
        select << QStringLiteral("E.Rango AS Rango");
    CriterioSql criterio;
    // The four names are given by position as record, user, municipality and institution, and must
    // equal the aliases set in desde. With the default table names the condition would refer to
    // tables that this FROM clause knows under other names.
    criterio.agregar(EncontrarCriterioSeleccion(ctx, tablaCriterio(fuente),
                                                CalificadoresCriterio{QStringLiteral("C"), QStringLiteral("U"),
                                                                      QStringLiteral("M"), QStringLiteral("I")}));
    // Needs both the member's permission and a choice by the user. Once the choice is active, an
    // empty list selects no rows, as criterioLista defines it, instead of dropping the condition.
    if (m.diagnosticosElegidos && ctx.filtros.diagnosticoElegido)
        criterio.agregar(criterioLista(QStringLiteral("D.Cod_Dx"), ctx.form.ListaDiagnosticos));
    // Joins the conditions and their values in the order in which they were added; the
    // placeholders are matched by position, so that order must be kept.
    const reporte::ExpresionSql filtro = criterio.expresion();
    // WHERE can be written without a test because the period conditions are part of every filter.
    // All placeholders are in the filter, so its values are the complete list for the statement.
    return {QStringLiteral("SELECT ") + select.join(QLatin1String(", ")) + QStringLiteral(" FROM ")
                + desde(ctx.db, m, fuente, m.porRango()) + QStringLiteral(" WHERE ") + filtro.sql,
            filtro.valores};
}

// Fills the member's work table and tells whether any row came out. The helper tables for ranges
// and former codes come first because the queries join them. Database errors are not caught here;
// EjecutarReporteCie9 shows them. For a member that does not go by range, the list of ranges is
// not used and may be empty.
bool LlenarTablaCie9(ContextoReporteSalud &ctx, const MiembroCie9 &m, const QList<RangoDias> &rangos)
{
    const Database &db = ctx.db;
    const Dialect &d = db.dialecto();
    // Must run before the first query, whose range join reads what is stored here. It is repeated
    // for each run because the user may have changed the ranges in between.
    if (m.porRango())
        PrepararRangosEdad(db, rangos);
    // Same flag as in desde: the lookup table is created exactly when the query will join it.
    if (m.codigoAnterior)
        prepararCodigosIps(db);
    // The work table lives with the connection: another operator's run of
    // the same report never sees it.
    db.ejecutar(d.borrarTablaSiExiste(m.tabla), {}, kContexto);
    // One pass per source, all into the same table. Nothing separates the rows by origin
    // afterwards, so consultations and emergencies are counted together.
    for (qsizetype i = 0; i < m.fuentes.size(); ++i) {
        // Built inside the loop because the service table, the date column, the diagnosis column
        // and the criterion all change with the source.
        const reporte::ExpresionSql q = consultaCie9(ctx, m, m.fuentes[i]);
        // The first source creates the table, and its SELECT fixes the column names and their
        // order. Later sources insert without a column list, so they must deliver the same columns
        // in the same order; consultaCie9 ensures this by walking the same member list each time.
        if (i == 0)
            d.ejecutarCrearTablaComo(db, m.tabla, q.sql, q.valores, true);
        else
            db.ejecutar(QStringLiteral("INSERT INTO ") + m.tabla + u' ' + q.sql, q.valores, kContexto);
    }
    // Done once, after the last source, so that the engine's view of the table covers all its rows
    // and not just those of the first query.
    d.analizarTabla(db, m.tabla);
    // The count covers all sources together. A member with consultations but no emergencies in the
    // period still counts as having data; false means that none of the sources gave a row.
    return db.escalar(QStringLiteral("SELECT COUNT(*) FROM ") + m.tabla, {}, kContexto).toLongLong() > 0;
}

// Runs one member from start to finish and returns true once its views have been handed to the
// viewer. False means that no view was opened: the ranges were not available, the period and
// filters gave no rows, or the database failed. The Registros path does no count, so it returns
// true even if its formula selects nothing.
bool EjecutarReporteCie9(ContextoReporteSalud &ctx, const MiembroCie9 &m)
{
    // Cleared for every family, so that a work-table member does not carry along the formula of an
    // earlier report over stored records.
    ctx.form.SeleccionReporte.clear();
    if (m.familia == F::Registros) {
        // The templates read the stored records; the formula selects them.
        ctx.form.SeleccionReporte = formulaRegistros(ctx, m);
        // The range text stays empty, because this family has no age ranges. The formula passed is
        // the one just stored in the form, so both stay equal.
        mostrarVistas(ctx, m, ctx.form.SeleccionReporte, QString());
        return true;
    }
    // Stays empty for members that do not go by range; LlenarTablaCie9 then leaves it alone.
    QList<RangoDias> rangos;
    if (m.porRango()) {
        // Asked for before any table is touched, so ranges that cannot be used leave the database
        // as it was. The call receives the message interface and the title, and no further notice
        // is given here when it brings no result.
        const auto r = EncontrarRangosenDias(ctx.rangos, ctx.mensajes, ctx.tituloAplicacion);
        // An absent result ends the run; going on would leave the range join without ranges to
        // match.
        if (!r)
            return false;
        rangos = *r;
    }
    // Covers just the filling of the work table. An exception from the views below is not handled
    // here and goes on to the dispatcher's own handlers.
    try {
        // False is an ordinary outcome, a selection without services, and is told apart from a
        // database failure, which arrives as an exception.
        if (!LlenarTablaCie9(ctx, m, rangos)) {
            // Stopping here spares the user a viewer full of empty pages. The work table stays
            // behind, empty, until the next run drops it.
            ctx.mensajes.mostrar(ctx.tituloAplicacion, kSinRegistros, InterfazMensajes::Icono::Advertencia);
            return false;
        }
    } catch (const DbError &e) {
        // Shown with the critical icon, unlike the warning for an empty selection, and with the
        // message of the error itself. Since it is handled here, it does not reach ManejarError
        // through the dispatcher.
        ctx.mensajes.mostrar(ctx.tituloAplicacion, e.mensaje(), InterfazMensajes::Icono::Critico);
        return false;
    }
    // The selection formula is empty because the work table already holds just the rows that
    // passed the filters; filtering again in the template would be redundant. The range text is
    // built from the same ranges that filled the table and receives the table's name.
    mostrarVistas(ctx, m, QString(), m.porRango() ? HallarFormulaRango(ctx.rangos, m.tabla) : QString());
    // Says that the views were handed over; whether a viewer window opened depends on the optional
    // callback in mostrarVistas.
    return true;
}

} // namespace norvane::salud
