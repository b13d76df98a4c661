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
    // The lines' invoice keys are matched to the stored invoices' byte by
    // byte, which every engine does cheaply (a hash, or an index it builds
    // for the statement): a line without a match lacks its invoice, or names
    // it in other letters' case (its remission is then looked up line by
    // line, as the others need not be).
    const Dialect &d = db.dialecto();
    const QString claves = QStringLiteral("%1 AS R, %2 AS I, %3 AS N FROM ")
                               .arg(d.ordenBinario(QStringLiteral("Remision")),
                                    d.ordenBinario(QStringLiteral("Cod_IPS")),
                                    d.ordenBinario(QStringLiteral("Num_Factura")));
    QStringList lineas;
    for (const auto &l : kLineas)
        if (seleccion.test(l.item))
            lineas << QStringLiteral("SELECT Remision, ") + claves + QLatin1String(l.tabla);
    if (lineas.isEmpty())
        return QStringList();
    SqlQuery q(db,
               QStringLiteral("SELECT DISTINCT L.Remision FROM (") + lineas.join(QStringLiteral(" UNION ALL "))
                   + QStringLiteral(") L LEFT JOIN (SELECT ") + claves
                   + QStringLiteral("Rips_Servicios_Facturados WHERE ") + sinFilasValidacion()
                   + QStringLiteral(") F ON F.R = L.R AND F.I = L.I AND F.N = L.N WHERE F.R IS NULL"),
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
