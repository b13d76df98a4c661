#include "export/RemisionesEnCargue.h"

#include "db/CerrojoRemision.h"
#include "db/Database.h"
#include "db/Dialect.h"
#include "db/LecturaConsistente.h"
#include "db/SqlQuery.h"

#include <QSet>

namespace norvane {

namespace {

// Every table an export reads: a load commits each data file on its own,
// in its control file's order, so a remission under load may have rows in
// any one of them and none in the others. All but the grouped descriptions
// have an index that begins with the remission.
constexpr const char *kConIndice[] = {
    "Rips_Servicios_Facturados", "Rips_Usuario",      "Rips_Consulta",
    "Rips_Procedimiento",        "Rips_Urgencia",     "Rips_Hospitalizacion",
    "Rips_Recien_Nacido",        "Rips_Medicamentos", "Rips_Otros_Servicios"};

// The remissions with rows in any of them. Through the index each
// remission costs a look-up per table, the one after the last found, and
// no table is read whole; the grouped descriptions are read in one pass,
// grouped byte by byte (cheap on every engine).
QSet<QString> almacenadas(const Database &db)
{
    QSet<QString> claves;
    const auto tomar = [&claves](const QVariant &v) {
        const QString clave = v.toString().trimmed().toUpper();
        if (!clave.isEmpty())
            claves.insert(clave);
    };
    for (const char *t : kConIndice) {
        const QString tabla = QLatin1String(t);
        SqlQuery primera(db, QStringLiteral("SELECT MIN(Remision) FROM ") + tabla, "remisiones almacenadas");
        SqlQuery siguiente(
            db, QStringLiteral("SELECT MIN(Remision) FROM ") + tabla + QStringLiteral(" WHERE Remision > ?"),
            "remisiones almacenadas");
        primera.exec();
        QVariant v = primera.next() ? primera.value(0) : QVariant();
        while (!v.isNull()) {
            tomar(v);
            siguiente.bind(v).exec();
            v = siguiente.next() ? siguiente.value(0) : QVariant();
        }
    }
    SqlQuery q(db,
               QStringLiteral("SELECT MIN(Remision) FROM Rips_Descripcion_Agrupada GROUP BY ") +
                   db.dialecto().ordenBinario(QStringLiteral("Remision")),
               "remisiones almacenadas");
    q.exec();
    while (q.next())
        tomar(q.value(0));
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
