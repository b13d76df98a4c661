// The procedures file (AP): one procedure performed on one patient per line.

#include "load/checks/Chequeos.h"
#include "load/checks/ReglasDetalle.h"
#include "load/checks/ReglasTexto.h"

namespace norvane {

namespace {

using detalle::argsRango;
using detalle::dx;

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

constexpr ArgumentosRegla kFormaActo{.minimo = 1,
                                     .maximo = 5,
                                     .longitud = 1,
                                     .etiqueta = u"Forma Acto Qx",
                                     .campoCodigo = 7};

// Provider layout: 15 fields (a consolidated set adds the remission).
const ReglaCampo kApIps[] = {
    detalle::facturaIps(),
    detalle::prestadorIps(),
    detalle::tipoDocumento(3, TipoArchivo::AP),
    detalle::numDocumento(4),
    detalle::fechaServicio(5, "Fecha_Procedimiento", u"Fecha Procedimiento", 2),
    {.posicion = 6, .columna = "Num_Autorizacion", .validar = regla::autorizacion},
    {.posicion = 7,
     .columna = "Cod_Procedimiento",
     .validar = regla::procActInt,
     .args = {.requerido = true, .etiqueta = u"Código Procedimiento"},
     .clave = {{{.columna = "Cod_Procedimiento", .formato = FormatoClave::SeisDigitos}}}},
    {.posicion = 8, .columna = "Ambito_Realizacion", .validar = regla::rango, .args = argsRango(true, 3, u"Ambito Procedimiento")},
    {.posicion = 9,
     .columna = "Finalidad_Procedimiento",
     .validar = regla::rango,
     .args = argsRango(true, 5, u"Finalidad Procedimiento")},
    {.posicion = 10, .columna = "Personal_Atiende", .validar = regla::rango, .args = argsRango(false, 5, u"Personal que Atiende")},
    {.posicion = 11, .columna = "Cod_Dx_Principal", .validar = regla::diagnostico, .args = dx(false, u"Principal", 3, 4, 5)},
    {.posicion = 12, .columna = "Cod_Dx_Relacionado", .validar = regla::diagnostico, .args = dx(false, u"Relacionado", 3, 4, 5)},
    {.posicion = 13, .columna = "Complicacion", .validar = regla::diagnostico, .args = dx(false, u"de Complicación", 3, 4, 5)},
    {.posicion = 14, .columna = "Forma_Realiza_AQ", .validar = formaActoQuirurgico, .args = kFormaActo},
    {.posicion = 15,
     .columna = "Valor_Procedimiento",
     .validar = regla::valorFactura,
     .args = {.requerido = true, .etiqueta = u"Valor Procedimiento"}},
};

// Administrator layout: 14 fields; no authorisation, no form of surgical
// act, no contracted cross-check.
const ReglaCampo kApEas[] = {
    detalle::codEas(),
    detalle::prestadorEas(),
    detalle::facturaEas(),
    detalle::tipoDocumento(4, TipoArchivo::AP),
    detalle::numDocumento(5),
    detalle::fechaServicio(6, "Fecha_Procedimiento", u"Fecha Procedimiento"),
    {.posicion = 7,
     .columna = "Cod_Procedimiento",
     .validar = regla::procActInt,
     .args = {.requerido = true, .etiqueta = u"Código Procedimiento"},
     .clave = {{{.columna = "Cod_Procedimiento", .formato = FormatoClave::SeisDigitos}}}},
    {.posicion = 8, .columna = "Ambito_Realizacion", .validar = regla::rango, .args = argsRango(true, 3, u"Ambito Procedimiento")},
    {.posicion = 9,
     .columna = "Finalidad_Procedimiento",
     .validar = regla::rango,
     .args = argsRango(true, 5, u"Finalidad Procedimiento")},
    {.posicion = 10, .columna = "Personal_Atiende", .validar = regla::rango, .args = argsRango(false, 5, u"Personal que Atiende")},
    {.posicion = 11, .columna = "Cod_Dx_Principal", .validar = regla::diagnostico, .args = dx(false, u"Principal", 4, 5, 6)},
    {.posicion = 12, .columna = "Cod_Dx_Relacionado", .validar = regla::diagnostico, .args = dx(false, u"Relacionado", 4, 5, 6)},
    {.posicion = 13, .columna = "Complicacion", .validar = regla::diagnostico, .args = dx(false, u"de Complicación", 4, 5, 6)},
    {.posicion = 14,
     .columna = "Valor_Procedimiento",
     .validar = regla::valorFactura,
     .args = {.requerido = true, .etiqueta = u"Valor Procedimiento"}},
};

} // namespace

const TablaCampos kCheckRipsAP{TipoArchivo::AP, Estructura::IPS, 15, kApIps};
const TablaCampos kCheckRipsAPEAS{TipoArchivo::AP, Estructura::EAS, 14, kApEas};

} // namespace norvane
