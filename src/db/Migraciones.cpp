#include "db/Migraciones.h"

#include "db/DbError.h"
#include "db/SqlQuery.h"
#include "db/Semillas.h"
#include "db/TransaccionEscritura.h"
#include "db/schema/Esquema.h"

#include <QCryptographicHash>
#include <QDateTime>

namespace norvane {

namespace {
const QString kTablaVersion = QStringLiteral("Version_Esquema");

Tabla tablaVersion()
{
    return Tabla(kTablaVersion).texto(QStringLiteral("Id"), 60, true).texto(QStringLiteral("Descripcion"), 200)
        .fechaHora(QStringLiteral("Fecha_Aplicacion")).clave({QStringLiteral("Id")});
}
} // namespace

void ContextoMigracion::seguir() const
{
    if (m_cancelada && m_cancelada())
        throw DbError(QStringLiteral("migración"),
                      QStringLiteral("la actualización se interrumpió a pedido del operador"));
}

void ContextoMigracion::crearTabla(const Tabla &t) const
{
    seguir();
    for (const QString &sql : ddlCrearTabla(t, dialecto()))
        m_db.ejecutar(sql, {}, "migración");
}

void ContextoMigracion::crearIndice(const QString &tabla, const Indice &i) const
{
    seguir();
    m_db.ejecutar(ddlCrearIndice(tabla, i), {}, "migración");
}

void ContextoMigracion::agregarColumna(const QString &tabla, const Columna &c) const
{
    seguir();
    m_db.ejecutar(QStringLiteral("ALTER TABLE ") + tabla + QStringLiteral(" ADD ") + ddlColumna(c, dialecto()), {},
                  "migración");
}

void ContextoMigracion::ejecutar(const QString &sql, const QVariantList &valores) const
{
    seguir();
    m_db.ejecutar(sql, valores, "migración");
}

const QList<Migracion> &migracionesDelSistema()
{
    static const QList<Migracion> lista = esquema::todasLasMigraciones();
    return lista;
}

QStringList migracionesAplicadas(const Database &db)
{
    QStringList ids;
    if (!db.existeTabla(kTablaVersion))
        return ids;
    SqlQuery q(db, QStringLiteral("SELECT Id FROM Version_Esquema"), "versión del esquema");
    q.exec();
    while (q.next())
        ids << q.value(0).toString();
    return ids;
}

namespace {

const QString kMsgEsperaOtroEquipo =
    QStringLiteral("Otro equipo está actualizando la estructura de la base de datos. Esperando a que termine...");
const QString kMsgEsperaEscritura =
    QStringLiteral("Otro equipo o programa está escribiendo en la base de datos. Esperando a que termine...");

// In a transaction just opened: none of its statements is cut by the
// connection's time-out. An upgrade step indexes or rewrites tables of
// years, and would fail the same way at every start.
void sinTiempoDeSentencia(const Database &db)
{
    for (const QString &sql : db.dialecto().sinTiempoDeSentencia())
        db.ejecutar(sql, {}, "migración");
}

// Holds the engine's schema lock for the length of an upgrade, so that two
// workstations starting at once do not apply the same step twice. One that
// finds it held says so and waits for the other's upgrade, however long.
class BloqueoEsquema
{
public:
    BloqueoEsquema(const Database &db, const std::function<void(const QString &)> &avance) : m_db(db)
    {
        const Dialect &d = db.dialecto();
        const QString sql = d.bloquearEsquema();
        if (sql.isEmpty())
            return;
        const QString intento = d.intentarBloquearEsquema();
        if (intento.isEmpty() || !db.escalar(intento, {}, "bloqueo del esquema").toBool()) {
            if (!intento.isEmpty() && avance)
                avance(kMsgEsperaOtroEquipo);
            // The session's lock outlives the transaction that waited for it.
            Transaccion t(db, "bloqueo del esquema");
            sinTiempoDeSentencia(db);
            db.escalar(sql, {}, "bloqueo del esquema");
            t.confirmar();
        }
        m_tomado = true;
    }
    ~BloqueoEsquema()
    {
        if (!m_tomado)
            return;
        try {
            m_db.escalar(m_db.dialecto().liberarEsquema(), {}, "bloqueo del esquema");
        } catch (const DbError &) {
            // The session's end releases it all the same.
        }
    }

private:
    const Database &m_db;
    bool m_tomado = false;
};

} // namespace

ResultadoMigracion ActualizarEsquema(const Database &db, const QList<Migracion> &lista,
                                     const OpcionesMigracion &opciones)
{
    ResultadoMigracion r;
    QString actual = QStringLiteral("preparación");
    try {
        BloqueoEsquema bloqueo(db, opciones.avance);
        // Each transaction takes the write lock as it opens where the engine
        // has one (SQLite): a writer of another process is waited for, said,
        // and the operator may leave meanwhile.
        const auto esperando = [&opciones] {
            if (opciones.avance)
                opciones.avance(kMsgEsperaEscritura);
        };
        bool preparada = false;
        if (!db.existeTabla(kTablaVersion)) {
            TransaccionEscritura t(db, esperando, opciones.cancelada, "versión del esquema");
            sinTiempoDeSentencia(db);
            db.dialecto().prepararTextos(db);
            preparada = true;
            for (const QString &sql : db.dialecto().preparacionEsquema())
                db.ejecutar(sql, {}, "preparación del esquema");
            for (const QString &sql : ddlCrearTabla(tablaVersion(), db.dialecto()))
                db.ejecutar(sql, {}, "versión del esquema");
            t.confirmar();
        }
        const QStringList hechas = migracionesAplicadas(db);
        r.baseNueva = hechas.isEmpty();
        // Any step may create text columns: what they need comes first.
        for (const Migracion &m : lista)
            if (!preparada && !hechas.contains(m.id, Qt::CaseInsensitive) &&
                !(m.esSemilla && opciones.omitirSemillas)) {
                TransaccionEscritura t(db, esperando, opciones.cancelada, "preparación del esquema");
                sinTiempoDeSentencia(db);
                db.dialecto().prepararTextos(db);
                t.confirmar();
                break;
            }
        for (const Migracion &m : lista) {
            if (hechas.contains(m.id, Qt::CaseInsensitive))
                continue;
            if (m.esSemilla && opciones.omitirSemillas)
                continue;
            if (opciones.cancelada && opciones.cancelada()) {
                r.ok = false;
                r.cancelada = true;
                r.error = QStringLiteral("La actualización de la estructura de la base de datos se interrumpió "
                                         "antes del paso %1 (%2).")
                              .arg(m.id, m.descripcion);
                return r;
            }
            actual = m.id + QLatin1String(" (") + m.descripcion + u')';
            TransaccionEscritura t(db, esperando, opciones.cancelada, "migración");
            sinTiempoDeSentencia(db);
            // Another session may have applied it since the list was read:
            // look again holding the write lock (a no-op write takes it).
            db.ejecutar(QStringLiteral("UPDATE Version_Esquema SET Descripcion = Descripcion WHERE Id IS NULL"), {},
                        "versión del esquema");
            if (db.escalar(QStringLiteral("SELECT COUNT(*) FROM Version_Esquema WHERE Id = ?"), {m.id},
                           "versión del esquema")
                    .toInt()
                > 0)
                continue;
            ContextoMigracion ctx(db, opciones.avance, opciones.cancelada);
            ctx.avisar(QStringLiteral("Actualizando la estructura de la base de datos: %1...").arg(m.descripcion));
            m.aplicar(ctx);
            // A step finished after Salir is undone, not recorded.
            ctx.seguir();
            db.ejecutar(QStringLiteral("INSERT INTO Version_Esquema (Id, Descripcion, Fecha_Aplicacion) VALUES (?, ?, ?)"),
                        {m.id, m.descripcion, db.dialecto().valorFechaHora(QDateTime::currentDateTime())},
                        "versión del esquema");
            t.confirmar();
            r.aplicadas << m.id;
        }
    } catch (const DbError &e) {
        r.ok = false;
        r.cancelada = opciones.cancelada && opciones.cancelada();
        r.error = QStringLiteral("No se pudo actualizar la estructura de la base de datos en el paso %1: %2")
                      .arg(actual, e.textoDriver());
    } catch (const std::exception &e) {
        r.ok = false;
        r.cancelada = opciones.cancelada && opciones.cancelada();
        r.error = QStringLiteral("No se pudo actualizar la estructura de la base de datos en el paso %1: %2")
                      .arg(actual, QString::fromUtf8(e.what()));
    }
    return r;
}

QString huellaEsquema(const QList<Migracion> &lista)
{
    QCryptographicHash h(QCryptographicHash::Sha1);
    for (const Migracion &m : lista) {
        h.addData(m.id.toUtf8());
        h.addData(QByteArrayView("\n"));
    }
    // The schema itself, as the migrations build it on an empty database.
    ParametrosConexion p;
    p.motor = Motor::SQLite;
    p.baseDatos = QStringLiteral(":memory:");
    p.crearArchivo = true;
    auto ap = Database::abrir(p);
    if (ap.db) {
        OpcionesMigracion o;
        o.omitirSemillas = true;
        ActualizarEsquema(*ap.db, lista, o);
        SqlQuery q(*ap.db, QStringLiteral("SELECT sql FROM sqlite_master WHERE name <> 'Version_Esquema' ORDER BY name"));
        q.exec();
        while (q.next())
            h.addData(q.value(0).toString().toUtf8());
    }
    h.addData(huellaSemillas());
    return QString::fromLatin1(h.result().toHex().left(12));
}

} // namespace norvane
