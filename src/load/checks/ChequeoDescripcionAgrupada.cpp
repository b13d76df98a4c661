// The grouped description file (AD): the amounts of an invoice per service
// concept. Provider layout only.

#include "load/checks/Chequeos.h"
#include "load/checks/ReglasDetalle.h"

namespace norvane {

namespace {

// 6 fields (a consolidated set adds the remission). The invoice of field 1
// is judged with the provider, after it passed: it must be a stored invoice
// of that provider.
const ReglaCampo kAdIps[] = {
    detalle::facturaIps(),
    detalle::prestadorIps(),
    {.posicion = 3,
     .columna = "Cod_Concepto",
     .validar = regla::rango,
     .args = {.requerido = true, .minimo = 1, .maximo = 14, .longitud = 2, .etiqueta = u"Codigo Concepto"},
     .clave = {{{.columna = "Cod_Concepto"}}}},
    detalle::numero(4, "Cantidad", 15, u"Cantidad"),
    detalle::valor(5, "Valor_Unitario", u"Valor Unitario"),
    detalle::valor(6, "Valor_Total_Concepto", u"Valor Total"),
};

} // namespace

const TablaCampos kCheckRipsAD{TipoArchivo::AD, Estructura::IPS, 6, kAdIps};

} // namespace norvane
