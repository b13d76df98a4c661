/*
 * Runs the mass load end to end on real files and a test database. Each test writes data and
 * control files into temporary folders, names the control files in CargueIps.Brv and starts
 * CargueRipsMasivo(), which reads that list from the data folder, so the list has to be written
 * before the run. The results are then read from three places: the stored rows, the text of the
 * monitor and the .Err reports under Rechazos. The last test makes two runs over the same input
 * and compares everything they leave.
 */
#include "BaseCargue.h"

#include "load/checks/Calidad.h"
#include "load/checks/ReporteErr.h"
#include "load/storage/AlmacenRegistros.h"
#include "load/storage/ControlUnicidad.h"

using namespace norvane;
using namespace norvane::prueba;

namespace {

// Builds one invoice line in which only the number varies. A null number leaves the field empty
// (...890900123,,15/03/2011...), which is how the tests get a line that is refused.
QString factura(const QString &numero)
{
    return QStringLiteral("050010000101,IPS PRUEBA,NI,890900123,") + numero +
           QStringLiteral(",15/03/2011,01/03/2011,31/03/2011,EPS001,EPS UNO,C01,POS,P01,0,0,0,150000");
}

class Masivo : public PruebaCargue
{
protected:
    // The system date is fixed at 15 June 2011, later than the dates in the invoices and control
    // files here, so the day on which the tests run plays no part.
    ParametrosCarga masivo()
    {
        ParametrosCarga p = parametros(2, QStringLiteral("G"), true);
        p.FechaSistema = QDate(2011, 6, 15);
        return p;
    }
    // Writes one entry per line, in Windows-1252 and with CR LF. An empty list still creates the
    // file, with no bytes in it, which is a different case from a list that is absent. The file is
    // closed when the function returns, so a run started afterwards sees all of it.
    void lista(const QStringList &entradas, const QString &dirDatos = {})
    {
        QFile f(QDir(dirDatos.isEmpty() ? datos.path() : dirDatos).filePath(QStringLiteral("CargueIps.Brv")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        for (const QString &e : entradas)
            f.write(AWindows1252(e) + "\r\n");
    }
    // Each call builds a new load over the same database and monitor, so stored rows and logged
    // text carry over from one call to the next. A failed ASSERT leaves only this helper; the
    // checks of the calling test still run.
    void correr()
    {
        CargueRips carga(db(), monitor, masivo());
        ASSERT_TRUE(carga.iniciar());
        carga.CargueRipsMasivo();
    }
    QString reporte(const QString &relativo)
    {
        return DesdeWindows1252(leerArchivo(datos.filePath(QStringLiteral("Rechazos/") + relativo)));
    }

    // One folder per listed set, so that the entries of a run point to different directories.
    CarpetaEnvio uno, dos;
};

// Three entries: a set with a refused invoice and a missing data file, a control file in a folder
// that does not exist, and a good set. The bad ones come first to show that the run goes on to the
// last.
TEST_P(Masivo, CadaEntradaConSuReporte)
{
    uno.escribir(QStringLiteral("AF000123.txt"), {factura(QStringLiteral("F0001")), factura(QString())});
    // The control file announces the two lines of AF000123, the refused one included, and a
    // US000123 that is never written.
    uno.escribir(QStringLiteral("CT000123.txt"), {QStringLiteral("050010000101,15/03/2011,AF000123,2"),
                                                  QStringLiteral("050010000101,15/03/2011,US000123,0")});
    dos.escribir(QStringLiteral("AF000124.txt"), {factura(QStringLiteral("F0002"))});
    dos.escribir(QStringLiteral("CT000124.txt"), {QStringLiteral("050010000101,15/04/2011,AF000124,1")});
    lista({QStringLiteral("050010000101, 15/03/2011, ") + uno.ruta(QStringLiteral("CT000123.txt")),
           QStringLiteral("050010000101, 15/03/2011, /no/existe/CT000125.txt"),
           QStringLiteral("050010000101, 15/04/2011, ") + dos.ruta(QStringLiteral("CT000124.txt"))});
    correr();

    // F0001 and F0002; the invoice without a number is not stored.
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM Rips_Servicios_Facturados")), 2);
    // No rejection rows are left in the table after the run, although the first set had
    // rejections.
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM Rpt_Rechazos")), 0);
    EXPECT_TRUE(pasos().contains(QStringLiteral("\n      No se encuentra la carpeta /no/existe/: 050010000101, "
                                                "15/03/2011, /no/existe/CT000125.txt")));
    EXPECT_TRUE(pasos().endsWith(QStringLiteral("\n   Generando Estadistica Final\n\n   Proceso Finalizado\n\n\n"
                                                "Busque los Archivos de Rechazos en el\ndirectorio \\Rechazos con "
                                                "extensión *.Err")));
    // The control file's and the data files' rejections are in the entry's
    // report.
    const QString err = reporte(QStringLiteral("050010000101/03_2011/050010000101_CT000123.txt.Err"));
    // The 2 is the line of the control file that names US000123.
    EXPECT_TRUE(err.contains(ReporteErr::lineaDetalle(2, QStringLiteral("Archivo US000123.txt No se Encuentra"),
                                                      QStringLiteral("050010000101,15/03/2011,US000123,0"))));
    EXPECT_TRUE(err.contains(QStringLiteral("Validación Archivo: De Servicios Facturados")));
    // The refused invoice is the second record of AF000123, and its number is padded to seven
    // digits.
    EXPECT_TRUE(err.contains(QStringLiteral("\r\n                     0000002   ")));
    // A set without rejections gets a report too. Its folder 04_2011 agrees with the listed date
    // 15/04/2011, not with the invoice, which is dated in March.
    EXPECT_FALSE(reporte(QStringLiteral("050010000101/04_2011/050010000101_CT000124.txt.Err")).isEmpty());
    EXPECT_FALSE(monitor.contadoresVisibles());
    EXPECT_TRUE(monitor.botonImprimirVisible());
}

TEST_P(Masivo, CancelacionAntesDeLaSiguienteEntrada)
{
    uno.escribir(QStringLiteral("AF000123.txt"), {factura(QStringLiteral("F0001")), factura(QStringLiteral("F0003"))});
    uno.escribir(QStringLiteral("CT000123.txt"), {QStringLiteral("050010000101,15/03/2011,AF000123,2")});
    dos.escribir(QStringLiteral("AF000124.txt"), {factura(QStringLiteral("F0002"))});
    dos.escribir(QStringLiteral("CT000124.txt"), {QStringLiteral("050010000101,15/04/2011,AF000124,1")});
    lista({QStringLiteral("050010000101, 15/03/2011, ") + uno.ruta(QStringLiteral("CT000123.txt")),
           QStringLiteral("050010000101, 15/04/2011, ") + dos.ruta(QStringLiteral("CT000124.txt"))});
    // Counts the times the load yields, since that is the moment when a cancellation can be
    // requested from inside a run.
    int cesiones = 0;
    monitor.alCeder([&cesiones](MonitorSinVentanas &m) {
        if (++cesiones == 2) // after the first invoice line
            m.solicitarCancelacion();
    });
    correr();
    // Only the first invoice is there: cancelling keeps what was already stored, and neither the
    // rest of the file nor the second entry is loaded.
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM Rips_Servicios_Facturados")), 1);
    // The second entry would report under 04_2011, so the absent folder shows that it was never
    // begun.
    EXPECT_FALSE(QFile::exists(datos.filePath(QStringLiteral("Rechazos/050010000101/04_2011"))));
    EXPECT_TRUE(pasos().contains(QStringLiteral("\n   Importación Cancelada Por el Usuario")));
    EXPECT_TRUE(pasos().endsWith(QStringLiteral("directorio \\Rechazos con extensión *.Err")));
}

// A set listed again later in the run replaces its quality rows.
TEST_P(Masivo, ConjuntoRepetidoReemplazaSuCalidad)
{
    // The key is the provider followed by the code, 050010000101 + 000123, the same value by which
    // the quality rows are looked up below.
    insertar("Rips_Remision (Remision, Cod_Remision, Cod_Ips)",
             {QStringLiteral("050010000101000123"), QStringLiteral("000123"), QStringLiteral("050010000101")});
    uno.escribir(QStringLiteral("AF000123.txt"), {factura(QStringLiteral("F0001")), factura(QStringLiteral("F0002"))});
    uno.escribir(QStringLiteral("CT000123.txt"), {QStringLiteral("050010000101,15/03/2011,AF000123,2")});
    const QString entrada = QStringLiteral("050010000101, 15/03/2011, ") + uno.ruta(QStringLiteral("CT000123.txt"));
    lista({entrada, entrada});
    correr();
    // One row per variable of the AF file. Rows added by the second pass instead of replaced would
    // double this count.
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM Rips_Calidad WHERE Cod_Tabla = 'AF'")),
              variablesArchivo(TipoArchivo::AF).size());
    // The two valid values of a single pass; totals added up over both passes would give 4.
    EXPECT_EQ(contar(QStringLiteral("SELECT Total_Validos FROM Rips_Calidad WHERE Remision_Calidad = ? "
                                    "AND Cod_Tabla = 'AF' AND Cod_Variable = '1'"),
                     {QStringLiteral("050010000101000123")}),
              2);
}

TEST_P(Masivo, ListaVaciaOAusente)
{
    // No list has been written yet, so this run meets the absent file: it logs the error and still
    // ends with the closing text.
    correr();
    EXPECT_TRUE(pasos().contains(QStringLiteral("      Error Proceso: no se puede leer la lista ")));
    EXPECT_TRUE(pasos().endsWith(QStringLiteral("directorio \\Rechazos con extensión *.Err")));

    lista({});
    // Both runs log to the same monitor, and the check that there is no "Error" must see the text
    // of the second run alone.
    monitor.reiniciar();
    correr();
    EXPECT_FALSE(pasos().contains(QStringLiteral("Error")));
    EXPECT_TRUE(pasos().contains(QStringLiteral("\n   Generando Estadistica Final\n\n   Proceso Finalizado")));
}

// Stored in batches or record by record, a mass run of both fixture sets,
// the provider's listed again so that its records come back repeated,
// writes the same .Err bytes and leaves the same rows, counters, quality
// rows and remission states, also when the database refuses a record of a
// batch.
TEST_P(Masivo, PorLotesIgualQueRegistroPorRegistro)
{
    const QString ips = copiarConjunto(u"ips"_qs, u"CT000123.txt"_qs, uno);
    const QString eas = copiarConjunto(u"eas"_qs, u"CT000457.txt"_qs, dos);
    // A second database on the same engine and a second data folder: the two runs share their
    // input files and nothing they write.
    auto segunda = BaseTemporal::crear(GetParam());
    QTemporaryDir datosSegunda;
    // All that a run leaves behind and that must match: report bytes by path, stored rows, the
    // other tables, and what the monitor showed.
    struct Salida
    {
        QMap<QString, QByteArray> reportes;
        QStringList filas, tablas, registro;
    };
    auto correr = [&](Database &b, const QString &dirDatos, bool porLotes) {
        sembrarEnvios(b);
        // The third entry repeats the provider's set under another month, so its report goes to
        // 06_2008 and does not overwrite the one of 05_2008.
        lista({u"050010000101, 31/05/2008, "_qs + ips, u"EPS001, 31/05/2008, "_qs + eas,
               u"050010000101, 30/06/2008, "_qs + ips},
              dirDatos);
        MonitorSinVentanas m;
        ParametrosCarga p = parametros(1, QStringLiteral("G"), true);
        p.dirDatos = dirDatos;
        CargueRips carga(b, m, p);
        // The other way also keeps to one thread.
        if (!porLotes) {
            carga.almacenarRegistroPorRegistro();
            carga.sinHilos();
        }
        EXPECT_TRUE(carga.iniciar());
        carga.CargueRipsMasivo();
        Salida s;
        s.reportes = archivosBajo(dirDatos + QStringLiteral("/Rechazos"));
        s.filas = filasAlmacenadas(b);
        // Every query is ordered, so the order in which a database happens to return rows cannot
        // make a difference. The empty string after each result keeps the tables apart in the
        // joined list.
        for (const char *sql :
             {"SELECT Cod_Reporte, Num_Linea, Causa_Rechazo FROM Rpt_Rechazos ORDER BY 1, 2, 3",
              "SELECT Remision_Calidad, Cod_Tabla, Cod_Variable, Total_Validos, Total_Invalidos, Total_Vacios "
              "FROM Rips_Calidad ORDER BY 1, 2, 3",
              "SELECT Remision, Estado FROM Rips_Remision ORDER BY 1",
              "SELECT Remision, Cod_Tabla, Archivo, Registros_Buenos, Registros_Rechazados, Calidad "
              "FROM Rips_Remision_Archivos ORDER BY 1, 2, 3"})
            s.tablas << filasConsulta(b, QString::fromLatin1(sql)) << QString();
        // The two runs use different data folders, so the path is replaced by a fixed mark before
        // the texts are compared.
        s.registro << QString(m.textoPasos()).replace(dirDatos, u"<datos>"_qs) << m.textoProceso();
        for (int c = 0; c < 4; ++c)
            s.registro << QString::number(m.contador(MonitorProceso::Contador(c)));
        return s;
    };
    const Salida lotes = correr(db(), datos.path(), true);
    const Salida registros = correr(segunda->db(), datosSegunda.path(), false);
    // Stops here if the sets of reports differ, because value() would return empty bytes for a
    // missing key and the loop below would give misleading failures.
    ASSERT_EQ(lotes.reportes.keys(), registros.reportes.keys());
    for (auto it = lotes.reportes.cbegin(); it != lotes.reportes.cend(); ++it)
        EXPECT_TRUE(it.value() == registros.reportes.value(it.key()))
            << it.key().toStdString() << "\n" << DesdeWindows1252(it.value()).toStdString() << "\n---\n"
            << DesdeWindows1252(registros.reportes.value(it.key())).toStdString();
    EXPECT_EQ(lotes.filas, registros.filas);
    EXPECT_EQ(lotes.tablas, registros.tablas);
    EXPECT_EQ(lotes.registro, registros.registro);
    // The cases the comparison is about did happen.
    const QString repetido = DesdeWindows1252(lotes.reportes.value(u"050010000101/06_2008/050010000101_CT000123.txt.Err"_qs));
    EXPECT_TRUE(repetido.contains(kMsgErrorAlmacen)) << repetido.toStdString();
    EXPECT_TRUE(repetido.contains(kMsgRegistroYaReportado));
    EXPECT_EQ(lotes.reportes.size(), 3);
}

// Instantiates the TEST_P cases above for both database engines; GetParam() gives the engine in
// use.
NORVANE_EN_AMBOS_MOTORES(Masivo);

} // namespace
