#include "export/CopiasReemplazadas.h"

#include "db/CopiaVigente.h"
#include "db/Database.h"
#include "export/CriteriosExportacion.h"

namespace norvane {

namespace {

// The tables whose lines the files select by a date of their own, and that
// date's column.
constexpr struct
{
    const char *tabla;
    const char *fecha;
} kConFecha[] = {{"Rips_Consulta", "Fecha_Consulta"},         {"Rips_Procedimiento", "Fecha_Procedimiento"},
                 {"Rips_Urgencia", "Fecha_Salida_Obs"},       {"Rips_Hospitalizacion", "Fecha_Egreso"},
                 {"Rips_Recien_Nacido", "Fecha_Nacimiento"}, {"Rips_Descripcion_Agrupada", "Fecha_Sistema"}};

} // namespace

bool PrepararCopiasReemplazadas(const Database &db, const CriteriosExportacion &criterios)
{
    const Condiciones k(criterios, db.dialecto());
    // Only a remission that stores a copy of a line's invoice can have it
    // replaced: the remissions of the period's invoices (medicines and
    // other services go by them) and, with a period, of the period's dated
    // lines, whose invoice may start in another month.
    Sentencia desde(QStringLiteral("FROM (SELECT F.Remision FROM Rips_Servicios_Facturados F WHERE 1 = 1"));
    k.periodo(desde, QStringLiteral("F.Fecha_Inicio"));
    k.lugar(desde, QStringLiteral("F.Cod_IPS"));
    if (k.conPeriodo()) {
        for (const auto &t : kConFecha) {
            desde << u" UNION ALL SELECT R.Remision FROM " << QString::fromLatin1(t.tabla) << u" R WHERE 1 = 1";
            k.periodo(desde, QStringLiteral("R.") + QLatin1String(t.fecha));
            k.lugar(desde, QStringLiteral("R.Cod_IPS"));
        }
    }
    desde << u") P";
    const Sentencia remisiones = k.distintos(QStringLiteral("P.Remision"), QStringLiteral("Remision"), desde);
    return prepararRegistrosNoReemplazados(db, remisiones.sql(), remisiones.valores());
}

} // namespace norvane
