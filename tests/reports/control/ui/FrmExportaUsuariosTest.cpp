/*
 * Drives the control reports window through its own widgets and checks its lists, filters, report
 * dispatch, handling of a refused date and age-range panel. The fixture supplies the window's
 * callbacks. When a report opens, one callback raises a counter and copies the report's template
 * name, title and date formulas into fixture fields; the other collects status texts. Tests act on
 * the window and then read those fields, so abrir has to run before a widget lookup or a print. A
 * real viewer is built only when a test has named an image file for it.
 */
#include "ComunReporte.h"
#include "FixtureControl.h"
#include "TecladoFecha.h"
#include "reporting/ui/FrmControlReportes.h"
#include "reports/control/IdentificacionUsuarios.h"
#include "reports/control/ReportesControl.h"
#include "reports/control/ui/FrmExportaUsuarios.h"
#include "reports/health/ui/PanelRangos.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTemporaryDir>

using namespace norvane;
using namespace norvane::control;
using namespace norvane::prueba;

namespace {

class VentanaControl : public PruebaControl
{
protected:
    // The operator's municipality decides the first filter shown: the default 05088 comes up as
    // BELLO in CmbMun.
    void abrir(const QString &municipioOperador = QStringLiteral("05088"))
    {
        ventana.reset(new FrmExportaUsuarios(EntornoReportesControl{
            db(), *control, mensajes, kOperador, QStringLiteral("05001"), municipioOperador,
            QStringLiteral("SECRETARÍA DE SALUD DE PRUEBA"), QPixmap(),
            [this](reporte::ControlReportes &c) {
                // Counted before anything else, so a test can tell that a report opened even when
                // its fields come out empty.
                ++visores;
                // The viewer releases its reports when it closes.
                plantilla1 = c.reporte(1).plantilla() ? c.reporte(1).plantilla()->nombre : QString();
                titulo1 = c.reporte(1).titulo();
                // Index 0 is the start date and index 1 the end date; the refused-date test reads
                // index 1.
                fechas1 = {c.reporte(1).campoFormula(QStringLiteral("@FechaIni")),
                           c.reporte(1).campoFormula(QStringLiteral("@FechaFin"))};
                // With no file name set the callback returns without a viewer, which lets the loop
                // over all positions run without showing seventeen of them.
                if (!capturarVisor.isEmpty())
                    capturar(c);
            },
            [this](const QString &t) { estados << t; }}));
        // Pending events are delivered before the test goes on, because the window fills the range
        // grid when it is activated and not when it is constructed.
        ventana->show();
        QCoreApplication::processEvents();
    }
    // Finds a child by type and object name. EXPECT is used because a fatal assertion needs a void
    // function, so a missing widget is reported by name and null goes back to the caller.
    template <typename W>
    W *w(const char *nombre)
    {
        W *x = ventana->findChild<W *>(QString::fromLatin1(nombre));
        EXPECT_NE(x, nullptr) << nombre;
        return x;
    }
    QComboBox *combo(const char *nombre) { return w<QComboBox>(nombre); }
    salud::ModeloRangos &rangosDe() { return ventana->rangos(); }
    // The temporary directory is deleted when this returns, so the image has to reach
    // guardarSalida before that. A failed save ends this helper only; the calling test continues.
    void captura(QWidget *widget, const QString &nombre)
    {
        QTemporaryDir dir;
        const QString ruta = dir.filePath(nombre);
        ASSERT_TRUE(widget->grab().save(ruta));
        guardarSalida(ruta, nombre);
    }
    void capturar(reporte::ControlReportes &c)
    {
        ui::FrmControlReportes visor(c);
        // Clears a maximised or full-screen state, which would otherwise override the fixed size
        // that keeps captures comparable.
        visor.setWindowState(Qt::WindowNoState);
        visor.resize(1280, 800);
        visor.show();
        QCoreApplication::processEvents();
        botones.clear();
        // isVisible is true only once the viewer itself is shown, so the texts are read after show
        // and the event pass. Hidden buttons among the five are left out.
        for (int i = 0; i < 5; ++i)
            if (visor.btnReporte1[i]->isVisible())
                botones << visor.btnReporte1[i]->text();
        captura(&visor, capturarVisor);
    }

