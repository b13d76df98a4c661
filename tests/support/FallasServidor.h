#pragma once

#include "db/Database.h"

#include <QThread>

namespace norvane::prueba {

// The server failures the operator must be told of in Spanish, and what the
// message must carry for each (a time-out names its seconds and the setting).
struct FallaServidor
{
    const char *que;
    bool perderConexion;
    const char *explicacion;
};

inline constexpr FallaServidor kFallasServidor[] = {
    {"tiempo agotado", false,
     "la sentencia pasó el límite de 1 segundo fijado como QueryTimeout en Norvane.INI. Texto del servidor: "},
    {"conexión perdida", true, "se perdió"},
};

// Makes `victima`'s next read of `tabla` fail as `falla` says: its
// connection ended by the server, or the table held by `otra` (inside a
// transaction the caller opened there) past the 1 s time-out.
inline void provocarFalla(const FallaServidor &falla, Database &otra, Database &victima, const QString &tabla)
{
    if (falla.perderConexion) {
        otra.escalar(QStringLiteral("SELECT pg_terminate_backend(?)"),
                     {victima.escalar(QStringLiteral("SELECT pg_backend_pid()"))});
        QThread::msleep(200);
    } else {
        otra.ejecutar(QStringLiteral("LOCK TABLE %1 IN ACCESS EXCLUSIVE MODE").arg(tabla));
    }
}

} // namespace norvane::prueba
