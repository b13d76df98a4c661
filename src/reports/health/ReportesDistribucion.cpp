/*
 * Produces the distribution, nutrition and procedure-morbidity reports. Each procedure turns the
 * window's filters into a selection formula, opens one or more templates under it and shows the
 * viewer. The plain distributions select over stored records, while the others first fill work
 * tables that their templates' formulas or titles rely on. The selection travels in
 * ctx.form.SeleccionReporte, so it is set before each template is opened. A procedure returns
 * false, without opening the viewer, when the age band cannot be read, the database fails or the
 * nutrition table stays empty.
 */
#include "reports/health/ReportesDistribucion.h"

#include "db/Database.h"
#include "db/DbError.h"
#include "db/SqlQuery.h"
#include "reporting/ControlReportes.h"
#include "reporting/Formula.h"
#include "reports/health/CriteriosSalud.h"
#include "reports/health/ReportesIndicadores.h"
#include "reports/health/TablasIndicadores.h"

namespace norvane::salud {

using reporte::LiteralFormula;

// Joins one piece per filter in use with AND and closes with the period, so a returned formula is
// never empty. With only regional 3 chosen and no user-type piece it reads "
// {Municipio.Num_Regional} = 3 AND {campoPeriodo} >= start AND {campoPeriodo} <= end ". It gives
// nullopt only when the policy needs an age and LeerBandaEdad refuses it.
std::optional<QString> FormulaDistribucion(ContextoReporteSalud &ctx, const PoliticaFormula &p)
{
    std::optional<BandaEdad> banda;
    // A policy without age skips the reading altogether. A successful reading may still leave
    // banda empty, and then no age piece is added.
    if (p.edad != PoliticaFormula::Edad::Ninguna && !LeerBandaEdad(ctx, banda))
        return std::nullopt;
    const FiltrosSalud &f = ctx.filtros;
    // Cleared only after the age has been read, so a refused age leaves the previous selection as
    // it was.
    ctx.form.SeleccionReporte.clear();
    QString formula = opcionTipoUsuario(f.tipoUsuario).formula;
    // The user-type piece is written against Rips_Usuario. When another table carries the user's
    // data, every such reference is redirected, for example from {Rips_Usuario. to
    // {Rpt_Rips_Tablas.
    if (!p.tablaTipoUsuario.isEmpty())
        formula.replace(QStringLiteral("{Rips_Usuario."), u'{' + p.tablaTipoUsuario + u'.');
    const auto agregar = [&](const QString &pieza) {
        formula += (formula.isEmpty() ? QString() : QStringLiteral(" AND ")) + pieza;
    };
    const auto campo = [](const QString &c) -> QString { return u'{' + c + u'}'; };
    // The municipality code is compared as a text literal, whereas the regional below goes in as a
    // bare number.
    if (f.municipio) {
        ctx.form.CodigoFiltro = codigoMunicipio(*f.municipio);
        agregar(QStringLiteral(" {Municipio.Cod_Municipio} = ") + LiteralFormula(ctx.form.CodigoFiltro));
    }
    // With both filters set, both pieces stay in the formula but CodigoFiltro ends up holding the
    // regional.
    if (f.regional) {
        ctx.form.CodigoFiltro = QString::number(*f.regional);
        agregar(QStringLiteral(" {Municipio.Num_Regional} = ") + ctx.form.CodigoFiltro);
    }
    if (!f.administradora.isEmpty()) {
        ctx.form.CodIpsFiltro = f.administradora;
        agregar(campo(p.campoAdministradora) + QStringLiteral(" = ") + LiteralFormula(f.administradora));
    }
    // Shares CodIpsFiltro with the administrator above; when both are given the institution's code
    // is the one that remains there.
    if (!f.institucion.isEmpty()) {
        ctx.form.CodIpsFiltro = f.institucion;
        agregar(campo(p.campoInstitucion) + QStringLiteral(" = ") + LiteralFormula(f.institucion));
    }
    // Gestational age has no unit, so only the band's two ends are used, both inclusive.
    if (banda && p.edad == PoliticaFormula::Edad::Gestacional)
        agregar(QStringLiteral("{Rips_Recien_Nacido.Edad_Gestacional} >= %1 AND {Rips_Recien_Nacido.Edad_Gestacional} <= %2")
                    .arg(banda->desde)
                    .arg(banda->hasta));
    // Any other value of the filter adds no piece and lets both sexes through.
    const QString sexo = u'{' + p.tablaSexo + QStringLiteral(".Sexo} = ");
    if (f.sexo == SexoFiltro::Masculino)
        agregar(sexo + QStringLiteral("'M'"));
    else if (f.sexo == SexoFiltro::Femenino)
        agregar(sexo + QStringLiteral("'F'"));
    // The unit is compared apart from the number, so 5 to 14 in unit 1 gives ({T.Edad} >= 5 AND
    // {T.Edad} <= 14) AND {T.Tipo_Edad} = 1, where T is tablaEdad. Without the unit, equal numbers
    // in different units would mix.
    if (banda && p.edad == PoliticaFormula::Edad::ConUnidad)
        agregar(QStringLiteral("({%1.Edad} >= %2 AND {%1.Edad} <= %3) AND {%1.Tipo_Edad} = %4")
                    .arg(p.tablaEdad)
                    .arg(banda->desde)
                    .arg(banda->hasta)
                    .arg(banda->unidad));
    // Both dates are inclusive and come from the form, not from the filters.
    agregar(campo(p.campoPeriodo) + QStringLiteral(" >= ") + FechaFormula(ctx.form.FechaInicioReporte)
            + QStringLiteral(" AND ") + campo(p.campoPeriodo) + QStringLiteral(" <= ")
            + FechaFormula(ctx.form.FechaFinReporte) + u' ');
    // The period guarantees a non-empty formula, so the connector needs no test.
    ctx.form.ConectorSeleccion = QStringLiteral(" AND ");
    return formula;
}

namespace {

using Edad = PoliticaFormula::Edad;

// A distribution over the stored records: its formula's policy, its status
// text and its one or two templates.
struct Distribucion
{
    PoliticaFormula politica;
    // Empty when the report shows no status text of its own.
    QString estado;
    // An empty second name means the report has a single template.
    QString plantillas[2];
    QString titulos[2];
};

// Derives the field names from one service table: "Rips_Consulta" and "Fecha_Consulta" give the
// period field Rips_Consulta.Fecha_Consulta and the institution field Rips_Consulta.Cod_IPS. The
// fields it does not set keep the defaults of PoliticaFormula.
PoliticaFormula sobre(const char *tabla, const char *fecha, Edad edad)
{
    PoliticaFormula p;
    const QString t = QString::fromLatin1(tabla);
    p.campoPeriodo = t + u'.' + QString::fromLatin1(fecha);
    p.campoInstitucion = t + QStringLiteral(".Cod_IPS");
    p.edad = edad;
    // For births, the sex filter must look at the newborn's own record.
    if (edad == Edad::Gestacional)
        p.tablaSexo = t;
    return p;
}

// Common path of the distributions that need no work table. It fails only when the formula does,
// and in that case nothing has been opened.
bool ejecutarDistribucion(ContextoReporteSalud &ctx, const Distribucion &d)
{
    const std::optional<QString> formula = FormulaDistribucion(ctx, d.politica);
    if (!formula)
        return false;
    ctx.form.SeleccionReporte = *formula;
    if (!d.estado.isEmpty())
        EstadoSalud(ctx, d.estado);
    AbrirPlantillaSalud(ctx, 1, d.plantillas[0], d.titulos[0], ctx.form.TextoSeleccion);
    // Template slots count from 1 and buttons from 0, so slot 2 goes with button 1. The captions
    // are set only when there are two views to tell apart.
    if (!d.plantillas[1].isEmpty()) {
        ctx.control.setTextoBoton(0, QStringLiteral("CIE 9A"));
        AbrirPlantillaSalud(ctx, 2, d.plantillas[1], d.titulos[1], ctx.form.TextoSeleccion);
        ctx.control.setTextoBoton(1, QStringLiteral("CIE 10"));
    }
    MostrarVisorSalud(ctx);
    return true;
}

} // namespace

bool RptFinalidadConsulta(ContextoReporteSalud &ctx)
{
    return ejecutarDistribucion(ctx, {sobre("Rips_Consulta", "Fecha_Consulta", Edad::ConUnidad),
                                      {},
                                      {QStringLiteral("Finalidad_de_Consulta.rpt")},
                                      {QStringLiteral("Distribución Porcentual Finalidad de Consulta según Edad y Sexo")}});
}

// Selects over consultations, not procedures, in spite of its name.
bool RptDistCausaProcEdad(ContextoReporteSalud &ctx)
{
    return ejecutarDistribucion(
        ctx, {sobre("Rips_Consulta", "Fecha_Consulta", Edad::ConUnidad),
              QStringLiteral("Escribiendo en Dispositivo - (Este puede tomar varios minutos ...)"),
              {QStringLiteral("distribucion_CausaProc.rpt")},
              {QStringLiteral("Distribución Porcentual Morbilidad por Causa Externa según Edad y Sexo")}});
}

// Works on procedures, and its templates show causes of complication, one per diagnosis coding,
// which is why it fills both slots.
bool RptDistCausaExterna(ContextoReporteSalud &ctx)
{
    return ejecutarDistribucion(
        ctx, {sobre("Rips_Procedimiento", "Fecha_Procedimiento", Edad::ConUnidad),
              QStringLiteral("Escribiendo en Dispositivo..."),
              {QStringLiteral("dist_Complica.rpt"), QStringLiteral("dist_ComplicaCIE10.rpt")},
              {QStringLiteral("Distribución Porcentual por Causa de Complicación (CIE 9A)"),
               QStringLiteral("Distribución Porcentual por Causa de Complicación (CIE 10)")}});
}

bool RptDistNacimientoAtencion(ContextoReporteSalud &ctx)
{
    return ejecutarDistribucion(
        ctx, {sobre("Rips_Recien_Nacido", "Fecha_Nacimiento", Edad::Gestacional),
              {},
              {QStringLiteral("atencion_parto.rpt")},
              {QStringLiteral("Atención al Parto Según Aseguradora y Tipo de Usuario y Control Prenatal")}});
}

bool RptDistNacimientoPeso(ContextoReporteSalud &ctx)
{
    return ejecutarDistribucion(
        ctx, {sobre("Rips_Recien_Nacido", "Fecha_Nacimiento", Edad::Gestacional),
              {},
              {QStringLiteral("nacim_peso_edad_Sexo.rpt")},
              {QStringLiteral("Distribución Porcentual de Nacimientos según Peso y Edad Gestacional")}});
}

// With no age in the policy the formula cannot be refused, so this one never returns false.
bool RptDistProcedimientoAmbito(ContextoReporteSalud &ctx)
{
    return ejecutarDistribucion(
        ctx, {sobre("Rips_Procedimiento", "Fecha_Procedimiento", Edad::Ninguna),
              {},
              {QStringLiteral("distribucion_ambito.rpt")},
              {QStringLiteral("Distribución Porcentual Procedimientos según ambito realización")}});
}

bool RptDistFinalProcEdad(ContextoReporteSalud &ctx)
{
    return ejecutarDistribucion(
        ctx, {sobre("Rips_Procedimiento", "Fecha_Procedimiento", Edad::ConUnidad),
              {},
              {QStringLiteral("distribucion_FinalProc.rpt")},
              {QStringLiteral("Distribución Porcentual Finalidad Procedimientos según Edad y Sexo")}});
}

bool RptDistNacimientoTipo(ContextoReporteSalud &ctx)
{
    return ejecutarDistribucion(
        ctx, {sobre("Rips_Recien_Nacido", "Fecha_Nacimiento", Edad::Gestacional),
              {},
              {QStringLiteral("dist_porcentual_partos.rpt")},
              {QStringLiteral("Distribución Porcentual de Nacimientos según Tipo de Parto y Edad")}});
}

bool RptDistNacimientoAtiende(ContextoReporteSalud &ctx)
{
    return ejecutarDistribucion(
        ctx, {sobre("Rips_Recien_Nacido", "Fecha_Nacimiento", Edad::Gestacional),
              {},
              {QStringLiteral("dist_Partos_Atiende.rpt")},
              {QStringLiteral("Distribución De Partos Según Personal que lo Atiende")}});
}

// --- the attention table ----------------------------------------------------------

namespace {

// Points the period, institution, administrator, sex, age and user type at the work table, which
// carries them all for each attention. Only the municipality and regional pieces still refer to
// Municipio.
PoliticaFormula sobreAtenciones()
{
    PoliticaFormula p;
    p.campoPeriodo = QStringLiteral("Rpt_Rips_Tablas.Fecha_Consulta");
    p.campoInstitucion = QStringLiteral("Rpt_Rips_Tablas.Cod_IPS");
    p.campoAdministradora = QStringLiteral("Rpt_Rips_Tablas.Cod_EAS");
    p.tablaSexo = QStringLiteral("Rpt_Rips_Tablas");
    p.tablaEdad = QStringLiteral("Rpt_Rips_Tablas");
    p.tablaTipoUsuario = QStringLiteral("Rpt_Rips_Tablas");
    p.edad = Edad::ConUnidad;
    return p;
}

// The four kinds, in slot order: marker, @Seleccion's ending, button caption.
struct Clase
{
    QString marca;
    QString seleccion;
    QString boton;
};
// The position ties everything together: entry i supplies the marker of the i-th filling call in
// llenarAtenciones, slot i + 1 and button i. Reordering the entries here alone would put captions
// on the wrong views.
const Clase kClases[4] = {
    {QStringLiteral("0"), QStringLiteral(" En Atenciones de Consulta"), QStringLiteral("Consulta")},
    {QStringLiteral("1"), QStringLiteral(" En Atenciones con Procedimientos"), QStringLiteral("Procedimiento")},
    {QStringLiteral("2"), QStringLiteral(" En Atenciones por Urgencias"), QStringLiteral("Urgencias")},
    {QStringLiteral("3"), QStringLiteral(" En Atenciones en Hospitalización"), QStringLiteral("Hospitalización")},
};

// Fills the attention table with the four kinds under their markers.
bool llenarAtenciones(ContextoReporteSalud &ctx, const QString (&marcas)[4], bool porClase)
{
    // The four fillings share one table and differ by marker. CrearTablaAtenciones is not called
    // here, while RptDistUrgenciasDia calls it before ConsultaUrgencias, so check what
    // ConsultaConsultas does before moving it from first place.
    try {
        ConsultaConsultas(ctx, marcas[0]);
        ConsultaProcedimientos(ctx, marcas[1]);
        ConsultaUrgencias(ctx, marcas[2]);
        ConsultaHospitalizacion(ctx, marcas[3]);
        // Each of the four views reads one kind only.
        if (porClase)
            ctx.db.ejecutar(QStringLiteral("CREATE INDEX IX_Rpt_Rips_Tablas_Tipo ON Rpt_Rips_Tablas (Tipo_RIPS)"), {},
                            "tabla de atenciones");
        // Comes after the last row and the index, so that the analysis covers the table as the
        // templates will read it.
        ctx.db.dialecto().analizarTabla(ctx.db, kTablaAtenciones);
    } catch (const DbError &e) {
        // A database failure ends here as a notice and false; callers only have to stop.
        AvisarFallaBase(ctx, e);
        return false;
    }
    return true;
}

// The four views of 0102001 and 0102002, one per kind of attention.
bool cuatroVistas(ContextoReporteSalud &ctx, const QString &archivo, const QString &titulo)
{
    // The formula is built first, so a refused age costs no filling of the table.
    const std::optional<QString> formula = FormulaDistribucion(ctx, sobreAtenciones());
    if (!formula || !llenarAtenciones(ctx, {kClases[0].marca, kClases[1].marca, kClases[2].marca, kClases[3].marca}, true))
        return false;
    EstadoSalud(ctx, QStringLiteral("Escribiendo en Dispositivo..."));
    // Each view gets the common formula plus its own kind. For i = 2 that is marker 2, slot 3,
    // button 2 and a selection text ending in " En Atenciones por Urgencias".
    for (int i = 0; i < 4; ++i) {
        // The kind is text, and compared as text.
        ctx.form.SeleccionReporte = *formula + QStringLiteral(" AND {Rpt_Rips_Tablas.Tipo_Rips} = ")
                                    + LiteralFormula(kClases[i].marca);
        AbrirPlantillaSalud(ctx, i + 1, archivo, titulo, ctx.form.TextoSeleccion + kClases[i].seleccion);
        ctx.control.setTextoBoton(i, kClases[i].boton);
    }
    // Takes the last kind back out of the shared selection before the viewer is shown.
    ctx.form.SeleccionReporte = *formula;
    MostrarVisorSalud(ctx);
    return true;
}

} // namespace

// The two values of the Boolean fill the same table with different markers: digits for the four
// separate views, and the letters C, P, U and H for the single template, which receives all kinds
// at once.
bool RptDistTipoAtencion(ContextoReporteSalud &ctx, bool PorTipoAtencion)
{
    if (!PorTipoAtencion)
        return cuatroVistas(ctx, QStringLiteral("dist_tipousuario.rpt"),
                            QStringLiteral("Distribución Porcentual De Tipo de Usuario por Municipio según Edad y Sexo"));
    const std::optional<QString> formula = FormulaDistribucion(ctx, sobreAtenciones());
    // The last argument is false because this selection never filters by kind, so an index on it
    // would not help.
    if (!formula
        || !llenarAtenciones(ctx, {QStringLiteral("C"), QStringLiteral("P"), QStringLiteral("U"), QStringLiteral("H")}, false))
        return false;
    ctx.form.SeleccionReporte = *formula;
    AbrirPlantillaSalud(ctx, 1, QStringLiteral("dist_tipoatencion.rpt"),
                        QStringLiteral("Distribución Porcentual De Tipo de Atención por Municipio según Edad y Sexo"),
                        ctx.form.TextoSeleccion + kClases[0].seleccion);
    MostrarVisorSalud(ctx);
    return true;
}

// Same data and views as RptDistTipoAtencion with false; only the template and title change.
bool RptDistTipoUsuario(ContextoReporteSalud &ctx)
{
    return cuatroVistas(ctx, QStringLiteral("dist_tipousuario_eas.rpt"),
                        QStringLiteral("Distribución Porcentual De Tipo de Usuario Según Administradora"));
}

// Fills the attention table with emergencies alone and then computes their weekday in place.
// Counting from Sunday 2 January 2000, 5 January is 3 days on and gives 3, Wednesday. For 31
// December 1999 the difference is -2, and where % keeps the sign, adding 7 before the second %
// gives 5, Friday.
bool RptDistUrgenciasDia(ContextoReporteSalud &ctx)
{
    const std::optional<QString> formula = FormulaDistribucion(ctx, sobreAtenciones());
    if (!formula)
        return false;
    try {
        // Emergencies alone, in the same table.
        CrearTablaAtenciones(ctx);
        // Only one kind is loaded, so the formula below needs no piece for it.
        ConsultaUrgencias(ctx, kClases[2].marca);
        // The weekday, 0 Sunday to 6 Saturday, from the days since a Sunday:
        // the templates' formulas have no weekday of their own.
        ctx.db.ejecutar(QStringLiteral("UPDATE Rpt_Rips_Tablas SET Dia_Semana = (((")
                            + ctx.db.dialecto().diasEntre(QStringLiteral("?"), QStringLiteral("Fecha_Consulta"))
                            + QStringLiteral(") % 7) + 7) % 7"),
                        {ctx.db.dialecto().valorFecha(QDate(2000, 1, 2))}, "tabla de atenciones");
        ctx.db.dialecto().analizarTabla(ctx.db, kTablaAtenciones);
    } catch (const DbError &e) {
        AvisarFallaBase(ctx, e);
        return false;
    }
    ctx.form.SeleccionReporte = *formula;
    EstadoSalud(ctx, QStringLiteral("Escribiendo en Dispositivo..."));
    const QString titulo = QStringLiteral("Distribución Porcentual De Urgencias Según Día de la Semana");
    // The title is also passed as the selection text, so the window's TextoSeleccion is not used
    // in this report.
    AbrirPlantillaSalud(ctx, 1, QStringLiteral("dist_causasexternas.rpt"), titulo, titulo);
    MostrarVisorSalud(ctx);
    return true;
}

// --- nutrition and procedure morbidity ----------------------------------------------

namespace {

// The municipality or regional of the window as the only pieces of a formula.
QString formulaTerritorio(ContextoReporteSalud &ctx, QString formula)
{
    // The pieces are added to whatever formula came in, and with neither filter set it is returned
    // unchanged. As in FormulaDistribucion, the regional is written last and stays in
    // CodigoFiltro.
    if (ctx.filtros.municipio) {
        ctx.form.CodigoFiltro = codigoMunicipio(*ctx.filtros.municipio);
        formula += (formula.isEmpty() ? QString() : QStringLiteral(" AND "))
                   + QStringLiteral(" {Municipio.Cod_Municipio} = ") + LiteralFormula(ctx.form.CodigoFiltro);
    }
    if (ctx.filtros.regional) {
        ctx.form.CodigoFiltro = QString::number(*ctx.filtros.regional);
        formula += (formula.isEmpty() ? QString() : QStringLiteral(" AND ")) + QStringLiteral(" {Municipio.Num_Regional} = ")
                   + ctx.form.CodigoFiltro;
    }
    return formula;
}

// A service joined to the user record of its own remission.
QString conUsuario(const Dialect &d, const char *tabla)
{
    // The aliases R for the service and U for the user are fixed, and the callers' columns and
    // conditions depend on them. The closing space lets a caller append INNER JOIN or WHERE
    // directly.
    return QStringLiteral(" FROM ") + QString::fromLatin1(tabla) + QStringLiteral(" R")
           + unirUsuarioDelServicio(d, QStringLiteral("R"), QStringLiteral("U")) + u' ';
}

void crearTabla(const Database &db, const QString &nombre, const QList<Columna> &columnas)
{
    const Dialect &d = db.dialecto();
    // Dropped first, so that running the report again does not collide with the table of the
    // previous run.
    db.ejecutar(d.borrarTablaSiExiste(nombre), {}, "tabla de trabajo");
    QStringList ddl;
    for (const Columna &c : columnas)
        ddl << ddlColumna(c, d);
    db.ejecutar(d.crearTablaTemporal(nombre, ddl.join(QLatin1String(", "))), {}, "tabla de trabajo");
}

Columna texto(const char *nombre, int largo)
{
    return Columna{QString::fromLatin1(nombre), TipoColumna::Texto, largo};
}
Columna entero(const char *nombre, TipoColumna tipo = TipoColumna::Entero)
{
    return Columna{QString::fromLatin1(nombre), tipo};
}

// Binds the values to the placeholders in order and returns how many rows went in, read before the
// query is ended.
int insertar(const Database &db, const QString &sql, const QVariantList &valores)
{
    SqlQuery q(db, sql, "tabla de trabajo");
    q.bindTodos(valores).exec();
    const int n = q.filasAfectadas();
    q.terminar();
    return n;
}

} // namespace

// Counts the diagnoses of nutrition groups into a work table and opens it by regional and by
// municipality. Period and user type restrict the rows in SQL, while municipality and regional are
// left to the templates' formula.
bool RptCausMorbilidadNutricion(ContextoReporteSalud &ctx)
{
    const Database &db = ctx.db;
    const Dialect &d = db.dialecto();
    ctx.form.SeleccionReporte.clear();
    // The prefix U must match the alias conUsuario gives the user record.
    const reporte::ExpresionSql tipo = criterioTipoUsuario(ctx.filtros.tipoUsuario, QStringLiteral("U.Tipo_Usuario"));
    // One statement per kind of service: its diagnosis and its date.
    const char *fuentes[3][3] = {{"Rips_Consulta", "Cod_Dx_Principal", "Fecha_Consulta"},
                                 {"Rips_Urgencia", "Cod_Dx_Salida", "Fecha_Ingreso"},
                                 {"Rips_Hospitalizacion", "Cod_Dx_Ppal_In", "Fecha_Ingreso"}};
    // Adds up inserted groups over the three statements, not cases: 0, 0 and 4 give 4, enough to
    // open the report.
    int filas = 0;
    try {
        crearTabla(db, QStringLiteral("Rips_MorbNutricion"),
                   {texto("Tipo_Grupo", 4), texto("Cod_IPS", 15), texto("Sexo", 1), texto("Zona", 1),
                    entero("Total", TipoColumna::EnteroLargo)});
        // Each kind of service inserts its own groups, so one combination of group, institution,
        // sex and zone can appear up to three times. Readers have to sum Total.
        for (const auto &f : fuentes) {
            const QString dx = QString::fromLatin1(f[1]);
            const QString fecha = QString::fromLatin1(f[2]);
            // The order follows the placeholders: the two dates first, then the user type's
            // values, because its condition is appended after the dates.
            QVariantList valores{d.valorFecha(ctx.form.FechaInicioReporte), d.valorFecha(ctx.form.FechaFinReporte)};
            valores += tipo.valores;
            // Every count before the no-records test: a period whose cases
            // are all in hospitalisation still gives its report.
            filas += insertar(db,
                              QStringLiteral("INSERT INTO Rips_MorbNutricion (Tipo_Grupo, Cod_IPS, Sexo, Zona, Total) "
                                             "SELECT G.Tipo_Grupo, R.Cod_IPS, U.Sexo, U.Zona, COUNT(*)")
                                  + conUsuario(d, f[0])
                                  + QStringLiteral("INNER JOIN Tipo_DxRips X ON X.Cod_Dx = R.%1 INNER JOIN Tipo_GrupoDxRips G "
                                                   "ON G.Tipo_Grupo = X.Tipo_Grupo WHERE G.Tipo_Parametro = 'N' "
                                                   "AND R.%2 >= ? AND R.%2 <= ?")
                                        .arg(dx, fecha)
                                  + (tipo.vacia() ? QString() : QStringLiteral(" AND ") + tipo.sql)
                                  + QStringLiteral(" GROUP BY G.Tipo_Grupo, R.Cod_IPS, U.Sexo, U.Zona"),
                              valores);
        }
        d.analizarTabla(db, QStringLiteral("Rips_MorbNutricion"));
    } catch (const DbError &e) {
        AvisarFallaBase(ctx, e);
        return false;
    }
    // Tested before any template is opened. The selection was cleared at the start and stays empty
    // on this way out.
    if (filas < 1) {
        AvisarSinRegistros(ctx);
        return false;
    }
    // Period and user type are already applied in the table, so only the territory is left, and
    // the formula may be empty.
    ctx.form.SeleccionReporte = formulaTerritorio(ctx, QString());
    AbrirPlantillaSalud(ctx, 1, QStringLiteral("MorbNutricionReg.rpt"),
                        QStringLiteral("Morbilidad en Nutrición por Total Regional"), ctx.form.TextoSeleccion);
    ctx.control.setTextoBoton(0, QStringLiteral("Por Regional"));
    AbrirPlantillaSalud(ctx, 2, QStringLiteral("MorbNutricion.rpt"), QStringLiteral("Morbilidad en Nutrición"),
                        ctx.form.TextoSeleccion);
    ctx.control.setTextoBoton(1, QStringLiteral("Por Municipio"));
    MostrarVisorSalud(ctx);
    return true;
}

namespace {

// A code that no catalogue holds as written.
const QString kSinCatalogo = QStringLiteral("Cod_Procedimiento NOT IN (SELECT Cod_Cups FROM Cups) "
                                            "AND Cod_Procedimiento NOT IN (SELECT Cod_Soat FROM Soat) "
                                            "AND Cod_Procedimiento NOT IN (SELECT Cod_Mapipos FROM Mapipos)");

} // namespace

// Deletes the codes that are in no catalogue, then strips leading zeros from those that Cups does
// not hold. A code 0089 known only to Soat becomes 089 and then 89, and the result is 2 passes;
// had Cups held 089, it would have stopped there. Returns the passes that changed something.
int NormalizarProcedimientos(const Database &db)
{
    // The catalogues are checked against the code as written, before any zero is removed. Their
    // code columns must hold no nulls, since a single null keeps NOT IN from ever being true.
    db.ejecutar(QStringLiteral("DELETE FROM Rpt_Rips_Procedimiento WHERE ") + kSinCatalogo, {}, "códigos de procedimientos");
    const Dialect &d = db.dialecto();
    // The longest code bounds the passes, as no code has more leading zeros than characters. On an
    // empty table MAX is null, which reads as 0, and no pass runs.
    const int largo = db.escalar(QStringLiteral("SELECT MAX(") + d.longitud(QStringLiteral("Cod_Procedimiento"))
                                 + QStringLiteral(") FROM Rpt_Rips_Procedimiento"))
                          .toInt();
    // Taking 20 characters from the second on drops just the first, because the column is 20 wide.
    SqlQuery q(db,
               QStringLiteral("UPDATE Rpt_Rips_Procedimiento SET Cod_Procedimiento = ")
                   + d.subcadena(QStringLiteral("Cod_Procedimiento"), QStringLiteral("2"), QStringLiteral("20"))
                   + QStringLiteral(" WHERE Cod_Procedimiento NOT IN (SELECT Cod_Cups FROM Cups) AND ")
                   + d.subcadena(QStringLiteral("Cod_Procedimiento"), QStringLiteral("1"), QStringLiteral("1"))
                   + QStringLiteral(" = '0'"),
               "códigos de procedimientos");
    // One leading zero a pass; a failure throws and ends the passes.
    int pasadas = 0;
    for (int i = 0; i < largo; ++i) {
        q.exec();
        // A pass that touches no row means no later one would either.
        if (q.filasAfectadas() < 1)
            break;
        ++pasadas;
    }
    return pasadas;
}

// Gathers procedures and consultations of the period in one work table, sets aside those with
// unknown codes, normalizes the rest and opens the result by municipality, regional and
// department. Period is applied in SQL; the other filters used go into the formula.
bool RptFrecMorbilidadProcedimientos(ContextoReporteSalud &ctx)
{
    const Database &db = ctx.db;
    const Dialect &d = db.dialecto();
    ctx.form.SeleccionReporte.clear();
    // Department and municipality codes are joined into the single code that the 5-character
    // Cod_Municipio column holds.
    const QString municipio = d.concatenar({QStringLiteral("U.Cod_Departamento"), QStringLiteral("U.Cod_Municipio")});
    const QVariantList periodo{d.valorFecha(ctx.form.FechaInicioReporte), d.valorFecha(ctx.form.FechaFinReporte)};
    try {
        // One definition serves both tables, so rows can be copied from one to the other column by
        // column.
        const QList<Columna> definicion{texto("Cod_Municipio", 5), texto("Zona", 1), texto("Sexo", 1), entero("Tipo_Edad"),
                                        entero("Edad"), texto("Tipo_Usuario", 2), texto("Cod_Procedimiento", 20),
                                        Columna{QStringLiteral("Fecha_Procedimiento"), TipoColumna::Fecha}, texto("Cod_IPS", 15)};
        crearTabla(db, QStringLiteral("Rpt_Rips_Procedimiento"), definicion);
        // The records the report leaves out, for its pages to count them.
        crearTabla(db, QStringLiteral("Rpt_Rips_Procedimiento_Fuera"), definicion);
        // The same list names the target and source columns of the copy, and fixes the order that
        // the SELECT lists below must follow.
        const QString nombres = QStringLiteral("Cod_Municipio, Zona, Sexo, Tipo_Edad, Edad, Tipo_Usuario, Cod_Procedimiento, "
                                               "Fecha_Procedimiento, Cod_IPS");
        const QString columnas = QStringLiteral("INSERT INTO Rpt_Rips_Procedimiento (") + nombres + QStringLiteral(") SELECT ")
                                 + municipio + QStringLiteral(", U.Zona, U.Sexo, U.Tipo_Edad, U.Edad, U.Tipo_Usuario, ");
        insertar(db,
                 columnas + QStringLiteral("R.Cod_Procedimiento, R.Fecha_Procedimiento, R.Cod_IPS") + conUsuario(d, "Rips_Procedimiento")
                     + QStringLiteral("WHERE R.Fecha_Procedimiento >= ? AND R.Fecha_Procedimiento <= ?"),
                 periodo);
        // A consultation enters as one more procedure, with Cod_Consulta in the place of the
        // procedure code.
        insertar(db,
                 columnas + QStringLiteral("R.Cod_Consulta, R.Fecha_Consulta, R.Cod_IPS") + conUsuario(d, "Rips_Consulta")
                     + QStringLiteral("WHERE R.Fecha_Consulta >= ? AND R.Fecha_Consulta <= ?"),
                 periodo);
        // Must run before NormalizarProcedimientos, which deletes these very rows; afterwards
        // there would be nothing left to copy.
        db.ejecutar(QStringLiteral("INSERT INTO Rpt_Rips_Procedimiento_Fuera (") + nombres + QStringLiteral(") SELECT ") + nombres
                        + QStringLiteral(" FROM Rpt_Rips_Procedimiento WHERE ") + kSinCatalogo,
                    {}, "códigos de procedimientos");
        NormalizarProcedimientos(db);
        d.analizarTabla(db, QStringLiteral("Rpt_Rips_Procedimiento"));
        d.analizarTabla(db, QStringLiteral("Rpt_Rips_Procedimiento_Fuera"));
    } catch (const DbError &e) {
        AvisarFallaBase(ctx, e);
        return false;
    }
    // The work table stands for the user records in the formula.
    QString formula = formulaTerritorio(ctx, opcionTipoUsuario(ctx.filtros.tipoUsuario).formula);
    const auto agregar = [&](const QString &pieza) {
        formula += (formula.isEmpty() ? QString() : QStringLiteral(" AND ")) + pieza;
    };
    // The institution may match either of two code columns. The parentheses keep the "or" from
    // reaching beyond this piece once it is joined with AND.
    if (!ctx.filtros.institucion.isEmpty()) {
        ctx.form.CodIpsFiltro = ctx.filtros.institucion;
        const QString codigo = LiteralFormula(ctx.form.CodIpsFiltro);
        agregar(QStringLiteral("({Institucion.Cod_Institucion} = ") + codigo
                + QStringLiteral(" or {Institucion.Cod_INstitucion_Ant} = ") + codigo + u')');
    }
    if (ctx.filtros.sexo == SexoFiltro::Masculino)
        agregar(QStringLiteral("{Rips_Usuario.Sexo} = 'M'"));
    else if (ctx.filtros.sexo == SexoFiltro::Femenino)
        agregar(QStringLiteral("{Rips_Usuario.Sexo} = 'F'"));
    // Can be empty when no filter is set; the period needs no piece here because it already
    // limited the rows inserted.
    ctx.form.SeleccionReporte = formula;
    const QString plantillas[3] = {QStringLiteral("frecmorbProcedimiento.rpt"), QStringLiteral("frecmorbProcedimientoReg.rpt"),
                                   QStringLiteral("frecmorbProcedimientoDep.rpt")};
    const QString titulos[3] = {
        QStringLiteral("Frecuencia de la Morbilidad General por Procedimientos Por Municipios, Sexo, Zona y Tipo de Seguridad Social"),
        QStringLiteral("Frecuencia de la Morbilidad General por Procedimientos Por Regional, Sexo, Zona y Tipo de Seguridad Social"),
        QStringLiteral("Frecuencia de la Morbilidad General por Procedimientos Por Departamento, Sexo, Zona y Tipo de Seguridad Social")};
    const QString botones[3] = {QStringLiteral("Por Municipio"), QStringLiteral("Por Regional"),
                                QStringLiteral("Por Departamento")};
    // The three arrays run in parallel: i = 1 opens the regional template in slot 2 and captions
    // button 1. All three views share the same table and selection.
    for (int i = 0; i < 3; ++i) {
        AbrirPlantillaSalud(ctx, i + 1, plantillas[i], titulos[i], ctx.form.TextoSeleccion);
        ctx.control.setTextoBoton(i, botones[i]);
    }
    MostrarVisorSalud(ctx);
    return true;
}

} // namespace norvane::salud
