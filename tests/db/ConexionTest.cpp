#include "db/CachePaginas.h"
#include "db/Database.h"
#include "db/DbError.h"
#include "db/Migraciones.h"
#include "db/SqlQuery.h"
#include "db/TemporalesEnMemoria.h"
#include "db/TextoConexion.h"

#include "BaseDePrueba.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QThread>

using namespace norvane;
using namespace norvane::prueba;

TEST(Conexion, SinOrigenDeDatosNoEstaConfigurada)
{
    for (const QString &nombre : {QString(), QStringLiteral("   ")}) {
        ParametrosConexion p;
        p.motor = Motor::ODBC;
        p.baseDatos = nombre;
        const auto ap = Database::abrir(p);
        EXPECT_FALSE(ap.db);
        EXPECT_EQ(ap.falla, FallaConexion::NoConfigurada);
        EXPECT_EQ(mensajeFalla(ap.falla), QStringLiteral("La base de datos no se encuentra configurada correctamente."));
    }
}

TEST(Conexion, ArchivoSqliteInexistenteNoSeCrea)
{
    QTemporaryDir dir;
    ParametrosConexion p;
    p.motor = Motor::SQLite;
    p.baseDatos = dir.filePath(QStringLiteral("no.db"));
    const auto ap = Database::abrir(p);
    EXPECT_EQ(ap.falla, FallaConexion::NoConfigurada);
    EXPECT_FALSE(QFile::exists(p.baseDatos));
}

TEST(Conexion, PuertoCerradoEsServidorSinRespuesta)
{
    ParametrosConexion p;
    p.motor = Motor::PostgreSQL;
    p.servidor = QStringLiteral("127.0.0.1");
    p.puerto = 1;
    p.baseDatos = QStringLiteral("norvane");
    p.usuario = QStringLiteral("norvane");
    const auto ap = Database::abrir(p);
    EXPECT_FALSE(ap.db);
    EXPECT_EQ(ap.falla, FallaConexion::SinRespuesta);
    EXPECT_EQ(mensajeFalla(ap.falla), QStringLiteral("No se ha obtenido respuesta del servidor de base de datos"));
}

// The drivers' texts, in English and in Spanish (the client library and the
// system speak the workstation's language).
TEST(Conexion, ClasificaLosTextosDelControlador)
{
    const std::pair<const char *, FallaConexion> casos[] = {
        {"could not translate host name \"servidor-salud\" to address: Name or service not known",
         FallaConexion::SinRespuesta},
        {"no se pudo traducir el nombre «servidor-salud» a una dirección: Nombre o servicio desconocido",
         FallaConexion::SinRespuesta},
        {"connection to server at \"127.0.0.1\", port 1 failed: Connection refused", FallaConexion::SinRespuesta},
        {"falló la conexión al servidor en «127.0.0.1», puerto 1: Conexión rehusada", FallaConexion::SinRespuesta},
        {"tiempo de espera agotado", FallaConexion::SinRespuesta},
        {"connection to server at \"db\", port 5432 failed: FATAL: password authentication failed for user \"x\"",
         FallaConexion::LoginRechazado},
        {"falló la conexión al servidor en «db», puerto 5432: FATAL: la autentificación password falló para el usuario «x»",
         FallaConexion::LoginRechazado},
        {"FATAL: database \"norvane\" does not exist", FallaConexion::NoConfigurada},
        {"FATAL: no existe la base de datos «norvane»", FallaConexion::NoConfigurada},
    };
    for (const auto &[texto, falla] : casos)
        EXPECT_EQ(ClasificarFalla(QString::fromUtf8(texto)), falla) << texto;
}

TEST(Conexion, OrigenOdbcDesconocidoNoEstaConfigurado)
{
    QTemporaryDir dir;
    prepararOdbc(dir.path(), QStringLiteral("Existe"), QStringLiteral("x"));
    ParametrosConexion p;
    p.motor = Motor::ODBC;
    p.baseDatos = QStringLiteral("NoExiste");
    const auto ap = Database::abrir(p);
    EXPECT_FALSE(ap.db);
    EXPECT_EQ(ap.falla, FallaConexion::NoConfigurada);
}

