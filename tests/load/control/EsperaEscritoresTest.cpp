/*
 * Checks that a load's write, when another connection holds the lock it needs, logs one wait line
 * naming the write and then finishes. OtroEscritor plays the other workstation: its thread takes
 * the lock, keeps it past the first wait and commits. The first test walks a table of cases, where
 * data are prepared, a step runs on the fixture's connection while the lock is held, and the
 * stored result is compared. The other two tests cover statistics on a closed connection and the
 * start of a run. Data must be prepared before the lock is taken, and the monitor is reset per
 * case so that the log holds just that case's lines.
 */
#include "BaseCargue.h"

#include "db/Numeracion.h"
#include "db/TransaccionEscritura.h"
#include "load/checks/Calidad.h"
#include "load/checks/EstadisticasCalidad.h"
#include "load/control/CierreCargue.h"
#include "load/control/Remision.h"

#include <QElapsedTimer>
#include <QThread>
#include <atomic>
#include <functional>
#include <optional>
#include <thread>

using namespace norvane;
using namespace norvane::prueba;

namespace {

const QString kIps = QStringLiteral("050010000101");
// The key is the provider code 050010000101 followed by the set's digits 000123, so the rows and
// contexts built below must use matching parts.
const QString kClave = QStringLiteral("050010000101000123");
const QString kClaveV = kClave + u'V';

// Another workstation writing: a second connection that holds the write
// lock (SQLite) or an exclusive lock on one table (PostgreSQL) for a while
// longer than the short wait, then commits.
class OtroEscritor
{
public:
    // Returns once the thread holds the lock or has failed to open its connection, so a caller has
    // to assert abierta() before relying on the lock.
    OtroEscritor(BaseTemporal &base, const QString &tabla)
    {
        // Started in the body because m_hilo is declared before the flags the thread writes;
        // started from the initialiser list, it could run before they exist. The connection is
        // opened inside the thread because a Qt SQL connection belongs to the thread that creates
        // it.
        m_hilo = std::thread([this, &base, tabla] {
            auto ap = Database::abrir(base.parametros());
            if (!ap.db) {
                // Set on failure too, or the constructor would wait forever; m_abierta stays false
                // to tell the two outcomes apart.
                m_tomada = true;
                return;
            }
            if (ap.db->producto() == Producto::SQLite) {
                // Takes the write lock at once instead of at the first write. It covers the whole
                // database, so tabla plays no part on SQLite.
                ap.db->ejecutar(QStringLiteral("BEGIN IMMEDIATE"));
            } else {
                ap.db->qsql().transaction();
                // A PostgreSQL table lock lasts until the transaction ends, hence transaction()
                // first. This mode blocks writers of the table but still lets plain SELECTs
                // through.
                ap.db->ejecutar(QStringLiteral("LOCK TABLE ") + tabla + QStringLiteral(" IN EXCLUSIVE MODE"));
            }
            // Set before m_tomada, so that abierta() already has its final value when the
            // constructor stops waiting.
            m_abierta = true;
            m_tomada = true;
            // One second more than the first wait, so a blocked step has to outlast that wait and
            // go on waiting.
            QThread::msleep(TransaccionEscritura::kPrimeraEspera + 1000);
            // Started before the commit, since the commit may release the waiting step at once and
            // the test then reads this timer.
            m_liberada.start();
            ap.db->qsql().commit();
        });
        while (!m_tomada)
            QThread::msleep(10);
    }
    ~OtroEscritor() { terminar(); }
    // Can be called twice: the test joins early, and the destructor finds nothing left to join.
    // Without the join, destroying a running std::thread would end the process, for example when
    // an ASSERT leaves the test early.
    void terminar()
    {
        if (m_hilo.joinable())
            m_hilo.join();
    }
    bool abierta() const { return m_abierta; }
    // Milliseconds since the lock was given back.
    qint64 desdeLiberada() const { return m_liberada.elapsed(); }

private:
    std::thread m_hilo;
    std::atomic<bool> m_tomada = false;
    std::atomic<bool> m_abierta = false;
    QElapsedTimer m_liberada;
};

class EsperaEscritores : public PruebaCargue
{
protected:
    // The step-log lines that say the load waits for another writer.
    QStringList lineasEspera() const
    {
        // Returns the lines themselves instead of a count, so one comparison checks both the
        // wording and that the wait was said once.
        QStringList l;
        for (const QString &linea : pasos().split(u'\n'))
            if (linea.contains(QStringLiteral("Esperando la base de datos")))
                l << linea;
        return l;
    }
};

// Each write of a load outside its data files, run while another connection
// holds what it needs: it says once that it waits and for what, waits, and
// is done once the other lets go.
TEST_P(EsperaEscritores, CadaEscrituraDiceQueEsperaYTermina)
{
    struct Caso
    {
        const char *nombre;     // what the wait line names
        const char *tabla;      // what the other writer locks on PostgreSQL
        ParametrosCarga parametros;
        // The three functions run at different moments: preparar before the lock is taken, paso
        // while it is held, hecho after the other thread has been joined.
        std::function<void()> preparar;
        std::function<void(LoadContext &)> paso;
        std::function<QString()> hecho; // what the step left
        QString esperado;
    };
    // Gives the value as text, so states and counts compare with esperado in the same way.
    const auto escalar = [this](const char *sql, const QVariantList &v = {}) {
        return db().escalar(QString::fromUtf8(sql), v).toString();
    };
    const auto recepcion = [this](const QString &remision) {
        insertar("Rips_Remision (Remision, Cod_Remision, Cod_Ips, Fecha_Reporte, Estado)",
                 {remision, QStringLiteral("000123"), kIps, fecha(2008, 5, 1), QStringLiteral("PV")});
    };
    const auto remisionDelConjunto = [](LoadContext &ctx) {
        // Same key, provider and date as the rows that the cases insert; the steps find their rows
        // through these fields.
        ctx.ClaveRemision = kClave;
        ctx.CodInstitucion = kIps;
        ctx.CodRemision = QStringLiteral("000123");
        ctx.FechaReporte = QDate(2008, 5, 1);
        ctx.ResultadoCargue = QStringLiteral("OK");
    };
    // Rows of validate-only runs of the operator, stored after `desde`.
    const auto filasValidacion = [this](const QString &remision) {
        // A day ahead of the server's clock, so the rows count as later than a run that starts
        // now.
        const QVariant ahora = db().dialecto().valorFechaHora(db().FechaServidor()->addDays(1));
        insertar("Rips_Usuario (Remision, Tipo_Documento, Num_Documento, Tipo_RIPS, Cod_Usuario, Fecha_Sistema)",
                 {remision, QStringLiteral("CC"), QStringLiteral("1"), QStringLiteral("V"), QStringLiteral("OPER1"), ahora});
        insertar("Rips_Servicios_Facturados (Remision, Cod_IPS, Num_Factura, Tipo_RIPS, Cod_Usuario, Fecha_Sistema)",
                 {remision, kIps, QStringLiteral("F1"), QStringLiteral("V"), QStringLiteral("OPER1"), ahora});
    };
    const auto filasV = [this] {
        // Adds up both tables, so an expected 0 proves that neither kept a validation row,
        // whichever of the two was locked.
        return QString::number(
            db().escalar(QStringLiteral("SELECT COUNT(*) FROM Rips_Usuario WHERE Tipo_RIPS = 'V'")).toLongLong() +
            db().escalar(QStringLiteral("SELECT COUNT(*) FROM Rips_Servicios_Facturados WHERE Tipo_RIPS = 'V'"))
                .toLongLong());
    };

    const Caso casos[] = {
        {"estado de la remisión prevalidada", "Rips_Remision", parametros(),
         [&] { recepcion(kClaveV); },
         [&](LoadContext &ctx) {
             remisionDelConjunto(ctx);
             // The context carries kClave, yet the row waiting is the one under kClaveV; with the
             // result OK its state goes from PV to OV.
             RegistraRipsPrevalidado(ctx);
         },
         [&] { return escalar("SELECT Estado FROM Rips_Remision WHERE Remision = ?", {kClaveV}); },
         QStringLiteral("OV")},
        // The contract month first, then the reception row, each on its own.
        {"estado del mes contratado", "Rips_Remision_Control", parametros(3, QStringLiteral("C")),
         [&] {
             recepcion(kClave);
             insertar("Rips_Remision_Control (Cod_IPS, Periodo, Remision, Estado)",
                      {kIps, fecha(2008, 5, 1), kClave, QStringLiteral("RC")});
         },
         [&](LoadContext &ctx) {
             remisionDelConjunto(ctx);
             // The lock holds back the write to the contract month. By the time the reception row
             // is written the other writer has gone, so there is still one wait line. RC becomes
             // PR and PV becomes OK, read back as PR/OK.
             RegistraRipsEstado(ctx);
         },
         [&]() -> QString {
             return escalar("SELECT Estado FROM Rips_Remision_Control WHERE Remision = ?", {kClave}) + u'/' +
                    escalar("SELECT Estado FROM Rips_Remision WHERE Remision = ?", {kClave});
         },
         QStringLiteral("PR/OK")},
        {"borrado de los registros de validación", "Rips_Usuario", parametros(0),
         [&] { filasValidacion(kClave); }, [](LoadContext &ctx) { EliminaTemporales(ctx); }, filasV,
         QStringLiteral("0")},
        {"borrado de los registros de validación", "Rips_Servicios_Facturados", parametros(),
         [&] { filasValidacion(kClave); },
         [](LoadContext &ctx) { EliminaRestosValidacion(ctx, {kClave}); }, filasV, QStringLiteral("0")},
        // A contracted set without reception: its results alone.
        {"resultados del archivo", "Rips_Remision_Archivos", parametros(3, QStringLiteral("C")),
         [&] {
             insertar("Rips_Remision_Archivos (Remision, Cod_Remision, Cod_Tabla)",
                      {kClave, QStringLiteral("000123"), QStringLiteral("AC")});
         },
         [](LoadContext &ctx) {
             ctx.CodInstitucion = kIps;
             // Five read, of which three stored and two rejected; the last two come back as 3/2.
             ctx.monitor.fijarContador(MonitorProceso::Leidos, 5);
             ctx.monitor.fijarContador(MonitorProceso::Insertados, 3);
             ctx.monitor.fijarContador(MonitorProceso::Rechazados, 2);
             QString clave = kClave;
             RegistraStatErr(ctx, TipoArchivo::AC, clave, 5);
         },
         [&]() -> QString {
             return escalar("SELECT Registros_Buenos FROM Rips_Remision_Archivos WHERE Remision = ?", {kClave}) +
                    u'/' +
                    escalar("SELECT Registros_Rechazados FROM Rips_Remision_Archivos WHERE Remision = ?", {kClave});
         },
         QStringLiteral("3/2")},
        {"estadísticas de calidad", "Rips_Calidad", parametros(), [&] { recepcion(kClaveV); },
         [](LoadContext &ctx) {
             ctx.CodInstitucion = kIps;
             QString clave = kClave;
             // The key is handed over without the V, but the rows are expected under kClaveV, one
             // for each quality variable of the AC file.
             RegistraStatErr(ctx, TipoArchivo::AC, clave, 5);
         },
         [&] {
             return escalar("SELECT COUNT(*) FROM Rips_Calidad WHERE Remision_Calidad = ?", {kClaveV});
         },
         QString::number(variablesArchivo(TipoArchivo::AC).size())},
        // The load's end: rows it stored, read by key, get their statistics.
        {"estadísticas de las tablas", "Rips_Calidad", parametros(),
         [&] {
             insertar("Rips_Calidad (Remision_Calidad, Cod_IPS, Cod_Tabla, Cod_Variable, Total_Validos)",
                      {kClave, kIps, QStringLiteral("AC"), QStringLiteral("001"), 5});
             // The value is thrown away; the read by key is itself part of the preparation.
             escalar("SELECT Total_Validos FROM Rips_Calidad WHERE Remision_Calidad = ? AND Cod_Tabla = 'AC'", {kClave});
         },
         [](LoadContext &ctx) { AnalizaTablasCargadas(ctx); },
         [&] {
             // Each engine keeps its statistics in its own catalogue: pg_stats has one row per
             // analysed column, sqlite_stat1 one per index. Either way one row is expected.
             return escalar(db().producto() == Producto::PostgreSQL
                                ? "SELECT COUNT(*) FROM pg_stats WHERE schemaname = current_schema() "
                                  "AND tablename = 'rips_calidad' AND attname = 'remision_calidad'"
                                : "SELECT COUNT(*) FROM sqlite_stat1 WHERE tbl = 'Rips_Calidad' "
                                  "AND idx = 'IX_Rips_Calidad_Remision'");
         },
         QStringLiteral("1")},
    };

    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        SCOPED_TRACE(c.tabla);
        // The cases share one database and reuse the same keys, so rows left by one would spoil
        // the inserts or counts of the next.
        for (const char *t : {"Rips_Remision", "Rips_Remision_Control", "Rips_Remision_Archivos", "Rips_Usuario",
                              "Rips_Servicios_Facturados", "Rips_Calidad"})
            db().ejecutar(QStringLiteral("DELETE FROM ") + QLatin1String(t));
        monitor.reiniciar();
        // Has to come before the other writer starts, or the preparation itself would run into the
        // lock.
        c.preparar();
        LoadContext ctx(LoadVariant::General(), c.parametros, &db(), monitor);
        OtroEscritor otro(base(), QString::fromUtf8(c.tabla));
        ASSERT_TRUE(otro.abierta());
        c.paso(ctx);
        // The step ended only after the other writer let go.
        EXPECT_LT(otro.desdeLiberada(), 60000);
        // Joins the thread, so its connection has finished before the results are read.
        otro.terminar();
        // Comparing the whole list fails on a missing line, a repeated one or one that names
        // another write.
        EXPECT_EQ(lineasEspera(), QStringList{kMsgEsperaEscritura + QStringLiteral(" (") +
                                              QString::fromUtf8(c.nombre) + u')'})
            << pasos().toStdString();
        EXPECT_FALSE(pasos().contains(QStringLiteral("Error"))) << pasos().toStdString();
        EXPECT_EQ(c.hecho(), c.esperado);
    }
}

