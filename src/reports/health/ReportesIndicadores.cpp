/*
 * Runs six health indicator reports, from the filters in ctx to the viewer. Five of them turn the
 * filters into one SQL condition with bound values, fill a work table with grouped counts, and
 * then open their templates on a selection formula that narrows the rows by territory. The ratio
 * of men to women fills no table and puts its filters into the formula alone. The steps share
 * ctx.form, where SeleccionReporte has to be complete before a template is opened. A rejected age
 * band, an empty count or a database error returns false without showing the viewer.
 */
#include "reports/health/ReportesIndicadores.h"

#include "common/Mensajes.h"
#include "db/Database.h"
#include "db/DbError.h"
#include "db/SqlQuery.h"
#include "reporting/ControlReportes.h"
#include "reporting/Formula.h"
#include "reports/health/CriteriosSalud.h"
#include "reports/health/ReportesDistribucion.h"
#include "reports/health/ReportesFrecuencia.h"
#include "reports/health/TablasIndicadores.h"

namespace norvane::salud {

using reporte::ExpresionSql;

// Month and day carry no leading zero: 5 March 2024 becomes date(2024, 3, 5). An invalid QDate
// yields zero for its parts, so the text would be date(0, 0, 0).
QString FechaFormula(const QDate &fecha)
{
    return QStringLiteral("date(%1, %2, %3)").arg(fecha.year()).arg(fecha.month()).arg(fecha.day());
}

namespace {

// Which filters of the window a count takes, over the aliases S (the service),
// U (Rips_Usuario), I (Institucion) and M (Municipio).
struct Filtros
{
    // Has no default and must be set before criterio runs, because the period conditions are built
    // on it. It goes into the SQL text and is not bound, so it has to be a column name fixed in
    // the code.
    QString fecha;            // S's date column of the period
    bool municipio = true;    // I.Cod_Municipio
    // Needs a statement that joins Municipio as M. The concentration and birth counts have no such
    // join, so they leave this off and apply the regional in the selection formula.
    bool regional = false;    // M.Num_Regional
    bool institucion = true;  // S.Cod_IPS
    bool diagnostico = false; // S.Cod_Dx_Principal
    bool sexo = true;
};

// Conditions and values are added in pairs because the placeholders are positional: the values of
// the result must be bound in the order its text names them. Besides building the condition it
// records the chosen territory and institution in ctx.form, which is why ctx is not const.
ExpresionSql criterio(ContextoReporteSalud &ctx, const Filtros &q, const std::optional<BandaEdad> &banda)
{
    const FiltrosSalud &f = ctx.filtros;
    const Dialect &d = ctx.db.dialecto();
    CriterioSql c;
    c.agregar(criterioTipoUsuario(f.tipoUsuario, QStringLiteral("U.Tipo_Usuario")));
    // The municipality and the regional are tested independently. If both are set, both conditions
    // apply and CodigoFiltro keeps the regional, which is written last.
    if (q.municipio && f.municipio) {
        ctx.form.CodigoFiltro = codigoMunicipio(*f.municipio);
        c.agregar(QStringLiteral("I.Cod_Municipio = ?"), {ctx.form.CodigoFiltro});
    }
    if (q.regional && f.regional) {
        ctx.form.CodigoFiltro = QString::number(*f.regional);
        c.agregar(QStringLiteral("M.Num_Regional = ?"), {*f.regional});
    }
    // The unit is compared together with the number because Edad alone is ambiguous: a band from 1
    // to 4 must not take a 3 recorded in another unit. Without a band, age is not restricted.
    if (banda)
        c.agregar(QStringLiteral("U.Edad >= ? AND U.Edad <= ? AND U.Tipo_Edad = ?"),
                  {banda->desde, banda->hasta, banda->unidad});
    // Takes the first diagnosis of the list and ignores the others. A chosen diagnosis with an
    // empty list adds no condition.
    if (q.diagnostico && f.diagnosticoElegido && !ctx.form.ListaDiagnosticos.isEmpty())
        c.agregar(QStringLiteral("S.Cod_Dx_Principal = ?"), {ctx.form.ListaDiagnosticos.first()});
    if (q.sexo && f.sexo == SexoFiltro::Masculino)
        c.agregar(QStringLiteral("U.Sexo = ?"), {QStringLiteral("M")});
    else if (q.sexo && f.sexo == SexoFiltro::Femenino)
        c.agregar(QStringLiteral("U.Sexo = ?"), {QStringLiteral("F")});
    if (q.institucion && !f.institucion.isEmpty()) {
        ctx.form.CodIpsFiltro = f.institucion;
        c.agregar(QStringLiteral("S.Cod_IPS = ?"), {f.institucion});
    }
    // The period is added whatever the other filters are, and both its first and its last date
    // belong to it.
    c.agregar(QStringLiteral("S.") + q.fecha + QStringLiteral(" >= ?"), {d.valorFecha(ctx.form.FechaInicioReporte)});
    c.agregar(QStringLiteral("S.") + q.fecha + QStringLiteral(" <= ?"), {d.valorFecha(ctx.form.FechaFinReporte)});
    return c.expresion();
}

// A service joined to the user record of its own remission and to its institution.
QString desde(const ContextoReporteSalud &ctx, const char *tabla)
{
    // The text ends in a space so that a caller can append another JOIN directly. The inner join
    // to Institucion drops services whose Cod_IPS is not in that table, so they are missing from
    // every count built on it.
    return QStringLiteral(" FROM ") + QString::fromLatin1(tabla) + QStringLiteral(" S")
           + unirUsuarioDelServicio(ctx.db.dialecto(), QStringLiteral("S"), QStringLiteral("U"))
           + QStringLiteral(" INNER JOIN Institucion I ON I.Cod_Institucion = S.Cod_IPS ");
}

// The origin is a literal, so it adds no value to bind. WHERE is present even for an empty
// condition, which lets callers append their own " AND ..." after it.
QString donde(const ExpresionSql &c)
{
    return QStringLiteral(" WHERE S.Origen_Rips = 'I'") + (c.vacia() ? QString() : QStringLiteral(" AND ") + c.sql);
}

// The formula of the count-table templates: every municipality, or the
// chosen municipality or regional (the regional filters only here).
QString formulaTerritorio(ContextoReporteSalud &ctx, QString formula)
{
    // Each territory condition starts with the connector, so the formula passed in must already
    // hold a condition. Starting from an empty one would give a formula that begins with AND.
    ctx.form.ConectorSeleccion = QStringLiteral(" AND ");
    if (ctx.filtros.municipio) {
        ctx.form.CodigoFiltro = codigoMunicipio(*ctx.filtros.municipio);
        formula += ctx.form.ConectorSeleccion + QStringLiteral(" {Municipio.Cod_Municipio} = ")
                   + reporte::LiteralFormula(ctx.form.CodigoFiltro);
    }
    // The regional is written as a bare number, while the municipality code goes through
    // LiteralFormula as text. With both chosen, a row has to satisfy both.
    if (ctx.filtros.regional) {
        ctx.form.CodigoFiltro = QString::number(*ctx.filtros.regional);
        formula += ctx.form.ConectorSeleccion + QStringLiteral(" {Municipio.Num_Regional} = ") + ctx.form.CodigoFiltro;
    }
    return formula;
}

// --- incidence and prevalence -------------------------------------------------

struct Indicador
{
    // Together with the operator it marks the rows of one report in Rpt_Rips_Indicadores; the
    // delete, the insert and the formula must all use the same code.
    int codigo;
    bool incidencia;
    // Index 0 is the CIE 9A edition, opened in slot 1, and index 1 the CIE 10 edition, opened in
    // slot 2. The titles follow the same order.
    QString plantillas[2];
    QString titulos[2];
};

// Replaces the operator's rows for this indicator, completes them, and opens both editions over
// the same rows. The age band is read first, so a rejected one leaves the stored rows untouched.
bool ejecutarIndicador(ContextoReporteSalud &ctx, const Indicador &ind)
{
    std::optional<BandaEdad> banda;
    if (!LeerBandaEdad(ctx, banda))
        return false;
    ctx.form.SeleccionReporte.clear();
    // The population is that of the year in which the period ends: a period from November 2023 to
    // February 2024 uses 2024.
    const QString ano = QString::number(ctx.form.FechaFinReporte.year());
    // Incidence: confirmed new diagnoses, territory in the count; prevalence:
    // new and repeated, territory only in the formula.
    Filtros q;
    q.fecha = QStringLiteral("Fecha_Consulta");
    q.municipio = ind.incidencia;
    q.regional = ind.incidencia;
    const ExpresionSql c = criterio(ctx, q, banda);
    // The population subquery yields one row per municipality, so joining it does not multiply
    // COUNT(*). MAX only satisfies the GROUP BY, as the value is the same throughout a group. A
    // municipality without population for the year stays in the count with 0.
    const QString sql =
        QStringLiteral("INSERT INTO Rpt_Rips_Indicadores (Cod_Reporte, Cod_Usuario, Cod_Municipio, Edad, Sexo, Zona, "
                       "Tipo_Edad, Fecha_Inicial, Fecha_Final, Numerador, Poblacion, Cod_Dx, TotalReg, TotalDepto, Cod_IPS) "
                       "SELECT ?, ?, I.Cod_Municipio, U.Edad, U.Sexo, U.Zona, U.Tipo_Edad, ?, ?, COUNT(*), "
                       "COALESCE(MAX(P.Poblacion), 0), S.Cod_Dx_Principal, 0, 0, S.Cod_IPS")
        + desde(ctx, "Rips_Consulta")
        + (ind.incidencia ? QStringLiteral("INNER JOIN Municipio M ON M.Cod_Municipio = I.Cod_Municipio ") : QString())
        + QStringLiteral("LEFT JOIN (SELECT Cod_Municipio, SUM(COALESCE(Hombre_Urbana, 0) + COALESCE(Hombre_Rural, 0) "
                         "+ COALESCE(Mujer_Urbana, 0) + COALESCE(Mujer_Rural, 0)) AS Poblacion FROM PoblacionDANE "
                         "WHERE Ano = ? GROUP BY Cod_Municipio) P ON P.Cod_Municipio = I.Cod_Municipio")
        + donde(c)
        + (ind.incidencia ? QStringLiteral(" AND S.Tipo_Dx_Principal = 2") : QStringLiteral(" AND S.Tipo_Dx_Principal IN (2, 3)"))
        + QStringLiteral(" GROUP BY I.Cod_Municipio, S.Cod_IPS, S.Cod_Dx_Principal, U.Edad, U.Sexo, U.Zona, U.Tipo_Edad");
    const Dialect &d = ctx.db.dialecto();
    try {
        // Deletes by report code and operator, so the rows of other operators and of the other
        // indicator remain. Without it, a second run would add its rows to those of the first.
        ctx.db.ejecutar(QStringLiteral("DELETE FROM Rpt_Rips_Indicadores WHERE Cod_Reporte = ? AND Cod_Usuario = ?"),
                        {ind.codigo, ctx.operador}, "indicador");
        SqlQuery ins(ctx.db, sql, "indicador");
        // The order follows the text of the statement: the code, the operator and the two dates in
        // the SELECT list, the year in the population subquery, and last the values of the WHERE.
        ins.bindTodos({ind.codigo, ctx.operador, d.valorFecha(ctx.form.FechaInicioReporte),
                       d.valorFecha(ctx.form.FechaFinReporte), ano.toInt()})
            .bindTodos(c.valores)
            .exec();
        const int filas = ins.filasAfectadas();
        ins.terminar();
        if (filas < 1) {
            AvisarSinRegistros(ctx);
            return false;
        }
        // Has to follow the insert, which writes TotalReg and TotalDepto as 0.
        ActualizaTotalRegional(ctx.db, ctx.operador, ind.codigo, ano);
        d.analizarTabla(ctx.db, QStringLiteral("Rpt_Rips_Indicadores"));
    } catch (const DbError &e) {
        AvisarFallaBase(ctx, e);
        return false;
    }

    // The table holds rows of several operators and reports, so the formula must name both keys
    // before the territory is added.
    QString formula = QStringLiteral("{Rpt_Rips_Indicadores.Cod_Usuario} = ") + reporte::LiteralFormula(ctx.operador)
                      + QStringLiteral(" AND {Rpt_Rips_Indicadores.Cod_Reporte} = ") + QString::number(ind.codigo);
    ctx.form.SeleccionReporte = formulaTerritorio(ctx, formula);
    if (ind.incidencia)
        EstadoSalud(ctx, QStringLiteral("Escribiendo en Dispositivo..."));
    // Opened before the diagnosis is appended to SeleccionReporte, so the order of the two
    // openings matters. Slots count from 1 but buttons from 0: slot 1 goes with button 0.
    AbrirPlantillaSalud(ctx, 1, ind.plantillas[0], ind.titulos[0], ctx.form.TextoSeleccion);
    ctx.control.setTextoBoton(0, QStringLiteral("CIE 9A"));
    // Only the CIE 10 edition keeps to the chosen diagnosis.
    if (ctx.filtros.diagnosticoElegido && !ctx.form.ListaDiagnosticos.isEmpty())
        ctx.form.SeleccionReporte += (ind.incidencia ? QStringLiteral(" AND {Rpt_Rips_Indicadores.Cod_Dx} = ")
                                                     : QStringLiteral(" AND {Diagnostico.Cod_Dx} = "))
                                     + reporte::LiteralFormula(ctx.form.ListaDiagnosticos.first());
    AbrirPlantillaSalud(ctx, 2, ind.plantillas[1], ind.titulos[1], ctx.form.TextoSeleccion);
    ctx.control.setTextoBoton(1, QStringLiteral("CIE 10"));
    MostrarVisorSalud(ctx);
    return true;
}

// --- the count table ------------------------------------------------------------

Columna col(const char *nombre, TipoColumna tipo, int longitud = 0)
{
    return Columna{QString::fromLatin1(nombre), tipo, longitud};
}

// Runs the count table, then opens its one template with the territory formula.
bool ejecutarConteo(ContextoReporteSalud &ctx, const TablaConteo &t, const QString &archivo, const QString &titulo)
{
    // A count below 1 and a database error both end here, before the formula is built or a
    // template opened.
    try {
        if (LlenarTablaConteo(ctx.db, t) < 1) {
            AvisarSinRegistros(ctx);
            return false;
        }
    } catch (const DbError &e) {
        AvisarFallaBase(ctx, e);
        return false;
    }
    // The first condition accepts every municipality code that sorts after '0' as text, such as
    // '05001', and gives the territory conditions something to follow.
    ctx.form.SeleccionReporte = formulaTerritorio(ctx, QStringLiteral("{Municipio.Cod_Municipio} > '0'"));
    AbrirPlantillaSalud(ctx, 1, archivo, titulo, ctx.form.TextoSeleccion);
    MostrarVisorSalud(ctx);
    return true;
}

} // namespace

bool RptIndIncidencia(ContextoReporteSalud &ctx)
{
    return ejecutarIndicador(
        ctx, {kCodigoIncidencia,
              true,
              {QStringLiteral("prop_Incidencia.rpt"), QStringLiteral("prop_IncidenciaCIE10.rpt")},
              {QStringLiteral("Proporción de Incidenica de Evento Específico de Interés En Salud Pública (CIE 9A)"),
               QStringLiteral("Proporción de Incidencia de Evento Específico de Interés En Salud Pública (CIE 10)")}});
}

// The diagnosis type is not part of the grouping, so new and repeated cases share a row: 4 of type
// 2 and 6 of type 3 in one group give a Numerador of 10, where incidence would give 4.
bool RptIndPrevalencia(ContextoReporteSalud &ctx)
{
    return ejecutarIndicador(
        ctx, {kCodigoPrevalencia,
              false,
              {QStringLiteral("prop_Prevalencia.rpt"), QStringLiteral("prop_PrevalenciaCIE10.rpt")},
              {QStringLiteral("Proporción de Prevalencia de Evento Específico de Interés En Salud Pública (CIE 9A)"),
               QStringLiteral("Proporción de Prevalencia de Evento Específico de Interés En Salud Pública (CIE 10)")}});
}

// Counts nothing beforehand, so it has no check for an empty result and shows the viewer in any
// case.
bool RptIndRazonHombreMujer(ContextoReporteSalud &ctx)
{
    // The user type, the municipality or regional and the period.
    PoliticaFormula p;
    p.campoPeriodo = QStringLiteral("Rips_Consulta.Fecha_Consulta");
    p.campoInstitucion = QStringLiteral("Rips_Consulta.Cod_IPS");
    FiltrosSalud &f = ctx.filtros;
    // FormulaDistribucion receives the whole ctx, so the filters this report ignores, such as sex
    // and institution, are cleared in place through the reference f. The copy puts them back right
    // after the formula is built.
    const FiltrosSalud leidos = f;
    f = FiltrosSalud{};
    f.municipio = leidos.municipio;
    f.regional = leidos.regional;
    f.tipoUsuario = leidos.tipoUsuario;
    const std::optional<QString> formula = FormulaDistribucion(ctx, p);
    f = leidos;
    ctx.form.SeleccionReporte = *formula;
    EstadoSalud(ctx, QStringLiteral("Escribiendo en Dispositivo..."));
    AbrirPlantillaSalud(ctx, 1, QStringLiteral("RazonHm.rpt"), QStringLiteral("Razón Hombre - Mujer Por Causa (CIE 9A)"),
          ctx.form.TextoSeleccion);
    ctx.control.setTextoBoton(0, QStringLiteral("CIE 9A"));
    AbrirPlantillaSalud(ctx, 2, QStringLiteral("RazonHmCIE10.rpt"), QStringLiteral("Razón Hombre - Mujer Por Causa (CIE 10)"),
          ctx.form.TextoSeleccion);
    ctx.control.setTextoBoton(1, QStringLiteral("CIE 10"));
    MostrarVisorSalud(ctx);
    return true;
}

// The rows come from the procedures classified 'P'; an update then adds the total of all
// procedures. A municipality and institution without any 'P' procedure has no row, so its total
// appears nowhere.
bool RptIndConcentracion(ContextoReporteSalud &ctx)
{
    std::optional<BandaEdad> banda;
    if (!LeerBandaEdad(ctx, banda))
        return false;
    ctx.form.SeleccionReporte.clear();
    Filtros q;
    q.fecha = QStringLiteral("Fecha_Procedimiento");
    q.diagnostico = true;
    const ExpresionSql c = criterio(ctx, q, banda);
    TablaConteo t;
    // The template reads them with the meanings they have here: Denominador
    // the procedures classified 'P', Numerador all procedures.
    t.columnas = {col("Denominador", TipoColumna::EnteroLargo), col("Numerador", TipoColumna::EnteroLargo),
                  col("Cod_IPS", TipoColumna::Texto, 15),       col("Zona", TipoColumna::Texto, 1),
                  col("Edad", TipoColumna::Entero),             col("Tipo_Edad", TipoColumna::Entero),
                  col("Sexo", TipoColumna::Texto, 1),           col("Municipio", TipoColumna::Texto, 5)};
    // The SELECT list must match the order of t.columnas, where Denominador comes first. The date
    // is grouped but not selected: 3 procedures on one day and 2 on the next, alike in the rest,
    // give two rows with 3 and 2.
    t.primerConteo = {QStringLiteral("SELECT COUNT(*), 0, S.Cod_IPS, U.Zona, U.Edad, U.Tipo_Edad, U.Sexo, I.Cod_Municipio")
                          + desde(ctx, "Rips_Procedimiento")
                          + QStringLiteral("INNER JOIN Tipo_CupsRips K ON K.Cod_Cups = S.Cod_Procedimiento") + donde(c)
                          + QStringLiteral(" AND K.Tipo_Parametro = 'P' GROUP BY S.Fecha_Procedimiento, U.Zona, U.Edad, "
                                           "U.Tipo_Edad, U.Sexo, I.Cod_Municipio, S.Cod_IPS"),
                      c.valores};
    // The total is per municipality and institution and is repeated on each of their rows. If a
    // pair has 12 procedures and four rows, each row holds 12, so adding Numerador across rows
    // would overcount.
    t.actualizaciones << ExpresionSql{
        QStringLiteral("UPDATE Rips_Concentracion SET Numerador = N.Total FROM (SELECT I.Cod_Municipio AS Mun, "
                       "S.Cod_IPS AS Ips, COUNT(*) AS Total")
            + desde(ctx, "Rips_Procedimiento") + donde(c)
            + QStringLiteral(" GROUP BY I.Cod_Municipio, S.Cod_IPS) N WHERE Rips_Concentracion.Municipio = N.Mun "
                             "AND Rips_Concentracion.Cod_IPS = N.Ips"),
        c.valores};
    return ejecutarConteo(ctx, t, QStringLiteral("prop_Concentracion.rpt"),
                          QStringLiteral("Proporción de Concentración de Atenciones"));
}

bool RptIndPartos(ContextoReporteSalud &ctx)
{
    std::optional<BandaEdad> banda;
    if (!LeerBandaEdad(ctx, banda))
        return false;
    ctx.form.SeleccionReporte.clear();
    Filtros q;
    q.fecha = QStringLiteral("Fecha_Procedimiento");
    const ExpresionSql c = criterio(ctx, q, banda);
    TablaConteo t;
    // Numerador comes first here, the reverse of the concentration table, so the count of the
    // first SELECT lands in Numerador.
    t.columnas = {col("Numerador", TipoColumna::EnteroLargo), col("Denominador", TipoColumna::EnteroLargo),
                  col("Zona", TipoColumna::Texto, 1),           col("Edad", TipoColumna::Entero),
                  col("Tipo_Edad", TipoColumna::Entero),        col("Sexo", TipoColumna::Texto, 1),
                  col("Municipio", TipoColumna::Texto, 5)};
    // Both statements use this same source and condition, so numerator and denominator cover the
    // same period, people and institutions and differ only in the groups they take.
    const QString clasificados = desde(ctx, "Rips_Procedimiento")
                                 + QStringLiteral("INNER JOIN Tipo_DxRips X ON X.Cod_Dx = S.Cod_Procedimiento") + donde(c);
    // The code and the institution are grouped but not selected, so several rows may look alike;
    // each stands for a separate count.
    t.primerConteo = {QStringLiteral("SELECT COUNT(*), 0, U.Zona, U.Edad, U.Tipo_Edad, U.Sexo, I.Cod_Municipio") + clasificados
                          + QStringLiteral(" AND X.Tipo_Grupo = '7' GROUP BY U.Edad, U.Tipo_Edad, U.Zona, U.Sexo, "
                                           "X.Cod_Dx, I.Cod_Municipio, S.Cod_IPS"),
                      c.valores};
    // The denominator includes the numerator's own group: 3 of '5', 2 of '6' and 15 of '7' in a
    // municipality give 20 on each of its rows. The match is by municipality alone, as this table
    // has no institution column.
    t.actualizaciones << ExpresionSql{
        QStringLiteral("UPDATE Rips_Concentracion SET Denominador = N.Total FROM (SELECT I.Cod_Municipio AS Mun, "
                       "COUNT(*) AS Total")
            + clasificados
            + QStringLiteral(" AND X.Tipo_Grupo IN ('5', '6', '7') GROUP BY I.Cod_Municipio) N "
                             "WHERE Rips_Concentracion.Municipio = N.Mun"),
        c.valores};
    return ejecutarConteo(ctx, t, QStringLiteral("prop_Partos.rpt"),
                          QStringLiteral("Distribución de Partos Según Presentación"));
}

bool RptIndEgresos(ContextoReporteSalud &ctx)
{
    ctx.form.SeleccionReporte.clear();
    // The sex and age panel is cleared for this report; the institution
    // restricts each statement through its own service table.
    Filtros q;
    q.sexo = false;
    q.fecha = QStringLiteral("Fecha_Consulta");
    // The three conditions differ only in the date column, so q is changed and reused. Each must
    // be built before the next date is assigned.
    const ExpresionSql c = criterio(ctx, q, std::nullopt);
    q.fecha = QStringLiteral("Fecha_Salida_Obs");
    const ExpresionSql cu = criterio(ctx, q, std::nullopt);
    q.fecha = QStringLiteral("Fecha_Egreso");
    const ExpresionSql ch = criterio(ctx, q, std::nullopt);

    TablaConteo t;
    t.columnas = {col("Numerador", TipoColumna::EnteroLargo),  col("Denominador", TipoColumna::EnteroLargo),
                  col("Cod_IPS", TipoColumna::Texto, 15),        col("TotalMpio", TipoColumna::EnteroLargo),
                  col("Regional", TipoColumna::Entero),          col("TotalRegional", TipoColumna::EnteroLargo),
                  col("TotalDpto", TipoColumna::EnteroLargo),    col("Zona", TipoColumna::Texto, 1),
                  col("Edad", TipoColumna::Entero),              col("Tipo_Edad", TipoColumna::Entero),
                  col("Sexo", TipoColumna::Texto, 1),            col("Municipio", TipoColumna::Texto, 5)};
    // Every row knows its regional from the start.
    t.primerConteo = {QStringLiteral("SELECT COUNT(*), 0, S.Cod_IPS, 0, COALESCE(M.Num_Regional, 0), 0, 0, U.Zona, U.Edad, "
                                     "U.Tipo_Edad, U.Sexo, I.Cod_Municipio")
                          + desde(ctx, "Rips_Consulta")
                          + QStringLiteral("LEFT JOIN Municipio M ON M.Cod_Municipio = I.Cod_Municipio") + donde(c)
                          + QStringLiteral(" GROUP BY S.Fecha_Consulta, U.Zona, U.Edad, U.Tipo_Edad, U.Sexo, "
                                           "I.Cod_Municipio, S.Cod_IPS, M.Num_Regional"),
                      c.valores};
    // Exits from emergency observation and hospital discharges of the period.
    const QString egresos =
        QStringLiteral("(SELECT S.Cod_IPS AS Ips, I.Cod_Municipio AS Mun, M.Num_Regional AS Reg")
        + desde(ctx, "Rips_Urgencia") + QStringLiteral("LEFT JOIN Municipio M ON M.Cod_Municipio = I.Cod_Municipio") + donde(cu)
        + QStringLiteral(" UNION ALL SELECT S.Cod_IPS, I.Cod_Municipio, M.Num_Regional") + desde(ctx, "Rips_Hospitalizacion")
        + QStringLiteral("LEFT JOIN Municipio M ON M.Cod_Municipio = I.Cod_Municipio") + donde(ch)
        + QStringLiteral(") E");
    // The values of the emergency part precede those of the hospital part, as in the text of
    // egresos. Each update contains that text once and so binds this list once. UNION ALL matters
    // there: its rows carry no identifier, and UNION would merge separate exits of one
    // institution.
    const QVariantList valoresEgresos = cu.valores + ch.valores;
    // The same exits are totalled at four levels. With 3 and 5 exits in two institutions of one
    // municipality and 2 elsewhere in its regional, the rows of the first get Denominador 3,
    // TotalMpio 8 and TotalRegional 10. TotalDpto takes all exits that pass the filters, so with a
    // municipality chosen it equals TotalMpio.
    t.actualizaciones
        << ExpresionSql{QStringLiteral("UPDATE Rips_Concentracion SET Denominador = N.Total FROM (SELECT Mun, Ips, "
                                       "COUNT(*) AS Total FROM ")
                            + egresos
                            + QStringLiteral(" GROUP BY Mun, Ips) N WHERE Rips_Concentracion.Municipio = N.Mun "
                                             "AND Rips_Concentracion.Cod_IPS = N.Ips"),
                        valoresEgresos}
        << ExpresionSql{QStringLiteral("UPDATE Rips_Concentracion SET TotalMpio = N.Total FROM (SELECT Mun, COUNT(*) AS "
                                       "Total FROM ")
                            + egresos + QStringLiteral(" GROUP BY Mun) N WHERE Rips_Concentracion.Municipio = N.Mun"),
                        valoresEgresos}
        << ExpresionSql{QStringLiteral("UPDATE Rips_Concentracion SET TotalRegional = N.Total FROM (SELECT Reg, COUNT(*) "
                                       "AS Total FROM ")
                            + egresos
                            + QStringLiteral(" WHERE Reg IS NOT NULL GROUP BY Reg) N WHERE Rips_Concentracion.Regional = N.Reg"),
                        valoresEgresos}
        << ExpresionSql{QStringLiteral("UPDATE Rips_Concentracion SET TotalDpto = (SELECT COUNT(*) FROM ") + egresos
                            + u')',
                        valoresEgresos};
    return ejecutarConteo(ctx, t, QStringLiteral("prop_Egreso.rpt"),
                          QStringLiteral("Proporción de Consulta - Egresos por Municipio"));
}

} // namespace norvane::salud
