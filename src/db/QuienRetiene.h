#pragma once

#include <QString>

namespace norvane {

class Database;
class SqlQuery;

// The sessions a query names, one a row (application, address, host, user,
// state, seconds in it, process), in words for the operator: "Espera a la
// sesión «…» (proceso …) desde …, usuario …, con una transacción abierta e
// inactiva desde hace …; a …." Of a session the server hides from the
// program's login (no state), only what it shows, and that the server's
// administrator can tell more. Empty when the query names none.
QString describirSesiones(SqlQuery &q);

// After `sentencia` on `db` gave up waiting for a lock (ClaseFalla::Bloqueo):
// the other sessions that hold, on the tables the statement names, locks
// that keep it waiting, asked through a connection of their own (the
// failed one may be inside a transaction the failure spoiled). Empty where
// the engine cannot tell or none holds one any more.
QString describirQuienRetiene(const Database &db, const QString &sentencia);

} // namespace norvane
