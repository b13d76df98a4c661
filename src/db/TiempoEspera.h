#pragma once

#include <QString>

namespace norvane {

class Database;

// How long a statement waits for a lock another session holds (ms) on a
// connection whose statements are cut at `tiempoSentencia` ms: a little
// less, so that a statement that only waited says it waited for a lock,
// not that it ran too long. 0 (no bound) stays 0.
qint64 esperaBloqueoSesion(qint64 tiempoSentencia);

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
