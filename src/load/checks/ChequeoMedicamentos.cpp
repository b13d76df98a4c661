// The medicine file (AM): one medicine dispensed per line. A medicine of the
// mandatory plan (type 1) must carry a known code; one outside it (type 2)
// must be described by its generic name, form, concentration and unit.

#include "load/checks/Chequeos.h"
#include "load/checks/FilasTabla.h"
#include "load/checks/LoadContext.h"
#include "load/checks/Validadores.h"

namespace norvane {

namespace {

using T = TipoTermino;

// The generic name of the administrator layout, judged with the type.
constexpr int kNombreEas = 8;
constexpr int kLongitudNombreEas = 30;

// The provider's medicine code, handed to the writer (CodMedicamento).
void guardarCodigo(RegistroEnCurso &r, bool)
{
    r.ctx.CodMedicamento = r.valor().toString();
}

// Provider field 7: the type (ValidaRango), then the code of campoCodigo by
// type: "1" must be a known medicine of the invoice of campoFactura and the
// provider of campoPrestador (an old code becomes its current code, in the
// field and in CodMedicamento); "2" is only limited in length.
Veredicto tipoYCodigo(RegistroEnCurso &r, const ArgumentosRegla &a)
{
    const Veredicto v = regla::rango(r, a);
    const QStringView tipo = r.valor();
    if (!v.ok() || (tipo != u"1" && tipo != u"2"))
        return v;
    QString traducido;
    const Veredicto m = ValidaMedicamento(r.ctx, r.valor(a.campoCodigo), r.valor(a.campoPrestador),
                                          r.valor(a.campoFactura), tipo == u"1", &traducido);
    if (!traducido.isEmpty()) {
        r.ctx.CodMedicamento = traducido;
        r.reescribir(a.campoCodigo, traducido);
    }
    return m;
}

// A description, required for a medicine of type "2" (field campoCondicion)
// and not examined otherwise.
Veredicto descripcion(RegistroEnCurso &r, const ArgumentosRegla &a)
{
    if (r.valor(a.campoCondicion) != u"2")
        return {};
    return regla::texto(r, a);
}

// Administrator field 9: the type (ValidaRango); for type "2" the generic
// name before it is required.
Veredicto tipoYNombre(RegistroEnCurso &r, const ArgumentosRegla &a)
{
    const Veredicto v = regla::rango(r, a);
    if (!v.ok() || r.valor() != u"2")
        return v;
    return ValidaTexto(r.valor(kNombreEas), kLongitudNombreEas, u"Nombre Genérico", 0);
}

constexpr ArgumentosRegla tipoArgs(int codigo = 0, int prestador = 0, int factura = 0)
{
    ArgumentosRegla a = filas::codigoRequerido(2, u"Tipo Medicamento");
    a.campoCodigo = codigo;
    a.campoPrestador = prestador;
    a.campoFactura = factura;
    return a;
}

constexpr ArgumentosRegla desc(int longitud, QStringView etiqueta, int tipo)
{
    ArgumentosRegla a;
    a.longitud = longitud;
    a.etiqueta = etiqueta;
    a.campoCondicion = tipo;
    return a;
}

// Provider layout: 14 fields (a consolidated set adds the remission).
const ReglaCampo kAmIps[] = {
    filas::factura(),
    filas::prestadorYFactura(),
    filas::tipoDocumento(3, TipoArchivo::AM),
    // Contracted loads: the same patient may not already hold a medicine on
    // the invoice.
    filas::numDocumento(4, 3, 3, 2, 1),
    {.posicion = 5, .columna = "Num_Autorizacion", .validar = regla::autorizacion},
    {.posicion = 6, .columna = "Cod_Medicamento", .efecto = guardarCodigo},
    {.posicion = 7,
     .columna = "Tipo_Medicamento",
     .validar = tipoYCodigo,
     .args = tipoArgs(6, 2, 1),
     .clave = {{{.columna = "Cod_Medicamento", .campo = 6, .condicion = CondicionClave::SiNoVacio},
                {.columna = "Tipo_Medicamento", .tipo = T::Numero}}}},
    {.posicion = 8,
     .columna = "Nombre_Generico",
     .validar = descripcion,
     .args = desc(30, u"Nombre Genérico Medicamento", 7),
     .clave = {{{.columna = "Nombre_Generico", .condicion = CondicionClave::SiNoVacio}}}},
    {.posicion = 9,
     .columna = "Forma_Farmaceutica",
     .validar = descripcion,
     .args = desc(20, u"Forma Farmacéutica", 7)},
    {.posicion = 10,
     .columna = "Concentracion_Med",
     .validar = descripcion,
     .args = desc(20, u"Concentración Medicamento", 7)},
    {.posicion = 11,
     .columna = "Unidad_Medida",
     .validar = descripcion,
     .args = desc(20, u"Unidad Medida", 7)},
    {.posicion = 12,
     .columna = "Num_Unidades",
     .validar = regla::numerico,
     .args = filas::numero(true, u"Número de unidades", 7)},
    {.posicion = 13,
     .columna = "Valor_Unitario",
     .validar = regla::valorFactura,
     .args = filas::valor(u"Valor Unitario", true)},
    {.posicion = 14,
     .columna = "Valor_Total",
     .validar = regla::valorFactura,
     .args = filas::valor(u"Valor Total", true)},
};

// Administrator layout: the line has 16 fields, the check reads 15; the
// 16th, the medicine code, is the writer's. No authorisation; the patient's
// age comes before the medicine.
const ReglaCampo kAmEas[] = {
    filas::codEAS(),
    filas::prestador(),
    filas::numFactura(),
    filas::tipoDocumento(4, TipoArchivo::AM),
    filas::numDocumento(5, 4),
    {.posicion = 6, .columna = "Edad", .validar = regla::numerico, .args = filas::numero(false, u"Edad", 3)},
    {.posicion = 7,
     .columna = "Tipo_Edad",
     .validar = regla::rango,
     .args = {.minimo = 1, .maximo = 3, .longitud = 1, .etiqueta = u"Medida de Edad"}},
    {.posicion = 8,
     .columna = "Nombre_Generico",
     .clave = {{{.columna = "Nombre_Generico", .condicion = CondicionClave::SiNoVacio}}}},
    {.posicion = 9, .columna = "Tipo_Medicamento", .validar = tipoYNombre, .args = tipoArgs()},
    {.posicion = 10,
     .columna = "Forma_Farmaceutica",
     .validar = descripcion,
     .args = desc(20, u"Forma Farmacéutica", 9),
     .clave = {{{.columna = "Forma_Farmaceutica", .condicion = CondicionClave::SiNoVacio}}}},
    {.posicion = 11,
     .columna = "Concentracion_Med",
     .validar = descripcion,
     .args = desc(20, u"Concentración Medicamento", 9)},
    {.posicion = 12,
     .columna = "Unidad_Medida",
     .validar = descripcion,
     .args = desc(20, u"Unidad Medida", 9)},
    {.posicion = 13,
     .columna = "Num_Unidades",
     .validar = regla::numerico,
     .args = filas::numero(true, u"Número de unidades", 7)},
    {.posicion = 14,
     .columna = "Valor_Unitario",
     .validar = regla::valorFactura,
     .args = filas::valor(u"Valor Unitario", true)},
    {.posicion = 15,
     .columna = "Valor_Total",
     .validar = regla::valorFactura,
     .args = filas::valor(u"Valor Total", true)},
};

} // namespace

const TablaCampos kCheckRipsAM{TipoArchivo::AM, Estructura::IPS, 14, kAmIps};
const TablaCampos kCheckRipsAMEAS{TipoArchivo::AM, Estructura::EAS, 15, kAmEas};

} // namespace norvane
