// The loads as an operator runs them: from the main window's menu through
// the file chooser or the mass-load list to the load window, its grids, its
// listings and the rows it leaves.

#include "ui/Ayuda.h"
#include "app/ui/MDIMain.h"
#include "common/LectorLineas.h"
#include "common/Utilidades.h"
#include "ui/DialogoComun.h"
#include "ui/Pasos.h"
#include "ui/Proceso.h"
#include "ui/VentanasProceso.h"
#include "reporting/ui/FrmControlReportes.h"
#include "reporting/ui/VisorReporte.h"
#include "reporting/DocumentoReporte.h"
#include "reporting/ReporteCargado.h"
#include "db/Database.h"
#include "load/checks/GrillaRechazos.h"
#include "load/control/CargueRips.h"
#include "load/ui/ComandosCargue.h"
#include "load/ui/ComandoSinAlmacenar.h"
#include "load/ui/ComandosConsolidado.h"
#include "load/ui/ComandoSinControlDuplicados.h"
#include "load/ui/FrmCargueSinAlmacenar.h"
#include "load/ui/FrmCargueImportar.h"
#include "load/ui/FrmInstitucion.h"
#include "load/ui/FrmIpsRips.h"
#include "load/ui/ModeloGrilla.h"

#include "../Operadores.h"
#include "Robot.h"
#include "BaseDePrueba.h"
#include "ComunReporte.h"
#include "MensajesDePrueba.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>

using namespace norvane;
using namespace norvane::prueba;
using namespace norvane::ui;

namespace {

// The root comes from the environment, so NORVANE_SOURCE_DIR must hold the source tree's path when
// the tests run. With it unset the path starts at /tests/fixtures/cargue/ and no fixture is found.
// rutaFixture("ips") gives <root>/tests/fixtures/cargue/ips.
QString rutaFixture(const QString &relativa)
{
    return qEnvironmentVariable("NORVANE_SOURCE_DIR") + QStringLiteral("/tests/fixtures/cargue/") + relativa;
}

// The fixture submission copied into a folder of the test.
QString copiarEnvio(const QString &envio, const QString &destino)
{
    // The folder and its missing parents are made first, because QFile::copy creates no folders.
    // Working on a copy lets a test rewrite a control or data file without touching the fixture
    // that the other tests read.
    QDir().mkpath(destino);
    const QDir origen(rutaFixture(envio));
    // Plain files are copied, not subfolders. QFile::copy does not overwrite, so a destination
    // used twice would keep its first files; each call needs a fresh folder, such as envios/uno
    // and envios/dos.
    for (const QString &f : origen.entryList(QDir::Files))
        QFile::copy(origen.filePath(f), QDir(destino).filePath(f));
    return destino;
}

// The rows of a view's model, each as its cells joined by "|".
QStringList filasVista(const QTableView *v)
{
    // Cells are read from the model and not from the painted view, so rows scrolled out of sight
    // count too. An empty cell still gets its separator, which keeps positions fixed: "RUIZ||LUIS"
    // is a surname, an empty field and a name.
    QStringList l;
    const QAbstractItemModel *m = v->model();
    for (int f = 0; f < m->rowCount(); ++f) {
        QStringList celdas;
        for (int c = 0; c < m->columnCount(); ++c)
            celdas << m->index(f, c).data().toString();
        l << celdas.join(u'|');
    }
    return l;
}

// Common ground of the tests: a temporary folder, a SQLite database of its own, message boxes
// answered by the test and a file chooser replaced by a queue of answers. GoogleTest builds a new
// object for each test, so rows, queues and recorded requests do not pass from one to the next. A
// test calls iniciarComo first, then fills elecciones, arms a Robot and triggers a menu action.
class CargueMenu : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The INI and the data folder are pointed into the temporary folder before anything else
        // is set up, so the main window created later finds the test's paths and not those of the
        // account running the tests.
        ini = dir.filePath(QStringLiteral("Norvane.INI"));
        qputenv("NORVANE_INI", ini.toLocal8Bit());
        qputenv("XDG_DATA_HOME", dir.filePath(QStringLiteral("datos")).toLocal8Bit());
        Inicializar(&mensajes);
        // The number given with each user is the one the grants below repeat. ANA (1) gets level 5
        // in 2103160 and 3401000, enough to load and to validate; LUIS (2) gets 4 in those same
        // tags and 5 in 2103200, which is what the level test needs to tell the tags apart.
        crearUsuario(base->db(), QStringLiteral("ANA"), QStringLiteral("Clave1"), 1, QStringLiteral("Ana Pérez"));
        crearUsuario(base->db(), QStringLiteral("LUIS"), QStringLiteral("Clave2"), 2, QStringLiteral("Luis Ruiz"));
        conceder(base->db(), 1, QStringLiteral("2103160"), 5);
        conceder(base->db(), 2, QStringLiteral("2103160"), 4);
        conceder(base->db(), 2, QStringLiteral("2103200"), 5);
        conceder(base->db(), 1, QStringLiteral("3401000"), 5);
        conceder(base->db(), 2, QStringLiteral("3401000"), 4);
        // The institution that sends the "ips" submission. Its code must exist here or the control
        // file is refused with "Codigo Prestador ... No Existe", as the test with 050010000999
        // provokes on purpose.
        base->db().ejecutar(QStringLiteral("INSERT INTO Institucion (Cod_Institucion, Nombre_Institucion, "
                                           "Cod_Municipio) VALUES (?, ?, ?)"),
                            {QStringLiteral("050010000101"), QStringLiteral("IPS PRUEBA"), QStringLiteral("05001")});
        base->db().ejecutar(QStringLiteral("INSERT INTO Medicamento (Cod_Medicamento) VALUES (?)"),
                            {QStringLiteral("19812345")});
        // Stands in for the file dialog: it records what was asked and hands out the next answer
        // from the front of the queue. An empty queue yields an empty list, which is a cancelled
        // choice, so a test that wants a cancel simply queues nothing.
        DialogoComun::instancia().fijarEleccion([this](const PeticionAbrir &p) {
            peticiones << p;
            return elecciones.isEmpty() ? QStringList() : elecciones.takeFirst();
        });
    }
    void TearDown() override
    {
        // The chooser is a single shared instance and its handler captures this fixture, so it has
        // to be taken off before the fixture is destroyed.
        DialogoComun::instancia().fijarEleccion({});
        Inicializar(&sinMensajes);
    }

    // Writes the connection into the INI, starts the main window and logs the user in. The robot
    // is armed before Iniciar because the login window appears while that call is still running.
    // The checks here are EXPECT and not ASSERT, since ASSERT needs a function returning void. The
    // caller owns the window returned.
    std::unique_ptr<MDIMain> iniciarComo(const QString &usuario, const QString &clave)
    {
        Configuracion cfg;
        cfg.motor = Motor::SQLite;
        const ParametrosConexion p = base->parametros();
        // The database path is split in two, file name and folder: /tmp/x/prueba.db would give
        // NombreDSN "prueba.db" and rutaBD "/tmp/x".
        cfg.NombreDSN = QFileInfo(p.baseDatos).fileName();
        cfg.rutaBD = QFileInfo(p.baseDatos).absolutePath();
        EXPECT_TRUE(GuardarConexion(cfg, ini));
        Robot r;
        r.cuando(QStringLiteral("Inicio"), ingresarComo(usuario, clave));
        auto w = std::make_unique<MDIMain>(MDIMain::Opciones{ini, dir.filePath(QStringLiteral("norvane.lock"))});
        w->fijarSalida([](int) {});
        // The commands are attached before Iniciar. The pointer kept from the first registration
        // is how the tests read and preset the load parameters.
        comandos = RegistrarCargues(*w);
        RegistrarCargueSinAlmacenar(*w);
        RegistrarCargueConsolidado(*w);
        RegistrarCargueSinControlDuplicados(*w);
        EXPECT_TRUE(w->Iniciar());
        EXPECT_TRUE(r.terminado());
        w->resize(1280, 860);
        w->show();
        return w;
    }

    // Text of the step log as the operator sees it. toPlainText separates lines with \n, which is
    // why the expected texts use \n and not \r\n.
    QString pasos(MDIMain &w) const { return w.ventanasProceso()->pasos()->rtbPaso->toPlainText(); }
    QString proceso(MDIMain &w) const { return w.ventanasProceso()->proceso()->rtbProceso->toPlainText(); }
    // Counts through the test's own handle on the database that the window opens by way of the
    // INI. A null result converts to 0, so this suits COUNT(*) queries and not values where null
    // and 0 differ.
    qint64 contar(const QString &sql, const QVariantList &v = {}) { return base->db().escalar(sql, v).toLongLong(); }
    QString salida(const QString &nombre) const { return dir.filePath(nombre); }
    // The picture is first saved in the temporary folder, which disappears with the test, and then
    // passed to guardarSalida under the same name.
    void guardarCaptura(QWidget *v, const QString &nombre) const
    {
        v->grab().save(salida(nombre));
        guardarSalida(salida(nombre), nombre);
    }

    // Holds the INI, the lock file, the data folder, the copied submissions and the pictures; its
    // destructor removes them all, whether the test passes or fails.
    QTemporaryDir dir;
    QString ini;
    MensajesDePrueba mensajes;
    MensajesSinInterfaz sinMensajes;
    std::unique_ptr<BaseTemporal> base = BaseTemporal::crear(MotorPrueba::SQLite);
    // Null until iniciarComo has run, so a test may not use it before. The fixture does not delete
    // it.
    ComandosCargue *comandos = nullptr;
    // One entry per opening of the chooser, and each entry is the list of files picked in that
    // opening: a mass load of two submissions queues one entry with two paths, not two entries.
    QList<QStringList> elecciones;
    // What the chooser was asked for, in order. Its size also serves as proof that a command did,
    // or did not, get as far as choosing a file.
    QList<PeticionAbrir> peticiones;
};

} // namespace

