/*
 * Drives the reception windows as an operator would and checks what they show, store and print.
 * The fixture gives every test a database, a session with a fixed date, a recorder of messages, a
 * report control and one search dialog that the windows share. Tests either call the handlers of a
 * window or send it real mouse and key events; windows that block in a modal loop are answered by
 * a timer started beforehand. Reports are checked through the selection formulas and button
 * captions they leave in the report control.
 */
#include "reception/ui/FrmBusqueda.h"
#include "reception/ui/FrmDevolucionRips.h"
#include "reception/ui/FrmMovimientoRips.h"
#include "reception/ui/FrmRecepcionRips.h"
#include "reception/ui/SelectorIps.h"
#include "common/Sesion.h"
#include "common/Utilidades.h"
#include "reporting/ControlReportes.h"

#include "ComunReporte.h"
#include "DatosRecepcion.h"
#include "MensajesDePrueba.h"
#include "ReportesDePrueba.h"
#include "TecladoFecha.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QFile>
#include <QLabel>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <QStandardItemModel>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

using namespace norvane;
using namespace norvane::ui;

namespace {

const QString kA = QStringLiteral("123450000101");

// Common ground of the window tests. Messages are recorded instead of waiting for an answer, and
// failures of the reports gather in fallas, which a test expects to be empty after printing.
class VentanasRecepcion : public prueba::PruebaBD
{
protected:
    bool conSemillas() const override { return false; }
    void SetUp() override
    {
        PruebaBD::SetUp();
        // From here on the messages of the windows reach the recorder, so no box stops the test.
        // It has to come before a window is used.
        Inicializar(&mensajes);
        // This date stands for today in the windows: the month boxes are expected to open on
        // 2011-06-15 whatever the day of the run.
        sesion.FechaSistema = QDateTime(QDate(2011, 6, 15), QTime(8, 0));
        sesion.operador.CodUsuarioActual = QStringLiteral("ADMIN");
        sesion.operador.NombreUsuarioActual = QStringLiteral("ANA RECEPCION");
        sesion.config.NombreEntidad = QStringLiteral("SECRETARIA DE SALUD");
        // Needs the connection and the folder of the base, hence its place after the base SetUp.
        reportes = prueba::ControlQueRecogeFallas(db(), base().carpeta(), fallas);
        busqueda = std::make_unique<FrmBusqueda>(db());
    }
    void TearDown() override
    {
        // Messages raised while the test is taken down go to a second recorder and no longer to
        // the one the test read.
        Inicializar(&sinMensajes);
        PruebaBD::TearDown();
    }

    // Returns the texts recorded since the last call and empties the recorder. A call whose result
    // is dropped therefore serves to discard earlier messages, and whoever needs more than the
    // text, such as the icon, must read mensajes before calling this.
    QStringList textos()
    {
        QStringList t;
        for (const auto &l : mensajes.llamadas())
            t << l.texto;
        mensajes.limpiar();
        return t;
    }
    void captura(QWidget &w, const QString &nombre)
    {
        const QString ruta = base().carpeta() + u'/' + nombre + QStringLiteral(".png");
        // The assertion leaves only this function: the calling test goes on, marked as failed.
        ASSERT_TRUE(w.grab().save(ruta));
        prueba::guardarSalida(ruta, nombre + QStringLiteral(".png"));
    }
    // Leaves kA with two processed remissions, 000123 in RE and 000200 in OV with a V in its key,
    // and the other institution with one in RD, which does not count as processed. Only 000123 has
    // files, three of them with 3 lines read, 2 good and 1 rejected, so 000200 serves as the
    // remission without files.
    void remisionesDePrueba()
    {
        prueba::insertarInstituciones(db());
        prueba::insertarRemision(db(), kA + QStringLiteral("000123"), QStringLiteral("000123"), kA, QStringLiteral("RE"),
                                 QDate(2010, 3, 1));
        prueba::insertarRemision(db(), kA + QStringLiteral("000200V"), QStringLiteral("000200"), kA,
                                 QStringLiteral("OV"), QDate(2010, 4, 1), 1);
        prueba::insertarRemision(db(), QStringLiteral("543210000101000300"), QStringLiteral("000300"),
                                 QStringLiteral("543210000101"), QStringLiteral("RD"), QDate(2010, 4, 1));
        for (const char *a : {"AF000123.TXT", "US000123.TXT", "AP000123.TXT"})
            prueba::insertarArchivo(db(), kA + QStringLiteral("000123"), QStringLiteral("000123"), QLatin1String(a), 3,
                                    2, 1);
    }

    prueba::MensajesDePrueba mensajes, sinMensajes;
    Sesion sesion;
    std::unique_ptr<reporte::ControlReportes> reportes;
    std::unique_ptr<FrmBusqueda> busqueda;
    QStringList fallas;
};

// Records what the search dialog hands back.
struct Receptor : ReceptorBusqueda
{
    // The dialog asks its receiver for these two: the institution to search in and whether the
    // search is for pre-validation. Tests change them between searches.
    QString codigo = QStringLiteral("123450000101");
    bool prevalidacion = false;
    // One entry per callback with its arguments, in order of arrival, so a single comparison
    // checks which were called, with what and in which order.
    QStringList llamadas;
    QString codigoInstitucionBusqueda() const override { return codigo; }
    bool prevalidacionBusqueda() const override { return prevalidacion; }
    void SetValor(const QString &c) override { llamadas << QStringLiteral("SetValor ") + c; }
    void SetValor2(int i) override { llamadas << QStringLiteral("SetValor2 %1").arg(i); }
    void SetValores(const ValoresCertificado &v) override
    {
        llamadas << QStringLiteral("SetValores %1 %2 ").arg(v.indiceIps0).arg(v.indiceIps1) + v.responsable;
    }
    void SetValorCo(const QString &c) override { llamadas << QStringLiteral("SetValorCo ") + c; }
};

} // namespace

