// The invoice file (AF): one invoice per line in the provider layout, one
// line of totals by concept per administrator, year and month in the
// administrator layout.

#include "load/checks/Chequeos.h"
#include "load/checks/FilasTabla.h"
#include "load/checks/LoadContext.h"

namespace norvane {

namespace {

using T = TipoTermino;

// A valid start date (dd/mm/yyyy) names the set's period: year, then month.
// Every valid invoice sets it again, so the last one wins.
void periodoDelInicio(RegistroEnCurso &r, bool valido)
{
    if (!valido)
        return;
    const QStringView f = r.valor();
    r.ctx.PeriodoInforme = f.mid(6, 4) + f.mid(3, 2);
}

// Administrator totals: the year and the month as written, valid or not (a
// one-digit month stays one digit).
void periodoDelAno(RegistroEnCurso &r, bool)
{
    r.ctx.PeriodoInforme = r.valor().toString();
}

void periodoDelMes(RegistroEnCurso &r, bool)
{
    r.ctx.PeriodoInforme += r.valor();
}

using filas::valor;

// Provider layout: 17 fields (a consolidated set adds the remission).
const ReglaCampo kAfIps[] = {
    {.posicion = 1,
     .columna = "Cod_IPS",
     .validar = regla::prestador,
     .args = {.cruce = true},
     .clave = {{{.columna = "Cod_IPS"}}}},
    {.posicion = 2,
     .columna = "Nombre_IPS",
     .validar = regla::texto,
     .args = {.longitud = 60, .etiqueta = u"Razón Social o Apellidos y Nombre del Prestador"}},
    {.posicion = 3,
     .columna = "Tipo_Identificacion",
     .validar = regla::documento,
     .args = {.archivo = TipoArchivo::AF}},
    {.posicion = 4, .columna = "Num_Identificacion", .validar = regla::numId},
    {.posicion = 5,
     .columna = "Num_Factura",
     .validar = regla::numFactura,
     .args = {.campoPrestador = 1},
     .clave = {{{.columna = "Num_Factura"}}}},
    // Contracted loads match a stored invoice only when its start date is
    // this invoice date.
    {.posicion = 6,
     .columna = "Fecha_Factura",
     .validar = regla::fechaFactura,
     .clave =
         {{{.columna = "Fecha_Inicio", .tipo = T::Fecha, .condicion = CondicionClave::SiContratadoYValido}}}},
    {.posicion = 7,
     .columna = "Fecha_Inicio",
     .validar = regla::fechaInicioFactura,
     .efecto = periodoDelInicio},
    {.posicion = 8, .columna = "Fecha_Final", .validar = regla::fechaFinFactura, .args = {.campoFecha = 7}},
    {.posicion = 9, .columna = "Cod_EAS", .validar = regla::codEAS},
    {.posicion = 10,
     .columna = "Nombre_EAS",
     .validar = regla::texto,
     .args = {.longitud = 30, .etiqueta = u"Razon social o Nombre y Apellido Asegurador", .tipoUS = 9}},
    {.posicion = 11, .columna = "Num_Contrato", .validar = regla::soloVacio},
    {.posicion = 12, .columna = "Plan_Beneficios", .validar = regla::soloVacio},
    {.posicion = 13, .columna = "Num_Poliza", .validar = regla::soloVacio},
    {.posicion = 14, .columna = "Copago", .validar = regla::valorFactura, .args = valor(u"CoPago")},
    {.posicion = 15, .columna = "Comision", .validar = regla::valorFactura, .args = valor(u"Valor Comisión")},
    {.posicion = 16, .columna = "Descuentos", .validar = regla::valorFactura, .args = valor(u"Descuentos")},
    {.posicion = 17,
     .columna = "Neto_Pagar_Contratante",
     .validar = regla::valorFactura,
     .args = valor(u"Neto a Pagar", true)},
};

// Administrator layout: 17 fields, the totals of one administrator, year and
// month; every amount optional.
const ReglaCampo kAfEas[] = {
    filas::codEAS(),
    {.posicion = 2,
     .columna = "Ano",
     .validar = regla::numerico,
     .args = filas::numero(true, u"Año Consolidado", 4),
     .clave = {{{.columna = "Ano", .tipo = T::Numero}}},
     .efecto = periodoDelAno},
    {.posicion = 3,
     .columna = "Mes",
     .validar = regla::numerico,
     .args = filas::numero(true, u"Mes Consolidado", 2),
     .clave = {{{.columna = "Mes", .tipo = T::Numero}}},
     .efecto = periodoDelMes},
    {.posicion = 4,
     .columna = "Total_Consultas",
     .validar = regla::valorFactura,
     .args = valor(u"Total Consultas")},
    {.posicion = 5,
     .columna = "Total_Proc_Diagnosticos",
     .validar = regla::valorFactura,
     .args = valor(u"Total Proced. Diagnósticos")},
    {.posicion = 6,
     .columna = "Total_Proc_Quirurgicos",
     .validar = regla::valorFactura,
     .args = valor(u"Total Proced. Quirurjicos")},
    {.posicion = 7,
     .columna = "Total_Proc_No_Quirurgicos",
     .validar = regla::valorFactura,
     .args = valor(u"Total Proced. No Quirurjicos")},
    {.posicion = 8, .columna = "Total_PyP", .validar = regla::valorFactura, .args = valor(u"Total PyP")},
    {.posicion = 9,
     .columna = "Total_Estancia",
     .validar = regla::valorFactura,
     .args = valor(u"Total Estancia")},
    {.posicion = 10,
     .columna = "Total_Honorarios",
     .validar = regla::valorFactura,
     .args = valor(u"Total Honorarios")},
    {.posicion = 11,
     .columna = "Total_Derechos_Salas",
     .validar = regla::valorFactura,
     .args = valor(u"Total Derechos Salas")},
    {.posicion = 12,
     .columna = "Total_Materiales",
     .validar = regla::valorFactura,
     .args = valor(u"Total Materiales/Insumos")},
    {.posicion = 13,
     .columna = "Total_Banco_Sangre",
     .validar = regla::valorFactura,
     .args = valor(u"Total Banco de Sangre")},
    {.posicion = 14,
     .columna = "Total_Protesis_Ortesis",
     .validar = regla::valorFactura,
     .args = valor(u"Total Protesis y Ortesis")},
    {.posicion = 15,
     .columna = "Total_Medicamentos_POS",
     .validar = regla::valorFactura,
     .args = valor(u"Total Medicamentos POS")},
    {.posicion = 16,
     .columna = "Total_Medicamentos_No_POS",
     .validar = regla::valorFactura,
     .args = valor(u"Total Medicamentos No POS")},
    {.posicion = 17,
     .columna = "Total_Traslado",
     .validar = regla::valorFactura,
     .args = valor(u"Total Traslado")},
};

} // namespace

const TablaCampos kCheckRipsAF{TipoArchivo::AF, Estructura::IPS, 17, kAfIps};
const TablaCampos kCheckRipsAFEAS{TipoArchivo::AF, Estructura::EAS, 17, kAfEas};

} // namespace norvane
