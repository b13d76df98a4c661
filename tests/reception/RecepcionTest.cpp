/*
 * Tests the reception one step at a time: reading the medium, pre-validating the files into a grid
 * and work rows, checking the state of an earlier remission, checking the entered fields and
 * registering. The steps feed one another, as the grid and sums of the pre-validation are what a
 * registration takes, and the key found by the state check is what reopens a remission. Most tests
 * hand a step its input directly, so that a failure points to that step. The database tests share
 * one fixture with the institutions already inserted, and several go through phases that build on
 * the rows of the phase before, so their statements cannot be reordered.
 */
#include "reception/Prevalidacion.h"
#include "reception/Recepcion.h"
#include "load/control/LectorControl.h"
#include "load/control/Remision.h"

#include "DatosRecepcion.h"
#include "common/LectorLineas.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

using namespace norvane;

namespace {

// The stored main site: the ten digits 1234500001, which some tests use alone, and the site 01.
const QString kA = QStringLiteral("123450000101");

// The small submission of the reception: a control file of five lines (one
// with the provider code without its site, one of another institution, one
// whose file is missing) and its files.
QString escribirEnvio(const QString &carpeta, const QString &control = QStringLiteral("CT000123.TXT"))
{
    // Lines are written in Windows-1252 and end in CR LF. An empty string in the list therefore
    // becomes a blank line in the file.
    const auto escribir = [&](const char *nombre, const QStringList &lineas) {
        QFile f(carpeta + u'/' + QLatin1String(nombre));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        for (const QString &l : lineas)
            f.write(AWindows1252(l) + "\r\n");
    };
    // The temporary from toLatin1 lives until the end of this statement, so its pointer holds for
    // the whole call. The lines name the files without an extension, and each one leads to a
    // different remark in the grid; AP declares 3 records but its file has 2.
    escribir(control.toLatin1().constData(),
             {QStringLiteral("123450000101,15/03/2010,AF000123,2"), QStringLiteral("123450000101,15/03/2010,US000123,2"),
              QStringLiteral("1234500001,15/03/2010,AC000123,1"), QStringLiteral("543210000101,15/03/2010,AP000123,3"),
              QStringLiteral("123450000101,15/03/2010,AM000123,1")});
    // The last four amounts of each line add up to the invoiced value: 1000 + 0 + 500 + 8500 =
    // 10000 and 2000 + 0 + 0 + 18000 = 20000. The blank line at the end must not count as a third
    // record.
    escribir("AF000123.txt",
             {QStringLiteral("123450000101,HOSPITAL A,NI,800123456,F001,15/03/2010,01/03/2010,31/03/2010,EPS001,EPS UNO,"
                             "C01,PB1,,1000,0,500,8500"),
              QStringLiteral("123450000101,HOSPITAL A,NI,800123456,F002,16/03/2010,01/03/2010,31/03/2010,EPS001,EPS UNO,"
                             "C01,PB1,,2000,0,0,18000"),
              QString()});
    // The apostrophe in O'NEILL has to reach the work table as it is, and the empty second name of
    // JUAN shows up later as a double space.
    escribir("US000123.txt", {QStringLiteral("CC,1001,EPS001,1,PEREZ,GOMEZ,JUAN,,35,1,M,12,345,U"),
                              QStringLiteral("CC,1002,EPS001,1,O'NEILL,RUIZ,ANA,MARIA,40,1,F,12,345,U")});
    escribir("AC000123.txt", {QStringLiteral("F001,123450000101,CC,1001,15/03/2010,,890201,10,13,J00X,,,,1,15000,0,15000")});
    // The amount ABC is no number on purpose: the row must still be kept, with 0 as its value.
    escribir("AP000123.txt", {QStringLiteral("F002,123450000101,CC,1002,16/03/2010,,902210,1,1,,,,,,25000"),
                              QStringLiteral("F002,123450000101,CC,1002,16/03/2010,,902211,1,1,,,,,,ABC")});
    return carpeta + u'/' + control;
}

class Recepcion : public prueba::PruebaBD
{
protected:
    bool revisaEstadisticas() const override { return true; }
    bool conSemillas() const override { return false; }
    // The override replaces the base SetUp, so it has to call it, and first, because the
    // institutions are inserted through db().
    void SetUp() override
    {
        PruebaBD::SetUp();
        prueba::insertarInstituciones(db());
    }

