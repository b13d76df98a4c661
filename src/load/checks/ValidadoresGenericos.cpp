/*
 * General field validators for ranges, numbers, texts, authorizations and amounts, with the helper
 * that puts the column name into their messages. Each takes the raw field and answers with a
 * Veredicto, testing length on the untrimmed text and, in most cases, emptiness on the trimmed
 * one. The numeric test comes before any conversion, so valNumero is called only on text that
 * esNumero accepted.
 */
#include "load/checks/MensajesComunes.h"
#include "load/checks/ReglasTexto.h"
#include "load/checks/Validadores.h"

namespace norvane {

namespace {

QString entreComillas(const char16_t *antes, QStringView columna, const char16_t *despues = u"'")
{
    return QStringView(antes) + columna + QStringView(despues);
}

} // namespace

QString mensajeTamano(QStringView columna)
{
    return entreComillas(u"Campo Excede su Tamaño '", columna);
}

// A blank optional field passes, and vacio is set only when a required one is missing. Both bounds
// are inclusive: with minimo 1 and maximo 4, "4" passes and "5" gives the message ending in
// (1..4).
Veredicto ValidaRango(QStringView campo, bool requerido, int minimo, int maximo, QStringView columna, int maxLong)
{
    Veredicto v;
    if (campo.size() > maxLong)
        v.mensaje = mensajeTamano(columna);
    else if (requerido && campo.trimmed().isEmpty()) {
        v.mensaje = entreComillas(u"Requiere Valor en el campo '", columna);
        v.vacio = true;
    }
    // Repeating the length test keeps the size message from being replaced by a numeric one.
    if (!campo.trimmed().isEmpty() && campo.size() <= maxLong) {
        if (!esNumero(campo)) {
            v.mensaje = entreComillas(u"Valor Campo '", columna, u"' debe ser numérico");
        } else {
            const double x = valNumero(campo);
            if (x > maximo || x < minimo)
                v.mensaje = entreComillas(u"Código '", columna, u"' No Permitido (1..") + QString::number(maximo) +
                            u')';
        }
    }
    return v;
}

Veredicto ValidaNumerico(QStringView campo, bool requerido, QStringView columna, int maxLong)
{
    Veredicto v;
    const bool vacio = campo.trimmed().isEmpty();
    if (campo.size() > maxLong) {
        v.mensaje = mensajeTamano(columna);
    } else if (requerido && vacio) {
        v.mensaje = entreComillas(u"Requiere Valor en Campo '", columna);
        v.vacio = true;
    }
    // This test does not depend on the length test above: a field that is both too long and not
    // numeric ends with the format message.
    if (!vacio && !esNumero(campo))
        v.mensaje = entreComillas(u"Formato Campo '", columna, u"' No es numérico");
    return v;
}

Veredicto ValidaTexto(QStringView campo, int longitud, QStringView columna, int tipoUS)
{
    if (campo.size() > longitud)
        return {entreComillas(u"Longitud del campo '", columna, u"' No permitida"), false};
    if (!campo.trimmed().isEmpty())
        return {};
    // For user types 4 and 9 this one column may be blank. The match is on the column's exact
    // text, so a caller that rewords it loses the exemption.
    if (columna == u"Razon social o Nombre y Apellido Asegurador" && (tipoUS == 4 || tipoUS == 9))
        return {};
    return {entreComillas(u"Valor del Campo '", columna, u"' Es Requerido"), true};
}

// The number is optional: an empty one has no message but is still flagged vacio for the
// statistics.
Veredicto ValidaAutorizacion(QStringView campo)
{
    if (campo.size() > 15)
        return {QStringLiteral("Longitud inválida en campo 'Número de Autorización'"), false};
    return {QString(), campo.isEmpty()};
}

// Up to 15 characters are accepted. Zero is refused only when the amount is required; an optional
// "0" passes, while a negative amount fails in both cases.
Veredicto ValidaValorFactura(QStringView campo, QStringView columna, bool requerido)
{
    if (campo.size() >= 16)
        return {mensajeTamano(columna), false};
    const bool vacio = campo.trimmed().isEmpty();
    if (requerido) {
        if (vacio)
            return {entreComillas(u"Se requiere Valor en campo '", columna), true};
        if (!esNumero(campo))
            return {entreComillas(u"Valor campo '", columna, u"' debe ser numérico"), false};
        const double x = valNumero(campo);
        if (x == 0)
            return {entreComillas(u"Se requiere Valor en campo diferente de 0. '", columna), false};
        if (x < 0)
            return {entreComillas(u"Valor en el campo '", columna, u"' debe ser positivo"), false};
        return {};
    }
    if (vacio)
        return {};
    if (!esNumero(campo))
        return {entreComillas(u"Valor en el campo '", columna, u"' debe ser numérico"), false};
    if (valNumero(campo) < 0)
        return {entreComillas(u"Valor en el campo '", columna, u"' debe ser positivo"), false};
    return {};
}

} // namespace norvane
