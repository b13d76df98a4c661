/*
 * Runs the control reports chosen by their position in a list. DespacharReporte picks the builder,
 * which checks that its source table has rows or fills work tables where the report needs it,
 * composes the selection formula, loads one or more templates into numbered viewer slots and opens
 * the viewer. All builders share the context: composing a formula also changes the header's
 * selection text there, so it has to happen before the slots are loaded. A builder gives false
 * when it stops before the viewer.
 */
#include "reports/control/ReportesControl.h"

#include "common/Mensajes.h"
#include "db/DbError.h"
#include "reporting/ControlReportes.h"
#include "reporting/Formula.h"
#include "reports/control/FormulaControl.h"
#include "reports/control/IdentificacionUsuarios.h"
#include "reports/control/RangosControl.h"
#include "reports/control/TablasTrabajoControl.h"

#include <functional>

namespace norvane::control {

namespace {

using B = BloqueFormula;

const QString kImprimiendo = QStringLiteral("Imprimiendo Reportes...");
const QString kImprimiendoUno = QStringLiteral("Imprimiendo Reporte...");

// One template of a report: its file, title, viewer button caption (none
// for a report of one template) and, when it differs from the report's,
// its own formula.
struct Ranura
{
    // The bare file name; cargar puts the "Reportes\" folder in front of it.
    QString archivo;
    QString titulo;
    QString boton;
};

// Loads one template into a slot, reading the header texts from the form at that moment. A later
// change to TextoSeleccion therefore has to come before the call for the slot that should show it.
void cargar(ContextoControl &ctx, int ranura, const QString &formula, const Ranura &r)
{
    // Kept for each slot in turn, so after several loads the form holds the formula of the last
    // one.
    ctx.form.FormulaReporte = formula;
    reporte::CargarReporteEnVisor(ctx.control, ranura, formula, QStringLiteral("Reportes\\") + r.archivo, r.titulo,
                                  ctx.form.TituloEntidad, ctx.form.TextoSeleccion, ctx.form.TextoFechaInicial,
                                  ctx.form.TextoFechaFinal, QString(), QString());
    // Slots count from 1 and buttons from 0, so slot 2 has button 1. Without a caption the button
    // is left as it is.
    if (!r.boton.isEmpty())
        ctx.control.setTextoBoton(ranura - 1, r.boton);
}

// True says that the report got as far as the viewer step; it is also the answer when no viewer
// callback is set.
bool mostrar(ContextoControl &ctx)
{
    if (ctx.mostrarVisor)
        ctx.mostrarVisor(ctx.control);
    return true;
}

// Loads the templates in slots 1, 2, ... with one formula and shows the viewer.
bool mostrarRanuras(ContextoControl &ctx, const QString &formula, const QString &estado, const QList<Ranura> &ranuras)
{
    ctx.mostrarEstado(estado);
    for (int i = 0; i < ranuras.size(); ++i)
        cargar(ctx, i + 1, formula, ranuras[i]);
    return mostrar(ctx);
}

// Runs a build; a database failure is shown and gives false.
bool construir(ContextoControl &ctx, const std::function<void()> &paso)
{
    // Only DbError is turned into a message; any other exception goes on to the caller.
    try {
        paso();
        return true;
    } catch (const DbError &e) {
        ctx.mensajes.mostrar(ctx.tituloAplicacion, e.mensaje(), InterfazMensajes::Icono::Critico);
        return false;
    }
}

// False, after the message, when the stored table holds no row.
bool verificarCargados(ContextoControl &ctx, const QString &tabla, const QString &mensaje)
{
    bool hay = false;
    // A failed query has already been reported by construir, so the function leaves here without
    // adding the "nothing loaded" message.
    if (!construir(ctx, [&] { hay = hayRegistros(ctx.db, tabla); }))
        return false;
    if (!hay) {
        // Clears the formula of an earlier report, which would otherwise stay in the form although
        // this one shows nothing.
        ctx.form.FormulaReporte.clear();
        ctx.mensajes.mostrar(kTituloVerificacion, mensaje, InterfazMensajes::Icono::Informacion);
    }
    return hay;
}

// Not a pure function: a set municipality is appended to the form's selection text. Calling it
// twice without clearing that text would show the municipality twice, unless a regional replaces
// the text on the way.
QString formula(ContextoControl &ctx, const DefinicionFormula &d)
{
    return ComponerFormula(ctx.filtros, d, ctx.form.TextoSeleccion);
}

// The usual criteria of a report: place, institution and period, the period last and with the same
// date field at both ends.
DefinicionFormula lugarPeriodo(const QString &fecha, const QString &tipoRips = {})
{
    DefinicionFormula d;
    d.bloques = {B::Municipio, B::Regional, B::Institucion};
    // The RIPS type takes part only when the report names its field; without one the operator's
    // choice of type has no effect on the formula.
    if (!tipoRips.isEmpty()) {
        d.bloques << B::TipoRips;
        d.tipoRips = tipoRips;
    }
    d.bloques << B::Periodo;
    d.fechaDesde = fecha;
    return d;
}

// Place and institution without a period, for reports whose dates are already applied while their
// work table is built.
DefinicionFormula lugar()
{
    DefinicionFormula d;
    d.bloques = {B::Municipio, B::Regional, B::Institucion};
    return d;
}

const QString kNoHospitalizacion = QStringLiteral("No se han cargado Rips de Hospitalizacion");
const QString kNoUrgencias = QStringLiteral("No se han cargado Rips de Urgencias");

// What sets one statistics report apart from another; estadistica holds the steps they share.
struct DefinicionEstadistica
{
    ServicioEstadistica servicio;
    QString tablaServicio;
    // The message shown when tablaServicio has no rows at all.
    QString sinCargar;
    // When true, an empty result stops the report with a warning; when false, the viewer opens on
    // it all the same.
    bool verificarVacia;
    Ranura ranura;
};

// The shared path of the three statistics reports: source rows, age ranges, build, result check,
// then formula and viewer. Each step can end the report, and the formula comes after all of them
// so that a stopped report leaves the selection text untouched.
bool estadistica(ContextoControl &ctx, const DefinicionEstadistica &e)
{
    if (!verificarCargados(ctx, e.tablaServicio, e.sinCargar))
        return false;
    // The ranges are checked before anything is built.
    const auto rangos = RangosConTitulo(ctx.rangos, ctx.mensajes, ctx.tituloAplicacion);
    // The operator has already had the message about the grid from RangosConTitulo.
    if (!rangos)
        return false;
    // The period goes into the build, which is why the formula below uses lugar() and has no date
    // condition.
    if (!construir(ctx, [&] { ConstruirEstadistica(ctx.db, e.servicio, *rangos, ctx.filtros.inicio, ctx.filtros.fin); }))
        return false;
    // The rows of the source table say nothing about the chosen period, so the result is counted
    // too. HallarNumeroRegistros trims the leading blank, and as it gives false on a database
    // failure, that case ends in this same warning.
    if (e.verificarVacia && !HallarNumeroRegistros(ctx.db, u' ' + tablaEstadistica(e.servicio))) {
        ctx.mensajes.mostrar(ctx.tituloAplicacion, kSinRegistros, InterfazMensajes::Icono::Advertencia);
        return false;
    }
    const QString f = formula(ctx, lugar());
    ctx.mostrarEstado(kImprimiendo);
    ctx.mostrarEstado(QStringLiteral("Escribiendo en Dispositivo..."));
    cargar(ctx, 1, f, e.ranura);
    return mostrar(ctx);
}

// Builds the net values once and shows them through two templates, the CIE 9 one in slot 1 and the
// CIE 10 one in slot 2. Period and RIPS type are passed to the build; the formula narrows by place
// and institution only.
bool diezDiagnosticos(ContextoControl &ctx, FuenteNeto fuente, const Ranura &cie9, const Ranura &cie10)
{
    if (!construir(ctx, [&] { ConstruirValorNeto(ctx.db, fuente, ctx.filtros.inicio, ctx.filtros.fin, ctx.filtros.tipoRips); }))
        return false;
    return mostrarRanuras(ctx, formula(ctx, lugar()), kImprimiendo, {cie9, cie10});
}

} // namespace

// The titles by report number. The empty entry at position 0 makes the position equal to the
// number that DespacharReporte and usaRangos take, so a new title has to go in together with its
// builder.
const QStringList &listaReportes()
{
    static const QStringList l{
        QString(),
        QStringLiteral("0201001-Identificacion de Usuarios en el SGSSS"),
        QStringLiteral("0201002-Detalle de Valor Subsidiado a Vinculados"),
        QStringLiteral("0201003-Mortalidad Hospitalaria"),
        QStringLiteral("0201004-Egresos a pacientes Hospitalizados"),
        QStringLiteral("0201005-Mortalidad en Urgencias"),
        QStringLiteral("0201006-Pacientes Ingresados al servicio de Urgencias"),
        QStringLiteral("0201007-Reingresos del Servicio de Urgencias"),
        QStringLiteral("0201008-Reingresos Postquirurgicos"),
        QStringLiteral("0201009-Pacientes egresados por Procedimientos Posquirurgicos"),
        QStringLiteral("0201010-Pacientes que ingresan remitidos en Hospitalizacion"),
        QStringLiteral("0201011-Pacientes que egresan remitidos por Urgencias"),
        QStringLiteral("0201012-Valor Neto a Pagar por Cada Prestador"),
        QStringLiteral("0201013-Clasificacion de Usuarios de Rips por Tipo"),
        QStringLiteral("0201014-10 Dx. principales con mayor valor neto a pagar en Consulta"),
        QStringLiteral("0201015-10 Dx. principales con mayor valor neto a pagar en Procedimientos"),
        QStringLiteral("0201016-Frecuencia de diagnostico principal a la Salida"),
        QStringLiteral("0201017-Consolidado de Facturación a Cargo del Ente Territorial"),
    };
    return l;
}

// These are the positions of the three builders that go through estadistica and so read the age
// grid; the numbers must change if the list is reordered.
bool usaRangos(int indice)
{
    return indice == 4 || indice == 6 || indice == 9;
}

// Runs the report at a list position and passes on its answer. An index outside 1 to 17, such as
// the empty entry at 0 or a -1 for no selection, gives false without a message.
bool DespacharReporte(ContextoControl &ctx, int indice)
{
    using Constructor = bool (*)(ContextoControl &);
    // The order must follow listaReportes, one place lower because the empty title has no builder
    // here: title 12 is constructores[11], RptValorIPS.
    static const Constructor constructores[] = {
        RptIdentificaUsuarios,      RptPagosVinculados,        RptMortalidadHospitalaria,
        RptEstadisticaHospitalizacion, RptMortalidadUrgencias, RptEstadisticaUrgencias,
        RptReingresosUrgencias,     RptReingresosProcedimiento, RptEstadisticaProcedimiento,
        RptIngresosRemitidos,       RptEgresosRemitidos,       RptValorIPS,
        RptTipoUsuario,             RptDiezDxppalConsulta,     RptDiezDxppalProcedimiento,
        RptCuadroDxEgreso,          RptConsolidadoFacturado};
    // Catches a builder added or removed without adjusting the range check, but not two builders
    // in the wrong order.
    static_assert(std::size(constructores) == 17);
    if (indice < 1 || indice > 17)
        return false;
    return constructores[indice - 1](ctx);
}

// Shows the stored identification through five templates and builds nothing itself. The invoice
// table in its period condition is filled by IdentificarUsuarios, so that step has to come before
// this report.
bool RptIdentificaUsuarios(ContextoControl &ctx)
{
    DefinicionFormula d = lugarPeriodo(QStringLiteral("{Rips_Usuarios_Facturas.Fecha_Fac}"));
    // Replaces the block order but keeps the date field. With the regional first, the municipality
    // is appended after it and the header keeps both names, where the usual order would keep only
    // the regional's.
    d.bloques = {B::Regional, B::Municipio, B::Institucion, B::Periodo};
    return mostrarRanuras(
        ctx, formula(ctx, d), kImprimiendoUno,
        {{QStringLiteral("afiliado_subsidiado.rpt"), QStringLiteral("Usuarios Identificados en Regimen Subsidiado"),
          QStringLiteral("R. Subsidiado")},
         {QStringLiteral("afiliado_contributivo.rpt"), QStringLiteral("Usuarios Afiliados al Régimen Contributivo"),
          QStringLiteral("R. Contibutivo")},
         {QStringLiteral("afiliado_vinculados.rpt"),
          QStringLiteral("Usuarios Pertenecientes a la Poblacion Pobre Datos según Bases de Datos de Seguridad Social "
                         "en Salud"),
          QStringLiteral("Vinculados")},
         {QStringLiteral("afiliado_sisben.rpt"), QStringLiteral("Usuarios Identificados en niveles 4, 5, 6 dentro del SISBEN"),
          QStringLiteral("Sisben 4.5 y 6")},
         {QStringLiteral("afiliado_no_iden.rpt"),
          QStringLiteral("Usuarios No Identificados en Bases de Datos de Seguridad Social en Salud"),
          QStringLiteral("No Identificados")}});
}

bool RptPagosVinculados(ContextoControl &ctx)
{
    DefinicionFormula d = lugarPeriodo(QStringLiteral("{Rips_Servicios_Facturados.Fecha_Factura}"));
    // This template takes the institution from the user's row, so the default institution field is
    // replaced before the formula is composed.
    d.institucion = QStringLiteral("{Rips_Usuario_Afil.Cod_IPS}");
    return mostrarRanuras(ctx, formula(ctx, d), kImprimiendoUno,
                          {{QStringLiteral("InfVincPagos.rpt"),
                            QStringLiteral("Detalle de Valores Subsidiados Pagados para la Población Vinculada"), {}}});
}

// One formula on the discharge date serves the two listings and the percentage, so all three cover
// the same stays.
bool RptMortalidadHospitalaria(ContextoControl &ctx)
{
    if (!verificarCargados(ctx, QStringLiteral("Rips_Hospitalizacion"), kNoHospitalizacion))
        return false;
    return mostrarRanuras(
        ctx, formula(ctx, lugarPeriodo(QStringLiteral("{Rips_Hospitalizacion.Fecha_Egreso}"))), kImprimiendo,
        {{QStringLiteral("mortalidad_hospitalizacion.rpt"),
          QStringLiteral("Listado de Mortalidad en Atencion Hospitalaria (CIE 9A)"), QStringLiteral("CIE 9A")},
         {QStringLiteral("mortalidad_hospitalizacionCIE10.rpt"),
          QStringLiteral("Listado de Mortalidad en Atencion Hospitalaria (CIE 10)"), QStringLiteral("CIE 10")},
         {QStringLiteral("ind_mortal_hosp.rpt"), QStringLiteral("Porcentaje de Mortalidad Hospitalaria"),
          QStringLiteral("Porcentaje")}});
}

// Passes true for the result check: a period without stays ends in a warning instead of an empty
// report.
bool RptEstadisticaHospitalizacion(ContextoControl &ctx)
{
    return estadistica(ctx, {ServicioEstadistica::Hospitalizacion, QStringLiteral("Rips_Hospitalizacion"),
                             kNoHospitalizacion, true,
                             {QStringLiteral("esta_hospitalizacion.rpt"),
                              QStringLiteral("Estadistica de Atencion Hospitalaria"), {}}});
}

bool RptMortalidadUrgencias(ContextoControl &ctx)
{
    if (!verificarCargados(ctx, QStringLiteral("Rips_Urgencia"), kNoUrgencias))
        return false;
    return mostrarRanuras(
        ctx, formula(ctx, lugarPeriodo(QStringLiteral("{Rips_Hospitalizacion.Fecha_Salida_Obs}"))), kImprimiendo,
        {{QStringLiteral("mortalidad_urgencias.rpt"),
          QStringLiteral("Listado de Mortalidad en Atencion Servicio de Urgencias"), QStringLiteral("CIE 9A")},
         {QStringLiteral("mortalidad_urgenciascie10.rpt"),
          QStringLiteral("Listado de Mortalidad en Atencion Servicio de Urgencias (CIE 10)"), QStringLiteral("CIE 10")},
         {QStringLiteral("ind_mortal_urge.rpt"), QStringLiteral("Indicadores de Mortalidad en el Servicio de Urgencias"),
          QStringLiteral("Indicador")}});
}

bool RptEstadisticaUrgencias(ContextoControl &ctx)
{
    return estadistica(ctx, {ServicioEstadistica::Urgencia, QStringLiteral("Rips_Urgencia"), kNoUrgencias, true,
                             {QStringLiteral("esta_urgencia.rpt"), QStringLiteral("Estadistica de Atencion en Urgencia"), {}}});
}

// Rebuilds the readmissions for the period, then loads a listing and a percentage. Each has its
// own formula because they select on different date fields.
bool RptReingresosUrgencias(ContextoControl &ctx)
{
    if (!verificarCargados(ctx, QStringLiteral("Rips_Urgencia"), kNoUrgencias))
        return false;
    // Has to finish before the slots are loaded and the viewer opens, as the listing is to show
    // what this run stored.
    if (!construir(ctx, [&] { ConstruirReingresosUrgencias(ctx.db, ctx.filtros.inicio, ctx.filtros.fin); }))
        return false;
    // The listing selects on the return's admission date, kept as text.
    const QString fechaIngreso = QStringLiteral(
        "Date (ToNumber ({RIPS_URGENCIA.FECHA_ING}[1 to 4]),ToNumber ({RIPS_URGENCIA.FECHA_ING}[6 to 7]) ,ToNumber "
        "({RIPS_URGENCIA.FECHA_ING}[9 to 10]))");
    ctx.mostrarEstado(kImprimiendo);
    // The date expression takes year, month and day from character positions 1 to 4, 6 to 7 and 9
    // to 10, so the stored text must keep the layout of "2004-01-05".
    cargar(ctx, 1, formula(ctx, lugarPeriodo(fechaIngreso)),
           {QStringLiteral("urgencia_reingresos.rpt"),
            QStringLiteral("Listado de Reingresos de Pacientes al Servicio de Urgencias"), QStringLiteral("Listado")});
    // The next formula appends the municipality again; without this the second template's header
    // would name it twice.
    ctx.form.TextoSeleccion.clear();
    cargar(ctx, 2, formula(ctx, lugarPeriodo(QStringLiteral("{Rips_Urgencia.Fecha_Salida_Obs}"))),
           {QStringLiteral("ind_urgencia_reingreso.rpt"),
            QStringLiteral("Porcentaje de Reingresos de Pacientes al Servicio de Urgencias"), QStringLiteral("Porcentaje")});
    return mostrar(ctx);
}

// Rebuilds the post-surgical readmissions and opens two listings and a percentage, unless no
// readmission is found at all.
bool RptReingresosProcedimiento(ContextoControl &ctx)
{
    if (!verificarCargados(ctx, QStringLiteral("Rips_Procedimiento"), QStringLiteral("No se han cargado Rips de Procedimiento")))
        return false;
    // Set inside the build step, so that a failure of the build or of either check is reported
    // once, and the empty case below is told apart from a failure.
    bool hay = false;
    if (!construir(ctx, [&] {
            ConstruirReingresosProcedimiento(ctx.db, ctx.filtros.inicio, ctx.filtros.fin);
            // The viewer opens whenever any readmission is stored, even
            // when the period has none.
            hay = hayRegistros(ctx.db, QStringLiteral("RIPS_PROCEDIMIENTO_REINGRESO")) || hayReingresoProcedimiento(ctx.db);
        }))
        return false;
    // Reached only when the build succeeded and both checks found nothing.
    if (!hay) {
        ctx.form.FormulaReporte.clear();
        ctx.mensajes.mostrar(kTituloVerificacion, QStringLiteral("No se han encontrado informacion"),
                             InterfazMensajes::Icono::Informacion);
        return false;
    }
    // Kept in a variable because the third slot composes from the same definition again.
    const DefinicionFormula d = lugarPeriodo(QStringLiteral("{Rips_Procedimiento.Fecha_Procedimiento}"));
    const QString f = formula(ctx, d);
    ctx.mostrarEstado(kImprimiendo);
    const QString titulo = QStringLiteral("Listado de Reingresos Post-Quirurgicos");
    cargar(ctx, 1, f, {QStringLiteral("postquicos_reingresos.rpt"), titulo, QStringLiteral("CIE 9A")});
    cargar(ctx, 2, f, {QStringLiteral("postquicos_reingresosCIE10.rpt"), titulo, QStringLiteral("CIE 10")});
    // The formula is composed again; the header text stays as the first one left it.
    QString seleccion;
    cargar(ctx, 3, ComponerFormula(ctx.filtros, d, seleccion),
           {QStringLiteral("ind_procedimiento_reingreso.rpt"), QStringLiteral("Porcentaje de Reingresos Post-Quirurgicos"),
            QStringLiteral("Porcentaje")});
    return mostrar(ctx);
}

// Passes false for the result check, unlike the other two statistics: once there are procedures in
// the source table, an empty result still opens the viewer.
bool RptEstadisticaProcedimiento(ContextoControl &ctx)
{
    return estadistica(ctx, {ServicioEstadistica::Procedimiento, QStringLiteral("Rips_Procedimiento"),
                             QStringLiteral("No se han cargado Rips de Procedimientos"), false,
                             {QStringLiteral("esta_procedimientos.rpt"),
                              QStringLiteral("Estadistica de Egresos por Procedimientos Quirurgicos"), {}}});
}

// Names the field of the RIPS type as well, so the choice of general or contracted RIPS narrows
// this listing.
bool RptIngresosRemitidos(ContextoControl &ctx)
{
    if (!verificarCargados(ctx, QStringLiteral("Rips_Hospitalizacion"), kNoHospitalizacion))
        return false;
    return mostrarRanuras(ctx,
                          formula(ctx, lugarPeriodo(QStringLiteral("{Rips_Hospitalizacion.Fecha_Egreso}"),
                                                    QStringLiteral("{Rips_Hospitalizacion.Tipo_Rips}"))),
                          kImprimiendo,
                          {{QStringLiteral("hospitalizacion_remitidos.rpt"),
                            QStringLiteral("Listado de Pacientes que ingresan remitidos en Hospitalizacion"), {}}});
}

bool RptEgresosRemitidos(ContextoControl &ctx)
{
    // The listing is of emergencies: those are the records it needs.
    if (!verificarCargados(ctx, QStringLiteral("Rips_Urgencia"), kNoUrgencias))
        return false;
    return mostrarRanuras(ctx,
                          formula(ctx, lugarPeriodo(QStringLiteral("{Rips_Hospitalizacion.Fecha_Salida_Obs}"),
                                                    QStringLiteral("{Rips_Hospitalizacion.Tipo_Rips}"))),
                          kImprimiendo,
                          {{QStringLiteral("urgencias_remision.rpt"),
                            QStringLiteral("Listado de Pacientes que Egresan Remitidos por Urgencias"), {}}});
}

// Has no table check and no build, so the viewer opens even when the criteria match nothing.
bool RptValorIPS(ContextoControl &ctx)
{
    return mostrarRanuras(ctx,
                          formula(ctx, lugarPeriodo(QStringLiteral("{RIPS_SERVICIOS_FACTURADOS.Fecha_Factura}"),
                                                    QStringLiteral("{RIPS_SERVICIOS_FACTURADOS.Tipo_Rips}"))),
                          kImprimiendo,
                          {{QStringLiteral("totalentidad.rpt"), QStringLiteral("Valor Neto a pagar por prestador"), {}}});
}

// Lists users without a period: the dates of the window do not enter the formula, and with no
// other criterion set the formula is empty and selects nothing out.
bool RptTipoUsuario(ContextoControl &ctx)
{
    DefinicionFormula d;
    // The regional comes after the municipality, so with both set the header names the regional
    // alone while the formula keeps both conditions.
    d.bloques = {B::Municipio, B::TipoRips, B::Regional, B::Institucion};
    d.tipoRips = QStringLiteral("{Rips_Usuario.Tipo_Rips}");
    return mostrarRanuras(ctx, formula(ctx, d), kImprimiendo,
                          {{QStringLiteral("tipousuario.rpt"), QStringLiteral("Listado de Usuarios"), {}}});
}

// Only the source and the templates differ from the procedures report; diezDiagnosticos does the
// work.
bool RptDiezDxppalConsulta(ContextoControl &ctx)
{
    return diezDiagnosticos(
        ctx, FuenteNeto::Consulta,
        {QStringLiteral("dxppal_consulta.rpt"), QStringLiteral("Listado de las diez consultas con mayor valor neto a pagar (CIE 9A)"),
         QStringLiteral("CIE 9A")},
        {QStringLiteral("dxppal_consultaCIE10.rpt"),
         QStringLiteral("Listado de las diez consultas con mayor valor neto a pagar (CIE 10)"), QStringLiteral("CIE 10")});
}

bool RptDiezDxppalProcedimiento(ContextoControl &ctx)
{
    return diezDiagnosticos(ctx, FuenteNeto::Procedimiento,
                            {QStringLiteral("dxppal_procedimiento.rpt"),
                             QStringLiteral("Listado de los Diez Procedimientos con mayor Valor Neto a Pagar (CIE 9A)"),
                             QStringLiteral("CIE 9A")},
                            {QStringLiteral("dxppal_procedimientoCIE10.rpt"),
                             QStringLiteral("Listado de los Diez Procedimientos con mayor Valor Neto a Pagar (CIE 10)"),
                             QStringLiteral("CIE 10")});
}

// Selects on the admission date, though the diagnoses listed are those at discharge: a stay that
// begins inside the period counts even if it ends after it.
bool RptCuadroDxEgreso(ContextoControl &ctx)
{
    DefinicionFormula d = lugarPeriodo(QStringLiteral("{Rips_Hospitalizacion.Fecha_Ingreso}"),
                                       QStringLiteral("{Rips_Hospitalizacion.Tipo_Rips}"));
    // The end condition writes the table's prefix in capitals; apart from case it is the start
    // field.
    d.fechaHasta = QStringLiteral("{RIPS_Hospitalizacion.Fecha_Ingreso}");
    return mostrarRanuras(
        ctx, formula(ctx, d), kImprimiendo,
        {{QStringLiteral("fredxppalegrehos.rpt"),
          QStringLiteral("Listado por frecuencia de diagnostico principal a la Salida en Hospitalizacion (CIE 9A)"),
          QStringLiteral("CIE 9A")},
         {QStringLiteral("fredxppalegrehoscie10.rpt"),
          QStringLiteral("Listado por frecuencia de diagnostico principal a la Salida en Hospitalizacion (CIE 10)"),
          QStringLiteral("CIE 10")}});
}

// Builds the consolidated invoices for this operator and shows them by users and by invoices.
// Unlike the other reports it does not use ComponerFormula: period, institution and RIPS type go
// to the build, and the municipality and regional criteria are not read.
bool RptConsolidadoFacturado(ContextoControl &ctx)
{
    // The only report that insists on a RIPS type; elsewhere Ninguno just means no condition. It
    // is checked first, so nothing is built without a choice.
    if (ctx.filtros.tipoRips == TipoRips::Ninguno) {
        ctx.mensajes.mostrar(ctx.tituloAplicacion,
                             QStringLiteral("Seleccione si el Consolidado de Facturación debe Generarse para todos los "
                                            "RIPS Cargados o solo los Contratados"),
                             InterfazMensajes::Icono::Advertencia);
        return false;
    }
    if (!construir(ctx, [&] {
            ConstruirConsolidado(ctx.db, ctx.operador, ctx.filtros.inicio, ctx.filtros.fin, ctx.filtros.institucion,
                                 ctx.filtros.tipoRips);
        }))
        return false;
    // The header's selection text carries the first two digits of the installation's municipality,
    // its department, in place of the criteria: "05001" gives "05". It is set before the slots are
    // loaded, since cargar reads it then.
    ctx.form.TextoSeleccion = ctx.municipioUso.left(2);
    const QString titulo = QStringLiteral("Balance de Facturación Consolidado Facturas");
    // The work table is keyed by operator, so this condition keeps the rows of other operators out
    // of the report.
    return mostrarRanuras(ctx,
                          QStringLiteral("{Rpt_Servicios_Facturados.Cod_Usuario} = ") + reporte::LiteralFormula(ctx.operador),
                          kImprimiendo,
                          {{QStringLiteral("ConsolidadoFacturacion.rpt"), titulo, QStringLiteral("Usuarios")},
                           {QStringLiteral("ConsolidadoFacturacion2.rpt"), titulo, QStringLiteral("Facturas")}});
}

} // namespace norvane::control
