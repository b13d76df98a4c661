// A database error in the log says what failed, also when the driver gives
// no text of its own: a connection the server ended refuses every later
// statement without one.

#include "db/DbError.h"
#include "db/Database.h"
#include "db/Dialect.h"
#include "db/SqlQuery.h"
#include "db/TransaccionEscritura.h"

#include "BaseDePrueba.h"

#include <QThread>
#include <functional>
#include <gtest/gtest.h>

using namespace norvane;
using namespace norvane::prueba;

namespace {

class ErrorBD : public PruebaBD
{
};

TEST_P(ErrorBD, ConexionPerdidaDiceLaCausa)
{
    auto ap = Database::abrir(base().parametros());
    ASSERT_TRUE(ap.db) << ap.detalle.toStdString();
    const Database &perdida = *ap.db;
    if (db().producto() == Producto::PostgreSQL) {
        db().escalar(QStringLiteral("SELECT pg_terminate_backend(?)"),
                     {perdida.escalar(QStringLiteral("SELECT pg_backend_pid()"))});
        QThread::msleep(200);
    } else {
        perdida.qsql().close();
    }
    const struct
    {
        const char *que;
        std::function<void()> hacer;
    } pasos[] = {
        {"consulta", [&] { SqlQuery(perdida, QStringLiteral("SELECT COUNT(*) FROM Rips_Usuario")).exec(); }},
        {"consulta con valores",
         [&] {
             perdida.escalar(QStringLiteral("SELECT COUNT(*) FROM Rips_Usuario WHERE Remision = ?"), {1});
         }},
        {"transacción", [&] { Transaccion t(perdida); }},
        {"transacción de escritura", [&] { TransaccionEscritura t(perdida, {}, "transacción"); }},
        {"sentencia",
         [&] { perdida.ejecutar(QStringLiteral("DELETE FROM Rips_Usuario"), {}, "transacción"); }},
    };
    for (const auto &p : pasos) {
        SCOPED_TRACE(p.que);
        try {
            p.hacer();
            ADD_FAILURE() << "la sentencia no falló";
        } catch (const DbError &e) {
            EXPECT_FALSE(e.textoDriver().trimmed().isEmpty()) << e.mensaje().toStdString();
            EXPECT_FALSE(e.mensaje().trimmed().endsWith(u':')) << e.mensaje().toStdString();
            EXPECT_TRUE(e.deServidor()) << e.mensaje().toStdString();
        }
    }
    // What the log shows once the driver has nothing to say.
    try {
        Transaccion t(perdida, "transacción");
        ADD_FAILURE() << "la transacción no falló";
    } catch (const DbError &e) {
        EXPECT_EQ(e.mensaje(),
                  QStringLiteral("Error de base de datos (transacción): se perdió la conexión con la base de "
                                 "datos (el controlador no dio la causa; sentencia BEGIN)"));
    }
}

// A time-out, a lock wait and a lost connection, each as the engine gives
// it, read in Spanish: a time-out names its seconds and QueryTimeout in
// Norvane.INI; a wait cut at the connection's own bound names the session
// that holds the table; the server's own words follow for IT, on one line.
// The loads' causes say the same.
TEST_P(ErrorBD, FallasDelServidorEnEspanol)
{
    const bool pg = db().producto() == Producto::PostgreSQL;
    ParametrosConexion p = base().parametros();
    p.tiempoEspera = 1;
    const QString tabla = QStringLiteral("Rips_Usuario");
    // Another session holds the table: PostgreSQL for reading too, SQLite
    // for writing.
    auto retener = [&](Transaccion &t) {
        Q_UNUSED(t);
        if (pg)
            db().ejecutar(QStringLiteral("LOCK TABLE Rips_Usuario IN ACCESS EXCLUSIVE MODE"));
        else
            db().ejecutar(QStringLiteral("DELETE FROM Rips_Usuario"));
    };
    const struct
    {
        const char *que;
        bool soloPostgres;
        std::function<void(const Database &)> fallar;
        const char *explicacion;
        const char *delServidor; // a piece of the server's text
    } casos[] = {
        {"tiempo agotado", true,
         [&](const Database &lenta) {
             lenta.escalar(QStringLiteral("SELECT COUNT(*) FROM Rips_Usuario, (SELECT pg_sleep(3)) s"), {},
                           "reporte");
         },
         "la sentencia pasó el límite de 1 segundo fijado como QueryTimeout en Norvane.INI. Texto del servidor: ",
         "statement timeout"},
        {"espera de un bloqueo hasta el límite", true,
         [&](const Database &lenta) {
             Transaccion t(db());
             retener(t);
             lenta.escalar(QStringLiteral("SELECT COUNT(*) FROM Rips_Usuario"), {}, "reporte");
         },
         "otro equipo o sesión tiene bloqueados los datos que la sentencia necesita, y la espera por ellos se "
         "agotó. Espera a la sesión «Norvane» (proceso ",
         "lock timeout"},
        {"espera de un bloqueo", false,
         [&](const Database &lenta) {
             Transaccion t(db());
             retener(t);
             if (pg) {
                 Transaccion propia(lenta);
                 lenta.ejecutar(QStringLiteral("SET LOCAL lock_timeout = 200"));
                 lenta.escalar(QStringLiteral("SELECT COUNT(*) FROM Rips_Usuario"), {}, "reporte");
             } else {
                 lenta.ejecutar(QStringLiteral("DELETE FROM Rips_Usuario"), {}, "reporte");
             }
         },
         "otro equipo o sesión tiene bloqueados los datos que la sentencia necesita, y la espera por ellos se "
         "agotó. Texto del servidor: ",
         ""},
        {"conexión perdida", true,
         [&](const Database &lenta) {
             db().escalar(QStringLiteral("SELECT pg_terminate_backend(?)"),
                          {lenta.escalar(QStringLiteral("SELECT pg_backend_pid()"))});
             QThread::msleep(200);
             lenta.escalar(QStringLiteral("SELECT COUNT(*) FROM Rips_Usuario"), {}, "reporte");
         },
         "se perdió la conexión con la base de datos. Texto del servidor: ", "terminating connection"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.que);
        if (c.soloPostgres && !pg)
            continue;
        auto ap = Database::abrir(p);
        ASSERT_TRUE(ap.db) << ap.detalle.toStdString();
        try {
            c.fallar(*ap.db);
            ADD_FAILURE() << "la sentencia no falló";
        } catch (const DbError &e) {
            const QString explicacion = QString::fromUtf8(c.explicacion);
            EXPECT_TRUE(e.textoDriver().startsWith(explicacion)) << e.textoDriver().toStdString();
            const QString servidor = e.textoDriver().mid(explicacion.size());
            EXPECT_FALSE(servidor.trimmed().isEmpty());
            EXPECT_TRUE(servidor.contains(QString::fromUtf8(c.delServidor))) << servidor.toStdString();
            // One line of the server's words: no quote of the statement with
            // its caret, no driver's English.
            for (const char *ajeno : {"\n", "LINE ", "^", "QPSQL", "QSQLITE", "Unable to"})
                EXPECT_FALSE(servidor.contains(QLatin1String(ajeno))) << ajeno << ": " << servidor;
            EXPECT_EQ(e.mensaje(), QStringLiteral("Error de base de datos (reporte): ") + e.textoDriver());
            EXPECT_EQ(e.causa(), e.textoDriver());
            EXPECT_TRUE(e.deServidor());
        }
    }
}

// A driver's error, by its engine's code, reads the one wording of its
// class before the server's text; a fault of the statement itself keeps the
// server's text alone and is no server failure. The driver's own English
// stands nowhere beside the server's text.
TEST_P(ErrorBD, CadaClaseDeFallaSeDiceDeUnaManera)
{
    const struct
    {
        Producto motor;
        const char *codigo;
        const char *explicacion; // empty: a fault of the statement
    } casos[] = {
        {Producto::SQLite, "5", "otro equipo o sesión tiene bloqueados los datos que la sentencia necesita, y la "
                                "espera por ellos se agotó"},
        {Producto::SQLite, "8", "la base de datos es de solo lectura"},
        {Producto::SQLite, "266", "falló la lectura o escritura del disco de la base de datos"},
        {Producto::SQLite, "13", "el disco de la base de datos está lleno"},
        {Producto::SQLite, "1", ""},
        {Producto::PostgreSQL, "53100", "el servidor de base de datos se quedó sin disco o sin memoria"},
        {Producto::PostgreSQL, "57P04", "el servidor de base de datos se detuvo"},
        {Producto::PostgreSQL, "40001",
         "otro equipo cambió a la vez los mismos datos, y el servidor detuvo esta sentencia"},
        {Producto::PostgreSQL, "40P01", "esta sesión y otra de la base de datos esperaban cada una datos que la "
                                        "otra tenía bloqueados, y el servidor detuvo esta sentencia para deshacer "
                                        "el cruce"},
        {Producto::PostgreSQL, "42P01", ""},
    };
    for (const auto &c : casos) {
        if (c.motor != db().producto())
            continue;
        SCOPED_TRACE(c.codigo);
        const DbError e(db(), QStringLiteral("reporte"), QStringLiteral("SELECT 1"),
                        QSqlError(QStringLiteral("texto del controlador"), QStringLiteral("texto del servidor"),
                                  QSqlError::StatementError, QString::fromLatin1(c.codigo)));
        const QString explicacion = QString::fromUtf8(c.explicacion);
        if (explicacion.isEmpty()) {
            EXPECT_EQ(e.textoDriver().toStdString(), "texto del servidor");
            EXPECT_FALSE(e.deServidor());
            EXPECT_TRUE(e.causa().isEmpty()) << e.causa().toStdString();
        } else {
            EXPECT_EQ(e.textoDriver().toStdString(),
                      QString(explicacion + QStringLiteral(". Texto del servidor: texto del servidor")).toStdString());
            EXPECT_TRUE(e.deServidor());
            EXPECT_EQ(e.causa().toStdString(), e.textoDriver().toStdString());
        }
    }
}

NORVANE_EN_AMBOS_MOTORES(ErrorBD);

} // namespace
