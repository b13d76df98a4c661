#pragma once

#include "db/Database.h"

#include <QList>
#include <QString>

namespace norvane {

struct MunicipioEnLista
{
    QString codigo;
    QString nombre;
    QString departamento;
    // What the list shows: the name, and the department's beside a name
    // that two municipalities share ("VENECIA (ANTIOQUIA)").
    QString texto;
};

// The municipalities of the lists, in Spanish order (ÁBREGO beside
// ABEJORRAL, not after ZONA BANANERA); only those of one department when
// departamento (its two digits) is given. Throws DbError.
QList<MunicipioEnLista> LeerMunicipios(const Database &db, const QString &departamento = {});

// The order and texts above, for rows read elsewhere.
void OrdenarMunicipios(QList<MunicipioEnLista> &lista);

} // namespace norvane
