#include "BaseCargue.h"

#include "load/checks/Calidad.h"
#include "load/checks/ReporteErr.h"

using namespace norvane;
using namespace norvane::prueba;

namespace {

QString factura(const QString &numero)
{
    return QStringLiteral("050010000101,IPS PRUEBA,NI,890900123,") + numero +
           QStringLiteral(",15/03/2011,01/03/2011,31/03/2011,EPS001,EPS UNO,C01,POS,P01,0,0,0,150000");
}

class Masivo : public PruebaCargue
{
protected:
    ParametrosCarga masivo()
    {
        ParametrosCarga p = parametros(2, QStringLiteral("G"), true);
        p.FechaSistema = QDate(2011, 6, 15);
        return p;
    }
    void lista(const QStringList &entradas)
    {
        QFile f(datos.filePath(QStringLiteral("CargueIps.Brv")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        for (const QString &e : entradas)
            f.write(AWindows1252(e) + "\r\n");
    }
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

    CarpetaEnvio uno, dos;
};

TEST_P(Masivo, CadaEntradaConSuReporte)
{
    uno.escribir(QStringLiteral("AF000123.txt"), {factura(QStringLiteral("F0001")), factura(QString())});
    uno.escribir(QStringLiteral("CT000123.txt"), {QStringLiteral("050010000101,15/03/2011,AF000123,2"),
                                                  QStringLiteral("050010000101,15/03/2011,US000123,0")});
    dos.escribir(QStringLiteral("AF000124.txt"), {factura(QStringLiteral("F0002"))});
    dos.escribir(QStringLiteral("CT000124.txt"), {QStringLiteral("050010000101,15/04/2011,AF000124,1")});
    lista({QStringLiteral("050010000101, 15/03/2011, ") + uno.ruta(QStringLiteral("CT000123.txt")),
           QStringLiteral("050010000101, 15/03/2011, /no/existe/CT000125.txt"),
           QStringLiteral("050010000101, 15/04/2011, ") + dos.ruta(QStringLiteral("CT000124.txt"))});
    correr();

    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM Rips_Servicios_Facturados")), 2);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM Rpt_Rechazos")), 0);
    EXPECT_TRUE(pasos().contains(QStringLiteral("\n      No se encuentra la carpeta /no/existe/: 050010000101, "
                                                "15/03/2011, /no/existe/CT000125.txt")));
    EXPECT_TRUE(pasos().endsWith(QStringLiteral("\n   Generando Estadistica Final\n\n   Proceso Finalizado\n\n\n"
                                                "Busque los Archivos de Rechazos en el\ndirectorio \\Rechazos con "
                                                "extensión *.Err")));
    // The control file's and the data files' rejections are in the entry's
    // report.
    const QString err = reporte(QStringLiteral("050010000101/03_2011/050010000101_CT000123.txt.Err"));
    EXPECT_TRUE(err.contains(ReporteErr::lineaDetalle(2, QStringLiteral("Archivo US000123.txt No se Encuentra"),
                                                      QStringLiteral("050010000101,15/03/2011,US000123,0"))));
    EXPECT_TRUE(err.contains(QStringLiteral("Validación Archivo: De Servicios Facturados")));
    EXPECT_TRUE(err.contains(QStringLiteral("\r\n                     0000002   ")));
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
    int cesiones = 0;
    monitor.alCeder([&cesiones](MonitorSinVentanas &m) {
        if (++cesiones == 2) // after the first invoice line
            m.solicitarCancelacion();
    });
    correr();
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM Rips_Servicios_Facturados")), 1);
    EXPECT_FALSE(QFile::exists(datos.filePath(QStringLiteral("Rechazos/050010000101/04_2011"))));
    EXPECT_TRUE(pasos().contains(QStringLiteral("\n   Importación Cancelada Por el Usuario")));
    EXPECT_TRUE(pasos().endsWith(QStringLiteral("directorio \\Rechazos con extensión *.Err")));
}

// A set listed again later in the run replaces its quality rows.
TEST_P(Masivo, ConjuntoRepetidoReemplazaSuCalidad)
{
    insertar("Rips_Remision (Remision, Cod_Remision, Cod_Ips)",
             {QStringLiteral("050010000101000123"), QStringLiteral("000123"), QStringLiteral("050010000101")});
    uno.escribir(QStringLiteral("AF000123.txt"), {factura(QStringLiteral("F0001")), factura(QStringLiteral("F0002"))});
    uno.escribir(QStringLiteral("CT000123.txt"), {QStringLiteral("050010000101,15/03/2011,AF000123,2")});
    const QString entrada = QStringLiteral("050010000101, 15/03/2011, ") + uno.ruta(QStringLiteral("CT000123.txt"));
    lista({entrada, entrada});
    correr();
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM Rips_Calidad WHERE Cod_Tabla = 'AF'")),
              variablesArchivo(TipoArchivo::AF).size());
    EXPECT_EQ(contar(QStringLiteral("SELECT Total_Validos FROM Rips_Calidad WHERE Remision_Calidad = ? "
                                    "AND Cod_Tabla = 'AF' AND Cod_Variable = '1'"),
                     {QStringLiteral("050010000101000123")}),
              2);
}

TEST_P(Masivo, ListaVaciaOAusente)
{
    correr();
    EXPECT_TRUE(pasos().contains(QStringLiteral("      Error Proceso: no se puede leer la lista ")));
    EXPECT_TRUE(pasos().endsWith(QStringLiteral("directorio \\Rechazos con extensión *.Err")));

    lista({});
    monitor.reiniciar();
    correr();
    EXPECT_FALSE(pasos().contains(QStringLiteral("Error")));
    EXPECT_TRUE(pasos().contains(QStringLiteral("\n   Generando Estadistica Final\n\n   Proceso Finalizado")));
}

NORVANE_EN_AMBOS_MOTORES(Masivo);

} // namespace
