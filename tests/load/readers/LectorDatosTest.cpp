#include "../control/BaseCargue.h"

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

NORVANE_EN_AMBOS_MOTORES(LectorDatos);

} // namespace