// Picking in either list moves the other; the empty item is no choice;
// nameless institutions are not listed; no institution at all is said once
// and leaves the name list disabled.
TEST_P(VentanasRecepcion, SelectorEnPaso)
{
    QComboBox nombres, codigos;
    SelectorIps s(&nombres, &codigos);
    // Counts from before the first load, so a change announced by loading the lists would also
    // show in the final number.
    int cambios = 0;
    QObject::connect(&s, &SelectorIps::cambio, [&] { ++cambios; });
    s.CargaIPS(db(), QStringLiteral("Ventana"));
    EXPECT_EQ(textos(), QStringList{QStringLiteral("No Existen IPS's o ESE's Creadas con Nivel Mayor a 1")});
    EXPECT_FALSE(nombres.isEnabled());
    EXPECT_EQ(nombres.count(), 1);

    prueba::insertarInstituciones(db());
    s.CargaIPS(db(), QStringLiteral("Ventana"));
    EXPECT_TRUE(textos().isEmpty());
    EXPECT_TRUE(nombres.isEnabled());
    // The empty item plus the four institutions with a name. They are sorted by name, which puts
    // CENTRO C at 1, CLINICA B at 2, HOSPITAL A at 3 and HOSPITAL A NORTE at 4.
    ASSERT_EQ(nombres.count(), 5);
    EXPECT_EQ(s.posicion(), -1);
    nombres.setCurrentIndex(3);
    EXPECT_EQ(codigos.currentIndex(), 3);
    EXPECT_EQ(s.codigo(), kA);
    codigos.setCurrentIndex(2);
    EXPECT_EQ(nombres.currentIndex(), 2);
    EXPECT_EQ(nombres.currentText(), QStringLiteral("CLINICA B"));
    // Two picks, two signals: moving the other list along must not be announced as a change of its
    // own.
    EXPECT_EQ(cambios, 2);
    nombres.setCurrentIndex(0);
    EXPECT_EQ(codigos.currentIndex(), 0);
    EXPECT_TRUE(s.codigo().isEmpty());
}

