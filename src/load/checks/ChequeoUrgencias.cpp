// The emergencies file (AU): one stay in an emergency service per line, from
// the entry to the end of the observation period.

#include "load/checks/Chequeos.h"
#include "load/checks/ReglasDetalle.h"

namespace norvane {

namespace {

using namespace detalle;

// Causa Básica Muerte: required exactly when the exit state is "2" (dead).
constexpr ReglaCampo causaBasicaMuerte(int posicion, PersonaDx p, int campoEstado)
{
    ReglaCampo c = diagnostico(posicion, "Causa_Muerte_U", false, u"Causa Muerte", p);
    c.validar = regla::causaMuerte;
    c.args.campoCondicion = campoEstado;
    return c;
}

// The end of the observation, judged against the entry date of field 5
// (provider) or 6 (administrator).
constexpr ReglaCampo fechaSalida(int posicion, int campoIngreso)
{
    return {.posicion = posicion,
            .columna = "Fecha_Salida_Obs",
            .validar = regla::fecha,
            .args = {.requerido = true, .etiqueta = u"Fecha Salida", .clase = u'U', .campoFecha = campoIngreso}};
}

constexpr PersonaDx kIps{3, 4, 5};
constexpr PersonaDx kEas{4, 5, 6};

// Provider layout: 17 fields (a consolidated set adds the remission).
const ReglaCampo kAuIps[] = {
    facturaIps(),
    prestadorIps(),
    tipoDocumento(3, TipoArchivo::AU),
    numDocumento(4),
    contratado(fechaServicio(5, "Fecha_Ingreso", u"Fecha Ingreso"), 5),
    {.posicion = 6,
     .columna = "Hora_Ingreso",
     .validar = regla::hora,
     .args = {.requerido = true, .etiqueta = u"Hora Ingreso"},
     .clave = {{{.columna = "Hora_Ingreso", .tipo = TipoTermino::Hora}}}},
    {.posicion = 7, .columna = "Num_Autorizacion", .validar = regla::autorizacion},
    {.posicion = 8, .columna = "Causa_Externa", .validar = regla::causaExterna},
    diagnostico(9, "Cod_Dx_Salida", true, u"de Salida", kIps),
    diagnostico(10, "Cod_Dx_Relacionado_S1", false, u"Relacionado 1", kIps),
    diagnostico(11, "Cod_Dx_Relacionado_S2", false, u"Relacionado 2", kIps),
    diagnostico(12, "Cod_Dx_Relacionado_S3", false, u"Relacionado 3", kIps),
    rango(13, "Destino_Salida", true, 3, u"Destino Salida"),
    rango(14, "Estado_Salida", true, 2, u"Estado Salida"),
    causaBasicaMuerte(15, kIps, 14),
    fechaSalida(16, 5),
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
    codEas(),
    prestadorEas(),
    facturaEas(),
    tipoDocumento(4, TipoArchivo::AU),
    numDocumento(5),
    fechaServicio(6, "Fecha_Ingreso", u"Fecha Ingreso"),
    {.posicion = 7, .columna = "Causa_Externa", .validar = regla::causaExterna},
    diagnostico(8, "Cod_Dx_Salida", true, u"de Salida", kEas),
    diagnostico(9, "Cod_Dx_Relacionado_S1", false, u"Relacionado 1", kEas),
    diagnostico(10, "Cod_Dx_Relacionado_S2", false, u"Relacionado 2", kEas),
    diagnostico(11, "Cod_Dx_Relacionado_S3", false, u"Relacionado 3", kEas),
    rango(12, "Destino_Salida", true, 3, u"Destino Salida"),
    rango(13, "Estado_Salida", true, 2, u"Estado Salida"),
    causaBasicaMuerte(14, kEas, 13),
    fechaSalida(15, 6),
};

} // namespace

const TablaCampos kCheckRipsAU{TipoArchivo::AU, Estructura::IPS, 17, kAuIps};
const TablaCampos kCheckRipsAUEAS{TipoArchivo::AU, Estructura::EAS, 15, kAuEas};

} // namespace norvane