// Cargue General Individual by an operator of level 5: the chooser of
// control files, the run, the rejections in the grids and in Rpt_Rechazos,
// the control file's pane, the printed listing, and the rows gone once the
// window is closed.
TEST_F(CargueMenu, CargueIndividualDeUnOperadorDeNivelCinco)
{
    auto w = iniciarComo(QStringLiteral("ANA"), QStringLiteral("Clave1"));
    // Set on the session after login and before the run, so that the printed listing can be
    // checked against a name that this test alone supplies.
    w->sesion().config.NombreEntidad = QStringLiteral("Secretaría de Salud de Prueba");
    QString encabezado; // the first line of the printed listing
    const QString envio = copiarEnvio(QStringLiteral("ips"), dir.filePath(QStringLiteral("envios/ips")));
    elecciones << QStringList{QDir(envio).filePath(QStringLiteral("CT000123.txt"))};

    QString ayudaDurante;
    QStringList filasControl, filasAF, filasUS, filasAD, filasAC;
    // A count is never negative, so -1 tells "the window never opened" from "it opened with no
    // rows".
    qint64 rechazosEnTabla = -1;
    const QString pdf = salida(QStringLiteral("RechazosAF.pdf"));
    Robot r;
    // The robot takes the windows in the order given: the load window, the report it opens, then
    // the load window again once the report is closed. The first handler must leave the load
    // window open and the last one must close it, because trigger() below returns after the whole
    // sequence.
    r.cuando(QStringLiteral("FrmCargueImportar"), [&](QWidget *v) {
         auto *f = static_cast<FrmCargueImportar *>(v);
         ayudaDurante = AyudaActual();
         EXPECT_TRUE(f->panelArchivosVisible());
         // Positions in grillasRips are fixed: 0 invoices (AF), 1 AD, 2 users (US), 3
         // consultations (AC). Other tests rely on the same numbers, also as tab indexes.
         filasAF = filasVista(f->grillasRips[0]);
         filasAD = filasVista(f->grillasRips[1]);
         filasUS = filasVista(f->grillasRips[2]);
         filasAC = filasVista(f->grillasRips[3]);
         // Counted from inside the handler because closing the window deletes these rows; the same
         // table is expected to be empty at the end of the test.
         rechazosEnTabla = contar(QStringLiteral("SELECT COUNT(*) FROM Rpt_Rechazos WHERE Cod_Usuario_Rpt = ?"),
                                  {QStringLiteral("ANA")});
         QCoreApplication::processEvents();
         v->grab().save(salida(QStringLiteral("cargue_resultado.png")));
         guardarSalida(salida(QStringLiteral("cargue_resultado.png")), QStringLiteral("cargue_resultado.png"));
         // The control file's pane, and back to the invoices to print them.
         f->cmdControlRips[0]->click();
         EXPECT_FALSE(f->panelArchivosVisible());
         EXPECT_TRUE(f->cmdControlRips[1]->isVisible());
         filasControl = filasVista(f->GrdRechazo);
         v->grab().save(salida(QStringLiteral("cargue_control.png")));
         guardarSalida(salida(QStringLiteral("cargue_control.png")), QStringLiteral("cargue_control.png"));
         // Button 0 goes to the control file's pane and button 1 comes back. The return matters
         // here: the listing follows the tab in view, and the PDF checked below must be that of
         // the invoices.
         f->cmdControlRips[1]->click();
         EXPECT_TRUE(f->panelArchivosVisible());
         // The click is posted and not made directly. The report window opens inside it, and the
         // robot can attend to that window after this handler has returned.
         QTimer::singleShot(0, f->btnReporte, &QPushButton::click);
     })
        .cuando(QStringLiteral("frmControlReportes"),
                [&](QWidget *v) {
                    auto *visor = static_cast<FrmControlReportes *>(v)->crvReporte[0];
                    EXPECT_TRUE(visor->error().isEmpty()) << visor->error().toStdString();
                    // value(0) gives an empty string when the page holds no text, so a blank print
                    // shows up as a failed comparison and not as an index out of range.
                    encabezado = visor->reporte()->documento().textosPagina(0).value(0);
                    // Replaces the question for the file name: whatever name is proposed, the
                    // export goes to the test's path.
                    visor->fijarEleccionArchivo([&](const QString &) { return pdf; });
                    visor->exportarPdf();
                    guardarSalida(pdf, QStringLiteral("RechazosAF.pdf"));
                    v->close();
                })
        .cuando(QStringLiteral("FrmCargueImportar"), [&](QWidget *v) {
            // The answer is set before the click, because the window asks its question while the
            // click is being handled. With "No" the window stays open, and the command would not
            // return.
            mensajes.responder(true);
            static_cast<FrmCargueImportar *>(v)->BtnAceptar->click();
        });
    w->accion(QStringLiteral("MnuArcIndividual"))->trigger();
    EXPECT_TRUE(r.terminado()) << r.pendiente().toStdString();
    // The listing is headed by the office's name, as every print.
    EXPECT_EQ(encabezado, QStringLiteral("Secretaría de Salud de Prueba"));

    // The chooser: the control files of the kind, from the data directory.
    ASSERT_EQ(peticiones.size(), 1);
    // The title is compared exactly, with its trailing space.
    EXPECT_EQ(peticiones[0].titulo, QStringLiteral("Importar Archivo RIPS "));
    // The filter is looked up by the request's own initial index, so the check covers both the
    // text and which filter is preselected. An index out of range would give an empty string and
    // fail.
    EXPECT_EQ(peticiones[0].filtros.value(peticiones[0].filtroInicial), QStringLiteral("Texto RIPS  (CT*.txt)"));
    EXPECT_EQ(peticiones[0].carpetaInicial, w->sesion().config.directorioDatos());
    // An individual general load leaves kind 1 with letter G. The mass list leaves 2 and the
    // consolidated one 4, so this pair tells which path the command took.
    EXPECT_EQ(comandos->parametros().TipoCargue, 1);
    EXPECT_EQ(comandos->parametros().TipoRipsCargue, QStringLiteral("G"));
    EXPECT_EQ(ayudaDurante, QStringLiteral("Ayuda2.hlp"));
    EXPECT_EQ(AyudaActual(), QStringLiteral("Ayuda.hlp"));

    // The run: counters per file in the process log, hidden at the end.
    EXPECT_TRUE(proceso(*w).contains(QStringLiteral(
        "   Procesando Archivo de Transacciones:\n          Registros Leídos                           :3\n"
        "          Registros Insertados                      :2\n          Registros Repetidos                       :0\n"
        "          Registros Rechazados Cargue      :1")));
    // The counters add up: 3 invoices read are 2 inserted, 0 repeated and 1 rejected, and 4 users
    // read are 3 inserted and 1 rejected. The inserted figures return below as table counts, the
    // rejected ones as grid rows.
    EXPECT_TRUE(proceso(*w).contains(QStringLiteral("   Procesando Archivo de Usuarios:\n          Registros Leídos        "
                                                    "                   :4\n          Registros Insertados                      :3")));
    // endsWith also requires that nothing is logged after the final line. The test of a refused
    // control file expects an extra line between "Cerrando Archivo" and the statistics; its
    // absence here is part of the check.
    EXPECT_TRUE(pasos(*w).endsWith(QStringLiteral("   Cerrando Archivo\n   Generando Estadistica Final\n\n   Proceso Finalizado")));
    Proceso *pr = w->ventanasProceso()->proceso();
    EXPECT_FALSE(pr->txtEstado[0]->isVisible());
    EXPECT_TRUE(pr->BtnImprimirJob->isVisible());
    EXPECT_FALSE(w->ventanasProceso()->pasos()->BtnCancelarImportacion->isVisible());

    // One grid row per rejection, with the line's fields and its cause.
    ASSERT_EQ(filasAF.size(), 1);
    // The leading 3 is the line of the data file. The empty cell after 890900123 is the missing
    // invoice number, the very cause of the rejection; the comparison stops before the cells that
    // follow the date.
    EXPECT_TRUE(filasAF[0].startsWith(QStringLiteral("3|050010000101|IPS PRUEBA|NI|890900123||15/05/2008|")));
    EXPECT_EQ(filasUS, QStringList{QStringLiteral("4|XX|123|EPS001|1|RUIZ||LUIS||40|1|M|05|001|U|"
                                                  "Valor inválido en el campo 'Tipo de Documento'")});
    // Rows over the four grids are 1 AF, 1 AD, 1 US and 2 AC, five in all. With the single line of
    // the control file they make the 6 expected in the table.
    EXPECT_EQ(filasAD.size(), 1);
    EXPECT_EQ(filasAC.size(), 2);
    // With nothing refused, the control grid is not empty: it holds one row with a notice in the
    // cause column and the other five cells blank. Code that counts rows there must not take that
    // row for a rejection.
    EXPECT_EQ(filasControl, QStringList{QStringLiteral("|No han sido rechazados registros en el cargue||||")});
    // The same rejections in Rpt_Rechazos while the window was open: five of
    // the data files and the control file's line.
    EXPECT_EQ(rechazosEnTabla, 6);

    // The listing of the invoices' tab, as printed.
    const QStringList lineas = lineasPdf(pdf);
    // The text is checked when lineasPdf returned some; with no lines, the listing is covered by
    // the visor's error check and the heading read from the document.
    if (!lineas.isEmpty()) {
        const QString texto = lineas.join(u'\n');
        EXPECT_TRUE(texto.contains(QStringLiteral("Listado de Rechazos Servicios Facturados")));
        EXPECT_TRUE(texto.contains(QStringLiteral("050010000101 - IPS PRUEBA")));
        EXPECT_TRUE(texto.contains(QStringLiteral("Valor en el campo Número de Factura Es Requerido")));
        EXPECT_TRUE(texto.contains(QStringLiteral("Registros rechazados: 1")));
    }

    // The accepted records are stored; the window's closing took the
    // operator's rejection rows with it.
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM Rips_Servicios_Facturados")), 2);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM Rips_Usuario")), 3);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM Rips_Consulta")), 2);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM Rpt_Rechazos")), 0);
    EXPECT_FALSE(w->CargueRipsMasivo);
    // The menu bar is off while a load runs, as the cancel test confirms, so it has to be on again
    // once the command returns.
    EXPECT_TRUE(w->menuBar()->isEnabled());
}

