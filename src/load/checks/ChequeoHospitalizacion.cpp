// The hospitalisation file (AH): one hospital stay per line. The fields of
// one stay are judged together: discharge after entry, a same-day discharge
// not before the entry time, a cause of death only for a patient who died.

#include "load/checks/Chequeos.h"
#include "load/checks/FilasTabla.h"

namespace norvane {

namespace {

using T = TipoTermino;

using filas::argsDiagnostico;
using filas::codigoRequerido;
using filas::diagnostico;

// A date or time of the stay; kind 'H' ties the discharge to the entry.
constexpr ArgumentosRegla momento(char16_t clase, QStringView etiqueta, int ingreso = 0, int salida = 0,
                                  int hora = 0)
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
    filas::factura(),
    filas::prestadorYFactura(),
    filas::tipoDocumento(3, TipoArchivo::AH),
    filas::numDocumento(4, 3),
    {.posicion = 5,
     .columna = "Via_Ingreso",
     .validar = regla::rango,
     .args = codigoRequerido(4, u"Via de Ingreso")},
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
    diagnostico(10, "Cod_Dx_Ppal_In", true, u"Ppal Ingreso", 3, 4, 6),
    diagnostico(11, "Cod_Dx_Ppal_Egreso", true, u"Ppal Egreso", 3, 4, 6),
    diagnostico(12, "Cod_Dx_Relacionado_E1", false, u"Relacionado 1", 3, 4, 6),
    diagnostico(13, "Cod_Dx_Relacionado_E2", false, u"Relacionado 2", 3, 4, 6),
    diagnostico(14, "Cod_Dx_Relacionado_E3", false, u"Relacionado 3", 3, 4, 6),
    diagnostico(15, "Cod_Dx_Complicacion", false, u"de Complicación", 3, 4, 6),
    {.posicion = 16,
     .columna = "Estado_Salida",
     .validar = regla::rango,
     .args = codigoRequerido(2, u"Estado Salida")},
    {.posicion = 17,
     .columna = "Cod_Dx_Causa_Muerte_U",
     .validar = regla::causaMuerteSiFallecio,
     .args = argsDiagnostico(true, u"causa de muerte", 3, 4, 6, 16)},
    {.posicion = 18,
     .columna = "Fecha_Egreso",
     .validar = regla::fecha,
     .args = momento(u'H', u"Fecha Salida", 6)},
    {.posicion = 19,
     .columna = "Hora_Egreso",
     .validar = regla::hora,
     .args = momento(u'H', u"Hora Salida", 6, 18, 7)},
};

// Administrator layout: 19 fields; no authorisation, the administrator first.
const ReglaCampo kAhEas[] = {
    filas::codEAS(),
    filas::prestador(),
    filas::numFactura(),
    filas::tipoDocumento(4, TipoArchivo::AH),
    filas::numDocumento(5, 4),
    {.posicion = 6,
     .columna = "Via_Ingreso",
     .validar = regla::rango,
     .args = codigoRequerido(4, u"Via de Ingreso")},
    {.posicion = 7,
     .columna = "Fecha_Ingreso",
     .validar = regla::fecha,
     .args = momento(0, u"Fecha Ingreso"),
     .clave = {{{.columna = "Fecha_Ingreso", .tipo = T::Fecha}}}},
    {.posicion = 8,
     .columna = "Hora_Ingreso",
     .validar = regla::hora,
     .args = momento(u'H', u"Hora Ingreso")},
    {.posicion = 9, .columna = "Causa_Externa", .validar = regla::causaExterna},
    diagnostico(10, "Cod_Dx_Ppal_In", true, u"Ppal Ingreso", 4, 5, 7),
    diagnostico(11, "Cod_Dx_Ppal_Egreso", true, u"Ppal Egreso", 4, 5, 7),
    diagnostico(12, "Cod_Dx_Relacionado_E1", false, u"Relacionado 1", 4, 5, 7),
    diagnostico(13, "Cod_Dx_Relacionado_E2", false, u"Relacionado 2", 4, 5, 7),
    diagnostico(14, "Cod_Dx_Relacionado_E3", false, u"Relacionado 3", 4, 5, 7),
    diagnostico(15, "Cod_Dx_Complicacion", false, u"de Complicación", 4, 5, 7),
    {.posicion = 16,
     .columna = "Estado_Salida",
     .validar = regla::rango,
     .args = codigoRequerido(2, u"Estado Salida")},
    {.posicion = 17,
     .columna = "Cod_Dx_Causa_Muerte_U",
     .validar = regla::causaMuerte,
     .args = argsDiagnostico(false, u"Causa Muerte", 4, 5, 7, 16)},
    {.posicion = 18,
     .columna = "Fecha_Egreso",
     .validar = regla::fecha,
     .args = momento(u'H', u"Fecha Salida", 7)},
    {.posicion = 19,
     .columna = "Hora_Egreso",
     .validar = regla::hora,
     .args = momento(u'H', u"Hora Salida", 7, 18, 8)},
};

} // namespace

const TablaCampos kCheckRipsAH{TipoArchivo::AH, Estructura::IPS, 19, kAhIps};
const TablaCampos kCheckRipsAHEAS{TipoArchivo::AH, Estructura::EAS, 19, kAhEas};

} // namespace norvane
