/*
 * Drives the export criteria window from the outside: a fixture fills the database with a few
 * municipalities, insurers, contracts and agreements, opens the window for a numeric kind, sets
 * its controls by object name and calls its click handlers directly. Messages, save requests and
 * status texts are captured in fixture members instead of reaching a user, so a test reads them
 * back right after the call. File tests then compare what was written, and the totals in the
 * process log, with expected values. The order matters: rows and environment first, then the
 * window, then the scripted save answer, then accept.
 */
#include "../FixturaAfiliacion.h"
#include "MensajesDePrueba.h"
#include "TecladoFecha.h"
#include "common/ArchivosBaseSqlite.h"
#include "common/Utilidades.h"
#include "export/afiliacion/ui/FrmPreCargueE.h"
#include "ui/DialogoComun.h"
#include "ui/Proceso.h"
#include "ui/VentanasProceso.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFocusEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>

using namespace norvane;
using namespace norvane::afiliacion;
using namespace norvane::afiliacion::ui;
using norvane::prueba::leerArchivo;

namespace {

void guardarCaptura(QWidget *w, const QString &nombre)
{
    // Pictures are taken on request: with the variable unset or empty the function returns here
    // and a normal run leaves no images behind.
    const QString carpeta = qEnvironmentVariable("NORVANE_SALIDA_PRUEBAS");
    if (carpeta.isEmpty())
        return;
    // The folder is created first because saving a pixmap does not create missing directories. The
    // result of the save is not checked, so a failed picture does not fail a test.
    QDir().mkpath(carpeta);
    w->grab().save(QDir(carpeta).filePath(nombre));
}

// Fixture shared by the tests below. It owns the message recorder, the MDI area and the process
// windows, and scripts the save dialog. The windows returned by abrir refer to these members
// through references and a captured this, so they have to be destroyed before the fixture; the
// tests keep them in local unique_ptrs for that reason.
class Ventana : public fixtura::PruebaExportacion
{
protected:
    void SetUp() override
    {
        PruebaExportacion::SetUp();
        Inicializar(&mensajes);
        // Stands in for the operator at the save dialog. Each request is recorded, then answered
        // from the front of antes while it has entries, and from respuesta afterwards. With antes
        // = {base} and respuesta = X, the first request gets base and the second and later ones
        // get X. An empty answer counts as a cancelled dialog.
        norvane::ui::DialogoComun::instancia().fijarEleccionGuardar([this](const norvane::ui::PeticionGuardar &p) {
            peticiones << p;
            return antes.isEmpty() ? respuesta : antes.takeFirst();
        });
        // An invalid QVariant, used for a column without a value. Contract C-1 gets it as its
        // sticker, which the sticker list later shows as "0".
        const QVariant nulo;
        // Four rows, two of which must stay out of the municipality list: kind 76 is expected to
        // offer ABEJORRAL and MEDELLÍN but neither 050A1, whose code has a letter, nor 25001,
        // which does not start with 05.
        for (const auto &[cod, nombre] : {std::pair{"05001", "MEDELLÍN"}, std::pair{"05002", "ABEJORRAL"},
                                          std::pair{"050A1", "SIN CÓDIGO"}, std::pair{"25001", "AGUA DE DIOS"}})
            insertar("Municipio (Cod_Municipio, Nombre_Municipio)", {cod, nombre});
        insertar("Administradoras_Salud (Cod_EAS, Nombre_EAS)", {"EPS001", "SALUD UNO"});
        insertar("Administradoras_Salud (Cod_EAS, Nombre_EAS)", {"1234", "ARS DOS"});
        const char *contrato = "Contrato_ARS (Cod_Municipio, Cod_ARS, Num_Contrato, Num_Sticker_Minsalud, "
                               "Fecha_Contrato, Periodo_Contrato, Estado, Num_Acuerdo)";
        // The three contracts differ so that each filter gives a different list: municipality
        // 05001 has C-1 and C-2, insurer EPS001 has C-1 and C-3, and C-2 is the one in state FN,
        // absent from the list expected for kind 55. Changing a row here shifts the expected lists
        // and totals further down.
        insertar(contrato, {"05001", "EPS001", "C-1", nulo, "2005-04-01", "Abril 2005 - Marzo 2006", "AC", "17"});
        insertar(contrato, {"05001", "1234", "C-2", "S2", "2005-04-01", "Abril 2005 - Marzo 2006", "FN", "17"});
        insertar(contrato, {"05002", "EPS001", "C-3", "S3", "2005-05-01", "Mayo 2005 - Abril 2006", "AC", "18"});
        // One agreement per municipality, so the list of kind 56, opened for 05001, must hold 17
        // and not 18.
        insertar("Acuerdo (Num_Acuerdo, Cod_Municipio)", {"17", "05001"});
        insertar("Acuerdo (Num_Acuerdo, Cod_Municipio)", {"18", "05002"});
        // Kind 52 is expected to list codes 10 and 12 and leave out 5. Indígenas comes before
        // Desplazados there, so the expected order is not alphabetical.
        for (const auto &[cod, nombre] : {std::pair{5, "Otra"}, std::pair{10, "Indígenas"}, std::pair{12, "Desplazados"}})
            insertar("Tipo_Poblacion (Cod_Tipo_Poblacion, Nombre)", {cod, nombre});
    }
    void TearDown() override
    {
        // The dialog object is reached through instancia() and outlives the test, while the
        // chooser captured this; replacing it here keeps a later request from calling into a
        // destroyed fixture.
        norvane::ui::DialogoComun::instancia().fijarEleccionGuardar({});
        Inicializar(&sinMensajes);
        PruebaExportacion::TearDown();
    }