// A control file of an institution the office does not have: the gate
// closes, the window opens on the control file's grid with its rejections,
// and the step log says that nothing was loaded before the run's end.
TEST_F(CargueMenu, ControlRechazadoDiceQueNoSeCargoNada)
{
    auto w = iniciarComo(QStringLiteral("ANA"), QStringLiteral("Clave1"));
    const QString envio = copiarEnvio(QStringLiteral("ips"), dir.filePath(QStringLiteral("envios/ips")));
    // Overwrites the copied control file with the code 050010000999, which SetUp does not insert.
    // The data files stay in place, so a load of zero rows is due to the control file and not to
    // missing data.
    QFile ct(QDir(envio).filePath(QStringLiteral("CT000123.txt")));
    ASSERT_TRUE(ct.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ct.write("050010000999,31/05/2008,AF000123,3\r\n050010000999,31/05/2008,US000123,4\r\n");
    // Closing writes out what is still buffered; the load opens the file by its name and would
    // otherwise see it empty or cut short.
    ct.close();
    elecciones << QStringList{ct.fileName()};

    // Both start at the opposite of what is expected, so the checks fail if the handler never
    // runs.
    bool panelArchivos = true, controlVisible = false;
    QStringList filasControl;
    Robot r;
    r.cuando(QStringLiteral("FrmCargueImportar"), [&](QWidget *v) {
        auto *f = static_cast<FrmCargueImportar *>(v);
        panelArchivos = f->panelArchivosVisible();
        controlVisible = f->GrdRechazo->isVisible();
        filasControl = filasVista(f->GrdRechazo);
        QCoreApplication::processEvents();
        v->grab().save(salida(QStringLiteral("cargue_rechazado.png")));
        guardarSalida(salida(QStringLiteral("cargue_rechazado.png")), QStringLiteral("cargue_rechazado.png"));
        mensajes.responder(true);
        f->BtnAceptar->click();
    });
    w->accion(QStringLiteral("MnuArcIndividual"))->trigger();
    EXPECT_TRUE(r.terminado()) << r.pendiente().toStdString();

    EXPECT_FALSE(panelArchivos) << "nothing loaded: no empty data grids";
    EXPECT_TRUE(controlVisible);
    // Each refused line gives the line number, the cause with the offending code between « », and
    // then the four fields of the line as written. Both lines carry the unknown code, so both
    // appear.
    EXPECT_EQ(filasControl,
              (QStringList{QStringLiteral("1|Codigo Prestador «050010000999» No Existe|050010000999|31/05/2008|AF000123|3"),
                           QStringLiteral("2|Codigo Prestador «050010000999» No Existe|050010000999|31/05/2008|US000123|4")}));
    EXPECT_TRUE(pasos(*w).endsWith(QStringLiteral("   Cerrando Archivo\n   No se cargó ningún archivo: el archivo de "
                                                  "control fue rechazado\n   Generando Estadistica Final\n\n   "
                                                  "Proceso Finalizado")))
        << pasos(*w).toStdString();
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM Rips_Servicios_Facturados")), 0);
}

// After an operator switch to one with level 4 in the general loads' tag
// and in the validation's, none of the seven commands starts, even with
// level 5 for the contracted group: nothing of the previous operator's
// level survives.
TEST_F(CargueMenu, NivelCuatroNoCarga)
{
    auto w = iniciarComo(QStringLiteral("ANA"), QStringLiteral("Clave1"));
    // ANA's level 5 is read first so that it is known to have been in force; a value left over
    // after the switch would then show as 5 where 4 is expected.
    EXPECT_EQ(w->nivelAcceso(QStringLiteral("MnuArcRipsGeneral")), 5);
    Robot cambio;
    cambio.cuando(QStringLiteral("Inicio"), ingresarComo(QStringLiteral("LUIS"), QStringLiteral("Clave2")));
    w->MnuArcOperador_Click();
    ASSERT_TRUE(cambio.terminado());
    EXPECT_EQ(w->nivelAcceso(QStringLiteral("MnuArcRipsGeneral")), 4);

    QStringList abiertas;
    Robot r;
    // These handlers are a safety net and are not expected to run. If a command did open a window,
    // it would be noted in abiertas and closed, so the test would fail with a name instead of
    // waiting for an operator.
    for (const char *v : {"FrmIpsRips", "FrmCargueImportar", "FrmCargueSinAlmacenar", "FrmCargueConsImportar",
                          "FrmCargueImportarSinFactura"})
        r.cuando(QString::fromLatin1(v), [&abiertas](QWidget *ventana) {
            abiertas << ventana->objectName();
            ventana->close();
        });
    for (const char *m : {"MnuArcIndividual", "MnuArcMasivo", "MnuArcIndividualCont", "MnuArcMasivoCont",
                          "MnuArcIndividualUrg", "MnuArcMasivoUrg", "mnuHerValida", "MnuArcConsolidado_0",
                          "MnuArcConsolidado_1", "MnuArcMasivoContSinFact"})
        w->accion(QString::fromLatin1(m))->trigger();
    // The duplicate warning comes first, answered Yes; then nothing.
    ASSERT_EQ(mensajes.llamadas().size(), 1);
    EXPECT_TRUE(mensajes.llamadas()[0].texto.startsWith(QStringLiteral("PRECAUCIÓN, Se encuentra en un módulo")));
    // No request at all: the level is checked before the chooser opens, not after a file has been
    // picked.
    EXPECT_TRUE(peticiones.isEmpty());
    EXPECT_TRUE(abiertas.isEmpty());
    EXPECT_FALSE(w->CargueRipsMasivo);
    EXPECT_FALSE(w->CargueRipsConsolidado);
    EXPECT_FALSE(w->ventanasProceso()->pasosAbierta());
}

// A cancelled choice: no load window, the step window closed, both load
// flags off, the previous load kind and letter kept, the general help back.
TEST_F(CargueMenu, DialogoCanceladoNoAbreElCargue)
{
    auto w = iniciarComo(QStringLiteral("ANA"), QStringLiteral("Clave1"));
    // The state is preset to values that this command would not leave by itself, so "cleared" and
    // "kept" can both be told from values that were never touched. The mass flag must go off; kind
    // 4 and letter C must survive.
    w->CargueRipsMasivo = true; // a mass list cancelled before
    comandos->parametros().TipoCargue = 4;
    comandos->parametros().TipoRipsCargue = QStringLiteral("C");
    // Nothing was queued in elecciones, so the chooser answers with an empty list, as if
    // cancelled.
    w->accion(QStringLiteral("MnuArcIndividualUrg"))->trigger();
    ASSERT_EQ(peticiones.size(), 1);
    EXPECT_TRUE(comandos->parametros().ArchivoSeleccionado.isEmpty());
    EXPECT_EQ(comandos->parametros().TipoCargue, 4);
    EXPECT_EQ(comandos->parametros().TipoRipsCargue, QStringLiteral("C"));
    EXPECT_FALSE(w->CargueRipsMasivo);
    EXPECT_FALSE(w->CargueRipsConsolidado);
    EXPECT_EQ(AyudaActual(), QStringLiteral("Ayuda.hlp"));
    // A window closed for deferred deletion goes away when that event is delivered, and no event
    // loop is running at this point. Delivering the pending deletions by hand is needed before
    // asking whether the step window is still open.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(w->ventanasProceso()->pasosAbierta());
}

// F1 in the chooser of control files opens the load's page, not the
// general one.
TEST_F(CargueMenu, F1EnElDialogoDeArchivosAbreLaPaginaDelCargue)
{
    auto w = iniciarComo(QStringLiteral("ANA"), QStringLiteral("Clave1"));
    DialogoComun::instancia().fijarEleccion({});
    QString ayuda;
    Robot r;
    r.cuando(QStringLiteral("dlgCommonDialog"), [&](QWidget *v) {
        ayuda = ayudaConF1(v);
        // Rejecting the dialog is a cancelled choice: the command ends without a load, and the
        // general help has to be back afterwards.
        static_cast<QDialog *>(v)->reject();
    });
    w->accion(QStringLiteral("MnuArcIndividual"))->trigger();
    EXPECT_TRUE(r.terminado()) << r.pendiente().toStdString();
    EXPECT_TRUE(ayuda.contains(QStringLiteral("Registros Rechazados en Importación"))) << ayuda.toStdString();
    EXPECT_EQ(AyudaActual(), QStringLiteral("Ayuda.hlp"));
}

// A mass list of two submissions built in the list window: both run, one
// after the other, each with its .Err report of rejections; the load window
// goes at once and leaves no rejection rows.
TEST_F(CargueMenu, CargueMasivoDeDosEnvios)
{
    auto w = iniciarComo(QStringLiteral("ANA"), QStringLiteral("Clave1"));
    const QString uno = copiarEnvio(QStringLiteral("ips"), dir.filePath(QStringLiteral("envios/ips")));
    const QString dos = copiarEnvio(QStringLiteral("eas"), dir.filePath(QStringLiteral("envios/eas")));
    // One answer with both control files, as a multiple selection in a single dialog. They come
    // from different senders, 050010000101 and EPS001, which gives each its own report folder.
    elecciones << QStringList{QDir(uno).filePath(QStringLiteral("CT000123.txt")),
                              QDir(dos).filePath(QStringLiteral("CT000457.txt"))};
    QStringList lista;
    Robot r;
    r.cuando(QStringLiteral("FrmIpsRips"), [&](QWidget *v) {
        auto *f = static_cast<FrmIpsRips *>(v);
        // The two answers differ and their order matters: "No" to adding another file ends the
        // picking, and "Yes", set further down, starts the run. Each is set just before the click
        // that raises its question.
        mensajes.responder(false); // no other file
        f->CmdAceptar->click();
        // The lines are copied while the list window exists; further down they are compared both
        // with the expected text and with the saved file.
        for (int i = 0; i < f->lstIPS->count(); ++i)
            lista << f->lstIPS->item(i)->text();
        QCoreApplication::processEvents();
        v->grab().save(salida(QStringLiteral("lista_masiva.png")));
        guardarSalida(salida(QStringLiteral("lista_masiva.png")), QStringLiteral("lista_masiva.png"));
        mensajes.responder(true); // start now
        // Posted so that this handler returns first; the whole mass load follows from this click.
        QTimer::singleShot(0, f->CmdCargue, &QPushButton::click);
    });
    w->accion(QStringLiteral("MnuArcMasivo"))->trigger();
    ASSERT_TRUE(r.terminado()) << r.pendiente().toStdString();

    EXPECT_EQ(lista, (QStringList{QStringLiteral("050010000101, 31/05/2008, ") +
                                      QDir::toNativeSeparators(QDir(uno).filePath(QStringLiteral("CT000123.txt"))),
                                  QStringLiteral("EPS001, 31/05/2008, ") +
                                      QDir::toNativeSeparators(QDir(dos).filePath(QStringLiteral("CT000457.txt")))}));
    const QString datos = w->sesion().config.directorioDatos();
    // The list is also kept on disk, in Windows-1252, with \r\n after every line, the last one
    // included. Two entries therefore give two line ends, and a reader or writer that drops the
    // final one breaks this comparison.
    const QByteArray guardada = leerArchivo(QDir(datos).filePath(QStringLiteral("CargueIps.Brv")));
    EXPECT_EQ(guardada, AWindows1252(QString(lista.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"))));
    EXPECT_EQ(comandos->parametros().TipoCargue, 2);
    EXPECT_FALSE(w->CargueRipsMasivo);

    // The report's path is built from the control file's data: Rechazos, the sender's code, month
    // and year, then code, underscore, control file name and ".Err". Sender 050010000101 dated
    // 31/05/2008 gives 050010000101/05_2008/050010000101_CT000123.txt.Err.
    const QString err1 = DesdeWindows1252(leerArchivo(
        QDir(datos).filePath(QStringLiteral("Rechazos/050010000101/05_2008/050010000101_CT000123.txt.Err"))));
    const QString err2 = DesdeWindows1252(
        leerArchivo(QDir(datos).filePath(QStringLiteral("Rechazos/EPS001/05_2008/EPS001_CT000457.txt.Err"))));
    EXPECT_TRUE(err1.contains(QStringLiteral("Archivo de Control: CT000123.txt")));
    EXPECT_TRUE(err1.contains(QStringLiteral("Valor inválido en el campo 'Tipo de Documento'")));
    EXPECT_TRUE(err2.contains(QStringLiteral("Archivo de Control: CT000457.txt")));
    EXPECT_TRUE(err2.contains(QStringLiteral("Código Consulta '999999' No Reconocido")));
    // Both sets stored.
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM Rips_Servicios_Facturados")), 2);
    // The two invoices are what the "ips" submission leaves when loaded alone; the totals row is
    // checked besides, so that the run is not judged by one table.
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM Rips_Totales")), 1);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM Rpt_Rechazos")), 0);
    EXPECT_TRUE(pasos(*w).endsWith(QStringLiteral("Busque los Archivos de Rechazos en el\ndirectorio \\Rechazos con extensión *.Err")));
}

// A long submission: while it runs, the step and process windows count and
// take the operator's cancel, which stops the run between records; what was
// stored stays, and the window then shows the cancel in the control file's
// grid.
TEST_F(CargueMenu, CancelarDuranteElCargue)
{
    auto w = iniciarComo(QStringLiteral("ANA"), QStringLiteral("Clave1"));
    const QString envio = dir.filePath(QStringLiteral("envios/grande"));
    QDir().mkpath(envio);
    // Large enough that the run is still going when the timer finds 500 records read, and the
    // upper bound for the rows stored: fewer than this proves that the run stopped early.
    const int facturas = 20000;
    {
        // Both files live in this inner block so that they are flushed and closed at its end,
        // before the load reads them.
        QFile af(QDir(envio).filePath(QStringLiteral("AF000777.txt")));
        ASSERT_TRUE(af.open(QIODevice::WriteOnly));
        // The number is padded to six digits, F000001 to F020000, so every invoice is different
        // and none is refused as a repeat. The control file declares the same total of lines.
        for (int i = 1; i <= facturas; ++i)
            af.write(QStringLiteral("050010000101,IPS PRUEBA,NI,890900123,F%1,15/03/2011,01/03/2011,31/03/2011,"
                                    "EPS001,EPS UNO,C01,POS,P01,0,0,0,150000\r\n")
                         .arg(i, 6, 10, QChar(u'0'))
                         .toLatin1());
        QFile ct(QDir(envio).filePath(QStringLiteral("CT000777.txt")));
        ASSERT_TRUE(ct.open(QIODevice::WriteOnly));
        ct.write("050010000101,31/05/2011,AF000777," + QByteArray::number(facturas) + "\r\n");
    }
    elecciones << QStringList{QDir(envio).filePath(QStringLiteral("CT000777.txt"))};

    // Watches the run as the operator does, and cancels it halfway.
    qint64 leidosAlCancelar = -1;
    bool animando = false;
    // The timer shares the thread with the load, so it can fire during the run only if the run
    // hands control back to the event loop. That is what lets a real operator press the button,
    // and what this test depends on.
    QTimer operador;
    operador.setInterval(5);
    QObject::connect(&operador, &QTimer::timeout, [&] {
        VentanasProceso *v = w->ventanasProceso();
        // The first condition makes the cancel happen once. pasosAbierta comes before pasos()
        // because the windows may not exist yet when the timer starts. The threshold makes sure
        // that some records are stored before the cancel.
        if (leidosAlCancelar >= 0 || !v->pasosAbierta() || !v->pasos()->BtnCancelarImportacion->isVisible() ||
            v->contador(MonitorProceso::Leidos) < 500)
            return;
        animando = w->AviFile()->isVisible();
        EXPECT_FALSE(w->menuBar()->isEnabled()) << "no other command while the load runs";
        w->grab().save(salida(QStringLiteral("cargue_en_curso.png")));
        guardarSalida(salida(QStringLiteral("cargue_en_curso.png")), QStringLiteral("cargue_en_curso.png"));
        // The count is taken before the click. Besides giving the figure checked later, it closes
        // the first condition above, so a timer tick that arrives while the cancel is being
        // confirmed does not click again.
        leidosAlCancelar = v->contador(MonitorProceso::Leidos);
        mensajes.responder(true);
        v->pasos()->BtnCancelarImportacion->click();
    });
    operador.start();

    QStringList filasControl;
    Robot r;
    // The load window opens after a cancelled run too. The handler switches to the control file's
    // pane, since the notice of the cancel is read from that grid.
    r.cuando(QStringLiteral("FrmCargueImportar"), [&](QWidget *v) {
        auto *f = static_cast<FrmCargueImportar *>(v);
        f->cmdControlRips[0]->click();
        filasControl = filasVista(f->GrdRechazo);
        mensajes.responder(true);
        f->BtnAceptar->click();
    });
    w->accion(QStringLiteral("MnuArcIndividual"))->trigger();
    operador.stop();
    ASSERT_TRUE(r.terminado());

    // Still -1 if the timer never found the run in progress, and then the remaining checks would
    // have no meaning.
    ASSERT_GT(leidosAlCancelar, 0) << "the run never let the operator in";
    EXPECT_TRUE(animando);
    const qint64 guardadas = contar(QStringLiteral("SELECT COUNT(*) FROM Rips_Servicios_Facturados"));
    // One less than the records read is allowed, because the last one read may not be stored yet
    // when the operator cancels: a cancel at 500 requires at least 499 rows. Nothing stored before
    // the cancel may be undone.
    EXPECT_GE(guardadas, leidosAlCancelar - 1);
    EXPECT_LT(guardadas, facturas);
    EXPECT_TRUE(pasos(*w).contains(QStringLiteral("\n   Importación Cancelada Por el Usuario")));
    // The notice is the last row; section 1 is the second cell, the cause. With an empty list
    // value(-1) gives an empty string, so the check fails without a bad index.
    EXPECT_EQ(filasControl.value(filasControl.size() - 1).section(u'|', 1, 1), QStringLiteral("IMPORTACIÓN CANCELADA"));
    EXPECT_TRUE(w->menuBar()->isEnabled());
}

// The affiliation loads stay hidden and, with no level in their tags, start
// nothing. Given the level, contributors: the file chooser of their kind,
// the entity that sends the file, and a load window that reads no file and
// prints the import listing; a cancelled choice opens nothing.
TEST_F(CargueMenu, EntradasOcultasDeAfiliacion)
{
    auto w = iniciarComo(QStringLiteral("ANA"), QStringLiteral("Clave1"));
    const QStringList ocultas = {QStringLiteral("MnuArcImpEPS"), QStringLiteral("MnuArcImpActEPS"),
                                 QStringLiteral("MnuArcImpNov")};
    for (const QString &m : ocultas)
        EXPECT_FALSE(w->accion(m)->isVisible()) << m.toStdString();
    // First round, with the levels as the database gives them: the actions are triggered directly,
    // whether shown in the menu or not, and none may reach the chooser.
    for (const char *m : {"MnuArcImpCot", "MnuArcImpBen", "MnuArcImpActEPS", "MnuArcImpNov"})
        w->accion(QString::fromLatin1(m))->trigger();
    EXPECT_TRUE(peticiones.isEmpty());

    // Replaces the source of levels: 0 for the general loads' tag and 5 for the rest. If an
    // affiliation load looked at the general tag and not at its own, it would not start here.
    comandos->fijarNiveles([](const QString &menu) { return menu == QLatin1String("MnuArcRipsGeneral") ? 0 : 5; });
    const QString archivo = dir.filePath(QStringLiteral("CC000001.txt"));
    // Creates an empty file; the temporary QFile closes it at the end of the statement. No content
    // is needed, as this load window reads nothing from it.
    QFile(archivo).open(QIODevice::WriteOnly);
    elecciones << QStringList{archivo};
    QString codigo, pasosVentana, titulo, plantilla;
    QStringList encabezados, nombres;
    Robot r;
    r.cuando(QStringLiteral("FrmInstitucion"),
             [&](QWidget *v) {
                 auto *f = static_cast<FrmInstitucion *>(v);
                 for (int i = 0; i < f->CmbInst->count(); ++i)
                     nombres << f->CmbInst->itemText(i);
                 // The entity is chosen by the code stored as the item's data, not by the name
                 // shown, and confirmed with Return from the combo. The same code must arrive in
                 // the load window as CodInstitucion.
                 f->CmbInst->setCurrentIndex(f->CmbInst->findData(QStringLiteral("EPS001")));
                 QTest::keyClick(f->CmbInst, Qt::Key_Return);
             })
        .cuando(QStringLiteral("FrmCargueImportar"),
                [&](QWidget *v) {
                    auto *f = static_cast<FrmCargueImportar *>(v);
                    // Copied now because the window is gone by the time the checks run at the end.
                    codigo = f->CodInstitucion;
                    pasosVentana = pasos(*w);
                    EXPECT_FALSE(f->panelArchivosVisible());
                    // The switch that changes panes in the RIPS loads is pressed on purpose: the
                    // panel is checked before and after, and must stay hidden.
                    f->cmdControlRips[0]->click();
                    EXPECT_FALSE(f->panelArchivosVisible()) << "no pane switch in affiliation loads";
                    const QAbstractItemModel *m = f->GrdRechazo->model();
                    for (int c = 0; c < m->columnCount(); ++c)
                        encabezados << m->headerData(c, Qt::Horizontal).toString();
                    QTimer::singleShot(0, f->btnReporte, &QPushButton::click);
                })
        .cuando(QStringLiteral("frmControlReportes"),
                [&](QWidget *v) {
                    // The report window is a child of the load window, and through that link the
                    // print settings in use are read.
                    auto *f = static_cast<FrmCargueImportar *>(v->parentWidget());
                    titulo = f->impresion().TituloReporte;
                    plantilla = f->impresion().ReporteRechazos;
                    v->close();
                })
        .cuando(QStringLiteral("FrmCargueImportar"), [&](QWidget *v) {
            mensajes.responder(true);
            static_cast<FrmCargueImportar *>(v)->BtnAceptar->click();
        });
    w->accion(QStringLiteral("MnuArcImpCot"))->trigger();
    ASSERT_TRUE(r.terminado()) << r.pendiente().toStdString();

    ASSERT_EQ(peticiones.size(), 1);
    EXPECT_EQ(peticiones[0].titulo, QStringLiteral("Importar Archivo Afiliación EPS Cotizante"));
    // Filters are taken by position here, 1 for the text files and 2 for the data files, whose
    // filter holds two patterns separated by a space.
    EXPECT_EQ(peticiones[0].filtros.value(1), QStringLiteral("Texto Afiliación EPS Cotizante (CC*.txt)"));
    EXPECT_EQ(peticiones[0].filtros.value(2), QStringLiteral("Datos Afiliación EPS Cotizante (CC*.dat CC*.lst)"));
    // The first entry of the combo is blank, so the operator starts with no entity chosen; the
    // entities come after it.
    EXPECT_EQ(nombres.value(0), QString());
    EXPECT_GT(nombres.size(), 1);
    EXPECT_EQ(codigo, QStringLiteral("EPS001"));
    EXPECT_EQ(comandos->parametros().TipoCargue, 49);
    EXPECT_TRUE(pasosVentana.startsWith(QStringLiteral("\nImportación :\n   Leyendo y Escribiendo Registros ...")));
    EXPECT_FALSE(pasosVentana.contains(QStringLiteral("Verificando archivo de control")));
    EXPECT_EQ(encabezados, (QStringList{QStringLiteral("Nº "), QStringLiteral("Causal de Rechazo")}));
    EXPECT_EQ(titulo, QStringLiteral("Listado de Rechazos en Importación"));
    EXPECT_EQ(plantilla, QStringLiteral("RechazosImportacion.rpt"));

    // Novelties: a cancelled choice closes the step window, opens nothing and
    // keeps the previous kind.
    w->accion(QStringLiteral("MnuArcImpNov"))->trigger();
    // The single queued answer was used by the load above, so this chooser comes back cancelled.
    // The request is counted, 2 in all, but kind 49 stays.
    EXPECT_EQ(peticiones.size(), 2);
    EXPECT_EQ(comandos->parametros().TipoCargue, 49);
    EXPECT_TRUE(comandos->parametros().ArchivoSeleccionado.isEmpty());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(w->ventanasProceso()->pasosAbierta());
}

// Code tables that cannot be read: the operator is told, nothing is loaded,
// no load window stays open and the main window takes commands again.
TEST_F(CargueMenu, TablasDeCodigosIlegiblesNoCargan)
{
    auto w = iniciarComo(QStringLiteral("ANA"), QStringLiteral("Clave1"));
    // Dropped after the login, so that the start of the program is not affected and the failure
    // belongs to the load's own reading of its code tables.
    base->db().ejecutar(QStringLiteral("DROP TABLE Tipo_Documento"));
    const QString envio = copiarEnvio(QStringLiteral("ips"), dir.filePath(QStringLiteral("envios/ips")));
    elecciones << QStringList{QDir(envio).filePath(QStringLiteral("CT000123.txt"))};
    QStringList abiertas;
    Robot r;
    // Not expected to run: it closes and records the load window should it open, so a wrong start
    // shows as a failed check and does not block the test.
    r.cuando(QStringLiteral("FrmCargueImportar"), [&abiertas](QWidget *ventana) {
        abiertas << ventana->objectName();
        ventana->close();
    });
    w->accion(QStringLiteral("MnuArcIndividual"))->trigger();
    EXPECT_TRUE(abiertas.isEmpty());
    ASSERT_FALSE(mensajes.llamadas().isEmpty());
    EXPECT_TRUE(mensajes.llamadas().last().texto.startsWith(QStringLiteral("No se pudo iniciar la importación: ")));
    EXPECT_TRUE(pasos(*w).contains(QStringLiteral("      Error Proceso: ")));
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM Rips_Servicios_Facturados")), 0);
    EXPECT_TRUE(w->menuBar()->isEnabled());
    // The failed start must release the commands object too; the menu being enabled would not show
    // that by itself.
    EXPECT_FALSE(comandos->ocupado());
}

// Herramientas > "Validar Rips sin Almacenar": a cancelled chooser closes
// the step window; a run shows its rejections by file and of the control
// file, prints the listing of the tab in view (none for an empty tab),
// refuses the close box and the "No" answer, keeps nothing of the
// submission, and its closing takes the operator's rejection rows.
TEST_F(CargueMenu, ValidarSinAlmacenar)
{
    auto w = iniciarComo(QStringLiteral("ANA"), QStringLiteral("Clave1"));
    w->accion(QStringLiteral("mnuHerValida"))->trigger();
    ASSERT_EQ(peticiones.size(), 1);
    EXPECT_EQ(peticiones[0].titulo, QStringLiteral("Importar Archivo RIPS Sin Almacenar"));
    EXPECT_EQ(peticiones[0].filtros.value(peticiones[0].filtroInicial), QStringLiteral("Texto RIPS Sin Almacenar (CT*.txt)"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(w->ventanasProceso()->pasosAbierta());
    EXPECT_EQ(AyudaActual(), QStringLiteral("Ayuda.hlp"));

    const QString envio = copiarEnvio(QStringLiteral("ips"), dir.filePath(QStringLiteral("envios/ips")));
    elecciones << QStringList{QDir(envio).filePath(QStringLiteral("CT000123.txt"))};
    // Set by hand so that the check after the run shows the command clearing it; left at false,
    // that check would prove nothing.
    w->CargueRipsMasivo = true;
    QStringList filasUS, filasControl;
    QString titulo, listadoVacio, listado;
    // Both start at the value that would be wrong, so a last handler that never ran cannot pass
    // for a window that behaved.
    bool cierraPorLaCaja = true, siguePorElNo = false;
    qint64 rechazosEnTabla = -1;
    Robot r;
    r.cuando(QStringLiteral("FrmCargueSinAlmacenar"), [&](QWidget *v) {
         auto *f = static_cast<FrmCargueSinAlmacenar *>(v);
         titulo = f->windowTitle();
         EXPECT_TRUE(f->panelArchivosVisible());
         EXPECT_FALSE(f->TabRechazos->isVisible());
         filasUS = filasVista(f->grillasRips[2]);
         rechazosEnTabla = contar(QStringLiteral("SELECT COUNT(*) FROM Rpt_Rechazos WHERE Cod_Usuario_Rpt = ?"),
                                  {QStringLiteral("ANA")});
         QCoreApplication::processEvents();
         guardarCaptura(v, QStringLiteral("validar_archivos.png"));
         // Other services have no rejection: no listing.
         f->TabRechazosRips->setCurrentIndex(9);
         // Clicked directly, unlike the print further down: with no rejections in this tab no
         // report window opens, so there is nothing for the robot to attend to. The empty report
         // name read next confirms it.
         f->btnReporte->click();
         listadoVacio = f->impresion().ReporteRechazos;
         f->cmdControlRips[0]->click();
         EXPECT_FALSE(f->panelArchivosVisible());
         filasControl = filasVista(f->GrdRechazo);
         guardarCaptura(v, QStringLiteral("validar_control.png"));
         f->cmdControlRips[1]->click();
         // Index 2 is the users' tab, which has one rejection; hence the title "Listado de
         // Rechazos Usuario" expected below. The tab has to be chosen before the posted click,
         // because the listing follows the tab in view.
         f->TabRechazosRips->setCurrentIndex(2);
         QTimer::singleShot(0, f->btnReporte, &QPushButton::click);
     })
        .cuando(QStringLiteral("frmControlReportes"),
                [&](QWidget *v) { v->close(); })
        .cuando(QStringLiteral("FrmCargueSinAlmacenar"), [&](QWidget *v) {
            auto *f = static_cast<FrmCargueSinAlmacenar *>(v);
            listado = f->impresion().TituloReporte;
            // close() returns false when the window refuses to go. Then "No" must leave it visible
            // and "Yes" closes it; the visibility is read between the two answers, while the
            // window still exists.
            cierraPorLaCaja = f->close();
            mensajes.responder(false);
            f->BtnAceptar->click();
            siguePorElNo = f->isVisible();
            mensajes.responder(true);
            f->BtnAceptar->click();
        });
    w->accion(QStringLiteral("mnuHerValida"))->trigger();
    EXPECT_TRUE(r.terminado()) << r.pendiente().toStdString();

    EXPECT_EQ(titulo, QStringLiteral("Registros Validados sin almacenar"));
    EXPECT_EQ(comandos->parametros().TipoCargue, 0);
    EXPECT_EQ(comandos->parametros().TipoRipsCargue, QStringLiteral("V"));
    EXPECT_FALSE(w->CargueRipsMasivo);
    // The counter takes in the lines examined, not those accepted: the users' file has 4 lines,
    // one of them refused, and the figure is 4, where a storing load reports 3 inserted.
    EXPECT_TRUE(proceso(*w).contains(QStringLiteral("   Procesando Archivo de Usuarios:\n          Registros Validados"
                                                    "                        :4\n")))
        << proceso(*w).toStdString();
    EXPECT_EQ(filasUS, QStringList{QStringLiteral("4|XX|123|EPS001|1|RUIZ||LUIS||40|1|M|05|001|U|"
                                                  "Valor inválido en el campo 'Tipo de Documento'")});
    EXPECT_EQ(filasControl, QStringList{QStringLiteral("|No han sido rechazados registros en el cargue||||")});
    EXPECT_EQ(rechazosEnTabla, 6);
    EXPECT_TRUE(listadoVacio.isEmpty());
    EXPECT_EQ(listado, QStringLiteral("Listado de Rechazos Usuario"));
    EXPECT_FALSE(cierraPorLaCaja);
    EXPECT_TRUE(siguePorElNo);
    // The three data tables show that nothing was stored, and Rpt_Rechazos, which held 6 rows
    // while the window was open, that closing it removed them.
    for (const char *tabla : {"Rips_Servicios_Facturados", "Rips_Usuario", "Rips_Consulta", "Rpt_Rechazos"})
        EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(tabla)), 0) << tabla;
}

// "Cargue General Consolidado": a list window closed without a list closes
// the step window and clears both load flags; "- Con Remision" runs the
// list in the consolidated load, each line under its own remission, its
// files through the bulk path, and the window goes at once, taking the
// operator's rejection rows and both flags.
TEST_F(CargueMenu, CargueGeneralConsolidado)
{
    auto w = iniciarComo(QStringLiteral("ANA"), QStringLiteral("Clave1"));
    Robot sinLista;
    // This robot closes the list window without building a list, which is how an operator backs
    // out of a mass load.
    sinLista.cuando(QStringLiteral("FrmIpsRips"), [](QWidget *v) { v->close(); });
    w->accion(QStringLiteral("MnuArcConsolidado_0"))->trigger();
    ASSERT_TRUE(sinLista.terminado()) << sinLista.pendiente().toStdString();
    EXPECT_FALSE(w->CargueRipsMasivo);
    EXPECT_FALSE(w->CargueRipsConsolidado);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(w->ventanasProceso()->pasosAbierta());

    const QString envio = dir.filePath(QStringLiteral("envios/conremision"));
    QDir().mkpath(envio);
    // This submission belongs to another fixture folder, variantes, so rutaFixture does not reach
    // it and the copy is made here.
    const QDir origen(qEnvironmentVariable("NORVANE_SOURCE_DIR") + QStringLiteral("/tests/fixtures/variantes/conremision"));
    for (const QString &f : origen.entryList(QDir::Files))
        QFile::copy(origen.filePath(f), QDir(envio).filePath(f));
    // A rejection row left from before, under the same user. Without it, a count of 0 after the
    // run could also mean that the run wrote no rejections; with it, the rows must have been
    // deleted.
    base->db().ejecutar(QStringLiteral("INSERT INTO Rpt_Rechazos (Cod_Usuario_Rpt, Cod_Reporte, Causa_Rechazo) "
                                       "VALUES (?, ?, ?)"),
                        {QStringLiteral("ANA"), 2103160, QStringLiteral("de un cargue anterior")});
    elecciones << QStringList{QDir(envio).filePath(QStringLiteral("CT000888.txt"))};
    bool consolidadoEnLaLista = false;
    Robot r;
    r.cuando(QStringLiteral("FrmIpsRips"), [&](QWidget *v) {
        // Read while the list is open, since both flags are off again when the command returns. A
        // consolidated load needs the two together: the mass flag and its own.
        consolidadoEnLaLista = w->CargueRipsConsolidado && w->CargueRipsMasivo;
        auto *f = static_cast<FrmIpsRips *>(v);
        mensajes.responder(false); // no other file
        f->CmdAceptar->click();
        mensajes.responder(true); // start now
        QTimer::singleShot(0, f->CmdCargue, &QPushButton::click);
    });
    w->accion(QStringLiteral("MnuArcConsolidado_1"))->trigger();
    ASSERT_TRUE(r.terminado()) << r.pendiente().toStdString();

    EXPECT_TRUE(consolidadoEnLaLista);
    EXPECT_EQ(comandos->parametros().TipoCargue, 4);
    EXPECT_EQ(comandos->parametros().TipoRipsCargue, QStringLiteral("G"));
    EXPECT_TRUE(comandos->parametros().CargueConRemision);
    EXPECT_FALSE(w->CargueRipsMasivo);
    EXPECT_FALSE(w->CargueRipsConsolidado);
    // Two consultations under two remissions in one load. If the lines were stored under some
    // other number, the IN list would miss them and the count would fall below 2.
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM Rips_Consulta WHERE Remision IN ('000501', '000502')")), 2);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM Rpt_Rechazos WHERE Cod_Usuario_Rpt = ?"),
                     {QStringLiteral("ANA")}),
              0);
    EXPECT_TRUE(pasos(*w).contains(QStringLiteral("Cargue de RIPS por Contratación:\nImportación Masiva de RIPS:\n")))
        << pasos(*w).toStdString();
    EXPECT_TRUE(proceso(*w).contains(QStringLiteral("     Cargue Rips Masivo: Iniciando Carga Total AC\n")))
        << proceso(*w).toStdString();
    QCoreApplication::processEvents();
    guardarCaptura(w->ventanasProceso()->pasos(), QStringLiteral("consolidado_pasos.png"));
    guardarCaptura(w->ventanasProceso()->proceso(), QStringLiteral("consolidado_proceso.png"));
}

