/*
 * Runs the service contract window through a contract's life: create, load, edit, print and
 * delete, plus what it refuses. The window advances by steps, each closed with Aceptar:
 * municipality, institution, contract number, then saving. abrir stops at the contract number, and
 * abrirGuardado stores a contract with known amounts and opens it. Totals, end date and balances
 * expected for the stored contract derive from the figures in contratoGuardado, so a change there
 * moves expected values in several tests. Results are read from the controls, the recorded
 * messages and the database.
 */
#include "contracts/ui/FrmPrestacionServicios.h"

#include "common/Sesion.h"
#include "common/Utilidades.h"
#include "db/SqlQuery.h"
#include "reporting/ControlReportes.h"
#include "reporting/DocumentoReporte.h"
#include "ui/AvisoCampo.h"
#include "ui/EdicionGrilla.h"

#include "../ContratoDePrueba.h"
#include "BaseDePrueba.h"
#include "ComunReporte.h"
#include "TecladoFecha.h"
#include "TextosCortados.h"
#include "VentanaDePrueba.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

using namespace norvane;
using namespace norvane::contratos;
using norvane::ui::FrmPrestacionServicios;

namespace {

// Twelve digits, beginning with the municipality code 05001. A stored contract's key is this code
// followed by the contract number, as in 05001000010115 for contract 15.
const QString kIps = QStringLiteral("050010000101");

class VentanaContrato : public prueba::PruebaVentana
{
protected:
    void SetUp() override
    {
        PruebaVentana::SetUp();
        insertar("Municipio (Cod_Municipio, Nombre_Municipio)", {QStringLiteral("05001"), QStringLiteral("MEDELLÍN")});
        insertar("Institucion (Cod_Institucion, Nombre_Institucion, Cod_Municipio, Estado)",
                 {kIps, QStringLiteral("HOSPITAL SAN JUAN"), QStringLiteral("05001"), QStringLiteral("AC")});
        insertar("Institucion (Cod_Institucion, Nombre_Institucion, Cod_Municipio, Estado)",
                 {QStringLiteral("050010000201"), QStringLiteral("CLINICA ALIADA"), QStringLiteral("05001"), QStringLiteral("AC")});
        insertar("Interventor (Cod_Interventor, Tipo_Interventor, Nombre_Interventor)", {12, 0, QStringLiteral("ANA")});
        insertar("Clausula (Cod_Clausula, Nombre_Clausula, Tipo_Clausula)", {1, QStringLiteral("CALIDAD"), QStringLiteral("E")});
        insertar("Clausula (Cod_Clausula, Nombre_Clausula, Tipo_Clausula)", {2, QStringLiteral("OPORTUNIDAD"), QStringLiteral("E")});
    }

    // Leaves the window waiting for a contract number, with municipality and institution already
    // accepted.
    std::unique_ptr<FrmPrestacionServicios> abrir(int nivel)
    {
        auto v = std::make_unique<FrmPrestacionServicios>(db(), sesion, nivel);
        v->resize(1200, 760);
        v->show();
        QCoreApplication::processEvents();
        v->CmbMunicipios->setCurrentIndex(1);
        v->BtnAceptar_Click();
        // cmbIPS[1] holds the codes of the institutions in cmbIPS[0], in the same order. The
        // institution is found by its code and both combos are put on that index.
        v->cmbIPS[0]->setCurrentIndex(v->cmbIPS[1]->findText(kIps));
        v->cmbIPS[1]->setCurrentIndex(v->cmbIPS[0]->currentIndex());
        v->BtnAceptar_Click();
        return v;
    }

