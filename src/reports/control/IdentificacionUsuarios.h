#pragma once

#include <QString>
#include <functional>

namespace norvane {
class Database;
class InterfazMensajes;
} // namespace norvane

namespace norvane::control {

inline const QString kPreguntaIdentificacion = QStringLiteral(
    "Se ha Detectado que Previamente Fueron Identificados los Usuarios en el Sistema General de Seguridad Social en "
    "Salud. Desea Trabajar con ellos, o Prefiere Generar Nuevamente la Identificación de Afiliados ?. Pulse el botón "
    "'No', si Desea Utilizar la Selección Existente");

// True when the table exists and holds at least one row; false on any
// failure, silently. The name may come with blanks around it; a name that is
// not a plain identifier gives false.
bool HallarNumeroRegistros(const Database &db, const QString &tabla);

// Sorts the stored RIPS users into the linked population
// (RIPS_USUARIOS_VINCULADOS), the members of the health-insurance system
// (RIPS_USUARIOS_SGSS) and their invoices (RIPS_USUARIOS_FACTURAS), with the
// intermediate RIPS_TEMP and RIPS_TEMP_FACTURAS. Everything is rebuilt in
// one transaction: a failure throws DbError and leaves the tables as they
// were, never half built.
void IdentificarUsuarios(const Database &db);

// The window's step: when an identification already stands, asks whether to
// build it again (No, the default, keeps it); then "Seleccionando Usuarios
// ..." and the rebuild. A failure shows "Error Detectado:    " and the text
// in the status bar and the error in a message. False when nothing was
// rebuilt.
bool GeneraUsuarios(const Database &db, InterfazMensajes &mensajes, const QString &tituloAplicacion,
                    const std::function<void(const QString &)> &estado);

} // namespace norvane::control
