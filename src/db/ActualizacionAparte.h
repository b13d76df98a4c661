#pragma once

#include "common/Configuracion.h"
#include "db/Instalacion.h"
#include "db/Migraciones.h"

#include <QList>
#include <QMutex>
#include <QString>
#include <QWaitCondition>
#include <atomic>
#include <functional>
#include <memory>

class QObject;
class QThread;

namespace norvane {

// Opens the database the settings name and brings its schema up to date on
// threads of their own, so that the window that waits for it keeps painting
// however long another workstation's upgrade or a step takes. Connections
// belong to the thread that opens them: the program's own is opened on the
// calling thread; where a step is pending the work has its own, and one more
// watches what it waits for, if it waits for more than a second.
class ActualizacionAparte
{
public:
    struct Estado
    {
        QString aviso;   // what the upgrade said last: the wait, the step
        QString bloqueo; // who holds what it waits for, as the server tells
        bool terminada = false;
    };

    // With crearArchivo, a missing embedded database file is created, and
    // removed again if its schema cannot be built (AbrirYActualizar).
    explicit ActualizacionAparte(const Configuracion &cfg, QList<Migracion> lista = migracionesDelSistema(),
                                 bool crearArchivo = false);
    // Asks the work to stop and waits for it.
    ~ActualizacionAparte();
    ActualizacionAparte(const ActualizacionAparte &) = delete;
    ActualizacionAparte &operator=(const ActualizacionAparte &) = delete;

    // Opens the connection on the calling thread and, only where a step is
    // pending, starts the work.
    void iniciar();
    // `f` runs on `receptor`'s thread as soon as the work ends, so that the
    // start goes on without waiting for a look; a null receptor stops it.
    void alTerminar(QObject *receptor, std::function<void()> f);
    Estado estado() const;
    // Stops the upgrade: no further step, and the statement in progress (the
    // wait for the other workstation, a step) is cancelled, its step undone.
    void cancelar();
    bool cancelando() const { return m_cancelar.load(); }

    // Once terminada: the outcome; when it went well, the connection the
    // program goes on with, opened by iniciar. After cancelar, cancelada
    // and no connection, however far the work went.
    BaseAbierta resultado();

private:
    void trabajar();
    void vigilar();

    const Configuracion m_cfg;
    const QList<Migracion> m_lista;
    const bool m_crearArchivo;
    QString m_archivoCreado; // the embedded file iniciar created
    std::atomic<bool> m_cancelar{false};
    mutable QMutex m_mutex;
    QWaitCondition m_cambio;
    Estado m_estado;
    qint64 m_sesion = 0; // the work's session on the server, 0 until known
    QObject *m_receptor = nullptr;
    std::function<void()> m_alTerminar;
    BaseAbierta m_resultado;
    std::unique_ptr<Database> m_db; // the calling thread's connection
    std::unique_ptr<QThread> m_trabajo;
    std::unique_ptr<QThread> m_vigia;
};

// The sessions that hold what session `sesion` waits for, in words for the
// operator (application, address, user, what it does and since when; of a
// session the server hides from the program's login, only what it shows and
// that its administrator can tell more); empty where it waits for nothing or
// the engine cannot tell.
QString describirBloqueo(const Database &db, qint64 sesion);

} // namespace norvane
