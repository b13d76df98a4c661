#pragma once

#include "db/Database.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <functional>
#include <memory>
#include <string>

namespace norvane::prueba {

// The engines a database test runs on. ODBC goes to the PostgreSQL test
// server through the PostgreSQL ODBC driver and a test-owned odbc.ini.
enum class MotorPrueba { SQLite, PostgreSQL, ODBC };

std::string nombreMotor(MotorPrueba m);

// Where the PostgreSQL test server is: NORVANE_TEST_PG_HOST / _PORT / _USER
// (defaults 127.0.0.1, 5432, postgres).
struct ServidorPrueba
{
    QString host;
    int puerto = 5432;
    QString usuario;
};
ServidorPrueba servidorPostgres();

// True when the test server answers. When NORVANE_REQUIRE_PG is set (CI and
// ./test.sh) an unreachable server fails the test instead of skipping it.
bool postgresDisponible();

// A fresh database built from the shipped migrations; dropped (PostgreSQL) or
// deleted (SQLite) when the object dies. Prepared templates keyed by the
// schema's fingerprint make this cheap.
class BaseTemporal
{
public:
    static std::unique_ptr<BaseTemporal> crear(MotorPrueba m, bool conSemillas = true);
    ~BaseTemporal();

    Database &db() { return *m_db; }
    MotorPrueba motor() const { return m_motor; }
    // Parameters that open this same database again (a second connection).
    ParametrosConexion parametros() const { return m_parametros; }
    // Folder owned by the test (settings files, data directory).
    QString carpeta() const { return m_carpeta.path(); }

private:
    BaseTemporal() = default;

    MotorPrueba m_motor = MotorPrueba::SQLite;
    QTemporaryDir m_carpeta;
    QString m_nombrePg;
    ParametrosConexion m_parametros;
    std::unique_ptr<Database> m_db;
};

// Base fixture of database tests: one fresh database per test, on each engine
// of the suite's parameter.
class PruebaBD : public ::testing::TestWithParam<MotorPrueba>
{
protected:
    void SetUp() override;
    void TearDown() override;
    virtual bool conSemillas() const { return true; }
    // True where the code under test fills work tables: on PostgreSQL each
    // test then ends checking that every one it left with rows was analysed.
    virtual bool revisaEstadisticas() const { return false; }

    Database &db() { return m_base->db(); }
    BaseTemporal &base() { return *m_base; }
    // One row of test data: "Tabla (Columna, ...)" and its values, bound.
    void insertar(const char *tablaYColumnas, const QVariantList &valores);

private:
    std::unique_ptr<BaseTemporal> m_base;
};

struct NombreMotorParam
{
    std::string operator()(const ::testing::TestParamInfo<MotorPrueba> &i) const { return nombreMotor(i.param); }
};

// The work tables (this session's temporary ones and the shared "Rpt_"
// ones) that hold rows the planner has no statistics of: filled and never
// analysed. Empty on engines whose plans do not lean on them.
QStringList tablasSinEstadisticas(const Database &db);

// What the engine reads of the stored data: on PostgreSQL the rows its
// scans of the database's tables fetched, on SQLite the pages the
// connection asked of its cache. A statement that finds its rows by index
// reads about as much however many other rows are stored; one that scans a
// table reads them all. -1 where it cannot be known.
qint64 lecturasDelMotor(const Database &db);

// SQLite: the pages of the database files that `f` reads, each counted
// once, however often it asks for it: the connection's page cache is
// emptied first and its misses counted. Look-ups scattered over a large
// index touch many pages of it; the same number of look-ups into a small
// part of it, few. -1 on other engines.
qint64 paginasLeidasEnFrio(const Database &db, const std::function<void()> &f);

// PostgreSQL: the rows and index entries the server has returned so far
// from the tables whose names match one of `tablas` (LIKE patterns, in
// lower case) and from their indexes, this session's pending counts
// flushed first. 0 on other engines.
qint64 filasDevueltas(const Database &db, const QStringList &tablas);

// A connection handed to a child process: its six fields, one a line, and
// the same fields read back from the first six lines in the child.
QStringList lineasDeConexion(const ParametrosConexion &p);
ParametrosConexion conexionDeLineas(const QStringList &lineas);

// The whole content of a file; empty when it cannot be read.
QByteArray leerArchivo(const QString &ruta);

// Test-owned odbc.ini and odbcinst.ini in folder, with one data source named
// dsn for the given PostgreSQL database; sets ODBCSYSINI and ODBCINI.
void prepararOdbc(const QString &carpeta, const QString &dsn, const QString &baseDatos);

} // namespace norvane::prueba

// Runs every TEST_P of Suite on SQLite and on PostgreSQL.
#define NORVANE_EN_AMBOS_MOTORES(Suite)                                                                         \
    INSTANTIATE_TEST_SUITE_P(Motores, Suite,                                                                   \
                             ::testing::Values(::norvane::prueba::MotorPrueba::SQLite,                        \
                                               ::norvane::prueba::MotorPrueba::PostgreSQL),                   \
                             ::norvane::prueba::NombreMotorParam())
