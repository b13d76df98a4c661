/*
 * Checks which reports the reception prints and what they show, on each database engine the suite
 * is instantiated for. Some tests only build a request and compare its template, title and
 * selection formula as exact text. The others insert rows, print through the fixture's control and
 * then read the button captions, the template names and the text of each slot, exporting every
 * report read to PDF on the way. Print failures gather in one list shared by the control and the
 * tests, and slots fill from the first one, so a test that prints twice unloads the window in
 * between.
 */
#include "reception/Impresiones.h"

#include "reporting/ControlReportes.h"

#include "ComunReporte.h"
#include "DatosRecepcion.h"
#include "ReportesDePrueba.h"

#include <gtest/gtest.h>

using namespace norvane;

namespace {

// Main site of HOSPITAL A. Remission keys are this code followed by the six-digit number, as in
// 123450000101000123, with a V at the end for a pre-validation.
const QString kA = QStringLiteral("123450000101");

// Gives each test the institutions and a fresh report control whose failures land in fallas, where
// a test can assert that there are none and print them when there are.
class Impresiones : public prueba::PruebaBD
{
protected:
    bool revisaEstadisticas() const override { return true; }
    bool conSemillas() const override { return false; }
    void SetUp() override
    {
        // The base class comes first: the institutions and the control both need the database it
        // sets up.
        PruebaBD::SetUp();
        prueba::insertarInstituciones(db());
        control = prueba::ControlQueRecogeFallas(db(), base().carpeta(), fallas);
    }

    // Slots count from 1, whereas the buttons below count from 0, so the button at index 0 belongs
    // to the report in slot 1.
    QString plantilla(int ranura) { return control->reporte(ranura).plantilla()->nombre; }
    QStringList botones()
    {
        // Always five entries, a hidden button giving an empty string. A comparison therefore also
        // proves that no further button is visible.
        QStringList b;
        for (int i = 0; i < 5; ++i)
            b << (control->botonVisible(i) ? control->textoBoton(i) : QString());
        return b;
    }
    // The report of a slot, as text, and its PDF read back.
    QStringList textos(int ranura, const QString &pdf)
    {
        reporte::ReporteCargado &r = control->reporte(ranura);
        // A fixed print moment keeps the output independent of the clock. Its day, 2 June 2011,
        // also differs from the dates the period tests look for, such as 01/06/2011.
        r.setFechaImpresion(QDateTime(QDate(2011, 6, 2), QTime(9, 15)));
        const reporte::DocumentoReporte &doc = r.documento();
        QStringList t;
        for (int p = 0; p < doc.paginas(); ++p)
            t << doc.textosPagina(p);
        const QString ruta = base().carpeta() + u'/' + pdf + QStringLiteral(".pdf");
        QString error;
        EXPECT_TRUE(doc.exportarPdf(ruta, &error)) << error.toStdString();
        // The engine's name is part of the saved file's name, so that the run on one engine does
        // not overwrite the output of the other.
        prueba::guardarSalida(ruta, pdf + u'_' + QString::fromStdString(nombreMotor(GetParam())) + QStringLiteral(".pdf"));
        const QStringList lineas = prueba::lineasPdf(ruta);
        // The title is looked for only when lines could be read back from the PDF; an empty list
        // skips this check, while a failed export has already been reported above. The title is
        // trimmed because one of them may begin with a space.
        if (!lineas.isEmpty())
            EXPECT_TRUE(lineas.join(u'\n').contains(r.titulo().trimmed())) << pdf.toStdString();
        return t;
    }

    std::unique_ptr<reporte::ControlReportes> control;
    QStringList fallas;
};

// The grid number is always 000123 and only the typed number can vary. Keeping the two apart lets
// a test see which of them ends up in the key and which in the code condition.
DatosImpresionRecepcion recepcion(const QString &codigo, bool prevalidacion, const QString &digitado = QStringLiteral("000123"))
{
    DatosImpresionRecepcion d;
    d.codInstitucion = codigo;
    d.numeroGrilla = QStringLiteral("000123");
    d.numeroDigitado = digitado;
    d.prevalidacion = prevalidacion;
    d.operador = QStringLiteral("ADMIN");
    d.nombreOperador = QStringLiteral("ANA RECEPCION");
    d.nombreEntidad = QStringLiteral("SECRETARIA DE SALUD");
    return d;
}

} // namespace