// Statistics the load's end cannot take (here its connection is gone) are
// left for the next load: the data are stored, and no error line says
// otherwise.
TEST_P(EsperaEscritores, EstadisticasQueNoSeTomanQuedanParaElSiguienteCargue)
{
    // A connection of its own, so closing it leaves the fixture's intact. It is declared before
    // ctx, which holds a plain pointer to it, and so outlives it.
    auto ap = Database::abrir(base().parametros());
    ASSERT_TRUE(ap.db);
    ap.db->qsql().close();
    monitor.reiniciar();
    LoadContext ctx(LoadVariant::General(), parametros(), ap.db.get(), monitor);
    AnalizaTablasCargadas(ctx);
    EXPECT_FALSE(pasos().contains(QStringLiteral("Error"))) << pasos().toStdString();
}

// The start of a run: the load's number, then, once the remission is held,
// the operator's earlier rejections, each said when it is the one that waits.
TEST_P(EsperaEscritores, InicioDelCargueDiceQueEspera)
{
    CarpetaEnvio envio;
    const QString control = copiarConjunto(QStringLiteral("ips"), QStringLiteral("CT000123.txt"), envio);
    const struct
    {
        const char *nombre;
        const char *tabla;
        bool masivo; // a mass load keeps the earlier rejections
    } casos[] = {
        {"rechazos anteriores del operador", "Rpt_Rechazos", false},
        {"numeración del cargue", "Numeracion", true},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nombre);
        monitor.reiniciar();
        // With an empty table the next number must be kPrimeraSesionCargue, so the previous one is
        // taken as one less; otherwise it is the stored counter. The check at the end can then ask
        // for antes + 1 in both cases.
        const qint64 antes = db().escalar(QStringLiteral("SELECT COUNT(*) FROM Numeracion")).toLongLong() == 0
                                 ? kPrimeraSesionCargue - 1
                                 : db().escalar(QStringLiteral("SELECT Ultimo FROM Numeracion WHERE Nombre = ?"),
                                                {kContadorSesionCargue})
                                       .toLongLong();
        CargueRips carga(db(), monitor, parametros(1, QStringLiteral("G"), c.masivo));
        // The earlier rejections go when the load of the control file holds
        // its remission.
        std::optional<OtroEscritor> otro;
        // When the lock starts decides which write waits. A mass load is locked before iniciar,
        // which takes the number. The other case is locked after it, because on SQLite the lock
        // covers the whole database and the number would wait instead.
        if (c.masivo)
            otro.emplace(base(), QString::fromUtf8(c.tabla));
        QString error;
        EXPECT_TRUE(carga.iniciar(&error)) << error.toStdString();
        if (!c.masivo) {
            otro.emplace(base(), QString::fromUtf8(c.tabla));
            carga.Cargue(control);
        }
        ASSERT_TRUE(otro->abierta());
        otro->terminar();
        EXPECT_EQ(lineasEspera(), QStringList{kMsgEsperaEscritura + QStringLiteral(" (") +
                                              QString::fromUtf8(c.nombre) + u')'})
            << pasos().toStdString();
        EXPECT_FALSE(pasos().contains(QStringLiteral("Error"))) << pasos().toStdString();
        // Waiting must neither skip a number nor take two: the counter moves by exactly one.
        EXPECT_EQ(db().escalar(QStringLiteral("SELECT Ultimo FROM Numeracion WHERE Nombre = ?"), {kContadorSesionCargue})
                      .toLongLong(),
                  antes + 1);
    }
}

NORVANE_EN_AMBOS_MOTORES(EsperaEscritores);

} // namespace
