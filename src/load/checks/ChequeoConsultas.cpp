// The consultation file (AC): one record per consultation.

#include "load/checks/Chequeos.h"
#include "load/checks/ReglasDetalle.h"

namespace norvane {

namespace {

using namespace detalle;

// The consultation code, keyed in its six-digit form.
constexpr ReglaCampo codConsulta(int posicion)
{
    // The position is a parameter because both layouts build their rule here; at present each
    // passes 7. The key entry names the same column as the rule, so renaming one means renaming
    // the other.
    return {.posicion = posicion,
            .columna = "Cod_Consulta",
            .validar = regla::procActInt,
            .args = {.requerido = true, .etiqueta = u"Código Consulta"},
            .clave = {{{.columna = "Cod_Consulta", .formato = FormatoClave::SeisDigitos}}}};
}

constexpr ReglaCampo finalidad(int posicion)
{
    return {.posicion = posicion, .columna = "Finalidad_Consulta", .validar = regla::finConsulta};
}

constexpr ReglaCampo causaExterna(int posicion)
{
    return {.posicion = posicion, .columna = "Causa_Externa", .validar = regla::causaExterna};
}

// Provider layout: 17 fields (a consolidated set adds the remission).
constexpr PersonaDx kPacienteIps{3, 4, 5};
// Entries follow the field order of the record, and each position given here must match its place
// in the layout. The patient positions 3, 4 and 5 handed to the diagnosis rules are those of the
// document type, document number and consultation date below, so moving one of these fields means
// changing that constant too.
const ReglaCampo kAcIps[] = {
    facturaIps(),
    prestadorIps(),
    tipoDocumento(3, TipoArchivo::AC),
    numDocumento(4),
    // Contracted loads: the invoice must not carry another patient's
    // consultations.
    contratado(fechaServicio(5, "Fecha_Consulta", u"Fecha Consulta"), 1),
    {.posicion = 6, .columna = "Num_Autorizacion", .validar = regla::autorizacion},
    codConsulta(7),
    finalidad(8),
    causaExterna(9),
    diagnostico(10, "Cod_Dx_Principal", true, u"Principal", kPacienteIps),
    diagnostico(11, "Cod_Dx_Relacionado1", false, u"Relacionado 1", kPacienteIps),
    diagnostico(12, "Cod_Dx_Relacionado2", false, u"Relacionado 2", kPacienteIps),
    diagnostico(13, "Cod_Dx_Relacionado3", false, u"Relacionado 3", kPacienteIps),
    rango(14, "Tipo_Dx_Principal", true, 3, u"Tipo Diagnostico"),
    valor(15, "Valor_Consulta", u"Valor Consulta"),
    valor(16, "Valor_Copago", u"Valor Cuota Moderadora", false),
    valor(17, "Neto_Pagar", u"Valor Neto a Pagar"),
};

// The principal diagnosis joins the administrator record's key.
constexpr ReglaCampo dxPrincipalEas()
{
    // Starts from the same diagnosis rule as the provider layout and changes only its key. The
    // patient positions are written out here because the shared constant for this layout is
    // declared further down; the two must agree.
    ReglaCampo r = diagnostico(10, "Cod_Dx_Principal", true, u"Principal", PersonaDx{4, 5, 6});
    // Replaces the whole first key entry, leaving the format at its default, unlike the
    // consultation code with its six digits.
    r.clave[0] = {.columna = "Cod_Dx_Principal"};
    return r;
}

// Administrator layout: 17 fields; no authorisation, the administrator first.
constexpr PersonaDx kPacienteEas{4, 5, 6};
// With the administrator in front, the patient fields sit one place later than in the provider
// layout: document type 4 instead of 3, date 6 instead of 5. Leaving out the authorisation absorbs
// that shift, so fields 7 to 17 have the same positions in both. The date rule is not wrapped as
// contracted here.
const ReglaCampo kAcEas[] = {
    codEas(),
    prestadorEas(),
    facturaEas(),
    tipoDocumento(4, TipoArchivo::AC),
    numDocumento(5),
    fechaServicio(6, "Fecha_Consulta", u"Fecha Consulta"),
    codConsulta(7),
    finalidad(8),
    causaExterna(9),
    dxPrincipalEas(),
    diagnostico(11, "Cod_Dx_Relacionado1", false, u"Relacionado 1", kPacienteEas),
    diagnostico(12, "Cod_Dx_Relacionado2", false, u"Relacionado 2", kPacienteEas),
    diagnostico(13, "Cod_Dx_Relacionado3", false, u"Relacionado 3", kPacienteEas),
    rango(14, "Tipo_Dx_Principal", true, 3, u"Tipo Diagnostico"),
    valor(15, "Valor_Consulta", u"Valor Consulta"),
    valor(16, "Valor_Copago", u"Valor Cuota Moderadora", false),
    valor(17, "Neto_Pagar", u"Valor Neto a Pagar"),
};

} // namespace

// The number 17 is written by hand and equals the rules in each array, so adding or removing a
// field means updating it as well.
const TablaCampos kCheckRipsAC{TipoArchivo::AC, Estructura::IPS, 17, kAcIps};
const TablaCampos kCheckRipsACEAS{TipoArchivo::AC, Estructura::EAS, 17, kAcEas};

} // namespace norvane