    // Opens the window for one kind with 05001 as both the municipality in use and the operator's
    // own. The fixture's entorno is handed over here, so a test that needs another value, such as
    // a different entity code, changes it before calling this.
    std::unique_ptr<FrmPreCargueE> abrir(int tipo)
    {
        EntornoCriterios e;
        e.municipioUso = QStringLiteral("05001");
        e.municipioUsuarioActual = QStringLiteral("05001");
        e.exportacion = entorno;
        e.estado = [this](const QString &t) { estados << t; };
        return std::make_unique<FrmPreCargueE>(db(), ventanas, e, tipo);
    }
    // Finds a child by object name and type. A wrong name or type records a failure and returns
    // null; EXPECT is used because ASSERT cannot appear in a function that returns a value.
    template <typename W = QWidget>
    static W *control(FrmPreCargueE &f, const char *nombre)
    {
        // The name is decoded as UTF-8 because some object names, such as cmbAñoInformado, are not
        // plain ASCII.
        W *w = f.findChild<W *>(QString::fromUtf8(nombre));
        EXPECT_NE(w, nullptr) << nombre;
        return w;
    }
    static QStringList elementos(FrmPreCargueE &f, const char *nombre)
    {
        QStringList l;
        auto *c = control<QComboBox>(f, nombre);
        // The null test on c turns a missing combo into an empty list, so the caller's comparison
        // fails instead of crashing.
        for (int i = 0; c && i < c->count(); ++i)
            l << c->itemText(i);
        return l;
    }
    // Delivers a focus-in event straight to the widget, which works even when the window is
    // neither shown nor active. The tests use it to make a month or date combo give way to its
    // date box. sendEvent is synchronous and does not delete the event, so a local one is enough.
    static void enfocar(QWidget *w)
    {
        QFocusEvent fe(QEvent::FocusIn);
        QApplication::sendEvent(w, &fe);
    }

    norvane::prueba::MensajesDePrueba mensajes;
    MensajesSinInterfaz sinMensajes;
    QMdiArea area;
    // Built from area and mensajes, so it has to stay declared after both: members are initialised
    // in declaration order and destroyed in reverse.
    norvane::ui::VentanasProceso ventanas{&area, mensajes};
    QList<norvane::ui::PeticionGuardar> peticiones;
    // Answer to a save request once antes is used up; left empty, it cancels the dialog.
    QString respuesta;
    QStringList antes; // answers given before `respuesta`, one a request
    QStringList estados;
};

} // namespace