// Order and certificate select the remission under the key its registration
// wrote: a 10-character code stands for its main site, any other code for
// itself, the certificate of a pre-validation ends in "V"; without an
// institution both select nothing in particular.
TEST_P(Impresiones, FormulasDeOrdenYCertificado)
{
    // One input with the two formulas expected from it, for the order and for the certificate.
    struct Caso
    {
        QString codigo;
        bool prevalidacion;
        QString digitado;
        QString orden;
        QString certificado;
    };
    // r opens the condition on the key and c closes it and opens the one on the code. The blank
    // after the last quote belongs to the formula, since the comparison is exact.
    const QString r = QStringLiteral("{Rips_Remision.Remision} = '");
    const QString c = QStringLiteral("' And {Rips_Remision.Cod_Remision} = '");
    // In the second case the key takes the grid's 000123 while the code takes the typed ab124; the
    // order writes it as AB124 and the certificate leaves it as typed. In the third, 1234500001 is
    // completed to 123450000101, whereas the branch 123450000102 keeps its own code.
    const Caso casos[] = {
        {kA, false, QStringLiteral("000123"), r + kA + QStringLiteral("000123") + c + QStringLiteral("000123' "),
         r + kA + QStringLiteral("000123") + c + QStringLiteral("000123' ")},
        {kA, true, QStringLiteral("ab124"), r + kA + QStringLiteral("000123") + c + QStringLiteral("AB124' "),
         r + kA + QStringLiteral("000123V") + c + QStringLiteral("ab124' ")},
        {QStringLiteral("1234500001"), false, QStringLiteral("000123"),
         r + kA + QStringLiteral("000123") + c + QStringLiteral("000123' "),
         r + kA + QStringLiteral("000123") + c + QStringLiteral("000123' ")},
        {QStringLiteral("123450000102"), false, QStringLiteral("000123"),
         r + QStringLiteral("123450000102000123") + c + QStringLiteral("000123' "),
         r + QStringLiteral("123450000102000123") + c + QStringLiteral("000123' ")},
        {QString(), false, QStringLiteral("000123"), QString(), QString()},
    };
    for (const Caso &k : casos) {
        SCOPED_TRACE(k.codigo.toStdString() + (k.prevalidacion ? " V" : ""));
        const DatosImpresionRecepcion d = recepcion(k.codigo, k.prevalidacion, k.digitado);
        const SolicitudReporte o = ImprimeOrden(db(), d);
        const SolicitudReporte s = ImprimeCertificado(db(), d);
        EXPECT_EQ(o.archivo, QStringLiteral("ordenproc.rpt"));
        EXPECT_EQ(o.titulo, QStringLiteral("Orden de Procesamiento para RIPS"));
        EXPECT_EQ(o.seleccion, k.orden);
        EXPECT_EQ(s.archivo, QStringLiteral("CertRips.rpt"));
        EXPECT_EQ(s.titulo, QStringLiteral("Certificación de Recepción de RIPS"));
        EXPECT_EQ(s.seleccion, k.certificado);
    }
}

