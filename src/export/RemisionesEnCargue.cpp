#include "export/RemisionesEnCargue.h"

#include "db/CerrojoRemision.h"
#include "db/Database.h"
#include "db/SqlQuery.h"

#include <QSet>

namespace norvane {

QStringList RemisionesEnCargue(const Database &db)
{
    // A load's first commit is its invoices or its users: a remission with
    // neither stored has nothing an export could see.
    SqlQuery q(db,
               QStringLiteral("SELECT DISTINCT Remision FROM Rips_Servicios_Facturados UNION "
                              "SELECT DISTINCT Remision FROM Rips_Usuario"),
               "remisiones almacenadas");
    q.exec();
    QSet<QString> claves;
    while (q.next()) {
        const QString clave = q.value(0).toString().trimmed().toUpper();
        if (!clave.isEmpty())
            claves.insert(clave);
    }
    QStringList ocupadas;
    for (const QString &clave : std::as_const(claves))
        if (CerrojoRemision::ocupada(db, clave))
            ocupadas << clave;
    ocupadas.sort();
    return ocupadas;
}

} // namespace norvane
