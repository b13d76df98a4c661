/*
 * Drives the general statistics window and the alarms window through their own widgets, with the
 * test database behind them. Callbacks stand in for the report viewer and the status bar: a click
 * on print runs the real procedure, and the callback notes what the control holds for the test to
 * compare afterwards. The alarms window moves between a query mode and a result mode, and its long
 * test walks through them in order, each step starting from the state the one before it left. Each
 * window is built only after the base fixture has set up the database and the report control.
 */
#include "ComunReporte.h"
#include "FixtureEstadistica.h"
#include "MensajesDePrueba.h"
#include "TecladoFecha.h"
#include "common/Sesion.h"
#include "common/Twips.h"
#include "reporting/ui/FrmControlReportes.h"
#include "reports/statistics/ui/FrmAlarmas.h"
#include "reports/statistics/ui/FrmEstadisticoRips.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

using namespace norvane;
using namespace norvane::prueba;
using namespace norvane::estadistica;

namespace {

// The picture is saved in a temporary folder that is deleted on return, so guardarSalida has to
// take it before then. The ASSERT leaves only this function; the calling test goes on with the
// failure recorded.
void captura(QWidget *w, const QString &nombre)
{
    QTemporaryDir dir;
    const QString ruta = dir.filePath(nombre);
    ASSERT_TRUE(w->grab().save(ruta));
    guardarSalida(ruta, nombre);
}

// Looks the widget up by type and object name. The names are read as UTF-8 because some hold an
// "ñ", such as TxtAño. A missing child is reported by name, and the null is still returned.
template <typename W>
W *hijo(QWidget *padre, const char *nombre)
{
    W *x = padre->findChild<W *>(QString::fromUtf8(nombre));
    EXPECT_NE(x, nullptr) << nombre;
    return x;
}

// Opens the statistics window for an operator of municipality 05001. Each time the window asks for
// the viewer, the callback adds one entry to `vistos`, so the size of that list is the number of
// reports opened.
class VentanaEstadistica : public PruebaEstadistica
{
protected:
    void SetUp() override
    {
        PruebaEstadistica::SetUp();
        // A fatal failure or a skip inside the base SetUp returns only from that function. Without
        // this check the window would be built on a database or control that may not exist.
        if (HasFatalFailure() || IsSkipped())
            return;
        ventana.reset(new FrmEstadisticoRips(EntornoEstadistica{
            db(), *control, mensajes, QString(), QStringLiteral("05001"), QStringLiteral("05001"),
            QStringLiteral("SECRETARÍA DE SALUD DE PRUEBA"), QPixmap(),
            [this](reporte::ControlReportes &c) {
                QStringList v;
                // Slots are numbered from 1 and their buttons from 0, hence n - 1. An entry reads
                // "name[button]" when the button is visible and "name" when it is not, joined by
                // commas in slot order.
                for (int n = 1; n <= reporte::ControlReportes::kRanuras; ++n) {
                    if (c.ocupada(n))
                        v << c.reporte(n).plantilla()->nombre + (c.botonVisible(n - 1) ? u'[' + c.textoBoton(n - 1) + u']'
                                                                                        : QString());
                }
                vistos << v.join(u',');
                // Of the kinds printed here only the balance fills slot 4, so the real viewer is
                // opened and captured for that one alone.
                if (c.ocupada(4)) {
                    ui::FrmControlReportes visor(c);
                    visor.resize(1100, 750);
                    visor.show();
                    captura(&visor, QStringLiteral("visor_balance.png"));
                }
            },
            [this](const QString &t) { estados << t; }}));
        ventana->show();
        ventana->activar();
    }

    QComboBox *combo(const char *nombre) { return hijo<QComboBox>(ventana.get(), nombre); }

