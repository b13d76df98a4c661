// The other-services file (AT; the original's checks call it AO): the
// services of an invoice that have no file of their own. Provider layout
// only.

#include "load/checks/Chequeos.h"
#include "load/checks/ReglasDetalle.h"

namespace norvane {

namespace {

// Provider layout: 11 fields (a consolidated set adds the remission).
const ReglaCampo kAtIps[] = {
    detalle::facturaIps(),
    detalle::prestadorIps(),
    detalle::tipoDocumento(3, TipoArchivo::AT),
    // In a contracted load a valid person is then checked against the
    // stored services of the invoice (undated).
    detalle::contratado(detalle::numDocumento(4), 4),
    {.posicion = 5, .columna = "Num_Autorizacion", .validar = regla::autorizacion},
    detalle::rango(6, "Tipo_Servicio", true, 4, u"Tipo de Servicio"),
    // Code and name are not judged; given, they join the key.
    {.posicion = 7,
     .columna = "Cod_Servicio",
     .validar = regla::soloVacio,
     .clave = {{{.columna = "Cod_Servicio", .condicion = CondicionClave::SiNoVacio}}}},
    {.posicion = 8,
     .columna = "Nombre_Servicio",
     .validar = regla::soloVacio,
     .clave = {{{.columna = "Nombre_Servicio", .condicion = CondicionClave::SiNoVacio}}}},
    detalle::numero(9, "Cantidad", 7, u"Cantidad"),
    detalle::valor(10, "Valor_Unitario", u"Valor Unitario"),
    detalle::valor(11, "Valor_Total", u"Valor Total"),
};

} // namespace

const TablaCampos kCheckRipsAO{TipoArchivo::AT, Estructura::IPS, 11, kAtIps};

} // namespace norvane
