#pragma once

#include "ui/Mensaje.h"
#include "common/Sesion.h"

#include <QString>
#include <functional>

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
        ClaveLarga,        // longer than a password may be: nothing counted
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

    explicit ServicioIngreso(const Database &db);

    // After this many failed logins of one operator in a row, kept in the
    // database across restarts, the operator waits before the next try:
    // kEsperaInicial seconds, doubled with every further failure up to
    // kEsperaMaxima. A good password clears the count.
    static constexpr int kFallidosAntesDeEsperar = 3;
    static constexpr qint64 kEsperaInicial = 30;
    static constexpr qint64 kEsperaMaxima = 3600;
    // Seconds an operator with so many failures in a row waits.
    static qint64 espera(int fallidos);
    // The clock (seconds since 1970, UTC); tests replace it.
    void usarReloj(std::function<qint64()> reloj) { m_reloj = std::move(reloj); }

    // usuario and clave as the boxes hold them.
    Intento intentar(const QString &usuario, const QString &clave);

    int IntentosIngreso() const { return m_intentos; }
    void reiniciar() { m_intentos = 0; }

private:
    Intento fallido(const QString &texto);
    Intento demasiados();
    // True while the operator must still wait after failed logins.
    bool enEspera(const QString &codigo);
    void anotarFallo(const QString &codigo);

    const Database &m_db;
    std::function<qint64()> m_reloj;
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