    std::unique_ptr<FrmExportaUsuarios> ventana;
    QStringList estados;
    // Both the image's file name and the switch for building a viewer: empty means none is built.
    QString capturarVisor;
    // Texts from the last viewer built; an opening without a viewer leaves them as they were.
    QStringList botones;
    QString plantilla1, titulo1;
    QStringList fechas1;
};

TEST_P(VentanaControl, AbrirIdentificaYLlenaLasListas)
{
    abrir();
    // First opening: no question, the tables built, the lists filled.
    EXPECT_TRUE(mensajes.llamadas().isEmpty());
    EXPECT_EQ(escalar(QStringLiteral("SELECT COUNT(*) FROM RIPS_USUARIOS_VINCULADOS")).toInt(), 5);
    EXPECT_EQ(estados.first(), QStringLiteral("Seleccionando Usuarios ..."));
    EXPECT_EQ(estados.last(), QStringLiteral("Listo..."));
    EXPECT_EQ(ventana->windowTitle(), QStringLiteral("Reportes Control Vinculados"));
    EXPECT_EQ(combo("CmbTipoReporte")->count(), 18);
    // -1 means no report is chosen yet, a state in which printing opens nothing.
    EXPECT_EQ(combo("CmbTipoReporte")->currentIndex(), -1);
    EXPECT_EQ(combo("cmbInstitucion")->itemText(0), QStringLiteral("(Todas)"));
    // This hidden list runs parallel to the names: picking name 1 makes it show the code at the
    // same place.
    EXPECT_EQ(combo("cmbCodInstitucion")->count(), 3);
    EXPECT_FALSE(combo("cmbCodInstitucion")->isVisible());
    EXPECT_EQ(combo("CmbMun")->currentText(), QStringLiteral("BELLO"));
    EXPECT_EQ(w<QDateEdit>("dtpInicio")->date(), QDate::currentDate());
    EXPECT_FALSE(w<QPushButton>("BtnRango")->isEnabled());
    EXPECT_FALSE(w<QRadioButton>("optTipoRips_0")->isChecked());
    EXPECT_FALSE(w<QRadioButton>("optTipoRips_1")->isChecked());
    // The activation put the standard groups in the grid.
    EXPECT_EQ(rangosDe().numeroFilas(), 6);
    captura(ventana.get(), QStringLiteral("control_ventana.png"));

    // Opening again asks; No keeps the tables.
    db().ejecutar(QStringLiteral("DELETE FROM RIPS_USUARIOS_VINCULADOS WHERE NUM_DOC = '600'"));
    // The old window is destroyed first. Calling abrir alone would construct the second one while
    // the first was still alive, since reset receives an object already built.
    ventana.reset();
    abrir();
    ASSERT_EQ(mensajes.llamadas().size(), 1);
    EXPECT_EQ(mensajes.llamadas()[0].texto, kPreguntaIdentificacion);
    // Five rows less the two of document 600. A rebuild would have brought them back, so 3 proves
    // the tables were kept.
    EXPECT_EQ(escalar(QStringLiteral("SELECT COUNT(*) FROM RIPS_USUARIOS_VINCULADOS")).toInt(), 3);
}

TEST_P(VentanaControl, CriteriosSeExcluyenYElConsolidadoLosApaga)
{
    abrir();
    QComboBox *mun = combo("CmbMun");
    QComboBox *reg = combo("cmbRegional");
    // Municipality and regional exclude each other: a choice in one list sends the other back to
    // entry 0, checked here in both directions.
    reg->setCurrentIndex(1);
    EXPECT_EQ(mun->currentIndex(), 0);
    mun->setCurrentIndex(2);
    EXPECT_EQ(reg->currentIndex(), 0);
    combo("cmbInstitucion")->setCurrentIndex(1); // by name: IPS BELLO first
    EXPECT_EQ(combo("cmbCodInstitucion")->currentText(), kIps2);

    for (int i : {4, 6, 9}) {
        ventana->elegirReporte(i);
        EXPECT_TRUE(w<QPushButton>("BtnRango")->isEnabled()) << i;
    }
    ventana->elegirReporte(kIndiceConsolidado);
    EXPECT_FALSE(mun->isEnabled());
    EXPECT_FALSE(reg->isEnabled());
    EXPECT_FALSE(w<QPushButton>("BtnRango")->isEnabled());
    ventana->elegirReporte(2);
    EXPECT_TRUE(mun->isEnabled());
    EXPECT_EQ(mun->currentIndex(), 2); // its choice kept

    const ContextoControl &c = ventana->contexto();
    EXPECT_EQ(c.filtros.municipio.value_or(0), mun->currentData().toInt());
    // An unused filter is absent from the context, not stored as zero.
    EXPECT_FALSE(c.filtros.regional.has_value());
    EXPECT_EQ(c.filtros.institucion, kIps2);
}

TEST_P(VentanaControl, ImprimirDespachaPorPosicion)
{
    abrir(QStringLiteral("99999"));
    w<QDateEdit>("dtpInicio")->setDate(QDate(2024, 1, 5));
    w<QDateEdit>("dtpFin")->setDate(QDate(2025, 1, 31));
    w<QRadioButton>("optTipoRips_0")->setChecked(true);

    // No report chosen: only the status texts.
    estados.clear();
    // With the opening texts cleared, the list holds just what this call sent: both status texts
    // appear although no report ran.
    ventana->imprimir();
    EXPECT_EQ(estados, (QStringList{QStringLiteral("Generando Reporte..."), QStringLiteral("Listo")}));
    EXPECT_EQ(visores, 0);

    capturarVisor = QStringLiteral("control_visor_0201003.png");
    ventana->elegirReporte(3);
    ventana->imprimir();
    EXPECT_EQ(visores, 1);
    EXPECT_EQ(botones, (QStringList{QStringLiteral("CIE 9A"), QStringLiteral("CIE 10"), QStringLiteral("Porcentaje")}));
    EXPECT_EQ(fechas1, (QStringList{QStringLiteral("Enero 05 de 2024"), QStringLiteral("Enero 31 de 2025")}));
    EXPECT_EQ(titulo1, QStringLiteral("Listado de Mortalidad en Atencion Hospitalaria (CIE 9A)"));

    // Every position reaches its own report.
    capturarVisor.clear();
    // The print of position 3 already counted one opening, so position i must bring the total to i
    // + 1: position 1 gives 2 and position 17 gives 18.
    for (int i = 1; i <= 17; ++i) {
        control->descargarVentana();
        ventana->elegirReporte(i);
        ventana->imprimir();
        EXPECT_EQ(visores, i + 1) << i;
        EXPECT_FALSE(plantilla1.isEmpty()) << i;
    }
    EXPECT_TRUE(mensajes.llamadas().isEmpty());
    EXPECT_TRUE(fallas.isEmpty()) << fallas.join(u'\n').toStdString();
}

// A Fecha Final the box refuses opens no report when Imprimir is clicked,
// however the operator went on; after Escape, or a date the box takes,
// Imprimir opens it for the date the box then shows.
TEST_P(VentanaControl, FechaRechazadaNoAbreElReporte)
{
    abrir(QStringLiteral("99999"));
    auto *fin = w<QDateEdit>("dtpFin");
    w<QRadioButton>("optTipoRips_0")->setChecked(true);
    int antes = 0;
    // The helper gets a text for a day that does not exist, one for a valid day, a step that
    // prepares the window and returns the box and button, and a step that lists the dates of the
    // reports opened.
    ProbarFechaRechazada(
        QStringLiteral("31/02/2025"), QStringLiteral("28/02/2025"),
        [&] {
            control->descargarVentana();
            w<QDateEdit>("dtpInicio")->setDate(QDate(2024, 1, 5));
            fin->setDate(QDate(2025, 1, 31));
            ventana->elegirReporte(3);
            // Remembers the count at preparation, so only reports opened after it are listed.
            antes = visores;
            return CajaYAccion{fin, w<QPushButton>("btnReporte")};
        },
        [&] {
            // The report's heading names the date: "Febrero 28 de 2025".
            QList<QDate> l;
            // Adds one date per new opening, parsed from the last heading. An unreadable heading
            // gives an invalid date, which cannot pass for the expected one.
            for (int i = antes; i < visores; ++i)
                l << QLocale(QLocale::Spanish).toDate(fechas1.value(1), QStringLiteral("MMMM d 'de' yyyy"));
            return l;
        });
}

TEST_P(VentanaControl, PanelDeRangos)
{
    abrir();
    ventana->elegirReporte(4);
    salud::PanelRangos *panel = ventana->panelRangos();
    // Report 4 had to be chosen first: click does nothing on a disabled button, and BtnRango
    // starts disabled.
    w<QPushButton>("BtnRango")->click();
    EXPECT_TRUE(panel->isVisible());
    EXPECT_FALSE(w<QWidget>("FraDatos")->isEnabled());
    panel->cargarPredefinido(3); // Edades Quinqueniales
    EXPECT_EQ(panel->grilla()->rowCount(), 31);
    panel->cargarPredefinido(1); // Edades Simples: full
    EXPECT_EQ(panel->grilla()->rowCount(), 131);
    EXPECT_FALSE(rangosDe().puedeAdicionar());
    captura(ventana.get(), QStringLiteral("control_panel_rangos.png"));

    // A bad grid keeps the panel open with the window's message.
    rangosDe().setFilas({{QStringLiteral("10"), QStringLiteral("5"), QStringLiteral("Años")}});
    EXPECT_FALSE(panel->cerrar());
    EXPECT_TRUE(panel->isVisible());
    ASSERT_FALSE(mensajes.llamadas().isEmpty());
    EXPECT_EQ(mensajes.llamadas().last().texto,
              QStringLiteral("El Numero de la casilla «Edad Desde» debe ser menor que El Numero de la casilla «Edad Hasta» "
                             "en la fila  1"));
    panel->cargarPredefinido(2);
    EXPECT_TRUE(panel->cerrar());
    EXPECT_FALSE(panel->isVisible());
    EXPECT_TRUE(w<QWidget>("FraDatos")->isEnabled());

    // An emptied grid gets the standard groups again at the next activation;
    // one that holds ranges keeps them.
    rangosDe().setFilas({{QStringLiteral("0"), QStringLiteral("y Mas"), QStringLiteral("Años")}});
    ventana->activar();
    EXPECT_EQ(rangosDe().numeroFilas(), 1);
    rangosDe().setFilas({});
    ventana->activar();
    EXPECT_EQ(rangosDe().numeroFilas(), 6);
}

// TEST_P bodies run only through an instantiation; without this line none of the cases above would
// execute.
NORVANE_EN_AMBOS_MOTORES(VentanaControl);

} // namespace