// "RIPS - Remisiones iguales, distintas IPS": "No" to the warning changes
// nothing; a list window closed without a list closes the step window and
// clears the flags; a list of the same remission from two folders loads it
// twice (no duplicate control) in the general mass load, and the window
// goes at once, taking the operator's rejection rows and the flags.
TEST_F(CargueMenu, RemisionesIgualesDistintasIps)
{
    auto w = iniciarComo(QStringLiteral("ANA"), QStringLiteral("Clave1"));
    // A previous state with the consolidated flag on. Answering "No" must leave all of it as it
    // was, including a flag that the command turns off when it goes ahead.
    comandos->parametros().TipoCargue = 4;
    comandos->parametros().TipoRipsCargue = QStringLiteral("C");
    w->CargueRipsConsolidado = true;
    mensajes.responder(false);
    w->accion(QStringLiteral("MnuArcMasivoContSinFact"))->trigger();
    ASSERT_EQ(mensajes.llamadas().size(), 1);
    const MensajesDePrueba::Llamada aviso = mensajes.llamadas()[0];
    EXPECT_EQ(aviso.titulo, QStringLiteral("Norvane - Módulo de Administrador de RIPS"));
    // The warning is compared letter for letter, accents and spelling included, so a change to the
    // message has to be made here as well.
    EXPECT_EQ(aviso.texto,
              QStringLiteral("PRECAUCIÓN, Se encuentra en un módulo el cual sube al sistemas RIPS lo cuales ya "
                             "pudierón ser subidos al sistema, lo cual genera duplicidad, por lo tanto se hace "
                             "responsable de esta acción, si no desea, comuniquese con el administrador de la "
                             "aplicación."));
    EXPECT_TRUE(aviso.pregunta);
    EXPECT_EQ(aviso.icono, InterfazMensajes::Icono::Pregunta);
    EXPECT_EQ(comandos->parametros().TipoCargue, 4);
    EXPECT_EQ(comandos->parametros().TipoRipsCargue, QStringLiteral("C"));
    EXPECT_FALSE(w->CargueRipsMasivo);
    EXPECT_TRUE(w->CargueRipsConsolidado);
    EXPECT_FALSE(w->ventanasProceso()->pasosAbierta());

    bool masivoEnLaLista = false;
    Robot sinLista;
    sinLista.cuando(QStringLiteral("FrmIpsRips"), [&](QWidget *v) {
        // In this load the mass flag is on and the consolidated one off, although the latter was
        // left on above: going past the warning is what clears it.
        masivoEnLaLista = w->CargueRipsMasivo && !w->CargueRipsConsolidado;
        v->close();
    });
    // No new answer is set, and the list window must open all the same, so the earlier "No" holds
    // for the first warning alone.
    w->accion(QStringLiteral("MnuArcMasivoContSinFact"))->trigger();
    ASSERT_TRUE(sinLista.terminado()) << sinLista.pendiente().toStdString();
    EXPECT_TRUE(masivoEnLaLista);
    EXPECT_FALSE(w->CargueRipsMasivo);
    EXPECT_EQ(comandos->parametros().TipoCargue, 4);
    EXPECT_EQ(AyudaActual(), QStringLiteral("Ayuda.hlp"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(w->ventanasProceso()->pasosAbierta());

    // The same submission in two folders: same sender, date, remission and invoice numbers. With
    // the duplicate control at work, the second would be refused as already reported.
    const QString uno = copiarEnvio(QStringLiteral("ips"), dir.filePath(QStringLiteral("envios/uno")));
    const QString dos = copiarEnvio(QStringLiteral("ips"), dir.filePath(QStringLiteral("envios/dos")));
    elecciones << QStringList{QDir(uno).filePath(QStringLiteral("CT000123.txt")),
                              QDir(dos).filePath(QStringLiteral("CT000123.txt"))};
    base->db().ejecutar(QStringLiteral("INSERT INTO Rpt_Rechazos (Cod_Usuario_Rpt, Cod_Reporte, Causa_Rechazo) "
                                       "VALUES (?, ?, ?)"),
                        {QStringLiteral("ANA"), 2103160, QStringLiteral("de un cargue anterior")});
    QString ayudaDeLaLista;
    Robot r;
    r.cuando(QStringLiteral("FrmIpsRips"), [&](QWidget *v) {
        ayudaDeLaLista = AyudaActual();
        auto *f = static_cast<FrmIpsRips *>(v);
        mensajes.responder(false); // no other file
        f->CmdAceptar->click();
        mensajes.responder(true); // start now
        QTimer::singleShot(0, f->CmdCargue, &QPushButton::click);
    });
    mensajes.responder(true);
    w->accion(QStringLiteral("MnuArcMasivoContSinFact"))->trigger();
    ASSERT_TRUE(r.terminado()) << r.pendiente().toStdString();

    EXPECT_EQ(ayudaDeLaLista, QStringLiteral("Ayuda2.hlp"));
    EXPECT_EQ(AyudaActual(), QStringLiteral("Ayuda.hlp"));
    EXPECT_EQ(comandos->parametros().TipoCargue, 2);
    EXPECT_EQ(comandos->parametros().TipoRipsCargue, QStringLiteral("G"));
    EXPECT_FALSE(w->CargueRipsMasivo);
    EXPECT_FALSE(w->CargueRipsConsolidado);
    // Twice the 2 invoices that one run of this submission stores, so the second copy went in
    // whole and did not replace the first.
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM Rips_Servicios_Facturados")), 4);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM Rpt_Rechazos WHERE Cod_Usuario_Rpt = ?"),
                     {QStringLiteral("ANA")}),
              0);
    const QString datos = w->sesion().config.directorioDatos();
    // Sender, date and control file name are the same for both copies, so both lead to this one
    // report path. The message for a repeated record may not appear in it.
    const QString err = DesdeWindows1252(leerArchivo(
        QDir(datos).filePath(QStringLiteral("Rechazos/050010000101/05_2008/050010000101_CT000123.txt.Err"))));
    EXPECT_FALSE(err.contains(QStringLiteral("Registro Ya Reportado"))) << err.toStdString();
    EXPECT_TRUE(pasos(*w).contains(QStringLiteral("Cargue de RIPS para Propósito General:\nImportación Masiva de "
                                                    "RIPS:\nCargue Masivo Por grupos de Rips\n")))
        << pasos(*w).toStdString();
    EXPECT_TRUE(pasos(*w).endsWith(QStringLiteral("Busque los Archivos de Rechazos en el\ndirectorio \\Rechazos con "
                                                  "extensión *.Err")));
    QCoreApplication::processEvents();
    guardarCaptura(w->ventanasProceso()->pasos(), QStringLiteral("sin_control_pasos.png"));
    guardarCaptura(w->ventanasProceso()->proceso(), QStringLiteral("sin_control_proceso.png"));
}

