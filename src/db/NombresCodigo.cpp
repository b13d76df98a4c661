/*
 * Looks up the name of a procedure code with one bound query per code table; a shared helper
 * answers an empty code without a query and turns a database error into an empty name.
 */
#include "db/NombresCodigo.h"

#include "db/Database.h"
#include "db/DbError.h"

#include <QDebug>

namespace norvane {

namespace {

QString nombre(const Database &db, const QString &sql, const QString &codigo, const char *contexto)
{
    if (codigo.isEmpty())
        return {};
    try {
        return db.escalar(sql, {codigo}, contexto).toString();
    } catch (const DbError &e) {
        // The error goes to the log alone: a caller cannot tell it from a code that has no row.
        qWarning().noquote() << e.detalle();
        return {};
    }
}

} // namespace

QString NombreCups(const Database &db, const QString &codigo)
{
    return nombre(db, QStringLiteral("SELECT Nombre_Cups FROM Cups WHERE Cod_Cups = ?"), codigo, "nombre CUPS");
}

QString NombreSoat(const Database &db, const QString &codigo)
{
    return nombre(db, QStringLiteral("SELECT Nombre_Coat FROM Soat WHERE Cod_Soat = ?"), codigo, "nombre SOAT");
}

} // namespace norvane