// Each kind arranges the four rows, their labels and the caption, and loads
// its lists; the operator's municipality comes pre-selected with its
// dependent lists loaded.
TEST_P(Ventana, DisposicionPorTipo)
{
    // Runs before the windows are opened because their lists are read right after construction,
    // among them the years of kind 101.
    indicadores();
    const QString todas = QStringLiteral("(Todas)"), todos = QStringLiteral("(Todos)");
    const struct
    {
        int tipo;
        const char *sufijo;
        // An empty string is not the same as "-": it expects a label that is not hidden and has no
        // text.
        QStringList rotulos;   // Lbl1 .. Lbl5 ("-" hidden)
        QStringList visibles;
        QStringList ocultos;
        // CmbCodARS runs parallel to CmbARS: the blank and "(Todas)" entries carry code 0,
        // followed by 1234 for ARS DOS and EPS001 for SALUD UNO.
        const char *lista;     // a list loaded at set-up and its items
        QStringList items;
    } casos[] = {
        {48, " Subsidiado Cabeza de Familia", {"Municipio", "ARS o CCF", "Nº Contrato", "-", "-"},
         {"CmbMunicipio", "CmbARS", "CmbContrato"}, {"CmbInicio", "CmbFin", "LblPeriodo"}, "CmbARS",
         {"", todas, "ARS DOS", "SALUD UNO"}},
        {50, " Subsidiado Grupo Familiar", {"Municipio", "ARS o CCF", "Nº Contrato", "-", "-"}, {}, {}, "CmbContrato",
         {"", todos, "C-1", "C-2"}},
        {52, " Población Especial", {"Municipio", "Tipo Población", "", "", "-"}, {"CmbPeriodo"},
         {"CmbARS", "CmbContrato", "CmbInicio", "CmbFin", "LblPeriodo"}, "CmbPeriodo", {"", "Indígenas", "Desplazados"}},
        {54, " Actualizacion ARS", {"Municipio", "ARS", "Contrato", "Periodo", "-"}, {"LblPeriodo", "CmbContrato"},
         {"CmbInicio", "CmbFin"}, "CmbCodARS", {"0", "0", "1234", "EPS001"}},
        {55, " Avance y Liquidación Contratos", {"Municipio", "-", "Nº Contrato", "Período", "-"}, {"LblPeriodo"},
         {"CmbARS", "CmbInicio", "CmbFin"}, "CmbContrato", {"", todos, "C-1"}},
        {56, " Registro de Acuerdo", {"Municipio", "Nº del Acuerdo", "-", "-", "-"}, {"CmbARS"}, {"CmbContrato"},
         "CmbARS", {"", todos, "17"}},
        {57, " Fuente de FOSYGA", {"Municipio", "", "-", "-", "-"}, {"CmbMunicipio"}, {"CmbARS", "CmbContrato"},
         "CmbMunicipio", {"Todos"}},
        {64, " Contrato ARS", {"Municipio", "ARS o CCF", "Nº Contrato", "-", "-"}, {}, {}, "CmbContrato",
         {"", todos, "C-1", "C-2"}},
        {76, " Novedades ARS", {"Municipio", "ARS", "Contrato", "Fecha Inicial", "-"},
         {"CmbARS", "CmbContrato", "CmbInicio", "CmbFin"}, {"LblPeriodo", "DtpInicio", "DtpFin"}, "CmbMunicipio",
         {"", todos, "ABEJORRAL", "MEDELLÍN"}},
        {100, " Acuerdo 217", {"Seleccione el mes para generar la exportación:", "", "", "Mes reportado", ""},
         {"CmbInicio"}, {"CmbMunicipio", "CmbARS", "CmbContrato", "CmbFin", "LblPeriodo", "DtpInicio"}, "CmbInicio",
         {}},
        {101, " Salud Pública",
         {"Seleccione el período informado para generar el archivo:", "Periodo informado", "Año informado", "", ""},
         {"cmbPeriodoInformado", "cmbAñoInformado"},
         {"CmbMunicipio", "CmbARS", "CmbContrato", "CmbInicio", "CmbFin", "LblPeriodo"}, "cmbAñoInformado",
         {"", "2004", "2005"}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.tipo);
        auto f = abrir(c.tipo);
        EXPECT_EQ(f->windowTitle(), QStringLiteral("Criterios de Exportación") + QString::fromUtf8(c.sufijo));
        for (int i = 0; i < 5; ++i) {
            auto *l = control<QLabel>(*f, QStringLiteral("Lbl%1").arg(i + 1).toLatin1().constData());
            // isHidden is asked, not isVisible, because these windows are never shown: children of
            // an unshown window are not visible, yet they count as hidden just when they were
            // hidden themselves.
            if (c.rotulos[i] == QStringLiteral("-"))
                EXPECT_TRUE(l->isHidden()) << "Lbl" << i + 1;
            else
                EXPECT_EQ(l->isHidden() ? QStringLiteral("-") : l->text(), c.rotulos[i]) << "Lbl" << i + 1;
        }
        for (const QString &n : c.visibles)
            EXPECT_FALSE(control(*f, n.toUtf8().constData())->isHidden()) << n.toStdString();
        for (const QString &n : c.ocultos)
            EXPECT_TRUE(control(*f, n.toUtf8().constData())->isHidden()) << n.toStdString();
        EXPECT_EQ(elementos(*f, c.lista), c.items) << c.lista;
    }
    // The common set-up: step window titled for the export, counters for it.
    EXPECT_TRUE(ventanas.pasosAbierta());
    EXPECT_EQ(ventanas.contador(kLeidos), 0);
    // estados gathers the texts of all the windows opened in the loop, so this proves that at
    // least one of them reported the load; the next check looks at the end of the last one.
    EXPECT_TRUE(estados.contains(QStringLiteral("Cargando municipios...")));
    EXPECT_EQ(estados.last(), QStringLiteral("Listo"));
}

