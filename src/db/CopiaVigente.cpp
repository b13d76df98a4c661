#include "db/CopiaVigente.h"

#include "db/Dialect.h"
#include "db/FilasValidacion.h"

namespace norvane {

QString copiaEnSuRemision(const QString &alias, const QString &factura)
{
    const QString f = factura.isEmpty() ? alias : factura;
    return QStringLiteral(
               "EXISTS (SELECT 1 FROM Rips_Servicios_Facturados M WHERE M.Cod_IPS = %2.Cod_IPS AND "
               "M.Num_Factura = %2.Num_Factura AND M.Remision = %1.Remision AND ")
               .arg(alias, f) +
           sinFilasValidacion(QStringLiteral("M")) + u')';
}

CopiaVigente deCopiaVigente(const Dialect &d, const QString &alias)
{
    // Another remission's copy is first looked for in the index of the
    // invoices' key alone: most invoices have none. A record whose own
    // remission holds no copy of its invoice is of no earlier copy.
    const QString otra =
        QStringLiteral("SELECT 1 FROM Rips_Servicios_Facturados L WHERE L.Cod_IPS = %1.Cod_IPS AND "
                       "L.Num_Factura = %1.Num_Factura AND L.Remision <> %1.Remision AND EXISTS "
                       "(SELECT 1 FROM Rips_Facturas_Vigentes V WHERE V.Cod_IPS = L.Cod_IPS AND "
                       "V.Num_Factura = L.Num_Factura AND V.Remision = L.Remision) AND ")
            .arg(alias) +
        copiaEnSuRemision(alias, QStringLiteral("L"));
    const QString nombre = alias + QStringLiteral("_Vigente");
    const QString union_ = d.unirConsultaPorFila(QStringLiteral("SELECT COUNT(*) AS Otras FROM (") +
                                                     d.limitar(otra, 1) + QStringLiteral(") X"),
                                                 nombre);
    if (!union_.isEmpty())
        return {union_, nombre + QStringLiteral(".Otras = 0")};
    // Per record, a count of the invoice's entries in the index led by its
    // number settles the invoices stored once.
    return {QString(),
            QStringLiteral("((SELECT COUNT(*) FROM Rips_Servicios_Facturados O WHERE O.Num_Factura = "
                           "%1.Num_Factura AND O.Cod_IPS = %1.Cod_IPS) < 2 OR NOT EXISTS (")
                    .arg(alias) +
                otra + d.buscarPorFila() + QStringLiteral("))")};
}

} // namespace norvane
