#pragma once

#include <QSqlError>
#include <QString>

namespace norvane {

// The failures the operator is told in plain words, whatever the engine:
// none is a fault of the statement's values. Each engine's driver errors
// are sorted by its ClasificadorFallas; the words are explicacionFalla's.
enum class ClaseFalla {
    Otra,             // a fault of the statement itself
    TiempoAgotado,    // the statement passed the connection's time-out (QueryTimeout)
    ConexionPerdida,  // the server ended the session or cannot be reached
    Bloqueo,          // the wait for a lock another session holds ran out (run again, it may wait longer)
    Interbloqueo,     // two sessions waited for each other and the server stopped this one
    Cancelada,        // another session cancelled the statement
    Conflicto,        // another session changed the same rows at once (serialization failure)
    SinRecursos,      // the server ran out of disk or memory
    ServidorDetenido, // the server is shutting down or stopped the session's work
    SoloLectura,      // the database file cannot be written
    FallaDisco,       // reading or writing the database file failed
    Danada,           // the database file is corrupt
    DiscoLleno,       // the disk of the database file is full
    SinAbrir,         // the database file cannot be opened
};

// Tells which of those failures a driver's error is, by what the engine's
// driver reports: one per engine, made by its dialect (Dialect::fallas).
// This one reads the ODBC states (time-out, connection), for the engines
// reached only through ODBC.
class ClasificadorFallas
{
public:
    virtual ~ClasificadorFallas() = default;
    // By the error's native code, the driver's text and its type; Otra when
    // it is none of them: a fault of the statement itself.
    virtual ClaseFalla clase(const QString &codigo, const QString &texto, QSqlError::ErrorType tipo) const;
};

} // namespace norvane
