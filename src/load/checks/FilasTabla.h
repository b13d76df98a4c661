#pragma once

#include "load/checks/ReglasValidadores.h"

// Rows and arguments that the field tables of several file types share: the
// invoice, provider and person that open every detail record, and the
// diagnosis fields.
namespace norvane::filas {

// --- provider layout: invoice (1), provider (2), person (3, 4)

// The invoice, kept without a rule of its own and judged with the provider.
constexpr ReglaCampo factura(int pos = 1)
{
    return {.posicion = pos, .columna = "Num_Factura"};
}

// The provider, which must be the control file's; only when it passed, the
// invoice of campoFactura must be a stored invoice of it. The provider
// starts the key, the invoice joins it when the provider passed.
constexpr ReglaCampo prestadorYFactura(int pos = 2, int campoFactura = 1)
{
    return {.posicion = pos,
            .columna = "Cod_IPS",
            .validar = regla::prestadorYFactura,
            .args = {.cruce = true, .campoFactura = campoFactura},
            .clave = {
                {{.columna = "Cod_IPS"},
                 {.columna = "Num_Factura", .campo = campoFactura, .condicion = CondicionClave::SiMarcado}}}};
}

constexpr ReglaCampo tipoDocumento(int pos, TipoArchivo archivo)
{
    return {.posicion = pos,
            .columna = "Tipo_Documento",
            .validar = regla::documento,
            .args = {.archivo = archivo}};
}

// The identification number of the person of type campoTipo, who must be a
// stored user of the record's remission; type and number join the key.
// numeral: the contracted invoice-ownership check that follows a valid
// number (undated), with the provider and invoice of those fields.
constexpr ReglaCampo numDocumento(int pos, int campoTipo, int numeral = 0, int campoPrestador = 0,
                                  int campoFactura = 0)
{
    return {.posicion = pos,
            .columna = "Num_Documento",
            .validar = regla::numId,
            .args = {.cruce = true,
                     .campoPrestador = campoPrestador,
                     .campoFactura = campoFactura,
                     .campoTipoDoc = campoTipo,
                     .campoNumDoc = numeral ? pos : 0,
                     .numeralFactura = numeral},
            .clave = {{{.columna = "Tipo_Documento", .campo = campoTipo}, {.columna = "Num_Documento"}}}};
}

// --- administrator layout: administrator (1), provider (2), invoice (3)

// The administrator, which must be the control file's; it starts the key.
constexpr ReglaCampo codEAS(int pos = 1)
{
    return {
        .posicion = pos, .columna = "Cod_EAS", .validar = regla::codEAS, .clave = {{{.columna = "Cod_EAS"}}}};
}

// Any provider known to the set (no comparison with the control file).
constexpr ReglaCampo prestador(int pos = 2)
{
    return {.posicion = pos,
            .columna = "Cod_IPS",
            .validar = regla::prestador,
            .clave = {{{.columna = "Cod_IPS"}}}};
}

// The invoice of the provider of campoPrestador, not looked up.
constexpr ReglaCampo numFactura(int pos = 3, int campoPrestador = 2)
{
    return {.posicion = pos,
            .columna = "Num_Factura",
            .validar = regla::numFactura,
            .args = {.campoPrestador = campoPrestador},
            .clave = {{{.columna = "Num_Factura"}}}};
}

// --- diagnoses

// The arguments of a diagnosis of the person of fields tipo and num, in the
// coding of the service date of field fecha; estado: the state at discharge
// that decides a cause of death.
constexpr ArgumentosRegla argsDiagnostico(bool requerido, QStringView etiqueta, int tipo, int num, int fecha,
                                          int estado = 0)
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

constexpr ReglaCampo diagnostico(int pos, const char *columna, bool requerido, QStringView etiqueta, int tipo,
                                 int num, int fecha)
{
    return {.posicion = pos,
            .columna = columna,
            .validar = regla::diagnostico,
            .args = argsDiagnostico(requerido, etiqueta, tipo, num, fecha)};
}

// --- arguments

// A required code of one character between 1 and maximo.
constexpr ArgumentosRegla codigoRequerido(int maximo, QStringView etiqueta)
{
    ArgumentosRegla a;
    a.requerido = true;
    a.minimo = 1;
    a.maximo = maximo;
    a.longitud = 1;
    a.etiqueta = etiqueta;
    return a;
}

// An amount (ValidaValorFactura).
constexpr ArgumentosRegla valor(QStringView etiqueta, bool requerido = false)
{
    ArgumentosRegla a;
    a.etiqueta = etiqueta;
    a.requerido = requerido;
    return a;
}

// A number of at most longitud characters (ValidaNumerico).
constexpr ArgumentosRegla numero(bool requerido, QStringView etiqueta, int longitud)
{
    ArgumentosRegla a;
    a.requerido = requerido;
    a.etiqueta = etiqueta;
    a.longitud = longitud;
    return a;
}

} // namespace norvane::filas