// The delivery reports of a range of months, with and without an
// institution, in both modes; and the load certificate's two reports.
TEST_P(Impresiones, FormulasDeEntregasYDelCertificadoDeCargue)
{
    DatosMovimiento m;
    // The end day lies before the start day on purpose. Only year and month count, so both limits
    // become 1 May and the range still covers that month.
    m.desde = QDate(2011, 5, 17);
    m.hasta = QDate(2011, 5, 3);
    // Days are written as 01 but months without padding: May is 5 in the formula, not 05.
    EXPECT_EQ(ImprimeReportados(m).seleccion,
              QStringLiteral("{Rips_Remision.Fecha_Reporte} >= date(2011, 5, 01) And "
                             "{Rips_Remision.Fecha_Reporte} <= date(2011, 5, 01) "));
    EXPECT_EQ(ImprimeReportados(m).archivo, QStringLiteral("ControlRipsPV.rpt"));
    m.codInstitucion = kA;
    m.hasta = QDate(2012, 11, 1);
    EXPECT_EQ(ImprimeReportados(m).seleccion,
              QStringLiteral("{Rips_Remision.Cod_Ips} = '123450000101' And {Rips_Remision.Fecha_Reporte} >= "
                             "date(2011, 5, 01) And {Rips_Remision.Fecha_Reporte} <= date(2012, 11, 01) "));
    // This mode reads the control table by its period instead of the remissions by their report
    // month, and takes another template and title. The range and the institution stay the same as
    // before.
    m.modo = 998;
    // Shared by the reported and the not reported report: the formula does not tell them apart,
    // only the template does.
    const QString contratos = QStringLiteral("{Rips_Remision_Control.Cod_Ips} = '123450000101' And "
                                             "{Rips_Remision_Control.Periodo} >= date(2011, 5, 01) And "
                                             "{Rips_Remision_Control.Periodo} <= date(2012, 11, 01) ");
    EXPECT_EQ(ImprimeReportados(m).seleccion, contratos);
    EXPECT_EQ(ImprimeReportados(m).archivo, QStringLiteral("ControlRips.rpt"));
    EXPECT_EQ(ImprimeReportados(m).titulo, QStringLiteral("Informe de Archivos Rips Reportados (Contratados)"));
    EXPECT_EQ(ImprimeNoReportados(m).seleccion, contratos);
    EXPECT_EQ(ImprimeNoReportados(m).archivo, QStringLiteral("ControlRipsNoRep.rpt"));

    DatosCertificadoCargue c;
    c.codInstitucion = kA;
    // The code's number differs from the one in the key, so the expected texts show that the
    // letter selects by institution and code and the certificate by key.
    c.codRemision = QStringLiteral("000124");
    c.remision = kA + QStringLiteral("000123V");
    EXPECT_EQ(ImprimeCarta(c).seleccion,
              QStringLiteral("{Rips_Remision.Cod_Ips} = '123450000101' And {Rips_Remision.Cod_Remision} = '000124' "));
    // The invoices are stored under the key without the pre-validation's V.
    EXPECT_EQ(ImprimeCertificadoCargue(c).seleccion,
              QStringLiteral("{Rips_Servicios_Facturados.Remision} = '123450000101000123' "));
    // Clearing the institution alone is enough to empty both selections, although the code and the
    // key are still filled in.
    c.codInstitucion.clear();
    EXPECT_TRUE(ImprimeCarta(c).seleccion.isEmpty());
    EXPECT_TRUE(ImprimeCertificadoCargue(c).seleccion.isEmpty());
}

// The certificate's sentence is whole whatever the institution's name: a
// line wider than the page runs on, on screen and in the PDF.
TEST_P(Impresiones, CertificadoConNombreLargoNoSeCorta)
{
    // The name must be changed before printing, as the report takes it from the stored
    // institution.
    db().ejecutar(QStringLiteral("UPDATE Institucion SET Nombre_Institucion = ? WHERE Cod_Institucion = ?"),
                  {QStringLiteral("EMPRESA SOCIAL DEL ESTADO HOSPITAL DEPARTAMENTAL SAN JUAN DE DIOS DE SANTA FE DE "
                                  "ANTIOQUIA"),
                   kA});
    prueba::insertarRemision(db(), kA + QStringLiteral("000123"), QStringLiteral("000123"), kA, QStringLiteral("RD"),
                             QDate(2010, 3, 1));
    prueba::insertarArchivo(db(), kA + QStringLiteral("000123"), QStringLiteral("000123"), QStringLiteral("AF000123.TXT"),
                            2, 0, 0);
    prueba::insertarTrabajoRecepcion(db(), kA + QStringLiteral("000123"));
    ASSERT_TRUE(ImprimirRecepcion(*control, recepcion(kA, false), false));
    // The pieces of text are joined with blanks, so the sentence is found even when it is spread
    // over several lines of the page.
    const QString todo = textos(1, QStringLiteral("CertRips_nombre_largo")).join(u' ');
    EXPECT_TRUE(todo.contains(QStringLiteral("SANTA FE DE ANTIOQUIA (código 123450000101) entregó la remisión de "
                                             "archivos RIPS")))
        << todo.toStdString();
    // U+2026 is the ellipsis character, which would show that a text had been shortened to fit.
    EXPECT_FALSE(todo.contains(QChar(0x2026))) << todo.toStdString();
}

