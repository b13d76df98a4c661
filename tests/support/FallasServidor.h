#pragma once

#include "db/Database.h"

#include <QThread>

namespace norvane::prueba {

// The server failures the operator must be told of in Spanish, and what the
// message must carry for each (a time-out names its seconds and the setting;
// a wait for a lock names who holds it).
enum class ComoFalla { TiempoAgotado, ConexionPerdida, Bloqueo };

struct FallaServidor
{
    const char *que;
    ComoFalla como;
    const char *explicacion;
};

inline constexpr FallaServidor kFallasServidor[] = {
    {"tiempo agotado", ComoFalla::TiempoAgotado,
     "la sentencia pasó el límite de 1 segundo fijado como QueryTimeout en Norvane.INI. Texto del servidor: "},
    {"conexión perdida", ComoFalla::ConexionPerdida, "se perdió la conexión con la base de datos"},
    {"bloqueo", ComoFalla::Bloqueo,
     "otro equipo o sesión tiene bloqueados los datos que la sentencia necesita, y la espera por ellos se agotó. "
     "Espera a la sesión «"},
};

// Makes `victima`'s next read of `tabla` fail as `falla` says: its
// connection ended by the server; the read made slower than the 1 s
// time-out (the table's name, in the victim's session, a view that sleeps);
// or the table held by `otra` (inside a transaction the caller opened
// there) past the 1 s time-out.
inline void provocarFalla(const FallaServidor &falla, Database &otra, Database &victima, const QString &tabla)
{
    switch (falla.como) {
    case ComoFalla::ConexionPerdida:
        otra.escalar(QStringLiteral("SELECT pg_terminate_backend(?)"),
                     {victima.escalar(QStringLiteral("SELECT pg_backend_pid()"))});
        QThread::msleep(200);
        break;
    case ComoFalla::TiempoAgotado:
        victima.ejecutar(QStringLiteral("CREATE TEMP VIEW %1 AS SELECT t.* FROM public.%1 t CROSS JOIN "
                                        "(SELECT pg_sleep(3)) s")
                             .arg(tabla));
        break;
    case ComoFalla::Bloqueo:
        otra.ejecutar(QStringLiteral("LOCK TABLE %1 IN ACCESS EXCLUSIVE MODE").arg(tabla));
        break;
    }
}

} // namespace norvane::prueba
