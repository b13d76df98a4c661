#pragma once

#include "ui/Mensaje.h"
#include "common/Sesion.h"

#include <QString>

namespace norvane {

class Database;

struct EntradaCambioClave
{
    QString usuario;
    QString actual;
    QString nueva;
    QString confirmacion;
};

struct ResultadoCambioClave
{
    bool ok = false;
    Mensaje mensaje;
    QString foco;
};

// The password change of the logged-in operator: the entries are checked in
// order, the current password is verified against the stored hash and the
// hash of the new one replaces it. Operators are not database logins, so no
// server password changes.
ResultadoCambioClave CambiarClave(const Database &db, const Operador &operador, const EntradaCambioClave &e);

} // namespace norvane