// The search dialog: rows per mode with their captions, "Nueva" first in
// mode 3; a choice goes back through the callbacks of its mode, after the
// dialog hides; the rows stay until the next search.
TEST_P(VentanasRecepcion, BusquedaPorModo)
{
    remisionesDePrueba();
    Receptor r;
    FrmBusqueda &b = *busqueda;
    b.setForma(&r);
    b.SetBuscador(QStringLiteral("1"));
    // The dialog only carries these values: in mode 1 they must come back unchanged with the
    // choice, so that the window that opened the search can restore itself.
    ValoresCertificado v;
    v.indiceIps0 = 3;
    v.indiceIps1 = 3;
    v.responsable = QStringLiteral("PEDRO");
    b.SetValores(v);
    b.SetFilas(25);
    b.show();
    b.btnBusqueda_Click();
    // The same model is read after every search below, so the dialog has to refill it and not
    // replace it.
    QStandardItemModel *m = b.modelo();
    ASSERT_EQ(m->rowCount(), 2);
    EXPECT_EQ(m->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Cod. Remisión"));
    // The caption follows the type of the remission: 000123 was stored without one, 000200 with
    // type 1.
    EXPECT_EQ(m->item(0, 0)->text(), QStringLiteral("Primera: "));
    EXPECT_EQ(m->item(1, 0)->text(), QStringLiteral("Correccion: "));
    EXPECT_EQ(m->item(0, 2)->text(), QStringLiteral("01/03/2010"));
    EXPECT_EQ(m->item(1, 3)->text(), kA + QStringLiteral("000200V"));
    captura(b, QStringLiteral("FrmBusqueda"));
    // Row 1 is 000200. The code handed back has neither the institution in front nor the V at the
    // end, although the last column shows the whole key.
    b.grdDatosConsulta_Click(1);
    EXPECT_FALSE(b.isVisible());
    EXPECT_EQ(r.llamadas, (QStringList{QStringLiteral("SetValor 000200"), QStringLiteral("SetValor2 3"),
                                       QStringLiteral("SetValores 3 3 PEDRO")}));

    r.llamadas.clear();
    // The mode is read when a row is clicked, not when the rows were searched: the old row 0 now
    // produces SetValor alone.
    b.SetBuscador(QStringLiteral("3"));
    b.grdDatosConsulta_Click(0); // the previous rows, in the new mode
    EXPECT_EQ(r.llamadas, QStringList{QStringLiteral("SetValor 000123")});
    b.btnBusqueda_Click();
    // The new item and 000123. With prevalidacion false the remission in OV is left out, and the
    // one in RD belongs to the other institution.
    ASSERT_EQ(m->rowCount(), 2);
    EXPECT_EQ(m->item(0, 0)->text(), QStringLiteral("Nueva"));
    EXPECT_EQ(m->item(1, 1)->text(), QStringLiteral("000123"));
    r.llamadas.clear();
    b.grdDatosConsulta_Click(0);
    // NUEVO is the word by which a receiver tells a new remission from the code of a stored one.
    EXPECT_EQ(r.llamadas, QStringList{QStringLiteral("SetValor NUEVO")});

    // Now the receiver asks for pre-validation: the fragment 0020 finds 000200, no new item is put
    // in front, and mode 2 answers through SetValorCo.
    r.prevalidacion = true;
    b.SetBuscador(QStringLiteral("2"));
    b.txtCodRemision->setText(QStringLiteral("0020"));
    b.btnBusqueda_Click();
    ASSERT_EQ(m->rowCount(), 1);
    r.llamadas.clear();
    b.grdDatosConsulta_Click(0);
    EXPECT_EQ(r.llamadas, QStringList{QStringLiteral("SetValorCo 000200")});
}

// The control per period: each opening clears the institution and puts both
// months on the server date; the print fills the viewer's slots of its mode;
// cancel first clears, then closes.
TEST_P(VentanasRecepcion, ControlDeEntregas)
{
    prueba::insertarInstituciones(db());
    // Both modes use the same window class but different reports; the window is built anew for
    // each, while the report control is shared.
    for (int modo : {999, 998}) {
        SCOPED_TRACE(modo);
        FrmMovimientoRips w(db(), sesion, *reportes, modo);
        w.show();
        EXPECT_EQ(w.windowTitle(), QStringLiteral("Control de Entrega de Archivos RIPS"));
        EXPECT_EQ(w.dtpFechaReporte[0]->date(), QDate(2011, 6, 15));
        EXPECT_TRUE(w.btnReporte->isVisible());
        EXPECT_TRUE(sesion.ModoConsulta);
        w.cmbIPS[0]->setCurrentIndex(3);
        EXPECT_EQ(w.cmbIPS[1]->currentText(), kA);
        // The month is typed without a slash here and with one below; both are accepted, and the
        // box then holds the first day of the month.
        prueba::DigitarFecha(w.dtpFechaReporte[0], QStringLiteral("052011"));
        EXPECT_EQ(w.dtpFechaReporte[0]->date(), QDate(2011, 5, 1));
        prueba::DigitarFecha(w.dtpFechaReporte[1], QStringLiteral("06/2011"), 1);
        EXPECT_EQ(w.dtpFechaReporte[1]->date(), QDate(2011, 6, 1));
        if (modo == 998)
            captura(w, QStringLiteral("FrmMovimientoRips"));
        // The report control outlives the window of the previous turn, so the viewer is unloaded
        // before checking which slots this mode fills.
        reportes->descargarVentana();
        ASSERT_TRUE(w.prepararReportes());
        EXPECT_TRUE(fallas.isEmpty()) << fallas.join(u'\n').toStdString();
        // The same caption sits in slot 1 for mode 999 and in slot 2 for mode 998; only the latter
        // shows button 2.
        EXPECT_EQ(reportes->textoBoton(modo == 999 ? 1 : 2), QStringLiteral("Control Factura"));
        EXPECT_EQ(reportes->botonVisible(2), modo == 998);
        // The first 35 characters are enough to tell the table. In mode 999 the text up to the
        // quote takes 27 and leaves 8 digits of the code; in mode 998 the longer table name uses
        // all 35 up to the quote.
        EXPECT_EQ(reportes->reporte(1).formulaSeleccion().left(35),
                  modo == 999 ? QStringLiteral("{Rips_Remision.Cod_Ips} = '12345000")
                              : QStringLiteral("{Rips_Remision_Control.Cod_Ips} = '"));
        // The first press empties the choice and keeps the window, the second closes it.
        w.BtnCancelar_Click();
        EXPECT_TRUE(w.isVisible());
        EXPECT_EQ(w.cmbIPS[0]->currentIndex(), 0);
        w.BtnCancelar_Click();
        EXPECT_FALSE(w.isVisible());
    }
}

// A month the box refuses (13/2011) prints nothing in the control of
// deliveries, however the operator goes on; Escape, or a month the box takes,
// and Enter print the months shown.
TEST_P(VentanasRecepcion, MesRechazadoNoImprimeElControlDeEntregas)
{
    prueba::insertarInstituciones(db());
    FrmMovimientoRips w(db(), sesion, *reportes, 999);
    w.show();
    QStringList impresos;
    QTimer visor;
    // Printing opens the viewer as a modal window, which would hold the test. The timer runs
    // inside that modal loop, notes the selection of the report and closes the viewer.
    QObject::connect(&visor, &QTimer::timeout, [&] {
        QWidget *m = QApplication::activeModalWidget();
        if (m && m->objectName() == QStringLiteral("frmControlReportes")) {
            impresos << reportes->reporte(1).formulaSeleccion();
            m->close();
        }
    });
    visor.start(10);
    // The helper receives a text to refuse, one to accept, a function that prepares the window for
    // each attempt and one that tells which dates were used. An empty list from the last means
    // that nothing was printed.
    prueba::ProbarFechaRechazada(
        QStringLiteral("13/2011"), QStringLiteral("05/2011"),
        [&] {
            // Prints of an earlier attempt must not count in the next one.
            impresos.clear();
            w.cmbIPS[1]->setCurrentIndex(w.cmbIPS[1]->findText(kA));
            // January 2011 lies before both 05/2011 and the server month, so the rule on the order
            // of the two months does not interfere with the refusal under test.
            w.dtpFechaReporte[0]->setDate(QDate(2011, 1, 1));
            return prueba::CajaYAccion{w.dtpFechaReporte[1]};
        },
        [&] {
            // The selection ends the period at the first day of the last month.
            static const QRegularExpression hasta(QStringLiteral("<= date\\((\\d+), (\\d+), (\\d+)\\)"));
            // Turns each selection back into a date: a formula with <= date(2011, 5, 1) gives
            // 2011-05-01. A formula without that part fails the check on the match.
            QList<QDate> l;
            for (const QString &f : impresos) {
                const QRegularExpressionMatch m = hasta.match(f);
                EXPECT_TRUE(m.hasMatch()) << f.toStdString();
                l << QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
            }
            return l;
        });
}

// A first month after the last is refused in its box, which says why, and
// prints nothing; a month taken in one box keeps the other's refusal; a
// reset puts both months back on the server date, whatever range the boxes
// held.
TEST_P(VentanasRecepcion, InicioDespuesDelFinNoImprimeElControlDeEntregas)
{
    prueba::insertarInstituciones(db());
    FrmMovimientoRips w(db(), sesion, *reportes, 999);
    w.show();
    int impresos = 0;
    QTimer visor;
    // Closes the viewer if one opens, so that a wrong print ends as a count above 0 and not as a
    // test that never returns.
    QObject::connect(&visor, &QTimer::timeout, [&] {
        QWidget *m = QApplication::activeModalWidget();
        if (m && m->objectName() == QStringLiteral("frmControlReportes")) {
            ++impresos;
            m->close();
        }
    });
    visor.start(10);
    // Each case starts with both boxes on June 2011, the month quoted in brackets: December 2010
    // is too early for the last box and July 2011 too late for the first.
    const struct
    {
        int caja;
        const char *mes;
        const char *motivo;
    } casos[] = {
        {1, "12/2010", "El mes 12/2010 es anterior al Período Inicial (06/2011)."},
        {0, "07/2011", "El mes 07/2011 es posterior al Período Final (06/2011)."},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.mes);
        // Puts both months back on the server date, so the second case does not start from the
        // refusal of the first.
        w.IniciaCampos();
        CajaFecha *caja = w.dtpFechaReporte[c.caja];
        prueba::DigitarFecha(caja, QString::fromUtf8(c.mes));
        EXPECT_EQ(AvisoDeCampo(caja), QString::fromUtf8(c.motivo));
        QTest::mouseClick(w.btnReporte, Qt::LeftButton);
        EXPECT_EQ(impresos, 0);
        // The refused text is still waiting in its box after the click, so the operator can
        // correct it.
        EXPECT_TRUE(caja->entradaPendiente());
    }
    // A month taken in one box leaves a refusal in the other as it is.
    w.IniciaCampos();
    // 13/2011 is no month at all, while 01/2010 is valid. Accepting the second must neither clear
    // nor reinterpret the text left in the last box.
    prueba::DigitarFecha(w.dtpFechaReporte[1], QStringLiteral("13/2011"));
    prueba::DigitarFecha(w.dtpFechaReporte[0], QStringLiteral("01/2010"));
    EXPECT_EQ(w.dtpFechaReporte[0]->date(), QDate(2010, 1, 1));
    EXPECT_TRUE(w.dtpFechaReporte[1]->entradaPendiente());
    EXPECT_EQ(w.dtpFechaReporte[1]->text(), QStringLiteral("13/2011"));
    prueba::DigitarFecha(w.dtpFechaReporte[1], QStringLiteral("03/2010"));
    EXPECT_EQ(w.dtpFechaReporte[1]->date(), QDate(2010, 3, 1));
    // The boxes now hold January to March 2010, and the server date lies after that last month. A
    // reset that moved the first box under the old limit would be refused, so both dates are
    // checked.
    w.IniciaCampos();
    EXPECT_EQ(w.dtpFechaReporte[0]->date(), QDate(2011, 6, 15));
    EXPECT_EQ(w.dtpFechaReporte[1]->date(), QDate(2011, 6, 15));
}

