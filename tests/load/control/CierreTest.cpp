#include "BaseCargue.h"

using namespace norvane;
using namespace norvane::prueba;

namespace {

const QString kIps = QStringLiteral("050010000101");
const QString kClave = QStringLiteral("050010000101000123");

QString factura(int n)
{
    return QStringLiteral("050010000101,IPS PRUEBA,NI,890900123,F%1,15/03/2011,01/03/2011,31/03/2011,EPS001,EPS UNO,"
                          "C01,POS,P01,0,0,0,150000")
        .arg(n, 4, 10, QChar(u'0'));
}

class Cierre : public PruebaCargue
{
protected:
    QString envioAF(int facturas, bool conConsultas = true)
    {
        QStringList af;
        for (int i = 1; i <= facturas; ++i)
            af << factura(i);
        envio.escribir(QStringLiteral("AF000123.txt"), af);
        QStringList control{QStringLiteral("050010000101,31/05/2011,AF000123,") + QString::number(facturas)};
        if (conConsultas) {
            envio.escribir(QStringLiteral("ac000123.TXT"), {});
            control << QStringLiteral("050010000101,31/05/2011,AC000123,0")
                    << QStringLiteral("050010000101,31/05/2011,AP000123,0");
        }
        return envio.escribir(QStringLiteral("CT000123.txt"), control);
    }
    ParametrosCarga parametros2011(int tipo = 1, const QString &letra = QStringLiteral("G"))
    {
        ParametrosCarga p = parametros(tipo, letra);
        p.FechaSistema = QDate(2011, 6, 15);
        return p;
    }
    // Detail rows of the remission stored by an earlier load.
    void consultaAlmacenada(const QString &facturaNum, int anio)
    {
        insertar("Rips_Consulta (Remision, Num_Factura, Cod_IPS, Fecha_Factura, Tipo_RIPS)",
                 {kClave, facturaNum, kIps, fecha(anio, 3, 1), QStringLiteral("G")});
    }
    qint64 facturas() { return contar(QStringLiteral("SELECT COUNT(*) FROM Rips_Servicios_Facturados")); }
    // One row of each of `n` other remissions in each table a validation
    // marks, stored by the same operator just now.
    void otrasRemisiones(int n)
    {
        for (const char *tabla : {"Rips_Usuario", "Rips_Servicios_Facturados", "Rips_Totales"})
            db().ejecutar(QStringLiteral("WITH RECURSIVE N (I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < ?) "
                                         "INSERT INTO %1 (Remision, Cod_Usuario, Tipo_RIPS, Fecha_Sistema) "
                                         "SELECT '050010009' || I, 'OPER1', 'G', ? FROM N")
                              .arg(QLatin1String(tabla)),
                          {n, db().dialecto().valorFechaHora(*db().FechaServidor())});
    }
    qint64 consultas() { return contar(QStringLiteral("SELECT COUNT(*) FROM Rips_Consulta")); }

