#include "export/RemisionesEnCargue.h"

#include "db/CerrojoRemision.h"
#include "db/Database.h"
#include "db/LecturaConsistente.h"
#include "db/SqlQuery.h"

#include <QSet>

namespace norvane {

namespace {

// Every table an export reads: a load commits each data file on its own,
// in its control file's order, so a remission under load may have rows in
// any one of them and none in the others.
constexpr const char *kTablas[] = {"Rips_Servicios_Facturados", "Rips_Usuario",       "Rips_Descripcion_Agrupada",
                                   "Rips_Consulta",             "Rips_Procedimiento", "Rips_Urgencia",
                                   "Rips_Hospitalizacion",      "Rips_Recien_Nacido", "Rips_Medicamentos",
                                   "Rips_Otros_Servicios"};

// The remissions with rows in any of them, in one statement (one state).
QSet<QString> almacenadas(const Database &db)
{
    QStringList partes;
    for (const char *t : kTablas)
        partes << QStringLiteral("SELECT DISTINCT Remision FROM ") + QLatin1String(t);
    SqlQuery q(db, partes.join(QStringLiteral(" UNION ")), "remisiones almacenadas");
    q.exec();
    QSet<QString> claves;
    while (q.next()) {
        const QString clave = q.value(0).toString().trimmed().toUpper();
        if (!clave.isEmpty())
            claves.insert(clave);
    }
    return claves;
}

} // namespace

QStringList RemisionesEnCargue(const Database &db, LecturaConsistente &lectura)
{
    // The locks are looked at before the state is fixed and after: a load
    // that ended between the fixing and a later look alone would pass for
    // finished with its last files unseen. A remission with no rows before
    // and rows in the state had a load commit in between, its lock held.
    const QSet<QString> antes = almacenadas(db);
    QSet<QString> fuera;
    for (const QString &clave : antes)
        if (CerrojoRemision::ocupada(db, clave))
            fuera.insert(clave);
    lectura.abrir();
    for (const QString &clave : almacenadas(db))
        if (!fuera.contains(clave) && (!antes.contains(clave) || CerrojoRemision::ocupada(db, clave)))
            fuera.insert(clave);
    QStringList lista(fuera.begin(), fuera.end());
    lista.sort();
    return lista;
}

} // namespace norvane
