// The new-borns file (AN): one child born in the institution per line,
// identified by the mother's document.

#include "load/checks/Chequeos.h"
#include "load/checks/ReglasDetalle.h"

namespace norvane {

namespace {

using detalle::argsRango;
using detalle::dx;

// The date and time of death are judged only when a cause of death (field
// campoCondicion) is given; otherwise they pass as they stand.
template<Validador V>
Veredicto siHayCausaMuerte(RegistroEnCurso &r, const ArgumentosRegla &a)
{
    if (r.valor(a.campoCondicion).isEmpty())
        return {};
    return V(r, a);
}

// Provider layout: 14 fields (a consolidated set adds the remission).
const ReglaCampo kAnIps[] = {
    detalle::facturaIps(),
    detalle::prestadorIps(),
    detalle::tipoDocumento(3, TipoArchivo::AN, "Tipo_Documento_Madre"),
    detalle::numDocumento(4, "Tipo_Documento_Madre", "Num_Documento_Madre"),
    detalle::fechaServicio(5, "Fecha_Nacimiento", u"Fecha Nacimiento", 7),
    {.posicion = 6,
     .columna = "Hora_Nacimiento",
     .validar = regla::hora,
     .args = {.requerido = true, .etiqueta = u"Hora Nacimiento"},
     .clave = {{{.columna = "Hora_Nacimiento", .tipo = TipoTermino::Hora}}}},
    {.posicion = 7,
     .columna = "Edad_Gestacional",
     .validar = regla::numerico,
     .args = {.requerido = true, .longitud = 2, .etiqueta = u"Edad Gestacional"}},
    {.posicion = 8, .columna = "Control_Prenatal", .validar = regla::rango, .args = argsRango(true, 2, u"Control Prenatal")},
    {.posicion = 9, .columna = "Sexo", .validar = regla::tipoSexo, .args = {.requerido = true}},
    {.posicion = 10, .columna = "Peso", .validar = regla::numerico, .args = {.requerido = true, .longitud = 4, .etiqueta = u"Peso"}},
    {.posicion = 11, .columna = "Cod_Dx_RN", .validar = regla::diagnostico, .args = dx(true, u"Recien Nacido", 3, 4, 5)},
    {.posicion = 12,
     .columna = "Cod_Dx_Causa_Muerte",
     .validar = regla::diagnostico,
     .args = dx(false, u"Causa de Muerte", 3, 4, 5)},
    {.posicion = 13,
     .columna = "Fecha_Muerte_RN",
     .validar = siHayCausaMuerte<regla::fecha>,
     .args = {.requerido = true, .etiqueta = u"Fecha de Muerte", .clase = u'N', .campoFecha = 5, .campoCondicion = 12}},
    {.posicion = 14,
     .columna = "Hora_Muerte_RN",
     .validar = siHayCausaMuerte<regla::hora>,
     .args = {.requerido = true,
              .etiqueta = u"Hora de Muerte",
              .clase = u'N',
              .campoFecha = 5,
              .campoFechaSalida = 13,
              .campoHora = 6,
              .campoCondicion = 12}},
};

// Administrator layout: 15 fields. The death date is not compared with the
// birth date and the death time is optional; the diagnoses read no person.
const ReglaCampo kAnEas[] = {
    detalle::codEas(),
    detalle::prestadorEas(),
    detalle::facturaEas(),
    detalle::tipoDocumento(4, TipoArchivo::AN, "Tipo_Documento_Madre"),
    detalle::numDocumento(5, "Tipo_Documento_Madre", "Num_Documento_Madre"),
    detalle::fechaServicio(6, "Fecha_Nacimiento", u"Fecha Nacimiento"),
    {.posicion = 7, .columna = "Hora_Nacimiento", .validar = regla::hora, .args = {.requerido = true, .etiqueta = u"Hora Nacimiento"}},
    {.posicion = 8,
     .columna = "Edad_Gestacional",
     .validar = regla::numerico,
     .args = {.requerido = true, .longitud = 2, .etiqueta = u"Edad Gestacional"}},
    {.posicion = 9, .columna = "Control_Prenatal", .validar = regla::rango, .args = argsRango(true, 2, u"Control Prenatal")},
    {.posicion = 10, .columna = "Sexo", .validar = regla::tipoSexo, .args = {.requerido = true}},
    {.posicion = 11, .columna = "Peso", .validar = regla::numerico, .args = {.requerido = true, .longitud = 4, .etiqueta = u"Peso"}},
    {.posicion = 12, .columna = "Cod_Dx_RN", .validar = regla::diagnostico, .args = dx(true, u"Recien Nacido", 4, 0, 6)},
    {.posicion = 13,
     .columna = "Cod_Dx_Causa_Muerte",
     .validar = regla::diagnostico,
     .args = dx(false, u"Causa de Muerte", 4, 0, 6)},
    {.posicion = 14,
     .columna = "Fecha_Muerte_RN",
     .validar = siHayCausaMuerte<regla::fecha>,
     .args = {.etiqueta = u"Fecha de Muerte", .clase = u'N', .campoCondicion = 13}},
    {.posicion = 15,
     .columna = "Hora_Muerte_RN",
     .validar = siHayCausaMuerte<regla::hora>,
     .args = {.etiqueta = u"Hora de Muerte",
              .clase = u'N',
              .campoFecha = 6,
              .campoFechaSalida = 14,
              .campoHora = 7,
              .campoCondicion = 13}},
};

} // namespace

const TablaCampos kCheckRipsAN{TipoArchivo::AN, Estructura::IPS, 14, kAnIps};
const TablaCampos kCheckRipsANEAS{TipoArchivo::AN, Estructura::EAS, 15, kAnEas};

} // namespace norvane