// The load certificate through its states: no institution, an institution
// without processed remissions, one with them; a remission chosen in the
// search dialog shows its files; four presses of Cancel close the window.
TEST_P(VentanasRecepcion, CertificadoDeCargue)
{
    remisionesDePrueba();
    // The window works with the fixture's search dialog, which the test drives below in place of
    // the operator.
    FrmDevolucionRips w(db(), sesion, *reportes, *busqueda);
    w.show();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Certificación Cargue de Archivos RIPS"));
    EXPECT_FALSE(w.frmDatos->isEnabled());
    EXPECT_FALSE(w.btnReporte->isVisible());

    w.BtnAceptar_Click();
    EXPECT_EQ(textos(), QStringList{QStringLiteral("Seleccione el código o Nombre de la Entidad Prestadora")});

    // This institution has one remission, but in RD, so for the certificate it has none loaded.
    // The choice is cleared and the lists stay open for another one.
    w.cmbIPS[1]->setCurrentIndex(w.cmbIPS[1]->findText(QStringLiteral("543210000101")));
    w.BtnAceptar_Click();
    EXPECT_EQ(textos(), QStringList{QStringLiteral("Institución sin Remisiones Cargadas")});
    EXPECT_EQ(w.cmbIPS[0]->currentIndex(), 0);
    EXPECT_TRUE(w.cmbIPS[0]->isEnabled());

    const int hospital = w.cmbIPS[1]->findText(kA);
    w.cmbIPS[0]->setCurrentIndex(hospital);
    w.BtnAceptar_Click();
    // The icon is checked first because textos() empties the recorder.
    ASSERT_EQ(mensajes.llamadas().size(), 1);
    EXPECT_EQ(mensajes.llamadas()[0].icono, InterfazMensajes::Icono::Informacion);
    EXPECT_EQ(textos(), QStringList{QStringLiteral("Consulta Correcta")});
    EXPECT_FALSE(w.cmbIPS[0]->isEnabled());
    EXPECT_TRUE(w.frmDatos->isEnabled());
    w.BtnAceptar_Click(); // nothing chosen yet: nothing shown
    EXPECT_EQ(w.grdArchivos->rowCount(), 0);

    // The search dialog's choice in mode 1.
    busqueda->setForma(&w);
    busqueda->SetBuscador(QStringLiteral("1"));
    ValoresCertificado v;
    // Both indices must point to the hospital, since the dialog returns them to the window along
    // with the remission.
    v.indiceIps0 = v.indiceIps1 = hospital;
    busqueda->SetValores(v);
    busqueda->btnBusqueda_Click();
    ASSERT_EQ(busqueda->modelo()->rowCount(), 2);
    busqueda->grdDatosConsulta_Click(0);
    EXPECT_EQ(w.txtCodRemision->text(), QStringLiteral("000123"));
    ASSERT_EQ(w.grdArchivos->rowCount(), 3);
    // The grid shows the file name without its extension. Columns 3, 4 and 5 hold the lines read,
    // good and rejected.
    EXPECT_EQ(w.grdArchivos->item(0, 0)->text(), QStringLiteral("AF000123"));
    EXPECT_EQ(w.grdArchivos->item(2, 3)->text(), QStringLiteral("3"));
    EXPECT_EQ(w.grdArchivos->item(2, 4)->text(), QStringLiteral("2"));
    EXPECT_EQ(w.grdArchivos->item(2, 5)->text(), QStringLiteral("1"));
    EXPECT_EQ(w.dtpFechaProc->date(), QDate(2010, 4, 10));
    // The letter prints the stored dates: the boxes show them fixed, and
    // what is typed into them is not taken.
    const struct
    {
        QDateEdit *caja;
        QDate guardada;
        const char *digitada;
    } fijas[] = {{w.dtpFechaRecep, QDate(2010, 3, 21), "01022023"},
                 {w.dtpFechaRemision, QDate(2010, 3, 15), "01022023"},
                 {w.dtpFechaReporte, QDate(2010, 3, 1), "032020"},
                 {w.dtpFechaProc, QDate(2010, 4, 10), "31122022"}};
    for (const auto &f : fijas) {
        const std::string nombre = f.caja->objectName().toStdString();
        EXPECT_TRUE(f.caja->isReadOnly()) << nombre;
        EXPECT_EQ(f.caja->buttonSymbols(), QAbstractSpinBox::NoButtons) << nombre;
        // A fixed box takes the colour of the window behind it, which is how the operator tells it
        // from one that can be edited.
        EXPECT_EQ(f.caja->palette().color(QPalette::Active, QPalette::Base),
                  f.caja->palette().color(QPalette::Active, QPalette::Window))
            << nombre;
        prueba::DigitarFecha(f.caja, QString::fromLatin1(f.digitada));
        EXPECT_EQ(f.caja->date(), f.guardada) << nombre;
    }
    EXPECT_EQ(w.txtResponsable->text(), QStringLiteral("PEDRO PEREZ"));
    EXPECT_TRUE(w.btnReporte->isVisible());
    EXPECT_FALSE(w.cmbIPS[0]->isEnabled());
    captura(w, QStringLiteral("FrmDevolucionRips"));

    w.prepararReportes();
    EXPECT_TRUE(fallas.isEmpty()) << fallas.join(u'\n').toStdString();
    // The remission is selected by its whole key, the 12 digits of the institution followed by the
    // 6 of the number. The blank at the end belongs to the formula.
    EXPECT_EQ(reportes->reporte(2).formulaSeleccion(),
              QStringLiteral("{Rips_Servicios_Facturados.Remision} = '123450000101000123' "));

    // Another remission after one with more files: the grid is cleared first.
    w.cmbCodRemision->clear();
    // 000200 has no file rows, so the three rows of 000123 would remain if the grid were not
    // emptied.
    w.SetValor(QStringLiteral("000200"));
    EXPECT_EQ(w.grdArchivos->rowCount(), 0);

    // Each press undoes one step: the first empties the remission, the second hides printing and
    // closes the data, the third frees the institution, and the fourth closes the window.
    w.BtnCancelar_Click();
    EXPECT_TRUE(w.txtCodRemision->text().isEmpty());
    // isHidden looks at the button itself and not at whether its parents are on screen.
    EXPECT_FALSE(w.btnReporte->isHidden());
    w.BtnCancelar_Click();
    EXPECT_TRUE(w.btnReporte->isHidden());
    EXPECT_FALSE(w.frmDatos->isEnabled());
    EXPECT_FALSE(w.cmbIPS[0]->isEnabled());
    w.BtnCancelar_Click();
    EXPECT_TRUE(w.cmbIPS[0]->isEnabled());
    EXPECT_EQ(w.cmbIPS[0]->currentIndex(), 0);
    EXPECT_TRUE(w.isVisible());
    w.BtnCancelar_Click();
    EXPECT_FALSE(w.isVisible());
}

