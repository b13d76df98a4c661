/*
 * Runs whole loads on small control files and checks how their lines are judged: which are
 * rejected and with what message, which become entries of MatrizControl, and whether the set is
 * loaded. A test writes a control file and its data files into a folder, calls cargar, then
 * compares the rejection grid, the step log, the context and the stored rows. Grid rows are
 * compared as "line|message". Two rules run through the tests: the provider code of the last entry
 * decides whether the set is read, and a line that is no entry changes nothing but the grid.
 */
#include "BaseCargue.h"

#include "common/ArchivosBaseSqlite.h"
#include "load/control/LectorControl.h"

#include <QTemporaryDir>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

using namespace norvane;
using namespace norvane::prueba;

namespace {

class LectorControl : public PruebaCargue
{
protected:
    // googletest builds a new fixture object for each test, so no test sees another's files.
    CarpetaEnvio envio;
};

// One control file holds nearly every kind of faulty line, so a change in one check shows up as a
// shifted, missing or extra row in the expected grid.
TEST_P(LectorControl, CamposRechazadosArchivosYCodigos)
{
    // Empty files agree with a total of 0, so these names raise no missing-file or count message.
    // AT000123 and AD000125 are left out on purpose and are reported as not found.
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
         QStringLiteral("0500'00101,31/05/2008,AD000125,0"), QStringLiteral("05001000011,31/05/2008,AC000124,")});

    auto carga = cargar(control);

    EXPECT_EQ(filasGrilla(carga->grillas().control()),
              (QStringList{QStringLiteral("2|Código Institución Excede Longitud Máxima"),
                           QStringLiteral("2|Codigo Prestador «» No Existe"),
                           QStringLiteral("3|Formato de Fecha No Válido"),
                           QStringLiteral("4|Fecha De Remisión mayor a la Fecha Actual"),
                           QStringLiteral("5|Código Archivo Excede Longitud Máxima"),
                           QStringLiteral("6|Código Archivo es Requerido"),
                           QStringLiteral("7|Código del Archivo No Reconocido"),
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

    // The lines whose file code names no RIPS file (5 to 7) are no entries.
    const QList<EntradaControl> &m = carga->contexto().MatrizControl;
    ASSERT_EQ(m.size(), 12);
    EXPECT_EQ(m[1].codigo, QString());
    // A missing total is rejected in the grid, yet the entry carries 0.
    EXPECT_EQ(m[4].registros, QStringLiteral("0"));
    EXPECT_EQ(m[9].codigo, QStringLiteral("050010000101"));
    EXPECT_EQ(m[9].fechaRemision, QStringLiteral("31/05/2008"));
    // One row per accepted cell; an apostrophe is stored like any character.
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM Rips_MatArchivos WHERE Sesion_Cargue = ?"),
                     {carga->SesionCargue()}),
              53);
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

// The same two kinds of line in both orders show that the order matters: a known code on an
// earlier line does not open the gate, and an unknown one there does not close it.
TEST_P(LectorControl, PuertaSegunElCodigoDeLaUltimaLinea)
{
    // Both files exist and are empty, so the provider code is the one thing that can be refused.
    envio.escribir(QStringLiteral("AF000123.txt"), {});
    envio.escribir(QStringLiteral("US000123.txt"), {});
    const QString cerrado = envio.escribir(QStringLiteral("CT000001.txt"),
                                           {QStringLiteral("050010000101,31/05/2008,AF000123,0"),
                                            QStringLiteral("050010000999,31/05/2008,US000123,0")});
    auto carga = cargar(cerrado);
    EXPECT_FALSE(carga->resultado().cargado);
    EXPECT_FALSE(carga->resultado().panelArchivos) << "the window opens on the control file's reasons";
    EXPECT_FALSE(pasos().contains(QStringLiteral("Verificando transacciones")));
    // A refused control file must not leave a reports folder behind either.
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
    // The load before this one logged that very sentence, so this also shows that its steps are
    // gone from the log by now.
    EXPECT_FALSE(pasos().contains(QStringLiteral("No se cargó ningún archivo")));
    EXPECT_EQ(filasGrilla(carga->grillas().control()),
              QStringList{QStringLiteral("1|Codigo Prestador «050010000999» No Existe")});

    const QString todas =
        envio.escribir(QStringLiteral("CT000003.txt"), {QStringLiteral("9999999999,31/05/2008,AF000123,0")});
    carga = cargar(todas);
    EXPECT_TRUE(carga->resultado().cargado);
    EXPECT_TRUE(pasos().contains(QStringLiteral("\n         Todas las instituciones")));
    EXPECT_EQ(carga->contexto().NombreIPS, QStringLiteral("9999999999 - Todas las instituciones"));
    // A load without rejections still fills one grid row, with no line number before the bar.
    EXPECT_EQ(filasGrilla(carga->grillas().control()),
              QStringList{QStringLiteral("|No han sido rechazados registros en el cargue")});
}

// Both files give no entries, but the reasons must differ: one was read and had nothing in it, the
// other could not be opened.
TEST_P(LectorControl, ArchivoSinLineasYArchivoIlegible)
{
    // Lines without content are skipped, so this file counts as having no line at all.
    const QString blancas = envio.escribir(QStringLiteral("CT000001.txt"), {QString(), QStringLiteral("  ")});
    auto carga = cargar(blancas);
    EXPECT_FALSE(carga->resultado().cargado);
    EXPECT_TRUE(carga->contexto().MatrizControl.isEmpty());
    // No line at all is no clean run.
    EXPECT_EQ(filasGrilla(carga->grillas().control()), QStringList{QStringLiteral("0|Archivo de control vacío")});
    EXPECT_TRUE(pasos().contains(QStringLiteral("\n   Cerrando Archivo\n   No se cargó ningún archivo: el archivo de "
                                                "control fue rechazado\n   Generando Estadistica Final\n\n   "
                                                "Proceso Finalizado")));

    // The path is built but no file is written there.
    carga = cargar(envio.ruta(QStringLiteral("CT999999.txt")));
    EXPECT_FALSE(carga->resultado().cargado);
    EXPECT_TRUE(pasos().contains(QStringLiteral("      Error Proceso: no se puede abrir el archivo de control")));
    EXPECT_EQ(filasGrilla(carga->grillas().control()),
              QStringList{QStringLiteral("0|No se puede leer el archivo de control CT999999.txt")});
}

// A data file that is there but cannot be read is no missing file, nor is a
// folder of its name: the grid and the stored listing say it cannot be read,
// and why, as the step log does.
TEST_P(LectorControl, ArchivoIlegibleNoEsArchivoFaltante)
{
    const struct
    {
        const char *como;
        std::function<bool(const QString &ruta)> preparar;
        // The exact reason, set where the program words it itself. Left null where the text comes
        // from the system and may differ between machines.
        const char *causa = nullptr;
    } casos[] = {
        {"una carpeta con su nombre",
         [](const QString &ruta) {
             // The folder's name differs in letter case from the one in the control file, so it
             // must be found despite that and then refused for being a folder.
             return QDir().mkdir(QFileInfo(ruta).path() + QStringLiteral("/ac000123.TXT"));
         },
         "es una carpeta, no un archivo"},
        {"sin permiso de lectura",
         [](const QString &ruta) {
             QFile f(ruta);
             // Writes three bytes, closes, then takes away all permissions. The comma expression
             // keeps that order and yields the result of setPermissions.
             return f.open(QIODevice::WriteOnly) && f.write("x\r\n") == 3 && (f.close(), QFile::setPermissions(ruta, {}));
         }},
#ifdef Q_OS_LINUX
        // Opens, and every read of it fails.
        {"lectura fallida",
         [](const QString &ruta) { return QFile::link(QStringLiteral("/proc/self/mem"), ruta); }},
#endif
#ifdef Q_OS_UNIX
        // Another name for a file of the program's database: reading it would drop the engine's locks.
        {"un enlace a la base de datos",
         [](const QString &ruta) {
             // Static, so the folder lasts as long as the process and the registered path stays
             // valid when the test runs again for the other engine.
             static const QTemporaryDir dir;
             const QString base = dir.filePath(QStringLiteral("norvane.db"));
             // Creates the file on the first run and reuses it later. f lives just for this if
             // statement, so the file is closed before it is registered and linked.
             if (QFile f(base); !f.exists() && !(f.open(QIODevice::WriteOnly) && f.write("SQLite format 3") > 0))
                 return false;
             RegistrarBaseSqlite(base);
             // A hard link, not a symbolic one: the path gives no hint of the database, and the
             // file has to be recognised by its identity. If the link cannot be made, the ASSERT
             // below stops the test.
             return ::link(QFile::encodeName(base).constData(), QFile::encodeName(ruta).constData()) == 0;
         },
         "es un archivo de la base de datos del programa"},
#endif
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.como);
        // A new folder per case, because each case puts something different under the same name.
        const CarpetaEnvio carpeta;
        carpeta.escribir(QStringLiteral("AF000123.txt"), {});
        ASSERT_TRUE(c.preparar(carpeta.ruta(QStringLiteral("AC000123.txt"))));
        const QString control = carpeta.escribir(QStringLiteral("CT000123.txt"),
                                                 {QStringLiteral("050010000101,31/05/2008,AF000123,0"),
                                                  QStringLiteral("050010000101,31/05/2008,AC000123,1")});
        monitor.reiniciar();
        // A named object, so it lasts to the end of the iteration, and the probe below and the
        // load run with the same rights.
        const SinPrivilegioDeLectura comoUsuario;
        // Reads a byte instead of just opening, since one case opens and then fails on reading.
        // Cases with a fixed cause are not probed: the database link may well be readable and must
        // still be refused.
        if (QFile f(carpeta.ruta(QStringLiteral("AC000123.txt")));
            !c.causa && f.open(QIODevice::ReadOnly) && f.read(1).size() == 1)
            continue; // this machine reads it all the same
        auto carga = cargar(control);
        const QStringList filas = filasGrilla(carga->grillas().control());
        ASSERT_EQ(filas.size(), 1) << filas.join(u'\n').toStdString();
        // Drops the line number and keeps the message: "2|No se puede..." gives "No se puede...".
        const QString mensaje = filas.first().section(u'|', 1);
        EXPECT_TRUE(filas.first().startsWith(QStringLiteral("2|No se puede leer el archivo AC000123.txt: ")))
            << mensaje.toStdString();
        if (c.causa) {
            // Keeps what follows the first colon and space, which is the cause alone.
            EXPECT_EQ(mensaje.section(QStringLiteral(": "), 1), QString::fromUtf8(c.causa));
        }
        // The reason is the one the step log gives.
        EXPECT_TRUE(pasos().contains(mensaje)) << pasos().toStdString();
        // The stored listing must carry the same text as the grid, cause included.
        EXPECT_EQ(db().escalar(QStringLiteral("SELECT Causa_Rechazo FROM Rpt_Rechazos WHERE Cod_Reporte = 2103160 "
                                              "AND Num_Linea = 2"))
                      .toString(),
                  mensaje);
    }
}