    // Hand-made data that agree with the small submission, so that Registra can be tested without
    // files. The number given here does not change the key: Registra takes that from the first
    // entry of archivos, which stays AF000123 unless the test changes it too.
    DatosRegistro registro(bool prevalidacion, const QString &numero = QStringLiteral("000123"))
    {
        DatosRegistro d;
        d.codInstitucion = kA;
        d.numeroRemision = numero;
        d.prevalidacion = prevalidacion;
        d.fechaRecepcion = QDate(2010, 4, 5);
        d.fechaRemision = QDate(2010, 3, 15);
        // This date selects the contract month; mes has to insert the same first of March for a
        // contract registration to find it.
        d.fechaReporte = QDate(2010, 3, 1);
        d.idVolumen = QStringLiteral("1A2B-3C4D");
        d.formato = 4;
        d.responsable = QStringLiteral("PEDRO");
        d.telefono = QStringLiteral("3001234");
        // The values of a row are file, provider, date, records read, remark and records declared.
        // AM has no file, so its records read are an empty string, which ends up as 0 in the
        // table.
        d.archivos = {{QStringLiteral("AF000123"), kA, QStringLiteral("15/03/2010"), QStringLiteral("2"),
                       QStringLiteral("Registros Coinciden"), QStringLiteral("2")},
                      {QStringLiteral("US000123"), kA, QStringLiteral("15/03/2010"), QStringLiteral("2"),
                       QStringLiteral("Registros Coinciden"), QStringLiteral("2")},
                      {QStringLiteral("AM000123"), kA, QStringLiteral("15/03/2010"), QString(),
                       QStringLiteral("Archivo No Encontrado"), QStringLiteral("1")}};
        d.primeraFactura = QStringLiteral("F001");
        d.ultimaFactura = QStringLiteral("F002");
        d.valorFacturado = 30000;
        d.valorCopago = 3000;
        d.valorNeto = 26500;
        return d;
    }
    // Inserts a month of the contract. A remission of 0 with state NR is a month still waiting;
    // any other value is the key of the remission that took it.
    void mes(const QDate &periodo, const QString &remision, const QString &estado)
    {
        insertar("Rips_Remision_Control", {kA, db().dialecto().valorFecha(periodo), remision, estado});
    }
    // Each month comes back as one text, such as 2010-03-01|0|NR, with its columns joined by bars.
    QStringList meses()
    {
        return prueba::filas(db(), QStringLiteral("SELECT Periodo, Remision, Estado FROM Rips_Remision_Control"));
    }
    // Keeps the texts in the order they were given, so that one comparison checks the wording, the
    // number and the order of the messages.
    static QStringList textos(const ResultadoRegistro &r)
    {
        QStringList t;
        for (const Mensaje &m : r.mensajes)
            t << m.texto;
        return t;
    }

    // Created anew for each test and deleted with its contents when the fixture is destroyed.
    QTemporaryDir carpeta;
};

} // namespace

// The remission number comes from the control file's name alone.
TEST(NumeroRemision, DelNombreDelArchivoDeControl)
{
    // The folders called CTRL hold the letters CT too, and must not be taken for the start of the
    // name, with either kind of slash. A name that does not begin with CT, in either case, gives
    // an empty number.
    const std::pair<const char *, const char *> casos[] = {
        {"/medio/CT000123.TXT", "000123"},   {"/medio/ct000123.txt", "000123"},
        {"/medio/CTRL/CT000123.TXT", "000123"}, {"C:\\CTRL\\CT000123.TXT", "000123"},
        {"/medio/CT000123", "000123"},        {"/medio/AF000123.txt", ""},
        {"/CTRL/X.TXT", ""},
    };
    for (const auto &[ruta, numero] : casos)
        EXPECT_EQ(NumeroRemisionControl(QLatin1String(ruta)), QLatin1String(numero)) << ruta;
}

// The provider code of a control line in the institution table's form.
TEST_P(Recepcion, LineInputIn)
{
    // Where a code changes, only its first ten digits do: 129990000102 becomes 123450000102 and
    // keeps its site 02. The rest of the line is never altered, and a code that cannot be resolved
    // comes back as it was.
    const std::pair<const char *, const char *> casos[] = {
        {"123450000101,15/03/2010,AF000123,2", "123450000101,15/03/2010,AF000123,2"},  // stored
        {"888880000101,15/03/2010,AF000123,2", "777770000101,15/03/2010,AF000123,2"},  // previous code
        {"129990000102,15/03/2010,AF000123,2", "123450000102,15/03/2010,AF000123,2"},  // branch of a main site
        {"129990000107,15/03/2010,AF000123,2", "123450000107,15/03/2010,AF000123,2"},
        {"1234500001,15/03/2010,AF000123,2", "1234500001,15/03/2010,AF000123,2"},      // ten digits
        {"555550000101,15/03/2010,AF000123,2", "555550000101,15/03/2010,AF000123,2"},  // unknown main site
        {"555550000102,15/03/2010,AF000123,2", "555550000102,15/03/2010,AF000123,2"},  // branch without main site
        {"'; DROP TABLE Institucion; --", "'; DROP TABLE Institucion; --"},
    };
    // The last pair has no commas and holds an apostrophe; it must come back whole, with the
    // lookup unharmed.
    for (const auto &[linea, esperada] : casos)
        EXPECT_EQ(LineInputIn(db(), QLatin1String(linea)), QLatin1String(esperada)) << linea;
}

