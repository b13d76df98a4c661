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
    // stored services of the invoice (numeral 4, undated).
    [] {
        ReglaCampo c = detalle::numDocumento(4);
        c.args.campoPrestador = 2;
        c.args.campoFactura = 1;
        c.args.campoNumDoc = 4;
        c.args.numeralFactura = 4;
        return c;
    }(),
    {.posicion = 5, .columna = "Num_Autorizacion", .validar = regla::autorizacion},
    {.posicion = 6, .columna = "Tipo_Servicio", .validar = regla::rango, .args = detalle::argsRango(true, 4, u"Tipo de Servicio")},
    // Code and name are not judged; given, they join the key.
    {.posicion = 7,
     .columna = "Cod_Servicio",
     .validar = regla::soloVacio,
     .clave = {{{.columna = "Cod_Servicio", .condicion = CondicionClave::SiNoVacio}}}},
    {.posicion = 8,
     .columna = "Nombre_Servicio",
     .validar = regla::soloVacio,
     .clave = {{{.columna = "Nombre_Servicio", .condicion = CondicionClave::SiNoVacio}}}},
    {.posicion = 9, .columna = "Cantidad", .validar = regla::numerico, .args = {.requerido = true, .longitud = 7, .etiqueta = u"Cantidad"}},
    {.posicion = 10,
     .columna = "Valor_Unitario",
     .validar = regla::valorFactura,
     .args = {.requerido = true, .etiqueta = u"Valor Unitario"}},
    {.posicion = 11, .columna = "Valor_Total", .validar = regla::valorFactura, .args = {.requerido = true, .etiqueta = u"Valor Total"}},
};

} // namespace

const TablaCampos kCheckRipsAO{TipoArchivo::AT, Estructura::IPS, 11, kAtIps};

} // namespace norvane