// The reception certificate names the medium chosen and, under its own
// caption, the serial of the volume the files were read from.
TEST_P(Impresiones, CertificadoDiceElMedioYLaSerieDelVolumen)
{
    prueba::insertarRemision(db(), kA + QStringLiteral("000123"), QStringLiteral("000123"), kA, QStringLiteral("RD"),
                             QDate(2010, 3, 1));
    prueba::insertarArchivo(db(), kA + QStringLiteral("000123"), QStringLiteral("000123"), QStringLiteral("AF000123.TXT"),
                            2, 0, 0);
    prueba::insertarTrabajoRecepcion(db(), kA + QStringLiteral("000123"));
    // Stored format numbers with the wording the certificate must show for each. The rows are
    // inserted with format 0, so every round sets its own number first.
    const struct
    {
        int formato;
        const char *medio;
    } casos[] = {{1, "Disquete 3.5"}, {5, "Vía e-Mail"}, {6, "Desde Aplicación WEB"}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.medio);
        // No WHERE is needed, because the test stores a single remission.
        db().ejecutar(QStringLiteral("UPDATE Rips_Remision SET Formato = ?"), {c.formato});
        // Unloads the previous round's report, so that slot 1 holds the one printed with the
        // format just stored.
        control->descargarVentana();
        ASSERT_TRUE(ImprimirRecepcion(*control, recepcion(kA, false), false));
        const QStringList t = textos(1, QStringLiteral("CertRips_medio"));
        // The list must hold this line as one whole text, so the caption, the spacing and the
        // serial written by insertarRemision are all checked together. The media names carry
        // accents, hence the conversion from UTF-8.
        EXPECT_TRUE(t.contains(QStringLiteral("Medio: %1      Serie de volumen: 1A2B-3C4D").arg(QString::fromUtf8(c.medio))))
            << t.join(u'|').toStdString();
    }
    EXPECT_TRUE(fallas.isEmpty()) << fallas.join(u'\n').toStdString();
}

