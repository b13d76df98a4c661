/*
 * Drives the FrmIPS window through its own widgets and checks what it shows, what it asks and what
 * ends up in the database. The window moves through three stages, municipality, institution and
 * record, and BtnAceptar advances each of them while BtnCancelar steps back. The tests follow that
 * path for an existing institution, a new one, the service timetables, the search filters and
 * deletion. Messages go to a recorder shared by the whole fixture, so answers to questions must be
 * set before the click that raises them. Rows the window is to find are stored before the step
 * that reads them.
 */
#include "../BaseInstitucion.h"

#include "common/Sesion.h"
#include "common/Utilidades.h"
#include "db/SqlQuery.h"
#include "institutions/BusquedaInstituciones.h"
#include "institutions/EliminacionInstitucion.h"
#include "institutions/GrabacionInstitucion.h"
#include "institutions/ui/FrmIPS.h"
#include "reporting/ControlReportes.h"
#include "ui/EdicionGrilla.h"

#include "MensajesDePrueba.h"
#include "TextosCortados.h"

#include <QComboBox>
#include <QFrame>
#include <QDir>
#include <QLineEdit>
#include <QListView>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QToolButton>

using namespace norvane;
using namespace norvane::instituciones;
using namespace norvane::prueba;
using namespace norvane::ui;

namespace {

// Owns everything the window points to: the message recorder, the session and, through the base,
// the database. Tests also read the session directly, because ModoConsulta and DatosModificados
// show which state the window believes it is in.
class VentanaIPS : public PruebaInstitucion
{
protected:
    void SetUp() override
    {
        PruebaInstitucion::SetUp();
        Inicializar(&mensajes);
        sesion.operador.CodUsuarioActual = QStringLiteral("ADMIN");
        sesion.config.NombreEntidad = QStringLiteral("Secretaría de Salud de Prueba");
        sesion.config.dirDatos = base().carpeta();
    }
    void TearDown() override
    {
        // The window goes first because it was given raw pointers to the session and the database.
        // Only after that is the message recorder withdrawn and the base torn down, so nothing the
        // window does while closing meets a missing dependency.
        ventana.reset();
        Inicializar(nullptr);
        PruebaInstitucion::TearDown();
    }

    // Replaces any window opened earlier, so the returned reference is valid only until the next
    // call or TearDown.
    FrmIPS &abrir()
    {
        EntornoIPS e;
        e.db = &db();
        e.sesion = &sesion;
        // Stands in for the report viewer and exports the first report to a PDF in the test's
        // folder. An ASSERT here leaves only the lambda, not the test; rutaPdf is therefore set
        // last, and a test that finds it empty knows that the export did not complete.
        e.mostrarReportes = [this](reporte::ControlReportes &c, QWidget *) {
            ASSERT_TRUE(c.reporte(1).abierto());
            const QString pdf = QDir(base().carpeta()).filePath(QStringLiteral("recursos.pdf"));
            ASSERT_TRUE(c.reporte(1).documento().exportarPdf(pdf));
            rutaPdf = pdf;
        };
        ventana = std::make_unique<FrmIPS>(e);
        ventana->resize(1100, 760);
        ventana->show();
        return *ventana;
    }

    // Municipality, then the institution listed under that text.
    void elegir(FrmIPS &v, const QString &municipio, const QString &institucion)
    {
        // The same button is clicked twice on purpose: the first click accepts the municipality
        // and fills the institution list, the second loads the record named in the edit text. A
        // municipality that is not in the list gives index -1, which clears the selection.
        v.CmbMunicipios->setCurrentIndex(v.CmbMunicipios->findText(municipio));
        v.BtnAceptar->click();
        v.CmbInstitucion->setEditText(institucion);
        v.BtnAceptar->click();
    }

    // Gives a null string when nothing has been shown, so a comparison with an expected message
    // fails normally instead of reading the last element of an empty list.
    QString ultimoMensaje() const { return mensajes.llamadas().isEmpty() ? QString() : mensajes.llamadas().last().texto; }

    // Screenshots are written only when NORVANE_CAPTURAS names a folder; a normal run leaves no
    // images behind.
    void captura(FrmIPS &v, const QString &nombre)
    {
        const QString dir = qEnvironmentVariable("NORVANE_CAPTURAS");
        if (dir.isEmpty())
            return;
        QDir().mkpath(dir);
        v.grab().save(QDir(dir).filePath(nombre + QStringLiteral(".png")));
    }