    // A stored contract: 15/01/2024 to 10/12/2024, two sources, one
    // amendment, a movement and a package.
    void contratoGuardado()
    {
        // The base contract brings number 15, its dates and the subscription date 10/01/2024; the
        // fields below set what the tests look for.
        Contrato c = prueba::ContratoDePrueba(kIps);
        c.interventor = ClaveInterventor{0, 12};
        c.niveles = {false, true, false};
        c.valorTope = 100000;
        c.objeto = QStringLiteral("PRESTACIÓN DE SERVICIOS DE BAJA COMPLEJIDAD");
        c.formaPago = QStringLiteral("MENSUALIDADES VENCIDAS");
        // 600,000 and 400,000 make 1,000,000. The amendment below adds 100,000, for the total of
        // 1,100,000 the window shows, and 20 days, which move the end from 10/12 to 30/12/2024.
        c.financiacion = {FilaFinanciacion{4, QString(), 600000.0}, FilaFinanciacion{5, QString(), 400000.0}};
        c.clausulas = {2};
        c.modificaciones = {Modificacion{QDate(2024, 6, 1), QStringLiteral("1"), QStringLiteral("20"), 100000.0, QString()}};
        RegistrarContrato(db(), c);
        const QString llave = c.llave();
        // Month 1 has 90,000 billed and 85,000 paid, and the payment is charged in full to source
        // 4. This recorded progress is what blocks a deletion below level 5.
        insertar("Movimiento_Contrato_IPS (Num_Contrato, Mes_Movimiento, Valor_Facturado, PAGOS_MES)", {llave, 1, 90000, 85000});
        insertar("Movimiento_Financiacion_IPS (Num_Contrato, Mes_Movimiento, Cod_Tipo_Recurso, Valor_Recurso)", {llave, 1, 4, 85000});
        // Leaves 1,100,000 - 250,000.50 = 849,999.50 available in the window. The dates go through
        // the dialect because the test runs on more than one engine.
        insertar("Contrato_V_Paquete (Num_Contrato, Num_Paquete, Periodo, Fecha_Radicacion, Valor_Paquete)",
                 {llave, 1, db().dialecto().valorFecha(QDate(2024, 2, 1)), db().dialecto().valorFecha(QDate(2024, 3, 5)), 250000.5});
    }

    // The contract is stored before the window opens, so that it is in the list when the
    // institution is accepted; otherwise findText would give -1 and no contract would be chosen.
    std::unique_ptr<FrmPrestacionServicios> abrirGuardado(int nivel)
    {
        contratoGuardado();
        auto v = abrir(nivel);
        v->CboNumContrato->setCurrentIndex(v->CboNumContrato->findText(QStringLiteral("15")));
        v->BtnAceptar_Click();
        return v;
    }

    // Types an amount as an operator does: make the source's cell current, let grdRubro_Click
    // bring up the editor, replace its text, and end the edit with EditarCeldaGrilla before the
    // caller reads the total.
    static void escribirFuente(FrmPrestacionServicios &v, int fila, const QString &valor)
    {
        v.grdRubro->setCurrentCell(fila, 0);
        v.grdRubro_Click();
        v.mskValorFuente->clear();
        QTest::keyClicks(v.mskValorFuente, valor);
        ui::EditarCeldaGrilla(nullptr, nullptr);
    }

