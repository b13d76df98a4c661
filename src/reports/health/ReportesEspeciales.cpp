/*
 * Builds the work tables of several health reports on the current connection and opens the viewer
 * over them. Except for the frequency by age range, which is handed whole to the shared CIE-9
 * runner, a report passes its building steps, its counted tables and its views to one local
 * runner. That runner executes the steps, warns when the counted tables are empty, and only then
 * loads the templates. The form in the context is shared state: the steps must leave its selection
 * formula ready, because the viewer reads it afterwards. Work tables are dropped and created again
 * on each run, so a run replaces the rows of the one before.
 */
#include "reports/health/ReportesEspeciales.h"

#include "common/Mensajes.h"
#include "db/Database.h"
#include "db/DbError.h"
#include "reporting/ControlReportes.h"
#include "reporting/Formula.h"
#include "reports/health/CriteriosSalud.h"
#include "reports/health/FrecuenciaCie9.h"
#include "reports/health/ReportesFrecuencia.h"

#include <functional>

namespace norvane::salud {

namespace {

const char *const kContexto = "reportes especiales de salud";
// Holds the age ranges of the form in days. Both mortality reports fill it through prepararRangos
// and join it as E, so that one statement covers all ranges.
const QString kRangos = QStringLiteral("Tmp_Rangos_Especiales");

// One viewer slot: template, title and button caption (none for a lone slot).
struct Vista
{
    // File name alone; abrirVisor puts the "Reportes\" folder before it.
    QString plantilla;
    QString titulo;
    // When empty, abrirVisor leaves the caption of the slot's button as it was.
    QString boton;
};

// Drops the connection's own copy of a work table and creates it empty.
void recrear(const Database &db, const QString &tabla, const QString &columnas)
{
    // The drop comes first because a table left by an earlier run on the same connection would
    // make the creation fail. Whatever that table held is lost, so a step must not recreate a
    // table that a later step still reads.
    const Dialect &d = db.dialecto();
    db.ejecutar(d.borrarTablaSiExiste(tabla), {}, kContexto);
    db.ejecutar(d.crearTablaTemporal(tabla, columnas), {}, kContexto);
}

// Asks for one row at most instead of counting them all: a valid scalar means that a row came
// back, an invalid one that the table is empty.
bool tieneFilas(const Database &db, const QString &tabla)
{
    return db.escalar(db.dialecto().limitar(QStringLiteral("SELECT 1 FROM ") + tabla, 1), {}, kContexto).isValid();
}

// Loads the slots in order with the form's titles and dates, captions their
// buttons and shows the viewer.
bool abrirVisor(ContextoReporteSalud &ctx, const QList<Vista> &vistas, const QString &tituloRango)
{
    // Slots are numbered from 1 and buttons from 0, so the first view loads slot 1 and captions
    // button 0. The form's file and title are overwritten at each turn and end up holding those of
    // the last view, while the selection formula is the same for all of them.
    for (int i = 0; i < vistas.size(); ++i) {
        const Vista &v = vistas[i];
        ctx.form.ArchivoReporte = v.plantilla;
        ctx.form.TituloReporte = v.titulo;
        reporte::CargarReporteEnVisor(ctx.control, i + 1, ctx.form.SeleccionReporte,
                                      QStringLiteral("Reportes\\") + ctx.form.ArchivoReporte, ctx.form.TituloReporte,
                                      ctx.form.TituloEntidad, ctx.form.TextoSeleccion, ctx.form.FechaInicioTexto,
                                      ctx.form.FechaFinTexto, tituloRango, QString());
        if (!v.boton.isEmpty())
            ctx.control.setTextoBoton(i, v.boton);
    }
    // The callback is optional: without one the slots stay loaded in the control and the result is
    // still true.
    if (ctx.mostrarVisor)
        ctx.mostrarVisor(ctx.control);
    return true;
}

// What every builder does: its statements, then, when it counts, the
// warning unless one of the tables has a row, then the views. A database
// error is shown and ends the run without viewer.
bool ejecutar(ContextoReporteSalud &ctx, const std::function<void()> &pasos, const QStringList &tablasContadas,
              const QList<Vista> &vistas, const QString &tituloRango = {})
{
    // An empty list means that the report doesn't count, so it starts as if rows had been found
    // and the warning can't appear.
    bool filas = tablasContadas.isEmpty();
    try {
        // The steps and the counts share the try block, so a DbError in either one is reported in
        // the same way. Other exceptions pass through to the caller.
        pasos();
        for (const QString &t : tablasContadas)
            filas = filas || tieneFilas(ctx.db, t);
    } catch (const DbError &e) {
        ctx.mensajes.mostrar(ctx.tituloAplicacion, e.mensaje(), InterfazMensajes::Icono::Critico);
        return false;
    }
    // One table with rows is enough. With two counted tables, the first empty and the second
    // filled, the views still open.
    if (!filas) {
        ctx.mensajes.mostrar(ctx.tituloAplicacion, kSinRegistros, InterfazMensajes::Icono::Advertencia);
        return false;
    }
    return abrirVisor(ctx, vistas, tituloRango);
}

// Start and end of the period, in that order, for statements that compare a date with ">= ? AND <=
// ?". Both ends are included. Values are bound by position, so a statement with other placeholders
// before the dates must put their values in front of this list.
QVariantList periodo(const ContextoReporteSalud &ctx)
{
    const Dialect &d = ctx.db.dialecto();
    return {d.valorFecha(ctx.form.FechaInicioReporte), d.valorFecha(ctx.form.FechaFinReporte)};
}

// The department and municipality codes of a user row, as one code.
QString residencia(const Database &db, const QString &alias)
{
    // Department "05" and municipality "001" give "05001", the five-character form in which the
    // work tables and Municipio.Cod_Municipio hold the code.
    return db.dialecto().concatenar({alias + QStringLiteral(".Cod_Departamento"), alias + QStringLiteral(".Cod_Municipio")});
}

// A service row and the user row of its own remission.
QString unirUsuario(const QString &servicio, const QString &usuario, const QString &tipo = QStringLiteral("Tipo_Documento"),
                    const QString &numero = QStringLiteral("Num_Documento"))
{
    // Returns only the condition; the caller writes the JOIN and ON before it. The remission is
    // part of the key because a person can have a user row in several remissions: matching by
    // document alone would count one service once for each of them.
    return servicio + QStringLiteral(".Remision = ") + usuario + QStringLiteral(".Remision AND ") + servicio + u'.' + tipo
           + QStringLiteral(" = ") + usuario + QStringLiteral(".Tipo_Documento AND ") + servicio + u'.' + numero
           + QStringLiteral(" = ") + usuario + QStringLiteral(".Num_Documento");
}

// Turns Edad into days by its unit: 1 multiplies by 365.25, 2 by 30, and any other unit is taken
// as days already. An age of 2 with unit 1 gives 730.5, with unit 2 it gives 60. The result may
// have decimals, while the range limits are whole numbers.
QString edadEnDias(const QString &u)
{
    return QStringLiteral("(CASE ") + u + QStringLiteral(".Tipo_Edad WHEN 1 THEN ") + u + QStringLiteral(".Edad * 365.25 WHEN 2 THEN ")
           + u + QStringLiteral(".Edad * 30 ELSE ") + u + QStringLiteral(".Edad END)");
}

// The fragment begins with AND, so the statement must already have a WHERE with a condition in it.
// An empty criterion adds nothing. The caller still has to bind the criterion's values itself.
QString donde(const reporte::ExpresionSql &criterio)
{
    return criterio.vacia() ? QString() : QStringLiteral(" AND ") + criterio.sql;
}

// ---------------------------------------------------------------- demand

void construirDemanda(ContextoReporteSalud &ctx)
{
    // Rpt_Demanda receives partial rows from three statements, each filling its own counts and
    // writing 0 in the rest; the last step adds them up by institution and municipality. Partial
    // rows (0, 10, 0, 0), (4, 0, 1, 0) and (0, 0, 0, 3) of one pair end as 4, 10, 1 and 3.
    const Database &db = ctx.db;
    const Dialect &d = db.dialecto();
    const QVariantList fechas = periodo(ctx);
    const QString texto2 = d.tipoTexto(2);
    // Column layout common to both person tables. Its order must match the SELECT DISTINCT of
    // personas, which inserts without naming columns.
    const QString usuarios = QStringLiteral("Remision ") + d.tipoTexto(30) + QStringLiteral(", Num_Documento ")
                             + d.tipoTexto(20) + QStringLiteral(", Tipo_Documento ") + texto2
                             + QStringLiteral(", Cod_Departamento ") + texto2 + QStringLiteral(", Cod_Municipio ")
                             + d.tipoTexto(3);
    // Every SELECT appended to this must give institution, municipality and then the four counts
    // in exactly this order; two counts swapped would still run and land under the wrong heading.
    const QString insertarDemanda = QStringLiteral(
        "INSERT INTO Rpt_Demanda (Cod_Institucion, Cod_Municipio, Vez_Consulta, Total_Consulta, Vez_Urgencia, "
        "Total_Urgencia) ");
    // The persons who had a service of the period, each with the user row of
    // the remission that brought the service.
    auto personas = [&](const QString &tabla, const QString &servicio, const QString &fecha) {
        // DISTINCT reduces the several services that a person had under one remission to a single
        // row. Repeated rows would make the joins below count each service once per copy.
        recrear(db, tabla, usuarios);
        db.ejecutar(QStringLiteral("INSERT INTO ") + tabla
                        + QStringLiteral(" SELECT DISTINCT U.Remision, U.Num_Documento, U.Tipo_Documento, "
                                         "U.Cod_Departamento, U.Cod_Municipio FROM ")
                        + servicio + QStringLiteral(" C") + unirUsuarioDelServicio(d, QStringLiteral("C"), QStringLiteral("U"))
                        + QStringLiteral(" WHERE C.") + fecha + QStringLiteral(" >= ? AND C.") + fecha + QStringLiteral(" <= ?"),
                    fechas, kContexto);
        // The counts below walk the period's services by date and find each
        // one's person here by key. Without the index SQLite walks these
        // persons instead, and readies its look-up by reading every stored
        // service, every year's. A period that holds every stored date is
        // better read that way than entry by entry through the date index,
        // which a planner without the dates' distribution (SQLite) would take.
        const bool todas = db.escalar(QStringLiteral("SELECT 1 WHERE (SELECT MIN(") + fecha + QStringLiteral(") FROM ")
                                          + servicio + QStringLiteral(") >= ? AND (SELECT MAX(") + fecha
                                          + QStringLiteral(") FROM ") + servicio + QStringLiteral(") <= ?"),
                                      fechas, kContexto)
                                .isValid();
        // The query gives a row only when the earliest and the latest stored dates both fall
        // inside the period. With an empty service table both are NULL, no row comes back, and the
        // index is created.
        if (!todas)
            db.ejecutar(QStringLiteral("CREATE INDEX IX_") + tabla + QStringLiteral(" ON ") + tabla
                            + QStringLiteral(" (Remision, Tipo_Documento, Num_Documento)"),
                        {}, kContexto);
        d.analizarTabla(db, tabla);
    };

    // This table serves two statements, the total of consultations and the listed ones, so it has
    // to stay untouched until both have run.
    personas(QStringLiteral("Rips_Usuario_tmp"), QStringLiteral("Rips_Consulta"), QStringLiteral("Fecha_Consulta"));
    recrear(db, QStringLiteral("Rpt_Demanda"),
            QStringLiteral("Cod_Institucion ") + d.tipoTexto(15) + QStringLiteral(" NOT NULL, Cod_Municipio ")
                + d.tipoTexto(5) + QStringLiteral(" NULL, Vez_Consulta INTEGER NOT NULL, Total_Consulta INTEGER NULL, "
                                                  "Vez_Urgencia INTEGER NOT NULL, Total_Urgencia INTEGER NOT NULL"));
    // The same text goes into the SELECT and the GROUP BY of each statement; the two must stay
    // identical for the grouping to be valid.
    const QString origen = residencia(db, QStringLiteral("U"));
    // Fills Total_Consulta with the period's consultations whatever their code. Those without a
    // matching user row drop out through the inner join.
    db.ejecutar(insertarDemanda + QStringLiteral("SELECT C.Cod_IPS, ") + origen
                    + QStringLiteral(", 0, COUNT(1), 0, 0 FROM Rips_Consulta C INNER JOIN Rips_Usuario_tmp U ON ")
                    + unirUsuario(QStringLiteral("C"), QStringLiteral("U"))
                    + QStringLiteral(" WHERE C.Fecha_Consulta >= ? AND C.Fecha_Consulta <= ? GROUP BY C.Cod_IPS, ")
                    + origen,
                fechas, kContexto);

    // The consultations whose code the office lists as a consultation, first
    // as first-time ones; those that share person, institution and invoice
    // with an emergency, of any date, become emergency consultations.
    recrear(db, QStringLiteral("Rips_Consulta_tmp"),
            QStringLiteral("Num_Documento ") + d.tipoTexto(20) + QStringLiteral(" NOT NULL, Tipo_Documento ") + texto2
                + QStringLiteral(" NOT NULL, Cod_Municipio ") + d.tipoTexto(5) + QStringLiteral(" NULL, Cod_Ips ")
                + d.tipoTexto(15) + QStringLiteral(" NOT NULL, Num_Factura ") + d.tipoTexto(20)
                + QStringLiteral(" NULL, TipoServicio ") + d.tipoTexto(1) + QStringLiteral(" NOT NULL"));
    // EXISTS, not a join, looks up the office's list, so a code listed more than once there still
    // yields a single row per consultation.
    db.ejecutar(QStringLiteral("INSERT INTO Rips_Consulta_tmp (Num_Documento, Tipo_Documento, Cod_Municipio, Cod_Ips, "
                               "Num_Factura, TipoServicio) SELECT C.Num_Documento, C.Tipo_Documento, ")
                    + origen
                    + QStringLiteral(", C.Cod_IPS, C.Num_Factura, 'C' FROM Rips_Consulta C INNER JOIN Rips_Usuario_tmp U ON ")
                    + unirUsuario(QStringLiteral("C"), QStringLiteral("U"))
                    + QStringLiteral(" WHERE C.Fecha_Consulta >= ? AND C.Fecha_Consulta <= ? AND EXISTS (SELECT 1 FROM "
                                     "Tipo_CupsRips T WHERE T.Cod_Cups = C.Cod_Consulta AND T.Tipo_Parametro = 'C')"),
                fechas, kContexto);
    // A consultation without invoice number stays 'C', since NULL equals nothing in SQL. EXISTS
    // also means that several matching emergencies change the row just once.
    db.ejecutar(QStringLiteral("UPDATE Rips_Consulta_tmp SET TipoServicio = 'U' WHERE EXISTS (SELECT 1 FROM Rips_Urgencia R "
                               "WHERE R.Num_Documento = Rips_Consulta_tmp.Num_Documento AND R.Tipo_Documento = "
                               "Rips_Consulta_tmp.Tipo_Documento AND R.Cod_IPS = Rips_Consulta_tmp.Cod_Ips AND "
                               "R.Num_Factura = Rips_Consulta_tmp.Num_Factura)"),
                {}, kContexto);
    d.analizarTabla(db, QStringLiteral("Rips_Consulta_tmp"));
    // A row is either 'C' or 'U', so each listed consultation adds to exactly one of the two
    // first-time counts. Vez_Urgencia therefore counts consultations, whereas Total_Urgencia,
    // filled below, counts emergency records.
    db.ejecutar(insertarDemanda
                    + QStringLiteral("SELECT Cod_Ips, Cod_Municipio, SUM(CASE TipoServicio WHEN 'C' THEN 1 ELSE 0 END), 0, "
                                     "SUM(CASE TipoServicio WHEN 'U' THEN 1 ELSE 0 END), 0 FROM Rips_Consulta_tmp "
                                     "GROUP BY Cod_Ips, Cod_Municipio"),
                {}, kContexto);

    // Emergencies need their own persons: the period is taken on the admission date, and the user
    // rows are those of the emergencies' remissions, which the consultations' table need not
    // contain.
    personas(QStringLiteral("Rips_Usuario_tmp1"), QStringLiteral("Rips_Urgencia"), QStringLiteral("Fecha_Ingreso"));
    db.ejecutar(insertarDemanda + QStringLiteral("SELECT C.Cod_IPS, ") + origen
                    + QStringLiteral(", 0, 0, 0, COUNT(1) FROM Rips_Urgencia C INNER JOIN Rips_Usuario_tmp1 U ON ")
                    + unirUsuario(QStringLiteral("C"), QStringLiteral("U"))
                    + QStringLiteral(" WHERE C.Fecha_Ingreso >= ? AND C.Fecha_Ingreso <= ? GROUP BY C.Cod_IPS, ") + origen,
                fechas, kContexto);
    d.analizarTabla(db, QStringLiteral("Rpt_Demanda"));

    // The merged table has one row per institution and municipality of residence. It carries no
    // filter of the form besides the period; formulaDemanda narrows it when the views are opened.
    recrear(db, kTablaDemanda,
            QStringLiteral("Cod_Institucion ") + d.tipoTexto(15) + QStringLiteral(", Cod_Municipio ") + d.tipoTexto(5)
                + QStringLiteral(", Vez_C INTEGER, Total_C INTEGER, Vez_U INTEGER, Total_U INTEGER"));
    db.ejecutar(QStringLiteral("INSERT INTO ") + kTablaDemanda
                    + QStringLiteral(" (Cod_Institucion, Cod_Municipio, Vez_C, Total_C, Vez_U, Total_U) SELECT "
                                     "Cod_Institucion, Cod_Municipio, SUM(Vez_Consulta), SUM(Total_Consulta), "
                                     "SUM(Vez_Urgencia), SUM(Total_Urgencia) FROM Rpt_Demanda GROUP BY Cod_Institucion, "
                                     "Cod_Municipio"),
                {}, kContexto);
    d.analizarTabla(db, kTablaDemanda);
}

// The selection of the three demand views: the institution's municipality
// or its regional, and the institution.
QString formulaDemanda(ContextoReporteSalud &ctx)
{
    // Also writes the form's CodigoFiltro and CodIpsFiltro, which keep their earlier contents when
    // the matching filter is absent. With no filter at all the result is an empty formula.
    const FiltrosSalud &f = ctx.filtros;
    QStringList partes;
    if (f.municipio) {
        // The number is padded to five digits to match the stored text code: 5001 becomes "05001".
        // Without the zero, municipalities whose department code begins with 0 would not match.
        ctx.form.CodigoFiltro = QStringLiteral("%1").arg(*f.municipio, 5, 10, QLatin1Char('0'));
        partes << QStringLiteral("{Institucion.Cod_Municipio} = ") + reporte::LiteralFormula(ctx.form.CodigoFiltro);
    }
    // If both filters are set, the formula holds both conditions but CodigoFiltro ends up with the
    // regional, which is written second. The regional is compared as a number, hence no quotes.
    if (f.regional) {
        ctx.form.CodigoFiltro = QString::number(*f.regional);
        partes << QStringLiteral("{Municipio_1.Num_Regional} = ") + ctx.form.CodigoFiltro;
    }
    if (!f.institucion.isEmpty()) {
        ctx.form.CodIpsFiltro = f.institucion;
        partes << QStringLiteral("{Rpt_Demanda_tmp.Cod_Institucion} = ") + reporte::LiteralFormula(f.institucion);
    }
    return partes.join(QLatin1String(" And "));
}

// ------------------------------------------------------------- mortality

void prepararRangos(const Database &db, const QList<RangoDias> &rangos)
{
    // One INSERT carries all ranges, with three placeholders for each: two ranges give "(?, ?, ?),
    // (?, ?, ?)" and six values in the same order. The list must hold at least one range, because
    // an empty one would leave VALUES with nothing after it.
    const Dialect &d = db.dialecto();
    recrear(db, kRangos,
            QStringLiteral("Rango ") + d.tipoEntero() + QStringLiteral(", Desde ") + d.tipoEnteroLargo()
                + QStringLiteral(", Hasta ") + d.tipoEnteroLargo());
    QVariantList valores;
    for (const RangoDias &r : rangos)
        valores << r.numero << r.desde << r.hasta;
    db.ejecutar(QStringLiteral("INSERT INTO ") + kRangos + QStringLiteral(" (Rango, Desde, Hasta) VALUES ")
                    + QStringList(rangos.size(), QStringLiteral("(?, ?, ?)")).join(QLatin1String(", ")),
                valores, kContexto);
    d.analizarTabla(db, kRangos);
}

// The criteria of the form over the statements' own names: the death record
// U, the person P, Municipio and Institucion.
CalificadoresCriterio calificadoresMortalidad()
{
    // These aliases must agree with those written in construirMortalidad. Note that U is the death
    // record here, while in the demand, procedure and displaced statements U is the user row.
    CalificadoresCriterio q;
    q.registro = QStringLiteral("U");
    q.usuario = QStringLiteral("P");
    return q;
}

// A new-born death: the period on the date of death, the sex the new-born's,
// the user type the mother's.
reporte::ExpresionSql criterioRecienNacido(ContextoReporteSalud &ctx)
{
    // The shared builder would compare the sex with P, and P is the mother in these statements.
    // The filter is therefore taken out while the criterion is built, put back for whoever reads
    // it next, and added below against the new-born's own record.
    const SexoFiltro sexo = ctx.filtros.sexo;
    ctx.filtros.sexo = SexoFiltro::Ninguno;
    reporte::ExpresionSql c = EncontrarCriterioSeleccion(ctx, 3, calificadoresMortalidad());
    ctx.filtros.sexo = sexo;
    // Moves the period to the date of death by replacing text, so it depends on the builder
    // writing exactly "U.Fecha_Ingreso". If the alias or the date column changed, nothing would be
    // replaced and the period would stay on a different column.
    c.sql.replace(QStringLiteral("U.Fecha_Ingreso"), QStringLiteral("U.Fecha_Muerte_RN"));
    CriterioSql r;
    r.agregar(c);
    if (sexo == SexoFiltro::Masculino)
        r.agregar(QStringLiteral("U.Sexo = ?"), {QStringLiteral("M")});
    else if (sexo == SexoFiltro::Femenino)
        r.agregar(QStringLiteral("U.Sexo = ?"), {QStringLiteral("F")});
    return r.expresion();
}

// Fills one table from two sources, or three for the infant report. Each source inserts its own
// groups and they are not merged afterwards, so the same municipality, cause, range and zone can
// appear in several rows; whoever reads the table has to add up Numero.
void construirMortalidad(ContextoReporteSalud &ctx, bool infantil, const QList<RangoDias> &rangos)
{
    const Database &db = ctx.db;
    const Dialect &d = db.dialecto();
    const QString tabla = infantil ? kTablaMortalidadInfantil : kTablaMortalidadMaterna;
    recrear(db, tabla,
            QStringLiteral("Cod_Municipio ") + d.tipoTexto(5) + QStringLiteral(" NULL, Cod_Dx ") + d.tipoTexto(6)
                + QStringLiteral(" NULL, Rango INTEGER NULL, Zona ") + d.tipoTexto(1)
                + QStringLiteral(" NULL, Numero INTEGER"));
    prepararRangos(db, rangos);
    // Built once for both sources: each statement calls its death record U, so the same text and
    // values fit either of them.
    const reporte::ExpresionSql criterio = EncontrarCriterioSeleccion(ctx, 3, calificadoresMortalidad());
    const QString insertar = QStringLiteral("INSERT INTO ") + tabla
                             + QStringLiteral(" (Cod_Municipio, Cod_Dx, Rango, Zona, Numero) SELECT Municipio.Cod_Municipio, ");
    const QString edad = edadEnDias(QStringLiteral("P"));
    // Ends in ON and waits for the expression to compare: the age for discharges, the days lived
    // for new-borns. As an inner join it drops deaths outside every range, and it would count a
    // death once in each range if ranges overlapped.
    const QString enRango = QStringLiteral(" INNER JOIN ") + kRangos + QStringLiteral(" E ON ");

    // Deaths at emergency and hospital discharge, all ranges in one statement.
    const QList<std::pair<QString, QString>> fuentes{{QStringLiteral("Rips_Urgencia"), QStringLiteral("Causa_Muerte_U")},
                                                     {QStringLiteral("Rips_Hospitalizacion"),
                                                      QStringLiteral("Cod_Dx_Causa_Muerte_U")}};
    for (const auto &[fuente, causa] : fuentes) {
        QString sql = insertar + QStringLiteral("U.") + causa + QStringLiteral(", E.Rango, P.Zona, COUNT(1) FROM ") + fuente
                      + QStringLiteral(" U INNER JOIN Diagnostico D ON U.") + causa + QStringLiteral(" = D.Cod_Dx");
        // The infant branch takes the municipality from the person, so a LEFT JOIN can keep deaths
        // whose institution isn't registered. The maternal branch takes it from the institution
        // and can't do without that row.
        if (infantil)
            // The person's residence; the user row of the same layout and remission.
            sql += unirUsuarioDelServicio(d, QStringLiteral("U"), QStringLiteral("P"), QStringLiteral("Tipo_Documento"),
                                          QStringLiteral("Num_Documento"), QStringLiteral("U.Origen_Rips = P.Origen_Rips"))
                   + QStringLiteral(" INNER JOIN Municipio ON Municipio.Cod_Municipio = ") + residencia(db, QStringLiteral("P"))
                   + QStringLiteral(" LEFT JOIN Institucion ON Institucion.Cod_Institucion = U.Cod_IPS");
        else
            // The municipality of the institution that attended the death.
            sql += unirUsuarioDelServicio(d, QStringLiteral("U"), QStringLiteral("P"))
                   + QStringLiteral(" INNER JOIN Institucion ON U.Cod_IPS = Institucion.Cod_Institucion"
                                    " INNER JOIN Municipio ON Municipio.Cod_Municipio = Institucion.Cod_Municipio");
        sql += enRango + edad + QStringLiteral(" BETWEEN E.Desde AND E.Hasta WHERE U.Estado_Salida = 2");
        // The infant limit compares days: 18 years are 6574.5 and enter, 19 years are 6939.75 and
        // don't. The maternal report has no age limit of its own; it selects by the diagnosis
        // group of the cause, which is why D is joined.
        sql += infantil ? QStringLiteral(" AND ") + edad + QStringLiteral(" BETWEEN 0 AND 6575")
                        : QStringLiteral(" AND D.Grupo17 = 15");
        sql += donde(criterio) + QStringLiteral(" GROUP BY Municipio.Cod_Municipio, U.") + causa
               + QStringLiteral(", E.Rango, P.Zona");
        // The ranges come from their table and the other conditions are literals, so the
        // criterion's values are all there is to bind.
        db.ejecutar(sql, criterio.valores, kContexto);
        d.analizarTabla(db, tabla);
    }
    if (!infantil)
        return;

    // New-born deaths under the mother's residence: by the days lived, and
    // those dated before the birth as range -1.
    const reporte::ExpresionSql rn = criterioRecienNacido(ctx);
    const QString dias = d.diasEntre(QStringLiteral("U.Fecha_Nacimiento"), QStringLiteral("U.Fecha_Muerte_RN"));
    // Shared by the two statements below. The user row is found through the mother's document,
    // because that is where the residence and the zone come from.
    const QString desde = QStringLiteral(" FROM Rips_Recien_Nacido U")
                          + unirUsuarioDelServicio(d, QStringLiteral("U"), QStringLiteral("P"),
                                                   QStringLiteral("Tipo_Documento_Madre"), QStringLiteral("Num_Documento_Madre"),
                                                   QStringLiteral("U.Origen_Rips = P.Origen_Rips"))
                          + QStringLiteral(" INNER JOIN Diagnostico D ON U.Cod_Dx_Causa_Muerte = D.Cod_Dx"
                                           " INNER JOIN Municipio ON Municipio.Cod_Municipio = ")
                          + residencia(db, QStringLiteral("P"))
                          + QStringLiteral(" LEFT JOIN Institucion ON Institucion.Cod_Institucion = U.Cod_IPS");
    const QString grupo = QStringLiteral(" GROUP BY Municipio.Cod_Municipio, U.Cod_Dx_Causa_Muerte, ");
    // Here the range join compares the days between birth and death, not the age in the user row,
    // which belongs to the mother. A new-born who lived 12 days goes to the range whose limits
    // contain 12.
    db.ejecutar(insertar + QStringLiteral("U.Cod_Dx_Causa_Muerte, E.Rango, P.Zona, COUNT(1)") + desde + enRango + dias
                    + QStringLiteral(" BETWEEN E.Desde AND E.Hasta WHERE U.Fecha_Muerte_RN IS NOT NULL AND ") + dias
                    + QStringLiteral(" > 0") + donde(rn) + grupo + QStringLiteral("E.Rango, P.Zona"),
                rn.valores, kContexto);
    // The range is the constant -1, so the range table is neither joined nor grouped by. A death
    // dated two days before the birth gives -2 and is counted here. The title formula set in
    // mortalidad gives this range its text.
    db.ejecutar(insertar + QStringLiteral("U.Cod_Dx_Causa_Muerte, -1, P.Zona, COUNT(1)") + desde
                    + QStringLiteral(" WHERE U.Fecha_Muerte_RN IS NOT NULL AND ") + dias + QStringLiteral(" < 0")
                    + donde(rn) + grupo + QStringLiteral("P.Zona"),
                rn.valores, kContexto);
    d.analizarTabla(db, tabla);
}

bool mortalidad(ContextoReporteSalud &ctx, bool infantil)
{
    // The grid is checked before the work table is touched.
    const auto rangos = EncontrarRangosenDias(ctx.rangos, ctx.mensajes, ctx.tituloAplicacion);
    // Without valid ranges the run ends here, with the earlier work table and the form's selection
    // still as they were.
    if (!rangos)
        return false;
    // The form's criteria are applied in SQL while the table is built. A formula left by an
    // earlier report would filter the rows a second time, on fields that this template may not
    // have.
    ctx.form.SeleccionReporte.clear();
    // The infant template reads its table under the maternal name.
    QString tituloRango = HallarFormulaRango(ctx.rangos, kTablaMortalidadMaterna);
    // The test for -1 goes in front and the normal range formula becomes its Else branch, so the
    // text returned by HallarFormulaRango must be a complete expression.
    if (infantil)
        tituloRango.prepend(QStringLiteral("if {Rpt_Mortalidad_Materna.Rango} = -1 then  'Antes de Nacer' Else "));
    const Vista v = infantil
                        ? Vista{QStringLiteral("MortalidadInfantil.rpt"),
                                QStringLiteral("Mortalidad Infantil por Departamento, Municipios, Causas y Rango de Edad "), {}}
                        : Vista{QStringLiteral("MortalidadMaterna.rpt"),
                                QStringLiteral("Mortalidad Materna por Departamento, Municipios, Causas y Rango de Edad "), {}};
    // The lambda captures local variables by reference, which holds because ejecutar runs it
    // before returning.
    return ejecutar(
        ctx, [&] { construirMortalidad(ctx, infantil, *rangos); },
        {infantil ? kTablaMortalidadInfantil : kTablaMortalidadMaterna}, {v}, tituloRango);
}

// ------------------------------------------------------------ procedures

void construirProcedimientos(const ContextoReporteSalud &ctx)
{
    // Runs the same count twice, once against each catalogue. A code present in both is counted in
    // both tables, and a code in neither appears in no view. Of the form, only the period narrows
    // the rows.
    const Database &db = ctx.db;
    const Dialect &d = db.dialecto();
    const QString columnas = QStringLiteral("Cod_Municipio ") + d.tipoTexto(5) + QStringLiteral(" NULL, Cod_Procedimiento ")
                             + d.tipoTexto(8)
                             + QStringLiteral(" NULL, Ambito_Realizacion INTEGER, Finalidad_Procedimiento INTEGER, "
                                              "Personal_Atiende INTEGER, Total INTEGER");
    const QString origen = residencia(db, QStringLiteral("U"));
    // Serves as the SELECT list and as the GROUP BY, so its order must follow the first five
    // columns named in the INSERT.
    const QString grupo = origen + QStringLiteral(", P.Cod_Procedimiento, P.Ambito_Realizacion, P.Finalidad_Procedimiento, "
                                                  "P.Personal_Atiende");
    // The second text is a piece of the EXISTS subquery, cut right before the equals sign; the
    // statement completes it with the procedure code.
    const QList<std::pair<QString, QString>> catalogos{{kTablaProcedimientosSoat, QStringLiteral("Soat S WHERE S.Cod_Soat")},
                                                       {kTablaProcedimientosCups, QStringLiteral("Cups S WHERE S.Cod_Cups")}};
    for (const auto &[tabla, catalogo] : catalogos) {
        recrear(db, tabla, columnas);
        db.ejecutar(QStringLiteral("INSERT INTO ") + tabla
                        + QStringLiteral(" (Cod_Municipio, Cod_Procedimiento, Ambito_Realizacion, Finalidad_Procedimiento, "
                                         "Personal_Atiende, Total) SELECT ")
                        + grupo + QStringLiteral(", COUNT(1) FROM Rips_Procedimiento P")
                        + unirUsuarioDelServicio(d, QStringLiteral("P"), QStringLiteral("U"))
                        + QStringLiteral(" WHERE P.Fecha_Procedimiento >= ? AND P.Fecha_Procedimiento <= ? AND EXISTS "
                                         "(SELECT 1 FROM ")
                        + catalogo + QStringLiteral(" = P.Cod_Procedimiento) GROUP BY ") + grupo,
                    periodo(ctx), kContexto);
        d.analizarTabla(db, tabla);
    }
}

// ------------------------------------------------------------- displaced

void construirDesplazados(const ContextoReporteSalud &ctx)
{
    const Database &db = ctx.db;
    const Dialect &d = db.dialecto();
    // Each service table adds its own rows with 0 in the other two columns, so a municipality can
    // have up to three rows here. Unlike the demand, no later step merges them.
    recrear(db, kTablaDesplazados,
            QStringLiteral("Cod_Municipio ") + d.tipoTexto(5)
                + QStringLiteral(", Consulta INTEGER, Hospitalizacion INTEGER, Urgencia INTEGER"));
    // Displaced whatever user type the form shows: 6 and above.
    const reporte::ExpresionSql desplazados = criterioTipoUsuario(5, QStringLiteral("U.Tipo_Usuario"));
    const QString origen = residencia(db, QStringLiteral("U"));
    // The third element fills the three count columns by position; the place of COUNT(1) decides
    // which service the rows belong to.
    const QList<std::tuple<QString, QString, QString>> fuentes{
        {QStringLiteral("Rips_Consulta"), QStringLiteral("Fecha_Consulta"), QStringLiteral("COUNT(1), 0, 0")},
        {QStringLiteral("Rips_Hospitalizacion"), QStringLiteral("Fecha_Ingreso"), QStringLiteral("0, COUNT(1), 0")},
        {QStringLiteral("Rips_Urgencia"), QStringLiteral("Fecha_Ingreso"), QStringLiteral("0, 0, COUNT(1)")}};
    // The user type condition comes before the dates in the WHERE, so its values must come before
    // the period's in the bound list.
    for (const auto &[fuente, fecha, cuentas] : fuentes)
        db.ejecutar(QStringLiteral("INSERT INTO ") + kTablaDesplazados
                        + QStringLiteral(" (Cod_Municipio, Consulta, Hospitalizacion, Urgencia) SELECT ") + origen
                        + QStringLiteral(", ") + cuentas + QStringLiteral(" FROM ") + fuente
                        + QStringLiteral(" P") + unirUsuarioDelServicio(d, QStringLiteral("P"), QStringLiteral("U"))
                        + QStringLiteral(" WHERE ") + desplazados.sql + QStringLiteral(" AND P.") + fecha
                        + QStringLiteral(" >= ? AND P.") + fecha + QStringLiteral(" <= ? GROUP BY ") + origen,
                    desplazados.valores + periodo(ctx), kContexto);
    d.analizarTabla(db, kTablaDesplazados);
}

// -------------------------------------- consultation frequency by age range

// One row per consultation and range, under the municipality of the
// institution that gave it (found by its current code, by a former one only
// when no institution has it as current), with the current diagnosis.
const MiembroCie9 &miembroFrecuenciaEdad()
{
    using S = ServicioFrecuencia;
    // Built at the first call and kept until the program ends, so the returned reference stays
    // valid. The values are given by position and must follow the order of the fields of
    // MiembroCie9.
    static const MiembroCie9 m{
        0, {}, QStringLiteral("RptFrecMorbilidadProc_Edad"), MiembroCie9::Familia::Rangos, MiembroCie9::Clase::Codigo,
        {S::Consulta}, kTablaFrecuenciaEdad,
        {QStringLiteral("Fecha"), QStringLiteral("Sexo"), QStringLiteral("ZONA"), QStringLiteral("COD_DX"),
         QStringLiteral("COD_MUNICIPIO"), QStringLiteral("COD_REGIONAL")},
        true, false,
        {{QStringLiteral("frecmorbcondepEdad.rpt"),
          QStringLiteral("Frecuencia de la Morbilidad General por Consulta Por Departamento, Sexo, Zona y Rango de Edad"),
          QStringLiteral("Por Departamento")},
         {QStringLiteral("frecmorbconregEdad.rpt"),
          QStringLiteral("Frecuencia de la Morbilidad General por Consulta Por Regional, Sexo, Zona y Rango de Edad"),
          QStringLiteral("Por Regional")},
         {QStringLiteral("frecmorbconEdad.rpt"),
          QStringLiteral("Frecuencia de la Morbilidad General por Consulta Por Municipios, Sexo, Zona y Rango de Edad"),
          QStringLiteral("Por Municipio")}},
        true, true};
    return m;
}

} // namespace

// The table is built for every institution with services in the period. Municipality, regional and
// institution act through the selection formula, which is set inside the steps because the viewer
// reads it right after them.
bool RptDemandaServicios(ContextoReporteSalud &ctx)
{
    // No count: the views open also on an empty period.
    return ejecutar(
        ctx,
        [&] {
            construirDemanda(ctx);
            ctx.form.SeleccionReporte = formulaDemanda(ctx);
        },
        {},
        {{QStringLiteral("rptDemanda.rpt"), QStringLiteral("Demanda de Servicios por Procedencia de Usuarios por Ips"),
          QStringLiteral("Por Ips")},
         {QStringLiteral("rptDemandaMpio.rpt"), QStringLiteral("Demanda de Servicios por Procedencia de Usuarios por Municipio"),
          QStringLiteral("Por Municipio")},
         {QStringLiteral("rptDemandaRgnal.rpt"), QStringLiteral("Demanda de Servicios por Procedencia de Usuarios por Regional"),
          QStringLiteral("Por Regional")}});
}

bool RptMortalidadMaterna(ContextoReporteSalud &ctx)
{
    return mortalidad(ctx, false);
}

bool RptMortalidadInfantil(ContextoReporteSalud &ctx)
{
    return mortalidad(ctx, true);
}

bool RptProcedimientos(ContextoReporteSalud &ctx)
{
    // No formula is used: both views show their whole table, already limited to the period when it
    // was built.
    ctx.form.SeleccionReporte.clear();
    // A period with codes of one catalogue only still gives its report; the
    // other view says it has no rows.
    return ejecutar(
        ctx, [&] { construirProcedimientos(ctx); }, {kTablaProcedimientosSoat, kTablaProcedimientosCups},
        {{QStringLiteral("ClasificacionProcedimientoSoat.rpt"),
          QStringLiteral("Calsifiacion de Procedimientos ségun Ambito, Finalidad y Personal que Atiende por Soat"),
          QStringLiteral("Soat")},
         {QStringLiteral("ClasificacionProcedimientoCups.rpt"),
          QStringLiteral("Calsifiacion de Procedimientos ségun Ambito, Finalidad y Personal que Atiende por Cups"),
          QStringLiteral("Cups")}});
}

bool RptAtencionDesplazados(ContextoReporteSalud &ctx)
{
    // Cleared so that no earlier formula hides rows; the displaced user types and the period are
    // already applied in the INSERT statements.
    ctx.form.SeleccionReporte.clear();
    return ejecutar(ctx, [&] { construirDesplazados(ctx); }, {kTablaDesplazados},
                    {{QStringLiteral("AtencionDesplazados.rpt"),
                      QStringLiteral("Reporte Población en Condición de desplazamineto, Municipios, Causas y Rango de Edad "),
                      {}}});
}

// Doesn't pass through the local ejecutar: the descriptor names the service, the work table and
// the three views, and the shared runner does the building and the opening.
bool RptFrecMorbilidadProc_Edad(ContextoReporteSalud &ctx)
{
    return EjecutarReporteCie9(ctx, miembroFrecuenciaEdad());
}

} // namespace norvane::salud