// The reception's print: without the order the certificate and the letter
// take slots 1 and 2, with it 2 and 3; each report shows its remission.
TEST_P(Impresiones, ImpresionDeLaRecepcion)
{
    // The key, the number and the institution must agree with those recepcion() fills in, or the
    // reports would select no rows. The work rows further down feed the invoice letter under the
    // same key.
    prueba::insertarRemision(db(), kA + QStringLiteral("000123"), QStringLiteral("000123"), kA, QStringLiteral("RD"),
                             QDate(2010, 3, 1));
    // Two file rows, so that the order can be checked for listing both AF and US under its
    // headings.
    prueba::insertarArchivo(db(), kA + QStringLiteral("000123"), QStringLiteral("000123"), QStringLiteral("AF000123.TXT"),
                            2, 0, 0);
    prueba::insertarArchivo(db(), kA + QStringLiteral("000123"), QStringLiteral("000123"), QStringLiteral("US000123.TXT"),
                            2, 0, 0);
    prueba::insertarTrabajoRecepcion(db(), kA + QStringLiteral("000123"));

    ASSERT_TRUE(ImprimirRecepcion(*control, recepcion(kA, false), false));
    EXPECT_EQ(botones(), (QStringList{QStringLiteral("Certificado"), QStringLiteral("Control Factura"), {}, {}, {}}));
    // Empties the slots before the second print, whose reports are expected to start at slot 1
    // again.
    control->descargarVentana();
    ASSERT_TRUE(ImprimirRecepcion(*control, recepcion(kA, false), true));
    ASSERT_TRUE(fallas.isEmpty()) << fallas.join(u'\n').toStdString();
    // With the order asked for, it takes the first slot and moves the other two one place on; the
    // template checks that follow confirm that captions and reports moved together.
    EXPECT_EQ(botones(), (QStringList{QStringLiteral("Orden"), QStringLiteral("Certificado"),
                                      QStringLiteral("Control Factura"), {}, {}}));
    EXPECT_EQ(plantilla(1), QStringLiteral("ordenproc"));
    EXPECT_EQ(plantilla(2), QStringLiteral("CertRips"));
    EXPECT_EQ(plantilla(3), QStringLiteral("CartaRipsFacturacion"));

    // Every print of the reception carries the office's name above its title;
    // the column headings stand under the opening paragraph, above the rows.
    EXPECT_TRUE(prueba::enOrden(textos(1, QStringLiteral("ordenproc")),
                                {QStringLiteral("SECRETARIA DE SALUD"), QStringLiteral("Orden de Procesamiento para RIPS"),
                                 QStringLiteral("Institución: 123450000101 HOSPITAL A"),
                                 QStringLiteral("Se ordena procesar los archivos RIPS de esta remisión:"),
                                 QStringLiteral("Archivo"), QStringLiteral("Observaciones"), QStringLiteral("AF000123.TXT"),
                                 QStringLiteral("US000123.TXT")}));
    // The operator's name comes from the print data, not from a table, and closes the certificate
    // below the files.
    EXPECT_TRUE(prueba::enOrden(textos(2, QStringLiteral("CertRips")),
                                {QStringLiteral("SECRETARIA DE SALUD"), QStringLiteral("Certificación de Recepción de RIPS"),
                                 QStringLiteral("Archivos recibidos:"), QStringLiteral("Archivo"),
                                 QStringLiteral("Observaciones"), QStringLiteral("AF000123.TXT"),
                                 QStringLiteral("Recibió: ANA RECEPCION")}));
    // The remission's total is 8500 + 18000 = 26500. The 25.000 for the second person is the sum
    // of two procedures, one of which has the unreadable value ABC and adds nothing. JUAN has no
    // second name, which leaves two blanks before PEREZ.
    EXPECT_TRUE(prueba::enOrden(
        textos(3, QStringLiteral("CartaRipsFacturacion")),
        {QStringLiteral("SECRETARIA DE SALUD"), QStringLiteral("Reporte de Control De Facturación"),
         QStringLiteral("Factura F001      Neto a pagar por el contratante: $ 8.500"), QStringLiteral("JUAN  PEREZ GOMEZ"),
         QStringLiteral("$ 15.000"), QStringLiteral("Factura F002      Neto a pagar por el contratante: $ 18.000"),
         QStringLiteral("ANA MARIA O'NEILL RUIZ"), QStringLiteral("$ 25.000"),
         QStringLiteral("Total de la remisión (2 facturas, neto $ 26.500)")}));
}

