// The medicine file (AM): one medicine dispensed per line. A medicine of the
// mandatory plan (type 1) must carry a known code; one outside it (type 2)
// must be described by its generic name, form, concentration and unit.

#include "load/checks/Chequeos.h"
#include "load/checks/LoadContext.h"
#include "load/checks/ReglasDetalle.h"
#include "load/checks/Validadores.h"

namespace norvane {

namespace {

using namespace detalle;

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
Veredicto describir(RegistroEnCurso &r, const ArgumentosRegla &a)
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
    ArgumentosRegla a = argsRango(true, 2, u"Tipo Medicamento");
    a.campoCodigo = codigo;
    a.campoPrestador = prestador;
    a.campoFactura = factura;
    return a;
}

// A description of a type "2" medicine (the type at field tipo).
constexpr ReglaCampo descripcion(int posicion, const char *columna, int longitud, QStringView etiqueta,
                                 int tipo)
{
    return {.posicion = posicion,
            .columna = columna,
            .validar = describir,
            .args = {.longitud = longitud, .etiqueta = etiqueta, .campoCondicion = tipo}};
}

// A text that joins the key when it is not empty.
constexpr ReglaCampo enClave(ReglaCampo c)
{
    c.clave[0] = {.columna = c.columna, .condicion = CondicionClave::SiNoVacio};
    return c;
}

// Provider layout: 14 fields (a consolidated set adds the remission).
const ReglaCampo kAmIps[] = {
    facturaIps(),
    prestadorIps(),
    tipoDocumento(3, TipoArchivo::AM),
    // Contracted loads: the same patient may not already hold a medicine on
    // the invoice.
    contratado(numDocumento(4), 3),
    {.posicion = 5, .columna = "Num_Autorizacion", .validar = regla::autorizacion},
    {.posicion = 6, .columna = "Cod_Medicamento", .efecto = guardarCodigo},
    {.posicion = 7,
     .columna = "Tipo_Medicamento",
     .validar = tipoYCodigo,
     .args = tipoArgs(6, 2, 1),
     .clave = {{{.columna = "Cod_Medicamento", .campo = 6, .condicion = CondicionClave::SiNoVacio},
                {.columna = "Tipo_Medicamento", .tipo = TipoTermino::Numero}}}},
    enClave(descripcion(8, "Nombre_Generico", 30, u"Nombre Genérico Medicamento", 7)),
    descripcion(9, "Forma_Farmaceutica", 20, u"Forma Farmacéutica", 7),
    descripcion(10, "Concentracion_Med", 20, u"Concentración Medicamento", 7),
    descripcion(11, "Unidad_Medida", 20, u"Unidad Medida", 7),
    numero(12, "Num_Unidades", 7, u"Número de unidades"),
    valor(13, "Valor_Unitario", u"Valor Unitario"),
    valor(14, "Valor_Total", u"Valor Total"),
};

// Administrator layout: the line has 16 fields, the check reads 15; the
// 16th, the medicine code, is the writer's. No authorisation; the patient's
// age comes before the medicine.
const ReglaCampo kAmEas[] = {
    codEas(),
    prestadorEas(),
    facturaEas(),
    tipoDocumento(4, TipoArchivo::AM),
    numDocumento(5),
    numero(6, "Edad", 3, u"Edad", false),
    rango(7, "Tipo_Edad", false, 3, u"Medida de Edad"),
    enClave({.posicion = kNombreEas, .columna = "Nombre_Generico"}),
    {.posicion = 9, .columna = "Tipo_Medicamento", .validar = tipoYNombre, .args = tipoArgs()},
    enClave(descripcion(10, "Forma_Farmaceutica", 20, u"Forma Farmacéutica", 9)),
    descripcion(11, "Concentracion_Med", 20, u"Concentración Medicamento", 9),
    descripcion(12, "Unidad_Medida", 20, u"Unidad Medida", 9),
    numero(13, "Num_Unidades", 7, u"Número de unidades"),
    valor(14, "Valor_Unitario", u"Valor Unitario"),
    valor(15, "Valor_Total", u"Valor Total"),
};

} // namespace

const TablaCampos kCheckRipsAM{TipoArchivo::AM, Estructura::IPS, 14, kAmIps};
const TablaCampos kCheckRipsAMEAS{TipoArchivo::AM, Estructura::EAS, 15, kAmEas};

} // namespace norvane