    // Changing the current index does not make a view emit clicked, so the signal is emitted by
    // hand after the selection. The order matters to a handler that reads the current row rather
    // than the index it receives.
    void clic(QListView *l, int fila)
    {
        l->setCurrentIndex(l->model()->index(fila, 0));
        Q_EMIT l->clicked(l->model()->index(fila, 0));
    }

    MensajesDePrueba mensajes;
    Sesion sesion;
    std::unique_ptr<FrmIPS> ventana;
    QString rutaPdf;
};

TEST_P(VentanaIPS, MunicipioInstitucionRegistroYGrabacion)
{
    // Stored before the window opens, so that the municipality has an institution to list.
    institucionGuardada();
    FrmIPS &v = abrir();
    // Municipality stage: nothing chosen.
    EXPECT_TRUE(v.CmbMunicipios->isEnabled());
    EXPECT_FALSE(v.CmbInstitucion->isEnabled());
    EXPECT_FALSE(v.TabIPS->isEnabled());
    v.BtnAceptar->click();
    EXPECT_EQ(ultimoMensaje(), QStringLiteral("Debe Seleccionar un Municipio para Consultar sus Instituciones"));

    // Institution stage.
    v.CmbMunicipios->setCurrentIndex(v.CmbMunicipios->findText(QStringLiteral("PUEBLO A")));
    v.BtnAceptar->click();
    EXPECT_FALSE(v.CmbMunicipios->isEnabled());
    EXPECT_TRUE(v.CmbInstitucion->isEnabled());
    // One stored institution gives two entries, because the list has an entry ahead of it at index
    // 0. Institutions therefore start at index 1.
    ASSERT_EQ(v.CmbInstitucion->count(), 2);
    EXPECT_EQ(v.CmbInstitucion->itemText(1), QStringLiteral("01-HOSPITAL SAN JUAN"));
    EXPECT_FALSE(v.BtnEliminar->isEnabled()); // nothing loaded yet

    // Record stage: typed in small letters, found all the same.
    v.CmbInstitucion->setEditText(QStringLiteral("01-hospital san juan"));
    v.BtnAceptar->click();
    EXPECT_FALSE(sesion.ModoConsulta);
    // Loading fills many of the edit widgets, and that must not count as a change by the user. The
    // edit of the address further down is what turns this flag on.
    EXPECT_FALSE(sesion.DatosModificados);
    EXPECT_TRUE(v.TabIPS->isEnabled());
    EXPECT_FALSE(v.TxtCodigoI->isEnabled());
    EXPECT_TRUE(v.BtnEliminar->isEnabled());
    EXPECT_EQ(v.TxtCodigoI->text(), kIps);
    EXPECT_EQ(v.txtNombreInstitucion->text(), QStringLiteral("01-HOSPITAL SAN JUAN"));
    EXPECT_EQ(v.CmbTipoInstitucion->currentText(), QStringLiteral("CENTRO DE SALUD"));
    EXPECT_TRUE(v.OptNaturaleza[0]->isChecked());
    EXPECT_EQ(v.CmbVereda->currentText(), QStringLiteral("LA VEGA"));
    EXPECT_EQ(v.CmbTelefonos->count(), 3);
    EXPECT_EQ(v.LstAsignadosServ->model()->rowCount(), 2);

    // Visits all five tabs looking for cut-off texts. Tab 2 needs a service clicked first, since
    // its timetable belongs to the service being shown.
    for (int t = 0; t < 5; ++t) {
        v.TabIPS->setCurrentIndex(t);
        if (t == 2)
            clic(v.LstAsignadosServ, 0);
        captura(v, QStringLiteral("FrmIPS_%1_%2").arg(t).arg(v.TabIPS->tabText(t)));
        EXPECT_TRUE(v.CmbMunicipios->isVisible()) << "el municipio elegido sigue a la vista en " << t;
        EXPECT_EQ(TextosCortados(&v), "") << t;
    }
    v.TabIPS->setCurrentIndex(0);

    // The report of what is stored.
    v.BtnReporte->click();
    // Checked straight after the click because the report callback runs inside it; an empty path
    // means it was never reached or gave up early.
    ASSERT_FALSE(rutaPdf.isEmpty());
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {rutaPdf, QStringLiteral("-")});
    // The text checks depend on the external pdftotext program. If it cannot start or takes longer
    // than 30 seconds, waitForFinished returns false and they are skipped without failing the
    // test.
    if (p.waitForFinished(30000)) {
        const QString texto = QString::fromUtf8(p.readAllStandardOutput());
        EXPECT_TRUE(texto.contains(QStringLiteral("Reporte de Elementos Disponibles de IPS")));
        EXPECT_TRUE(texto.contains(QStringLiteral("SECRETARÍA DE SALUD DE PRUEBA")));
        EXPECT_TRUE(texto.contains(QStringLiteral("HOSPITAL SAN JUAN")));
        EXPECT_TRUE(texto.contains(QStringLiteral("PEDIATRIA")));
    }
    if (const QString dir = qEnvironmentVariable("NORVANE_CAPTURAS"); !dir.isEmpty())
        QFile::copy(rutaPdf, QDir(dir).filePath(QStringLiteral("DisponibilidadRecursosIPS.pdf")));

