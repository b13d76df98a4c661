#pragma once

#include <QString>

namespace norvane {

class Database;

namespace instituciones {

// The deletion of an institution, in two steps: whether it may go, and the
// deletion itself.
enum class Eliminable { Si, Contratada };

// Contratada also when its contracts cannot be counted.
Eliminable PuedeEliminarse(const Database &db, const QString &codigo);

struct ResultadoEliminacion
{
    bool ok = false;
    QString mensaje; // what to tell the operator when not ok
};

// Deletes the institution with its phones, timetables, CUPS and SOAT
// procedures, beds, services and medicines, all or none; its row of the
// enabling register stays (other sites may share it).
ResultadoEliminacion EliminarInstitucion(const Database &db, const QString &codigo);

extern const QString kMsgInstitucionContratada; // "No se puede eliminar una Institucion Contratada"
extern const QString kMsgReferencias;           // "No se puede eliminar por que existen referencias con otras tablas"

} // namespace instituciones
} // namespace norvane
