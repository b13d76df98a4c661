/*
 * Checks an invoice number for length, presence and a stored match, and reports an invoice that
 * the store ties to an affiliate. Both validators ask the context's store only after their own
 * cheap tests, and an empty message means the value passes.
 */
#include "load/checks/LoadContext.h"
#include "load/checks/ReglasTexto.h"
#include "load/checks/Validadores.h"

namespace norvane {

Veredicto ValidaNumFactura(LoadContext &ctx, QStringView factura, QStringView codIps, bool cruce, QStringView remision)
{
    const QStringView f = factura.trimmed();
    // The limit is measured after trimming, so 20 characters with blanks around them still pass.
    if (f.size() > 20)
        return {QStringLiteral("Longitud en el campo 'Número de Factura' No Permitida"), false};
    if (f.isEmpty())
        return {QStringLiteral("Valor en el campo 'Número de Factura' Es Requerido"), true};
    if (cruce && !ctx.almacen().facturaAlmacenada(factura, codIps, remision))
        return {QStringLiteral("Factura No Encontrada en 'Servicios Facturados'"), false};
    return {};
}

QString ValidaFactura(LoadContext &ctx, QStringView codIps, QStringView factura, QStringView tipoDocumento,
                      QStringView numDocumento, QStringView fecha, int numeral)
{
    if (numeral < 1 || numeral > 7)
        return {};
    // Numerals 3 and 4 search with a null date; the other accepted numerals pass the parsed
    // invoice date.
    const QDate dia = (numeral == 3 || numeral == 4) ? QDate() : fechaDiaPrimero(fecha);
    const auto otro = ctx.almacen().facturaAsociada(numeral, codIps, factura, tipoDocumento, numDocumento, dia);
    if (!otro)
        return {};
    return u'(' + QString::number(numeral) +
           QStringLiteral(") La Factura se encuentra asociada al Afiliado identinticado con : ") + otro->tipo + u'-' +
           otro->numero;
}

} // namespace norvane
