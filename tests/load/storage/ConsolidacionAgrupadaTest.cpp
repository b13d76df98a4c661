#include "PruebaAlmacen.h"

#include "db/TransaccionEscritura.h"
#include "load/storage/ConsolidacionAgrupada.h"

#include <QThread>
#include <atomic>
#include <thread>

#include <gtest/gtest.h>

using namespace norvane;
using namespace norvane::prueba;

namespace {

const QString kOtra = u"050010000101000999"_qs;

class Agrupadas : public PruebaAlmacen
{
protected:
    // One stored grouped description; `dias` back from today for its
    // Fecha_Sistema.
    void fila(const QString &remision, const QString &concepto, double valorUnitario,
              const QString &operador = u"ADMIN"_qs, const QString &verificacion = u"N"_qs, int dias = 0,
              const QString &letra = u"G"_qs)
    {
        const QDateTime sistema = db().FechaServidor()->addDays(-dias);
        db().ejecutar(u"INSERT INTO Rips_Descripcion_Agrupada (Remision, Origen_Rips, Num_Factura, Cod_IPS, "
                      "Cod_Concepto, Cantidad, Valor_Unitario, Valor_Total_Concepto, Fecha_Sistema, Cod_Usuario, "
                      "Aceptado, Tipo_RIPS, Fecha_Factura, Verificacion) "
                      "VALUES (?, 'I', 'F1', '050010000101', ?, 2, ?, ?, ?, ?, 0, ?, ?, ?)"_qs,
                      {remision, concepto, valorUnitario, valorUnitario * 2, db().dialecto().valorFechaHora(sistema),
                       operador, letra, db().dialecto().valorFecha(QDate(2008, 3, 1)), verificacion});
    }

