#pragma once

#include "institutions/DatosInstitucion.h"

#include <optional>

namespace norvane {

class Database;

namespace instituciones {

class OfertaInstitucion;

// The stored row of an institution and its phones, as the window shows them;
// nullopt when there is no row. The name is not read (the window shows its
// list entry). Throws DbError.
std::optional<DatosInstitucion> LeerInstitucion(const Database &db, const QString &codigo);

// Moves the stored offering of the institution into the assigned lists of a
// cleared offering: services (active portfolio rows and services with a
// timetable), medicines, each service's CUPS and SOAT codes and timetable,
// and the beds. Each part stands alone: one that cannot be read is skipped
// and leaves its lists as they were; codes missing from their catalogue are
// skipped.
void CargarOferta(const Database &db, const QString &codigo, OfertaInstitucion &oferta);

} // namespace instituciones
} // namespace norvane
