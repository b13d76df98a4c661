#pragma once

#include "db/ClasificadorFallas.h"

#include <QString>
#include <QSqlError>
#include <stdexcept>

namespace norvane {

class Database;

// A failed database statement, with what the log needs (statement, driver
// text, where) and what the operator reads (a plain Spanish text).
class DbError : public std::runtime_error
{
public:
    // A failure the program itself tells, in Spanish.
    DbError(QString contexto, QString mensaje);
    // A driver's error on the connection `db`: its failure class, sorted by
    // the engine's ClasificadorFallas, is said in the class's one wording
    // (explicacionFalla: a time-out names its seconds and QueryTimeout in
    // Norvane.INI; a lost connection what to do, and it marks `db` lost),
    // the driver's text kept after it for IT.
    DbError(const Database &db, QString contexto, QString sentencia, QSqlError error);

    const QString &contexto() const { return m_contexto; }
    const QString &sentencia() const { return m_sentencia; }
    const QString &textoDriver() const { return m_textoDriver; }
    QString codigoNativo() const { return m_codigoNativo; }
    QSqlError::ErrorType tipo() const { return m_tipo; }
    ClaseFalla clase() const { return m_clase; }
    // True when the error is no fault of the statement's values: a lock, a
    // busy database, a full disk or a lost connection (any class but Otra).
    bool deServidor() const { return m_clase != ClaseFalla::Otra; }
    // What such a failure means, in words for the operator, the driver's
    // text after it; empty when the error is none of them.
    QString causa() const { return deServidor() ? m_textoDriver : QString(); }

    // Who holds what a statement waited for (Bloqueo), said after the
    // explanation.
    void nombrarQuienRetiene(const QString &quien);

    // "Error de base de datos (<context>): <driver text>"
    QString mensaje() const;
    // Everything, for the step log and diagnostics; never holds bound values.
    QString detalle() const;

private:
    // The driver's error as it comes, before it is told in words.
    DbError(QString contexto, QString sentencia, const QSqlError &error);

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
