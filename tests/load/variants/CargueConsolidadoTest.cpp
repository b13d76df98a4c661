// The consolidated load as its menu runs it: a mass list through the
// engine with the consolidated policy and its bulk path.

#include "BaseDePrueba.h"

#include "common/MonitorProceso.h"
#include "db/DbError.h"
#include "db/SqlQuery.h"
#include "load/checks/LoadContext.h"
#include "load/storage/TransaccionArchivo.h"
#include "load/variants/CargueConsolidado.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace norvane;
using namespace norvane::prueba;

namespace {

// The path hangs from NORVANE_SOURCE_DIR. With the variable unset it begins at "/tests", the sets
// are copied as empty folders and cargar stops when it cannot open the control file.
QString fuente(const QString &relativa)
{
    return qEnvironmentVariable("NORVANE_SOURCE_DIR") + QStringLiteral("/tests/fixtures/variantes/") + relativa;
}

// A monitor whose database link is lost when the n-th line of a run is
// counted as read; the rest is the windowless monitor's.
class MonitorConFalla final : public MonitorProceso
{
public:
    explicit MonitorConFalla(qint64 linea) : m_linea(linea) {}
    void reiniciar() override { base.reiniciar(); }
    void mostrar() override {}
    void cerrar() override { base.cerrar(); }
    void fijarTitulo(const QString &t) override { base.fijarTitulo(t); }
    void fijarRotulos(Rotulos r) override { base.fijarRotulos(r); }
    void lineaPaso(const QString &l) override { base.lineaPaso(l); }
    void lineaProceso(const QString &l) override { base.lineaProceso(l); }
    qint64 contador(Contador c) const override { return base.contador(c); }
    // The value is passed to the base monitor before the throw, so its counter already includes
    // the line on which the link is lost.
    void fijarContador(Contador c, qint64 valor) override
    {
        // A rise of Leidos counts as a line read; setting it back to 0 for another file does not.
        const bool leida = c == Leidos && valor > base.contador(c);
        base.fijarContador(c, valor);
        if (leida && ++m_leidas == m_linea)
            throw FallaArchivo(DbError(QStringLiteral("registro"), QStringLiteral("se perdió la conexión")));
    }
    bool cancelado() const override { return base.cancelado(); }
    void mostrarBotonCancelar(bool v) override { base.mostrarBotonCancelar(v); }
    void mostrarBotonImprimir(bool v) override { base.mostrarBotonImprimir(v); }
    void iniciarAnimacion() override {}
    void detenerAnimacion() override {}
    void cederInterfaz() override { base.cederInterfaz(); }

    // Public because the tests read the step text from it once the run is over.
    MonitorSinVentanas base;

private:
    // The position is counted from 1 over the whole run: reiniciar does not touch m_leidas, so the
    // lines of successive files add up. The comparison is for equality, so the monitor throws once
    // and the lines after it pass normally.
    const qint64 m_linea;
    qint64 m_leidas = 0;
};

// Gives each test a database with one institution and one medicine, plus copies of the four input
// sets. A test calls cargar, which writes the mass list and runs the load to its end, and then
// looks at the tables, the monitor's texts and the folders under datos.
class CargueConsolidadoPrueba : public PruebaBD
{
protected:
    void SetUp() override
    {
        PruebaBD::SetUp();
        // A skip raised in the base SetUp returns from that function alone, so without this check
        // the inserts below would run for a skipped test.
        if (::testing::Test::IsSkipped())
            return;
        insertar("Institucion (Cod_Institucion, Nombre_Institucion, Cod_Municipio)",
                 {QStringLiteral("050010000101"), QStringLiteral("IPS PRUEBA"), QStringLiteral("05001")});
        insertar("Medicamento (Cod_Medicamento)", {QStringLiteral("19812345")});
        // The load works on these copies, so whatever it does to its input leaves the fixtures as
        // they were.
        for (const char *c : {"ips", "consolidado", "eas", "conremision"}) {
            const QDir origen(fuente(QLatin1String(c)));
            QDir(envio.path()).mkdir(QLatin1String(c));
            for (const QString &n : origen.entryList(QDir::Files))
                QFile::copy(origen.filePath(n), QDir(envio.path()).filePath(QLatin1String(c) + u'/' + n));
        }
    }