    QVariant valor(const char *sql)
    {
        return db().escalar(QString::fromLatin1(sql));
    }
};

TEST_P(VentanaContrato, MunicipioInstitucionContratoNuevoYGuardado)
{
    auto v = abrir(5);
    // CLINICA ALIADA comes first although its code is the higher one, so an institution's position
    // does not follow from its code.
    EXPECT_EQ(v->cmbIPS[0]->itemText(1), QStringLiteral("01-CLINICA ALIADA"));
    EXPECT_FALSE(v->CmbMunicipios->isEnabled());
    EXPECT_TRUE(v->CboNumContrato->isEnabled());
    // Just the blank entry: this institution has no contract yet.
    EXPECT_EQ(v->CboNumContrato->count(), 1);

    mensajes().responder(true);
    v->CboNumContrato->setEditText(QStringLiteral("CT-9"));
    v->BtnAceptar_Click();
    EXPECT_EQ(mensajes().llamadas().constLast().texto, QStringLiteral("¿Desea adicionar un nuevo Contrato Número «CT-9»?"));
    ASSERT_TRUE(v->ContratoNuevo);
    EXPECT_FALSE(sesion.ModoConsulta);
    EXPECT_TRUE(v->TabContrato->isEnabled());
    EXPECT_TRUE(v->txtObjeto->toPlainText().startsWith(QLatin1String("SE OBLIGA PARA CON EL DEPARTAMENTO")));

    v->dtpInicio->setDate(QDate(2024, 1, 15));
    v->dtpFin->setDate(QDate(2024, 12, 10));
    // Both end days count: 15 January to 14 November is 10 months, and 15 November to 10 December
    // is 16 + 10 = 26 days.
    EXPECT_EQ(v->txtDuracion->text(), QStringLiteral("10 Meses 26 Días"));
    v->cmbInterventor->setCurrentIndex(1);
    v->chkTipoContra[0]->setChecked(true);
    v->txtFormaPago->setPlainText(QStringLiteral("MENSUAL"));
    // Found by the source's name, not by position. constFirst needs a match, so renaming the
    // source breaks the test here.
    const int rentas = v->grdRubro->findItems(QStringLiteral("Rentas cedidas"), Qt::MatchExactly).constFirst()->row();
    escribirFuente(*v, rentas, QStringLiteral("1200000"));
    EXPECT_EQ(v->LblTotalContrato->text(), QStringLiteral("$ 1.200.000,00"));
    // The ceiling divides by the twelve calendar months from January to December, though the
    // duration is under eleven months: 1,200,000 / 12 = 100,000.
    v->cmbTope->setCurrentIndex(CuotasFijas);
    v->Recalcular();
    EXPECT_EQ(v->txtTope->text(), QStringLiteral("$ 100.000,00")); // 12 monthly payments
    v->BtnAceptar_Click();
    EXPECT_EQ(mensajes().llamadas().constLast().texto, QStringLiteral("Transacción exitosa "));
    EXPECT_EQ(mensajes().llamadas().constLast().icono, InterfazMensajes::Icono::Informacion);

    EXPECT_EQ(valor("SELECT Valor_Contrato FROM Contrato_Institucion_V WHERE Num_Contrato = '050010000101CT-9'").toDouble(),
              1200000);
    EXPECT_EQ(valor("SELECT Valor_Tope FROM Contrato_Institucion_V").toDouble(), 100000);
    EXPECT_EQ(valor("SELECT COUNT(*) FROM Rips_Remision_Control").toInt(), 12);
    EXPECT_EQ(valor("SELECT COUNT(*) FROM Contrato_V_Financiacion").toInt(), 1);
    EXPECT_TRUE(sesion.ModoConsulta);
}

// A stored contract loads on its five tabs; a funding edit and a new
// amendment move the balances by the change and the end by the days.
TEST_P(VentanaContrato, CargarEditarYGuardar)
{
    auto v = abrirGuardado(5);
    ASSERT_FALSE(sesion.ModoConsulta);
    EXPECT_FALSE(v->ContratoNuevo);
    EXPECT_EQ(v->LblTotalContrato->text(), QStringLiteral("$ 1.100.000,00"));
    EXPECT_EQ(v->cmbInterventor->currentText(), QStringLiteral("ANA"));
    EXPECT_TRUE(v->chkTipoContra[1]->isChecked());
    EXPECT_EQ(v->txtTope->text(), QStringLiteral("$ 100.000,00"));
    EXPECT_EQ(v->dtpFin->date(), QDate(2024, 12, 30)); // moved 20 days by its amendment
    EXPECT_EQ(v->GrdModificaciones->rowCount(), 1);
    EXPECT_EQ(v->grdRubro->rowCount(), 2);
    EXPECT_EQ(v->lstClausula[1]->count(), 1);
    EXPECT_EQ(v->grdMovimiento->columnCount(), 15);
    EXPECT_EQ(v->txtValorRadi->text(), QStringLiteral("$ 250.000,50"));
    EXPECT_EQ(v->txtDisponible->text(), QStringLiteral("$ 849.999,50"));
    EXPECT_TRUE(v->btnReporte->isVisible());
    // Loading fills many controls, and none of that may count as an edit.
    EXPECT_FALSE(sesion.DatosModificados);

    // Each tab is made current and its events processed before it is checked, since a hidden page
    // is not laid out yet. A cut text fails with the tab's name.
    for (int t = 0; t < v->TabContrato->count(); ++t) {
        v->TabContrato->setCurrentIndex(t);
        QCoreApplication::processEvents();
        EXPECT_EQ(prueba::TextosCortados(v.get()), "") << v->TabContrato->tabText(t).toStdString();
        const QString captura = base().carpeta() + QStringLiteral("/contrato_%1.png").arg(t);
        ASSERT_TRUE(v->grab().save(captura));
        prueba::guardarSalida(captura, QStringLiteral("contrato_%1_%2.png").arg(t).arg(prueba::nombreMotor(GetParam()).c_str()));
    }
    v->TabContrato->setCurrentIndex(0);

    const int propios = v->grdRubro->findItems(QStringLiteral("Recursos propios"), Qt::MatchExactly).constFirst()->row();
    escribirFuente(*v, propios, QStringLiteral("450000"));
    // 600,000 + 450,000. The label adds the sources here; the first amendment's 100,000 comes in
    // again in the saved value.
    EXPECT_EQ(v->LblTotalContrato->text(), QStringLiteral("$ 1.050.000,00"));
    v->mnuInsertar_Click();
    ASSERT_EQ(v->GrdModificaciones->rowCount(), 2);
    // In column order: date, number, days, amount, text. The amount is empty, so this amendment
    // adds 30 days and no money.
    const QStringList celdas{QStringLiteral("01/07/2024"), QStringLiteral("2"), QStringLiteral("30"), QString(), QStringLiteral("PRÓRROGA")};
    for (int c = 0; c < 5; ++c)
        v->GrdModificaciones->setItem(1, c, new QTableWidgetItem(celdas[c]));
    v->BtnAceptar_Click();
    EXPECT_EQ(mensajes().llamadas().constLast().texto, QStringLiteral("Transacción exitosa "));
    // 1,050,000 from the sources plus 100,000 from the first amendment. Value and available
    // balance both move by the 50,000 of the funding edit.
    EXPECT_EQ(valor("SELECT Valor_Contrato FROM Contrato_Institucion_V").toDouble(), 1150000);
    EXPECT_EQ(valor("SELECT Total_Disponible FROM Contrato_Institucion_V").toDouble(), 1150000);
    // 30/12/2024 plus the 30 new days, read from the database because the window has gone back to
    // choosing a contract.
    EXPECT_EQ(TraerContrato(db(), kIps, QStringLiteral("15"))->fin, QDate(2025, 1, 29));
    EXPECT_EQ(v->CboNumContrato->currentIndex(), 0) << "back to the contract choice";
}

// A Fecha Suscripción the box refuses saves nothing when Aceptar is clicked,
// however the operator went on; after Escape, or a date the box takes,
// Aceptar saves the date the box then shows.
TEST_P(VentanaContrato, FechaRechazadaNoGuardaElContrato)
{
    contratoGuardado();
    std::unique_ptr<FrmPrestacionServicios> v;
    // The helper gets a date that does not exist, one the box takes, a function that prepares the
    // window and one that tells what was saved.
    prueba::ProbarFechaRechazada(
        QStringLiteral("31/02/2024"), QStringLiteral("05/01/2024"),
        [&] {
            v = abrir(5);
            v->CboNumContrato->setCurrentIndex(v->CboNumContrato->findText(QStringLiteral("15")));
            v->BtnAceptar_Click();
            sesion.DatosModificados = true; // another field edited
            // Emptied so that a message found later means this Aceptar saved, and none means it
            // did not.
            mensajes().limpiar();
            return prueba::CajaYAccion{v->dtpFechaSuscripcion, v->BtnAceptar};
        },
        [&] {
            // Saved: the message says so; the stored date is the one used.
            const QDate guardada = TraerContrato(db(), kIps, QStringLiteral("15"))->suscripcion;
            // No message: the stored date must still be 10/01/2024, and the empty list reports
            // that nothing was saved. Otherwise the date reported is the stored one, not the one
            // in the box.
            if (mensajes().llamadas().isEmpty()) {
                EXPECT_EQ(guardada, QDate(2024, 1, 10));
                return QList<QDate>();
            }
            EXPECT_EQ(mensajes().llamadas().constLast().texto, QStringLiteral("Transacción exitosa "));
            return QList<QDate>{guardada};
        });
}

// Below level 5 a stored contract's dates and funding are locked and its
// recorded advance keeps it from being deleted; at level 5 they are free.
TEST_P(VentanaContrato, BloqueoPorNivel)
{
    contratoGuardado();
    for (int nivel : {4, 5}) {
        auto v = abrir(nivel);
        v->CboNumContrato->setCurrentIndex(1);
        v->BtnAceptar_Click();
        ASSERT_FALSE(sesion.ModoConsulta) << nivel;
        const bool libre = nivel == 5;
        EXPECT_EQ(v->dtpInicio->isEnabled(), libre) << nivel;
        EXPECT_EQ(v->dtpFin->isEnabled(), libre) << nivel;
        EXPECT_EQ(v->grdRubro->isEnabled(), libre) << nivel;
        EXPECT_EQ(v->BtnEliminar->isEnabled(), libre) << nivel;
        // Locked at both levels, unlike the dates and the funding.
        EXPECT_FALSE(v->cmbTope->isEnabled()) << nivel;
        if (!libre) {
            // Emptied so that constLast finds the refusal of this click and not an earlier
            // message.
            mensajes().limpiar();
            v->BtnEliminar_Click();
            EXPECT_EQ(mensajes().llamadas().constLast().texto, QStringLiteral("No es posible eliminar este contrato"));
        }
        // Closes this window before the next level opens another on the same session.
        v->reject();
    }
}

// The number box takes 8 characters, typed or pasted, and says why under
// the box when it stops; the window's title reads with one blank.
TEST_P(VentanaContrato, NumeroDeContratoDiceSuLimite)
{
    auto v = abrir(5);
    EXPECT_EQ(v->windowTitle(), QStringLiteral("Contratación Prestación de Servicios"));
    v->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(v.get()));
    v->CboNumContrato->setFocus();
    // Exactly eight characters, so no note yet; the ninth is dropped and brings it up.
    QTest::keyClicks(v->CboNumContrato, QStringLiteral("CT-2024-"));
    EXPECT_EQ(ui::AvisoDeCampo(v->CboNumContrato), QString());
    QTest::keyClicks(v->CboNumContrato, QStringLiteral("9"));
    EXPECT_EQ(v->CboNumContrato->currentText(), QStringLiteral("CT-2024-"));
    EXPECT_EQ(ui::AvisoDeCampo(v->CboNumContrato),
              QStringLiteral("El número de contrato admite máximo 8 caracteres: se guarda unido a los 12 dígitos "
                             "del código de la institución."));

