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

NORVANE_EN_AMBOS_MOTORES(ErrorBD);

} // namespace