    // The system date is fixed so that results do not depend on the day of the run. dirDatos is
    // the temporary folder where cargar writes the list and where the tests look for Rechazos and
    // InformesRIPS.
    ParametrosCarga parametros(bool conRemision = false)
    {
        ParametrosCarga p;
        p.FechaSistema = QDate(2008, 6, 15);
        p.CodUsuarioActual = QStringLiteral("OPER1");
        p.MunicipioUso = QStringLiteral("05001");
        p.NombreEntidad = QStringLiteral("SECRETARIA DE SALUD DE PRUEBA");
        p.CargueConRemision = conRemision;
        p.dirDatos = datos.path();
        return p;
    }

    // The mass list of the given "set/control file" entries, loaded.
    void cargar(const QStringList &entradas, MonitorProceso &m, bool conRemision = false)
    {
        // An ASSERT that fails in this helper ends cargar and not the test, whose own checks still
        // run afterwards.
        QFile lista(QDir(datos.path()).filePath(QStringLiteral("CargueIps.Brv")));
        ASSERT_TRUE(lista.open(QIODevice::WriteOnly));
        for (const QString &e : entradas) {
            const QString ruta = QDir(envio.path()).filePath(e);
            QFile ct(ruta);
            ASSERT_TRUE(ct.open(QIODevice::ReadOnly));
            // A list line is built from the first two fields of the control file's first line,
            // then the path: "code, date, path". Trimming removes the line end, and value() yields
            // an empty text for a field that is not there.
            const QStringList campos = QString::fromLatin1(ct.readLine()).trimmed().split(u',');
            lista.write((campos.value(0) + QStringLiteral(", ") + campos.value(1) + QStringLiteral(", ") + ruta +
                         QStringLiteral("\r\n"))
                            .toLatin1());
        }
        // Closing writes out the buffered lines; the load reads the list from disk and must find
        // it whole.
        lista.close();
        auto carga = CargueConsolidado(db(), m, parametros(conRemision));
        QString error;
        ASSERT_TRUE(carga->iniciar(&error)) << error.toStdString();
        carga->CargueRipsMasivo();
    }

    // Returns one entry per row, repeats included, so comparing the list checks the number of rows
    // as well as their keys.
    QStringList remisiones(const QString &tabla)
    {
        QStringList l;
        SqlQuery q(db(), QStringLiteral("SELECT Remision FROM ") + tabla + QStringLiteral(" ORDER BY Remision"));
        q.exec();
        while (q.next())
            l << q.value(0).toString();
        return l;
    }
    qint64 contar(const QString &tabla)
    {
        return db().escalar(QStringLiteral("SELECT COUNT(*) FROM ") + tabla).toLongLong();
    }
    QString err(const QString &relativa) const
    {
        return QDir(datos.path()).filePath(QStringLiteral("Rechazos/") + relativa);
    }