// What the medium gives: the number from the name, the last line's date and
// the period of the invoices' first line; a missing invoices file is said.
TEST_P(Recepcion, DatosDelMedio)
{
    const DatosMedio m = TomaDatosRIPS(escribirEnvio(carpeta.path()));
    EXPECT_EQ(m.numeroRemision, QStringLiteral("000123"));
    EXPECT_EQ(m.fechaRemision, QDate(2010, 3, 15));
    // The period is the seventh field of the first invoice, 01/03/2010, and not the date of the
    // submission.
    EXPECT_EQ(m.periodo, QDate(2010, 3, 1));
    EXPECT_TRUE(m.mensaje.isEmpty());
    // The control file stays, so the second reading finds the submission but not its invoices: the
    // period is left invalid and the message names the full path that was looked for.
    QFile::remove(carpeta.filePath(QStringLiteral("AF000123.txt")));
    const DatosMedio sin = TomaDatosRIPS(carpeta.filePath(QStringLiteral("CT000123.TXT")));
    EXPECT_FALSE(sin.periodo.isValid());
    EXPECT_EQ(sin.mensaje, QStringLiteral("Archivo De Facturas «") + carpeta.path() +
                               QStringLiteral("/AF000123.txt» No Encontrado"));
}

// The small submission: its grid, its sums and its work rows (an apostrophe
// copied, a bad amount as 0); a second run replaces the rows.
TEST_P(Recepcion, PrevalidacionDeLaRemisionDePrueba)
{
    const QString control = escribirEnvio(carpeta.path());
    const QString clave = kA + QStringLiteral("000123");
    ResultadoPrevalidacion r;
    // The second run uses the same key. If it added rows instead of replacing them, the users,
    // procedures and invoices counted below would come out double.
    for (int vez = 0; vez < 2; ++vez)
        r = Prevalidar(db(), control, kA, clave);
    QStringList grilla;
    for (const FilaArchivo &f : r.filas)
        grilla << QStringList{f.codArchivo, f.codPrestador, f.fechaRemision, f.registros, f.observaciones, f.declarados}
                      .join(u'|');
    // The grid keeps the order of the control file. A code without its site and a code of another
    // institution are each remarked before the result of the count, and neither stops the file
    // from being counted. A file that is missing has no count at all, which is not the same as 0.
    EXPECT_EQ(grilla, (QStringList{
                          QStringLiteral("AF000123|123450000101|15/03/2010|2|Registros Coinciden|2"),
                          QStringLiteral("US000123|123450000101|15/03/2010|2|Registros Coinciden|2"),
                          QStringLiteral("AC000123|1234500001|15/03/2010|1|Error en Codigo. Registros Coinciden|1"),
                          QStringLiteral("AP000123|543210000101|15/03/2010|2|IPS Diferente. Registros No Coinciden|3"),
                          QStringLiteral("AM000123|123450000101|15/03/2010||Archivo No Encontrado|1"),
                      }));
    EXPECT_EQ(r.primeraFactura, QStringLiteral("F001"));
    EXPECT_EQ(r.ultimaFactura, QStringLiteral("F002"));
    EXPECT_DOUBLE_EQ(r.valorCopago, 3000);
    EXPECT_DOUBLE_EQ(r.valorNeto, 26500);
    // The invoiced value is not the net one: 10000 + 20000 = 30000, where the net amounts give
    // 8500 + 18000 = 26500 and the copayments 1000 + 2000 = 3000.
    EXPECT_DOUBLE_EQ(r.valorFacturado, 30000);
    // The name is built from the given names first and then the surnames, always with a space
    // between the parts, so JUAN without a second name gets two spaces. The expected rows are in
    // text order, not in the order of the file.
    EXPECT_EQ(prueba::filas(db(), QStringLiteral("SELECT Nombre_Usuario FROM Rpt_RipsControl_Usuario")),
              (QStringList{QStringLiteral("ANA MARIA O'NEILL RUIZ"), QStringLiteral("JUAN  PEREZ GOMEZ")}));
    EXPECT_EQ(prueba::filas(db(), QStringLiteral("SELECT Valor_Procedimiento FROM Rpt_RipsControl_Procedimiento")),
              (QStringList{QStringLiteral("0"), QStringLiteral("25000")}));
    // The work rows are stored under the key that was passed in, which here has no V.
    EXPECT_EQ(db().escalar(QStringLiteral("SELECT COUNT(*) FROM Rpt_RipsControl_Servicios_Facturados WHERE Remision = ?"),
                           {clave})
                  .toInt(),
              2);
}