// A long invoice number shows whole in the rejection grid: the column drawn
// for short numbers widens to it.
TEST_F(CargueMenu, NumeroLargoDeFacturaSeVeEntero)
{
    auto w = iniciarComo(QStringLiteral("ANA"), QStringLiteral("Clave1"));
    const QString envio = copiarEnvio(QStringLiteral("ips"), dir.filePath(QStringLiteral("envios/ips")));
    // The consultation of an unknown person, refused, under a long invoice number.
    QFile ac(QDir(envio).filePath(QStringLiteral("AC000123.txt")));
    // The file is read whole, closed, and opened again for writing under the same name, so the
    // control file still points to it.
    ASSERT_TRUE(ac.open(QIODevice::ReadOnly));
    QByteArray datos = ac.readAll();
    ac.close();
    const QByteArray largo("FEV2008000000000001");
    // The pattern includes the document number 99999999, so the invoice number changes in that
    // person's line and not in other lines of F0001. If the fixture changed and the pattern were
    // not found, nothing would be replaced, and the count of cells seen would reveal it.
    datos.replace("F0001,050010000101,CC,99999999", QByteArray(largo + ",050010000101,CC,99999999"));
    ASSERT_TRUE(ac.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ac.write(datos);
    ac.close();
    elecciones << QStringList{QDir(envio).filePath(QStringLiteral("CT000123.txt"))};

    // Counts the cells that hold the long number. Without it the test would pass with an empty
    // grid, as no column would be found too narrow.
    int vistas = 0;
    QStringList cortadas;
    Robot r;
    r.cuando(QStringLiteral("FrmCargueImportar"), [&](QWidget *v) {
        auto *f = static_cast<FrmCargueImportar *>(v);
        const QTableView *g = f->grillasRips[3];
        const QAbstractItemModel *m = g->model();
        for (int fila = 0; fila < m->rowCount(); ++fila)
            for (int c = 0; c < m->columnCount(); ++c)
                if (m->index(fila, c).data().toString() == QLatin1String(largo)) {
                    ++vistas;
                    // The column must be at least as wide as the text in the grid's own font plus
                    // 6 pixels for the cell's margins: a number 130 pixels wide needs a column of
                    // 136. A narrower width is kept for the failure message.
                    if (g->columnWidth(c) < g->fontMetrics().horizontalAdvance(QLatin1String(largo)) + 6)
                        cortadas << QStringLiteral("%1 px").arg(g->columnWidth(c));
                }
        mensajes.responder(true);
        f->BtnAceptar->click();
    });
    w->accion(QStringLiteral("MnuArcIndividual"))->trigger();
    EXPECT_TRUE(r.terminado()) << r.pendiente().toStdString();
    EXPECT_GT(vistas, 0);
    EXPECT_TRUE(cortadas.isEmpty()) << cortadas.join(u'|').toStdString();
}