    // Remission, concept, unit value, operator, mark and how many rows of each.
    QStringList contenido()
    {
        QStringList l;
        SqlQuery q(db(), u"SELECT Remision, Cod_Concepto, Valor_Unitario, Cod_Usuario, Verificacion, Tipo_RIPS, "
                         "COUNT(*) FROM Rips_Descripcion_Agrupada GROUP BY Remision, Cod_Concepto, Valor_Unitario, "
                         "Cod_Usuario, Verificacion, Tipo_RIPS ORDER BY 1, 2, 3, 4, 5, 6"_qs);
        q.exec();
        while (q.next())
            l << QStringLiteral("%1 %2 %3 %4 %5 %6 x%7")
                     .arg(q.value(0).toString().right(3), q.value(1).toString(), textoNumero(q.value(2).toDouble()),
                          q.value(3).toString(), q.value(4).toString(), q.value(5).toString(), q.value(6).toString());
        return l;
    }
};

// Each repeated line stays once; nothing of another remission, another
// operator, another value, another mark or an earlier year is touched.
TEST_P(Agrupadas, FusionaSoloLoQueDebe)
{
    for (int copia = 0; copia < 3; ++copia)
        fila(kRemIps, u"01"_qs, 100);
    fila(kRemIps, u"02"_qs, 50);
    fila(kRemIps, u"02"_qs, 50);
    fila(kRemIps, u"02"_qs, 60);                           // same six-column key, another value
    fila(kRemIps, u"03"_qs, 10, u"OTRO"_qs);               // another operator's copy
    fila(kRemIps, u"03"_qs, 10);
    fila(kRemIps, u"04"_qs, 10, u"ADMIN"_qs, u"U"_qs);     // not marked 'N'
    fila(kRemIps, u"04"_qs, 10, u"ADMIN"_qs, u"U"_qs);
    fila(kRemIps, u"05"_qs, 10, u"ADMIN"_qs, u"N"_qs, 400); // stored in an earlier year
    fila(kRemIps, u"05"_qs, 10, u"ADMIN"_qs, u"N"_qs, 400);
    fila(kRemIps, u"06"_qs, 10, u"ADMIN"_qs, u"N"_qs, 0, u"C"_qs); // another letter
    fila(kRemIps, u"06"_qs, 10);
    fila(kOtra, u"01"_qs, 100); // another remission
    fila(kOtra, u"01"_qs, 100);

    LoadContext &ctx = contexto();
    const ResultadoConsolidacion r = ConstruyeRipsAgrupado(ctx, {kRemIps});
    EXPECT_TRUE(r.ok) << monitor.textoPasos().toStdString();
    EXPECT_EQ(r.grupos, 2);
    EXPECT_EQ(r.retiradas, 5);
    const bool mismoAnio = db().FechaServidor()->addDays(-400).date().year() < db().FechaServidor()->date().year();
    ASSERT_TRUE(mismoAnio);
    EXPECT_EQ(contenido(), (QStringList{
                               u"123 01 100 ADMIN N G x1"_qs,
                               u"123 02 50 ADMIN N G x1"_qs,
                               u"123 02 60 ADMIN N G x1"_qs,
                               u"123 03 10 ADMIN N G x1"_qs,
                               u"123 03 10 OTRO N G x1"_qs,
                               u"123 04 10 ADMIN U G x2"_qs,
                               u"123 05 10 ADMIN N G x2"_qs,
                               u"123 06 10 ADMIN N C x1"_qs,
                               u"123 06 10 ADMIN N G x1"_qs,
                               u"999 01 100 ADMIN N G x2"_qs,
                           }));
    // The removed rows wait in the operator's table, with their group's count.
    EXPECT_EQ(db().escalar(u"SELECT SUM(Total_Duplicates) FROM Tmp_RipsDesAgrupada_Del_ADMIN"_qs).toInt(), 13);
    // The kept row has the dates of the group.
    EXPECT_EQ(db().dialecto().leerFecha(db().escalar(
                  u"SELECT Fecha_Factura FROM Rips_Descripcion_Agrupada WHERE Cod_Concepto = '01' AND Remision = ?"_qs,
                  {kRemIps})),
              QDate(2008, 3, 1));

    // A second run finds nothing more and rebuilds the operator's table empty.
    const ResultadoConsolidacion otra = ConstruyeRipsAgrupado(ctx, {kRemIps});
    EXPECT_TRUE(otra.ok);
    EXPECT_EQ(otra.grupos, 0);
    EXPECT_EQ(contar(u"Tmp_RipsDesAgrupada_Del_ADMIN"_qs), 0);
    EXPECT_TRUE(monitor.textoPasos().isEmpty());
}

// Only the rows of the load's own remissions are read, however many other
// remissions are stored.
TEST_P(Agrupadas, LeeSoloSusRemisiones)
{
    const auto unir = [&](const QString &remision) {
        fila(remision, u"01"_qs, 100);
        fila(remision, u"01"_qs, 100);
        const qint64 antes = lecturasDelMotor(db());
        EXPECT_EQ(ConstruyeRipsAgrupado(contexto(), {remision}).grupos, 1);
        return lecturasDelMotor(db()) - antes;
    };
    const qint64 sola = unir(kRemIps);
    ASSERT_GE(sola, 0);
    db().ejecutar(u"WITH RECURSIVE N (I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < 5000) "
                  "INSERT INTO Rips_Descripcion_Agrupada (Remision, Origen_Rips, Num_Factura, Cod_IPS, Cod_Concepto, "
                  "Cantidad, Valor_Unitario, Valor_Total_Concepto, Fecha_Sistema, Cod_Usuario, Aceptado, Tipo_RIPS, "
                  "Verificacion) SELECT '050010009' || I, 'I', 'F1', '050010000101', '01', 2, 100, 200, ?, 'ADMIN', 0, "
                  "'G', 'N' FROM N"_qs,
                  {db().dialecto().valorFechaHora(*db().FechaServidor())});
    const qint64 conOtras = unir(kOtra);
    EXPECT_LT(conOtras - sola, 100) << sola << " -> " << conOtras;
}

// A load's remission is a key the statistics never saw (they were taken
// at the end of an earlier load): the clean-up still reads the remission's
// rows a few times, never once for each of its groups or rows (PostgreSQL:
// the rows and index entries the server returns; a plan that runs the
// grouping again for each row reads them from memory, and the statement
// time-out, far above what the rows need, ends it).
TEST_P(Agrupadas, TrabajoAcotadoPorLasFilasDeLaRemision)
{
    const auto filas = [&](const QString &remision, int n, int porGrupo) {
        db().ejecutar(u"WITH RECURSIVE N (I) AS (SELECT 0 UNION ALL SELECT I + 1 FROM N WHERE I < ?) "
                      "INSERT INTO Rips_Descripcion_Agrupada (Remision, Origen_Rips, Num_Factura, Cod_IPS, "
                      "Cod_Concepto, Cantidad, Valor_Unitario, Valor_Total_Concepto, Fecha_Sistema, Cod_Usuario, "
                      "Aceptado, Tipo_RIPS, Fecha_Factura, Verificacion) SELECT ?, 'I', 'F' || (I / (14 * ?)), "
                      "'050010000101', '0' || (I % 7), 1 + I % 2, 100, 100, ?, 'ADMIN', 0, 'G', ?, 'N' FROM N"_qs,
                      {n - 1, remision, porGrupo, db().dialecto().valorFechaHora(*db().FechaServidor()),
                       db().dialecto().valorFecha(QDate(2008, 3, 1))});
    };
    // The earlier load, and its end.
    filas(kOtra, 2000, 1);
    db().dialecto().analizarTablas(db(), {u"Rips_Descripcion_Agrupada"_qs});
    const int n = 5600;
    filas(kRemIps, n, 2); // each line twice
    const bool postgres = db().producto() == Producto::PostgreSQL;
    const QString esperaAntes = postgres ? db().escalar(u"SHOW statement_timeout"_qs).toString() : QString();
    if (postgres)
        db().escalar(u"SELECT set_config('statement_timeout', '10s', false)"_qs);
    const qint64 antes = filasDevueltas(db(), {u"rips_descripcion_agrupada"_qs});
    const ResultadoConsolidacion r = ConstruyeRipsAgrupado(contexto(), {kRemIps});
    const qint64 devueltas = filasDevueltas(db(), {u"rips_descripcion_agrupada"_qs}) - antes;
    EXPECT_TRUE(r.ok) << monitor.textoPasos().toStdString();
    EXPECT_EQ(r.grupos, n / 2);
    EXPECT_EQ(r.retiradas, n);
    EXPECT_EQ(contar(u"Rips_Descripcion_Agrupada"_qs), 2000 + n / 2);
    if (postgres) {
        EXPECT_LE(devueltas, 6 * n);
        db().escalar(u"SELECT set_config('statement_timeout', ?, false)"_qs, {esperaAntes});
    }
}

// A row with an empty compared column repeats no group; a row of an earlier
// year equal to a group of this year's rows joins it, the group counted by
// this year's rows.
TEST_P(Agrupadas, VaciosYFilasDeOtroAnio)
{
    fila(kRemIps, u"01"_qs, 100);
    fila(kRemIps, u"01"_qs, 100, u"ADMIN"_qs, u"N"_qs, 400);
    fila(kRemIps, u"01"_qs, 100);
    for (int copia = 0; copia < 2; ++copia) {
        fila(kRemIps, u"02"_qs, 100);
        db().ejecutar(u"UPDATE Rips_Descripcion_Agrupada SET Origen_Rips = NULL WHERE Cod_Concepto = '02'"_qs);
    }
    const ResultadoConsolidacion r = ConstruyeRipsAgrupado(contexto(), {kRemIps});
    EXPECT_TRUE(r.ok) << monitor.textoPasos().toStdString();
    EXPECT_EQ(r.grupos, 1);
    EXPECT_EQ(r.retiradas, 3);
    EXPECT_EQ(db().escalar(u"SELECT SUM(Total_Duplicates) FROM Tmp_RipsDesAgrupada_Del_ADMIN"_qs).toInt(), 6);
    EXPECT_EQ(contenido(), (QStringList{u"123 01 100 ADMIN N G x1"_qs, u"123 02 100 ADMIN N G x2"_qs}));
    EXPECT_EQ(db().dialecto().leerFechaHora(db().escalar(
                  u"SELECT Fecha_Sistema FROM Rips_Descripcion_Agrupada WHERE Cod_Concepto = '01'"_qs)).date(),
              db().FechaServidor()->addDays(-400).date());
}

// An operator code that cannot name a table gets no clean-up.
TEST_P(Agrupadas, CodigoDeOperadorNoSeguro)
{
    fila(kRemIps, u"01"_qs, 100, u"A B"_qs);
    fila(kRemIps, u"01"_qs, 100, u"A B"_qs);
    ParametrosCarga p = parametros();
    p.CodUsuarioActual = u"A B;--"_qs;
    LoadContext &ctx = contexto(p);
    EXPECT_FALSE(ConstruyeRipsAgrupado(ctx, {kRemIps}).ok);
    EXPECT_EQ(contar(u"Rips_Descripcion_Agrupada"_qs), 2);
    EXPECT_TRUE(monitor.textoPasos().contains(u"Error En Proceso"_qs));
    EXPECT_TRUE(tablaRetiradosAgrupada(u"ADMIN"_qs) == u"Tmp_RipsDesAgrupada_Del_ADMIN"_qs);
}

// Another workstation writing the same rows: the clean-up waits for it,
// saying so once, and then collapses the repeats, with no error and the
// run not failed.
TEST_P(Agrupadas, EsperaAOtroEscritorYTermina)
{
    fila(kRemIps, u"01"_qs, 100);
    fila(kRemIps, u"01"_qs, 100);
    std::atomic<bool> tomada = false;
    std::thread otro([&] {
        auto ap = Database::abrir(base().parametros());
        ASSERT_TRUE(ap.db);
        ASSERT_TRUE(ap.db->qsql().transaction());
        ap.db->ejecutar(u"UPDATE Rips_Descripcion_Agrupada SET Cantidad = Cantidad WHERE Remision = ?"_qs, {kRemIps});
        tomada = true;
        QThread::msleep(TransaccionEscritura::kPrimeraEspera + 1000);
        ASSERT_TRUE(ap.db->qsql().commit());
    });
    while (!tomada)
        QThread::msleep(10);
    LoadContext &ctx = contexto();
    const ResultadoConsolidacion r = ConstruyeRipsAgrupado(ctx, {kRemIps});
    otro.join();
    EXPECT_TRUE(r.ok) << monitor.textoPasos().toStdString();
    EXPECT_EQ(r.grupos, 1);
    EXPECT_EQ(contenido(), QStringList{u"123 01 100 ADMIN N G x1"_qs});
    EXPECT_FALSE(monitor.textoPasos().contains(u"Error"_qs)) << monitor.textoPasos().toStdString();
    EXPECT_EQ(monitor.textoPasos().count(u"Esperando la base de datos… otro equipo está escribiendo"_qs), 1)
        << monitor.textoPasos().toStdString();
    EXPECT_TRUE(monitor.textoPasos().contains(u"(unión de descripciones agrupadas repetidas)"_qs))
        << monitor.textoPasos().toStdString();
    EXPECT_FALSE(ctx.pasoFallido);
}

// Two workstations of one operator clean up at once: each keeps its own
// table of removed rows, and neither fails on the other's.
TEST_P(Agrupadas, MismoOperadorEnDosEquipos)
{
    // The other workstation: its own connection, in a thread of its own.
    const auto otroEquipo = [this](const QString &remision, std::atomic<int> *listos, int *suma) {
        ResultadoConsolidacion r;
        auto ap = Database::abrir(base().parametros());
        EXPECT_TRUE(ap.db);
        if (!ap.db)
            return r;
        MonitorSinVentanas m;
        LoadContext ctx(LoadVariant::General(), parametros(), ap.db.get(), m);
        if (listos) {
            ++*listos;
            while (*listos < 2)
                std::this_thread::yield();
        }
        r = ConstruyeRipsAgrupado(ctx, {remision});
        EXPECT_TRUE(r.ok) << m.textoPasos().toStdString();
        if (suma)
            *suma = ap.db->escalar(u"SELECT SUM(Total_Duplicates) FROM Tmp_RipsDesAgrupada_Del_ADMIN"_qs).toInt();
        return r;
    };
    for (int copia = 0; copia < 3; ++copia)
        fila(kRemIps, u"01"_qs, 100);
    fila(kOtra, u"01"_qs, 100);
    fila(kOtra, u"01"_qs, 100);
    EXPECT_EQ(ConstruyeRipsAgrupado(contexto(), {kRemIps}).retiradas, 3);
    int sumaOtra = 0;
    ResultadoConsolidacion otra;
    std::thread([&] { otra = otroEquipo(kOtra, nullptr, &sumaOtra); }).join();
    EXPECT_EQ(otra.retiradas, 2);
    EXPECT_EQ(sumaOtra, 4);
    // This workstation's removed rows are still its own.
    EXPECT_EQ(db().escalar(u"SELECT SUM(Total_Duplicates) FROM Tmp_RipsDesAgrupada_Del_ADMIN"_qs).toInt(), 9);

    // At the same time, several rounds: both runs end well every time.
    for (int ronda = 0; ronda < 5; ++ronda) {
        for (int copia = 0; copia < 2; ++copia) {
            fila(kRemIps, u"07"_qs, ronda + 1);
            fila(kOtra, u"07"_qs, ronda + 1);
        }
        std::atomic<int> listos = 0;
        LoadContext &ctx = contexto();
        ResultadoConsolidacion r[2];
        std::thread hilo([&] { r[1] = otroEquipo(kOtra, &listos, nullptr); });
        ++listos;
        while (listos < 2)
            std::this_thread::yield();
        r[0] = ConstruyeRipsAgrupado(ctx, {kRemIps});
        hilo.join();
        for (const ResultadoConsolidacion &x : r) {
            EXPECT_TRUE(x.ok) << monitor.textoPasos().toStdString();
            EXPECT_EQ(x.retiradas, 2);
        }
    }
    EXPECT_EQ(contar(u"Rips_Descripcion_Agrupada"_qs), 12);
}

// A clean-up that cannot run says why in Spanish and fails the run: the
// repeats it leaves must not read as a finished load.
TEST_P(Agrupadas, FallaDeLaBaseFallaLaCorrida)
{
    if (db().producto() != Producto::PostgreSQL)
        GTEST_SKIP() << "sin servidor que cierre la conexión";
    fila(kRemIps, u"01"_qs, 100);
    fila(kRemIps, u"01"_qs, 100);
    auto ap = Database::abrir(base().parametros());
    ASSERT_TRUE(ap.db);
    LoadContext ctx(LoadVariant::General(), parametros(), ap.db.get(), monitor);
    db().escalar(u"SELECT pg_terminate_backend(?)"_qs, {ap.db->escalar(u"SELECT pg_backend_pid()"_qs)});
    QThread::msleep(200);
    EXPECT_FALSE(ConstruyeRipsAgrupado(ctx, {kRemIps}).ok);
    EXPECT_TRUE(ctx.pasoFallido);
    EXPECT_TRUE(monitor.textoPasos().contains(u"no se unieron las descripciones agrupadas repetidas: se perdió la "
                                              "conexión con la base de datos"_qs))
        << monitor.textoPasos().toStdString();
    EXPECT_EQ(contar(u"Rips_Descripcion_Agrupada"_qs), 2);
}

NORVANE_EN_AMBOS_MOTORES(Agrupadas);

} // namespace