// The control per period: "Reportados" and the letter in mode 999, the
// months not reported between them in mode 998.
TEST_P(Impresiones, ControlPorPeriodo)
{
    const Dialect &d = db().dialecto();
    // Stored under the key ending in V, whereas its work rows below go under the key without it.
    // The letter has to bring the two together.
    prueba::insertarRemision(db(), kA + QStringLiteral("000123V"), QStringLiteral("000123"), kA, QStringLiteral("PV"),
                             QDate(2011, 5, 1));
    prueba::insertarTrabajoRecepcion(db(), kA + QStringLiteral("000123"));
    // One month of each kind: May has a remission (RC) and June has none (NR). The key ending in
    // 000456 exists only in the control table, so finding it later proves that the contracted
    // report reads from there.
    insertar("Rips_Remision_Control", {kA, d.valorFecha(QDate(2011, 5, 1)), QString(kA + QStringLiteral("000456")),
                                       QStringLiteral("RC")});
    insertar("Rips_Remision_Control", {kA, d.valorFecha(QDate(2011, 6, 1)), QStringLiteral("0"), QStringLiteral("NR")});

    DatosMovimiento m;
    m.desde = QDate(2011, 5, 1);
    // The last day of June stands for the whole month.
    m.hasta = QDate(2011, 6, 30);
    m.operador = QStringLiteral("ADMIN");
    m.nombreEntidad = QStringLiteral("SECRETARIA DE SALUD");
    // The mode is left at its default here, which gives the general report and the letter, with no
    // report of missing months.
    ASSERT_TRUE(ImprimirMovimiento(*control, m));
    EXPECT_EQ(botones(), (QStringList{QStringLiteral("Reportados"), QStringLiteral("Control Factura"), {}, {}, {}}));
    EXPECT_EQ(plantilla(1), QStringLiteral("ControlRipsPV"));
    EXPECT_TRUE(prueba::enOrden(textos(1, QStringLiteral("ControlRipsPV")),
                                {QStringLiteral("Informe de Archivos Rips Reportados (Generales)"),
                                 QStringLiteral("123450000101 HOSPITAL A"), QStringLiteral("000123"),
                                 QStringLiteral("Remisiones reportadas: 1")}));
    // The pre-validation's invoices are in the letter.
    EXPECT_TRUE(prueba::enOrden(textos(2, QStringLiteral("CartaRipsFacturacion_periodo")),
                                {QStringLiteral("^Factura F001 "), QStringLiteral("^Factura F002 ")}, true));

    // Without unloading, the buttons and slots of the first print would still be there when the
    // second one is checked.
    control->descargarVentana();
    m.modo = 998;
    ASSERT_TRUE(ImprimirMovimiento(*control, m));
    ASSERT_TRUE(fallas.isEmpty()) << fallas.join(u'\n').toStdString();
    // The additional report goes between the other two, so the letter moves from slot 2 to slot 3.
    EXPECT_EQ(botones(), (QStringList{QStringLiteral("Reportados"), QStringLiteral("No Reportados"),
                                      QStringLiteral("Control Factura"), {}, {}}));
    EXPECT_TRUE(prueba::enOrden(textos(1, QStringLiteral("ControlRips")),
                                {QStringLiteral("Informe de Archivos Rips Reportados (Contratados)"),
                                 QStringLiteral("01/05/2011"), QStringLiteral("123450000101000456"), QStringLiteral("RC")}));
    const QStringList noRep = textos(2, QStringLiteral("ControlRipsNoRep"));
    EXPECT_TRUE(prueba::enOrden(noRep, {QStringLiteral("Informe de Archivos Rips No Reportados"),
                                        QStringLiteral("01/06/2011"), QStringLiteral("NR")}));
    // May was reported, so its date must not be among the texts of this report, even though both
    // reports share one selection formula.
    EXPECT_FALSE(noRep.contains(QStringLiteral("01/05/2011")));
}