TEST(Conexion, OdbcReconoceElProductoYLeeLaFecha)
{
    if (!postgresDisponible()) {
        if (qEnvironmentVariableIsSet("NORVANE_REQUIRE_PG"))
            FAIL() << "El servidor PostgreSQL de pruebas no responde";
        GTEST_SKIP() << "Sin servidor PostgreSQL de pruebas";
    }
    auto base = BaseTemporal::crear(MotorPrueba::ODBC, false);
    Database &db = base->db();
    EXPECT_EQ(db.motor(), Motor::ODBC);
    EXPECT_EQ(db.producto(), Producto::PostgreSQL);
    EXPECT_FALSE(db.baseOracle());
    const auto fecha = db.FechaServidor();
    ASSERT_TRUE(fecha.has_value());
    EXPECT_LE(qAbs(fecha->secsTo(QDateTime::currentDateTime())), 120);
    // Bound values and case-insensitive codes through the ODBC driver too.
    db.ejecutar(QStringLiteral("INSERT INTO Municipio (Cod_Municipio, Nombre_Municipio) VALUES (?, ?)"),
                {QStringLiteral("ab001"), QStringLiteral("O'Higgins")});
    EXPECT_EQ(db.escalar(QStringLiteral("SELECT Nombre_Municipio FROM Municipio WHERE Cod_Municipio = ?"),
                         {QStringLiteral("AB001")})
                  .toString(),
              QStringLiteral("O'Higgins"));
}

class ConexionMotores : public PruebaBD
{
protected:
    bool conSemillas() const override { return false; }
};

TEST_P(ConexionMotores, FechaDelServidorEsLaDeHoy)
{
    const auto fecha = db().FechaServidor();
    ASSERT_TRUE(fecha.has_value());
    EXPECT_LE(qAbs(fecha->secsTo(QDateTime::currentDateTime())), 120);
}

TEST_P(ConexionMotores, PostgresNoCompilaLosPlanes)
{
    if (db().producto() != Producto::PostgreSQL)
        GTEST_SKIP() << "solo PostgreSQL compila planes";
    EXPECT_EQ(db().escalar(QStringLiteral("SELECT current_setting('jit')")).toString(), QStringLiteral("off"));
}

// A load writes about a thousand pages in a few dozen transactions: they
// stay in the write-ahead log, not copied back into the file each time the
// log reaches the engine's default thousand pages.
TEST_P(ConexionMotores, EscriturasDeUnaCargaQuedanEnElRegistro)
{
    if (db().producto() != Producto::SQLite)
        GTEST_SKIP() << "solo SQLite lleva un registro de escritura";
    db().ejecutar(QStringLiteral("CREATE TABLE Paginas (Dato BLOB)"));
    // About four rows to a page: 40 transactions of 50 pages.
    for (int i = 0; i < 40; ++i) {
        Transaccion t(db());
        db().ejecutar(QStringLiteral("WITH RECURSIVE N(k) AS (SELECT 1 UNION ALL SELECT k + 1 FROM N WHERE k < 200) "
                                     "INSERT INTO Paginas SELECT randomblob(900) FROM N"));
        t.confirmar();
    }
    SqlQuery q(db(), QStringLiteral("PRAGMA wal_checkpoint(PASSIVE)"));
    q.exec();
    ASSERT_TRUE(q.next());
    EXPECT_GE(q.value(1).toInt(), 2000);
}

// A job that bounds the page cache for its sorts gives the session its
// cache back, also when it fails: the reports after it would re-read their
// pages from the file otherwise.
TEST_P(ConexionMotores, CacheDePaginasVuelveTrasElTrabajo)
{
    if (db().producto() != Producto::SQLite)
        GTEST_SKIP() << "el servidor lleva una sola caché para todas las sesiones";
    auto cache = [&] { return db().escalar(QStringLiteral("PRAGMA cache_size")).toInt(); };
    ASSERT_EQ(cache(), -kCachePaginasKiB);
    for (const bool falla : {false, true}) {
        SCOPED_TRACE(falla ? "el trabajo falla" : "el trabajo termina");
        try {
            CachePaginasAcotada acotada(db(), 1024);
            EXPECT_EQ(cache(), -1024);
            if (falla)
                db().ejecutar(QStringLiteral("SELECT * FROM TablaQueNoExiste"), {}, "prueba");
        } catch (const DbError &) {
        }
        EXPECT_EQ(cache(), -kCachePaginasKiB);
    }
    // A lost connection is the job's to report, where it reports its own
    // failures: the bound neither throws nor hides it.
    auto ap = Database::abrir(base().parametros());
    ASSERT_TRUE(ap.db) << ap.detalle.toStdString();
    ap.db->qsql().close();
    EXPECT_NO_THROW({ CachePaginasAcotada acotada(*ap.db, 1024); });
    EXPECT_THROW(ap.db->escalar(QStringLiteral("SELECT 1")), DbError);
}

