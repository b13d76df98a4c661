#include "PruebaAlmacen.h"

#include "db/CopiaPostgres.h"

#include "load/checks/ChequeoRegistro.h"
#include "load/checks/Chequeos.h"
#include "load/checks/GrillaRechazos.h"
#include "load/checks/RechazosIndividual.h"
#include "load/storage/AlmacenRegistros.h"

#include <gtest/gtest.h>

#include <QThread>
#include <atomic>
#include <thread>

using namespace norvane;
using namespace norvane::prueba;

namespace {

const QString kLinea = u"F0001,050010000101,CC,1020304050,16/03/2008,,890201,10,13,J069,,,,1,25000,0,25000"_qs;

// The user look-up of the checks runs a statement the database refuses,
// as a lost table would.
class PersonaQueFalla : public AlmacenEnMemoria
{
public:
    explicit PersonaQueFalla(const Database &db) : m_db(db) { facturas.insert(u"F0001|050010000101"_qs); }
    std::optional<PersonaAlmacenada> persona(QStringView, QStringView, QStringView) override
    {
        m_db.ejecutar(u"SELECT Edad FROM Tabla_Que_No_Existe"_qs);
        return std::nullopt;
    }

private:
    const Database &m_db;
};

class Transacciones : public PruebaAlmacen
{
};

// A validator whose statement fails refuses its record; the record's
// rejection rows and the next records of the file are stored all the same,
// also where a failed statement spoils the open transaction.
TEST_P(Transacciones, FalloDeUnValidadorNoEstropeaElArchivo)
{
    LoadContext &ctx = contexto();
    ContextoPrueba::llenarCodigos(ctx.codigos);
    ctx.matrizCodIps.cargar(u"050010000101"_qs, u"050010000101"_qs);
    ctx.usarAlmacen(std::make_unique<PersonaQueFalla>(db()));
    ctx.MatrizControl << EntradaControl{u"050010000101"_qs, u"AC"_qs, u"AC000123.txt"_qs, u"2"_qs, u"31/05/2008"_qs};
    GrillasRechazos grillas;
    TablaRechazos tabla(db());
    RechazosIndividual sumidero(grillas, &tabla);
    ctx.rechazos = &sumidero;

    AlmacenRegistros almacen(ctx);
    almacen.iniciarArchivo();
    almacen.iniciarRegistro();
    const ResultadoRegistro r = CheckRips(ctx, kCheckRipsAC, kLinea, 1, kRemIps);
    EXPECT_FALSE(r.aceptado);
    almacen.terminarRegistro();

    almacen.iniciarRegistro();
    ResultadoRegistro otro = resultadoDe(TipoArchivo::AC, Estructura::IPS, 17, kLinea, kRemIps, 2);
    EXPECT_EQ(almacen.AdicionaAceptados(otro), Almacenamiento::Insertado) << monitor.textoPasos().toStdString();
    almacen.terminarRegistro();
    almacen.terminarArchivo();

    EXPECT_EQ(contar(u"Rips_Consulta"_qs), 1);
    EXPECT_GE(db().escalar(u"SELECT COUNT(*) FROM Rpt_Rechazos WHERE Num_Linea = 1"_qs).toInt(), 1);
    EXPECT_TRUE(monitor.textoProceso().isEmpty()) << monitor.textoProceso().toStdString();
    EXPECT_FALSE(ctx.recuperarTrasErrorBD);
}

ResultadoRegistro procedimiento(int i)
{
    return resultadoDe(TipoArchivo::AP, Estructura::IPS, 15,
                       QStringLiteral("F%1,IPS1,CC,1,16/03/2008,,902210,1,1,1,A09,,,1,100").arg(i), kRemIps, i);
}

// A data file is stored whole or not at all: another connection sees none
// of its rows before its end, and a file left unfinished (a crash of the
// run) keeps none.
TEST_P(Transacciones, UnArchivoEnteroONada)
{
    LoadContext &ctx = contexto();
    auto otra = Database::abrir(base().parametros());
    ASSERT_TRUE(otra.db);
    auto visibles = [&] { return otra.db->escalar(u"SELECT COUNT(*) FROM Rips_Procedimiento"_qs).toInt(); };
    {
        AlmacenRegistros almacen(ctx);
        almacen.iniciarArchivo();
        for (int i = 1; i <= 3; ++i) {
            almacen.iniciarRegistro();
            almacen.AdicionaAceptados(procedimiento(i));
            almacen.terminarRegistro();
            EXPECT_EQ(visibles(), 0);
        }
    }
    EXPECT_EQ(visibles(), 0);

    AlmacenRegistros almacen(ctx);
    almacen.iniciarArchivo();
    for (int i = 1; i <= 3; ++i) {
        almacen.iniciarRegistro();
        EXPECT_EQ(almacen.AdicionaAceptados(procedimiento(i)), Almacenamiento::Insertado);
        almacen.terminarRegistro();
    }
    EXPECT_EQ(visibles(), 0);
    almacen.terminarArchivo();
    EXPECT_EQ(visibles(), 3);
}

// Another workstation holding the database: the file waits for it, says so
// in the step log, and then stores everything.
TEST_P(Transacciones, EsperaAOtroEscritor)
{
    if (db().dialecto().iniciarTransaccionEscritura().isEmpty())
        GTEST_SKIP() << "los escritores de este motor no se bloquean entre sí al insertar";
    LoadContext &ctx = contexto();
    std::atomic<bool> tomada = false;
    std::thread otro([&] {
        auto ap = Database::abrir(base().parametros());
        ASSERT_TRUE(ap.db);
        ap.db->ejecutar(u"BEGIN IMMEDIATE"_qs);
        ap.db->ejecutar(u"DELETE FROM Rips_Procedimiento"_qs);
        tomada = true;
        QThread::msleep(TransaccionArchivo::kPrimeraEspera + 1000);
        ap.db->ejecutar(u"COMMIT"_qs);
    });
    while (!tomada)
        QThread::msleep(10);
    AlmacenRegistros almacen(ctx);
    almacen.iniciarArchivo();
    almacen.iniciarRegistro();
    EXPECT_EQ(almacen.AdicionaAceptados(procedimiento(1)), Almacenamiento::Insertado);
    almacen.terminarRegistro();
    almacen.terminarArchivo();
    otro.join();
    EXPECT_EQ(contar(u"Rips_Procedimiento"_qs), 1);
    EXPECT_TRUE(monitor.textoPasos().contains(u"Esperando la base de datos…"_qs)) << monitor.textoPasos().toStdString();
    EXPECT_EQ(monitor.contador(MonitorProceso::Rechazados), 0);
}

// A lost connection is no record's fault: nothing is rejected, the file
// throws and keeps none of its rows; also when it is lost while the server
// stores a batch sent without waiting (a slow trigger keeps it there).
TEST_P(Transacciones, ConexionPerdidaNoRechazaRegistros)
{
    if (db().producto() != Producto::PostgreSQL)
        GTEST_SKIP() << "sin servidor que cierre la conexión";
    db().ejecutar(u"CREATE FUNCTION prueba_lenta() RETURNS trigger LANGUAGE plpgsql AS "
                  "$$ BEGIN PERFORM pg_sleep(2); RETURN NULL; END $$"_qs);
    db().ejecutar(u"CREATE TRIGGER prueba_lenta AFTER INSERT ON Rips_Procedimiento "
                  "FOR EACH STATEMENT EXECUTE FUNCTION prueba_lenta()"_qs);
    for (const int antes : {1, 2000}) {
        SCOPED_TRACE(antes);
        monitor.reiniciarContadores();
        auto ap = Database::abrir(base().parametros());
        ASSERT_TRUE(ap.db);
        const QVariant pid = ap.db->escalar(u"SELECT pg_backend_pid()"_qs);
        LoadContext ctx(LoadVariant::General(), parametros(), ap.db.get(), monitor);
        AlmacenRegistros almacen(ctx);
        const qint64 sinEspera = CopiaPostgres::lotesSinEspera();
        almacen.iniciarArchivo();
        for (int i = 1; i <= antes; ++i) {
            almacen.iniciarRegistro();
            EXPECT_EQ(almacen.AdicionaAceptados(procedimiento(i)), Almacenamiento::Insertado);
            almacen.terminarRegistro();
        }
        if (CopiaPostgres::disponible())
            EXPECT_EQ(CopiaPostgres::lotesSinEspera() - sinEspera, antes > 1 ? 1 : 0);
        db().escalar(u"SELECT pg_terminate_backend(?)"_qs, {pid});
        QThread::msleep(200);
        EXPECT_THROW(
            {
                almacen.iniciarRegistro();
                almacen.AdicionaAceptados(procedimiento(antes + 1));
                almacen.terminarRegistro();
                // In batches the failure shows when the rows are written.
                almacen.terminarArchivo();
            },
            FallaArchivo);
        almacen.abandonarArchivo();
        EXPECT_EQ(monitor.contador(MonitorProceso::Rechazados), 0);
        EXPECT_EQ(contar(u"Rips_Procedimiento"_qs), 0);
    }
}

NORVANE_EN_AMBOS_MOTORES(Transacciones);

} // namespace