namespace {

// The small submission of a pre-validation, in a folder of the test; another
// number and month give another remission.
QString envioPequeno(const QString &carpeta, const QByteArray &numero = "000123", const QByteArray &mes = "03")
{
    // Writes one file, changing the number both in its name and in its content. The text is taken
    // by value because replace alters the array it is called on. With the month 04, the date
    // 15/03/2010 becomes 15/04/2010.
    const auto escribir = [&](const char *nombre, QByteArray texto) {
        QFile f(carpeta + u'/' + QString::fromLatin1(QByteArray(nombre).replace("000123", numero)));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(texto.replace("000123", numero).replace("/03/2010", QByteArray("/" + mes + "/2010")));
    };
    // The three lines lead to different results: AF matches, US carries the institution code
    // without its last two digits, and AP names another institution and a file that is never
    // written. The last field is the number of lines announced.
    escribir("CT000123.TXT", "123450000101,15/03/2010,AF000123,2\r\n1234500001,15/03/2010,US000123,1\r\n"
                             "543210000101,15/03/2010,AP000123,1\r\n");
    // Two invoices of 8500 and 18000, which make the net value of 26500 expected after
    // pre-validation. The extension is in lower case although the control file has it in capitals.
    escribir("AF000123.txt", "123450000101,HOSPITAL A,NI,1,F001,15/03/2010,01/03/2010,31/03/2010,EPS001,E,C,P,,1000,0,500,8500\r\n"
                             "123450000101,HOSPITAL A,NI,1,F002,16/03/2010,01/03/2010,31/03/2010,EPS001,E,C,P,,2000,0,0,18000\r\n");
    escribir("US000123.txt", "CC,1001,EPS001,1,PEREZ,GOMEZ,JUAN,,35,1,M,12,345,U\r\n");
    // The caller receives the path of the control file and keeps the folder alive for as long as
    // the files are read.
    return carpeta + QStringLiteral("/CT") + QString::fromLatin1(numero) + QStringLiteral(".TXT");
}

} // namespace