// The dependent lists follow the municipality and the ARS; the contract
// shows its period; the dates keep start before end.
TEST_P(Ventana, ListasDependientesYFechas)
{
    auto f = abrir(54);
    auto *mun = control<QComboBox>(*f, "CmbMunicipio");
    auto *ars = control<QComboBox>(*f, "CmbARS");
    EXPECT_EQ(mun->currentText(), QStringLiteral("MEDELLÍN"));
    mun->setCurrentIndex(1);   // "(Todos)": no municipality clause
    // The handler is called by hand after each change of index, so the checks do not depend on the
    // combo's signals.
    f->CmbMunicipio_Click();
    EXPECT_EQ(elementos(*f, "CmbARS"), (QStringList{"", "(Todas)", "ARS DOS", "SALUD UNO"}));
    ars->setCurrentIndex(3);
    f->CmbARS_Click();
    EXPECT_EQ(control<QComboBox>(*f, "CmbCodARS")->currentText(), QStringLiteral("EPS001"));
    // With no municipality chosen the insurer alone filters: C-1 from MEDELLÍN and C-3 from
    // ABEJORRAL belong to EPS001, while C-2 belongs to 1234.
    EXPECT_EQ(elementos(*f, "CmbContrato"), (QStringList{"", "(Todos)", "C-1", "C-3"}));
    // Same positions as CmbContrato: C-1 at index 2 has no sticker and shows "0", C-3 at index 3
    // shows S3.
    EXPECT_EQ(elementos(*f, "CmbStickerCto"), (QStringList{"", "", "0", "S3"}));
    control<QComboBox>(*f, "CmbContrato")->setCurrentIndex(3);
    f->CmbContrato_Click();
    EXPECT_EQ(control<QLabel>(*f, "LblPeriodo")->text(), QStringLiteral("Mayo 2005 - Abril 2006"));
    // Index 0 is the blank entry; without a municipality the insurer list must be disabled.
    mun->setCurrentIndex(0);
    f->CmbMunicipio_Click();
    EXPECT_FALSE(ars->isEnabled());

    auto g = abrir(76);
    auto *ini = control<QDateEdit>(*g, "DtpInicio");
    auto *fin = control<QDateEdit>(*g, "DtpFin");
    // Focusing the combo must swap it for the date box, which kind 76 keeps hidden at first.
    enfocar(control(*g, "CmbInicio"));
    EXPECT_TRUE(control(*g, "CmbInicio")->isHidden());
    EXPECT_FALSE(ini->isHidden());
    ini->setDate(QDate(2006, 5, 1));
    // The box just edited wins and the other follows: an end of 1 April pulls the start back from
    // 1 May to 1 April, then a start of 1 June pushes the end on to 1 June.
    fin->setDate(QDate(2006, 4, 1));
    EXPECT_EQ(ini->date(), QDate(2006, 4, 1));
    ini->setDate(QDate(2006, 6, 1));
    EXPECT_EQ(fin->date(), QDate(2006, 6, 1));
}

