#pragma once

#include "load/checks/ReglaCampo.h"
#include "load/checks/ReglasValidadores.h"

// Rows of the field tables that several files share: the invoice and the
// provider, the person's document, the administrator's first three fields,
// the service date, ranges, numbers, amounts and diagnoses.
namespace norvane::detalle {

// Provider layout, field 1: the invoice number, only kept for field 2.
constexpr ReglaCampo facturaIps()
{
    return {.posicion = 1, .columna = "Num_Factura"};
}

// Provider layout, field 2: the provider code (translated, equal to the
// control file's) and then the invoice of field 1 among the stored ones. The
// key starts with the code; the invoice joins it when the provider passed.
constexpr ReglaCampo prestadorIps()
{
    return {.posicion = 2,
            .columna = "Cod_IPS",
            .validar = regla::prestadorYFactura,
            .args = {.cruce = true, .campoFactura = 1},
            .clave = {{{.columna = "Cod_IPS"},
                       {.columna = "Num_Factura", .campo = 1, .condicion = CondicionClave::SiMarcado}}}};
}

// Administrator layout, fields 1 to 3: the administrator (it starts the
// key), the provider and the invoice, without looking the invoice up.
constexpr ReglaCampo codEas()
{
    return {.posicion = 1, .columna = "Cod_EAS", .validar = regla::codEAS, .clave = {{{.columna = "Cod_EAS"}}}};
}

constexpr ReglaCampo prestadorEas()
{
    return {.posicion = 2, .columna = "Cod_IPS", .validar = regla::prestador, .clave = {{{.columna = "Cod_IPS"}}}};
}

constexpr ReglaCampo facturaEas()
{
    return {.posicion = 3,
            .columna = "Num_Factura",
            .validar = regla::numFactura,
            .args = {.campoPrestador = 2},
            .clave = {{{.columna = "Num_Factura"}}}};
}

// The person's document type.
constexpr ReglaCampo tipoDocumento(int posicion, TipoArchivo archivo, const char *columna = "Tipo_Documento")
{
    return {.posicion = posicion, .columna = columna, .validar = regla::documento, .args = {.archivo = archivo}};
}

// The person's document number, which must be a stored user of the
// record's remission; cleaned of "-". Type and number join the key.
constexpr ReglaCampo numDocumento(int posicion, const char *columnaTipo = "Tipo_Documento",
                                  const char *columna = "Num_Documento")
{
    return {.posicion = posicion,
            .columna = columna,
            .validar = regla::numId,
            .args = {.cruce = true, .campoTipoDoc = posicion - 1},
            .clave = {{{.columna = columnaTipo, .campo = posicion - 1}, {.columna = columna}}}};
}

// The date of the service (required), which joins the key.
constexpr ReglaCampo fechaServicio(int posicion, const char *columna, QStringView etiqueta)
{
    return {.posicion = posicion,
            .columna = columna,
            .validar = regla::fecha,
            .args = {.requerido = true, .etiqueta = etiqueta},
            .clave = {{{.columna = columna, .tipo = TipoTermino::Fecha}}}};
}

// Provider layout: in a contracted load, once the field passed, the
// invoice-ownership check of that numeral runs on the provider, invoice
// and person of fields 1 to 4.
constexpr ReglaCampo contratado(ReglaCampo c, int numeral)
{
    c.args.campoPrestador = 2;
    c.args.campoFactura = 1;
    c.args.campoTipoDoc = 3;
    c.args.campoNumDoc = 4;
    c.args.numeralFactura = numeral;
    return c;
}

// A small numeric code from 1 to maximo, at most one character long.
constexpr ArgumentosRegla argsRango(bool requerido, int maximo, QStringView etiqueta)
{
    ArgumentosRegla a;
    a.requerido = requerido;
    a.minimo = 1;
    a.maximo = maximo;
    a.longitud = 1;
    a.etiqueta = etiqueta;
    return a;
}

// Where a record's diagnoses find their person and coding: the fields of
// the document type and number (0: none) and of the service date.
struct PersonaDx
{
    int tipo = 0;
    int num = 0;
    int fecha = 0;
};

// The arguments of a diagnosis field.
constexpr ArgumentosRegla dx(bool requerido, QStringView etiqueta, PersonaDx p)
{
    ArgumentosRegla a;
    a.requerido = requerido;
    a.etiqueta = etiqueta;
    a.campoTipoDoc = p.tipo;
    a.campoNumDoc = p.num;
    a.campoFecha = p.fecha;
    return a;
}

constexpr ReglaCampo diagnostico(int posicion, const char *columna, bool requerido, QStringView etiqueta, PersonaDx p)
{
    return {.posicion = posicion, .columna = columna, .validar = regla::diagnostico, .args = dx(requerido, etiqueta, p)};
}

constexpr ReglaCampo rango(int posicion, const char *columna, bool requerido, int maximo, QStringView etiqueta)
{
    return {.posicion = posicion, .columna = columna, .validar = regla::rango, .args = argsRango(requerido, maximo, etiqueta)};
}

// A number of at most `longitud` characters, required unless said.
constexpr ReglaCampo numero(int posicion, const char *columna, int longitud, QStringView etiqueta,
                            bool requerido = true)
{
    return {.posicion = posicion,
            .columna = columna,
            .validar = regla::numerico,
            .args = {.requerido = requerido, .longitud = longitud, .etiqueta = etiqueta}};
}

// The sex, required.
constexpr ReglaCampo sexo(int posicion)
{
    return {.posicion = posicion, .columna = "Sexo", .validar = regla::tipoSexo, .args = {.requerido = true}};
}

// An amount, required unless said.
constexpr ReglaCampo valor(int posicion, const char *columna, QStringView etiqueta, bool requerido = true)
{
    return {.posicion = posicion,
            .columna = columna,
            .validar = regla::valorFactura,
            .args = {.requerido = requerido, .etiqueta = etiqueta}};
}

} // namespace norvane::detalle