    // Save a change: back to the institution list of the same municipality.
    v.txtDireccion->setText(QStringLiteral("CALLE 99"));
    EXPECT_TRUE(sesion.DatosModificados);
    v.BtnAceptar->click();
    EXPECT_EQ(ultimoMensaje(), kMsgTransaccionCorrecta);
    EXPECT_EQ(mensajes.llamadas().last().icono, InterfazMensajes::Icono::Informacion);
    EXPECT_TRUE(sesion.ModoConsulta);
    EXPECT_TRUE(v.CmbInstitucion->isEnabled());
    // No WHERE is needed because this test stores a single institution.
    EXPECT_EQ(db().escalar(QStringLiteral("SELECT Direccion FROM Institucion")).toString(), QStringLiteral("CALLE 99"));
    // The service without procedures was confirmed and keeps the placeholder.
    EXPECT_EQ(filas(QStringLiteral("Portafolio_Servicio_Cups"), QStringLiteral("Cod_Cups")),
              (QStringList{QStringLiteral("000000"), QStringLiteral("890201"), QStringLiteral("902210")}));

    // Cancel goes back to the municipality stage; in it, Cancelar closes.
    v.BtnCancelar->click();
    EXPECT_TRUE(v.CmbMunicipios->isEnabled());
    v.BtnCancelar->click();
    EXPECT_FALSE(v.isVisible());
}

TEST_P(VentanaIPS, NuevaInstitucionYGuardaDePestanas)
{
    FrmIPS &v = abrir();
    v.CmbMunicipios->setCurrentIndex(v.CmbMunicipios->findText(QStringLiteral("MEDELLIN")));
    v.BtnAceptar->click();
    EXPECT_EQ(ultimoMensaje(), kMsgSinInstituciones);
    // The yes must be waiting before BtnAceptar is clicked, since the question about creating the
    // institution is answered during that click.
    mensajes.responder(true);
    QTest::keyClicks(v.CmbInstitucion->lineEdit(), QStringLiteral("clinica - norte"));
    v.BtnAceptar->click();
    EXPECT_EQ(mensajes.llamadas().last().titulo, QStringLiteral("Creación de IPS"));
    // The name was typed in small letters and comes back in capitals. It also keeps its own
    // hyphen: the whole text is taken as the name, although listed entries have the form 01-NAME.
    EXPECT_EQ(ultimoMensaje(), QStringLiteral("Desea adicionar una nueva institución en el municipio de «MEDELLIN», "
                                              "llamada «CLINICA - NORTE»?"));
    EXPECT_TRUE(v.TxtCodigoI->isEnabled());
    // The code box already holds 05001, the same five digits that open the full code 050010000101
    // entered below.
    EXPECT_EQ(v.TxtCodigoI->text(), QStringLiteral("05001"));
    EXPECT_EQ(v.txtNombreInstitucion->text(), QStringLiteral("CLINICA - NORTE"));
    EXPECT_FALSE(v.BtnEliminar->isEnabled());

    // Only General and Horarios open for a record not yet saved.
    v.TabIPS->setCurrentIndex(1);
    EXPECT_EQ(v.TabIPS->currentIndex(), 1);
    v.TabIPS->setCurrentIndex(3);
    // The refused tab sends the window to tab 0, not back to tab 1 where it was.
    EXPECT_EQ(v.TabIPS->currentIndex(), 0);
    EXPECT_TRUE(ultimoMensaje().startsWith(QStringLiteral("Para agregar información de servicios y camas")));

    v.TxtCodigoI->setText(QStringLiteral("050010000101"));
    v.txtDireccion->setText(QStringLiteral("CRA 1"));
    v.txtGerente->setText(QStringLiteral("ANA"));
    v.CmbTipoInstitucion->setCurrentIndex(1);
    v.OptNivel[1]->setChecked(true);
    v.OptNaturaleza[1]->setChecked(true);
    for (QLineEdit *r : v.txtRecurso)
        r->setText(QStringLiteral("0"));
    v.txtNit->setText(QStringLiteral("800"));
    v.txtCodVerif->setText(QStringLiteral("3"));
    v.BtnAceptar->click();
    EXPECT_EQ(ultimoMensaje(), kMsgTransaccionCorrecta);
    // Joins three columns so that one comparison covers them. Index 1 of the type list is stored
    // as 1, while the second Naturaleza button is stored as 0, so a button's position is not its
    // stored value.
    EXPECT_EQ(db().escalar(QStringLiteral("SELECT Nombre_Institucion || '|' || Tipo_Institucion || '|' || Naturaleza "
                                          "FROM Institucion")),
              QStringLiteral("CLINICA - NORTE|1|0"));
    // The list of the municipality now offers it.
    EXPECT_EQ(v.CmbInstitucion->itemText(1), QStringLiteral("01-CLINICA - NORTE"));
}

