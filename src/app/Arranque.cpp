/*
 * Handles what the program settles at start-up: a lock file that admits one running copy per user,
 * the warning for a second copy, and the working date, taken from the database server or else from
 * this computer.
 */
#include "app/Arranque.h"

#include "db/Database.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace norvane {

InstanciaUnica::InstanciaUnica(const QString &ruta) : m_bloqueo(ruta)
{
    // Zero turns off expiry by age; with the default of 30 seconds, the lock of a long session
    // could be taken for an abandoned one.
    m_bloqueo.setStaleLockTime(0);
}

bool InstanciaUnica::adquirir()
{
    // Does not wait: a lock held by another copy gives false at once.
    return m_bloqueo.tryLock(0);
}

QString InstanciaUnica::rutaPorDefecto()
{
    QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (dir.isEmpty())
        dir = QDir::tempPath();
    // The user name in the file keeps users who share a temporary directory from blocking each
    // other. Windows sets USERNAME instead of USER.
    QString usuario = qEnvironmentVariable("USER");
    if (usuario.isEmpty())
        usuario = qEnvironmentVariable("USERNAME");
    return QDir(dir).filePath(QStringLiteral("NorvaneRIPS-") + usuario + QStringLiteral(".lock"));
}

Mensaje MensajeOtraCopia()
{
    const QString ejecutable = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
    return Mensaje{Icono::Advertencia, ejecutable,
                   QStringLiteral("¡Una copia de la aplicación está en ejecución!")};
}

QDateTime LeerFechaSistema(const Database &db, Mensaje *aviso)
{
    // When the server answers, aviso is left untouched; it may also be null, and then the fallback
    // is silent.
    if (const auto f = db.FechaServidor())
        return *f;
    const QDateTime ahora = QDateTime::currentDateTime();
    if (aviso) {
        *aviso = Mensaje{
            Icono::Advertencia, kTituloMensajes,
            QStringLiteral("No se pudo leer la fecha del servidor de base de datos. Se usará la fecha "
                           "de este equipo: ") +
                ahora.toString(QStringLiteral("dd/MM/yyyy"))};
    }
    return ahora;
}

} // namespace norvane
