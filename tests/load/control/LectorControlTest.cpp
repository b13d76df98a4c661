#include "BaseCargue.h"

#include "load/control/LectorControl.h"

using namespace norvane;
using namespace norvane::prueba;

namespace {

class LectorControl : public PruebaCargue
{
protected:
    CarpetaEnvio envio;
};

TEST_P(LectorControl, CamposRechazadosArchivosYCodigos)
{
    for (const char *vacio : {"AF000123.txt", "US000123.txt", "AU000123.txt", "AH000123.txt", "AN000123.txt",
                              "AD000123.txt", "AC000124.txt", "AC000123.txt", "AP000123.txt"})
        envio.escribir(QString::fromLatin1(vacio), {});
    envio.escribir(QStringLiteral("AM000123.txt"), {QStringLiteral("x"), QStringLiteral("y")});
    const QString control = envio.escribir(
        QStringLiteral("CT000999.txt"),
        {QStringLiteral("050010000101,31/05/2008,AF000123,0"), QString(), QStringLiteral("   "),
         QStringLiteral("0500100001019,31/05/2008,US000123,0"), QStringLiteral("050010000101,32/05/2008,AC000123,0"),
         QStringLiteral("050010000101,16/06/2008,AP000123,0"), QStringLiteral("050010000101,31/05/2008,AD0001234,0"),
         QStringLiteral("050010000101,31/05/2008,,0"), QStringLiteral("050010000101,31/05/2008,CT000123,0"),
         QStringLiteral("050010000101,31/05/2008,AU000123,"),
         QStringLiteral("050010000101,31/05/2008,AH000123,12345678901"),
         QStringLiteral("050010000101,31/05/2008,AN000123,abc"), QStringLiteral("050010000101,31/05/2008,AM000123,3"),
         QStringLiteral("050010000999,31/05/2008,AT000123,0"), QStringLiteral(" 050010000101 , 31/05/2008 ,AD000123,0,9"),
         QStringLiteral("0500'00101,31/05/2008,AD000125,0"), QStringLiteral("05001000011,31/05/2008,AC000124")});

    auto carga = cargar(control);

    EXPECT_EQ(filasGrilla(carga->grillas().control()),
              (QStringList{QStringLiteral("2|Código Institución Excede Longitud Máxima"),
                           QStringLiteral("2|Codigo Prestador «» No Existe"),
                           QStringLiteral("3|Formato de Fecha No Válido"),
                           QStringLiteral("4|Fecha De Remisión mayor a la Fecha Actual"),
                           QStringLiteral("5|Código Archivo Excede Longitud Máxima"),
                           QStringLiteral("6|Código Archivo es Requerido"),
                           QStringLiteral("7|Código del Archivo No Reconocido"),
                           QStringLiteral("7|Archivo CT000123.txt No se Encuentra"),
                           QStringLiteral("8|Total de Registros Debe ser Relacionado"),
                           QStringLiteral("9|Total de Registros Excede Longitud Máxima"),
                           QStringLiteral("10|Campo 'Total de Registros' Debe ser Numérico"),
                           QStringLiteral("11|Registros En Archivo AM000123.txt: 2. Registros en Control: 3"),
                           QStringLiteral("12|Archivo AT000123.txt No se Encuentra"),
                           QStringLiteral("12|Codigo Prestador «050010000999» No Existe"),
                           QStringLiteral("14|Archivo AD000125.txt No se Encuentra"),
                           QStringLiteral("14|Codigo Prestador «0500'00101» No Existe"),
                           QStringLiteral("15|Total de Registros Debe ser Relacionado")}));
    // The grid shows the line's four fields beside the message.
    const GrillaRechazos &g = carga->grillas().control();
    EXPECT_EQ(g.celda(7, 2), QStringLiteral("050010000101"));
    EXPECT_EQ(g.celda(7, 4), QStringLiteral("CT000123"));
    EXPECT_EQ(g.celda(7, 5), QStringLiteral("0"));

    const QList<EntradaControl> &m = carga->contexto().MatrizControl;
    ASSERT_EQ(m.size(), 15);
    EXPECT_EQ(m[1].codigo, QString());
    EXPECT_EQ(m[6].tipo, QStringLiteral("CT"));
    EXPECT_EQ(m[6].archivo, QStringLiteral("CT000123.txt"));
    EXPECT_EQ(m[7].registros, QStringLiteral("0"));
    EXPECT_EQ(m[12].codigo, QStringLiteral("050010000101"));
    EXPECT_EQ(m[12].fechaRemision, QStringLiteral("31/05/2008"));
    // One row per accepted cell; an apostrophe is stored like any character.
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM Rips_MatArchivos WHERE Sesion_Cargue = ?"),
                     {carga->SesionCargue()}),
              62);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM Rips_MatArchivos WHERE Valor = ?"),
                     {QStringLiteral("0500'00101")}),
              1);

    // The last line's code was found: the set was read, the provider layout
    // winning over the administrator one.
    EXPECT_TRUE(carga->resultado().cargado);
    EXPECT_TRUE(pasos().contains(QStringLiteral("\n      Institución/EAS: 050010000101\n      Reconocido como Estructura IPS\n"
                                                "         IPS PRUEBA")));
    EXPECT_TRUE(pasos().contains(QStringLiteral("\n      Reconocido como Estructura IPS")));
    EXPECT_TRUE(pasos().contains(QStringLiteral("\n      Reconocido como Estructura EAS")));
    EXPECT_TRUE(pasos().contains(QStringLiteral("Verificando transacciones de servicios AF000123.txt")));
    EXPECT_EQ(carga->contexto().NombreIPS, QStringLiteral("050010000101 - IPS PRUEBA"));
}