    MensajesDePrueba mensajes;
    // Declared after `mensajes`, so the window is destroyed first, while the message double it was
    // given still exists.
    std::unique_ptr<FrmEstadisticoRips> ventana;
    QStringList vistos;
};

TEST_P(VentanaEstadistica, CadaTipoAbreElVisorConSusReportes)
{
    EXPECT_EQ(ventana->windowTitle(), QStringLiteral("Estadísticos Generales de RIPS"));
    // The loop below prints entries 1 to 4 of these five; entry 0 is not printed by this test.
    EXPECT_EQ(combo("CmbTipoReporte")->count(), 5);
    EXPECT_EQ(combo("CmbTipoReporte")->currentIndex(), -1);
    EXPECT_EQ(combo("CmbMun")->count(), 3);
    EXPECT_EQ(combo("CmbMun")->currentText(), QStringLiteral("MEDELLIN")); // the operator's municipality
    EXPECT_EQ(combo("cmbRegional")->count(), 3);
    EXPECT_EQ(combo("cmbInstitucion")->itemText(0), QStringLiteral("(Todas)"));
    EXPECT_FALSE(combo("cmbCodInstitucion")->isVisible());
    EXPECT_EQ(hijo<QDateEdit>(ventana.get(), "dtpInicio")->date(), QDate::currentDate());

    hijo<QDateEdit>(ventana.get(), "dtpInicio")->setDate(QDate(2004, 3, 1));
    hijo<QDateEdit>(ventana.get(), "dtpFin")->setDate(QDate(2005, 3, 31));
    // The list opens on the operator's own municipality, so it is moved to its first entry before
    // printing.
    combo("CmbMun")->setCurrentIndex(0);
    auto *imprimir = hijo<QPushButton>(ventana.get(), "btnReporte");
    // activar leaves the kind list without a choice, so each pass has to choose its kind again
    // before the click.
    for (int k = 1; k <= 4; ++k) {
        combo("CmbTipoReporte")->setCurrentIndex(k);
        QTest::mouseClick(imprimir, Qt::LeftButton);
        ventana->activar(); // as when the viewer closes
    }
    // Only the third kind fills four slots, each with its own button text. The other three print
    // one report without a visible button.
    EXPECT_EQ(vistos, (QStringList{"StatImport", "PreValida",
                                   "balanceripsregional[Consolidado],balanceripsregionalusuario[Usuario],"
                                   "balancerips[General],balanceripsFacturas[Facturas]",
                                   "BalanceRipsConsolidado"}));
    EXPECT_TRUE(mensajes.llamadas().isEmpty());
    // One such text for each of the four prints. The print without a kind, further down, adds its
    // own, so the count is taken before it.
    EXPECT_EQ(estados.count(QStringLiteral("Generando Reporte...")), 4);
    EXPECT_EQ(estados.last(), QStringLiteral("Listo"));
    EXPECT_EQ(ventana->contexto().TextoFechaFinal, QStringLiteral("31 de marzo de 2005"));
    EXPECT_EQ(ventana->contexto().TituloEntidad, QStringLiteral("SECRETARÍA DE SALUD DE PRUEBA"));

    // The list was refilled: a second print runs nothing until a kind is chosen.
    EXPECT_EQ(combo("CmbTipoReporte")->currentIndex(), -1);
    QTest::mouseClick(imprimir, Qt::LeftButton);
    // Still four openings: without a kind the status texts run through as usual, but the viewer is
    // not called.
    EXPECT_EQ(vistos.size(), 4);
    EXPECT_EQ(estados.mid(estados.size() - 2), (QStringList{"Generando Reporte...", "Listo"}));

    // The hidden code list follows the names.
    combo("cmbInstitucion")->setCurrentIndex(combo("cmbInstitucion")->findText(QStringLiteral("CLINICA SUR")));
    // Entry 1 is the northern regional, while CLINICA SUR is in the south. The two conditions are
    // simply joined, so this checks the text of the selection and not the rows it finds.
    combo("cmbRegional")->setCurrentIndex(1);
    combo("CmbTipoReporte")->setCurrentIndex(4);
    QTest::mouseClick(imprimir, Qt::LeftButton);
    // The institution was chosen by name, and the formula holds its code, IPS2. The leading space
    // is part of the expected text.
    EXPECT_EQ(control->reporte(1).formulaSeleccion().toStdString(),
              " {Municipio.Num_Regional} = 1 And {Rips_Balance_Consolidado.Cod_IPS} = 'IPS2'");
    captura(ventana.get(), QStringLiteral("frmEstadisticoRips.png"));
}

// A Fecha Final the box refuses opens no report, however the operator goes
// on; Escape, or a date the box takes, and Enter open it for the date the box
// then shows.
TEST_P(VentanaEstadistica, FechaRechazadaNoAbreElReporte)
{
    auto *fin = hijo<QDateEdit>(ventana.get(), "dtpFin");
    // 31 February does not exist, and 28/02/2005 is the last day of that month. The first function
    // prepares the window for an attempt, and the second tells for which final dates a report was
    // opened.
    ProbarFechaRechazada(
        QStringLiteral("31/02/2005"), QStringLiteral("28/02/2005"),
        [&] {
            // activar comes first because it clears the kind list; a kind chosen before it would
            // be lost and nothing would print.
            ventana->activar();
            hijo<QDateEdit>(ventana.get(), "dtpInicio")->setDate(QDate(2004, 3, 1));
            fin->setDate(QDate(2005, 3, 31));
            combo("CmbTipoReporte")->setCurrentIndex(1);
            // Openings from an earlier attempt are forgotten, so the list read afterwards belongs
            // to this one alone.
            vistos.clear();
            return CajaYAccion{fin};
        },
        [&] {
            // One date for each opening, so an empty list means that no report was opened. The
            // date is read from the window's context, which holds the last one used.
            QList<QDate> l;
            for (const QString &v : vistos) {
                EXPECT_EQ(v, QStringLiteral("StatImport"));
                l << ventana->contexto().criterios.fin;
            }
            return l;
        });
}

NORVANE_EN_AMBOS_MOTORES(VentanaEstadistica);

// Opens the alarms window over records of IPS1 in March 2004: ten consultations with the alarmed
// code 890201 and one emergency that the deaths grid lists. The viewer callback copies out what
// the print held, because the test looks at it only after the click has returned.
class VentanaAlarmas : public PruebaEstadistica
{
protected:
    void SetUp() override
    {
        PruebaEstadistica::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        // This institution has to be stored before the window is opened, so that the test can show
        // that the list leaves it out.
        insertar("Institucion (Cod_Institucion, Nombre_Institucion, Cod_Municipio)",
                 {QStringLiteral("0000000000"), QStringLiteral("SIN INSTITUCION"), QStringLiteral("05001")});
        insertar("Tipo_Alarma (Cod_CUPS, Cantidad)", {QStringLiteral("890201"), 1});
        // The values rise from 1000 to 10000, so the last row of the grid can be recognised by its
        // amount.
        for (int i = 1; i <= 10; ++i)
            insertar("RIA_Consulta (Cod_Prestador, Primer_Nombre, Primer_Apellido, Tipo_Identificacion, Num_Identificacion, "
                     "Num_Factura, Fecha_Atencion, Tipo_Consulta, Valor_Facturado)",
                     {QStringLiteral("IPS1"), QStringLiteral("ANA"), QStringLiteral("RUIZ"), QStringLiteral("CC"),
                      QString::number(i), QStringLiteral("F%1").arg(i), db().dialecto().valorFecha(QDate(2004, 3, 9)),
                      QStringLiteral("890201"), 1000 * i});
        // The apostrophe in the surname is there for the print, which stores the grid's rows in
        // Rpt_Alarmas and would fail on a name put unquoted into a statement.
        insertar("RIA_Urgencia (Cod_Prestador, Primer_Nombre, Primer_Apellido, Tipo_Identificacion, Num_Identificacion, "
                 "Num_Factura, Fecha_Hora_Ingreso, Estado_Salida)",
                 {QStringLiteral("IPS1"), QStringLiteral("PEDRO"), QStringLiteral("O'NEIL"), QStringLiteral("CC"),
                  QStringLiteral("77"), QStringLiteral("U1"),
                  db().dialecto().valorFechaHora(QDateTime(QDate(2004, 3, 2), QTime(8, 0))), 2});
        // This code marks the operator's rows in Rpt_Alarmas: the print selects by it, and closing
        // the window deletes by it.
        sesion.operador.CodUsuarioActual = QStringLiteral("ADMIN");
        sesion.config.NombreEntidad = QStringLiteral("Secretaría de Salud de Prueba");
        ventana.reset(new FrmAlarmas(EntornoAlarmas{db(), *control, mensajes, sesion, QPixmap(),
                                                    [this](reporte::ControlReportes &c) {
                                                        ++visores;
                                                        formula = c.reporte(1).formulaSeleccion();
                                                        filasReporte = c.reporte(1).documento().datos().numeroFilas();
                                                        // value(0) gives an empty text for a page that
                                                        // printed nothing, where an index would be out of
                                                        // range.
                                                        encabezado = c.reporte(1).documento().textosPagina(0).value(0);
                                                    },
                                                    [this](const QString &t) { estados << t; }}));
        ventana->show();
    }

