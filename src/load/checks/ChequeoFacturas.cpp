// The invoice file (AF): one invoice per line in the provider layout, one
// line of totals by concept per administrator, year and month in the
// administrator layout.

#include "load/checks/Chequeos.h"
#include "load/checks/LoadContext.h"
#include "load/checks/ReglasDetalle.h"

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

using namespace detalle;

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
    tipoDocumento(3, TipoArchivo::AF, "Tipo_Identificacion"),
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
    valor(14, "Copago", u"CoPago", false),
    valor(15, "Comision", u"Valor Comisión", false),
    valor(16, "Descuentos", u"Descuentos", false),
    valor(17, "Neto_Pagar_Contratante", u"Neto a Pagar"),
};

// The year and the month of the administrator's totals: keys, and the
// set's period.
constexpr ReglaCampo periodo(int posicion, const char *columna, int longitud, QStringView etiqueta,
                             EfectoRegla efecto)
{
    ReglaCampo c = numero(posicion, columna, longitud, etiqueta);
    c.clave[0] = {.columna = columna, .tipo = T::Numero};
    c.efecto = efecto;
    return c;
}

// Administrator layout: 17 fields, the totals of one administrator, year and
// month; every amount optional.
const ReglaCampo kAfEas[] = {
    codEas(),
    periodo(2, "Ano", 4, u"Año Consolidado", periodoDelAno),
    periodo(3, "Mes", 2, u"Mes Consolidado", periodoDelMes),
    valor(4, "Total_Consultas", u"Total Consultas", false),
    valor(5, "Total_Proc_Diagnosticos", u"Total Proced. Diagnósticos", false),
    valor(6, "Total_Proc_Quirurgicos", u"Total Proced. Quirurjicos", false),
    valor(7, "Total_Proc_No_Quirurgicos", u"Total Proced. No Quirurjicos", false),
    valor(8, "Total_PyP", u"Total PyP", false),
    valor(9, "Total_Estancia", u"Total Estancia", false),
    valor(10, "Total_Honorarios", u"Total Honorarios", false),
    valor(11, "Total_Derechos_Salas", u"Total Derechos Salas", false),
    valor(12, "Total_Materiales", u"Total Materiales/Insumos", false),
    valor(13, "Total_Banco_Sangre", u"Total Banco de Sangre", false),
    valor(14, "Total_Protesis_Ortesis", u"Total Protesis y Ortesis", false),
    valor(15, "Total_Medicamentos_POS", u"Total Medicamentos POS", false),
    valor(16, "Total_Medicamentos_No_POS", u"Total Medicamentos No POS", false),
    valor(17, "Total_Traslado", u"Total Traslado", false),
};

} // namespace

const TablaCampos kCheckRipsAF{TipoArchivo::AF, Estructura::IPS, 17, kAfIps};
const TablaCampos kCheckRipsAFEAS{TipoArchivo::AF, Estructura::EAS, 17, kAfEas};

} // namespace norvane
