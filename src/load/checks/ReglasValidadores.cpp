/*
 * Gives the validators one common signature, so that a field table can name any of these functions
 * in a row. Each takes the record in progress and the row's arguments, collects the values it
 * needs by field position and passes them to a Valida function, whose verdict it returns. Most
 * only read the record, but numId and prestador rewrite the field being judged, and
 * prestadorYFactura also sets the record's mark. The cause-of-death rules are built on diagnostico
 * and change only whether a value is required.
 */
#include "load/checks/ReglasValidadores.h"

#include "load/checks/LoadContext.h"
#include "load/checks/ReglasTexto.h"
#include "load/checks/Validadores.h"

namespace norvane::regla {

namespace {

// Field k of the record, or the empty text for 0.
QStringView campo(const RegistroEnCurso &r, int k)
{
    // The test keeps position 0 from ever reaching r.valor(k). Validators receive an empty text
    // for a field the row does not name.
    return k ? r.valor(k) : QStringView();
}

} // namespace

Veredicto soloVacio(RegistroEnCurso &r, const ArgumentosRegla &)
{
    // No message is given in either case; only the second member tells an empty value from a
    // filled one. Nothing is trimmed here, so blanks count as a value.
    return {QString(), r.valor().isEmpty()};
}

Veredicto rango(RegistroEnCurso &r, const ArgumentosRegla &a)
{
    return ValidaRango(r.valor(), a.requerido, a.minimo, a.maximo, a.etiqueta, a.longitud);
}

Veredicto numerico(RegistroEnCurso &r, const ArgumentosRegla &a)
{
    return ValidaNumerico(r.valor(), a.requerido, a.etiqueta, a.longitud);
}

Veredicto texto(RegistroEnCurso &r, const ArgumentosRegla &a)
{
    return ValidaTexto(r.valor(), a.longitud, a.etiqueta, a.tipoUS);
}

Veredicto autorizacion(RegistroEnCurso &r, const ArgumentosRegla &)
{
    return ValidaAutorizacion(r.valor());
}

Veredicto documento(RegistroEnCurso &r, const ArgumentosRegla &a)
{
    return ValidaDocumento(r.ctx, r.valor(), a.archivo);
}

Veredicto numId(RegistroEnCurso &r, const ArgumentosRegla &a)
{
    QString limpio;
    const Veredicto v = ValidaNumId(r.ctx, r.valor(), campo(r, a.campoTipoDoc), r.remision(), a.cruce, &limpio);
    // limpio starts null, and a null one means there is nothing to store. The rewrite depends on
    // that alone, not on the verdict, so a rejected number can be rewritten too.
    if (!limpio.isNull())
        r.reescribir(limpio);
    return v;
}

Veredicto codEAS(RegistroEnCurso &r, const ArgumentosRegla &)
{
    return ValidaCodEAS(r.ctx, r.valor());
}

Veredicto tipoSexo(RegistroEnCurso &r, const ArgumentosRegla &a)
{
    return ValidaTipoSexo(r.valor(), a.requerido);
}

Veredicto depto(RegistroEnCurso &r, const ArgumentosRegla &)
{
    return ValidaDepto(r.valor());
}

Veredicto mpio(RegistroEnCurso &r, const ArgumentosRegla &a)
{
    return ValidaMpio(r.ctx, r.valor(), campo(r, a.campoDepartamento));
}

Veredicto zona(RegistroEnCurso &r, const ArgumentosRegla &)
{
    return ValidaZona(r.valor());
}

Veredicto prestador(RegistroEnCurso &r, const ArgumentosRegla &a)
{
    // A blank code is judged without asking for the stored code, and the field keeps its text.
    if (r.valor().trimmed().isEmpty())
        return ValidaPrestador(r.ctx, r.valor(), a.cruce, nullptr);
    QString almacenado;
    const Veredicto v = ValidaPrestador(r.ctx, r.valor(), a.cruce, &almacenado);
    // Done whatever the verdict, so whoever reads r.valor() afterwards gets the text
    // ValidaPrestador left in almacenado, not the one in the file.
    r.reescribir(almacenado);
    return v;
}

Veredicto prestadorYFactura(RegistroEnCurso &r, const ArgumentosRegla &a)
{
    const Veredicto v = prestador(r, a);
    if (!v.ok())
        return v;
    // Set before the invoice is judged, so the invoice joins the key even when ValidaNumFactura
    // then rejects it.
    r.marca = true;
    // r.valor() is the provider code as prestador has just rewritten it, so this call must come
    // after that one. The invoice look-up is requested with a fixed true; a.cruce only governs the
    // provider check.
    return ValidaNumFactura(r.ctx, campo(r, a.campoFactura), r.valor(), true, r.remision());
}

Veredicto numFactura(RegistroEnCurso &r, const ArgumentosRegla &a)
{
    // The roles are the reverse of prestadorYFactura: here the invoice is the field being judged
    // and the provider comes from another position.
    return ValidaNumFactura(r.ctx, r.valor(), campo(r, a.campoPrestador), a.cruce, r.remision());
}

Veredicto procActInt(RegistroEnCurso &r, const ArgumentosRegla &a)
{
    return ValidaProcActInt(r.ctx, r.valor(), a.requerido, a.etiqueta);
}

Veredicto grupoQuirurgico(RegistroEnCurso &r, const ArgumentosRegla &a)
{
    return ValidaGrupoQuirurgico(r.ctx, r.valor(), campo(r, a.campoCodigo));
}

Veredicto causaExterna(RegistroEnCurso &r, const ArgumentosRegla &)
{
    return ValidaCausaExterna(r.ctx, r.valor());
}

Veredicto finConsulta(RegistroEnCurso &r, const ArgumentosRegla &)
{
    return ValidaFinConsulta(r.ctx, r.valor());
}

Veredicto diagnostico(RegistroEnCurso &r, const ArgumentosRegla &a)
{
    // With campoFecha 0 the date is empty and cie9 becomes true. A service date of "01/01/2003"
    // makes it false, "31/12/2002" true.
    const bool cie9 = !codificacionCie10(campo(r, a.campoFecha));
    return ValidaDiagnostico(r.ctx, r.valor(), campo(r, a.campoNumDoc), campo(r, a.campoTipoDoc), r.remision(),
                             a.requerido, a.etiqueta, cie9);
}

namespace {

// The state at discharge, exactly as written: only "2" is a death.
bool fallecio(const RegistroEnCurso &r, const ArgumentosRegla &a)
{
    // The comparison is exact, so "02", "2 " or an empty state do not count as a death.
    return campo(r, a.campoCondicion) == u"2";
}

} // namespace

Veredicto causaMuerte(RegistroEnCurso &r, const ArgumentosRegla &a)
{
    // The row's arguments are const, so a copy carries the change. Whatever requerido the table
    // lists is replaced. When the state is not "2", a cause that was filled in still goes through
    // ValidaDiagnostico.
    ArgumentosRegla b = a;
    b.requerido = fallecio(r, a);
    return diagnostico(r, b);
}

Veredicto causaMuerteSiFallecio(RegistroEnCurso &r, const ArgumentosRegla &a)
{
    // Leaves before the value is read, so even a cause that was filled in goes unjudged here,
    // unlike in causaMuerte.
    if (!fallecio(r, a))
        return {};
    ArgumentosRegla b = a;
    b.requerido = true;
    return diagnostico(r, b);
}

Veredicto fechaFactura(RegistroEnCurso &r, const ArgumentosRegla &)
{
    return ValidaFechaFactura(r.ctx.FechaSistema(), r.valor());
}

Veredicto fechaInicioFactura(RegistroEnCurso &r, const ArgumentosRegla &)
{
    return ValidaFechaInicioFactura(r.ctx.FechaSistema(), r.valor());
}

Veredicto fechaFinFactura(RegistroEnCurso &r, const ArgumentosRegla &a)
{
    return ValidaFechaFinFactura(r.ctx.FechaSistema(), r.valor(), campo(r, a.campoFecha));
}

Veredicto fecha(RegistroEnCurso &r, const ArgumentosRegla &a)
{
    // With campoFecha 0 the validator receives an empty start date. The reference day comes from
    // the context, not from the clock.
    return ValidaFecha(r.ctx.FechaSistema(), a.clase, r.valor(), a.requerido, a.etiqueta, campo(r, a.campoFecha));
}

Veredicto hora(RegistroEnCurso &r, const ArgumentosRegla &a)
{
    return ValidaHora(a.clase, r.valor(), a.requerido, a.etiqueta, campo(r, a.campoFecha),
                      campo(r, a.campoFechaSalida), campo(r, a.campoHora));
}

Veredicto valorFactura(RegistroEnCurso &r, const ArgumentosRegla &a)
{
    return ValidaValorFactura(r.valor(), a.etiqueta, a.requerido);
}

} // namespace norvane::regla
