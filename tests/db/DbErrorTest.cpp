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
            if (db().producto() == Producto::PostgreSQL)
                EXPECT_TRUE(db().dialecto().fallaDeServidor(e)) << e.mensaje().toStdString();
        }
    }
    // What the log shows once the driver has nothing to say.
    try {
        Transaccion t(perdida, "transacción");
        ADD_FAILURE() << "la transacción no falló";
    } catch (const DbError &e) {
        EXPECT_EQ(e.mensaje(),
                  QStringLiteral("Error de base de datos (transacción): la conexión con la base de datos "
                                 "se perdió o está cerrada (el controlador no dio la causa; sentencia "
                                 "BEGIN)"));
    }
}

// A time-out, a lock wait and a lost connection, each as the engine gives
// it, read in Spanish: a time-out names its seconds and QueryTimeout in
// Norvane.INI; a wait cut at the connection's own bound names the session
// that holds the table; the server's own text follows for IT. The loads'
// causes say the same.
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
         "se perdió la conexión con el servidor de base de datos. Texto del servidor: ", "terminating connection"},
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
            EXPECT_EQ(e.mensaje(), QStringLiteral("Error de base de datos (reporte): ") + e.textoDriver());
            EXPECT_EQ(ap.db->dialecto().causaFalla(e), e.textoDriver());
            EXPECT_TRUE(ap.db->dialecto().fallaDeServidor(e));
        }
    }
}

NORVANE_EN_AMBOS_MOTORES(ErrorBD);

} // namespace
