#include "../control/BaseCargue.h"
#include "load/readers/LectorDatos.h"

using namespace norvane;
using namespace norvane::prueba;

namespace {

class LectorDatos : public PruebaCargue
{
protected:
    // The data files named in the step log, in the order they were read.
    QStringList leidos() const
    {
        QStringList l;
        for (const QString &linea : pasos().split(u'\n'))
            if (linea.startsWith(QLatin1String("Verificando ")) && !linea.startsWith(QLatin1String("Verificando archivo de control")))
                l << linea.right(12);
        return l;
    }
    QString control(const QString &codigo, const QStringList &archivos, const QStringList &faltan = {})
    {
        QStringList lineas;
        for (const QString &a : archivos) {
            if (!faltan.contains(a))
                envio.escribir(a + QStringLiteral(".txt"), {});
            lineas << codigo + QStringLiteral(",31/05/2008,") + a + QStringLiteral(",0");
        }
        return envio.escribir(QStringLiteral("CT000999.txt"), lineas);
    }

    CarpetaEnvio envio;
};

TEST_P(LectorDatos, OrdenDeLecturaPorEstructura)
{
    cargar(control(QStringLiteral("050010000101"),
                   {QStringLiteral("AC000123"), QStringLiteral("AD000123"), QStringLiteral("US000123"),
                    QStringLiteral("AF000123"), QStringLiteral("AT000123"), QStringLiteral("AF000124")}));
    EXPECT_EQ(leidos(), (QStringList{QStringLiteral("AF000123.txt"), QStringLiteral("AF000124.txt"),
                                     QStringLiteral("US000123.txt"), QStringLiteral("AC000123.txt"),
                                     QStringLiteral("AD000123.txt"), QStringLiteral("AT000123.txt")}));

    // Administrator layout: users, totals, consultations, emergencies, then
    // the rest as listed; grouped descriptions and other services are not
    // read.
    monitor.reiniciar();
    cargar(control(QStringLiteral("EPS001"),
                   {QStringLiteral("AM000457"), QStringLiteral("AF000457"), QStringLiteral("AD000457"),
                    QStringLiteral("US000457"), QStringLiteral("AP000457"), QStringLiteral("AU000457"),
                    QStringLiteral("AC000457")}));
    EXPECT_EQ(leidos(), (QStringList{QStringLiteral("US000457.txt"), QStringLiteral("AF000457.txt"),
                                     QStringLiteral("AC000457.txt"), QStringLiteral("AU000457.txt"),
                                     QStringLiteral("AM000457.txt"), QStringLiteral("AP000457.txt")}));
}

// A missing invoice file ends the invoice pass; the last pass, which opens
// every entry, does not report it again; a missing detail file only skips
// its entry. A file that is there but cannot be read counts as missing, and
// why is said in Spanish.
TEST_P(LectorDatos, ArchivosFaltantes)
{
#ifdef Q_OS_LINUX
    const QList<bool> casos{false, true};
#else
    const QList<bool> casos{false};
#endif
    const QStringList faltan{QStringLiteral("AF000123"), QStringLiteral("AP000123")};
    for (const bool ilegibles : casos) {
        SCOPED_TRACE(ilegibles ? "ilegibles" : "faltantes");
        const QString ct = control(QStringLiteral("050010000101"),
                                   {QStringLiteral("AF000123"), QStringLiteral("AF000124"), QStringLiteral("AP000123"),
                                    QStringLiteral("AC000123")},
                                   faltan);
        // Opened, every read fails, also for the superuser.
        if (ilegibles)
            for (const QString &a : faltan)
                ASSERT_TRUE(QFile::link(QStringLiteral("/proc/self/mem"), envio.ruta(a + QStringLiteral(".txt"))));
        cargar(ct);
        EXPECT_EQ(leidos(), (QStringList{QStringLiteral("AF000123.txt"), QStringLiteral("AC000123.txt")}));
        const QString causa = ilegibles ? QStringLiteral("No se puede leer el archivo ") : QStringLiteral("No se encuentra el archivo ");
        const QString motivo = ilegibles ? QStringLiteral(": falló la lectura del disco\n") : QStringLiteral("\n");
        for (const QString &a : faltan)
            EXPECT_EQ(pasos().count(QStringLiteral("      Error En Proceso: ") + causa + a + QStringLiteral(".txt") + motivo), 1)
                << pasos().toStdString();
        EXPECT_EQ(pasos().count(causa), 2) << pasos().toStdString();
        // Only the consultations were read to their end.
        EXPECT_EQ(pasos().count(QStringLiteral("OK. (100%)")), 1);
    }
}

// A data file named twice in the control file is refused there and read
// once; no step line speaks of a file without naming it.
TEST_P(LectorDatos, ArchivoRepetidoEnElControl)
{
    cargar(control(QStringLiteral("050010000101"),
                   {QStringLiteral("AF000123"), QStringLiteral("AC000123"), QStringLiteral("AC000123")}));
    EXPECT_EQ(leidos(), (QStringList{QStringLiteral("AF000123.txt"), QStringLiteral("AC000123.txt")}));
    for (const QString &linea : pasos().split(u'\n'))
        EXPECT_FALSE(linea.endsWith(QLatin1String("archivo ")) || linea.endsWith(QLatin1String("archivo")))
            << pasos().toStdString();
    EXPECT_FALSE(pasos().contains(QLatin1String("No se encuentra"))) << pasos().toStdString();
}

// A reload of a remission that the statistics never saw (loaded after they
// were taken, with other providers' invoices of the same numbers stored):
// the post-invoice delete reads the remission's invoices and detail rows a
// few times, never its invoices once for each detail row (PostgreSQL: the
// rows and index entries the server returns).
TEST_P(LectorDatos, BorradoTrasFacturasNoDependeDeLasEstadisticas)
{
    const QString remision = u"050010000101000123"_qs;
    const QVariant fecha = db().dialecto().valorFecha(QDate(2012, 3, 1));
    const auto facturas = [&](const QString &rem, const QString &ips, int n) {
        db().ejecutar(u"WITH RECURSIVE N (I) AS (SELECT 0 UNION ALL SELECT I + 1 FROM N WHERE I < ?) "
                      "INSERT INTO Rips_Servicios_Facturados (Remision, Cod_IPS, Num_Factura, Tipo_RIPS, Fecha_Factura) "
                      "SELECT ?, ?, 'F' || I, 'G', ? FROM N"_qs,
                      {n - 1, rem, ips, fecha});
    };
    const auto medicamentos = [&](const QString &rem, const QString &ips, int n, int facturasEn) {
        db().ejecutar(u"WITH RECURSIVE N (I) AS (SELECT 0 UNION ALL SELECT I + 1 FROM N WHERE I < ?) "
                      "INSERT INTO Rips_Medicamentos (Remision, Cod_IPS, Num_Factura, Tipo_Documento, Num_Documento, "
                      "Tipo_RIPS, Fecha_Factura) SELECT ?, ?, 'F' || (I % ?), 'CC', 'D' || I, 'G', ? FROM N"_qs,
                      {n - 1, rem, ips, facturasEn, fecha});
    };
    // Ten providers that number their invoices alike, and the statistics.
    for (int k = 0; k < 10; ++k) {
        const QString ips = u"05001000%1"_qs.arg(k + 300);
        facturas(ips + u"000001"_qs, ips, 1000);
        medicamentos(ips + u"000001"_qs, ips, 1000, 1000);
    }
    db().dialecto().analizarTablas(db(), {u"Rips_Servicios_Facturados"_qs, u"Rips_Medicamentos"_qs});
    // The remission: its earlier load, and the invoices of its reload.
    const int n = 3000;
    medicamentos(remision, u"050010000101"_qs, 4 * n, n);
    facturas(remision, u"050010000101"_qs, n);
    const bool postgres = db().producto() == Producto::PostgreSQL;
    const QString esperaAntes = postgres ? db().escalar(u"SHOW statement_timeout"_qs).toString() : QString();
    if (postgres)
        db().escalar(u"SELECT set_config('statement_timeout', '60s', false)"_qs);
    const qint64 antes = filasDevueltas(db(), {u"rips_servicios_facturados"_qs, u"rips_medicamentos"_qs});
    LoadContext ctx(LoadVariant::General(), parametros(), &db(), monitor);
    {
        // As in the reload's file.
        Transaccion tx(db());
        BorradosPostFactura(ctx, remision);
        tx.confirmar();
    }
    const qint64 devueltas = filasDevueltas(db(), {u"rips_servicios_facturados"_qs, u"rips_medicamentos"_qs}) - antes;
    EXPECT_FALSE(pasos().contains(u"Error"_qs)) << pasos().toStdString();
    EXPECT_EQ(db().escalar(u"SELECT COUNT(*) FROM Rips_Medicamentos WHERE Remision = ?"_qs, {remision}).toInt(), 0);
    EXPECT_EQ(db().escalar(u"SELECT COUNT(*) FROM Rips_Medicamentos"_qs).toInt(), 10000);
    if (postgres) {
        EXPECT_LE(devueltas, 4 * (5 * n));
        db().escalar(u"SELECT set_config('statement_timeout', ?, false)"_qs, {esperaAntes});
    }
}

NORVANE_EN_AMBOS_MOTORES(LectorDatos);

} // namespace
