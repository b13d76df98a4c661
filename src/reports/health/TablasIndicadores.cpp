/*
 * Prepares the data behind the indicator reports and holds the steps they share for reading the
 * age band, opening templates and telling the user. The attention table is temporary and built in
 * sequence: ConsultaConsultas creates it anew and adds the consultations, and the other three
 * services append to it, so it has to be called first. LlenarTablaConteo builds another temporary
 * table from a first count and the updates that complete it. Population comes from PoblacionDANE,
 * either as a single sum or written as department and regional totals on the operator's rows of
 * Rpt_Rips_Indicadores.
 */
#include "reports/health/TablasIndicadores.h"

#include "common/Mensajes.h"
#include "db/Database.h"
#include "db/Schema.h"
#include "db/DbError.h"
#include "db/SqlQuery.h"
#include "reporting/ControlReportes.h"
#include "reports/health/CriteriosSalud.h"
#include "reports/health/ReportesFrecuencia.h"

namespace norvane::salud {

namespace {

// One kind of service of the attention table: its table, date and external
// cause ("0" for procedures, which carry none).
struct FuenteAtencion
{
    const char *tabla;
    const char *fecha;
    // An SQL expression, not a bare column name: it goes into the select list as written, so a
    // column needs the alias S.
    const char *causa;
};

void agregarAtenciones(ContextoReporteSalud &ctx, const FuenteAtencion &f, const QString &tipoRips)
{
    // AbrirPlantillaSalud passes this selection on to the viewer, so one left by an earlier report
    // must not survive into this build.
    ctx.form.SeleccionReporte.clear();
    const QString t = QString::fromLatin1(f.tabla);
    // The first arg call fills only the INSERT and SELECT text, where %1 is the table. The WHERE
    // literal has its own arg call, and there %1 is the date column. The table name written here
    // has to stay equal to kTablaAtenciones.
    const QString sql =
        QStringLiteral("INSERT INTO Rpt_Rips_Tablas (Sexo, Edad, Tipo_Edad, Tipo_Usuario, Fecha_Consulta, Cod_IPS, "
                       "Cod_EAS, Causa_Externa, Tipo_RIPS) "
                       "SELECT U.Sexo, U.Edad, U.Tipo_Edad, U.Tipo_Usuario, S.%2, S.Cod_IPS, U.Cod_EAS, %3, ? "
                       "FROM %1 S")
            .arg(t, QString::fromLatin1(f.fecha), QString::fromLatin1(f.causa))
        + unirUsuarioDelServicio(ctx.db.dialecto(), QStringLiteral("S"), QStringLiteral("U"))
        + QStringLiteral(" WHERE S.Origen_Rips = 'I' AND S.%1 >= ? AND S.%1 <= ?").arg(QString::fromLatin1(f.fecha));
    const Dialect &d = ctx.db.dialecto();
    // Values follow the marks in the text: the service letter in the select list, then both ends
    // of the period, each included. Only one character is kept because Tipo_RIPS is one wide.
    ctx.db.ejecutar(sql,
                    {tipoRips.left(1), d.valorFecha(ctx.form.FechaInicioReporte), d.valorFecha(ctx.form.FechaFinReporte)},
                    "tabla de atenciones");
}

} // namespace

// Discards whatever attentions the connection had gathered, so calling it between two services
// would lose the first one's rows.
void CrearTablaAtenciones(ContextoReporteSalud &ctx)
{
    ctx.form.SeleccionReporte.clear();
    const Database &db = ctx.db;
    const Dialect &d = db.dialecto();
    db.ejecutar(d.borrarTablaSiExiste(kTablaAtenciones), {}, "tabla de atenciones");
    // Dia_Semana is not among the columns agregarAtenciones inserts. The other names and widths
    // have to fit that INSERT.
    const QList<Columna> columnas{
        {QStringLiteral("Sexo"), TipoColumna::Texto, 1},
        {QStringLiteral("Edad"), TipoColumna::Entero},
        {QStringLiteral("Tipo_Edad"), TipoColumna::Entero},
        {QStringLiteral("Tipo_Usuario"), TipoColumna::Texto, 2},
        {QStringLiteral("Fecha_Consulta"), TipoColumna::Fecha},
        {QStringLiteral("Cod_IPS"), TipoColumna::Texto, 15},
        {QStringLiteral("Cod_EAS"), TipoColumna::Texto, 10},
        {QStringLiteral("Causa_Externa"), TipoColumna::Entero},
        {QStringLiteral("Tipo_RIPS"), TipoColumna::Texto, 1},
        {QStringLiteral("Dia_Semana"), TipoColumna::Entero},
    };
    QStringList ddl;
    for (const Columna &c : columnas)
        ddl << ddlColumna(c, d);
    db.ejecutar(d.crearTablaTemporal(kTablaAtenciones, ddl.join(QLatin1String(", "))), {}, "tabla de atenciones");
}

void ConsultaConsultas(ContextoReporteSalud &ctx, const QString &tipoRips)
{
    CrearTablaAtenciones(ctx);
    agregarAtenciones(ctx, {"Rips_Consulta", "Fecha_Consulta", "S.Causa_Externa"}, tipoRips);
}

void ConsultaProcedimientos(ContextoReporteSalud &ctx, const QString &tipoRips)
{
    // Appends without creating the table. The literal 0 fills Causa_Externa, which is a
    // whole-number column.
    agregarAtenciones(ctx, {"Rips_Procedimiento", "Fecha_Procedimiento", "0"}, tipoRips);
}

void ConsultaUrgencias(ContextoReporteSalud &ctx, const QString &tipoRips)
{
    agregarAtenciones(ctx, {"Rips_Urgencia", "Fecha_Ingreso", "S.Causa_Externa"}, tipoRips);
}

void ConsultaHospitalizacion(ContextoReporteSalud &ctx, const QString &tipoRips)
{
    agregarAtenciones(ctx, {"Rips_Hospitalizacion", "Fecha_Ingreso", "S.Causa_Externa"}, tipoRips);
}

namespace {

// Each column has its own COALESCE because one null would make the whole sum null: 100, null, 80
// and 20 give 200. The text expects PoblacionDANE under the alias P.
const QString kSumaPoblacion = QStringLiteral(
    "COALESCE(P.Hombre_Urbana, 0) + COALESCE(P.Hombre_Rural, 0) + COALESCE(P.Mujer_Urbana, 0) + COALESCE(P.Mujer_Rural, 0)");

} // namespace

// The length of the code picks the scope: '05' sums every municipality whose code starts with 05,
// '05001' only that one, and an empty code the whole table. An empty year adds up all the years
// stored.
qint64 ConsultaPoblacion(const Database &db, const QString &codigo, const QString &ano)
{
    const QString c = codigo.trimmed();
    const QString a = ano.trimmed();
    // The condition that is always true lets each filter be added with AND, whichever of them are
    // present.
    QString sql = QStringLiteral("SELECT SUM(") + kSumaPoblacion + QStringLiteral(") FROM PoblacionDANE P WHERE 1 = 1");
    QVariantList valores;
    if (c.size() == 2) {
        sql += QStringLiteral(" AND ") + db.dialecto().subcadena(QStringLiteral("P.Cod_Municipio"), QStringLiteral("1"),
                                                               QStringLiteral("2"))
               + QStringLiteral(" = ?");
        valores << c;
    } else if (!c.isEmpty()) {
        sql += QStringLiteral(" AND P.Cod_Municipio = ?");
        valores << c;
    }
    if (!a.isEmpty()) {
        sql += QStringLiteral(" AND P.Ano = ?");
        valores << a.toInt();
    }
    // A sum over no rows is null in SQL and comes out here as 0, so a caller that divides by the
    // population has to test for it.
    return db.escalar(sql, valores, "población").toLongLong();
}

void ActualizaTotalRegional(const Database &db, const QString &operador, int codigoReporte, const QString &ano)
{
    const QString a = ano.trimmed();
    // Each row's department is that of its own municipality (the first two
    // digits of its code); one without population rows for the year gets 0.
    db.ejecutar(QStringLiteral("UPDATE Rpt_Rips_Indicadores SET TotalDepto = 0 WHERE Cod_Usuario = ? AND Cod_Reporte = ?"),
                {operador, codigoReporte}, "totales por departamento");
    const Dialect &d = db.dialecto();
    const auto depto = [&d](const QString &columna) { return d.subcadena(columna, QStringLiteral("1"), QStringLiteral("2")); };
    // The year's mark sits in the subquery, ahead of the operator and the report code, so it is
    // bound first, and not at all when the year is empty.
    QVariantList porDepto;
    if (!a.isEmpty())
        porDepto << a.toInt();
    porDepto << operador << codigoReporte;
    // The subquery gives one row per department, so each report row meets one total at most. If
    // 05001 has 100 people and 05002 has 50, report rows of either municipality get 150.
    db.ejecutar(QStringLiteral("UPDATE Rpt_Rips_Indicadores SET TotalDepto = D.Poblacion FROM (SELECT ")
                    + depto(QStringLiteral("P.Cod_Municipio")) + QStringLiteral(" AS Depto, SUM(") + kSumaPoblacion
                    + QStringLiteral(") AS Poblacion FROM PoblacionDANE P ")
                    + (a.isEmpty() ? QString() : QStringLiteral("WHERE P.Ano = ? ")) + QStringLiteral("GROUP BY ")
                    + depto(QStringLiteral("P.Cod_Municipio")) + QStringLiteral(") D WHERE D.Depto = ")
                    + depto(QStringLiteral("Rpt_Rips_Indicadores.Cod_Municipio"))
                    + QStringLiteral(" AND Rpt_Rips_Indicadores.Cod_Usuario = ? AND Rpt_Rips_Indicadores.Cod_Reporte = ?"),
                porDepto, "totales por departamento");
    // M leads from the report row to its regional, while MP does the same for each population row
    // inside the subquery. They need separate aliases because the total covers all the regional's
    // municipalities, not just the row's own.
    const QString sql =
        QStringLiteral("UPDATE Rpt_Rips_Indicadores SET TotalReg = R.Poblacion "
                       "FROM Municipio M INNER JOIN (SELECT MP.Num_Regional AS Regional, SUM(")
        + kSumaPoblacion
        + QStringLiteral(") AS Poblacion FROM PoblacionDANE P INNER JOIN Municipio MP ON MP.Cod_Municipio = P.Cod_Municipio "
                         "INNER JOIN Regional G ON G.Cod_Regional = MP.Num_Regional ")
        + (a.isEmpty() ? QString() : QStringLiteral("WHERE P.Ano = ? "))
        + QStringLiteral("GROUP BY MP.Num_Regional) R ON R.Regional = M.Num_Regional "
                         "WHERE M.Cod_Municipio = Rpt_Rips_Indicadores.Cod_Municipio "
                         "AND Rpt_Rips_Indicadores.Cod_Usuario = ? AND Rpt_Rips_Indicadores.Cod_Reporte = ?");
    QVariantList valores;
    if (!a.isEmpty())
        valores << a.toInt();
    valores << operador << codigoReporte;
    db.ejecutar(sql, valores, "totales por regional");
}

// Returns the rows of the first count; the updates do not alter that figure. The first SELECT must
// yield a value for every column in t.columnas, in that order, as the INSERT names them all.
qint64 LlenarTablaConteo(const Database &db, const TablaConteo &t)
{
    const Dialect &d = db.dialecto();
    db.ejecutar(d.borrarTablaSiExiste(kTablaConteo), {}, "tabla de conteo");
    QStringList ddl;
    QStringList nombres;
    for (const Columna &c : t.columnas) {
        ddl << ddlColumna(c, d);
        nombres << c.nombre;
    }
    db.ejecutar(d.crearTablaTemporal(kTablaConteo, ddl.join(QLatin1String(", "))), {}, "tabla de conteo");
    // Run through its own query object because the number of rows inserted is needed afterwards.
    // The name in the text has to stay equal to kTablaConteo.
    SqlQuery primera(db,
                     QStringLiteral("INSERT INTO Rips_Concentracion (") + nombres.join(QLatin1String(", "))
                         + QStringLiteral(") ") + t.primerConteo.sql,
                     "tabla de conteo");
    primera.bindTodos(t.primerConteo.valores).exec();
    const qint64 filas = primera.filasAfectadas();
    primera.terminar();
    // With nothing counted the updates are skipped, but the empty table remains on the connection.
    if (filas < 1)
        return 0;
    // Run in the order given, so a later update can use what an earlier one wrote.
    for (const reporte::ExpresionSql &u : t.actualizaciones)
        db.ejecutar(u.sql, u.valores, "tabla de conteo");
    d.analizarTabla(db, kTablaConteo);
    return filas;
}

// True means the report may go on, with or without a band. From 5 to 10 gives a band, and 5 to 5
// is valid too. An empty, non-numeric or non-positive start means no age filter, whatever the end
// says. A start of 5 with an empty end, or with 3, shows the warning and returns false.
bool LeerBandaEdad(ContextoReporteSalud &ctx, std::optional<BandaEdad> &banda)
{
    banda.reset();
    bool ok = false;
    const int desde = ctx.filtros.edadDesde.trimmed().toInt(&ok);
    if (!ok || desde <= 0)
        return true;
    bool okHasta = false;
    const int hasta = ctx.filtros.edadHasta.trimmed().toInt(&okHasta);
    if (!okHasta || hasta < desde) {
        ctx.mensajes.mostrar(ctx.tituloAplicacion, kRangoMalDefinido, InterfazMensajes::Icono::Advertencia);
        return false;
    }
    // A unit outside 1 to 3 is taken as 1, so the band always leaves here with a unit in that
    // range.
    const int unidad = ctx.filtros.tipoEdad;
    banda = BandaEdad{desde, hasta, unidad >= 1 && unidad <= 3 ? unidad : 1};
    return true;
}

QString codigoMunicipio(int municipio)
{
    // Pads with zeros on the left, so 5001 becomes "05001". Without the zero the code would not
    // match the stored text, and its first two digits would name another department.
    return QStringLiteral("%1").arg(municipio, 5, 10, QLatin1Char('0'));
}

void AbrirPlantillaSalud(ContextoReporteSalud &ctx, int ranura, const QString &archivo, const QString &titulo,
                         const QString &seleccion)
{
    // The file and title stay in the form after the call, so with several templates they end up as
    // those of the last one opened.
    ctx.form.ArchivoReporte = archivo;
    ctx.form.TituloReporte = titulo;
    reporte::CargarReporteEnVisor(ctx.control, ranura, ctx.form.SeleccionReporte,
                                  QStringLiteral("Reportes\\") + ctx.form.ArchivoReporte, ctx.form.TituloReporte,
                                  ctx.form.TituloEntidad, seleccion, ctx.form.FechaInicioTexto, ctx.form.FechaFinTexto,
                                  QString(), QString());
}

void MostrarVisorSalud(ContextoReporteSalud &ctx)
{
    // The callback is optional; without one the loaded report is simply not shown. EstadoSalud
    // treats its own callback in the same way.
    if (ctx.mostrarVisor)
        ctx.mostrarVisor(ctx.control);
}

void EstadoSalud(ContextoReporteSalud &ctx, const QString &texto)
{
    if (ctx.estado)
        ctx.estado(texto);
}

void AvisarFallaBase(ContextoReporteSalud &ctx, const DbError &e)
{
    // Only shows the error's message and returns normally, so the caller has to end the run
    // itself.
    ctx.mensajes.mostrar(ctx.tituloAplicacion, e.mensaje(), InterfazMensajes::Icono::Critico);
}

void AvisarSinRegistros(ContextoReporteSalud &ctx)
{
    ctx.mensajes.mostrar(ctx.tituloAplicacion, kSinRegistros, InterfazMensajes::Icono::Advertencia);
}

} // namespace norvane::salud
