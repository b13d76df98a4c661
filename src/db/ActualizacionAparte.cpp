#include "db/ActualizacionAparte.h"

#include "db/AdministracionSesiones.h"
#include "db/Database.h"
#include "db/DbError.h"
#include "db/QuienRetiene.h"
#include "db/SqlQuery.h"
#include "db/TextoConexion.h"

#include <QFile>
#include <QFileInfo>
#include <QMetaObject>
#include <QMutexLocker>
#include <QThread>
#include <algorithm>

namespace norvane {

QString describirBloqueo(const Database &db, qint64 sesion)
{
    const QString sql = AdministracionSesiones::de(db).consultaQuienBloquea();
    if (sql.isEmpty() || sesion <= 0)
        return {};
    SqlQuery q(db, sql, "sesiones que bloquean");
    q.bind(sesion).exec();
    return describirSesiones(q);
}

ActualizacionAparte::ActualizacionAparte(const Configuracion &cfg, QList<Migracion> lista, bool crearArchivo)
    : m_cfg(cfg), m_lista(std::move(lista)), m_crearArchivo(crearArchivo)
{
}

ActualizacionAparte::~ActualizacionAparte()
{
    cancelar();
    for (QThread *t : {m_trabajo.get(), m_vigia.get()})
        if (t)
            t->wait();
}

void ActualizacionAparte::iniciar()
{
    // The connection the program goes on with is this thread's. Where every
    // step is applied, as at nearly every start, the work ends here: no
    // thread and no second connection.
    ParametrosConexion p = ParametrosConexion::desde(m_cfg);
    p.crearArchivo = m_crearArchivo && p.motor == Motor::SQLite && !QFileInfo::exists(p.baseDatos);
    auto ap = Database::abrir(p);
    if (ap.db && p.crearArchivo)
        m_archivoCreado = p.baseDatos;
    if (!ap.db) {
        BaseAbierta b;
        b.falla = ap.falla;
        b.detalle = ap.detalle;
        b.conexion = DatosDeConexion(p, ap.detalle);
        b.mensaje = mensajeFalla(ap.falla) + QStringLiteral("\n\n") + b.conexion;
        const QMutexLocker l(&m_mutex);
        m_resultado = std::move(b);
        m_estado.terminada = true;
        return;
    }
    m_db = std::move(ap.db);
    bool pendiente = true;
    try {
        const QStringList hechas = migracionesAplicadas(*m_db);
        pendiente = std::any_of(m_lista.cbegin(), m_lista.cend(), [&hechas](const Migracion &m) {
            return !hechas.contains(m.id, Qt::CaseInsensitive);
        });
    } catch (const DbError &) {
        // The work will say what fails.
    }
    if (!pendiente) {
        const QMutexLocker l(&m_mutex);
        m_estado.terminada = true;
        return;
    }
    m_trabajo.reset(QThread::create([this] { trabajar(); }));
    m_vigia.reset(QThread::create([this] { vigilar(); }));
    m_trabajo->start();
    m_vigia->start();
}

ActualizacionAparte::Estado ActualizacionAparte::estado() const
{
    const QMutexLocker l(&m_mutex);
    return m_estado;
}

void ActualizacionAparte::cancelar()
{
    m_cancelar = true;
    const QMutexLocker l(&m_mutex);
    m_cambio.wakeAll();
}

void ActualizacionAparte::trabajar()
{
    OpcionesMigracion o;
    o.avance = [this](const QString &texto) {
        const QMutexLocker l(&m_mutex);
        m_estado.aviso = texto;
    };
    o.cancelada = [this] { return m_cancelar.load(); };
    BaseAbierta b;
    if (!m_cancelar) {
        b = AbrirYActualizar(m_cfg, false, m_lista, o, [this](const Database &db) {
            const QString sql = AdministracionSesiones::de(db).consultaIdSesion();
            if (sql.isEmpty())
                return;
            try {
                const qint64 id = db.escalar(sql, {}, "sesión").toLongLong();
                const QMutexLocker l(&m_mutex);
                m_sesion = id;
            } catch (const DbError &) {
                // Without its id nobody can say what it waits for.
            }
        });
    } else {
        b.fallaEsquema = true;
        b.cancelada = true;
    }
    // This thread's connection ends with it.
    b.db.reset();
    const QMutexLocker l(&m_mutex);
    m_resultado = std::move(b);
    m_estado.terminada = true;
    m_estado.bloqueo.clear();
    m_cambio.wakeAll();
    if (m_receptor && m_alTerminar)
        QMetaObject::invokeMethod(m_receptor, m_alTerminar, Qt::QueuedConnection);
}

void ActualizacionAparte::alTerminar(QObject *receptor, std::function<void()> f)
{
    const QMutexLocker l(&m_mutex);
    m_receptor = receptor;
    m_alTerminar = receptor ? std::move(f) : std::function<void()>();
}

void ActualizacionAparte::vigilar()
{
    std::unique_ptr<Database> vigia;
    bool abierta = false;
    QMutexLocker l(&m_mutex);
    while (!m_estado.terminada) {
        // A second before the first look: a start that finds nothing to wait
        // for opens no further connection.
        m_cambio.wait(&m_mutex, m_cancelar ? 250 : 1000);
        if (m_estado.terminada)
            break;
        const qint64 sesion = m_sesion;
        const bool cancelar = m_cancelar;
        if (sesion <= 0)
            continue;
        l.unlock();
        QString bloqueo;
        if (!abierta) {
            abierta = true;
            vigia = Database::abrir(ParametrosConexion::desde(m_cfg)).db;
        }
        if (vigia) {
            try {
                // Repeated until the work ends: a cancel that reaches the
                // work between two statements stops nothing.
                if (cancelar)
                    vigia->escalar(AdministracionSesiones::de(*vigia).cancelarSentenciaDeSesion(), {sesion},
                                   "cancelar la actualización");
                bloqueo = describirBloqueo(*vigia, sesion);
            } catch (const DbError &) {
                // What the server would not tell is left unsaid.
            }
        }
        l.relock();
        if (!m_estado.terminada)
            m_estado.bloqueo = bloqueo;
    }
    l.unlock();
    vigia.reset();
}

BaseAbierta ActualizacionAparte::resultado()
{
    BaseAbierta b;
    {
        const QMutexLocker l(&m_mutex);
        b = std::move(m_resultado);
    }
    // Salir ends the start, whatever the work did after it was pressed.
    if (m_cancelar && !b.cancelada && b.falla == FallaConexion::Ninguna) {
        b.cancelada = true;
        b.fallaEsquema = true;
    }
    if (b.falla == FallaConexion::Ninguna && !b.fallaEsquema) {
        b.db = std::move(m_db);
    } else if (!m_archivoCreado.isEmpty()) {
        // A file this start created is not left half built.
        m_db.reset();
        for (const char *sufijo : {"", "-wal", "-shm", "-journal"})
            QFile::remove(m_archivoCreado + QLatin1String(sufijo));
    }
    return b;
}

} // namespace norvane