    template <typename W>
    W *w(const char *nombre)
    {
        return hijo<W>(ventana.get(), nombre);
    }
    QComboBox *combo(const char *nombre) { return w<QComboBox>(nombre); }
    QTableWidget *grilla(const char *nombre) { return w<QTableWidget>(nombre); }
    QString ultimoMensaje()
    {
        return mensajes.llamadas().isEmpty() ? QString() : mensajes.llamadas().last().texto;
    }
    void aceptar() { QTest::mouseClick(w<QPushButton>("BtnAceptar"), Qt::LeftButton); }
    void cancelar() { QTest::mouseClick(w<QPushButton>("BtnCancelar"), Qt::LeftButton); }
    // Counts one operator's rows in the print table, which other operators share.
    int filasDe(const QString &operador)
    {
        return db().escalar(QStringLiteral("SELECT COUNT(*) FROM Rpt_Alarmas WHERE Cod_Usuario_Rpt = ?"), {operador}).toInt();
    }

    MensajesDePrueba mensajes;
    Sesion sesion;
    std::unique_ptr<FrmAlarmas> ventana;
    QString formula;
    QString encabezado; // the first line of the print's first page
    // Starts at -1 so that a print with no rows, which gives 0, differs from a viewer that never
    // opened.
    int filasReporte = -1;
};

TEST_P(VentanaAlarmas, ChequeosTodosImpresionYCancelar)
{
    EXPECT_EQ(ventana->windowTitle(), QStringLiteral("Listados de Alarmas"));
    // The blank first entry and the fixture's two institutions.
    EXPECT_EQ(combo("CmbInstitucion")->count(), 3); // "0000000000" is never listed
    EXPECT_EQ(combo("CmbInstitucion")->itemText(0), QString());
    // In query mode the criteria can be changed while the data group and the print button are off.
    // Result mode is the reverse, and the checks after each step rely on this pair.
    EXPECT_TRUE(ventana->modoConsulta());
    EXPECT_FALSE(w<QGroupBox>("FraDatos")->isEnabled());
    EXPECT_FALSE(w<QPushButton>("btnReporte")->isEnabled());

    // The checks, in order, each with its message; Enter in a list is Aceptar.
    QTest::keyClick(combo("CmbInstitucion"), Qt::Key_Return);
    EXPECT_EQ(ultimoMensaje(), QStringLiteral("Debe seleccionar una opción en el campo «Institución»"));
    combo("CmbInstitucion")->setCurrentIndex(combo("CmbInstitucion")->findText(QStringLiteral("HOSPITAL NORTE")));
    EXPECT_EQ(combo("CmbCodInstitucion")->currentText(), QStringLiteral("IPS1"));
    aceptar();
    EXPECT_EQ(ultimoMensaje(), QStringLiteral("Debe seleccionar el Mes a Procesar"));
    // Entry 3 is March: the records dated in March 2004 are found with it, so the index is the
    // month number.
    combo("CmbMes")->setCurrentIndex(3);
    aceptar();
    EXPECT_EQ(ultimoMensaje(), QStringLiteral("Debe digitar un año de consulta válido"));
    EXPECT_EQ(mensajes.llamadas().last().titulo, QStringLiteral("Listados de Alarmas"));

    // The year box and its scroll bar.
    auto *anio = w<QLineEdit>("TxtAño");
    auto *barra = w<QScrollBar>("ScrAño");
    // The box corrects itself on each change: a lone "2" is below the range and becomes 1990, and
    // 2100 becomes 2050. A year typed digit by digit into the empty box would be changed at the
    // first digit, so 2004 is set in one go.
    QTest::keyClicks(anio, QStringLiteral("2"));
    EXPECT_EQ(anio->text(), QStringLiteral("1990"));
    anio->setText(QStringLiteral("2100"));
    EXPECT_EQ(anio->text(), QStringLiteral("2050"));
    anio->setText(QStringLiteral("2004"));
    EXPECT_EQ(barra->value(), 2004);
    aceptar();
    EXPECT_EQ(ultimoMensaje(), QStringLiteral("Debe seleccionar una opción en el campo «Tipo de Alarma»"));
    // A failed check leaves the window in query mode, with the values chosen so far.
    EXPECT_TRUE(ventana->modoConsulta());

    // "(Todos)": every grid by its own rule, the tab stays.
    auto *tab = w<QTabWidget>("TabDatos");
    tab->setCurrentIndex(2);
    combo("CmbTipoAlarma")->setCurrentIndex(1);
    // Taken before the click, so that a run without any new message can be told from the earlier
    // warnings.
    const int mensajesAntes = int(mensajes.llamadas().size());
    aceptar();
    EXPECT_EQ(mensajes.llamadas().size(), mensajesAntes);
    EXPECT_FALSE(ventana->modoConsulta());
    EXPECT_EQ(tab->currentIndex(), 2);
    EXPECT_FALSE(w<QGroupBox>("FraConsulta")->isEnabled());
    EXPECT_TRUE(w<QPushButton>("btnReporte")->isEnabled());
    EXPECT_EQ(grilla("GrdCUPSE")->rowCount(), 10);
    // The amount is read as a number from the item's data, which does not depend on how the cell
    // formats it.
    EXPECT_EQ(grilla("GrdCUPSE")->item(9, 5)->data(Qt::UserRole).toDouble(), 10000.0);
    EXPECT_EQ(grilla("GrdCUPSE")->columnWidth(5), Pixeles(2870)); // ten records and the header
    // A rule that finds nothing leaves one row with this text. It is not a record, and printing
    // this tab later has to give no rows.
    EXPECT_EQ(grilla("GrdCUPSL")->item(0, 1)->text(), QStringLiteral("No se han encontrado registros"));
    // The row stored only a first name and a first surname. The empty second ones leave the double
    // space and the one at the end.
    EXPECT_EQ(grilla("GrdMuertes")->item(0, 1)->text(), QStringLiteral("PEDRO  O'NEIL "));
    EXPECT_EQ(grilla("GrdMuertes")->item(0, 4)->text(), QStringLiteral("No aplica"));
    EXPECT_EQ(grilla("GrdMuertes")->columnWidth(4), Pixeles(3100));
    for (const char *g : {"GrdCUPSE", "GrdCUPSL", "GrdEstancias", "GrdFacturas", "GrdMuertes"})
        EXPECT_TRUE(grilla(g)->isEnabled()) << g;
    EXPECT_TRUE(estados.contains(QStringLiteral("Seleccionando alarmas de muertes")));
    EXPECT_EQ(estados.last(), QStringLiteral("Normal"));
    tab->setCurrentIndex(0);
    captura(ventana.get(), QStringLiteral("frmAlarmas.png"));

    // Result mode: Aceptar changes nothing.
    aceptar();
    EXPECT_FALSE(ventana->modoConsulta());

    // Print the deaths tab: the emergency death is there, quote and all.
    insertar("Rpt_Alarmas (Nombre_Paciente, Cod_Usuario_Rpt, Tipo_Reporte)",
             {QStringLiteral("X"), QStringLiteral("OTRO"), QStringLiteral("M")});
    // The row just stored for OTRO has the same type, M, so only the operator condition can keep
    // it out of the print and hold the count at 1.
    tab->setCurrentIndex(4);
    QTest::mouseClick(w<QPushButton>("btnReporte"), Qt::LeftButton);
    EXPECT_EQ(visores, 1);
    // The letter comes from the current tab, and the operator's code limits the rows to this
    // session's own.
    EXPECT_EQ(formula, QStringLiteral("{Rpt_Alarmas.Tipo_Reporte} = 'M' AND {Rpt_Alarmas.Cod_Usuario_Rpt} = 'ADMIN'"));
    EXPECT_EQ(filasReporte, 1);
    EXPECT_EQ(encabezado, QStringLiteral("Secretaría de Salud de Prueba")); // the office heads the print
    EXPECT_EQ(filasDe(QStringLiteral("ADMIN")), 1);
    // A tab with only its placeholder prints no row.
    tab->setCurrentIndex(1);
    QTest::mouseClick(w<QPushButton>("btnReporte"), Qt::LeftButton);
    // The viewer did open, since the value is 0 and no longer the 1 of the print before it.
    EXPECT_EQ(filasReporte, 0);

    // Cancelar: month, year, type and grids first; the institution stays.
    cancelar();
    EXPECT_TRUE(ventana->modoConsulta());
    EXPECT_EQ(combo("CmbInstitucion")->currentText(), QStringLiteral("HOSPITAL NORTE"));
    EXPECT_EQ(combo("CmbMes")->currentIndex(), -1);
    EXPECT_EQ(combo("CmbTipoAlarma")->currentIndex(), -1);
    EXPECT_TRUE(anio->text().isEmpty());
    EXPECT_EQ(tab->currentIndex(), 0);
    EXPECT_EQ(grilla("GrdCUPSE")->rowCount(), 1);
    // No item at all, so the grid was really emptied; a search without results would have left its
    // text in this cell.
    EXPECT_EQ(grilla("GrdCUPSE")->item(0, 1), nullptr);

    // One type: its tab, and the tab snaps back to it.
    combo("CmbMes")->setCurrentIndex(3);
    anio->setText(QStringLiteral("2004"));
    // Entry 6 is the deaths alarm, whose grid is on tab 4.
    combo("CmbTipoAlarma")->setCurrentIndex(6);
    aceptar();
    EXPECT_EQ(tab->currentIndex(), 4);
    tab->setCurrentIndex(0);
    // With a single type shown, moving to another tab is undone at once, because the other grids
    // were not filled.
    EXPECT_EQ(tab->currentIndex(), 4);
    EXPECT_TRUE(grilla("GrdMuertes")->isEnabled());
    EXPECT_FALSE(grilla("GrdCUPSE")->isEnabled());

    // Second Cancelar clears the institution, the third closes the window
    // and takes the operator's rows with it.
    cancelar();
    // The first click leaves result mode and clears month, year and type. The second finds only
    // the institution left and clears it, with the window still open.
    cancelar();
    EXPECT_EQ(combo("CmbInstitucion")->currentIndex(), -1);
    EXPECT_TRUE(ventana->isVisible());
    // With the box empty, the scroll bar starts from the current year.
    barra->setValue(1995);
    // The value given to the bar, 1995, is not taken over: an empty box begins at the current year
    // whatever the bar asked for.
    EXPECT_EQ(anio->text(), QString::number(QDate::currentDate().year()));
    // The bar has filled the year again, so the box is emptied to bring back the state in which
    // Cancelar closes the window.
    anio->clear();
    cancelar();
    EXPECT_FALSE(ventana->isVisible());
    EXPECT_EQ(filasDe(QStringLiteral("ADMIN")), 0);
    // Closing removes this operator's rows alone; the row of OTRO has to survive.
    EXPECT_EQ(filasDe(QStringLiteral("OTRO")), 1);
}

TEST_P(VentanaAlarmas, FallaDeUnaReglaQuedaEnConsulta)
{
    // Without its table the deaths rule gets a real database error. The table is dropped after the
    // window is open, so only the search meets it.
    db().ejecutar(QStringLiteral("DROP TABLE RIA_Urgencia"));
    combo("CmbInstitucion")->setCurrentIndex(combo("CmbInstitucion")->findText(QStringLiteral("HOSPITAL NORTE")));
    combo("CmbMes")->setCurrentIndex(3);
    w<QLineEdit>("TxtAño")->setText(QStringLiteral("2004"));
    combo("CmbTipoAlarma")->setCurrentIndex(6);
    aceptar();
    // The message has to name the table. Case is ignored because the two engines may write
    // identifiers differently.
    EXPECT_TRUE(ultimoMensaje().contains(QStringLiteral("RIA_Urgencia"), Qt::CaseInsensitive)) << ultimoMensaje().toStdString();
    // A rule that fails must not leave the window half way: the criteria stay open for another try
    // and there is nothing to print.
    EXPECT_TRUE(ventana->modoConsulta());
    EXPECT_TRUE(w<QGroupBox>("FraConsulta")->isEnabled());
    EXPECT_FALSE(w<QPushButton>("btnReporte")->isEnabled());
}

NORVANE_EN_AMBOS_MOTORES(VentanaAlarmas);

} // namespace