// The data files are found whatever the letter case of their names, in the
// control file's folder only.
TEST_P(LectorControl, ArchivosDeDatosEnLaCarpetaDelControl)
{
    envio.escribir(QStringLiteral("af000123.TXT"), {});
    CarpetaEnvio otra;
    // US000123 does exist, but in another folder, so it still has to be reported as missing.
    otra.escribir(QStringLiteral("US000123.txt"), {});
    const QString control = envio.escribir(QStringLiteral("CT000123.txt"),
                                           {QStringLiteral("050010000101,31/05/2008,AF000123,0"),
                                            QStringLiteral("050010000101,31/05/2008,US000123,0")});
    auto carga = cargar(control);
    EXPECT_EQ(filasGrilla(carga->grillas().control()),
              QStringList{QStringLiteral("2|Archivo US000123.txt No se Encuentra")});
    EXPECT_TRUE(pasos().contains(QStringLiteral("Verificando transacciones de servicios AF000123.txt\n      OK. (100%)")));
}

// A line that is no control entry (cut at the length limit, short of
// fields, or naming no RIPS file) is refused with what is wrong and leaves
// the set alone: wherever it stands, the good lines load as without it.
TEST_P(LectorControl, LineaQueNoEsDelControl)
{
    insertar("Medicamento (Cod_Medicamento)", {QStringLiteral("19812345")});
    const QString control = copiarConjunto(QStringLiteral("ips"), QStringLiteral("CT000123.txt"), envio);
    // The untouched bytes; each case below starts from them, so no more than one bad line is
    // present at a time.
    const QByteArray buenas = leerArchivo(control);
    // Several maps can name the same table, so the names are gathered without repeats.
    QStringList tablas;
    for (const MapaTabla &m : todosLosMapas())
        if (!tablas.contains(QLatin1String(m.tabla)))
            tablas << QLatin1String(m.tabla);
    // Empties the data tables, so that the rows compared after a load were stored by that load.
    const auto vaciar = [&] {
        for (const QString &t : std::as_const(tablas))
            db().ejecutar(QStringLiteral("DELETE FROM ") + t);
    };
    auto carga = cargar(control);
    ASSERT_TRUE(carga->resultado().cargado);
    // What the set stores without a bad line, the yardstick for the cases. It must not be empty,
    // or the comparisons would prove nothing.
    const QStringList esperadas = filasAlmacenadas(db());
    ASSERT_FALSE(esperadas.isEmpty());

    // 1,500,000 times two characters makes a line of 3,000,000 bytes, far over the length limit.
    QByteArray sieteLargo;
    for (int i = 0; i < 1500000; ++i)
        sieteLargo += "7,";
    const QString campos = QStringLiteral(": una línea de control tiene cuatro (código, fecha de remisión, código de "
                                          "archivo y total de registros)");
    const struct
    {
        const char *caso;
        QByteArray linea;
        int antesDe; // the good line it comes before (0-based; 10: last)
        QString mensaje;
    } casos[] = {
        {"3 MB de 7, cortada en el tope", sieteLargo, 3, kMsgLineaDemasiadoLarga},
        {"8000 caracteres de 7,", sieteLargo.left(8000), 3, kMsgArchivoNoReconocido},
        {"tres campos, primera", "050010000101,31/05/2008,AC000124", 0, QStringLiteral("Línea con 3 campos") + campos},
        {"un campo", "050010000101", 5, QStringLiteral("Línea con 1 campo") + campos},
        {"código de archivo desconocido, última", "050010000101,31/05/2008,XX000123,1", 10, kMsgArchivoNoReconocido},
        {"código de archivo vacío", "EPS001,31/05/2008,,1", 10, kMsgArchivoRequerido},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        vaciar();
        monitor.reiniciar();
        // Splitting at the line feed leaves the carriage return on the lines, which is why the
        // inserted one gets its own.
        QList<QByteArray> lineas = buenas.split('\n');
        lineas.insert(c.antesDe, c.linea + '\r');
        QFile f(control);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(lineas.join('\n'));
        // Closing writes out what is still buffered; the load then opens the file by itself.
        f.close();

        carga = cargar(control);
        // One message per bad line: the rest of its fields are not judged, so EPS001 raises no
        // complaint about an unknown provider.
        EXPECT_EQ(filasGrilla(carga->grillas().control()),
                  QStringList{QString::number(c.antesDe + 1) + u'|' + c.mensaje});
        EXPECT_TRUE(carga->resultado().cargado);
        // The same rows as the load without the bad line, not merely as many.
        EXPECT_EQ(filasAlmacenadas(db()), esperadas);
        EXPECT_EQ(carga->contexto().MatrizControl.size(), 10);
        // The last entry decides the gate, and a bad line placed last is no entry, so the provider
        // is still the one of the good lines.
        EXPECT_TRUE(pasos().contains(QStringLiteral("      Institución/EAS: 050010000101\n")));
        // Traces the bad line would leave if it took part: another layout recognised, a file
        // searched for, or a total compared.
        for (const char *ajeno : {"Reconocido como Estructura EAS", "No se encuentra", "Diferente al del Archivo"})
            EXPECT_FALSE(pasos().contains(QLatin1String(ajeno))) << ajeno;
    }

    // A control file of such lines alone loads nothing and says why.
    const QString sinEntradas = envio.escribir(QStringLiteral("CT000124.txt"), {QStringLiteral("7,7,7,7,7")});
    // Five fields pass the count, but 7 names no file, so the set is left without entries and the
    // gate stays closed.
    carga = cargar(sinEntradas);
    EXPECT_FALSE(carga->resultado().cargado);
    EXPECT_FALSE(carga->resultado().panelArchivos);
    EXPECT_EQ(filasGrilla(carga->grillas().control()), QStringList{QStringLiteral("1|") + kMsgArchivoNoReconocido});
}

NORVANE_EN_AMBOS_MOTORES(LectorControl);

} // namespace