// The reception window through its states: the kind and institution are
// asked for, a new remission opens data entry only from level 4, the rules
// before saving come in order, the medium gives the number, dates and
// pre-validation, the registration closes data entry and offers the prints.
TEST_P(VentanasRecepcion, RecepcionDeUnaRemision)
{
    prueba::insertarInstituciones(db());
    QTemporaryDir carpeta;
    const QString control = envioPequeno(carpeta.path());
    // Counts how often a file was asked for over both levels. Level 3 stops before that point, so
    // the count must be 1 after the first choice in level 4.
    int elecciones = 0;
    for (int nivel : {3, 4}) {
        SCOPED_TRACE(nivel);
        // Stands in for the dialog that asks for the control file, which a test could not answer.
        FrmRecepcionRips w(db(), sesion, *reportes, *busqueda, nivel, [&] {
            ++elecciones;
            return control;
        });
        w.show();
        EXPECT_EQ(w.windowTitle(), QStringLiteral("Recepción de Archivos RIPS"));
        EXPECT_EQ(w.cmbMedio->count(), 7);
        EXPECT_FALSE(w.frmDatos->isEnabled());
        // With nothing chosen the institution is asked for first, and the kind of remission only
        // once there is an institution.
        w.BtnAceptar_Click();
        EXPECT_EQ(textos(), QStringList{QStringLiteral("Seleccione el código o Nombre de la Entidad Prestadora")});
        w.cmbIPS[1]->setCurrentIndex(w.cmbIPS[1]->findText(kA));
        w.BtnAceptar_Click();
        EXPECT_EQ(textos(), QStringList{QStringLiteral("Seleccione el Tipo de Remisión a Recepcionar")});
        w.optTipoRx_Click(0);
        EXPECT_TRUE(w.txtResponsable->isHidden());
        w.BtnAceptar_Click();
        EXPECT_FALSE(w.cmbIPS[0]->isEnabled());
        // Nothing is stored for this institution yet, so the list holds only the empty item and
        // the one for a new remission.
        EXPECT_EQ(w.cmbRemision[1]->count(), 2);
        EXPECT_EQ(w.cmbRemision[1]->itemText(1), QStringLiteral("(Nueva Remisión)"));

        // The same word the search dialog hands back for its new item, sent here without opening
        // the dialog.
        w.SetValor(QStringLiteral("NUEVO"));
        EXPECT_EQ(w.txtCodRemision->text(), QStringLiteral("NUEVO"));
        EXPECT_FALSE(sesion.ModoConsulta);
        // The refusal leaves data entry closed, and nothing after this point applies to level 3.
        if (nivel == 3) {
            EXPECT_EQ(textos(), QStringList{QStringLiteral("No Tiene Permisos para Utilizar esta opción")});
            EXPECT_FALSE(w.frmDatos->isEnabled());
            continue;
        }
        EXPECT_TRUE(w.frmDatos->isEnabled());
        EXPECT_TRUE(textos().isEmpty());
        EXPECT_FALSE(w.dtpFechaRemision->isReadOnly());
        EXPECT_FALSE(w.dtpFechaReporte->isReadOnly());

        // Nothing pre-validated yet: the rules in their order.
        sesion.DatosModificados = true;
        w.BtnAceptar_Click();
        // value(0) gives an empty text when no message came, so a missing message fails the check
        // without reading past the end of the list.
        EXPECT_TRUE(textos().value(0).startsWith(QStringLiteral("Digite el Número de Remisión")));

        // Answers yes to the question that precedes the choice of the file. It has to be set
        // before ElegirMedio, which asks it.
        mensajes.responder(true);
        w.ElegirMedio();
        EXPECT_EQ(elecciones, 1);
        EXPECT_EQ(textos().size(), 1); // the question
        EXPECT_EQ(w.txtRemision->text(), QStringLiteral("000123"));
        // The report month is kept as its first day, while the remission date keeps the day of the
        // control file, 15/03/2010.
        EXPECT_EQ(w.dtpFechaReporte->date(), QDate(2010, 3, 1));
        EXPECT_EQ(w.dtpFechaRemision->date(), QDate(2010, 3, 15));
        // What the control file filled, and the reception day, show as fixed.
        for (QDateEdit *d : {w.dtpFechaRemision, w.dtpFechaReporte, w.dtpFechaRecep}) {
            EXPECT_TRUE(d->isReadOnly()) << d->objectName().toStdString();
            EXPECT_EQ(d->buttonSymbols(), QAbstractSpinBox::NoButtons) << d->objectName().toStdString();
            EXPECT_EQ(d->palette().color(QPalette::Active, QPalette::Base),
                      d->palette().color(QPalette::Active, QPalette::Window))
                << d->objectName().toStdString();
        }
        EXPECT_FALSE(w.txtVolumen->text().isEmpty());
        EXPECT_FALSE(w.cmdRevisar->isHidden());
        sesion.DatosModificados = true;
        w.BtnAceptar_Click();
        // The number is now filled in, so the next rule speaks: the files have not been
        // pre-validated.
        EXPECT_TRUE(textos().value(0).startsWith(QStringLiteral("Para poder Continuar debe Pre-Validar")));

        w.cmdRevisar_Click();
        ASSERT_EQ(w.grdArchivos->rowCount(), 3);
        // Row 1 is US, whose institution code differs from the one chosen while its single line
        // agrees with the count. Row 2 is AP, for which the folder has no file.
        EXPECT_EQ(w.grdArchivos->item(1, 4)->text(), QStringLiteral("Error en Codigo. Registros Coinciden"));
        EXPECT_EQ(w.grdArchivos->item(2, 4)->text(), QStringLiteral("Archivo No Encontrado"));
        // The sum of the two AF invoices, 8500 and 18000. The faults in the other two rows do not
        // stop it, nor the registration that follows.
        EXPECT_DOUBLE_EQ(w.prevalidacion().valorNeto, 26500);
        captura(w, QStringLiteral("FrmRecepcionRips_prevalidacion"));

        sesion.DatosModificados = true;
        w.BtnAceptar_Click();
        EXPECT_EQ(textos(), QStringList{QStringLiteral("Transacción exitosa ")});
        EXPECT_FALSE(w.frmDatos->isEnabled());
        EXPECT_FALSE(w.btnReporte->isHidden());
        EXPECT_TRUE(w.cmdRevisar->isHidden());
        // A pre-validation is stored under the key with a V at the end and in state PV.
        EXPECT_EQ(db().escalar(QStringLiteral("SELECT Estado FROM Rips_Remision WHERE Remision = ?"),
                               {QString(kA + QStringLiteral("000123V"))})
                      .toString(),
                  QStringLiteral("PV"));
        captura(w, QStringLiteral("FrmRecepcionRips_registro"));

        reportes->descargarVentana();
        ASSERT_TRUE(w.prepararReportes(false));
        EXPECT_TRUE(fallas.isEmpty()) << fallas.join(u'\n').toStdString();
        EXPECT_EQ(reportes->textoBoton(0), QStringLiteral("Certificado"));
        EXPECT_EQ(reportes->reporte(1).formulaSeleccion(),
                  QStringLiteral("{Rips_Remision.Remision} = '123450000101000123V' And {Rips_Remision.Cod_Remision} = '000123' "));
        EXPECT_EQ(reportes->reporte(1).documento().paginas(), 1);

        // Back through the states; the fourth press closes the window.
        w.BtnCancelar_Click();
        EXPECT_TRUE(w.Frame1->isEnabled());
        // Going back must undo the fixed look as well: the box can be edited, has its arrows again
        // and differs in colour from the window.
        EXPECT_FALSE(w.dtpFechaRemision->isReadOnly());
        EXPECT_EQ(w.dtpFechaRemision->buttonSymbols(), QAbstractSpinBox::UpDownArrows);
        EXPECT_NE(w.dtpFechaRemision->palette().color(QPalette::Active, QPalette::Base),
                  w.dtpFechaRemision->palette().color(QPalette::Active, QPalette::Window));
        EXPECT_TRUE(w.cmbIPS[0]->isEnabled() || w.cmbRemision[1]->isEnabled());
        // One press was made above, so at most three remain. The loop stops as soon as the window
        // closes.
        for (int i = 0; i < 3 && w.isVisible(); ++i)
            w.BtnCancelar_Click();
        EXPECT_FALSE(w.isVisible());
    }
}

// The reception as the README tells it, with the mouse: institution and kind,
// "..." beside "Remisión a Consultar", Buscar, "Nueva"; the "Serie De
// Volumen" box gives the control file; Validar; Aceptar registers; Imprimir
// then shows the reception certificate and the invoice control.
TEST_P(VentanasRecepcion, PasosDelLeeme)
{
    prueba::insertarInstituciones(db());
    QTemporaryDir carpeta;
    const QString control = envioPequeno(carpeta.path());
    FrmRecepcionRips w(db(), sesion, *reportes, *busqueda, 4, [&] { return control; });
    w.show();
    // The position found in the list of codes is used in the list of names, which works because
    // both hold the institutions in the same order.
    w.cmbIPS[0]->setCurrentIndex(w.cmbIPS[1]->findText(kA));
    // A radio button reacts only on its mark and text, so the click goes near its left edge; the
    // centre of a wide button could miss both.
    QTest::mouseClick(w.optTipoRx[0], Qt::LeftButton, {}, QPoint(5, w.optTipoRx[0]->height() / 2));
    ASSERT_TRUE(w.optTipoRx[0]->isChecked());

    // Each modal window the steps open, as it comes.
    QStringList abiertas;
    // The search dialog and the viewer hold the test inside their own event loops, so this timer
    // does the operator's part from within.
    QTimer reloj;
    QObject::connect(&reloj, &QTimer::timeout, [&] {
        QWidget *m = QApplication::activeModalWidget();
        // The reception window itself and windows already dealt with are skipped, since the timer
        // keeps ticking while a dialog is open.
        if (!m || m == &w || abiertas.contains(m->objectName()))
            return;
        // Noted before acting on it, so that a tick arriving during the clicks leaves it alone.
        abiertas << m->objectName();
        if (m == busqueda.get()) {
            QTest::mouseClick(busqueda->btnBusqueda, Qt::LeftButton);
            // The new item is always expected in the first row, and it is clicked through the view
            // so that the real signal of the table is used.
            const QModelIndex nueva = busqueda->grdDatosConsulta->model()->index(0, 0);
            EXPECT_EQ(nueva.data().toString(), QStringLiteral("Nueva"));
            QTest::mouseClick(busqueda->grdDatosConsulta->viewport(), Qt::LeftButton, {},
                              busqueda->grdDatosConsulta->visualRect(nueva).center());
        } else {
            // Any other modal window is taken as the viewer: the captions of its visible report
            // buttons are noted, then it is closed so that the click that opened it can return.
            for (QPushButton *b : m->findChildren<QPushButton *>(QRegularExpression(QStringLiteral("^btnReporte1"))))
                if (b->isVisible())
                    abiertas << b->text();
            static_cast<QDialog *>(m)->reject();
        }
    });
    reloj.start(10);
    // Accept is not pressed first: institution and kind are enough for the search, and the new
    // remission opens data entry. The call returns once the dialog has closed.
    QTest::mouseClick(w.findChild<QPushButton *>(QStringLiteral("btnBuscarRemCo")), Qt::LeftButton);
    EXPECT_EQ(abiertas, QStringList{QStringLiteral("FrmBusqueda")});
    ASSERT_TRUE(w.frmDatos->isEnabled()) << textos().join(u'\n').toStdString();

    mensajes.responder(true);
    // The click on the box is what starts the choice of the control file, and the answer to its
    // question was set just before.
    QTest::mouseClick(w.txtVolumen, Qt::LeftButton);
    EXPECT_EQ(w.txtRemision->text(), QStringLiteral("000123"));
    QTest::mouseClick(w.cmdRevisar, Qt::LeftButton);
    EXPECT_EQ(w.grdArchivos->rowCount(), 3);
    // Discards the messages of the earlier steps, so the next comparison sees only those of the
    // registration.
    textos();
    QTest::mouseClick(w.BtnAceptar, Qt::LeftButton);
    EXPECT_EQ(textos(), QStringList{QStringLiteral("Transacción exitosa ")});

    ASSERT_TRUE(w.btnReporte->isVisible());
    QTest::mouseClick(w.btnReporte, Qt::LeftButton);
    reloj.stop();
    // Order matters here: first the search dialog, then the viewer, and after it the captions of
    // the two reports on offer.
    EXPECT_EQ(abiertas, (QStringList{QStringLiteral("FrmBusqueda"), QStringLiteral("frmControlReportes"),
                                     QStringLiteral("Certificado"), QStringLiteral("Control Factura")}));
    EXPECT_TRUE(fallas.isEmpty()) << fallas.join(u'\n').toStdString();
}

