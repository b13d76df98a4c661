// The procedures file (AP): one procedure performed on one patient per line.

#include "load/checks/Chequeos.h"
#include "load/checks/ReglasDetalle.h"
#include "load/checks/ReglasTexto.h"

namespace norvane {

namespace {

using namespace detalle;

// Forma Acto Qx: a range, and a form from 1 to 5 only for a procedure of the
// surgical section "00" (the procedure code of field campoCodigo).
Veredicto formaActoQuirurgico(RegistroEnCurso &r, const ArgumentosRegla &a)
{
    Veredicto v = regla::rango(r, a);
    if (!v.ok())
        return v;
    const double forma = valNumero(r.valor());
    if (forma > 0 && forma < 6)
        return regla::grupoQuirurgico(r, a);
    return v;
}

// The procedure code; six digits in the key.
constexpr ReglaCampo codigoProcedimiento(int posicion)
{
    return {.posicion = posicion,
            .columna = "Cod_Procedimiento",
            .validar = regla::procActInt,
            .args = {.requerido = true, .etiqueta = u"Código Procedimiento"},
            .clave = {{{.columna = "Cod_Procedimiento", .formato = FormatoClave::SeisDigitos}}}};
}

constexpr PersonaDx kIps{3, 4, 5};
constexpr PersonaDx kEas{4, 5, 6};

// Provider layout: 15 fields (a consolidated set adds the remission).
const ReglaCampo kApIps[] = {
    facturaIps(),
    prestadorIps(),
    tipoDocumento(3, TipoArchivo::AP),
    numDocumento(4),
    contratado(fechaServicio(5, "Fecha_Procedimiento", u"Fecha Procedimiento"), 2),
    {.posicion = 6, .columna = "Num_Autorizacion", .validar = regla::autorizacion},
    codigoProcedimiento(7),
    rango(8, "Ambito_Realizacion", true, 3, u"Ambito Procedimiento"),
    rango(9, "Finalidad_Procedimiento", true, 5, u"Finalidad Procedimiento"),
    rango(10, "Personal_Atiende", false, 5, u"Personal que Atiende"),
    diagnostico(11, "Cod_Dx_Principal", false, u"Principal", kIps),
    diagnostico(12, "Cod_Dx_Relacionado", false, u"Relacionado", kIps),
    diagnostico(13, "Complicacion", false, u"de Complicación", kIps),
    [] {
        ReglaCampo c = rango(14, "Forma_Realiza_AQ", false, 5, u"Forma Acto Qx");
        c.validar = formaActoQuirurgico;
        c.args.campoCodigo = 7;
        return c;
    }(),
    valor(15, "Valor_Procedimiento", u"Valor Procedimiento"),
};

// Administrator layout: 14 fields; no authorisation, no form of surgical
// act, no contracted cross-check.
const ReglaCampo kApEas[] = {
    codEas(),
    prestadorEas(),
    facturaEas(),
    tipoDocumento(4, TipoArchivo::AP),
    numDocumento(5),
    fechaServicio(6, "Fecha_Procedimiento", u"Fecha Procedimiento"),
    codigoProcedimiento(7),
    rango(8, "Ambito_Realizacion", true, 3, u"Ambito Procedimiento"),
    rango(9, "Finalidad_Procedimiento", true, 5, u"Finalidad Procedimiento"),
    rango(10, "Personal_Atiende", false, 5, u"Personal que Atiende"),
    diagnostico(11, "Cod_Dx_Principal", false, u"Principal", kEas),
    diagnostico(12, "Cod_Dx_Relacionado", false, u"Relacionado", kEas),
    diagnostico(13, "Complicacion", false, u"de Complicación", kEas),
    valor(14, "Valor_Procedimiento", u"Valor Procedimiento"),
};

} // namespace

const TablaCampos kCheckRipsAP{TipoArchivo::AP, Estructura::IPS, 15, kApIps};
const TablaCampos kCheckRipsAPEAS{TipoArchivo::AP, Estructura::EAS, 14, kApEas};

} // namespace norvane
