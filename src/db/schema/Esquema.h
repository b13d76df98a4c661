#pragma once

#include "db/Migraciones.h"
#include "db/Schema.h"
#include "db/Semillas.h"

#include <QList>

namespace norvane::esquema {

// Every migration the program ships, in the order they apply.
QList<Migracion> todasLasMigraciones();

// Table groups of the base schema, one file each.
QList<Tabla> tablasSeguridad();   // operators and rights
QList<Tabla> tablasCodigo();      // code tables the validators read
QList<Semilla> semillasCodigo();  // and their shipped contents

} // namespace norvane::esquema