TEST_P(VentanaIPS, CambiosDeServicioConservanHorarios)
{
    institucionGuardada();
    FrmIPS &v = abrir();
    elegir(v, QStringLiteral("PUEBLO A"), QStringLiteral("01-HOSPITAL SAN JUAN"));
    v.TabIPS->setCurrentIndex(2);
    EXPECT_FALSE(v.BtnAdicC->isEnabled()); // no service shown yet

    clic(v.LstAsignadosServ, 0);
    // The row count follows the resolution, with 24 hours times the intervals in each: 72 rows are
    // three per hour, the 24 rows of the next service are one per hour, and resolution 4 gives 96.
    ASSERT_EQ(v.GrdServicios->model()->rowCount(), 72);
    EXPECT_TRUE(v.BtnAdicC->isEnabled());
    // Type into a Monday cell through the floating editor.
    const QModelIndex celda = v.GrdServicios->model()->index(1, 1);
    Q_EMIT v.GrdServicios->clicked(celda);
    ASSERT_TRUE(v.TxtCeldas->isVisible());
    // The text is left in the editor without being confirmed. Choosing another service has to
    // commit it to the service being left, or DR. GOMEZ would be lost or land in the wrong
    // timetable.
    v.TxtCeldas->setText(QStringLiteral("DR. GOMEZ"));

    clic(v.LstAsignadosServ, 1); // the editor's text goes to service 0 first
    EXPECT_EQ(v.GrdServicios->model()->rowCount(), 24);
    EXPECT_EQ(v.GrdServicios->model()->index(7, 2).data().toString(), QStringLiteral("LAB"));

    // A new service while service 1 is shown leaves its timetable alone.
    clic(v.LstServicios, 0);
    v.BtnAdic->click();
    clic(v.LstAsignadosServ, 1);
    EXPECT_EQ(v.GrdServicios->model()->index(7, 2).data().toString(), QStringLiteral("LAB"));
    // Going back to the first service proves that both the typed cell and the one stored
    // beforehand survived two switches and the added service.
    clic(v.LstAsignadosServ, 0);
    EXPECT_EQ(v.GrdServicios->model()->index(1, 1).data().toString(), QStringLiteral("DR. GOMEZ"));
    EXPECT_EQ(v.GrdServicios->model()->index(0, 1).data().toString(), QStringLiteral("DR. PEREZ"));

    // A new resolution empties only the shown service's timetable.
    v.Resolucion(QStringLiteral("4"));
    EXPECT_EQ(v.GrdServicios->model()->rowCount(), 96);
    // Hours are labelled 1 to 24. With four rows per hour, row 95 is the fourth quarter of the
    // last hour: 95 / 4 = 23 gives hour 24, and the remainder 3 gives 45 minutes.
    EXPECT_EQ(v.GrdServicios->model()->index(95, 0).data().toString(), QStringLiteral("24:45"));

    // With no offered service selected the procedures cannot move.
    clic(v.LstServicios, 0);
    EXPECT_FALSE(v.BtnAdicC->isEnabled());
    EXPECT_FALSE(v.GrdServicios->isEnabled());

    // Saved: service 1 keeps its row, service 0 its new 15-minute code.
    mensajes.responder(true);
    mensajes.responder(true);
    v.BtnAceptar->click();
    EXPECT_EQ(ultimoMensaje(), kMsgTransaccionCorrecta);
    // Only the Tuesday entry of the hourly service remains. It sits in row 7, and since hours
    // start at 1 it is stored as hour 8. The entries for DR. PEREZ and DR. GOMEZ are gone because
    // the change of resolution emptied their timetable before the save.
    EXPECT_EQ(filas(QStringLiteral("Portafolio_Servicio_Especialis"), QStringLiteral("Cod_Servicio, Martes, Hora")),
              QStringList{QStringLiteral("000003|LAB|8")});
}

