/*
 * Builds the column layouts of the rejection grids and gives the filled grids their closing
 * messages. A layout is chosen by file type and by structure (IPS or administrator), then
 * assembled by one helper that puts the row-number column first and the message column last. The
 * control grid has its own fixed layout, with the message in column 1. The list of tabs drives
 * both passes over the data grids: one lays them out and sets their headings, the other marks
 * those that reached their row cap. Row 0 holds the headings throughout, so data starts at row 1.
 */
#include "load/storage/GrillasResultado.h"

#include "load/checks/GrillaRechazos.h"
#include "load/checks/LoadContext.h"
#include "load/storage/ListadoRechazos.h"

#include <initializer_list>

namespace norvane {

// Goes into row 1 of the control grid when that row is still empty and no other data row exists;
// see AjustarGrilla.
const QString kMsgSinRechazos = QStringLiteral("No han sido rechazados registros en el cargue");
// For the last row of the control grid once it is full. The data grids get kMsgDemasiadosRegistros
// instead.
const QString kMsgDemasiadosErrores = QStringLiteral("Existen demasiados errores en el archivo importado");
const QString kMsgDemasiadosRegistros =
    QStringLiteral("Existen demasiados registros para ser presentados por pantalla");

namespace {

// One column of the layout tables, kept as plain constants until grilla() turns it into a
// ColumnaGrilla.
struct Col
{
    // UTF-8 text: grilla() decodes it with fromUtf8, so the accented titles come out right only
    // while these literals are encoded as UTF-8.
    const char *titulo;
    // Column width; -1 stands for the default width and 0 gives the column no width, though it
    // still takes up an index.
    int ancho;
};

using Cols = std::initializer_list<Col>;

// Column 0 ("Registro", default width) and the message column close every
// data grid; the tables below give the columns between, in one or two parts.
QList<ColumnaGrilla> grilla(Cols medio, Cols resto = {})
{
    // Takes index 0, so the first entry of a table below is column 1 and the positions in the
    // tables can be read as column numbers.
    QList<ColumnaGrilla> l{{QStringLiteral("Registro"), -1, false}};
    // medio goes before resto, which lets two layouts share a common tail after different leading
    // columns. An empty resto adds nothing.
    for (Cols parte : {medio, resto})
        for (const Col &c : parte)
            l << ColumnaGrilla{QString::fromUtf8(c.titulo), c.ancho, false};
    // Must stay last: AjustarGrillasRips finds the message column as columnas() - 1, since its
    // index varies by layout. For medicines it is 15 in the provider grid and 17 in the
    // administrator one.
    l << ColumnaGrilla{QStringLiteral("Causal de Rechazo"), 6000, false};
    return l;
}

// Tail shared by both consultation grids. Each puts six columns before it, so the consultation
// code is column 7 in both and the message column 18. A column added to only one of the leading
// parts would shift that grid alone.
const Cols kConsultaComun = {
    {"Código de Consulta", 1500},      {"Finalidad de la Consulta", 1750}, {"Causa Externa", 1150},
    {"Código Dx.Principal", 1700},     {"Cod.Dx.Relacionado No.1", 2000},  {"Cod.Dx.Relacionado No.2", 2000},
    {"Cod.Dx.Relacionado No.3", 2000}, {"Tipo Dx. Principal", 1600},       {"Valor de la Consulta", 1500},
    {"Valor Cuota Moderadora", 1850},  {"Neto a Pagar", 1500}};

// Tail shared by both hospitalization grids. Each has nine leading columns, so this part covers
// columns 10 to 19 and the message lands in column 20.
const Cols kHospitalizacionComun = {
    {"Cod.Dx.Principal Ingreso", 2000}, {"Cod.Dx.Principal Egreso", 2000}, {"Cod.Dx.Relacionado No.1", 2000},
    {"Cod.Dx.Relacionado No.2", 2000},  {"Cod.Dx.Relacionado No.3", 2000}, {"Cod.Dx.Complicación", 2000},
    {"Estado a la Salida", 1850},       {"Dx.Causa Básica Muerte", 2000},  {"Fecha Egreso Inst.", 1500},
    {"Hora Egreso Inst.", 1500}};

// Layouts for the IPS structure. The order of the entries is the order of the grid's columns, so
// moving one changes which column its title heads.
QList<ColumnaGrilla> proveedor(TipoArchivo tipo)
{
    // There is no default label, so a compiler that checks enum switches can point out a newly
    // added TipoArchivo here.
    switch (tipo) {
    case TipoArchivo::AF:
        return grilla({{"Código Prestador", 1400}, {"Razón Social", 2000}, {"Tipo de Identificación", 1900},
                       {"Número de Identificación", 2500}, {"Número de Factura", 1900}, {"Fecha Factura", 1600},
                       {"Fecha Inicio", 1600}, {"Fecha Final", 1600}, {"Código EAS", 1600}, {"Nombre EAS", 2300},
                       {"Número Contrato", 1900}, {"Plan de Beneficios", 2000}, {"Número de la Póliza", 2100},
                       {"Copago", 1600}, {"Valor Comisión", 1600}, {"Descuentos", 1600}, {"Neto a Pagar", 1600}});
    case TipoArchivo::AD:
        return grilla({{"No.Factura", 1400}, {"Código Prestador", 1800}, {"Código Concepto", 1900},
                       {"Cantidad", 1900}, {"Valor Unitario", 1900}, {"Valor Total", 1600}});
    case TipoArchivo::US:
        return grilla({{"Tipo Documento", 1400}, {"Número Documento", 1800}, {"Código EAS", 1600},
                       {"Tipo Usuario", 1300}, {"Primer Apellido", 1700}, {"Segundo Apellido", 1700},
                       {"Primer Nombre", 1700}, {"Segundo Nombre", 1700}, {"Edad", 900}, {"Tipo de Edad", 1300},
                       {"Sexo", 900}, {"Código Departamento", 1700}, {"Código Municipio", 1700}, {"Zona", 900}});
    case TipoArchivo::AC:
        return grilla({{"Factura", 1000}, {"Código Prestador", 1400}, {"Tipo Documento", 1300},
                     {"Número Documento", 1500}, {"Fecha Consulta", 1200}, {"Número Autorización", 1600}},
                    kConsultaComun);
    case TipoArchivo::AP:
        return grilla({{"Factura", 1000}, {"Código Prestador", 1500}, {"Tipo Documento", 1300},
                       {"Número Documento", 1500}, {"Fecha Procedimnto", 1200}, {"Número Autorización", 1600},
                       {"Código de Procedimiento", 2000}, {"Ambito Realización", 2000},
                       {"Finalidad del Procedimiento", 2200}, {"Personal Atiende", 1500},
                       {"Cod.Dx.Principal", 2000}, {"Cod.Dx.Relacionado", 2000}, {"Cod. Complicación", 2000},
                       {"Forma Acto Qx", 1600}, {"Valor Procedimiento", 1500}});
    case TipoArchivo::AU:
        return grilla({{"Factura", 1000}, {"Código Prestador", 1500}, {"Tipo Documento", 1300},
                       {"Número Documento", 1500}, {"Fecha Ingreso", 1200}, {"Hora Ingreso", 1600},
                       {"Número Autorización", 1600}, {"Causa Externa", 1450}, {"Dx.a la Salida", 1150},
                       {"Cod.Dx.Relacionado No.1", 2000}, {"Cod.Dx.Relacionado No.2", 2000},
                       {"Cod.Dx.Relacionado No.3", 2000}, {"Destino Usuario", 1500}, {"Estado Salida", 1500},
                       {"Causa Básica Muerte", 2000}, {"Fecha Salida Observación", 2100},
                       {"Hora Salida Observación", 2000}});
    case TipoArchivo::AH:
        return grilla({{"Factura", 1000}, {"Código Prestador", 1500}, {"Tipo Documento", 1300},
                     {"Número Documento", 2000}, {"Vía de Ingreso", 1200}, {"Fecha Ingreso", 1600},
                     {"Hora de Ingreso", 1500}, {"Número Autorización", 1750}, {"Causa Externa", 1150}},
                    kHospitalizacionComun);
    case TipoArchivo::AN:
        return grilla({{"Factura", 1000}, {"Código Prestador", 1500}, {"Tipo Documento", 1300},
                       {"Número Documento", 1500}, {"Fecha Nacimiento", 1500}, {"Hora Nacimiento", 1600},
                       {"Edad Gestacional", 1500}, {"Control Prenatal", 1550}, {"Sexo", 950}, {"Peso", 900},
                       {"Código Diagnóstico", 2000}, {"Causa Básica Muerte", 2000}, {"Fecha Muerte", 1700},
                       {"Hora Muerte", 1600}});
    case TipoArchivo::AM:
        return grilla({{"Factura", 1000}, {"Código Prestador", 1500}, {"Tipo Documento", 1300},
                       {"Número Documento", 1500}, {"Número de Autorización", 1800}, {"Código Medicamento", 1600},
                       {"Tipo Medicamento", 1500}, {"Nombre Genérico", 1850}, {"Forma Farmacéutica", 1550},
                       {"Concentración Medicamento", 2200}, {"Unidad Medida", 1600}, {"Número de Unidades", 1700},
                       {"Valor Unitario", 1600}, {"Valor Total", 1600}});
    case TipoArchivo::AT:
        // Two blanks in "Valor  Unitario", as the grid has always shown it.
        return grilla({{"Factura", 1000}, {"Código Prestador", 1500}, {"Tipo Documento", 1300},
                       {"Número Documento", 1500}, {"Número Autorización", 1700}, {"Tipo Servicio", 1600},
                       {"Código Servicio", 1500}, {"Nombre Servicio", 1750}, {"Cantidad", 1150},
                       {"Valor  Unitario", 1300}, {"Valor Total", 1600}});
    case TipoArchivo::CT:
        break;
    }
    // Reached for CT, which has no data grid and no tab in pestanasRechazos(). The list is wholly
    // empty, without even the row-number and message columns that grilla() adds.
    return {};
}

// Layouts for the administrator structure. They open with the administrator's code, apart from the
// types that have no layout here and yield an empty list.
QList<ColumnaGrilla> administradora(TipoArchivo tipo)
{
    switch (tipo) {
    case TipoArchivo::AF:
        return grilla({{"Cód Admnstradora", 1500}, {"Año", 2000}, {"Mes", 1900}, {"Total Consultas", 2500},
                       {"Total Proced. Dx", 1900}, {"Total Proced. Qx", 1600}, {"Total Proced. No Qx", 1600},
                       {"Total Proced. PyP", 1600}, {"Total Estancias", 1600}, {"Total Honorarios", 2300},
                       {"Total Derechos Sala", 1900}, {"Total Materiales", 2000}, {"Total Banco Sangre", 2100},
                       {"Total Protesis Ort", 1600}, {"Total Medic. POS", 1600}, {"Total Medic No POS", 1600},
                       {"Total Traslados Ptes", 1600}});
    case TipoArchivo::US:
        // Column 12 holds the zone (field 12); column 13 stays empty; column
        // 14 takes the rest of the line from field 12.
        return grilla({{"Cód Admnstradora", 1500}, {"Tipo Documento", 1800}, {"Num Documento", 1600},
                       {"Tipo Usuario", 1300}, {"Tipo Afiliado", 1700}, {"Cod. Ocupación", 1700}, {"Edad", 1700},
                       {"Tipo de Edad", 1700}, {"Sexo", 900}, {"Cod. Depto", 1300}, {"Cod. Municipio", 900},
                       {"Zona", 1700}, {"", 1700}, {"", 0}});
    case TipoArchivo::AC:
        return grilla({{"Cód Admnstradora", 1500}, {"Código Prestador", 1400}, {"Num. Factura", 1300},
                     {"Tipo Documento", 1500}, {"Número Documento", 1200}, {"Fecha Consulta", 1600}},
                    kConsultaComun);
    // The untitled zero-width entry is column 15 and keeps the message in column 16, the same
    // index as in the provider's procedures grid, which has 15 titled columns. Dropping it would
    // move the message to 15.
    case TipoArchivo::AP:
        return grilla({{"Cód Admnstradora", 1500}, {"Código Prestador", 1500}, {"Num. Factura", 1300},
                       {"Tipo Documento", 1500}, {"Número Documento", 1200}, {"Fecha Procdmento", 1600},
                       {"Código de Procedimiento", 2000}, {"Ambito Realización", 2200},
                       {"Finalidad del Procedimiento", 1150}, {"Personal Atiende", 1500},
                       {"Cod.Dx. Principal", 2000}, {"Cod.Dx.Relacionado", 2000}, {"Cod. Complicación", 2000},
                       {"Valor de Procedimiento", 1500}, {"", 0}});
    // As with procedures, the blank last entry (column 17) holds the message at column 18, where
    // the provider's emergency grid has it too.
    case TipoArchivo::AU:
        return grilla({{"Cod. Admnistradora", 1500}, {"Código Prestador", 1500}, {"Num. Factura", 1000},
                       {"Tipo Documento", 1300}, {"Número Documento", 1500}, {"Fecha Ingreso", 1200},
                       {"Causa Externa", 1600}, {"Dx.a la Salida", 1450}, {"Cod.Dx.Relacionado No.1", 1150},
                       {"Cod.Dx.Relacionado No.2", 2000}, {"Cod.Dx.Relacionado No.3", 2000},
                       {"Destino Usuario", 2000}, {"Estado Salida", 1500}, {"Causa Básica Muerte", 1500},
                       {"Fecha Salida Observación", 2000}, {"Hora Salida Observación", 2100}, {"", 0}});
    case TipoArchivo::AH:
        return grilla({{"Cod. Admnistradora", 1500}, {"Código Prestador", 1500}, {"Num. Factura", 1300},
                     {"Tipo Documento", 2000}, {"Número Documento", 1200}, {"Vía de Ingreso", 1600},
                     {"Fecha Ingreso", 1500}, {"Hora de Ingreso", 1750}, {"Causa Externa", 1150}},
                    kHospitalizacionComun);
    case TipoArchivo::AN:
        return grilla({{"Cod. Admnistradora", 1500}, {"Código Prestador", 1500}, {"Num. Factura", 1300},
                       {"Tipo Documento", 1500}, {"Número Documento", 1500}, {"Fecha Nacimiento", 1600},
                       {"Hora Nacimiento", 1500}, {"Edad Gestacional", 900}, {"Control Prenatal", 900},
                       {"Sexo", 900}, {"Peso", 900}, {"Código Diagnóstico", 2000}, {"Causa Básica Muerte", 2000},
                       {"Fecha Muerte", 1600}, {"Hora Muerte", 1600}});
    // The medicine code comes last here, in column 16 just before the message, whereas the
    // provider grid has it in column 6.
    case TipoArchivo::AM:
        return grilla({{"Cod. Admnistradora", 1000}, {"Código Prestador", 1500}, {"Num. Factura", 1300},
                       {"Tipo Documento", 1500}, {"Número Documento", 1800}, {"Edad", 900}, {"Tipo Edad", 900},
                       {"Nombre Medicamento", 2500}, {"Tipo Medicamento", 1200}, {"Forma Farmacéutica", 2200},
                       {"Concentración Medicamento", 2200}, {"Unidad Medida", 2000},
                       {"Número de Unidades", 1600}, {"Valor Unitario", 1600}, {"Valor Total", 1600},
                       {"Código Medicamento", 1600}});
    // AD and AT do have tabs in pestanasRechazos(), so AjustaGrillasRIPS gives their grids an
    // empty heading list under this structure.
    case TipoArchivo::AD:
    case TipoArchivo::AT:
    case TipoArchivo::CT:
        break;
    }
    return {};
}

} // namespace

// Any structure other than IPS gets the administrator layouts. Callers must accept an empty list:
// CT gives one in both structures, AD and AT only in the administrator one.
QList<ColumnaGrilla> disenoGrilla(TipoArchivo tipo, Estructura estructura)
{
    return estructura == Estructura::IPS ? proveedor(tipo) : administradora(tipo);
}

// Not built by grilla(): here the message is column 1 and four more columns follow it.
// AjustarGrilla reads and writes column 1 by number, so moving the message column means changing
// it there as well.
QList<ColumnaGrilla> disenoGrillaControl()
{
    return {{QStringLiteral("Registro"), 1000, false},
            {QStringLiteral("Causal de Rechazo"), 6200, false},
            {QStringLiteral("Codigo EAS o IPS"), 3150, true},
            {QStringLiteral("Fecha RIPS"), 3150, true},
            {QStringLiteral("Nombre Archivo"), 3150, true},
            {QStringLiteral("Registros En Control"), 3350, true}};
}

// Narrows the last control column to make room for the scroll bar from 14 rows on. With a bar of
// 255 twips, 13 rows give 3350 and 14 rows give 3095. The 3350 must match the last width in
// disenoGrillaControl().
int anchoUltimaColumnaControl(int filas, int anchoBarraTwips)
{
    return filas < 14 ? 3350 : 3350 - anchoBarraTwips;
}

// Shades rows 2, 4, 6 and so on. The lower bound is what keeps the heading row out, since 0 is
// even too.
bool filaSombreada(int fila)
{
    return fila >= 2 && fila % 2 == 0;
}

// The tabs in display order, each with its grid's name and caption. The list does not depend on
// the structure. Both passes over the data grids walk it, so a type left out would get neither
// headings nor the notice of a full grid.
QList<PestanaRechazos> pestanasRechazos()
{
    return {{TipoArchivo::AF, "GrdServiciosFacturados", QStringLiteral("Transacciones")},
            {TipoArchivo::AD, "GrdDescripcionAgrupada", QStringLiteral("Descripción agrupada")},
            {TipoArchivo::US, "GrdUsuarios", QStringLiteral("Usuarios")},
            {TipoArchivo::AC, "GrdConsulta", QStringLiteral("Consulta")},
            {TipoArchivo::AP, "GrdProcedimientos", QStringLiteral("Procedimientos")},
            {TipoArchivo::AU, "GrdUrgencia", QStringLiteral("Urgencia")},
            {TipoArchivo::AH, "GrdHospitalizacion", QStringLiteral("Hospitalización")},
            {TipoArchivo::AN, "GrdRecienNacidos", QStringLiteral("Recién nacidos")},
            {TipoArchivo::AM, "GrdMedicamentos", QStringLiteral("Medicamentos")},
            {TipoArchivo::AT, "GrdOtrosServicios", QStringLiteral("Otros Servicios")}};
}

// Clears the control grid in memory and then the rejections stored under the current user's code.
// Without a database connection only the grid is cleared. The data grids are not touched here.
void IniciarGrillaRech(GrillasRechazos &grillas, LoadContext &ctx)
{
    grillas.control().limpiar();
    if (ctx.db)
        BorrarRechazos(*ctx.db, ctx.parametros.CodUsuarioActual);
}

// Arranges the grids for the structure, then sets the headings tab by tab. Only the titles are
// passed on, not the widths; blank titles are kept because each one stands for a column. Not to be
// confused with AjustarGrillasRips, which works on grids already filled.
void AjustaGrillasRIPS(GrillasRechazos &grillas, Estructura estructura)
{
    grillas.disponer(estructura);
    for (const PestanaRechazos &p : pestanasRechazos()) {
        QStringList titulos;
        for (const ColumnaGrilla &c : disenoGrilla(p.tipo, estructura))
            titulos << c.titulo;
        grillas.grilla(p.tipo).fijarEncabezados(titulos);
    }
}

void AjustarGrillasRips(GrillasRechazos &grillas)
{
    for (const PestanaRechazos &p : pestanasRechazos()) {
        GrillaRechazos &g = grillas.grilla(p.tipo);
        // Below the cap everything fits and the grid is left as it is.
        if (g.filas() < g.tope())
            continue;
        // The notice takes over the last permitted row: with a cap of 500 that is row 499, and
        // whatever record stood there is no longer shown.
        const int fila = g.tope() - 1;
        // The other cells are blanked first, so that no data of the replaced record is left beside
        // the notice.
        for (int c = 0; c < g.columnas() - 1; ++c)
            g.fijarCelda(fila, c, QString());
        g.fijarCelda(fila, g.columnas() - 1, kMsgDemasiadosRegistros);
    }
}

// Closes the control grid after filling. The row count includes the headings and the empty row
// left at the bottom, so a count of 2 with an empty message means nothing was rejected. It is read
// once, which holds because no step before the final removal adds or drops a row.
void AjustarGrilla(GrillaRechazos &control)
{
    const int filas = control.filas();
    if (filas == 2 && control.celda(1, 1).isEmpty())
        control.fijarCelda(1, 1, kMsgSinRechazos);
    // A full grid gives up its last row to the notice, and the removal below then leaves that row
    // alone because it requires a count under the cap.
    if (filas == control.tope())
        control.fijarCelda(filas - 1, 1, kMsgDemasiadosErrores);
    // The empty row the writers leave below the last rejection.
    if (filas > 2 && filas < control.tope() && control.celda(filas - 1, 1).isEmpty())
        control.quitarUltimaFila();
}

} // namespace norvane
