#pragma once

#include <QList>
#include <QString>

namespace norvane {

class Database;

// "No Existen IPS's o ESE's Creadas con Nivel Mayor a 1"
extern const QString kMsgSinInstituciones;

struct InstitucionRecepcion
{
    QString codigo;
    QString nombre;
};

// The institutions the reception windows' picker lists, by name: every
// institution whatever its level or municipality, except those without a
// name (left in the table, not listed). Throws DbError.
QList<InstitucionRecepcion> CargaIPS(const Database &db);

} // namespace norvane
