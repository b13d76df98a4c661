#pragma once

#include <QString>

namespace norvane {

class Database;

// Lifts the connection's statement time-out while it lives and gives the
// configured one back when it goes, whatever happened in between; nothing
// where the engine has no such setting. For work-table builds that may
// run longer than any single statement of the program should.
class SinTiempoEspera
{
public:
    explicit SinTiempoEspera(const Database &db);
    ~SinTiempoEspera();
    SinTiempoEspera(const SinTiempoEspera &) = delete;
    SinTiempoEspera &operator=(const SinTiempoEspera &) = delete;

private:
    const Database &m_db;
    QString m_sql;
};

} // namespace norvane
