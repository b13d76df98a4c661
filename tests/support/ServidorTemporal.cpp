/*
 * Runs a private PostgreSQL cluster in a temporary folder through the server's own command-line
 * programs. Starting it picks the installed binaries, creates the data folder and tries ports
 * until one works; stopping and resuming then reuse that folder and port. The started flag ties
 * these together: it decides whether a stop or a resume has anything to do.
 */
#include "ServidorTemporal.h"

#include <QDir>
#include <QProcess>
#include <QRandomGenerator>

#include <algorithm>

#include <unistd.h>

namespace norvane::prueba {

ServidorTemporal::~ServidorTemporal()
{
    // The body runs before the members are destroyed, so the server is down by the time the
    // temporary folder is removed.
    detener();
}

bool ServidorTemporal::arrancar(QString &error)
{
    QDir bins(QStringLiteral("/usr/lib/postgresql"));
    QStringList versiones = bins.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    // Sorted as numbers, since as text "9" would come after "16"; names that are not whole numbers
    // count as 0 and go first.
    std::sort(versiones.begin(), versiones.end(),
              [](const QString &a, const QString &b) { return a.toInt() < b.toInt(); });
    if (versiones.isEmpty()) {
        error = QStringLiteral("no hay PostgreSQL en /usr/lib/postgresql");
        return false;
    }
    m_bin = bins.filePath(versiones.last() + QStringLiteral("/bin"));
    if (!m_dir.isValid()) {
        error = QStringLiteral("no se pudo crear la carpeta del servidor");
        return false;
    }
    // initdb refuses to run as root, so the programs run as postgres, which must own the folder to
    // write in it.
    if (::getuid() == 0)
        QProcess::execute(QStringLiteral("chown"), {QStringLiteral("postgres"), m_dir.path()});
    if (comoPostgres(QStringLiteral("initdb"), {QStringLiteral("-D"), datos(), QStringLiteral("-A"), QStringLiteral("trust"),
                                               QStringLiteral("-U"), QStringLiteral("postgres"), QStringLiteral("-E"),
                                               QStringLiteral("UTF8")}) != 0) {
        error = QStringLiteral("initdb falló");
        return false;
    }
    // Another run may take the port between the choice and the start.
    for (int intento = 0; intento < 6; ++intento) {
        // Gives 55400 to 55999.
        m_puerto = 55400 + int(QRandomGenerator::global()->bounded(600));
        if (iniciar())
            return true;
    }
    error = QStringLiteral("no se pudo arrancar el servidor de prueba");
    return false;
}

bool ServidorTemporal::iniciar()
{
    // The Unix socket goes in the temporary folder too, away from the system's usual socket
    // directory.
    const QString opciones = QStringLiteral("-c listen_addresses=127.0.0.1 -p %1 -k %2 -c max_connections=200")
                                 .arg(m_puerto)
                                 .arg(m_dir.path());
    // With -w, pg_ctl returns once the server is ready or the wait has failed, so a zero exit
    // means it can take connections.
    m_arrancado = comoPostgres(QStringLiteral("pg_ctl"), {QStringLiteral("-D"), datos(), QStringLiteral("-l"),
                                                         m_dir.filePath(QStringLiteral("log")), QStringLiteral("-w"),
                                                         QStringLiteral("-o"), opciones, QStringLiteral("start")}) == 0;
    return m_arrancado;
}

bool ServidorTemporal::detener()
{
    if (!m_arrancado)
        return false;
    // A failed stop leaves the flag set, so a later call, or the destructor, tries again.
    m_arrancado = comoPostgres(QStringLiteral("pg_ctl"), {QStringLiteral("-D"), datos(), QStringLiteral("-m"),
                                                         QStringLiteral("fast"), QStringLiteral("-w"),
                                                         QStringLiteral("stop")}) != 0;
    return !m_arrancado;
}

bool ServidorTemporal::reanudar()
{
    // The port is 0 until arrancar has chosen one. Only that port is tried, as clients already
    // hold it.
    return !m_arrancado && m_puerto > 0 && iniciar();
}

int ServidorTemporal::comoPostgres(const QString &programa, QStringList args) const
{
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.setStandardOutputFile(QProcess::nullDevice());
    const QString ruta = m_bin + u'/' + programa;
    // Prepending builds the list backwards, giving "runuser -u postgres -- program args"; the "--"
    // keeps runuser from taking options such as -D as its own.
    if (::getuid() == 0) {
        args.prepend(ruta);
        args.prepend(QStringLiteral("--"));
        args.prepend(QStringLiteral("postgres"));
        args.prepend(QStringLiteral("-u"));
        p.start(QStringLiteral("runuser"), args);
    } else {
        p.start(ruta, args);
    }
    p.waitForFinished(-1);
    // A crash yields -1, which callers comparing with 0 take as failure.
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

} // namespace norvane::prueba
