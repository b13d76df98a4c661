#include "export/RemisionesSinFactura.h"

#include "db/Database.h"
#include "db/Dialect.h"
#include "db/FilasValidacion.h"
#include "db/SqlQuery.h"

namespace norvane {

namespace {

// The tables of the files whose lines go with their invoice, and the column
// of the period their files and the users file select on (none: medicines
// and other services go by their invoice's date).
constexpr struct
{
    ItemArchivo item;
    const char *tabla;
    const char *fecha;
} kLineas[] = {{kItemAC, "Rips_Consulta", "Fecha_Consulta"},
               {kItemAP, "Rips_Procedimiento", "Fecha_Procedimiento"},
               {kItemAU, "Rips_Urgencia", "Fecha_Salida_Obs"},
               {kItemAH, "Rips_Hospitalizacion", "Fecha_Egreso"},
               {kItemAN, "Rips_Recien_Nacido", "Fecha_Nacimiento"},
               {kItemAM, "Rips_Medicamentos", nullptr},
               {kItemAT, "Rips_Otros_Servicios", nullptr},
               {kItemAD, "Rips_Descripcion_Agrupada", "Fecha_Sistema"}};

// Beyond this the writers look every line up rather than name them all.
constexpr qsizetype kMaximo = 200;

} // namespace

std::optional<QStringList> RemisionesSinFactura(const Database &db, const CriteriosExportacion &criterios,
                                                const SeleccionArchivos &seleccion)
{
    // The lines' invoice keys are matched to the stored invoices' byte by
    // byte, which every engine does cheaply (a hash, or an index it builds
    // for the statement): a line without a match lacks its invoice, or names
    // it in other letters' case (its remission is then looked up line by
    // line, as the others need not be). Only the lines of the period and
    // place chosen, which every writer asks for too.
    const Dialect &d = db.dialecto();
    const Condiciones k(criterios, d);
    const QString claves =
        QStringLiteral("%1 AS R, %2 AS I, %3 AS N FROM ")
            .arg(d.ordenBinario(QStringLiteral("Remision")), d.ordenBinario(QStringLiteral("Cod_IPS")),
                 d.ordenBinario(QStringLiteral("Num_Factura")));
    Sentencia s(QStringLiteral("SELECT DISTINCT L.Remision FROM ("));
    bool alguna = false;
    for (const auto &l : kLineas) {
        if (!seleccion.test(l.item))
            continue;
        if (alguna)
            s << u" UNION ALL ";
        alguna = true;
        s << u"SELECT Remision, " << claves << QString::fromLatin1(l.tabla) << u" WHERE 1 = 1";
        if (l.fecha)
            k.periodo(s, QString::fromLatin1(l.fecha));
        k.lugar(s, QStringLiteral("Cod_IPS"));
    }
    if (!alguna)
        return QStringList();
    s << u") L LEFT JOIN (SELECT " << claves << u"Rips_Servicios_Facturados WHERE " << sinFilasValidacion()
      << u") F ON F.R = L.R AND F.I = L.I AND F.N = L.N WHERE F.R IS NULL";
    SqlQuery q(db, s.sql(), "remisiones con líneas sin su factura");
    q.bindTodos(s.valores());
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