// While the files are counted, the progress line names the file being read
// and each listed file has its label, the one being read in bold.
TEST_P(VentanasRecepcion, VerificandoNombraElArchivoQueSeLee)
{
    prueba::insertarInstituciones(db());
    QTemporaryDir carpeta;
    const QString control = envioPequeno(carpeta.path());
    FrmRecepcionRips w(db(), sesion, *reportes, *busqueda, 4, [&] { return control; });
    w.show();
    w.cmbIPS[1]->setCurrentIndex(w.cmbIPS[1]->findText(kA));
    w.optTipoRx_Click(0);
    w.BtnAceptar_Click();
    w.SetValor(QStringLiteral("NUEVO"));
    mensajes.responder(true);
    w.ElegirMedio();
    // Kept in a variable because reading the texts empties the recorder, and they are needed both
    // for the check and for the failure report.
    const QStringList preguntas = textos();
    ASSERT_FALSE(w.cmdRevisar->isHidden()) << preguntas.join(u'\n').toStdString();
    // The question names the provider between « ».
    EXPECT_TRUE(preguntas.contains(QStringLiteral("A Continuación seleccione la Ruta y el Archivo de Control que contiene "
                                                  "la relación de archivos Rips a Recepcionar y que provienen de «") +
                                   w.cmbIPS[0]->currentText() + u'»'))
        << preguntas.join(u'\n').toStdString();

    // What the window shows each time it repaints during the run.
    QStringList vistos;
    // With an interval of 0 it fires on each pass of the event loop. It therefore sees something
    // only if the run lets events through while it counts.
    QTimer muestra;
    QObject::connect(&muestra, &QTimer::timeout, [&] {
        auto *linea = w.findChild<QLabel *>(QStringLiteral("lblVerificacion"));
        if (!linea->isVisible())
            return;
        QString visto = linea->text();
        // Joins the labels after the line and marks the bold one with an asterisk, so one text
        // describes the whole display.
        for (QLabel *e : w.findChildren<QLabel *>(QRegularExpression(QStringLiteral("^lblArchivo_"))))
            visto += u'|' + e->text() + (e->font().bold() ? QStringLiteral("*") : QString());
        // Repeated looks at the same state are stored once, which makes the list independent of
        // how many times the timer fires.
        if (vistos.isEmpty() || vistos.constLast() != visto)
            vistos << visto;
    });
    muestra.start(0);
    w.cmdRevisar_Click();
    muestra.stop();
    // Two states for three listed files: AP000123 has a label but no file in the folder, so it is
    // never the one being read.
    EXPECT_EQ(vistos, (QStringList{QStringLiteral("Verificando (AF000123)| AF000123*| US000123| AP000123"),
                                   QStringLiteral("Verificando (US000123)| AF000123| US000123*| AP000123")}))
        << vistos.join(u'\n').toStdString();
}

// A contract reception where the operator first picks the control file of a
// remission already received, then another one: registering the second
// leaves the first remission's month as it was.
TEST_P(VentanasRecepcion, OtroArchivoNoReabreLaRemisionAnterior)
{
    prueba::insertarInstituciones(db());
    // The reception below is of the contract kind, so the institution gets a contract before the
    // window is opened.
    insertar("Contrato_Institucion_V (Num_Contrato, Cod_Institucion)", {QString(kA + QStringLiteral("15")), kA});
    const QString claveA = kA + QStringLiteral("000123");
    prueba::insertarRemision(db(), claveA, QStringLiteral("000123"), kA, QStringLiteral("RD"), QDate(2010, 3, 1));
    // March is already received and points to the first remission; April is still open, with 0 in
    // place of a remission and the state NR.
    insertar("Rips_Remision_Control", {kA, db().dialecto().valorFecha(QDate(2010, 3, 1)), claveA, QStringLiteral("RC")});
    insertar("Rips_Remision_Control", {kA, db().dialecto().valorFecha(QDate(2010, 4, 1)), QStringLiteral("0"),
                                       QStringLiteral("NR")});
    QTemporaryDir a, b;
    // The chooser below captures this variable by reference, so giving it another path changes
    // what the next choice returns.
    QString elegido = envioPequeno(a.path());
    const QString controlB = envioPequeno(b.path(), "000124", "04");

    FrmRecepcionRips w(db(), sesion, *reportes, *busqueda, 4, [&] { return elegido; });
    w.show();
    w.cmbIPS[1]->setCurrentIndex(w.cmbIPS[1]->findText(kA));
    w.optTipoRx_Click(1);
    w.BtnAceptar_Click();
    w.SetValor(QStringLiteral("NUEVO"));
    ASSERT_TRUE(w.frmDatos->isEnabled()) << textos().join(u'\n').toStdString();
    mensajes.responder(true);
    // The first choice brings in 000123, which is already stored, and with it the month of March.
    // None of that may remain once another file is chosen.
    w.ElegirMedio();
    EXPECT_EQ(w.txtRemision->text(), QStringLiteral("000123"));
    elegido = controlB;
    w.ElegirMedio();
    EXPECT_EQ(w.txtRemision->text(), QStringLiteral("000124"));
    w.optTipoRips_Click(0);
    w.cmbMedio->setCurrentIndex(4);
    w.txtResponsable->setText(QStringLiteral("PEDRO"));
    w.txtTelefono->setText(QStringLiteral("3001234"));
    w.cmdRevisar_Click();
    textos();
    sesion.DatosModificados = true;
    w.BtnAceptar_Click();
    // April passes from 0 and NR to the new remission and RC, while March keeps its key and state.
    // A contract remission has no V at the end of its key.
    EXPECT_EQ(textos(), QStringList{QStringLiteral("Transacción exitosa ")});
    EXPECT_EQ(prueba::filas(db(), QStringLiteral("SELECT Periodo, Remision, Estado FROM Rips_Remision_Control")),
              (QStringList{QStringLiteral("2010-03-01|") + claveA + QStringLiteral("|RC"),
                           QStringLiteral("2010-04-01|") + kA + QStringLiteral("000124|RC")}));
}