// Missing criteria are told with the window's caption and focus the field;
// nothing is asked or written.
TEST_P(Ventana, CriteriosQueFaltan)
{
    auto f = abrir(100);
    f->BtnAceptar_Click();
    ASSERT_EQ(mensajes.llamadas().size(), 1);
    EXPECT_EQ(mensajes.llamadas().last().texto, QStringLiteral("Debe seleccionar el periodo para realizar la exportación"));
    EXPECT_EQ(mensajes.llamadas().last().titulo, QStringLiteral("Criterios de Exportación Acuerdo 217"));
    EXPECT_TRUE(peticiones.isEmpty());

    indicadores();
    auto g = abrir(101);
    // The period is chosen and the year left blank, so the message about the year is the one
    // reached.
    control<QComboBox>(*g, "cmbPeriodoInformado")->setCurrentIndex(2);
    g->BtnAceptar_Click();
    // The recorder still holds the message of kind 100 from above, hence last() and not the first
    // entry.
    EXPECT_EQ(mensajes.llamadas().last().texto,
              QStringLiteral("Debe seleccionar el año del período informado para realizar la exportación"));
    EXPECT_TRUE(peticiones.isEmpty());

    // Kind 75 asks for no file and writes nothing.
    auto h = abrir(75);
    h->BtnAceptar_Click();
    EXPECT_TRUE(peticiones.isEmpty());
    EXPECT_TRUE(h->archivoSeleccionado().isEmpty());
}

// An entity code that is not a number is refused at the criteria: no file
// is proposed under its name, none is written with zeros in its place.
TEST_P(Ventana, CodigoDeEntidadNoNumerico)
{
    afiliados();
    entorno.codEntidad = QStringLiteral("SSA-05");
    auto f = abrir(100);
    enfocar(control(*f, "CmbInicio"));
    // A month is chosen and a save answer prepared so that neither a missing month nor a cancelled
    // dialog can explain why nothing is written.
    control<QDateEdit>(*f, "DtpInicio")->setDate(QDate(2006, 3, 20));
    respuesta = ruta("AD217025000.txt");
    f->BtnAceptar_Click();
    ASSERT_EQ(mensajes.llamadas().size(), 1);
    EXPECT_TRUE(mensajes.llamadas()[0].texto.contains(QStringLiteral("\"SSA-05\"")));
    EXPECT_TRUE(peticiones.isEmpty());
    EXPECT_TRUE(QDir(carpeta.path()).entryList(QDir::Files).isEmpty());
}

// A month the box refuses exports nothing, however the operator goes on;
// Escape, or a month the box takes, and Enter export the month the box then
// shows.
TEST_P(Ventana, MesRechazadoNoExporta)
{
    afiliados();
    // Declared outside the lambdas because the first one returns a pointer to a date box owned by
    // this window, which must still exist while the helper works on it. Each call builds a new
    // window and drops the former one.
    std::unique_ptr<FrmPreCargueE> f;
    QList<QDate> corridas;
    norvane::prueba::ProbarFechaRechazada(
        QStringLiteral("13/2006"), QStringLiteral("02/2006"),
        [&] {
            f = abrir(100);
            f->show();
            enfocar(control(*f, "CmbInicio"));
            auto *inicio = control<QDateEdit>(*f, "DtpInicio");
            inicio->setDate(QDate(2006, 3, 20));
            corridas.clear();
            // Replaces the fixture's chooser for this test. Reaching the save request is what
            // counts as a run: the month the box shows at that moment is noted, and the empty
            // answer then cancels, so no file is written. It refers to locals of the test and is
            // dropped in TearDown.
            norvane::ui::DialogoComun::instancia().fijarEleccionGuardar(
                [&corridas, inicio](const norvane::ui::PeticionGuardar &) {
                    corridas << inicio->date();
                    return QString();
                });
            return norvane::prueba::CajaYAccion{inicio};
        },
        [&] { return corridas; });
}

