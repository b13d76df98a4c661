#pragma once

#include <QString>
#include <QSqlError>
#include <stdexcept>

namespace norvane {

// A failed database statement, with what the log needs (statement, driver
// text, where) and what the operator reads (a plain Spanish text).
class DbError : public std::runtime_error
{
public:
    DbError(QString contexto, QString sentencia, QSqlError error);
    DbError(QString contexto, QString mensaje);

    const QString &contexto() const { return m_contexto; }
    const QString &sentencia() const { return m_sentencia; }
    const QString &textoDriver() const { return m_textoDriver; }
    QString codigoNativo() const { return m_codigoNativo; }
    QSqlError::ErrorType tipo() const { return m_tipo; }

    // "Error de base de datos (<context>): <driver text>"
    QString mensaje() const;
    // Everything, for the step log and diagnostics; never holds bound values.
    QString detalle() const;

private:
    QString m_contexto;
    QString m_sentencia;
    QString m_textoDriver;
    QString m_codigoNativo;
    QSqlError::ErrorType m_tipo = QSqlError::UnknownError;
};

} // namespace norvane
