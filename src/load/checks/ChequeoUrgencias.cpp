// The emergencies file (AU): one stay in an emergency service per line, from
// the entry to the end of the observation period.

#include "load/checks/Chequeos.h"
#include "load/checks/ReglasDetalle.h"

namespace norvane {

namespace {

using detalle::argsRango;
using detalle::dx;

// Causa Básica Muerte: a diagnosis, required exactly when the exit state of
// field campoCondicion is "2" (dead).
Veredicto causaMuerte(RegistroEnCurso &r, const ArgumentosRegla &a)
{
    ArgumentosRegla b = a;
    b.requerido = r.valor(a.campoCondicion) == u"2";
    return regla::diagnostico(r, b);
}

constexpr ArgumentosRegla dxMuerte(int tipo, int num, int fecha, int estado)
{
    ArgumentosRegla a = dx(false, u"Causa Muerte", tipo, num, fecha);
    a.campoCondicion = estado;
    return a;
}

// Provider layout: 17 fields (a consolidated set adds the remission).
const ReglaCampo kAuIps[] = {
    detalle::facturaIps(),
    detalle::prestadorIps(),
    detalle::tipoDocumento(3, TipoArchivo::AU),
    detalle::numDocumento(4),
    detalle::fechaServicio(5, "Fecha_Ingreso", u"Fecha Ingreso", 5),
    {.posicion = 6,
     .columna = "Hora_Ingreso",
     .validar = regla::hora,
     .args = {.requerido = true, .etiqueta = u"Hora Ingreso"},
     .clave = {{{.columna = "Hora_Ingreso", .tipo = TipoTermino::Hora}}}},
    {.posicion = 7, .columna = "Num_Autorizacion", .validar = regla::autorizacion},
    {.posicion = 8, .columna = "Causa_Externa", .validar = regla::causaExterna},
    {.posicion = 9, .columna = "Cod_Dx_Salida", .validar = regla::diagnostico, .args = dx(true, u"de Salida", 3, 4, 5)},
    {.posicion = 10, .columna = "Cod_Dx_Relacionado_S1", .validar = regla::diagnostico, .args = dx(false, u"Relacionado 1", 3, 4, 5)},
    {.posicion = 11, .columna = "Cod_Dx_Relacionado_S2", .validar = regla::diagnostico, .args = dx(false, u"Relacionado 2", 3, 4, 5)},
    {.posicion = 12, .columna = "Cod_Dx_Relacionado_S3", .validar = regla::diagnostico, .args = dx(false, u"Relacionado 3", 3, 4, 5)},
    {.posicion = 13, .columna = "Destino_Salida", .validar = regla::rango, .args = argsRango(true, 3, u"Destino Salida")},
    {.posicion = 14, .columna = "Estado_Salida", .validar = regla::rango, .args = argsRango(true, 2, u"Estado Salida")},
    {.posicion = 15, .columna = "Causa_Muerte_U", .validar = causaMuerte, .args = dxMuerte(3, 4, 5, 14)},
    {.posicion = 16,
     .columna = "Fecha_Salida_Obs",
     .validar = regla::fecha,
     .args = {.requerido = true, .etiqueta = u"Fecha Salida", .clase = u'U', .campoFecha = 5}},
    {.posicion = 17,
     .columna = "Hora_Salida_Obs",
     .validar = regla::hora,
     .args = {.requerido = true,
              .etiqueta = u"Hora Salida",
              .clase = u'U',
              .campoFecha = 5,
              .campoFechaSalida = 16,
              .campoHora = 6}},
};

// Administrator layout: 15 fields; no entry or exit time, no authorisation,
// no contracted cross-check. Text after the 15th field (the exit time some
// files carry) is not judged.
const ReglaCampo kAuEas[] = {
    detalle::codEas(),
    detalle::prestadorEas(),
    detalle::facturaEas(),
    detalle::tipoDocumento(4, TipoArchivo::AU),
    detalle::numDocumento(5),
    detalle::fechaServicio(6, "Fecha_Ingreso", u"Fecha Ingreso"),
    {.posicion = 7, .columna = "Causa_Externa", .validar = regla::causaExterna},
    {.posicion = 8, .columna = "Cod_Dx_Salida", .validar = regla::diagnostico, .args = dx(true, u"de Salida", 4, 5, 6)},
    {.posicion = 9, .columna = "Cod_Dx_Relacionado_S1", .validar = regla::diagnostico, .args = dx(false, u"Relacionado 1", 4, 5, 6)},
    {.posicion = 10, .columna = "Cod_Dx_Relacionado_S2", .validar = regla::diagnostico, .args = dx(false, u"Relacionado 2", 4, 5, 6)},
    {.posicion = 11, .columna = "Cod_Dx_Relacionado_S3", .validar = regla::diagnostico, .args = dx(false, u"Relacionado 3", 4, 5, 6)},
    {.posicion = 12, .columna = "Destino_Salida", .validar = regla::rango, .args = argsRango(true, 3, u"Destino Salida")},
    {.posicion = 13, .columna = "Estado_Salida", .validar = regla::rango, .args = argsRango(true, 2, u"Estado Salida")},
    {.posicion = 14, .columna = "Causa_Muerte_U", .validar = causaMuerte, .args = dxMuerte(4, 5, 6, 13)},
    {.posicion = 15,
     .columna = "Fecha_Salida_Obs",
     .validar = regla::fecha,
     .args = {.requerido = true, .etiqueta = u"Fecha Salida", .clase = u'U', .campoFecha = 6}},
};

} // namespace

const TablaCampos kCheckRipsAU{TipoArchivo::AU, Estructura::IPS, 17, kAuIps};
const TablaCampos kCheckRipsAUEAS{TipoArchivo::AU, Estructura::EAS, 15, kAuEas};

} // namespace norvane
