#pragma once

#include <QString>
#include <QTemporaryDir>

namespace norvane::prueba {

// A throwaway PostgreSQL server on 127.0.0.1, as the test script starts one:
// initdb as the postgres user, trust, a free port. It can be stopped and
// started again on its port, as an office's server restarts; it is stopped
// for good when this goes.
class ServidorTemporal
{
public:
    ServidorTemporal() = default;
    ~ServidorTemporal();
    ServidorTemporal(const ServidorTemporal &) = delete;
    ServidorTemporal &operator=(const ServidorTemporal &) = delete;

    // Makes and starts it; false, with why, when it cannot.
    bool arrancar(QString &error);
    // A fast stop: the server ends its sessions and stops listening.
    bool detener();
    // Starts again, on the same port and data.
    bool reanudar();

    int puerto() const { return m_puerto; }

private:
    QString datos() const { return m_dir.filePath(QStringLiteral("data")); }
    bool iniciar();
    int comoPostgres(const QString &programa, QStringList args) const;

    QTemporaryDir m_dir{QStringLiteral("/tmp/norvane-pg-temporal.XXXXXX")};
    QString m_bin;
    int m_puerto = 0;
    bool m_arrancado = false;
};

} // namespace norvane::prueba
