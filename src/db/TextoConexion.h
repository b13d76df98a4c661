#pragma once

#include "db/Database.h"

#include <QString>

namespace norvane {

// The failure a driver's text tells (server silent, login refused, or any
// other); driver texts differ per engine, driver and language.
FallaConexion ClasificarFalla(const QString &texto);

// The database the operator's message names, and the driver's cause when
// there is one: "Servidor: servidor-salud, puerto: 5432, base de datos:
// norvane.\nCausa: ...". With it the office sees what to correct.
QString DatosDeConexion(const ParametrosConexion &p, const QString &causa);

} // namespace norvane
