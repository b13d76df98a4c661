#pragma once

// The database a benchmark names on its command line: "sqlite:archivo" (or a
// bare file name) or "postgresql:base" on the server of NORVANE_TEST_PG_*,
// without a statement time-out.

#include "db/Database.h"

#include <QString>

namespace norvane::bench {

// The base named on the test server.
inline ParametrosConexion servidorBench(const QString &base)
{
    ParametrosConexion p;
    p.motor = Motor::PostgreSQL;
    p.servidor = qEnvironmentVariable("NORVANE_TEST_PG_HOST", QStringLiteral("127.0.0.1"));
    p.puerto = qEnvironmentVariableIntValue("NORVANE_TEST_PG_PORT");
    if (!p.puerto)
        p.puerto = 5432;
    p.usuario = qEnvironmentVariable("NORVANE_TEST_PG_USER", QStringLiteral("postgres"));
    p.baseDatos = base;
    p.tiempoEspera = 0;
    return p;
}

inline ParametrosConexion parametrosBench(const QString &destino)
{
    if (destino.startsWith(QLatin1String("postgresql:")))
        return servidorBench(destino.mid(11));
    ParametrosConexion p;
    p.motor = Motor::SQLite;
    p.baseDatos = destino.startsWith(QLatin1String("sqlite:")) ? destino.mid(7) : destino;
    p.tiempoEspera = 0;
    return p;
}

} // namespace norvane::bench
