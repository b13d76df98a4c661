#include "export/RemisionesSinFactura.h"

#include "db/Database.h"
#include "db/Dialect.h"
#include "db/FilasValidacion.h"
#include "db/SqlQuery.h"

namespace norvane {

namespace {

// The tables of the files whose lines go with their invoice.
constexpr struct
{
    ItemArchivo item;
    const char *tabla;
} kLineas[] = {{kItemAC, "Rips_Consulta"},        {kItemAP, "Rips_Procedimiento"},
               {kItemAU, "Rips_Urgencia"},        {kItemAH, "Rips_Hospitalizacion"},
               {kItemAN, "Rips_Recien_Nacido"},   {kItemAM, "Rips_Medicamentos"},
               {kItemAT, "Rips_Otros_Servicios"}, {kItemAD, "Rips_Descripcion_Agrupada"}};

// Beyond this the writers look every line up rather than name them all.
constexpr qsizetype kMaximo = 200;

} // namespace

std::optional<QStringList> RemisionesSinFactura(const Database &db, const SeleccionArchivos &seleccion)
{
    // The lines' invoice keys and the stored invoices' are grouped byte by
    // byte, which is cheap on every engine: a key of lines alone is a line
    // without its invoice, or one that names it in other letters' case (its
    // remission is then looked up line by line, as the others need not).
    const Dialect &d = db.dialecto();
    const QString claves = QStringLiteral("SELECT Remision, %1 AS R, %2 AS I, %3 AS N, ")
                               .arg(d.ordenBinario(QStringLiteral("Remision")),
                                    d.ordenBinario(QStringLiteral("Cod_IPS")),
                                    d.ordenBinario(QStringLiteral("Num_Factura")));
    QStringList partes;
    for (const auto &l : kLineas)
        if (seleccion.test(l.item))
            partes << claves + QStringLiteral("1 AS Linea FROM ") + QLatin1String(l.tabla);
    if (partes.isEmpty())
        return QStringList();
    // An invoice with a key part missing is no line's invoice.
    partes << claves + QStringLiteral("0 FROM Rips_Servicios_Facturados WHERE Remision IS NOT NULL "
                                      "AND Cod_IPS IS NOT NULL AND Num_Factura IS NOT NULL AND ")
                  + sinFilasValidacion();
    SqlQuery q(db,
               QStringLiteral("SELECT DISTINCT K.Remision FROM (SELECT MIN(X.Remision) AS Remision FROM (")
                   + partes.join(QStringLiteral(" UNION ALL "))
                   + QStringLiteral(") X GROUP BY X.R, X.I, X.N HAVING MIN(X.Linea) = 1) K"),
               "remisiones con líneas sin su factura");
    q.exec();
    QStringList remisiones;
    while (q.next()) {
        if (q.value(0).isNull() || remisiones.size() == kMaximo)
            return std::nullopt;
        remisiones << q.value(0).toString();
    }
    return remisiones;
}

} // namespace norvane
