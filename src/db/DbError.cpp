/*
 * Turns a driver's QSqlError into an exception whose text an operator can read. The public
 * constructor that takes a Database first runs the private one, which stores the raw texts, then
 * asks the engine's classifier for a failure class, words it through explicacionFalla and has
 * componer join explanation and server text. A lost connection is also marked on the Database on
 * the way. Since what() comes from the std::runtime_error base, a change to the explanation
 * reaches it only once componer has rebuilt that base.
 */
#include "db/DbError.h"

#include "db/Database.h"

#include <QRegularExpression>

namespace norvane {

namespace {

// The driver refuses every statement of a connection that is no longer open
// (the server ended the session) without an error of its own.
bool sinCausa(const QSqlError &e)
{
    // Blank text counts as none. The native code is left out of the test, so an error with a code
    // but no words is still taken as a lost connection.
    return e.databaseText().trimmed().isEmpty() && e.driverText().trimmed().isEmpty();
}

// The server's own words, on one line: without the lines that quote the
// program's statement and point into it ("LINE 1: SELECT ...", "    ^").
QString palabrasDelServidor(const QString &texto)
{
    static const QRegularExpression cita(QStringLiteral("^\\s*(LINE|LÍNEA) \\d+:"));
    static const QRegularExpression marca(QStringLiteral("^\\s*\\^\\s*$"));
    QStringList lineas;
    for (const QString &l : texto.split(u'\n'))
        if (!cita.match(l).hasMatch() && !marca.match(l).hasMatch())
            lineas << l;
    return lineas.join(u' ').simplified();
}

QString textoDe(const QSqlError &e, const QString &sentencia)
{
    if (sinCausa(e)) {
        QString t = QStringLiteral("el controlador no dio la causa");
        const QString orden = sentencia.simplified().section(u' ', 0, 0);
        if (!orden.isEmpty())
            t += QStringLiteral("; sentencia ") + orden;
        if (!e.nativeErrorCode().isEmpty())
            t += QStringLiteral("; código ") + e.nativeErrorCode();
        return t;
    }
    // Qt's own words ("Unable to create query") say only that the driver
    // failed: they stand where the server said nothing.
    const QString t = palabrasDelServidor(e.databaseText());
    return t.isEmpty() ? e.driverText().trimmed() : t;
}

} // namespace

// The base class is built first, while contexto and sentencia still hold their texts. The members
// then move them away, which is why m_textoDriver is computed from m_sentencia, declared and so
// initialised before it. An error with neither words nor type is given as ConnectionError.
DbError::DbError(QString contexto, QString sentencia, const QSqlError &error)
    : std::runtime_error(QString(contexto + QLatin1String(": ") + textoDe(error, sentencia)).toStdString()),
      m_contexto(std::move(contexto)), m_sentencia(std::move(sentencia)),
      m_textoDriver(textoDe(error, m_sentencia)), m_codigoNativo(error.nativeErrorCode()),
      m_tipo(sinCausa(error) && error.type() == QSqlError::NoError ? QSqlError::ConnectionError
                                                                   : error.type()),
      m_sinCausa(sinCausa(error))
{
}

DbError::DbError(const Database &db, QString contexto, QString sentencia, QSqlError error)
    : DbError(std::move(contexto), std::move(sentencia), error)
{
    // A connection gone leaves the driver nothing to say.
    m_clase = m_sinCausa ? ClaseFalla::ConexionPerdida : db.dialecto().fallas().clase(m_codigoNativo, m_textoDriver, m_tipo);
    // Kept apart before componer overwrites m_textoDriver, so that a later rebuild starts from the
    // server's text alone and does not nest the explanation in itself.
    m_delServidor = m_textoDriver;
    m_explicacion = explicacionFalla(m_clase, db.tiempoEspera());
    if (m_sinCausa)
        m_explicacion += QStringLiteral(" (") + m_delServidor + u')';
    if (m_clase == ClaseFalla::ConexionPerdida) {
        db.marcarPerdida();
        const QString queHacer = db.queHacerSinConexion();
        if (!queHacer.isEmpty())
            m_explicacion += QStringLiteral(". ") + queHacer;
    }
    componer();
}

void DbError::nombrarQuienRetiene(const QString &quien)
{
    // Without an explanation, as for Otra, componer would do nothing, so the name is dropped. The
    // closing full stop goes because componer adds its own: "la caja 2." ends as "la caja 2. Texto
    // del servidor: ...".
    if (quien.isEmpty() || m_explicacion.isEmpty())
        return;
    m_explicacion += QStringLiteral(". ") + (quien.endsWith(u'.') ? quien.chopped(1) : quien);
    componer();
}

void DbError::componer()
{
    if (m_explicacion.isEmpty())
        return;
    // Where the driver said nothing, its silence is told in the explanation.
    m_textoDriver = m_sinCausa ? m_explicacion : m_explicacion + QStringLiteral(". Texto del servidor: ") + m_delServidor;
    // The text of a runtime_error cannot be edited in place, so the base part is replaced by
    // assignment; the derived members stay as they are.
    static_cast<std::runtime_error &>(*this) =
        std::runtime_error(QString(m_contexto + QLatin1String(": ") + m_textoDriver).toStdString());
}

QString explicacionFalla(ClaseFalla c, int segundos)
{
    switch (c) {
    case ClaseFalla::TiempoAgotado:
        // 1 reads "1 segundo", 30 reads "30 segundos", and 0 or less leaves the number out.
        if (segundos <= 0)
            return QStringLiteral("la sentencia pasó el límite de tiempo fijado como QueryTimeout en Norvane.INI");
        return QStringLiteral("la sentencia pasó el límite de %1 %2 fijado como QueryTimeout en Norvane.INI")
            .arg(segundos)
            .arg(segundos == 1 ? QStringLiteral("segundo") : QStringLiteral("segundos"));
    case ClaseFalla::ConexionPerdida:
        return QStringLiteral("se perdió la conexión con la base de datos");
    case ClaseFalla::Bloqueo:
        return QStringLiteral("otro equipo o sesión tiene bloqueados los datos que la sentencia necesita, y la "
                              "espera por ellos se agotó");
    case ClaseFalla::Interbloqueo:
        return QStringLiteral("esta sesión y otra de la base de datos esperaban cada una datos que la otra tenía "
                              "bloqueados, y el servidor detuvo esta sentencia para deshacer el cruce");
    case ClaseFalla::Cancelada:
        return QStringLiteral("la sentencia fue cancelada por otra sesión de la base de datos");
    case ClaseFalla::Conflicto:
        return QStringLiteral("otro equipo cambió a la vez los mismos datos, y el servidor detuvo esta sentencia");
    case ClaseFalla::SinRecursos:
        return QStringLiteral("el servidor de base de datos se quedó sin disco o sin memoria");
    case ClaseFalla::ServidorDetenido:
        return QStringLiteral("el servidor de base de datos se detuvo");
    case ClaseFalla::SoloLectura:
        return QStringLiteral("la base de datos es de solo lectura");
    case ClaseFalla::FallaDisco:
        return QStringLiteral("falló la lectura o escritura del disco de la base de datos");
    case ClaseFalla::Danada:
        return QStringLiteral("el archivo de la base de datos está dañado");
    case ClaseFalla::DiscoLleno:
        return QStringLiteral("el disco de la base de datos está lleno");
    case ClaseFalla::SinAbrir:
        return QStringLiteral("no se puede abrir el archivo de la base de datos");
    case ClaseFalla::Otra:
        break;
    }
    return {};
}

DbError::DbError(QString contexto, QString mensaje)
    : std::runtime_error(QString(contexto + QLatin1String(": ") + mensaje).toStdString()), m_contexto(std::move(contexto)),
      m_textoDriver(std::move(mensaje))
{
}

QString DbError::mensaje() const
{
    // Both texts go in through one arg call, so a "%1" or "%2" inside the server's text is left as
    // it is.
    return QStringLiteral("Error de base de datos (%1): %2").arg(m_contexto, m_textoDriver);
}

QString DbError::detalle() const
{
    QString s = mensaje();
    if (!m_sentencia.isEmpty())
        s += QLatin1String("\nSentencia: ") + m_sentencia;
    return s;
}

} // namespace norvane
