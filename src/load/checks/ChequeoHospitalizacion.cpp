// The hospitalisation file (AH): one hospital stay per line. The fields of
// one stay are judged together: discharge after entry, a same-day discharge
// not before the entry time, a cause of death only for a patient who died.

#include "load/checks/Chequeos.h"
#include "load/checks/ReglasValidadores.h"

namespace norvane {

namespace {

using T = TipoTermino;

// Diagnosis fields: the patient of fields tipo/num, the coding of the entry
// date.
constexpr ArgumentosRegla dx(bool requerido, QStringView etiqueta, int tipo, int num, int fecha, int estado = 0)
{
    ArgumentosRegla a;
    a.requerido = requerido;
    a.etiqueta = etiqueta;
    a.campoTipoDoc = tipo;
    a.campoNumDoc = num;
    a.campoFecha = fecha;
    a.campoCondicion = estado;
    return a;
}

constexpr ArgumentosRegla rangoReq(int maximo, QStringView etiqueta)
{
    ArgumentosRegla a;
    a.requerido = true;
    a.minimo = 1;
    a.maximo = maximo;
    a.longitud = 1;
    a.etiqueta = etiqueta;
    return a;
}

// A date or time of the stay; kind 'H' ties the discharge to the entry.
constexpr ArgumentosRegla momento(char16_t clase, QStringView etiqueta, int ingreso = 0, int salida = 0, int hora = 0)
{
    ArgumentosRegla a;
    a.requerido = true;
    a.clase = clase;
    a.etiqueta = etiqueta;
    a.campoFecha = ingreso;
    a.campoFechaSalida = salida;
    a.campoHora = hora;
    return a;
}

// Provider layout: 19 fields (a consolidated set adds the remission).
const ReglaCampo kAhIps[] = {
    {.posicion = 1, .columna = "Num_Factura"},
    {.posicion = 2,
     .columna = "Cod_IPS",
     .validar = regla::prestadorYFactura,
     .args = {.cruce = true, .campoFactura = 1},
     .clave = {{{.columna = "Cod_IPS"}, {.columna = "Num_Factura", .campo = 1, .condicion = CondicionClave::SiMarcado}}}},
    {.posicion = 3, .columna = "Tipo_Documento", .validar = regla::documento, .args = {.archivo = TipoArchivo::AH}},
    {.posicion = 4,
     .columna = "Num_Documento",
     .validar = regla::numId,
     .args = {.cruce = true, .campoTipoDoc = 3},
     .clave = {{{.columna = "Tipo_Documento", .campo = 3}, {.columna = "Num_Documento"}}}},
    {.posicion = 5, .columna = "Via_Ingreso", .validar = regla::rango, .args = rangoReq(4, u"Via de Ingreso")},
    // Contracted loads: the invoice must not carry another patient's stay.
    {.posicion = 6,
     .columna = "Fecha_Ingreso",
     .validar = regla::fecha,
     .args = {.requerido = true,
              .etiqueta = u"Fecha Ingreso",
              .campoPrestador = 2,
              .campoFactura = 1,
              .campoTipoDoc = 3,
              .campoNumDoc = 4,
              .numeralFactura = 6},
     .clave = {{{.columna = "Fecha_Ingreso", .tipo = T::Fecha}}}},
    {.posicion = 7, .columna = "Hora_Ingreso", .validar = regla::hora, .args = momento(0, u"Hora Ingreso")},
    {.posicion = 8, .columna = "Num_Autorizacion", .validar = regla::autorizacion},
    {.posicion = 9, .columna = "Causa_Externa", .validar = regla::causaExterna},
    {.posicion = 10, .columna = "Cod_Dx_Ppal_In", .validar = regla::diagnostico, .args = dx(true, u"Ppal Ingreso", 3, 4, 6)},
    {.posicion = 11, .columna = "Cod_Dx_Ppal_Egreso", .validar = regla::diagnostico, .args = dx(true, u"Ppal Egreso", 3, 4, 6)},
    {.posicion = 12,
     .columna = "Cod_Dx_Relacionado_E1",
     .validar = regla::diagnostico,
     .args = dx(false, u"Relacionado 1", 3, 4, 6)},
    {.posicion = 13,
     .columna = "Cod_Dx_Relacionado_E2",
     .validar = regla::diagnostico,
     .args = dx(false, u"Relacionado 2", 3, 4, 6)},
    {.posicion = 14,
     .columna = "Cod_Dx_Relacionado_E3",
     .validar = regla::diagnostico,
     .args = dx(false, u"Relacionado 3", 3, 4, 6)},
    {.posicion = 15,
     .columna = "Cod_Dx_Complicacion",
     .validar = regla::diagnostico,
     .args = dx(false, u"de Complicación", 3, 4, 6)},
    {.posicion = 16, .columna = "Estado_Salida", .validar = regla::rango, .args = rangoReq(2, u"Estado Salida")},
    {.posicion = 17,
     .columna = "Cod_Dx_Causa_Muerte_U",
     .validar = regla::causaMuerteSiFallecio,
     .args = dx(true, u"causa de muerte", 3, 4, 6, 16)},
    {.posicion = 18, .columna = "Fecha_Egreso", .validar = regla::fecha, .args = momento(u'H', u"Fecha Salida", 6)},
    {.posicion = 19, .columna = "Hora_Egreso", .validar = regla::hora, .args = momento(u'H', u"Hora Salida", 6, 18, 7)},
};

// Administrator layout: 19 fields; no authorisation, the administrator first.
const ReglaCampo kAhEas[] = {
    {.posicion = 1, .columna = "Cod_EAS", .validar = regla::codEAS, .clave = {{{.columna = "Cod_EAS"}}}},
    {.posicion = 2, .columna = "Cod_IPS", .validar = regla::prestador, .clave = {{{.columna = "Cod_IPS"}}}},
    {.posicion = 3,
     .columna = "Num_Factura",
     .validar = regla::numFactura,
     .args = {.campoPrestador = 2},
     .clave = {{{.columna = "Num_Factura"}}}},
    {.posicion = 4, .columna = "Tipo_Documento", .validar = regla::documento, .args = {.archivo = TipoArchivo::AH}},
    {.posicion = 5,
     .columna = "Num_Documento",
     .validar = regla::numId,
     .args = {.cruce = true, .campoTipoDoc = 4},
     .clave = {{{.columna = "Tipo_Documento", .campo = 4}, {.columna = "Num_Documento"}}}},
    {.posicion = 6, .columna = "Via_Ingreso", .validar = regla::rango, .args = rangoReq(4, u"Via de Ingreso")},
    {.posicion = 7,
     .columna = "Fecha_Ingreso",
     .validar = regla::fecha,
     .args = momento(0, u"Fecha Ingreso"),
     .clave = {{{.columna = "Fecha_Ingreso", .tipo = T::Fecha}}}},
    {.posicion = 8, .columna = "Hora_Ingreso", .validar = regla::hora, .args = momento(u'H', u"Hora Ingreso")},
    {.posicion = 9, .columna = "Causa_Externa", .validar = regla::causaExterna},
    {.posicion = 10, .columna = "Cod_Dx_Ppal_In", .validar = regla::diagnostico, .args = dx(true, u"Ppal Ingreso", 4, 5, 7)},
    {.posicion = 11, .columna = "Cod_Dx_Ppal_Egreso", .validar = regla::diagnostico, .args = dx(true, u"Ppal Egreso", 4, 5, 7)},
    {.posicion = 12,
     .columna = "Cod_Dx_Relacionado_E1",
     .validar = regla::diagnostico,
     .args = dx(false, u"Relacionado 1", 4, 5, 7)},
    {.posicion = 13,
     .columna = "Cod_Dx_Relacionado_E2",
     .validar = regla::diagnostico,
     .args = dx(false, u"Relacionado 2", 4, 5, 7)},
    {.posicion = 14,
     .columna = "Cod_Dx_Relacionado_E3",
     .validar = regla::diagnostico,
     .args = dx(false, u"Relacionado 3", 4, 5, 7)},
    {.posicion = 15,
     .columna = "Cod_Dx_Complicacion",
     .validar = regla::diagnostico,
     .args = dx(false, u"de Complicación", 4, 5, 7)},
    {.posicion = 16, .columna = "Estado_Salida", .validar = regla::rango, .args = rangoReq(2, u"Estado Salida")},
    {.posicion = 17,
     .columna = "Cod_Dx_Causa_Muerte_U",
     .validar = regla::causaMuerte,
     .args = dx(false, u"Causa Muerte", 4, 5, 7, 16)},
    {.posicion = 18, .columna = "Fecha_Egreso", .validar = regla::fecha, .args = momento(u'H', u"Fecha Salida", 7)},
    {.posicion = 19, .columna = "Hora_Egreso", .validar = regla::hora, .args = momento(u'H', u"Hora Salida", 7, 18, 8)},
};

} // namespace

const TablaCampos kCheckRipsAH{TipoArchivo::AH, Estructura::IPS, 19, kAhIps};
const TablaCampos kCheckRipsAHEAS{TipoArchivo::AH, Estructura::EAS, 19, kAhEas};

} // namespace norvane
