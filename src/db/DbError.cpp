#include "db/DbError.h"

namespace norvane {

namespace {
QString textoDe(const QSqlError &e)
{
    QString t = e.databaseText().trimmed();
    const QString d = e.driverText().trimmed();
    if (t.isEmpty())
        t = d;
    else if (!d.isEmpty() && !t.contains(d))
        t += QLatin1String(" (") + d + u')';
    return t;
}
} // namespace

DbError::DbError(QString contexto, QString sentencia, QSqlError error)
    : std::runtime_error(QString(contexto + QLatin1String(": ") + textoDe(error)).toStdString()),
      m_contexto(std::move(contexto)), m_sentencia(std::move(sentencia)), m_textoDriver(textoDe(error)),
      m_codigoNativo(error.nativeErrorCode()), m_tipo(error.type())
{
}

DbError::DbError(QString contexto, QString mensaje)
    : std::runtime_error(QString(contexto + QLatin1String(": ") + mensaje).toStdString()), m_contexto(std::move(contexto)),
      m_textoDriver(std::move(mensaje))
{
}

QString DbError::mensaje() const
{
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