// From the window to the files: month chosen, file proposed and chosen,
// the notification and its control file written, the totals logged.
TEST_P(Ventana, Acuerdo217DesdeLaVentana)
{
    afiliados();
    auto f = abrir(100);
    enfocar(control(*f, "CmbInicio"));
    control<QDateEdit>(*f, "DtpInicio")->setDate(QDate(2006, 3, 20));
    guardarCaptura(f.get(), QStringLiteral("criterios_acuerdo217.png"));
    // A file of the program's database is refused, and the name asked again.
    const QString base = ruta("norvane.db");
    // Registering the path is enough for it to be refused; the file itself does not exist, so
    // finding it afterwards would mean the export had written there.
    RegistrarBaseSqlite(base);
    antes = {base};
    respuesta = ruta("AD217025000.txt");
    f->BtnAceptar_Click();
    ASSERT_EQ(peticiones.size(), 2);
    EXPECT_FALSE(QFile::exists(base));
    // Drops the refused request so that index 0 is the one asked again, which must still carry the
    // full title, proposed name and filter.
    peticiones.removeFirst();
    EXPECT_EQ(peticiones[0].titulo, QStringLiteral("Exportar Archivo Acuerdo 217"));
    EXPECT_EQ(peticiones[0].nombrePropuesto, QStringLiteral("AD21702500005032006.txt"));
    EXPECT_EQ(peticiones[0].filtroInicial, 1);
    EXPECT_TRUE(peticiones[0].confirmarReemplazo);
    EXPECT_EQ(f->resultado().fin, CargueExportacion::Fin::Exportado) << f->resultado().mensaje.toStdString();
    EXPECT_EQ(leerArchivo(respuesta), leerArchivo(fixtura::rutaEsperada("AD217025000.txt")));
    // The control file goes to the folder of the chosen file but does not simply take over the
    // chosen name.
    EXPECT_EQ(leerArchivo(ruta("AC2170250000503200601.txt")),
              leerArchivo(fixtura::rutaEsperada("AC2170250000503200601.txt")));
    const QString log = ventanas.proceso()->rtbProceso->toPlainText();
    EXPECT_TRUE(log.contains(QStringLiteral("Total Registros Exportados                      :3"))) << log.toStdString();
    EXPECT_TRUE(ventanas.procesoAbierta());
    EXPECT_EQ(f->result(), QDialog::Accepted);
}

TEST_P(Ventana, SaludPublicaDesdeLaVentana)
{
    indicadores();
    auto f = abrir(101);
    control<QComboBox>(*f, "cmbPeriodoInformado")->setCurrentIndex(2);
    // Index 2 is 2005, after the blank entry and 2004.
    control<QComboBox>(*f, "cmbAñoInformado")->setCurrentIndex(2);
    guardarCaptura(f.get(), QStringLiteral("criterios_salud_publica.png"));
    respuesta = ruta("0250002.txt");
    f->BtnAceptar_Click();
    ASSERT_EQ(peticiones.size(), 1);
    EXPECT_EQ(peticiones[0].nombrePropuesto, QStringLiteral("0250002.txt"));
    EXPECT_EQ(leerArchivo(respuesta), leerArchivo(fixtura::rutaEsperada("0250002.txt")));
    const QString log = ventanas.proceso()->rtbProceso->toPlainText();
    EXPECT_TRUE(log.contains(QStringLiteral("Total Registros Leídos                             :10")));
    EXPECT_TRUE(log.contains(QStringLiteral("Total Registros Exportados                      :4")));
    area.resize(900, 500);
    area.show();
    // The process window sits inside an MDI subwindow, and that parent is captured to include its
    // frame. If the cast gives null the picture is skipped without failing the test.
    if (auto *sub = qobject_cast<QMdiSubWindow *>(ventanas.proceso()->parentWidget()))
        guardarCaptura(sub, QStringLiteral("proceso_salud_publica.png"));

    // A cancelled save dialog runs nothing and writes nothing.
    QFile::remove(respuesta);
    auto g = abrir(101);
    control<QComboBox>(*g, "cmbPeriodoInformado")->setCurrentIndex(2);
    control<QComboBox>(*g, "cmbAñoInformado")->setCurrentIndex(2);
    respuesta.clear();
    g->BtnAceptar_Click();
    EXPECT_FALSE(QFile::exists(ruta("0250002.txt")));
    // Rejected is also the value a QDialog starts with, so this shows that the window was not
    // accepted, not that it was closed.
    EXPECT_EQ(g->result(), QDialog::Rejected);
}

