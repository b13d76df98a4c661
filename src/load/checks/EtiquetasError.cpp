/*
 * Chooses the numbered tag for a step-log error line: etiquetaChequeo goes by file type and only
 * for the provider layout, etiquetaLector by layout alone.
 */
#include "load/checks/EtiquetasError.h"

#include "load/checks/LoadContext.h"

namespace norvane {

QString etiquetaChequeo(const LoadContext &ctx, TipoArchivo tipo, Estructura estructura)
{
    if (!ctx.variante.etiquetasError || estructura != Estructura::IPS)
        return {};
    int n = 0;
    // There is no default, so a compiler that warns about switches can point out a new file type;
    // until it has a case, its tag would be " 0 ".
    switch (tipo) {
    case TipoArchivo::AF: n = 6; break;
    case TipoArchivo::US: n = 13; break;
    case TipoArchivo::AD: n = 5; break;
    case TipoArchivo::AC: n = 4; break;
    case TipoArchivo::AP: n = 10; break;
    case TipoArchivo::AU: n = 12; break;
    case TipoArchivo::AH: n = 7; break;
    case TipoArchivo::AN: n = 11; break;
    case TipoArchivo::AM: n = 8; break;
    case TipoArchivo::AT: n = 9; break;
    case TipoArchivo::CT: return {};
    }
    return u' ' + QString::number(n) + u' ';
}

QString etiquetaLector(const LoadContext &ctx, Estructura estructura)
{
    if (!ctx.variante.etiquetasError)
        return {};
    return estructura == Estructura::IPS ? QStringLiteral(" 2 ") : QStringLiteral(" 3 ");
}

} // namespace norvane