    CarpetaEnvio envio;
};

// A load leaves the planner statistics of the tables it wrote up to date:
// the first export or report after it is planned for the rows it stored.
TEST_P(Cierre, TablasCargadasConEstadisticas)
{
    cargar(envioAF(3), parametros2011());
    ASSERT_EQ(facturas(), 3);
    const bool postgres = db().producto() == Producto::PostgreSQL;
    const QString consulta = postgres ? QStringLiteral("SELECT 1 FROM pg_stats WHERE schemaname = current_schema() "
                                                       "AND tablename = LOWER(?)")
                                      : QStringLiteral("SELECT 1 FROM sqlite_stat1 WHERE tbl = ?");
    EXPECT_TRUE(db().escalar(consulta, {QStringLiteral("Rips_Servicios_Facturados")}).isValid());
}

TEST_P(Cierre, CopiaEnLaCarpetaDelPeriodo)
{
    const QString control = envioAF(1);
    cargar(control, parametros2011());
    // Period from the invoices' start date; the data file under its name in
    // the control file; the missing AP file is passed over.
    const QDir archivo(datos.filePath(QStringLiteral("InformesRIPS/050010000101/201103")));
    EXPECT_EQ(archivo.entryList(QDir::Files, QDir::Name),
              (QStringList{QStringLiteral("AC000123.txt"), QStringLiteral("AF000123.txt"), QStringLiteral("CT000123.txt")}));
    EXPECT_FALSE(pasos().contains(QStringLiteral("AP000123")) && pasos().contains(QStringLiteral("no se puede copiar")));

    // A second load replaces the copies.
    envio.escribir(QStringLiteral("AF000123.txt"), {factura(1), factura(2)});
    envio.escribir(QStringLiteral("CT000123.txt"), {QStringLiteral("050010000101,31/05/2011,AF000123,2")});
    cargar(control, parametros2011());
    EXPECT_EQ(leerArchivo(archivo.filePath(QStringLiteral("AF000123.txt"))),
              leerArchivo(envio.ruta(QStringLiteral("AF000123.txt"))));
}

TEST_P(Cierre, ValidacionSinCopiaYPurgaDeSuCorrida)
{
    // Rows marked "V" of another operator and of an earlier run of another
    // remission stay.
    insertar("Rips_Servicios_Facturados (Remision, Cod_IPS, Num_Factura, Tipo_RIPS, Cod_Usuario, Fecha_Sistema)",
             {kClave, kIps, QStringLiteral("F0001"), QStringLiteral("V"), QStringLiteral("OPER2"),
              db().dialecto().valorFechaHora(QDateTime::currentDateTime().addSecs(3600))});
    insertar("Rips_Servicios_Facturados (Remision, Cod_IPS, Num_Factura, Tipo_RIPS, Cod_Usuario, Fecha_Sistema)",
             {QString(kIps + QStringLiteral("000999")), kIps, QStringLiteral("F0002"), QStringLiteral("V"),
              QStringLiteral("OPER1"), db().dialecto().valorFechaHora(QDateTime(QDate(2011, 1, 1), QTime(8, 0)))});
    auto carga = cargar(envioAF(2, false), parametros2011(0, QStringLiteral("V")));
    EXPECT_TRUE(carga->resultado().cargado);
    EXPECT_TRUE(proceso().contains(QStringLiteral("Registros Correctos                        :2")));
    EXPECT_EQ(facturas(), 2);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM Rips_Servicios_Facturados WHERE Cod_Usuario = ?"),
                     {QStringLiteral("OPER2")}),
              1);
    EXPECT_FALSE(QDir(datos.filePath(QStringLiteral("InformesRIPS"))).exists());
}

// The validation's rows marked "V" go by its operator and start: what the
// run reads does not grow with the records of other remissions stored.
TEST_P(Cierre, ValidacionNoRecorreOtrasRemisiones)
{
    const QString control = envioAF(2, false);
    const auto validar = [&] {
        const qint64 antes = lecturasDelMotor(db());
        cargar(control, parametros2011(0, QStringLiteral("V")));
        return lecturasDelMotor(db()) - antes;
    };
    validar();
    const qint64 sola = validar();
    ASSERT_GE(sola, 0);
    otrasRemisiones(5000);
    const qint64 conOtras = validar();
    EXPECT_LT(conOtras - sola, 100) << sola << " -> " << conOtras;
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM Rips_Servicios_Facturados WHERE Tipo_RIPS = 'V'")), 0);
    EXPECT_EQ(facturas(), 5000);
}

// After each invoice file the remission's earlier detail rows of 2011 or
// later are to go, replaced by its detail files' rows; a detail file that
// brings none (empty here) keeps them, and the step log says which and why.
TEST_P(Cierre, BorradosTrasLasFacturas)
{
    consultaAlmacenada(QStringLiteral("F0900"), 2011);
    consultaAlmacenada(QStringLiteral("F0901"), 2010);
    cargar(envioAF(1), parametros2011());
    EXPECT_EQ(consultas(), 2);
    EXPECT_TRUE(pasos().contains(QStringLiteral("      Se conservan los 1 registros almacenados en Rips_Consulta de la "
                                                "remisión 050010000101000123: el archivo AC000123.txt está vacío")))
        << pasos().toStdString();

    // An invoice file without lines leaves no key: nothing is deleted.
    consultaAlmacenada(QStringLiteral("F0902"), 2011);
    cargar(envioAF(0), parametros2011());
    EXPECT_EQ(consultas(), 3);
}

