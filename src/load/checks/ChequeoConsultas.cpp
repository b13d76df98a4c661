// The consultation file (AC): one record per consultation.

#include "load/checks/Chequeos.h"
#include "load/checks/ReglasValidadores.h"

namespace norvane {

namespace {

using T = TipoTermino;

// Diagnosis fields: the patient of fields tipo/num, the coding of the date.
constexpr ArgumentosRegla dx(bool requerido, QStringView etiqueta, int tipo, int num, int fecha)
{
    ArgumentosRegla a;
    a.requerido = requerido;
    a.etiqueta = etiqueta;
    a.campoTipoDoc = tipo;
    a.campoNumDoc = num;
    a.campoFecha = fecha;
    return a;
}

// Provider layout: 17 fields (a consolidated set adds the remission).
const ReglaCampo kAcIps[] = {
    {.posicion = 1, .columna = "Num_Factura"},
    {.posicion = 2,
     .columna = "Cod_IPS",
     .validar = regla::prestadorYFactura,
     .args = {.cruce = true, .campoFactura = 1},
     .clave = {{{.columna = "Cod_IPS"}, {.columna = "Num_Factura", .campo = 1, .condicion = CondicionClave::SiMarcado}}}},
    {.posicion = 3, .columna = "Tipo_Documento", .validar = regla::documento, .args = {.archivo = TipoArchivo::AC}},
    {.posicion = 4,
     .columna = "Num_Documento",
     .validar = regla::numId,
     .args = {.cruce = true, .campoTipoDoc = 3},
     .clave = {{{.columna = "Tipo_Documento", .campo = 3}, {.columna = "Num_Documento"}}}},
    {.posicion = 5,
     .columna = "Fecha_Consulta",
     .validar = regla::fecha,
     .args = {.requerido = true,
              .etiqueta = u"Fecha Consulta",
              .campoPrestador = 2,
              .campoFactura = 1,
              .campoTipoDoc = 3,
              .campoNumDoc = 4,
              .numeralFactura = 1},
     .clave = {{{.columna = "Fecha_Consulta", .tipo = T::Fecha}}}},
    {.posicion = 6, .columna = "Num_Autorizacion", .validar = regla::autorizacion},
    {.posicion = 7,
     .columna = "Cod_Consulta",
     .validar = regla::procActInt,
     .args = {.requerido = true, .etiqueta = u"Código Consulta"},
     .clave = {{{.columna = "Cod_Consulta", .formato = FormatoClave::SeisDigitos}}}},
    {.posicion = 8, .columna = "Finalidad_Consulta", .validar = regla::finConsulta},
    {.posicion = 9, .columna = "Causa_Externa", .validar = regla::causaExterna},
    {.posicion = 10, .columna = "Cod_Dx_Principal", .validar = regla::diagnostico, .args = dx(true, u"Principal", 3, 4, 5)},
    {.posicion = 11, .columna = "Cod_Dx_Relacionado1", .validar = regla::diagnostico, .args = dx(false, u"Relacionado 1", 3, 4, 5)},
    {.posicion = 12, .columna = "Cod_Dx_Relacionado2", .validar = regla::diagnostico, .args = dx(false, u"Relacionado 2", 3, 4, 5)},
    {.posicion = 13, .columna = "Cod_Dx_Relacionado3", .validar = regla::diagnostico, .args = dx(false, u"Relacionado 3", 3, 4, 5)},
    {.posicion = 14,
     .columna = "Tipo_Dx_Principal",
     .validar = regla::rango,
     .args = {.requerido = true, .minimo = 1, .maximo = 3, .longitud = 1, .etiqueta = u"Tipo Diagnostico"}},
    {.posicion = 15, .columna = "Valor_Consulta", .validar = regla::valorFactura, .args = {.requerido = true, .etiqueta = u"Valor Consulta"}},
    {.posicion = 16, .columna = "Valor_Copago", .validar = regla::valorFactura, .args = {.etiqueta = u"Valor Cuota Moderadora"}},
    {.posicion = 17, .columna = "Neto_Pagar", .validar = regla::valorFactura, .args = {.requerido = true, .etiqueta = u"Valor Neto a Pagar"}},
};

// Administrator layout: 17 fields; no authorisation, the administrator first.
const ReglaCampo kAcEas[] = {
    {.posicion = 1, .columna = "Cod_EAS", .validar = regla::codEAS, .clave = {{{.columna = "Cod_EAS"}}}},
    {.posicion = 2, .columna = "Cod_IPS", .validar = regla::prestador, .clave = {{{.columna = "Cod_IPS"}}}},
    {.posicion = 3,
     .columna = "Num_Factura",
     .validar = regla::numFactura,
     .args = {.campoPrestador = 2},
     .clave = {{{.columna = "Num_Factura"}}}},
    {.posicion = 4, .columna = "Tipo_Documento", .validar = regla::documento, .args = {.archivo = TipoArchivo::AC}},
    {.posicion = 5,
     .columna = "Num_Documento",
     .validar = regla::numId,
     .args = {.cruce = true, .campoTipoDoc = 4},
     .clave = {{{.columna = "Tipo_Documento", .campo = 4}, {.columna = "Num_Documento"}}}},
    {.posicion = 6,
     .columna = "Fecha_Consulta",
     .validar = regla::fecha,
     .args = {.requerido = true, .etiqueta = u"Fecha Consulta"},
     .clave = {{{.columna = "Fecha_Consulta", .tipo = T::Fecha}}}},
    {.posicion = 7,
     .columna = "Cod_Consulta",
     .validar = regla::procActInt,
     .args = {.requerido = true, .etiqueta = u"Código Consulta"},
     .clave = {{{.columna = "Cod_Consulta", .formato = FormatoClave::SeisDigitos}}}},
    {.posicion = 8, .columna = "Finalidad_Consulta", .validar = regla::finConsulta},
    {.posicion = 9, .columna = "Causa_Externa", .validar = regla::causaExterna},
    {.posicion = 10,
     .columna = "Cod_Dx_Principal",
     .validar = regla::diagnostico,
     .args = dx(true, u"Principal", 4, 5, 6),
     .clave = {{{.columna = "Cod_Dx_Principal"}}}},
    {.posicion = 11, .columna = "Cod_Dx_Relacionado1", .validar = regla::diagnostico, .args = dx(false, u"Relacionado 1", 4, 5, 6)},
    {.posicion = 12, .columna = "Cod_Dx_Relacionado2", .validar = regla::diagnostico, .args = dx(false, u"Relacionado 2", 4, 5, 6)},
    {.posicion = 13, .columna = "Cod_Dx_Relacionado3", .validar = regla::diagnostico, .args = dx(false, u"Relacionado 3", 4, 5, 6)},
    {.posicion = 14,
     .columna = "Tipo_Dx_Principal",
     .validar = regla::rango,
     .args = {.requerido = true, .minimo = 1, .maximo = 3, .longitud = 1, .etiqueta = u"Tipo Diagnostico"}},
    {.posicion = 15, .columna = "Valor_Consulta", .validar = regla::valorFactura, .args = {.requerido = true, .etiqueta = u"Valor Consulta"}},
    {.posicion = 16, .columna = "Valor_Copago", .validar = regla::valorFactura, .args = {.etiqueta = u"Valor Cuota Moderadora"}},
    {.posicion = 17, .columna = "Neto_Pagar", .validar = regla::valorFactura, .args = {.requerido = true, .etiqueta = u"Valor Neto a Pagar"}},
};

} // namespace

const TablaCampos kCheckRipsAC{TipoArchivo::AC, Estructura::IPS, 17, kAcIps};
const TablaCampos kCheckRipsACEAS{TipoArchivo::AC, Estructura::EAS, 17, kAcEas};

} // namespace norvane
