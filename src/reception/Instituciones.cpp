/*
 * Reads the institutions for the reception windows' picker in one query, sorted by the database;
 * no rows give an empty list.
 */
#include "reception/Instituciones.h"

#include "db/SqlQuery.h"

namespace norvane {

const QString kMsgSinInstituciones = QStringLiteral("No Existen IPS's o ESE's Creadas con Nivel Mayor a 1");

QList<InstitucionRecepcion> CargaIPS(const Database &db)
{
    SqlQuery q(db,
               QStringLiteral("SELECT Cod_Institucion, Nombre_Institucion FROM Institucion "
                              "WHERE Nombre_Institucion IS NOT NULL ORDER BY Nombre_Institucion"),
               "instituciones de la recepción");
    q.exec();
    QList<InstitucionRecepcion> lista;
    // Codes lose surrounding blanks, names stay as stored.
    while (q.next())
        lista.append({q.value(0).toString().trimmed(), q.value(1).toString()});
    return lista;
}

} // namespace norvane
