#pragma once

namespace norvane {

class Database;

// While it lives, an SQLite connection keeps its temporary storage in
// memory, the journal of each statement included. A table with triggers
// makes every insert keep such a journal of the pages it touches, and on
// disk that cost more than the insert itself. The engine reads the setting
// when a write transaction begins: make this before it and let it go after
// it ends. Left as it is where the connection holds temporary tables, when
// it is made or when it goes, since a change would drop them. Nothing on
// the other engines; it never throws.
class TemporalesEnMemoria
{
public:
    explicit TemporalesEnMemoria(const Database &db);
    ~TemporalesEnMemoria();
    TemporalesEnMemoria(const TemporalesEnMemoria &) = delete;
    TemporalesEnMemoria &operator=(const TemporalesEnMemoria &) = delete;

    bool puesta() const { return m_puesta; }

private:
    const Database &m_db;
    bool m_puesta = false;
};

} // namespace norvane