TEST_P(VentanaIPS, FiltrosDeLaBusquedaSobrevivenHastaVolverAlMunicipio)
{
    institucionGuardada();
    insertar("Institucion (Cod_Institucion, Nombre_Institucion, Cod_Municipio, Estado)",
             {QStringLiteral("123450000201"), QStringLiteral("CLINICA NORTE"), QStringLiteral("12345"),
              QStringLiteral("AC")});
    FrmIPS &v = abrir();
    v.CmbMunicipios->setCurrentIndex(v.CmbMunicipios->findText(QStringLiteral("PUEBLO A")));
    v.BtnAceptar->click();
    // Two institutions plus the leading entry; the filter below must bring this down to two.
    EXPECT_EQ(v.CmbInstitucion->count(), 3);
    v.cmdBusqueda->click();
    EXPECT_TRUE(v.PnlConsulta->isVisible());
    v.txtFiltroNombre->setText(QStringLiteral("clinica"));
    v.cmdFiltro->click();
    EXPECT_FALSE(v.PnlConsulta->isVisible());
    ASSERT_EQ(v.CmbInstitucion->count(), 2);
    EXPECT_EQ(v.CmbInstitucion->itemText(1), QStringLiteral("01-CLINICA NORTE"));

    // Into the record and back: the same filtered list.
    v.CmbInstitucion->setEditText(QStringLiteral("01-CLINICA NORTE"));
    v.BtnAceptar->click();
    EXPECT_FALSE(sesion.ModoConsulta);
    // Nothing was edited, so the window returns to the institution stage without an answer having
    // been set for it.
    v.BtnCancelar->click();
    EXPECT_EQ(v.CmbInstitucion->count(), 2);
    EXPECT_EQ(v.txtFiltroNombre->text(), QStringLiteral("clinica"));

    // Back to the municipality: the filters are forgotten.
    v.BtnCancelar->click();
    EXPECT_TRUE(v.txtFiltroNombre->text().isEmpty());
    // The municipality is not chosen again: stepping back keeps the selection, so accepting it at
    // once rebuilds the full list.
    v.BtnAceptar->click();
    EXPECT_EQ(v.CmbInstitucion->count(), 3);
}

TEST_P(VentanaIPS, EliminacionDesdeLaVentana)
{
    institucionGuardada();
    FrmIPS &v = abrir();
    elegir(v, QStringLiteral("PUEBLO A"), QStringLiteral("01-HOSPITAL SAN JUAN"));
    // The contract is added after the record was loaded, so the refusal shows that deletion looks
    // at the database at the moment of the click and not at what was read earlier.
    insertar("Contrato_Institucion_V (Num_Contrato, Cod_Institucion)", {QStringLiteral("C1"), kIps});
    v.BtnEliminar->click();
    EXPECT_EQ(ultimoMensaje(), kMsgInstitucionContratada);
    db().ejecutar(QStringLiteral("DELETE FROM Contrato_Institucion_V"));
    mensajes.responder(true);
    v.BtnEliminar->click();
    EXPECT_EQ(ultimoMensaje(), kMsgTransaccionCorrecta);
    EXPECT_TRUE(v.CmbMunicipios->isEnabled());
    // Unlike cancelling, a deletion skips the institution stage and also resets the municipality
    // selection.
    EXPECT_EQ(v.CmbMunicipios->currentIndex(), 0);
    // A query without rows gives an invalid QVariant, which is how the absence of the institution
    // is recognised.
    EXPECT_FALSE(db().escalar(QStringLiteral("SELECT 1 FROM Institucion")).isValid());
}

// The tests are parameterised by database engine, and SQLite is the one they are run with here.
INSTANTIATE_TEST_SUITE_P(Motores, VentanaIPS, ::testing::Values(MotorPrueba::SQLite), NombreMotorParam());

} // namespace