TEST_P(ConexionMotores, TransaccionDeshechaNoDejaNada)
{
    {
        Transaccion t(db());
        db().ejecutar(QStringLiteral("INSERT INTO Municipio (Cod_Municipio) VALUES (?)"), {QStringLiteral("99001")});
    }
    EXPECT_EQ(db().escalar(QStringLiteral("SELECT COUNT(*) FROM Municipio")).toInt(), 0);
    {
        Transaccion t(db());
        db().ejecutar(QStringLiteral("INSERT INTO Municipio (Cod_Municipio) VALUES (?)"), {QStringLiteral("99001")});
        {
            PuntoGuardado p(db(), QStringLiteral("registro"));
            db().ejecutar(QStringLiteral("INSERT INTO Municipio (Cod_Municipio) VALUES (?)"), {QStringLiteral("99002")});
        }
        t.confirmar();
    }
    EXPECT_EQ(db().escalar(QStringLiteral("SELECT COUNT(*) FROM Municipio")).toInt(), 1);
}

TEST_P(ConexionMotores, ErrorDeSentenciaLlevaContexto)
{
    try {
        db().ejecutar(QStringLiteral("SELECT * FROM TablaQueNoExiste"), {}, "prueba");
        FAIL() << "debió fallar";
    } catch (const DbError &e) {
        EXPECT_EQ(e.contexto(), QStringLiteral("prueba"));
        EXPECT_EQ(e.sentencia(), QStringLiteral("SELECT * FROM TablaQueNoExiste"));
        EXPECT_FALSE(e.textoDriver().isEmpty());
    }
}

// The server ends the program's session. Outside a transaction, the
// statement that finds it so fails saying what to do, and the next one runs
// on the session opened again, tagged and set up as before, which is said
// once. Inside a transaction, every statement up to its end fails, none
// written on a fresh session outside it; the first one after it opens the
// session again.
TEST_P(ConexionMotores, LaSesionTerminadaSeAbreDeNuevoEnLaSiguienteAccion)
{
    if (db().producto() != Producto::PostgreSQL)
        GTEST_SKIP() << "SQLite no pierde la conexión";
    db().ejecutar(QStringLiteral("CREATE TABLE Prueba_Sesion (Valor TEXT)"));
    for (const bool enTransaccion : {false, true}) {
        SCOPED_TRACE(enTransaccion ? "dentro de una transacción" : "fuera de una transacción");
        auto ap = Database::abrir(base().parametros());
        ASSERT_TRUE(ap.db) << ap.detalle.toStdString();
        Database &programa = *ap.db;
        QStringList avisos;
        programa.reabrirAlPerderse([&avisos](const QString &a) { avisos << a; });
        programa.etiquetarSesion(QStringLiteral("ANA"));
        const qint64 antes = programa.idSesion();
        const auto matar = [&] {
            db().escalar(QStringLiteral("SELECT pg_terminate_backend(?)"), {programa.idSesion()});
            QThread::msleep(200);
        };
        const auto insertar = [&](const char *valor) {
            programa.ejecutar(QStringLiteral("INSERT INTO Prueba_Sesion (Valor) VALUES (?)"),
                              {QString::fromLatin1(valor)});
        };
        if (enTransaccion) {
            Transaccion t(programa);
            insertar("t1");
            matar();
            for (const char *v : {"t2", "t3"})
                EXPECT_THROW(insertar(v), DbError) << v;
        } else {
            matar();
            try {
                insertar("f1");
                ADD_FAILURE() << "the statement ran on a session the server ended";
            } catch (const DbError &e) {
                EXPECT_EQ(e.clase(), ClaseFalla::ConexionPerdida);
                EXPECT_TRUE(e.textoDriver().startsWith(
                    QStringLiteral("se perdió la conexión con la base de datos. El programa abre de nuevo la "
                                   "conexión en la próxima acción: repítala. Texto del servidor: ")))
                    << e.textoDriver().toStdString();
            }
        }
        EXPECT_TRUE(avisos.isEmpty());
        insertar("despues");
        EXPECT_EQ(avisos, QStringList{QStringLiteral("Se había perdido la conexión con la base de datos: se abrió de nuevo.")});
        EXPECT_NE(programa.idSesion(), antes);
        EXPECT_EQ(programa.escalar(QStringLiteral("SELECT current_setting('application_name')")).toString(),
                  QStringLiteral("ANA"));
        for (const char *limite : {"statement_timeout", "lock_timeout"})
            EXPECT_NE(programa.escalar(QStringLiteral("SELECT current_setting(?)"), {QString::fromLatin1(limite)})
                          .toString(),
                      QStringLiteral("0"))
                << limite;
        EXPECT_EQ(db().escalar(QStringLiteral("SELECT string_agg(Valor, ' ' ORDER BY Valor) FROM Prueba_Sesion"))
                      .toString(),
                  QStringLiteral("despues"))
            << "only the statement after the loss, on the session opened again, wrote";
        db().ejecutar(QStringLiteral("DELETE FROM Prueba_Sesion"));
    }
}