// A control line without commas and a control file that cannot be read get
// a row that says so; an eighteenth invoice field makes the net amount no
// number.
TEST_P(Recepcion, LineasYArchivosIlegibles)
{
    QFile f(carpeta.filePath(QStringLiteral("CT000001.TXT")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("basura sin comas\r\n123450000101,15/03/2010,AF000001,1\r\n");
    f.close();
    // The control line asks for AF000001 and the file is af000001.TXT, so it has to be found
    // whatever the case of its letters.
    QFile af(carpeta.filePath(QStringLiteral("af000001.TXT")));
    ASSERT_TRUE(af.open(QIODevice::WriteOnly));
    // With EXTRA after the 900, the net amount can no longer be read as a number and counts as 0.
    // The invoiced value is then 100 + 5 + 5 + 0 = 110.
    af.write("123450000101,H,NI,1,F9,x,01/03/2010,x,x,x,x,x,x,100,5,5,900,EXTRA\r\n");
    af.close();
    const ResultadoPrevalidacion r = Prevalidar(db(), f.fileName(), kA, kA + QStringLiteral("000001"));
    // Both rows are indexed below, so the test has to stop here if one is missing.
    ASSERT_EQ(r.filas.size(), 2);
    EXPECT_EQ(r.filas[0].observaciones, QStringLiteral("Línea de control sin campos: basura sin comas"));
    EXPECT_EQ(r.filas[1].observaciones, QStringLiteral("Registros Coinciden"));
    EXPECT_DOUBLE_EQ(r.valorNeto, 0);
    EXPECT_DOUBLE_EQ(r.valorFacturado, 110);

    // CT9.TXT was never written. The result is still one row with the reason, not an empty grid
    // that could pass for a submission without files.
    const ResultadoPrevalidacion nada = Prevalidar(db(), carpeta.filePath(QStringLiteral("CT9.TXT")), kA, kA);
    ASSERT_EQ(nada.filas.size(), 1);
    EXPECT_TRUE(nada.filas[0].observaciones.startsWith(QStringLiteral("No se puede leer el archivo de control")));
}

// A control line that is no control entry (cut at the length limit, short
// of fields, naming no RIPS file) gets a row saying what is wrong and
// nothing else: no file is looked for, and the medium's date and invoices
// file stay those of the entries.
TEST_P(Recepcion, LineaQueNoEsDelControl)
{
    const QString control = escribirEnvio(carpeta.path());
    // The bytes of the good control file; each case writes them again and adds its own line at the
    // end.
    const QByteArray buenas = prueba::leerArchivo(control);
    const QString clave = kA + QStringLiteral("000123");
    // The result without any wrong line, against which each case is compared.
    const ResultadoPrevalidacion antes = Prevalidar(db(), control, kA, clave);
    const auto grilla = [](const ResultadoPrevalidacion &r) {
        QStringList g;
        for (const FilaArchivo &f : r.filas)
            g << QStringList{f.codArchivo, f.codPrestador, f.fechaRemision, f.registros, f.observaciones, f.declarados}
                     .join(u'|');
        return g;
    };
    // The pair of characters repeated 1500000 times makes a line of 3000000 bytes.
    QByteArray sieteLargo;
    for (int i = 0; i < 1500000; ++i)
        sieteLargo += "7,";
    // The same text gives two different messages: at 3 MB the length limit answers first, while
    // its first 8000 characters are read as a line whose file is not recognised. The line with
    // another date would move the submission to 2011 if it were taken for an entry.
    const struct
    {
        const char *caso;
        QByteArray linea;
        QString mensaje;
    } casos[] = {
        {"3 MB de 7, cortada en el tope", sieteLargo, kMsgLineaDemasiadoLarga},
        {"8000 caracteres de 7,", sieteLargo.left(8000), kMsgArchivoNoReconocido},
        {"tres campos", "123450000101,15/03/2010,AF000999",
         QStringLiteral("Línea con 3 campos: una línea de control tiene cuatro (código, fecha de remisión, código de "
                        "archivo y total de registros)")},
        {"código desconocido con otra fecha", "123450000101,01/01/2011,XX000123,1", kMsgArchivoNoReconocido},
        {"código largo", "123450000101,15/03/2010,AF0001234,1", kMsgArchivoLongitud},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        QFile f(control);
        // Truncating drops the wrong line of the case before, so each file has exactly one.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(buenas + c.linea + "\r\n");
        f.close();
        const ResultadoPrevalidacion r = Prevalidar(db(), control, kA, clave);
        // The helper returns a new list, so adding the extra row does not touch the baseline. That
        // row has only the message: file, provider, date and both counts stay blank even when the
        // line had them.
        EXPECT_EQ(grilla(r), grilla(antes) << QStringLiteral("||||") + c.mensaje + u'|');
        EXPECT_DOUBLE_EQ(r.valorFacturado, antes.valorFacturado);
        const DatosMedio m = TomaDatosRIPS(control);
        // The date is taken from the last line of the file, and the wrong line is now the last
        // one. It must be passed over, leaving the 15/03/2010 of the last real entry.
        EXPECT_EQ(m.fechaRemision, QDate(2010, 3, 15));
        EXPECT_EQ(m.periodo, QDate(2010, 3, 1));
        EXPECT_TRUE(m.mensaje.isEmpty()) << m.mensaje.toStdString();
    }
}

// The state check: the remission's state × how it is checked × the kind
// of reception.
TEST_P(Recepcion, VerificacionPorEstado)
{
    const QDate marzo(2010, 3, 1);
    // One stored state and one way of asking, with the answer expected. An empty start of the
    // message means that there must be no message.
    struct Caso
    {
        const char *estado;
        int tipo;
        bool prevalidacion;
        bool correccion;
        bool rechazada;
        bool reabrir;
        const char *inicio; // of the message
    };
    // Neighbouring rows change one thing at a time. OV is refused for a pre-validation with type 0
    // and accepted with type 1; RE with type 1 is accepted only as a correction. RD and OK are not
    // refused for a contract but ask for a reopening, OK with a message. A state that is not known
    // is refused without a message.
    const Caso casos[] = {
        {"PV", 0, true, false, true, false, "Imposible Realizar la Recepción. Remisión ya registrada. Esta Remisión No. «000123», Reportando el Perido «marzo - 2010», fue Recibida el «21/03/2010» ."},
        {"OV", 0, true, false, true, false, "Imposible Recibir Remisión de Consecutivo No. «000123», Reportando el Perido «marzo - 2010», por estar ya Procesado. Los Archivos se Procesaron el «10/04/2010», y éste Terminó Satisfactoriamente."},
        {"RV", 0, true, false, true, false, "Imposible Recibir Remisión de Consecutivo No. «000123», Reportando el Perido «marzo - 2010», por estar Repetido."},
        {"RD", 0, true, false, false, false, ""},
        {"PV", 0, false, false, false, false, ""},
        {"OV", 0, false, false, true, false, "Imposible Recibir Remisión de Consecutivo No. «000123», Reportando el Perido «marzo - 2010», por estar ya Procesado."},
        {"RD", 0, false, false, false, true, ""},
        {"OK", 0, false, false, false, true, "la Remisión de Consecutivo No. «000123», Reportando el Perido «marzo - 2010», por estar ya Procesado. Los Archivos se Procesaron el «10/04/2010» "},
        {"RE", 0, false, true, true, false, "Imposible Recibir Remisión de Consecutivo No. «000123», Reportando el Perido «marzo - 2010», por estar Repetido."},
        {"RE", 1, false, true, false, false, ""},
        {"RE", 1, false, false, true, false, "Imposible Recibir"},
        {"PV", 1, true, false, true, false, "Imposible Realizar"},
        {"OV", 1, true, false, false, false, ""},
        {"XX", 0, false, false, true, false, ""},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::string(c.estado) + " tipo " + std::to_string(c.tipo) + (c.prevalidacion ? " V" : " C"));
        // Each case must find only its own row.
        db().ejecutar(QStringLiteral("DELETE FROM Rips_Remision"));
        const QString estado = QLatin1String(c.estado);
        // States ending in V belong to pre-validations, so their rows get the key with the V, as
        // Registra would store them.
        const QString clave = kA + QStringLiteral("000123") + (estado.endsWith(u'V') ? QStringLiteral("V") : QString());
        prueba::insertarRemision(db(), clave, QStringLiteral("000123"), kA, estado, marzo);
        const VerificacionRemision v =
            VerificaRemisionRecibida(db(), c.tipo, c.prevalidacion, c.correccion, kA, QStringLiteral("000123"), marzo);
        EXPECT_EQ(v.rechazada, c.rechazada);
        EXPECT_EQ(v.reabrir, c.reabrir);
        // Any text starts with an empty string, so the cases without a message need a check of
        // their own.
        if (*c.inicio) {
            EXPECT_TRUE(v.mensaje.startsWith(QString::fromUtf8(c.inicio))) << v.mensaje.toStdString();
        } else {
            EXPECT_TRUE(v.mensaje.isEmpty()) << v.mensaje.toStdString();
        }
        // The key is checked only for a reopening, the one answer whose key is later handed to
        // Registra.
        if (c.reabrir) {
            EXPECT_EQ(v.clave, clave);
        }
    }
    // Another period or another number: nothing found.
    EXPECT_FALSE(VerificaRemisionRecibida(db(), 1, false, false, kA, QStringLiteral("000123"), QDate(2010, 4, 1)).rechazada);
    // The row left by the last case is the unknown state XX, which the same question refuses for
    // 000123. Not being refused here shows that 000124 did not match it.
    EXPECT_FALSE(VerificaRemisionRecibida(db(), 0, false, false, kA, QStringLiteral("000124"), marzo).rechazada);
}

// The rules before a registration, in their order, for both kinds.
TEST(ChequeoRecepcion, ReglasEnOrden)
{
    // A complete contract reception that passes every rule. Each case starts from a copy and
    // spoils it, so a message can only come from that change.
    CamposRecepcion completo;
    completo.contrato = true;
    completo.nuevoPeriodo = true;
    completo.remision = QStringLiteral("000123");
    completo.volumen = QStringLiteral("1A2B-3C4D");
    completo.medio = 4;
    completo.responsable = QStringLiteral("PEDRO");
    completo.telefono = QStringLiteral("300");
    completo.primerArchivo = QStringLiteral("AF000123");
    EXPECT_TRUE(CheckErrors(completo, QStringLiteral("V")).vacio());

    struct Caso
    {
        // Many of the changes break two rules at once, the expected one and a later one, and that
        // is what proves the order: without volume and medium, the volume has to be asked for
        // first.
        std::function<void(CamposRecepcion &)> cambio;
        const char *inicio;
        // The name of the field to go to, or empty when the message points to none.
        const char *foco;
    };
    // Fields holding only spaces count as empty. The length of the number is what matters, not its
    // value: 0001234 has seven characters and is refused, although without its zeros it would fit.
    const Caso casos[] = {
        {[](CamposRecepcion &c) { c.nuevoPeriodo = false; c.remision.clear(); }, "Seleccione el Tipo de Remisión", ""},
        {[](CamposRecepcion &c) { c.nuevoPeriodo = false; c.correccion = true; }, "Seleccione el Número de Remisión anterior", ""},
        {[](CamposRecepcion &c) { c.remision = QStringLiteral("  "); c.volumen.clear(); }, "Digite el Número de Remisión", "txtRemision"},
        {[](CamposRecepcion &c) { c.remision = QStringLiteral("0001234"); c.volumen.clear(); }, "El Número de Remisión «0001234» tiene más de seis dígitos.", "txtRemision"},
        {[](CamposRecepcion &c) { c.volumen.clear(); c.medio = 0; }, "Ubique y Seleccione el Archivo de Control", "txtVolumen"},
        {[](CamposRecepcion &c) { c.medio = 0; c.responsable.clear(); }, "Seleccione el tipo de Medio", "cmbMedio"},
        {[](CamposRecepcion &c) { c.responsable = QStringLiteral(" "); c.telefono.clear(); }, "Ingrese el Nombre Completo", "txtResponsable"},
        {[](CamposRecepcion &c) { c.telefono.clear(); c.primerArchivo.clear(); }, "Ingrese el(los) Teléfono(s)", "txtTelefono"},
        {[](CamposRecepcion &c) { c.primerArchivo = QStringLiteral(" "); }, "Para poder Continuar debe Pre-Validar", ""},
        // Pre-validation: no medium, person or phone asked for.
        {[](CamposRecepcion &c) { c.contrato = false; c.prevalidacion = true; c.nuevoPeriodo = false; c.medio = 0;
                                  // With medium, person, phone and first file all blank, the
                                  // message about the first file shows that the rules for the
                                  // other three were skipped.
                                  c.responsable.clear(); c.telefono.clear(); c.primerArchivo.clear(); },
         "Para poder Continuar debe Pre-Validar", ""},
    };
    for (const Caso &k : casos) {
        CamposRecepcion c = completo;
        k.cambio(c);
        const ErrorEntrada e = CheckErrors(c, QStringLiteral("Recepción de Archivos RIPS"));
        EXPECT_TRUE(e.mensaje.texto.startsWith(QString::fromUtf8(k.inicio))) << e.mensaje.texto.toStdString();
        EXPECT_EQ(e.foco, QLatin1String(k.foco));
        EXPECT_EQ(e.mensaje.titulo, QStringLiteral("Recepción de Archivos RIPS"));
    }
}

// The five ways a registration ends, as the remission and the contract
// month stand.
TEST_P(Recepcion, RegistroPorEstadoDelMes)
{
    const QDate marzo(2010, 3, 1);
    const QString clave = kA + QStringLiteral("000123");

    // Pre-validation: the key with V, PV, no month touched.
    mes(marzo, QStringLiteral("0"), QStringLiteral("NR"));
    // The first phase. Its remission and file rows stay in the tables, and the contract
    // registration that follows depends on finding them.
    ResultadoRegistro r = Registra(db(), registro(true), QStringLiteral("W"));
    EXPECT_EQ(textos(r), QStringList{QStringLiteral("Transacción exitosa ")});
    EXPECT_EQ(r.clave, clave + u'V');
    EXPECT_EQ(r.mensajes.constFirst().icono, Icono::Informacion) << "un éxito no se anuncia como advertencia";
    // The date of the process is empty, as no load has run yet; the net amount is the one in the
    // data, not a new sum.
    EXPECT_EQ(prueba::filas(db(), QStringLiteral("SELECT Remision, Estado, Tipo_Remision, Responsable, Fecha_Proceso, "
                                                 "Valor_Neto FROM Rips_Remision")),
              QStringList{clave + QStringLiteral("V|PV|0|PEDRO||26500")});
    EXPECT_EQ(meses(), QStringList{QStringLiteral("2010-03-01|0|NR")});
    // File names are stored as the code plus .TXT, in capitals, and the empty count of AM000123 is
    // stored as 0.
    EXPECT_EQ(prueba::filas(db(), QStringLiteral("SELECT Archivo, Registros_Control, Registros_Leidos, Observacion "
                                                 "FROM Rips_Remision_Archivos")),
              (QStringList{QStringLiteral("AF000123.TXT|2|2|Registros Coinciden"),
                           QStringLiteral("AM000123.TXT|1|0|Archivo No Encontrado"),
                           QStringLiteral("US000123.TXT|2|2|Registros Coinciden")}));

    // Contract, the month waiting: it takes the key and RC; the remission
    // already there as a pre-validation is said, not duplicated.
    db().ejecutar(QStringLiteral("DELETE FROM Rips_Remision_Archivos WHERE Archivo = 'AM000123.TXT'"));
    // The row of AM000123 was deleted just before, so this registration finds two of its three
    // files already there. Those two are reported and the third is added without a message, which
    // the count of 1 below confirms. The success message comes last, since a repeated row does not
    // stop the registration.
    r = Registra(db(), registro(false), QStringLiteral("W"));
    EXPECT_EQ(textos(r), (QStringList{QStringLiteral("La remision Nro. 000123, ya se encuentra registrada en la Base de Datos"),
                                      QStringLiteral("El Archivo: AF000123.txt de la remision Nro. 000123, ya se encuentra "
                                                     "registrada en la Base de Datos"),
                                      QStringLiteral("El Archivo: US000123.txt de la remision Nro. 000123, ya se encuentra "
                                                     "registrada en la Base de Datos"),
                                      QStringLiteral("Transacción exitosa ")}));
    EXPECT_EQ(r.mensajes.first().titulo, QStringLiteral("W"));
    // The month takes the contract key, without the V of the earlier pre-validation.
    EXPECT_EQ(db().escalar(QStringLiteral("SELECT Estado FROM Rips_Remision_Control WHERE Remision = ?"), {clave}).toString(),
              QStringLiteral("RC"));
    EXPECT_EQ(db().escalar(QStringLiteral("SELECT COUNT(*) FROM Rips_Remision_Archivos WHERE Archivo = 'AM000123.TXT'")).toInt(), 1);

    // The month already holds this remission: refused, nothing written.
    db().ejecutar(QStringLiteral("UPDATE Rips_Remision_Control SET Estado = 'PR'"));
    // The first file is still AF000123, so the key is the one the month already holds, and that is
    // why it is refused. The 000124 in the message comes from the number field alone.
    r = Registra(db(), registro(false, QStringLiteral("000124")), QStringLiteral("W"));
    EXPECT_EQ(textos(r), QStringList{QStringLiteral("Remisión «000124» ya Radicada Para el Período «marzo -2010», y Norvane "
                                                    "RIPS lo Identifica como «Procesado Correctamente». Imposible Registrar "
                                                    "la Radicación para este Período")});
    EXPECT_FALSE(r.registrada);

    // The month taken by another remission: a row of its own.
    db().ejecutar(QStringLiteral("UPDATE Rips_Remision_Control SET Remision = ?"), {QString(kA + QStringLiteral("000100"))});
    // Now the month holds 000100. Number and first file both change to 000124, which gives a key
    // that differs from the month's.
    DatosRegistro otra = registro(false, QStringLiteral("000124"));
    otra.archivos[0].codArchivo = QStringLiteral("AF000124");
    r = Registra(db(), otra, QStringLiteral("W"));
    EXPECT_EQ(textos(r), QStringList{QStringLiteral("Transacción exitosa ")});
    // RD is the state of a contract remission just registered, as PV is that of a pre-validation.
    EXPECT_EQ(db().escalar(QStringLiteral("SELECT Estado FROM Rips_Remision WHERE Remision = ?"),
                           {QString(kA + QStringLiteral("000124"))})
                  .toString(),
              QStringLiteral("RD"));
    // March now has two rows, one for each remission, and the one of 000100 was not overwritten.
    EXPECT_EQ(meses().size(), 2);

    // No row for the month: refused.
    DatosRegistro abril = registro(false, QStringLiteral("000125"));
    // Only March was inserted, so April finds no contract. The refusal must come before any row is
    // written, which the count of 0 below checks.
    abril.fechaReporte = QDate(2010, 4, 1);
    abril.archivos[0].codArchivo = QStringLiteral("AF000125");
    r = Registra(db(), abril, QStringLiteral("W"));
    EXPECT_EQ(textos(r), QStringList{QStringLiteral("La Institución No Tiene Contrato Dentro del Período «abril -2010». "
                                                    "Imposible tener control de los envíos de Archivos RIPS para este "
                                                    "Período a Reportar")});
    EXPECT_EQ(db().escalar(QStringLiteral("SELECT COUNT(*) FROM Rips_Remision WHERE Cod_Remision = '000125'")).toInt(), 0);
}

// The remission key takes the whole number of the first data file, as the
// load does: two seven-digit remissions that share their first six digits
// stay two remissions.
TEST_P(Recepcion, NumeroLargoEsUnaRemisionPropia)
{
    mes(QDate(2010, 3, 1), QStringLiteral("0"), QStringLiteral("NR"));
    QStringList claves;
    for (const char *numero : {"1234567", "1234568"}) {
        DatosRegistro d = registro(true, QLatin1String(numero));
        // The key follows the first file, so all the codes take the long number: AF000123 becomes
        // AF1234567.
        for (FilaArchivo &f : d.archivos)
            f.codArchivo = f.codArchivo.left(2) + QLatin1String(numero);
        const ResultadoRegistro r = Registra(db(), d, QStringLiteral("W"));
        EXPECT_TRUE(r.escrita);
        claves << r.clave;
    }
    EXPECT_EQ(claves, (QStringList{kA + QStringLiteral("1234567V"), kA + QStringLiteral("1234568V")}));
    // Three files for each of the two remissions. If the number were cut to 123456, the second
    // remission would collide with the first and there would be fewer than 6.
    EXPECT_EQ(db().escalar(QStringLiteral("SELECT COUNT(*) FROM Rips_Remision_Archivos")).toInt(), 6);
    // The number is what lies between the two letters and the extension, whatever its length, with
    // no padding or cutting: AF12345 gives 12345. Writing out std::pair in the first element gives
    // the list its type, so the others can use plain braces.
    for (const auto &[codigo, numero] : {std::pair{"AF000123", "000123"}, {"AF1234567.TXT", "1234567"},
                                         {"AF12345", "12345"}, {"ct000123.txt", "000123"}})
        EXPECT_EQ(NumeroRemision(QLatin1String(codigo)), QLatin1String(numero)) << codigo;
}

// A 10-character code registers under its main site; a reopened remission
// loses only its own file rows; a failed statement leaves no month row behind.
TEST_P(Recepcion, SedePrincipalFallaYReapertura)
{
    const QDate marzo(2010, 3, 1);
    mes(marzo, QStringLiteral("0"), QStringLiteral("NR"));
    DatosRegistro d = registro(false);
    // Only the institution loses its site; the key expected below still has the twelve digits of
    // the main site.
    d.codInstitucion = QStringLiteral("1234500001");
    ResultadoRegistro r = Registra(db(), d, QStringLiteral("W"));
    EXPECT_EQ(r.clave, kA + QStringLiteral("000123"));
    EXPECT_EQ(db().escalar(QStringLiteral("SELECT Cod_Ips FROM Rips_Remision")).toString().trimmed(), kA);

    // Reopen: the key found loses its files, its twin keeps them.
    db().ejecutar(QStringLiteral("DELETE FROM Rips_Remision"));
    db().ejecutar(QStringLiteral("DELETE FROM Rips_Remision_Archivos"));
    db().ejecutar(QStringLiteral("DELETE FROM Rips_Remision_Control"));
    const QString clave = kA + QStringLiteral("000123");
    // Two remissions with the same number, the contract one and its pre-validation, whose keys
    // differ only in the V. Deleting by number instead of by key would take the files of both.
    prueba::insertarRemision(db(), clave, QStringLiteral("000123"), kA, QStringLiteral("OK"), marzo);
    prueba::insertarRemision(db(), clave + u'V', QStringLiteral("000123"), kA, QStringLiteral("OV"), marzo);
    // AP000123 is not among the files that registro gives, so an AP row found after the reopening
    // can only be one of these old ones.
    prueba::insertarArchivo(db(), clave, QStringLiteral("000123"), QStringLiteral("AP000123.TXT"), 1, 1, 0);
    prueba::insertarArchivo(db(), clave + u'V', QStringLiteral("000123"), QStringLiteral("AP000123.TXT"), 1, 1, 0);
    mes(marzo, clave, QStringLiteral("PR"));
    const VerificacionRemision v = VerificaRemisionRecibida(db(), 0, false, false, kA, QStringLiteral("000123"), marzo);
    // Without a reopening there is no key to pass on, and the rest of the test would mean nothing.
    ASSERT_TRUE(v.reabrir);
    DatosRegistro otra = registro(false);
    // Handing over the key found is what allows the registration. The month already holds this
    // same remission as PR, which without a reopening is refused, as the test of the month's
    // states shows.
    otra.reabrir = v.clave;
    r = Registra(db(), otra, QStringLiteral("W"));
    EXPECT_TRUE(r.registrada);
    // The contract key lost its AP row and has the three new files; the one with the V still has
    // its AP.
    EXPECT_EQ(prueba::filas(db(), QStringLiteral("SELECT Remision, Archivo FROM Rips_Remision_Archivos")),
              (QStringList{clave + QStringLiteral("V|AP000123.TXT"), clave + QStringLiteral("|AF000123.TXT"),
                           clave + QStringLiteral("|AM000123.TXT"), clave + QStringLiteral("|US000123.TXT")}));
    // The month keeps its key and goes back from PR to RC, since the remission has to be loaded
    // again. Cutting from the first bar leaves out the period.
    EXPECT_EQ(meses().value(0).section(u'|', 1), clave + QStringLiteral("|RC"));
    // The reopened remission records the number it corrects, 000123, and its twin stays blank.
    EXPECT_EQ(prueba::filas(db(), QStringLiteral("SELECT Remision, Remision_Correccion FROM Rips_Remision")),
              (QStringList{clave + QStringLiteral("V|"), clave + QStringLiteral("|000123")}));

    // A failing statement rolls the month back with the rest.
    db().ejecutar(QStringLiteral("DELETE FROM Rips_Remision"));
    db().ejecutar(QStringLiteral("UPDATE Rips_Remision_Control SET Remision = '0', Estado = 'NR'"));
    // Without this table the file rows cannot be written, so the registration fails partway. The
    // month is put back to waiting beforehand so that it could be taken if the failure did not
    // undo everything.
    db().ejecutar(QStringLiteral("DROP TABLE Rips_Remision_Archivos"));
    r = Registra(db(), registro(false), QStringLiteral("W"));
    EXPECT_FALSE(r.registrada);
    // A failure gives one critical message and no success message next to it.
    ASSERT_EQ(r.mensajes.size(), 1);
    EXPECT_EQ(r.mensajes[0].icono, Icono::Critico);
    EXPECT_EQ(meses().value(0).section(u'|', 1), QStringLiteral("0|NR"));
    // No remission without its files may remain, or a second attempt would find it already
    // registered.
    EXPECT_EQ(db().escalar(QStringLiteral("SELECT COUNT(*) FROM Rips_Remision")).toInt(), 0);
}

// Runs the TEST_P tests of this fixture; the two plain TEST ones above use no database and do not
// depend on it.
NORVANE_EN_AMBOS_MOTORES(Recepcion);
