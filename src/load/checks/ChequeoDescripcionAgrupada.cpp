// The grouped description file (AD): the amounts of an invoice per service
// concept. Provider layout only.

#include "load/checks/Chequeos.h"
#include "load/checks/FilasTabla.h"

namespace norvane {

namespace {

// 6 fields (a consolidated set adds the remission). The invoice of field 1
// is judged with the provider, after it passed: it must be a stored invoice
// of that provider.
const ReglaCampo kAdIps[] = {
    filas::factura(),
    filas::prestadorYFactura(),
    {.posicion = 3,
     .columna = "Cod_Concepto",
     .validar = regla::rango,
     .args = {.requerido = true, .minimo = 1, .maximo = 14, .longitud = 2, .etiqueta = u"Codigo Concepto"},
     .clave = {{{.columna = "Cod_Concepto"}}}},
    {.posicion = 4,
     .columna = "Cantidad",
     .validar = regla::numerico,
     .args = filas::numero(true, u"Cantidad", 15)},
    {.posicion = 5,
     .columna = "Valor_Unitario",
     .validar = regla::valorFactura,
     .args = filas::valor(u"Valor Unitario", true)},
    {.posicion = 6,
     .columna = "Valor_Total_Concepto",
     .validar = regla::valorFactura,
     .args = filas::valor(u"Valor Total", true)},
};

} // namespace

const TablaCampos kCheckRipsAD{TipoArchivo::AD, Estructura::IPS, 6, kAdIps};

} // namespace norvane