// Where the session cannot be opened again (its database is gone), the
// statement says the server does not answer and to repeat the action when
// it does, and every later one, trying again, says the same at once.
TEST_P(ConexionMotores, SinServidorDiceQueSeRepitaCuandoResponda)
{
    if (db().producto() != Producto::PostgreSQL)
        GTEST_SKIP() << "SQLite no pierde la conexión";
    const QString nombre = QStringLiteral("norvane_sin_servidor_%1").arg(QCoreApplication::applicationPid());
    db().ejecutar(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(nombre));
    db().ejecutar(QStringLiteral("CREATE DATABASE %1").arg(nombre));
    ParametrosConexion p = base().parametros();
    p.baseDatos = nombre;
    auto ap = Database::abrir(p);
    ASSERT_TRUE(ap.db) << ap.detalle.toStdString();
    ap.db->reabrirAlPerderse([](const QString &) {});
    db().ejecutar(QStringLiteral("DROP DATABASE %1 WITH (FORCE)").arg(nombre));
    QThread::msleep(200);
    const QString queHacer = QStringLiteral("No se pudo abrir de nuevo la conexión: el servidor de base de datos no "
                                            "responde. Repita la acción cuando el servidor responda: el programa "
                                            "intenta abrir la conexión en cada acción");
    EXPECT_THROW(ap.db->escalar(QStringLiteral("SELECT 1")), DbError);
    for (int i = 0; i < 2; ++i) {
        QElapsedTimer reloj;
        reloj.start();
        try {
            ap.db->escalar(QStringLiteral("SELECT 1"));
            ADD_FAILURE() << "the statement ran";
        } catch (const DbError &e) {
            EXPECT_EQ(e.clase(), ClaseFalla::ConexionPerdida);
            EXPECT_TRUE(e.textoDriver().contains(queHacer)) << e.textoDriver().toStdString();
        }
        EXPECT_LT(reloj.elapsed(), 1000);
    }
}

// An invoices file keeps its statement journals in memory while it is
// stored; the connection gets its setting back after, and one holding
// temporary tables is left alone, since the change would drop them.
TEST_P(ConexionMotores, TemporalesEnMemoriaSoloMientrasViveYSinTablasTemporales)
{
    const bool sqlite = db().producto() == Producto::SQLite;
    const auto ajuste = [&] { return db().escalar(QStringLiteral("PRAGMA temp_store")).toInt(); };
    {
        TemporalesEnMemoria t(db());
        EXPECT_EQ(t.puesta(), sqlite);
        if (sqlite)
            EXPECT_EQ(ajuste(), 2);
    }
    if (!sqlite)
        return;
    EXPECT_EQ(ajuste(), 0);
    {
        // A table made while it lives keeps the setting, and its rows.
        TemporalesEnMemoria t(db());
        db().ejecutar(QStringLiteral("CREATE TEMP TABLE Hecha (Id INTEGER)"));
        db().ejecutar(QStringLiteral("INSERT INTO Hecha VALUES (3)"));
    }
    EXPECT_EQ(ajuste(), 2);
    EXPECT_EQ(db().escalar(QStringLiteral("SELECT Id FROM Hecha")).toInt(), 3);
    db().ejecutar(QStringLiteral("DROP TABLE Hecha"));
    db().ejecutar(QStringLiteral("PRAGMA temp_store = DEFAULT"));
    db().ejecutar(QStringLiteral("CREATE TEMP TABLE Pendientes (Id INTEGER)"));
    db().ejecutar(QStringLiteral("INSERT INTO Pendientes VALUES (7)"));
    {
        TemporalesEnMemoria t(db());
        EXPECT_FALSE(t.puesta());
    }
    EXPECT_EQ(ajuste(), 0);
    EXPECT_EQ(db().escalar(QStringLiteral("SELECT Id FROM Pendientes")).toInt(), 7);
}

NORVANE_EN_AMBOS_MOTORES(ConexionMotores);
