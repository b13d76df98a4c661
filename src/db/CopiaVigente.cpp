#include "db/CopiaVigente.h"

#include "db/Dialect.h"

namespace norvane {

QString deCopiaVigente(const Dialect &d, const QString &alias)
{
    return QStringLiteral("NOT EXISTS (SELECT 1 FROM Rips_Facturas_Vigentes V WHERE V.Cod_IPS = %1.Cod_IPS AND "
                          "V.Num_Factura = %1.Num_Factura AND V.Remision <> %1.Remision")
               .arg(alias)
           + d.buscarPorFila() + u')';
}

} // namespace norvane
