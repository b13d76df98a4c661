#pragma once

#include "db/Database.h"
#include "db/DbError.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>

namespace norvane {

// A prepared statement on a Database that throws DbError on failure. Values
// are always bound, never written into the text. One object can be executed
// many times with new values (bind ... exec, bind ... exec).
class SqlQuery
{
public:
    SqlQuery(const Database &db, const QString &sql, const char *contexto = nullptr);

    SqlQuery &bind(const QVariant &valor);
    SqlQuery &bindTodos(const QVariantList &valores);
    SqlQuery &exec();
    // Forgets the values bound since the last exec (the next bind is the
    // first placeholder again).
    void descartarEnlaces() { m_siguiente = 0; }

    bool next() { return m_q.next(); }
    QVariant value(int i) const { return m_q.value(i); }
    QVariant value(const QString &columna) const { return m_q.value(columna); }
    QSqlRecord record() const { return m_q.record(); }
    int filasAfectadas() const { return m_q.numRowsAffected(); }
    void terminar() { m_q.finish(); }
    QSqlQuery &raw() { return m_q; }
    const QString &sql() const { return m_sql; }
    const Database &db() const { return m_db; }

private:
    // Throws the statement's DbError, after `ms` of trying.
    [[noreturn]] void fallar(qint64 ms) const;

    const Database &m_db;
    QSqlQuery m_q;
    QString m_sql;
    QString m_contexto;
    int m_siguiente = 0;
    bool m_directa = false;
};

// RAII transaction: rolls back unless confirmar() was called.
class Transaccion
{
public:
    explicit Transaccion(const Database &db, const char *contexto = nullptr);
    ~Transaccion();
    Transaccion(const Transaccion &) = delete;
    Transaccion &operator=(const Transaccion &) = delete;

    void confirmar();
    void deshacer();
    bool activa() const { return m_activa; }

private:
    const Database &m_db;
    QString m_contexto;
    bool m_activa = false;
};

// A savepoint inside an open transaction: rolls back to it unless liberar()
// was called. Names must be plain identifiers.
class PuntoGuardado
{
public:
    PuntoGuardado(const Database &db, QString nombre);
    ~PuntoGuardado();
    void liberar();
    void deshacer();

private:
    const Database &m_db;
    QString m_nombre;
    bool m_activo = false;
};

} // namespace norvane
