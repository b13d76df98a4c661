// The grouped description file (AD): the amounts of an invoice per service
// concept. Provider layout only.

#include "load/checks/Chequeos.h"
#include "load/checks/ReglasValidadores.h"

namespace norvane {

namespace {

// 6 fields (a consolidated set adds the remission). The invoice of field 1
// is judged with the provider, after it passed: it must be a stored invoice
// of that provider.
const ReglaCampo kAdIps[] = {
    {.posicion = 1, .columna = "Num_Factura"},
    {.posicion = 2,
     .columna = "Cod_IPS",
     .validar = regla::prestadorYFactura,
     .args = {.cruce = true, .campoFactura = 1},
     .clave = {{{.columna = "Cod_IPS"}, {.columna = "Num_Factura", .campo = 1, .condicion = CondicionClave::SiMarcado}}}},
    {.posicion = 3,
     .columna = "Cod_Concepto",
     .validar = regla::rango,
     .args = {.requerido = true, .minimo = 1, .maximo = 14, .longitud = 2, .etiqueta = u"Codigo Concepto"},
     .clave = {{{.columna = "Cod_Concepto"}}}},
    {.posicion = 4,
     .columna = "Cantidad",
     .validar = regla::numerico,
     .args = {.requerido = true, .longitud = 15, .etiqueta = u"Cantidad"}},
    {.posicion = 5, .columna = "Valor_Unitario", .validar = regla::valorFactura, .args = {.requerido = true, .etiqueta = u"Valor Unitario"}},
    {.posicion = 6,
     .columna = "Valor_Total_Concepto",
     .validar = regla::valorFactura,
     .args = {.requerido = true, .etiqueta = u"Valor Total"}},
};

} // namespace

const TablaCampos kCheckRipsAD{TipoArchivo::AD, Estructura::IPS, 6, kAdIps};

} // namespace norvane