// The load certificate: the letter with the per-file counts and the stored
// invoices of the remission, none of another remission.
TEST_P(Impresiones, CertificadoDeCargue)
{
    const QString clave = kA + QStringLiteral("000123");
    prueba::insertarRemision(db(), clave, QStringLiteral("000123"), kA, QStringLiteral("RE"), QDate(2010, 3, 1));
    // The two files add up to 5 rows read, 3 good and 2 rejected (2 + 3, 2 + 1 and 0 + 2), the
    // figures looked for in the letter's totals.
    prueba::insertarArchivo(db(), clave, QStringLiteral("000123"), QStringLiteral("AF000123.TXT"), 2, 2, 0);
    prueba::insertarArchivo(db(), clave, QStringLiteral("000123"), QStringLiteral("AP000123.TXT"), 3, 1, 2);
    const Dialect &d = db().dialecto();
    // Table name and column list together, as insertar takes them. The values of each row below
    // must follow this order.
    const char *sql = "Rips_Servicios_Facturados (Remision, Cod_IPS, Nombre_IPS, Num_Factura, Fecha_Factura, "
                      "Fecha_Inicio, Fecha_Final, Cod_EAS, Nombre_EAS, Copago, Descuentos, Neto_Pagar_Contratante)";
    const QVariant f = d.valorFecha(QDate(2010, 3, 15));
    // The net amounts 8500 and 18000 add up to the 26.500 expected on the certificate.
    insertar(sql, {clave, kA, QStringLiteral("HOSPITAL A"), QStringLiteral("F001"), f, f, f, QStringLiteral("EPS001"),
                   QStringLiteral("EPS UNO"), 1000.0, 500.0, 8500.0});
    insertar(sql, {clave, kA, QStringLiteral("HOSPITAL A"), QStringLiteral("F002"), f, f, f, QStringLiteral("EPS001"),
                   QStringLiteral("EPS UNO"), 2000.0, 0.0, 18000.0});
    // Same institution but another remission: a selection by institution alone would let F999 in
    // and raise the total to 26.501.
    insertar(sql, {QString(kA + QStringLiteral("000999")), kA, QStringLiteral("HOSPITAL A"), QStringLiteral("F999"), f, f,
                   f, QStringLiteral("EPS001"), QStringLiteral("EPS UNO"), 0.0, 0.0, 1.0});

    DatosCertificadoCargue c;
    c.codInstitucion = kA;
    c.codRemision = QStringLiteral("000123");
    // The certificate selects its invoices by this key, while the letter uses the institution and
    // the code set above.
    c.remision = clave;
    c.nombreOperador = QStringLiteral("ANA RECEPCION");
    c.nombreEntidad = QStringLiteral("SECRETARIA DE SALUD");
    ImprimirCertificadoCargue(*control, c);
    ASSERT_TRUE(fallas.isEmpty()) << fallas.join(u'\n').toStdString();
    EXPECT_EQ(botones(), (QStringList{QStringLiteral("Carta"), QStringLiteral("Certificado"), {}, {}, {}}));
    // The figures 5, 3 and 2 are looked for in the order of the columns: read, good and rejected.
    EXPECT_TRUE(prueba::enOrden(textos(1, QStringLiteral("CartaRips")),
                                {QStringLiteral("SECRETARIA DE SALUD"), QStringLiteral("Carta de Certificación de Cargue de RIPS"),
                                 QStringLiteral("Señores HOSPITAL A (código 123450000101)"), QStringLiteral("Archivo"),
                                 QStringLiteral("Rechazados"), QStringLiteral("AF000123.TXT"),
                                 QStringLiteral("AP000123.TXT"), QStringLiteral("5"), QStringLiteral("3"),
                                 QStringLiteral("2"), QStringLiteral("Totales"), QStringLiteral("ANA RECEPCION")}));
    const QStringList cert = textos(2, QStringLiteral("Certificado_Pago_Parcial"));
    EXPECT_TRUE(prueba::enOrden(cert, {QStringLiteral("SECRETARIA DE SALUD"), QStringLiteral(" Certificación de Cargue de RIPS"),
                                       QStringLiteral("F001"), QStringLiteral("F002"), QStringLiteral("$ 26.500"),
                                       QStringLiteral("Certifica: ANA RECEPCION")}));
    // Each text is compared whole, so this looks for a cell holding exactly F999.
    EXPECT_FALSE(cert.contains(QStringLiteral("F999")));
}

// TEST_P bodies need an instantiation to supply their parameter. Here that parameter is the
// engine, which textos() also uses to name the saved PDF.
NORVANE_EN_AMBOS_MOTORES(Impresiones);
