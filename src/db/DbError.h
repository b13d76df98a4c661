#pragma once

#include <QString>
#include <QSqlError>
#include <stdexcept>

namespace norvane {

class Database;

// The failures the operator is told in plain words, whatever the engine.
enum class ClaseFalla {
    Otra,
    TiempoAgotado,   // the statement passed the connection's time-out (QueryTimeout)
    ConexionPerdida, // the server ended the session or cannot be reached
    Bloqueo,         // the wait for a lock another session holds ran out
    Interbloqueo,    // two sessions waited for each other and the server stopped this one
    Cancelada,       // another session cancelled the statement
};

// A failed database statement, with what the log needs (statement, driver
// text, where) and what the operator reads (a plain Spanish text).
class DbError : public std::runtime_error
{
public:
    DbError(QString contexto, QString sentencia, QSqlError error);
    DbError(QString contexto, QString mensaje);
    // The same on the connection `db`: a time-out, a lost connection, a lock
    // wait or a cancel is said in Spanish (a time-out names its seconds and
    // QueryTimeout in Norvane.INI; a lost connection what to do, and it
    // marks `db` lost), the driver's text kept after it for IT.
    DbError(const Database &db, QString contexto, QString sentencia, QSqlError error);

    const QString &contexto() const { return m_contexto; }
    const QString &sentencia() const { return m_sentencia; }
    const QString &textoDriver() const { return m_textoDriver; }
    QString codigoNativo() const { return m_codigoNativo; }
    QSqlError::ErrorType tipo() const { return m_tipo; }
    ClaseFalla clase() const { return m_clase; }

    // Who holds what a statement waited for (Bloqueo), said after the
    // explanation.
    void nombrarQuienRetiene(const QString &quien);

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
    ClaseFalla m_clase = ClaseFalla::Otra;
    bool m_sinCausa = false;
    QString m_explicacion; // what the operator reads before the server's text
    QString m_delServidor;

    void componer();
};

// What a failure of that class means, in words for the operator, with the
// connection's time-out in seconds (0: not known); empty for Otra.
QString explicacionFalla(ClaseFalla c, int segundos);

} // namespace norvane
