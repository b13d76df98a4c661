#pragma once

#include <memory>

namespace norvane {

class Database;
class Transaccion;

// A reading of several tables that sees one state of the database: once
// open, every statement of the connection sees it as it stood at the first
// read, and commits other sessions make later are not seen (SQLite: one
// read transaction; PostgreSQL: REPEATABLE READ). The connection's own work
// tables may be written meanwhile. It ends when the object goes; nothing
// it wrote outside the work tables would be kept.
class LecturaConsistente
{
public:
    explicit LecturaConsistente(const Database &db);
    ~LecturaConsistente();
    LecturaConsistente(const LecturaConsistente &) = delete;
    LecturaConsistente &operator=(const LecturaConsistente &) = delete;

    // Opens it; the next read fixes the state. Throws DbError.
    void abrir();
    bool abierta() const { return m_transaccion != nullptr; }

private:
    const Database &m_db;
    std::unique_ptr<Transaccion> m_transaccion;
};

} // namespace norvane