    // A new pair of folders exists for each test and is deleted with it, so reports and archives
    // of one test cannot satisfy the checks of another.
    QTemporaryDir envio;
    QTemporaryDir datos;
};

// The set's .Err report, byte for byte: Windows-1252, CR LF.
TEST_P(CargueConsolidadoPrueba, ReporteErrComoElArchivoEsperado)
{
    MonitorSinVentanas m;
    cargar({QStringLiteral("ips/CT000123.txt")}, m);
    const QByteArray hecho = leerArchivo(err(QStringLiteral("050010000101/05_2008/050010000101_CT000123.txt.Err")));
    const QByteArray esperado = leerArchivo(fuente(QStringLiteral("esperado/050010000101_CT000123.txt.Err")));
    // Without this, an expected file that read as empty would equal an empty report and the test
    // would pass.
    ASSERT_FALSE(esperado.isEmpty());
    EXPECT_EQ(hecho, esperado);
}

// "Con Remision": each line of an ordinary set is stored under its own
// trailing remission; without it the set's key holds every row.
TEST_P(CargueConsolidadoPrueba, ConRemisionCadaLineaBajoSuRemision)
{
    for (const bool conRemision : {false, true}) {
        // Both passes share one database; rows left from the pass without remission would show up
        // in the lists of the second.
        for (const char *t : {"Rips_Consulta", "Rips_Usuario", "Rips_Servicios_Facturados"})
            db().ejecutar(QStringLiteral("DELETE FROM ") + QLatin1String(t));
        MonitorSinVentanas m;
        cargar({QStringLiteral("conremision/CT000888.txt")}, m, conRemision);
        // The set's key is the provider code followed by the number in the control file's name:
        // 050010000101 and 000888.
        const QString conjunto = QStringLiteral("050010000101000888");
        EXPECT_EQ(remisiones(QStringLiteral("Rips_Servicios_Facturados")),
                  QStringList{conRemision ? QStringLiteral("000501") : conjunto})
            << conRemision;
        // The number of rows changes too: two users under 000501 and 000502, but a single row
        // under the set's key. The consultations below stay at two either way.
        EXPECT_EQ(remisiones(QStringLiteral("Rips_Usuario")),
                  conRemision ? (QStringList{QStringLiteral("000501"), QStringLiteral("000502")}) : QStringList{conjunto})
            << conRemision;
        EXPECT_EQ(remisiones(QStringLiteral("Rips_Consulta")),
                  conRemision ? (QStringList{QStringLiteral("000501"), QStringLiteral("000502")})
                              : (QStringList{conjunto, conjunto}))
            << conRemision;
    }
}

// An ordinary provider set, a "9999999999" set and an administrator set in
// one list: provider files through the bulk path with their own counts,
// every set reported and archived, the remission's state untouched while
// its key still keys the quality rows.
TEST_P(CargueConsolidadoPrueba, ListaDeConjuntosPorLaRutaMasiva)
{
    // The remission's key is the first set's key, 050010000101000123, with a V after it. The
    // checks at the end look for quality rows under this key and for an Estado still at PV.
    insertar("Rips_Remision (Remision, Estado, Cod_Remision, Cod_IPS)",
             {QStringLiteral("050010000101000123V"), QStringLiteral("PV"), QStringLiteral("000123"),
              QStringLiteral("050010000101")});
    MonitorSinVentanas m;
    cargar({QStringLiteral("ips/CT000123.txt"), QStringLiteral("consolidado/CT000777.txt"),
            QStringLiteral("eas/CT000457.txt")},
           m);
    const QString proceso = m.textoProceso();
    // One block per provider file: its own inserted, repeated and rejected
    // rows, read in the file's order.
    const auto bloque = [](const QString &xx, qint64 insertados, qint64 repetidos, qint64 rechazados) -> QString {
        // The block is one unbroken text, so finding it proves that the three counts belong to
        // that file and follow its start line directly. The closing line names US as Usuarios,
        // while the others keep their two letters.
        return QStringLiteral("\n     Cargue Rips Masivo: Iniciando Carga Total ") + xx +
               QStringLiteral("\n     Cargue Rips Masivo: Procesamiento de Datos ") + xx +
               QStringLiteral("\n          Registros Insertados                           :") +
               QString::number(insertados) +
               QStringLiteral("\n          Registros Repetidos                            :") +
               QString::number(repetidos) +
               QStringLiteral("\n          Registros Rechazados Cargue                    :") +
               QString::number(rechazados) + QStringLiteral("\n     Cargue Rips Masivo: Finalizado Procesamiento ") +
               (xx == u"US" ? QStringLiteral("Usuarios") : xx);
    };
    // The count comes from the table and goes into the expected US block, so the report must agree
    // with the rows really stored; the check for 6 below then fixes the number itself.
    const qint64 usuarios = db().escalar(QStringLiteral("SELECT COUNT(*) FROM Rips_Usuario WHERE Remision = ?"),
                                         {QStringLiteral("050010000101000123")})
                                .toLongLong();
    for (const QString &b : {bloque(QStringLiteral("AF"), 2, 0, 1), bloque(QStringLiteral("US"), usuarios, 0, 3),
                             bloque(QStringLiteral("AD"), 2, 0, 1), bloque(QStringLiteral("AC"), 2, 0, 1),
                             bloque(QStringLiteral("AT"), 1, 0, 0)})
        EXPECT_TRUE(proceso.contains(b)) << b.toStdString() << "\n" << proceso.toStdString();
    EXPECT_EQ(usuarios, 6);
    // The "9999999999" set: its AD lines without their remission refused.
    EXPECT_TRUE(proceso.contains(bloque(QStringLiteral("AD"), 1, 0, 2))) << proceso.toStdString();
    // The administrator set is read line by line, with its totals.
    EXPECT_EQ(proceso.count(QStringLiteral("Iniciando Carga Total")), 13);
    EXPECT_EQ(proceso.count(QStringLiteral("Registros Leídos")), 8);
    EXPECT_EQ(contar(QStringLiteral("Rips_Totales")), 1);

    // The same month is written in two ways: 05_2008 in the report folders and 200805 in the
    // archive.
    for (const char *r : {"050010000101/05_2008/050010000101_CT000123.txt.Err",
                          "9999999999/05_2008/9999999999_CT000777.txt.Err", "EPS001/05_2008/EPS001_CT000457.txt.Err"})
        EXPECT_TRUE(QFile::exists(err(QLatin1String(r)))) << r;
    for (const char *a : {"050010000101/200805/CT000123.txt", "050010000101/200805/AC000123.txt",
                          "9999999999/200805/AD000777.txt", "EPS001/200805/AM000457.txt"})
        EXPECT_TRUE(QFile::exists(QDir(datos.path()).filePath(QStringLiteral("InformesRIPS/") + QLatin1String(a)))) << a;

    EXPECT_EQ(db().escalar(QStringLiteral("SELECT Estado FROM Rips_Remision")).toString(), QStringLiteral("PV"));
    EXPECT_GT(db().escalar(QStringLiteral("SELECT COUNT(*) FROM Rips_Calidad WHERE Remision_Calidad = ?"),
                           {QStringLiteral("050010000101000123V")})
                  .toLongLong(),
              0);
}

// A file that fails half-way keeps none of its rows and ends its set's
// reader; the next entry of the list loads.
TEST_P(CargueConsolidadoPrueba, FallaEnMedioDeUnArchivo)
{
    // AF000123.txt accounts for the first three lines, two inserted and one rejected, so the fifth
    // is the second of the users file.
    MonitorConFalla m(5); // the second line of US000123.txt
    cargar({QStringLiteral("ips/CT000123.txt"), QStringLiteral("eas/CT000457.txt")}, m);
    // One user line had already been read when the link was lost, yet no row remains: the rows of
    // a file are kept or dropped together.
    EXPECT_EQ(db().escalar(QStringLiteral("SELECT COUNT(*) FROM Rips_Usuario WHERE Remision = ?"),
                           {QStringLiteral("050010000101000123")})
                  .toLongLong(),
              0);
    // The services file was finished before the failure and keeps its two rows, so a failure
    // undoes the file in hand and not the whole set.
    EXPECT_EQ(db().escalar(QStringLiteral("SELECT COUNT(*) FROM Rips_Servicios_Facturados WHERE Remision = ?"),
                           {QStringLiteral("050010000101000123")})
                  .toLongLong(),
              2);
    EXPECT_EQ(contar(QStringLiteral("Rips_Descripcion_Agrupada")), 0);
    const QString pasos = m.base.textoPasos();
    EXPECT_TRUE(pasos.contains(QStringLiteral(
        "se perdió la conexión 2 "
        "\n      Error En Proceso: Error en Cargue Masivo del Archivo (US000123.txt) \n")))
        << pasos.toStdString();
    // A failed file must not be reported as a stopped process, because the list goes on. The
    // totals row and the two EPS001000457 users below come from the next entry.
    EXPECT_FALSE(pasos.contains(QStringLiteral("Proceso Detenido")));
    EXPECT_EQ(contar(QStringLiteral("Rips_Totales")), 1);
    EXPECT_EQ(db().escalar(QStringLiteral("SELECT COUNT(*) FROM Rips_Usuario WHERE Remision = ?"),
                           {QStringLiteral("EPS001000457")})
                  .toLongLong(),
              2);
}

// A cancel ends the file in hand with what it read, and nothing later.
TEST_P(CargueConsolidadoPrueba, CancelarConservaLoLeido)
{
    MonitorSinVentanas m;
    // After the first line of US000123.txt.
    m.alCeder([](MonitorSinVentanas &x) {
        // Both conditions are needed: the counter also stands at 1 after the first line of the
        // services file, and the step text shows that the users file has been reached.
        if (x.textoPasos().contains(QStringLiteral("Archivo de Usuarios")) && x.contador(MonitorProceso::Leidos) == 1)
            x.solicitarCancelacion();
    });
    cargar({QStringLiteral("ips/CT000123.txt"), QStringLiteral("eas/CT000457.txt")}, m);
    EXPECT_EQ(contar(QStringLiteral("Rips_Servicios_Facturados")), 2);
    // The line read before the cancel stays stored, unlike after a lost link, where the file keeps
    // nothing. The empty tables below show that neither the set's later files nor the next entry
    // were loaded.
    EXPECT_EQ(contar(QStringLiteral("Rips_Usuario")), 1);
    EXPECT_EQ(contar(QStringLiteral("Rips_Consulta")), 0);
    EXPECT_EQ(contar(QStringLiteral("Rips_Totales")), 0);
}

// TEST_P bodies do not run until their fixture is instantiated, so this line must stay for the
// tests above to be executed.
NORVANE_EN_AMBOS_MOTORES(CargueConsolidadoPrueba);

} // namespace