// A cancel between records: the invoice file stops after its second line,
// what was read stays stored, no later file is read, and the remission's
// earlier detail rows are not deleted since its details will not be read.
TEST_P(Cierre, CancelacionEntreRegistros)
{
    consultaAlmacenada(QStringLiteral("F0900"), 2011);
    int cesiones = 0;
    // One yield per line of the control file (three), then one per data line.
    monitor.alCeder([&cesiones](MonitorSinVentanas &m) {
        if (++cesiones == 5)
            m.solicitarCancelacion();
    });
    auto carga = cargar(envioAF(5), parametros2011());
    EXPECT_TRUE(carga->resultado().cancelado);
    EXPECT_EQ(facturas(), 2);
    EXPECT_EQ(consultas(), 1);
    EXPECT_FALSE(pasos().contains(QStringLiteral("Verificando Archivo de Consultas")));
    EXPECT_TRUE(pasos().contains(QStringLiteral("\n   Importación Cancelada Por el Usuario\n   Cerrando Archivo")));
    EXPECT_TRUE(proceso().endsWith(QStringLiteral("\nImportación Cancelada Por el Usuario")));
    EXPECT_EQ(filasGrilla(carga->grillas().control()),
              (QStringList{QStringLiteral("3|Archivo AP000123.txt No se Encuentra"),
                           QStringLiteral("|IMPORTACIÓN CANCELADA")}));
    EXPECT_FALSE(monitor.contadoresVisibles());
    EXPECT_TRUE(monitor.botonImprimirVisible());
    EXPECT_FALSE(monitor.botonCancelarVisible());
    // The control file's rows are in Rpt_Rechazos for the listing.
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM Rpt_Rechazos WHERE Cod_Reporte = 2103160 AND "
                                    "Cod_Usuario_Rpt = 'OPER1'")),
              2);
}

// A data file that is there but cannot be read is reported once: its
// archive copy, which fails as well, adds nothing, and the readable files
// are copied. Whether the set's reader or only the control file's count
// opened it.
TEST_P(Cierre, ArchivoIlegibleSeDiceUnaVez)
{
    const struct
    {
        const char *codigo;
        const char *ilegible;
    } casos[] = {
        {"050010000101", "AC000123.txt"},
        {"EPS001", "AD000123.txt"}, // not read in the administrator layout
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.ilegible);
        const CarpetaEnvio carpeta;
        const QString codigo = QLatin1String(c.codigo);
        const QString ilegible = QLatin1String(c.ilegible);
        carpeta.escribir(QStringLiteral("AF000123.txt"), {});
        carpeta.escribir(ilegible, {QStringLiteral("x")});
        ASSERT_TRUE(QFile::setPermissions(carpeta.ruta(ilegible), {}));
        const QString control = carpeta.escribir(
            QStringLiteral("CT000123.txt"), {codigo + QStringLiteral(",31/05/2011,AF000123,0"),
                                             codigo + QStringLiteral(",31/05/2011,") + ilegible.left(8) + QStringLiteral(",1")});
        monitor.reiniciar();
        QDir(datos.filePath(QStringLiteral("InformesRIPS"))).removeRecursively();
        const SinPrivilegioDeLectura comoUsuario;
        if (QFile(carpeta.ruta(ilegible)).open(QIODevice::ReadOnly))
            GTEST_SKIP() << "file permissions cannot be enforced here";
        auto carga = cargar(control, parametros2011());
        ASSERT_TRUE(carga->resultado().cargado);
        qsizetype dichos = 0;
        for (const QString &linea : pasos().split(u'\n'))
            dichos += linea.contains(ilegible) && !linea.startsWith(QLatin1String("Verificando"));
        EXPECT_EQ(dichos, 1) << pasos().toStdString();
        EXPECT_EQ(archivosBajo(datos.filePath(QStringLiteral("InformesRIPS"))).size(), 2);
    }
}

NORVANE_EN_AMBOS_MOTORES(Cierre);

} // namespace
