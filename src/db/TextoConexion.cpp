/*
 * Turns a driver's connection error into something an operator can act on. One function sorts the
 * text into a kind of failure by searching for known phrases; the other writes which database was
 * tried, with the driver's cause on a second line. Neither touches the connection or keeps state.
 */
#include "db/TextoConexion.h"

#include <QDir>

namespace norvane {

FallaConexion ClasificarFalla(const QString &texto)
{
    // The phrases in both lists must be written in lower case, as the text is lowered before the
    // search.
    const QString t = texto.toLower();
    // The client library and the system speak the workstation's language:
    // the Spanish texts as well.
    static const char *sinRespuesta[] = {"connection refused", "could not connect", "timeout expired",
                                         "could not translate host name", "no route to host",
                                         "network is unreachable", "server closed the connection",
                                         "connection timed out", "communication link failure",
                                         "conexión rehusada", "no se pudo conectar", "tiempo de espera agotado",
                                         "no se pudo traducir el nombre", "no hay ninguna ruta",
                                         "la red no es accesible", "el servidor ha cerrado la conexión",
                                         "el servidor cerró la conexión"};
    // The first match decides, so a text with phrases from both lists counts as SinRespuesta.
    // "FATAL: password authentication failed" matches nothing here and becomes LoginRechazado
    // below.
    for (const char *p : sinRespuesta) {
        if (t.contains(QString::fromUtf8(p)))
            return FallaConexion::SinRespuesta;
    }
    static const char *login[] = {"password authentication failed", "authentication failed",
                                  "login failed", "no password supplied", "invalid authorization",
                                  "invalid username/password", "autentificación password falló",
                                  "falló la autentificación", "no se especificó contraseña"};
    for (const char *p : login) {
        if (t.contains(QString::fromUtf8(p)))
            return FallaConexion::LoginRechazado;
    }
    return FallaConexion::NoConfigurada;
}

QString DatosDeConexion(const ParametrosConexion &p, const QString &causa)
{
    QString t;
    if (!p.baseDatos.trimmed().isEmpty()) {
        switch (p.motor) {
        case Motor::SQLite:
            t = QStringLiteral("Archivo de base de datos: %1.").arg(QDir::toNativeSeparators(p.baseDatos));
            break;
        case Motor::PostgreSQL: {
            const QString servidor = p.servidor.trimmed();
            // A port of 0 or less is shown as 5432, PostgreSQL's default.
            t = QStringLiteral("Servidor: %1, puerto: %2, base de datos: %3.")
                    .arg(servidor.isEmpty() ? QStringLiteral("(este equipo)") : servidor)
                    .arg(p.puerto > 0 ? p.puerto : 5432)
                    .arg(p.baseDatos.trimmed());
            break;
        }
        case Motor::ODBC:
            t = QStringLiteral("Origen de datos ODBC: %1.").arg(p.baseDatos.trimmed());
            break;
        }
    }
    // simplified() folds line breaks and runs of spaces, so the cause takes one line. Without a
    // database name the text starts at "Causa: ", and without either it is empty.
    const QString c = causa.simplified();
    if (!c.isEmpty())
        t += (t.isEmpty() ? QString() : QStringLiteral("\n")) + QStringLiteral("Causa: ") + c;
    return t;
}

} // namespace norvane
