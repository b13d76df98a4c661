#include "db/PistasPlanificador.h"

#include "db/Database.h"
#include "db/Identificadores.h"

namespace norvane {

void PistasPlanificador::analizarColumnas(const Database &db, const QString &tabla, const QStringList &columnas) const
{
    exigirIdentificadores(QStringList(columnas) << tabla, "estadísticas de las tablas");
    analizarTabla(db, tabla);
}

void PistasPlanificador::sinBuclesPorFila(const Database &db, const std::function<void()> &sentencia) const
{
    const QStringList b = bucles();
    if (b.size() != 2) {
        sentencia();
        return;
    }
    db.ejecutar(b[0], {}, "plan de la sentencia");
    // A statement that fails leaves the hold to the rollback that follows.
    sentencia();
    db.ejecutar(b[1], {}, "plan de la sentencia");
}

} // namespace norvane
