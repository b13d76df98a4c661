#pragma once

#include "ui/Mensaje.h"
#include "common/Sesion.h"

#include <QString>

namespace norvane {

class Database;

// The attempts of the login window. The program authenticates operators
// itself against Usuario on the installation's connection; operators are not
// database logins.
class ServicioIngreso
{
public:
    static constexpr int kLimiteIntentos = 3;

    enum class Resultado {
        Exito,
        FaltaUsuario,      // nothing counted
        FaltaClave,        // nothing counted
        Rechazado,         // a failed attempt
        Inactivo,          // not counted
        MunicipioInvalido, // not counted
        SesionActiva,      // the program ends
        Demasiados,        // third failed attempt: the program ends
        Error,             // a database error: the attempt ends, not counted
    };

    struct Intento
    {
        Resultado resultado = Resultado::Error;
        Mensaje mensaje;
        QString foco;      // control that receives the focus, if any
        Operador operador; // filled on success
    };

    explicit ServicioIngreso(const Database &db) : m_db(db) {}

    // usuario and clave as the boxes hold them.
    Intento intentar(const QString &usuario, const QString &clave);

    int IntentosIngreso() const { return m_intentos; }
    void reiniciar() { m_intentos = 0; }

private:
    Intento fallido(const QString &texto);

    const Database &m_db;
    int m_intentos = 0;
};

// True when Usuario holds at least one row. Throws DbError.
bool HayUsuarios(const Database &db);

// The first administrator of an installation, as typed.
struct NuevoAdministrador
{
    QString codigo;
    QString nombre;
    QString clave;
    QString confirmacion;
    QString municipio;
};

ErrorEntrada ValidarAdministrador(const NuevoAdministrador &a);

// Creates the first operator with a category of its own that holds every
// grant at the highest level. Refuses (DbError) when Usuario is no longer
// empty. One transaction.
void CrearPrimerAdministrador(const Database &db, const NuevoAdministrador &a);

// The level that every window's threshold accepts.
constexpr int kNivelAdministrador = 5;

} // namespace norvane
