#pragma once

#include <QString>

namespace norvane {

class Database;

// What the program asks the server of its sessions: who else works under an
// operator's code (the login), this session's id, who holds what a session
// waits for (the start-up's upgrade, a statement that gave up waiting) and
// how to cancel another session's statement (the start-up's cancel). Each
// statement is empty where the engine cannot tell; the caller then skips
// what it would have asked.
class AdministracionSesiones
{
public:
    virtual ~AdministracionSesiones() = default;

    // The one of the connection's engine.
    static const AdministracionSesiones &de(const Database &db);

    // Other open sessions of this database tagged with an operator code (the
    // code is bound as the one value): application, host, address, start.
    virtual QString consultaSesionesOperador() const { return {}; }
    // This session's id on the server.
    virtual QString consultaIdSesion() const { return {}; }
    // Cancels what another session (its id bound) runs.
    virtual QString cancelarSentenciaDeSesion() const { return {}; }
    // The sessions that hold what a session (its id bound) waits for:
    // application, address, host, user, state, seconds in that state, id.
    virtual QString consultaQuienBloquea() const { return {}; }
    // The other sessions (the rows of consultaQuienBloquea) that hold, on
    // the tables named in a list, locks that keep a reading (third value
    // 0) or a writing (1) statement of session ? waiting; values: the
    // session, the names (lower case, separated by commas), 0 or 1.
    virtual QString consultaQuienRetiene() const { return {}; }
    // The other sessions (the rows of consultaQuienBloquea) that hold a
    // two-number advisory lock: its first number and the text hashed into
    // its second, bound in that order.
    virtual QString consultaQuienTieneCerrojo() const { return {}; }
};

} // namespace norvane