    ui::QuitarAvisoDeCampo(v->CboNumContrato);
    QApplication::clipboard()->setText(QStringLiteral("CONTRATO-2024-15"));
    QTest::keyClick(v->CboNumContrato, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(v->CboNumContrato, Qt::Key_V, Qt::ControlModifier);
    // The clipboard is shared with the whole desktop and may change meanwhile, so the paste is
    // judged just when the text is still there. Of its 16 characters the first eight stay.
    if (QApplication::clipboard()->text() == QStringLiteral("CONTRATO-2024-15")) {
        EXPECT_EQ(v->CboNumContrato->currentText(), QStringLiteral("CONTRATO"));
        EXPECT_FALSE(ui::AvisoDeCampo(v->CboNumContrato).isEmpty());
    }
}

// A number typed otherwise than the listed one it stands for (a blank
// after it) is refused, naming the institution between « ».
TEST_P(VentanaContrato, NumeroYaRegistradoNombraLaInstitucion)
{
    contratoGuardado();
    auto v = abrir(5);
    v->CboNumContrato->setEditText(QStringLiteral("15 "));
    v->BtnAceptar_Click();
    EXPECT_EQ(mensajes().llamadas().constLast().texto,
              QStringLiteral("Número de Contrato Registrado con «HOSPITAL SAN JUAN». Imposible Registrar el Número "
                             "Ingresado"));
}

TEST_P(VentanaContrato, ImpresionEnPdf)
{
    sesion.config.NombreEntidad = QStringLiteral("Secretaría de Salud de Prueba");
    auto v = abrirGuardado(5);
    const QString pdf = base().carpeta() + QStringLiteral("/contrato.pdf");
    QString error;
    bool escrito = false;
    QString encabezado;
    // Takes the place of the preview: btnReporte_Click calls it with the report, so the locals
    // captured by reference are filled by the time the click returns.
    v->fijarVisor([&](reporte::ControlReportes &c) {
        escrito = c.reporte(1).documento().exportarPdf(pdf, &error);
        encabezado = c.reporte(1).documento().textosPagina(0).value(0);
    });
    v->btnReporte_Click();
    ASSERT_TRUE(escrito) << error.toStdString();
    EXPECT_EQ(encabezado, QStringLiteral("Secretaría de Salud de Prueba")); // the office heads the print
    EXPECT_EQ(v->SeleccionReporte, QStringLiteral("{Contrato_Institucion_V.Cod_Institucion} = '050010000101' And "
                                                  "{Contrato_Institucion_V.Num_Contrato} = '05001000010115'"));
    prueba::guardarSalida(pdf, QStringLiteral("contrato_%1.pdf").arg(prueba::nombreMotor(GetParam()).c_str()));
    const QStringList lineas = prueba::lineasPdf(pdf);
    // An empty list skips the checks on the text; the export itself was already asserted above.
    if (!lineas.isEmpty()) {
        const QString todo = lineas.join(u'\n');
        EXPECT_TRUE(todo.contains(QLatin1String("General del Contrato"))) << todo.toStdString();
        EXPECT_TRUE(todo.contains(QLatin1String("HOSPITAL SAN JUAN")));
        EXPECT_TRUE(todo.contains(QLatin1String("SERVICIOS DE BAJA COMPLEJIDAD")));
        EXPECT_TRUE(todo.contains(QLatin1String("Tope Mensual: $ 100.000")));
    }
}

// The print names the contract's levels, as its boxes do, not their stored
// code: "0" is the first level, not none.
TEST_P(VentanaContrato, ImpresionNombraLosNiveles)
{
    contratoGuardado();
    const struct
    {
        const char *codigo;
        const char *nombre;
    } casos[] = {
        {"0", "Primero"},
        {"2", "Tercero"},
        {"4", "Primero y Tercero"},
        {"6", "Primero, Segundo y Tercero"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.codigo);
        // Writes the stored code directly, with no WHERE as there is one contract. Each case then
        // opens a new window, which reads the code just written.
        db().ejecutar(QStringLiteral("UPDATE Contrato_Institucion_V SET Nivel_Contrato = ?"),
                      {QString::fromLatin1(c.codigo)});
        auto v = abrir(5);
        v->CboNumContrato->setCurrentIndex(v->CboNumContrato->findText(QStringLiteral("15")));
        v->BtnAceptar_Click();
        QStringList nivel;
        // Takes what follows "Nivel: " up to the next four blanks. Matches are joined, so a level
        // printed twice, or not at all, also fails the comparison.
        v->fijarVisor([&](reporte::ControlReportes &r) {
            for (const QString &t : r.reporte(1).documento().textosPagina(0))
                if (t.contains(QLatin1String("Nivel: ")))
                    nivel << t.section(QStringLiteral("Nivel: "), 1).section(QStringLiteral("    "), 0, 0);
        });
        v->btnReporte_Click();
        EXPECT_EQ(nivel.join(QStringLiteral(" | ")).toStdString(), c.nombre);
    }
}

TEST_P(VentanaContrato, EliminarANivelCinco)
{
    auto v = abrirGuardado(5);
    // The contract has a movement recorded, yet level 5 can delete it once the operator agrees.
    mensajes().responder(true);
    v->BtnEliminar_Click();
    EXPECT_EQ(mensajes().llamadas().constLast().texto, QStringLiteral("Registro Eliminado"));
    EXPECT_EQ(mensajes().llamadas().constLast().icono, InterfazMensajes::Icono::Informacion);
    EXPECT_EQ(valor("SELECT COUNT(*) FROM Contrato_Institucion_V").toInt(), 0);
    // Back to just the blank entry, as for an institution with no contract.
    EXPECT_EQ(v->CboNumContrato->count(), 1);
}

// The TEST_P cases above run through this instantiation, with the engine as their parameter.
NORVANE_EN_AMBOS_MOTORES(VentanaContrato);

} // namespace