// A control file without a remission date leaves Fecha Remisión to the
// operator: a date the box refuses registers nothing, however the operator
// goes on; Escape, or a date the box takes, and Enter register the remission
// with the date shown.
TEST_P(VentanasRecepcion, FechaRechazadaNoRegistraLaRemision)
{
    prueba::insertarInstituciones(db());
    // Raised before each use, so the first attempt registers 000131. A number of its own keeps an
    // attempt from finding the row stored by an earlier one.
    int numero = 130;
    QString remision;
    // Folder and window live outside the preparing function because the helper goes on typing into
    // the box after that function has returned.
    std::unique_ptr<QTemporaryDir> carpeta;
    std::unique_ptr<FrmRecepcionRips> w;
    prueba::ProbarFechaRechazada(
        QStringLiteral("31/02/2010"), QStringLiteral("28/02/2010"),
        [&] {
            const QByteArray r = QByteArray::number(++numero).rightJustified(6, '0');
            remision = QString::fromLatin1(r);
            carpeta = std::make_unique<QTemporaryDir>();
            const QString control = envioPequeno(carpeta->path(), r);
            QFile ct(control);
            EXPECT_TRUE(ct.open(QIODevice::ReadOnly));
            // Empties the date in each of the three lines; the first becomes
            // 123450000101,,AF000131,2. The announced counts and the names stay, so only the date
            // is missing.
            const QByteArray sinFecha = ct.readAll().replace("15/03/2010", "");
            ct.close();
            EXPECT_TRUE(ct.open(QIODevice::WriteOnly | QIODevice::Truncate));
            ct.write(sinFecha);
            ct.close();

            // The path is copied into the chooser, since the local variable is gone by the time
            // the window is used further.
            w = std::make_unique<FrmRecepcionRips>(db(), sesion, *reportes, *busqueda, 4, [control] { return control; });
            w->show();
            w->cmbIPS[1]->setCurrentIndex(w->cmbIPS[1]->findText(kA));
            w->optTipoRx_Click(0);
            w->BtnAceptar_Click();
            w->SetValor(QStringLiteral("NUEVO"));
            mensajes.responder(true);
            w->ElegirMedio();
            EXPECT_FALSE(w->dtpFechaRemision->isReadOnly());
            // Pre-validation is done beforehand, so the date is what decides whether the
            // registration goes through.
            w->cmdRevisar_Click();
            textos();
            sesion.DatosModificados = true;
            return prueba::CajaYAccion{w->dtpFechaRemision};
        },
        [&] {
            // Registered: the message says so, and the stored date is the one used.
            const QStringList dichos = textos();
            const QVariant guardada = db().escalar(
                QStringLiteral("SELECT Fecha_Remision FROM Rips_Remision WHERE Cod_Remision = ?"), {remision});
            // No row for this number means nothing was registered, and then no message may have
            // claimed otherwise either.
            if (!guardada.isValid()) {
                EXPECT_EQ(dichos, QStringList());
                return QList<QDate>();
            }
            EXPECT_EQ(dichos, QStringList{QStringLiteral("Transacción exitosa ")});
            return QList<QDate>{guardada.toDate()};
        });
}

// A code without its site stands for the main site in the load certificate
// and in the control of deliveries, as in the reception, even when the code
// itself is an institution too.
TEST_P(VentanasRecepcion, CodigoSinSedeEsLaSedePrincipal)
{
    remisionesDePrueba();
    // Ten digits: adding the site 01 gives 123450000101, the code in kA.
    const QString sinSede = QStringLiteral("1234500001");
    insertar("Institucion (Cod_Institucion, Nombre_Institucion, Cod_Municipio, Estado)",
             {sinSede, QStringLiteral("HOSPITAL A SIN SEDE"), QStringLiteral("12345"), QStringLiteral("AC")});
    FrmDevolucionRips w(db(), sesion, *reportes, *busqueda);
    w.show();
    w.cmbIPS[1]->setCurrentIndex(w.cmbIPS[1]->findText(sinSede));
    w.BtnAceptar_Click();
    // The remissions are stored under kA, so this message already shows that the search did not
    // use the short code.
    EXPECT_EQ(textos(), QStringList{QStringLiteral("Consulta Correcta")});
    EXPECT_EQ(w.codigoInstitucionBusqueda(), kA);

    FrmMovimientoRips m(db(), sesion, *reportes, 999);
    m.show();
    m.cmbIPS[1]->setCurrentIndex(m.cmbIPS[1]->findText(sinSede));
    reportes->descargarVentana();
    ASSERT_TRUE(m.prepararReportes());
    // The closing quote is part of the comparison, so the whole code must match. With the short
    // code the formula would close after ten digits and fail.
    EXPECT_TRUE(reportes->reporte(1).formulaSeleccion().startsWith(QStringLiteral("{Rips_Remision.Cod_Ips} = '") + kA +
                                                                    u'\''))
        << reportes->reporte(1).formulaSeleccion().toStdString();
}

// Cases written with TEST_P run only when their fixture is instantiated, so a new fixture of this
// kind needs such a line too.
NORVANE_EN_AMBOS_MOTORES(VentanasRecepcion);
