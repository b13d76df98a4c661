/*
 * Drives the public health report window through its own widgets, found by object name, and checks
 * what ends up in the form state, the filters and the database. The fixture puts recording stubs
 * in the report registry and then opens the window, so a click on the print button logs a
 * position, not a real report. Status texts and messages are collected alongside, and tests
 * compare them with the state read through contexto(). The last test leaves the registry out and
 * runs one frequency report into its viewer. The cases are parameterised and depend on the macro
 * at the end to be instantiated.
 */
#include "ComunReporte.h"
#include "FixtureSalud.h"
#include "TecladoFecha.h"
#include "TextosCortados.h"
#include "reporting/ui/FrmControlReportes.h"
#include "reports/health/CombinacionesDx.h"
#include "reports/health/DespachoSalud.h"
#include "reports/health/ReportesFrecuencia.h"
#include "reports/health/ui/FrmReportesSalud.h"
#include "reports/health/ui/PanelRangos.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QCursor>
#include <QCoreApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

using namespace norvane;
using namespace norvane::prueba;
using namespace norvane::salud;

namespace {

class VentanaSalud : public PruebaSalud
{
protected:
    void SetUp() override
    {
        // The base goes first because abrir() uses the database, the control object and the
        // message recorder it provides.
        PruebaSalud::SetUp();
        abrir();
    }

    // Fills the registry before the window gets its address. A procedure already registered is
    // skipped, so entries that share one procedure also share one stub; the stub therefore takes
    // the position from the form, not from the table entry.
    void abrir()
    {
        // Every procedure of the list records the position it was run for.
        for (const EntradaDespacho &e : tablaDespacho())
            if (!registro.buscar(e.procedimiento))
                registro.registrar(e.procedimiento,
                                   [this](ContextoReporteSalud &c) {
                                       despachados << c.form.IndiceReporte;
                                       // overrideCursor() returns null when no override is active,
                                       // so the pointer is tested before its shape and such a run
                                       // is recorded as false.
                                       const QCursor *reloj = QApplication::overrideCursor();
                                       relojes << (reloj && reloj->shape() == Qt::WaitCursor);
                                   });
        // The status callback captures the fixture and appends to estados, so texts sent while the
        // window loads are already there when a test body starts.
        ventana.reset(new FrmReportesSalud(EntornoReportesSalud{
            {db(), *control, mensajes, kOperador, QStringLiteral("05001"), QStringLiteral("05001"),
             QStringLiteral("SECRETARÍA DE SALUD DE PRUEBA"), QPixmap(), {}, [this](const QString &t) { estados << t; }},
            &registro}));
        ventana->show();
    }

    // Finds a descendant by object name and widget type; both must match. A miss is reported with
    // the name but does not stop the test, and the caller receives null.
    template <typename W>
    W *w(const char *nombre)
    {
        W *x = ventana->findChild<W *>(QString::fromLatin1(nombre));
        EXPECT_NE(x, nullptr) << nombre;
        return x;
    }
    QComboBox *combo(const char *nombre) { return w<QComboBox>(nombre); }

    // The image is first saved in a temporary directory that is deleted on return, so
    // guardarSalida has to take it before then. A failed ASSERT leaves only this helper, not the
    // calling test.
    void captura(const QString &nombre)
    {
        QTemporaryDir dir;
        const QString ruta = dir.filePath(nombre);
        ASSERT_TRUE(ventana->grab().save(ruta));
        guardarSalida(ruta, nombre);
    }

