// The new-borns file (AN): one child born in the institution per line,
// identified by the mother's document.

#include "load/checks/Chequeos.h"
#include "load/checks/ReglasDetalle.h"

namespace norvane {

namespace {

using namespace detalle;

// The date and time of death are judged only when a cause of death (field
// campoCondicion) is given; otherwise they pass as they stand.
template<Validador V>
Veredicto siHayCausaMuerte(RegistroEnCurso &r, const ArgumentosRegla &a)
{
    if (r.valor(a.campoCondicion).isEmpty())
        return {};
    return V(r, a);
}

constexpr ReglaCampo horaNacimiento(int posicion)
{
    return {.posicion = posicion,
            .columna = "Hora_Nacimiento",
            .validar = regla::hora,
            .args = {.requerido = true, .etiqueta = u"Hora Nacimiento"}};
}

// The child's diagnoses: only codes that apply from age 0; the mother's age
// and sex play no part.
constexpr PersonaDx kIps{3, 4, 5};
constexpr PersonaDx kEas{4, 0, 6};

// Provider layout: 14 fields (a consolidated set adds the remission).
const ReglaCampo kAnIps[] = {
    facturaIps(),
    prestadorIps(),
    tipoDocumento(3, TipoArchivo::AN, "Tipo_Documento_Madre"),
    numDocumento(4, "Tipo_Documento_Madre", "Num_Documento_Madre"),
    contratado(fechaServicio(5, "Fecha_Nacimiento", u"Fecha Nacimiento"), 7),
    [] {
        ReglaCampo c = horaNacimiento(6);
        c.clave[0] = {.columna = "Hora_Nacimiento", .tipo = TipoTermino::Hora};
        return c;
    }(),
    numero(7, "Edad_Gestacional", 2, u"Edad Gestacional"),
    rango(8, "Control_Prenatal", true, 2, u"Control Prenatal"),
    sexo(9),
    numero(10, "Peso", 4, u"Peso"),
    diagnostico(11, "Cod_Dx_RN", true, u"Recien Nacido", kIps),
    diagnostico(12, "Cod_Dx_Causa_Muerte", false, u"Causa de Muerte", kIps),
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
// birth date and the death time is optional.
const ReglaCampo kAnEas[] = {
    codEas(),
    prestadorEas(),
    facturaEas(),
    tipoDocumento(4, TipoArchivo::AN, "Tipo_Documento_Madre"),
    numDocumento(5, "Tipo_Documento_Madre", "Num_Documento_Madre"),
    fechaServicio(6, "Fecha_Nacimiento", u"Fecha Nacimiento"),
    horaNacimiento(7),
    numero(8, "Edad_Gestacional", 2, u"Edad Gestacional"),
    rango(9, "Control_Prenatal", true, 2, u"Control Prenatal"),
    sexo(10),
    numero(11, "Peso", 4, u"Peso"),
    diagnostico(12, "Cod_Dx_RN", true, u"Recien Nacido", kEas),
    diagnostico(13, "Cod_Dx_Causa_Muerte", false, u"Causa de Muerte", kEas),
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