TEST_P(LectorControl, PuertaSegunElCodigoDeLaUltimaLinea)
{
    envio.escribir(QStringLiteral("AF000123.txt"), {});
    envio.escribir(QStringLiteral("US000123.txt"), {});
    const QString cerrado = envio.escribir(QStringLiteral("CT000001.txt"),
                                           {QStringLiteral("050010000101,31/05/2008,AF000123,0"),
                                            QStringLiteral("050010000999,31/05/2008,US000123,0")});
    auto carga = cargar(cerrado);
    EXPECT_FALSE(carga->resultado().cargado);
    EXPECT_FALSE(carga->resultado().panelArchivos) << "the window opens on the control file's reasons";
    EXPECT_FALSE(pasos().contains(QStringLiteral("Verificando transacciones")));
    EXPECT_FALSE(QDir(datos.filePath(QStringLiteral("InformesRIPS"))).exists());
    // A closed gate never reads as a finished load.
    EXPECT_TRUE(pasos().contains(QStringLiteral("\n   Cerrando Archivo\n   No se cargó ningún archivo: el archivo de "
                                                "control fue rechazado\n   Generando Estadistica Final\n\n   "
                                                "Proceso Finalizado")));

    // An unknown code before a known last one stays a rejection and does not
    // stop the load; all institutions ("9999999999") is always found.
    const QString abierto = envio.escribir(QStringLiteral("CT000002.txt"),
                                           {QStringLiteral("050010000999,31/05/2008,AF000123,0"),
                                            QStringLiteral("9999999999,31/05/2008,US000123,0")});
    carga = cargar(abierto);
    EXPECT_TRUE(carga->resultado().cargado);
    EXPECT_FALSE(pasos().contains(QStringLiteral("No se cargó ningún archivo")));
    EXPECT_EQ(filasGrilla(carga->grillas().control()),
              QStringList{QStringLiteral("1|Codigo Prestador «050010000999» No Existe")});

    const QString todas =
        envio.escribir(QStringLiteral("CT000003.txt"), {QStringLiteral("9999999999,31/05/2008,AF000123,0")});
    carga = cargar(todas);
    EXPECT_TRUE(carga->resultado().cargado);
    EXPECT_TRUE(pasos().contains(QStringLiteral("\n         Todas las instituciones")));
    EXPECT_EQ(carga->contexto().NombreIPS, QStringLiteral("9999999999 - Todas las instituciones"));
    EXPECT_EQ(filasGrilla(carga->grillas().control()),
              QStringList{QStringLiteral("|No han sido rechazados registros en el cargue")});
}

TEST_P(LectorControl, ArchivoSinLineasYArchivoIlegible)
{
    const QString blancas = envio.escribir(QStringLiteral("CT000001.txt"), {QString(), QStringLiteral("  ")});
    auto carga = cargar(blancas);
    EXPECT_FALSE(carga->resultado().cargado);
    EXPECT_TRUE(carga->contexto().MatrizControl.isEmpty());
    // No line at all is no clean run.
    EXPECT_EQ(filasGrilla(carga->grillas().control()), QStringList{QStringLiteral("0|Archivo de control vacío")});
    EXPECT_TRUE(pasos().contains(QStringLiteral("\n   Cerrando Archivo\n   No se cargó ningún archivo: el archivo de "
                                                "control fue rechazado\n   Generando Estadistica Final\n\n   "
                                                "Proceso Finalizado")));

    carga = cargar(envio.ruta(QStringLiteral("CT999999.txt")));
    EXPECT_FALSE(carga->resultado().cargado);
    EXPECT_TRUE(pasos().contains(QStringLiteral("      Error Proceso: no se puede abrir el archivo de control")));
    EXPECT_EQ(filasGrilla(carga->grillas().control()),
              QStringList{QStringLiteral("0|No se puede leer el archivo de control CT999999.txt")});
}

// The data files are found whatever the letter case of their names, in the
// control file's folder only.
TEST_P(LectorControl, ArchivosDeDatosEnLaCarpetaDelControl)
{
    envio.escribir(QStringLiteral("af000123.TXT"), {});
    CarpetaEnvio otra;
    otra.escribir(QStringLiteral("US000123.txt"), {});
    const QString control = envio.escribir(QStringLiteral("CT000123.txt"),
                                           {QStringLiteral("050010000101,31/05/2008,AF000123,0"),
                                            QStringLiteral("050010000101,31/05/2008,US000123,0")});
    auto carga = cargar(control);
    EXPECT_EQ(filasGrilla(carga->grillas().control()),
              QStringList{QStringLiteral("2|Archivo US000123.txt No se Encuentra")});
    EXPECT_TRUE(pasos().contains(QStringLiteral("Verificando transacciones de servicios AF000123.txt\n      OK. (100%)")));
}

NORVANE_EN_AMBOS_MOTORES(LectorControl);

} // namespace