// Every affiliation and contract kind from the window: criteria chosen,
// accepted, its file written and its totals in the process log. Both
// contracts of the municipality share agreement 17, so its transfer is
// written once per contract.
TEST_P(Ventana, CadaTipoDesdeLaVentana)
{
    const QVariant nulo;
    // Both people belong to contract C-1 and were updated on 10 and 11 February 2006, inside the
    // range of 1 to 28 February that kind 76 is given below; its expected total is 2.
    insertar("Subsidiado_Vigente (Consecutivo_Subsidiado, Cod_Municipio, Cod_ARS, Num_Contrato, Relacion_Cabeza, "
             "Tipo_Documento, Num_Documento, Fecha_Actualizacion, Estado, Clase_Afiliacion)",
             {1, "05001", "EPS001", "C-1", "F", "CC", "100", "2006-02-10", "IC", "NC"});
    insertar("Subsidiado_Vigente (Consecutivo_Subsidiado, Cod_Municipio, Cod_ARS, Num_Contrato, Relacion_Cabeza, "
             "Tipo_Documento, Num_Documento, Fecha_Actualizacion, Estado, Clase_Afiliacion)",
             {2, "05001", "EPS001", "C-1", "H", "TI", "101", "2006-02-11", "AC", "SC"});
    insertar("SISBEN (Num_Ficha, Num_Orden, Codigo_Municipio, Nivel_Sisben)", {"1", 12, "05001", 0});
    insertar("Contrato_ARS_formato2 (Cod_Municipio, Num_Contrato, Periodo, Cod_ARS)", {"05001", "C-1", "1", "EPS001"});
    insertar("Giro_Municipio (Cod_Municipio, Num_Acuerdo, Valor_Financiacion)", {"05001", "17", 10.5});
    insertar("Contrato_ARS_Seguimiento (Cod_Municipio, Cod_ARS, Num_Contrato)", {"05001", "EPS001", "C-1"});
    const struct
    {
        int tipo;
        qint64 exportados;
    } casos[] = {{48, 1}, {50, 1}, {52, 1}, {54, 2}, {55, 1}, {56, 1}, {64, 2},
                 {65, 2}, {70, 2}, {71, 2}, {74, 1}, {76, 2}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.tipo);
        auto f = abrir(c.tipo);
        // The operator's municipality comes chosen; the ARS and contract of
        // the kinds that ask for them are chosen here.
        auto *ars = control<QComboBox>(*f, "CmbARS");
        if (c.tipo == 54 || c.tipo == 76) {
            // Entries are looked up by text because their positions vary with the list. A text
            // that is not found gives -1, which clears the selection.
            ars->setCurrentIndex(ars->findText(QStringLiteral("SALUD UNO")));
            f->CmbARS_Click();
            // Kind 76 has its contract list loaded by this explicit call; it has to come before
            // C-1 is looked up below.
            if (c.tipo == 76)
                f->CargaContratos();
            auto *contrato = control<QComboBox>(*f, "CmbContrato");
            contrato->setCurrentIndex(contrato->findText(QStringLiteral("C-1")));
            f->CmbContrato_Click();
        }
        if (c.tipo == 76) {
            enfocar(control(*f, "CmbInicio"));
            enfocar(control(*f, "CmbFin"));
            // Start before end: whatever the end was, it is set last to 28 February, which is
            // after 1 February and so leaves the start alone.
            control<QDateEdit>(*f, "DtpInicio")->setDate(QDate(2006, 2, 1));
            control<QDateEdit>(*f, "DtpFin")->setDate(QDate(2006, 2, 28));
            guardarCaptura(f.get(), QStringLiteral("criterios_novedades.png"));
        }
        respuesta = ruta("salida.txt");
        // Requests pile up over the loop; clearing them makes the count of one below belong to
        // this kind.
        peticiones.clear();
        f->BtnAceptar_Click();
        ASSERT_EQ(peticiones.size(), 1);
        EXPECT_EQ(f->resultado().fin, CargueExportacion::Fin::Exportado) << f->resultado().mensaje.toStdString();
        const QString log = ventanas.proceso()->rtbProceso->toPlainText();
        // endsWith ties the total to the run just made, whatever the log may still hold from
        // earlier kinds.
        EXPECT_TRUE(log.endsWith(QStringLiteral("Total Registros Exportados                      :%1").arg(c.exportados)))
            << log.toStdString();
        EXPECT_FALSE(leerArchivo(respuesta).isEmpty());
    }
}

// TEST_P only defines test patterns; they run once the suite is instantiated with parameters,
// which is done here.
NORVANE_EN_AMBOS_MOTORES(Ventana);