    // Declared before ventana so that it is destroyed after it: the window is given a pointer to
    // this registry.
    RegistroReportesSalud registro;
    std::unique_ptr<FrmReportesSalud> ventana;
    // One entry per stub run, holding the report position as text; empty means that nothing was
    // dispatched.
    QStringList despachados;
    // Parallel to despachados: the same index tells whether the wait cursor was showing during
    // that run.
    QList<bool> relojes;
    QStringList estados;
};

TEST_P(VentanaSalud, CargaDejaListasLlenasYNadaElegido)
{
    EXPECT_EQ(ventana->windowTitle(), QStringLiteral("Reportes para Salud Pública"));
    // The count includes the empty entry at position 0, so the reports occupy positions 1 to 122.
    EXPECT_EQ(combo("CmbTipoReporte")->count(), 123);
    EXPECT_EQ(combo("CmbTipoReporte")->currentIndex(), 0);
    EXPECT_EQ(combo("CmbMun")->count(), 4);
    EXPECT_EQ(combo("cmbRegional")->count(), 3);
    EXPECT_EQ(combo("CmbMun")->currentIndex(), -1); // pre-selected, then cleared by the catalogue choice
    EXPECT_EQ(combo("cmbRegional")->currentIndex(), -1);
    EXPECT_EQ(combo("CmbIPS_0")->itemData(1).toString(), QStringLiteral("050010000101"));
    EXPECT_EQ(combo("cmbDx_0")->count(), 5);
    EXPECT_EQ(combo("cmbDx296_0")->itemText(1), QStringLiteral(" <Seleccionar Causas>"));
    EXPECT_TRUE(w<QRadioButton>("optRips_4")->isChecked());
    EXPECT_TRUE(w<QRadioButton>("optTipoEdad_0")->isChecked());
    EXPECT_FALSE(w<QCheckBox>("chkSelecionaEPS")->isEnabled());
    EXPECT_FALSE(combo("CmbMun")->isEnabled());
    EXPECT_TRUE(w<QDateEdit>("dtpInicio")->isEnabled());
    EXPECT_EQ(w<QDateEdit>("dtpInicio")->date(), QDate::currentDate());
    // Only the first and last texts are fixed, which leaves the loading messages in between free
    // to change.
    EXPECT_EQ(estados.first(), QStringLiteral("Cargando Municipios..."));
    EXPECT_EQ(estados.last(), QStringLiteral("Listo"));
    EXPECT_EQ(ventana->contexto().form.TituloEntidad, QStringLiteral("SECRETARÍA DE SALUD DE PRUEBA"));

    // The activation offers the standard groups on an empty grid.
    ventana->activar();
    EXPECT_EQ(ventana->rangos().numeroFilas(), 6);
    // Printing with the empty entry does nothing.
    w<QPushButton>("btnReporte")->click();
    EXPECT_TRUE(despachados.isEmpty());
}

TEST_P(VentanaSalud, TipoUsuarioFechasEdadesYExclusiones)
{
    // click() is used because it emits clicked as an operator would; setChecked() would emit only
    // toggled.
    w<QRadioButton>("optRips_5")->click();
    const EstadoFormularioSalud &f = ventana->contexto().form;
    // The same condition is kept in two spellings, with the field in braces and as a plain
    // table.column name, and the two must stay in step.
    EXPECT_EQ(f.SeleccionTipoUsuario, QStringLiteral("{Rips_Usuario.Tipo_Usuario} >= 6"));
    EXPECT_EQ(f.CriterioTipoUsuario, QStringLiteral("Rips_Usuario.Tipo_Usuario >= 6"));
    EXPECT_EQ(f.TextoSeleccion, QStringLiteral("Para Desplazados"));
    EXPECT_EQ(f.ConectorSeleccion, QStringLiteral(" AND "));
    EXPECT_EQ(f.IndiceTipoUsuario, QStringLiteral("5"));
    w<QRadioButton>("optRips_4")->click();
    EXPECT_TRUE(ventana->contexto().form.ConectorSeleccion.isEmpty());

    auto *inicio = w<QDateEdit>("dtpInicio");
    auto *fin = w<QDateEdit>("dtpFin");
    // Order matters here. The cap is raised so the box can hold a 2030 date, and the end date is
    // set before the start date because the start box cannot go past the end date.
    fin->setMaximumDate(QDate(2100, 1, 1));
    fin->setDate(QDate(2030, 5, 1));
    inicio->setDate(QDate(2030, 4, 1));
    EXPECT_EQ(fin->minimumDate(), QDate(2030, 4, 1));
    EXPECT_EQ(inicio->maximumDate(), QDate(2030, 5, 1));
    // Typed as the operator does: all the text selected, a click in the day.
    DigitarFecha(inicio, QStringLiteral("31122029"));
    // Eight digits without separators are read as day, month, year: 31122029 gives 31 December
    // 2029.
    EXPECT_EQ(inicio->date(), QDate(2029, 12, 31));
    EXPECT_EQ(fin->minimumDate(), QDate(2029, 12, 31));
    DigitarFecha(fin, QStringLiteral("01/10/2030"), 1);
    // The day comes first, so 01/10/2030 is 1 October and not 10 January.
    EXPECT_EQ(fin->date(), QDate(2030, 10, 1));
    EXPECT_EQ(inicio->maximumDate(), QDate(2030, 10, 1));
    // One day before the start date of 31/12/2029, so the box must keep 1 October 2030.
    DigitarFecha(fin, QStringLiteral("30/12/2029"), 1);
    EXPECT_EQ(fin->date(), QDate(2030, 10, 1)) << "anterior a la fecha inicial";

    combo("CmbTipoReporte")->setCurrentIndex(4); // 0101004: ages and sex
    auto *desde = w<QLineEdit>("txtEdad_0");
    auto *hasta = w<QLineEdit>("txtEdad_1");
    // The letter is dropped as it is typed and the digits around it stay, so 4a5 becomes 45.
    QTest::keyClicks(desde, QStringLiteral("4a5"));
    EXPECT_EQ(desde->text(), QStringLiteral("45"));
    QTest::keyClicks(hasta, QStringLiteral("12"));
    // The event is sent directly so that the range check runs without depending on which window
    // really has the focus. The range 45 to 12 is reversed, which gives the message and empties
    // both boxes.
    QFocusEvent salida(QEvent::FocusOut);
    QCoreApplication::sendEvent(hasta, &salida);
    ASSERT_FALSE(mensajes.llamadas().isEmpty());
    EXPECT_EQ(mensajes.llamadas().last().texto, QStringLiteral("Rango de Edad Mal definido"));
    EXPECT_TRUE(desde->text().isEmpty() && hasta->text().isEmpty());

    // Municipality and region exclude each other: choosing either one resets the other to -1,
    // checked here in both directions.
    combo("CmbMun")->setCurrentIndex(2);
    combo("cmbRegional")->setCurrentIndex(1);
    EXPECT_EQ(combo("CmbMun")->currentIndex(), -1);
    combo("CmbMun")->setCurrentIndex(3);
    EXPECT_EQ(combo("cmbRegional")->currentIndex(), -1);

    // EPS positions enable the administrator list only while the box is ticked.
    combo("CmbTipoReporte")->setCurrentIndex(101);
    auto *eps = w<QCheckBox>("chkSelecionaEPS");
    EXPECT_TRUE(eps->isEnabled());
    EXPECT_FALSE(combo("CmbEAS_0")->isEnabled());
    eps->click();
    EXPECT_TRUE(combo("CmbEAS_0")->isEnabled());
    EXPECT_EQ(combo("CmbTipoReporte")->toolTip(), QString());
    // Moving to another position must also undo the tick, or the administrator choice would carry
    // over into a report that was not asked for it.
    combo("CmbTipoReporte")->setCurrentIndex(77);
    EXPECT_FALSE(eps->isChecked());
    EXPECT_EQ(combo("CmbTipoReporte")->toolTip(), QStringLiteral("Reporte por Rangos de Edad"));
}

TEST_P(VentanaSalud, DiagnosticosBusquedaYCola)
{
    combo("CmbTipoReporte")->setCurrentIndex(44);
    w<QRadioButton>("optRips_0")->click();
    combo("cmbDx_0")->setCurrentIndex(2);
    // A second choice replaces the first: the text and the list name only J189, with nothing left
    // from entry 2.
    combo("cmbDx_0")->setCurrentIndex(4);
    EXPECT_EQ(ventana->contexto().form.TextoSeleccion,
              QStringLiteral("Para Régimen Contributivo Con Dx J189 - NEUMONIA, NO ESPECIFICADA"));
    EXPECT_EQ(ventana->contexto().form.ListaDiagnosticos, QStringList{QStringLiteral("J189")});
    combo("CmbTipoReporte")->setCurrentIndex(85);
    combo("cmbDx21_0")->setCurrentIndex(1);
    // The diagnosis phrase goes while the user type phrase stays, so the text is rebuilt from its
    // parts rather than only appended to.
    EXPECT_EQ(ventana->contexto().form.TextoSeleccion, QStringLiteral("Para Régimen Contributivo"));

    // Outside positions 20 to 116 the combination entry falls back.
    combo("CmbTipoReporte")->setCurrentIndex(4);
    combo("cmbDx_0")->setCurrentIndex(1);
    EXPECT_EQ(combo("cmbDx_0")->currentIndex(), 0);
    EXPECT_FALSE(w<QFrame>("PnlDxLista")->isVisible());

    w<QPushButton>("BtnAyudaDx_0")->click();
    // isVisible() is true only if the parents are visible too, which is why the fixture shows the
    // window. While the search is open, the main controls are disabled.
    EXPECT_TRUE(w<QFrame>("PnlDx")->isVisible());
    EXPECT_FALSE(w<QFrame>("FraControl")->isEnabled());
    auto *texto = w<QLineEdit>("TxtBusquedaDx");
    auto *lista = w<QListWidget>("LstDx");
    texto->setText(QStringLiteral("%"));
    w<QPushButton>("BtnBuscar")->click();
    // The wildcard brings back all three diagnoses; the combo counts five because two special
    // entries come before them.
    EXPECT_EQ(lista->count(), 3);
    captura(QStringLiteral("salud_busqueda_dx.png"));
    // The quote has to reach the query as plain data: the search ends with the usual no-results
    // message, not with a database error.
    texto->setText(QStringLiteral("D'A"));
    w<QPushButton>("BtnBuscar")->click();
    EXPECT_EQ(lista->count(), 0);
    EXPECT_EQ(mensajes.llamadas().last().texto,
              QStringLiteral("No se encontraron resultados con el criterio de búsqueda seleccionado"));
    texto->setText(QStringLiteral("neumo"));
    w<QPushButton>("BtnBuscar")->click();
    ASSERT_EQ(lista->count(), 1);
    w<QPushButton>("BtnCancelaBuscar")->click(); // empties the results
    EXPECT_TRUE(w<QFrame>("PnlDx")->isVisible());
    EXPECT_EQ(lista->count(), 0);
    w<QPushButton>("BtnCancelaBuscar")->click(); // closes
    EXPECT_FALSE(w<QFrame>("PnlDx")->isVisible());
    EXPECT_TRUE(w<QFrame>("FraControl")->isEnabled());

    w<QPushButton>("BtnAyudaDx_0")->click();
    texto->setText(QStringLiteral("colera"));
    w<QPushButton>("BtnBuscar")->click();
    // Emitting the signal by hand does not move the current row as a real double click would, so
    // the row is set first.
    lista->setCurrentRow(0);
    Q_EMIT lista->itemDoubleClicked(lista->item(0));
    EXPECT_EQ(combo("cmbDx_0")->currentIndex(), 2);
    EXPECT_FALSE(w<QFrame>("PnlDx")->isVisible());
}

TEST_P(VentanaSalud, CombinacionesGuardadasYRecordadas)
{
    combo("CmbTipoReporte")->setCurrentIndex(77);
    combo("cmbDx_0")->setCurrentIndex(1);
    ASSERT_TRUE(w<QFrame>("PnlDxLista")->isVisible());
    auto *disponibles = w<QListWidget>("lstDxLista_0");
    auto *elegidos = w<QListWidget>("lstDxLista_1");
    EXPECT_EQ(disponibles->count(), 3);
    disponibles->setCurrentRow(0);
    w<QPushButton>("cmdMueveDx_0")->click();
    // The first move takes its row out of the list, so row 1 is now the last of the original
    // three. That is why A000 and J189 are expected below.
    disponibles->setCurrentRow(1);
    w<QPushButton>("cmdMueveDx_0")->click();
    EXPECT_EQ(elegidos->count(), 2);
    auto *nombre = combo("cmbCombinacion");
    // Without a name the button only shows the message; the panel stays open and the two chosen
    // codes are kept for the next try.
    w<QPushButton>("btnCerrarLista")->click();
    EXPECT_EQ(mensajes.llamadas().last().texto, QStringLiteral("Digite un nombre para la combinación"));
    nombre->setEditText(QStringLiteral("asma"));
    captura(QStringLiteral("salud_combinaciones.png"));
    w<QPushButton>("btnCerrarLista")->click();
    EXPECT_FALSE(w<QFrame>("PnlDxLista")->isVisible());
    EXPECT_EQ(ventana->contexto().form.ListaDiagnosticos, (QStringList{QStringLiteral("A000"), QStringLiteral("J189")}));
    EXPECT_EQ(combo("cmbDx_0")->currentIndex(), 1);
    const ContextoReporteSalud &c = ventana->contexto();
    EXPECT_TRUE(c.filtros.diagnosticoElegido);

    // Recalled by name in a new showing; saving again under the lower-case name replaces it.
    combo("cmbDx_0")->setCurrentIndex(0);
    combo("cmbDx_0")->setCurrentIndex(1);
    EXPECT_EQ(nombre->count(), 2);
    EXPECT_EQ(nombre->itemText(1), QStringLiteral("ASMA"));
    nombre->setEditText(QStringLiteral("asma"));
    // Typing the name in lower case was enough to load the two codes stored under ASMA.
    EXPECT_EQ(elegidos->count(), 2);
    elegidos->setCurrentRow(0);
    // One code goes out and one comes in, 2 - 1 + 1, so the combination still has two codes when
    // it is saved.
    w<QPushButton>("cmdMueveDx_3")->click();
    disponibles->setCurrentRow(0);
    w<QPushButton>("cmdMueveDx_0")->click();
    w<QPushButton>("btnCerrarLista")->click();
    QStringList guardados = codigosCombinacion(db(), kOperador, TipoCombinacion::Diagnosticos, QStringLiteral("ASMA"));
    guardados.sort();
    EXPECT_EQ(guardados.size(), 2);
    // Counts the whole table: 2 rows mean the earlier rows were replaced, while 4 would mean a
    // second copy under the other spelling.
    EXPECT_EQ(db().escalar(QStringLiteral("SELECT COUNT(*) FROM Rips_Seleccion_Diagnosticos")).toInt(), 2);

    // The 298-group panel keeps its own names.
    combo("CmbTipoReporte")->setCurrentIndex(109);
    combo("cmbDx296_0")->setCurrentIndex(1);
    // ASMA is not offered here, which leaves only the leading entry.
    EXPECT_EQ(nombre->count(), 1);
    EXPECT_FALSE(w<QPushButton>("BtnAyudaDx_1")->isVisible());
    // Cancelling puts the combo back on entry 0, whereas accepting a combination leaves it on
    // entry 1.
    w<QPushButton>("btnCancelaLista")->click();
    EXPECT_EQ(combo("cmbDx296_0")->currentIndex(), 0);
}

TEST_P(VentanaSalud, ImprimirConRelojHastaElFinal)
{
    // A copy, so that the texts added by the print click can be cut out by position further down.
    const QStringList antes = estados;
    w<QPushButton>("btnReporte")->click();
    EXPECT_EQ(estados, antes);
    EXPECT_TRUE(despachados.isEmpty());

    combo("CmbTipoReporte")->setCurrentIndex(20);
    w<QPushButton>("btnReporte")->click();
    EXPECT_EQ(despachados, QStringList{QStringLiteral("20")});
    // The stub saw the wait cursor while it ran, and the next check shows that the override is
    // gone once the click returns.
    EXPECT_EQ(relojes, QList<bool>{true});
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(estados.mid(antes.size()),
              (QStringList{QStringLiteral("Generando Reporte..."), QStringLiteral("Listo")}));
}

// A Fecha Final the box refuses runs no report when Imprimir is clicked,
// however the operator went on; after Escape, or a date the box takes,
// Imprimir runs it for the date the box then shows.
TEST_P(VentanaSalud, FechaRechazadaNoGeneraElReporte)
{
    auto *fin = w<QDateEdit>("dtpFin");
    fin->setMaximumDate(QDate(2100, 1, 1));
    // 31 February does not exist and 28 February does. The first callback prepares the form and
    // returns the date box with the button to press; the second reports the dates of the runs that
    // followed.
    ProbarFechaRechazada(
        QStringLiteral("31/02/2030"), QStringLiteral("28/02/2030"),
        [&] {
            // The end date goes first so that 1 January 2030 lies below the limit of the start
            // box. Clearing despachados makes only later runs count.
            fin->setDate(QDate(2030, 5, 31));
            w<QDateEdit>("dtpInicio")->setDate(QDate(2030, 1, 1));
            combo("CmbTipoReporte")->setCurrentIndex(20);
            despachados.clear();
            return CajaYAccion{fin, w<QPushButton>("btnReporte")};
        },
        [&] {
            // An empty list means that no report ran. The date is read from the form at this
            // point, not stored by the stub during the run.
            QList<QDate> l;
            for (const QString &d : despachados) {
                EXPECT_EQ(d, QStringLiteral("20"));
                l << ventana->contexto().form.FechaFinReporte;
            }
            return l;
        });
}

TEST_P(VentanaSalud, ContextoParaLosReportes)
{
    // 0101004 with ages and sex.
    combo("CmbTipoReporte")->setCurrentIndex(4);
    w<QLineEdit>("txtEdad_0")->setText(QStringLiteral("15"));
    w<QLineEdit>("txtEdad_1")->setText(QStringLiteral("49"));
    w<QRadioButton>("optSexo_1")->click();
    w<QPushButton>("btnReporte")->click();
    ASSERT_EQ(despachados, QStringList{QStringLiteral("4")});
    // This is a copy of the filters, so it has to be taken again after the next print click.
    FiltrosSalud f = ventana->contexto().filtros;
    EXPECT_EQ(f.edadDesde, QStringLiteral("15"));
    EXPECT_EQ(f.edadHasta, QStringLiteral("49"));
    EXPECT_EQ(f.sexo, SexoFiltro::Femenino);

    // 0103082 with ranges and a 21 group.
    combo("CmbTipoReporte")->setCurrentIndex(101);
    // Changing the position clears the sex chosen for the previous report.
    EXPECT_FALSE(w<QRadioButton>("optSexo_1")->isChecked());
    combo("cmbRegional")->setCurrentIndex(2);
    combo("cmbDx21_0")->setCurrentIndex(2); // by name: respiratory, group 10
    ventana->panelRangos()->cargarPredefinido(2);
    w<QCheckBox>("chkSelecionaEPS")->click();
    EXPECT_EQ(TextosCortados(ventana.get()), "") << "cada opción se lee entera";
    captura(QStringLiteral("salud_0103082.png"));
    w<QPushButton>("btnReporte")->click();
    f = ventana->contexto().filtros;
    EXPECT_EQ(f.regional, 2);
    // Entry 2 gives group 10, so the filter carries the code of the group and not its place in the
    // list.
    EXPECT_EQ(f.grupo21, 10);
    EXPECT_TRUE(f.porAdministradora);
    // Choosing a region leaves no municipality, and the filter shows this as an empty optional
    // rather than as a special number.
    EXPECT_FALSE(f.municipio.has_value());
    EXPECT_EQ(ventana->contexto().rangos.enDias().size(), 6);

    // 0103058 with a saved combination.
    guardarCombinacion(db(), kOperador, TipoCombinacion::Diagnosticos, QStringLiteral("resp"),
                       {QStringLiteral("J189"), QStringLiteral("E440")});
    combo("CmbTipoReporte")->setCurrentIndex(77);
    combo("cmbDx_0")->setCurrentIndex(1);
    combo("cmbCombinacion")->setCurrentIndex(1);
    // setCurrentIndex() does not emit activated, which Qt reserves for a choice by the user, so
    // the test emits it to load the codes.
    Q_EMIT combo("cmbCombinacion")->activated(1);
    EXPECT_EQ(w<QListWidget>("lstDxLista_1")->count(), 2);
    w<QPushButton>("btnCerrarLista")->click();
    w<QPushButton>("btnReporte")->click();
    EXPECT_EQ(despachados.last(), QStringLiteral("77"));
    EXPECT_TRUE(ventana->contexto().filtros.diagnosticoElegido);
    QStringList lista = ventana->contexto().form.ListaDiagnosticos;
    // Sorted so that the check covers which codes are present and not their order.
    lista.sort();
    EXPECT_EQ(lista, (QStringList{QStringLiteral("E440"), QStringLiteral("J189")}));

    w<QPushButton>("BtnRango")->click();
    captura(QStringLiteral("salud_panel_rangos.png"));
    EXPECT_FALSE(w<QGroupBox>("Frame4")->isEnabled());
}

TEST_P(VentanaSalud, VisorDelReportePorRangos)
{
    combo("CmbTipoReporte")->setCurrentIndex(101);
    // Fills the empty grid with the standard age groups, which this report by ranges needs.
    ventana->activar();
    ContextoReporteSalud &c = ventana->contexto();
    // The dates and their texts are set by hand because this test does not go through the print
    // button.
    c.form.FechaInicioReporte = QDate(2024, 1, 1);
    c.form.FechaFinReporte = QDate(2024, 12, 31);
    c.form.FechaInicioTexto = QStringLiteral("01 de enero de 2024");
    c.form.FechaFinTexto = QStringLiteral("31 de diciembre de 2024");
    // Proves that the callback ran; otherwise the checks inside it could be skipped and the test
    // would still pass.
    bool visto = false;
    c.mostrarVisor = [&](reporte::ControlReportes &control) {
        ui::FrmControlReportes visor(control);
        // Clears any maximised state so that the fixed size applies and the image keeps the same
        // dimensions.
        visor.setWindowState(Qt::WindowNoState);
        visor.resize(1280, 800);
        visor.show();
        // Lets pending layout and paint events run before the texts are read and the image is
        // taken.
        QCoreApplication::processEvents();
        EXPECT_EQ(visor.windowTitle(), QStringLiteral("Frecuencia de la Morbilidad General por Consulta Agrupada a 21 "
                                                      "Grupos Por Municipios, Sexo, Zona y Rango de Edad"));
        EXPECT_EQ(visor.btnReporte1[0]->text(), QStringLiteral("Por Municipio"));
        QTemporaryDir dir;
        const QString ruta = dir.filePath(QStringLiteral("visor.png"));
        // A failure here leaves only the lambda, so visto stays false and the final check fails as
        // well.
        ASSERT_TRUE(visor.grab().save(ruta));
        guardarSalida(ruta, QStringLiteral("salud_visor_0103082.png"));
        visto = true;
    };
    // Called directly, past the registry and its stubs, so the real report runs. Position 101 must
    // have a frequency entry, since the result of the lookup is dereferenced.
    EXPECT_TRUE(EjecutarReporteFrecuencia(c, *miembroFrecuencia(101)));
    EXPECT_TRUE(visto);
}

NORVANE_EN_AMBOS_MOTORES(VentanaSalud);

} // namespace
