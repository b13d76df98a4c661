/*
 * Tests the pair of MDI windows that follow a run: Pasos logs the steps and holds the cancel
 * button, while Proceso shows the counters and the result log and prints the job. The tests drive
 * them through VentanasProceso, in places by way of its MonitorProceso interface, and then inspect
 * the widgets. Callbacks set in the fixture count animation starts, animation stops and closings,
 * and a recording message object supplies the operator's answers. The windows share one life:
 * closing either closes both and resets the run's state.
 */
#include "common/ArchivosBaseSqlite.h"
#include "ui/Pasos.h"
#include "ui/Proceso.h"
#include "ui/VentanasProceso.h"
#include "MensajesDePrueba.h"
#include "TextosCortados.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextEdit>

using namespace norvane;
using namespace norvane::ui;

namespace {

// ventanas is declared after area and mensajes, both of which it uses, so it is destroyed before
// them.
class VentanasProcesoTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ventanas = std::make_unique<VentanasProceso>(&area, mensajes);
        // The first callback starts the animation and the second stops it; the tests only count
        // the calls.
        ventanas->fijarAnimacion([this] { ++inicios; }, [this] { ++paradas; });
        ventanas->fijarAlCerrar([this] { ++fondos; });
        // The date and the institution's name that the job's heading will show.
        ventanas->fijarDatosJob(QDate(2024, 3, 5), QStringLiteral("Secretaría de Salud de Prueba"));
        area.resize(1000, 700);
        // The area must be shown, or isVisible would be false for every widget inside it.
        area.show();
    }

    // Carries out pending closings. processEvents does not handle deferred deletes when no event
    // loop is running, so they are sent explicitly first.
    static void procesarCierres()
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }

    QMdiArea area;
    prueba::MensajesDePrueba mensajes;
    std::unique_ptr<VentanasProceso> ventanas;
    int inicios = 0;
    int paradas = 0;
    int fondos = 0;
};

TEST_F(VentanasProcesoTest, CuentaYRegistraComoLoEscribeLaCorrida)
{
    MonitorProceso &mon = *ventanas;
    mon.reiniciar();
    mon.mostrar();
    mon.fijarTitulo(QStringLiteral("Aplicación de Importación de Datos"));
    mon.fijarRotulos(MonitorProceso::Rotulos::Cargue);
    mon.mostrarBotonCancelar(true);
    // Without a second argument the counter goes up by one.
    for (int i = 0; i < 3; ++i)
        mon.sumarContador(MonitorProceso::Leidos);
    mon.sumarContador(MonitorProceso::Insertados, 2);
    mon.sumarContador(MonitorProceso::Rechazados);
    mon.lineaPaso(QStringLiteral("Leyendo AF"));
    mon.lineaPaso(QStringLiteral("Leyendo US"));
    mon.lineaProceso(QStringLiteral("      OK. (100%)"));

    Pasos *p = ventanas->pasos();
    Proceso *r = ventanas->proceso();
    // Each line is written with its newline in front, so the log begins with an empty line.
    EXPECT_EQ(p->rtbPaso->toPlainText(), QStringLiteral("\nLeyendo AF\nLeyendo US"));
    EXPECT_EQ(r->rtbProceso->toPlainText(), QStringLiteral("\n      OK. (100%)"));
    EXPECT_EQ(p->lblProceso->text(), QStringLiteral("Aplicación de Importación de Datos"));
    EXPECT_EQ(r->lblProceso->text(), QStringLiteral("Aplicación de Importación de Datos"));
    const char *rotulos[] = {"Registros Leídos:", "Registros Insertados:", "Registros Repetidos:",
                             "Registros Rechazados Cargue:"};
    // In the order of the captions: three steps of one, a single step of two, repeated ones
    // untouched, and one rejected.
    const char *valores[] = {"3", "2", "0", "1"};
    for (int i = 0; i < 4; ++i) {
        auto *t = r->findChild<QLineEdit *>(QStringLiteral("txtEstado_%1").arg(i));
        auto *l = r->findChild<QLabel *>(QStringLiteral("lblEstado_%1").arg(i));
        ASSERT_TRUE(t && l);
        EXPECT_EQ(l->text(), QString::fromUtf8(rotulos[i]));
        EXPECT_EQ(t->text(), QString::fromLatin1(valores[i]));
        EXPECT_TRUE(t->isVisible() && l->isVisible());
    }
    EXPECT_EQ(mon.contador(MonitorProceso::Leidos), 3);
    EXPECT_TRUE(p->BtnCancelarImportacion->isVisible());
    EXPECT_FALSE(r->BtnImprimirJob->isVisible());
    // The parent of each window is its MDI frame, and that is what gets placed in the area.
    EXPECT_EQ(p->parentWidget()->pos(), QPoint(5, 4));
    // 200 / 15 = 13.3, taken as 13 pixels.
    EXPECT_EQ(r->parentWidget()->x(), 5 + p->parentWidget()->width() + 13) << "a 200 twips de la ventana de pasos";

    mon.reiniciar();
    EXPECT_TRUE(p->rtbPaso->toPlainText().isEmpty());
    EXPECT_TRUE(r->rtbProceso->toPlainText().isEmpty());
}

// Each caption shows whole before its counter, also while the print button
// of the previous run is still shown (a second export, a load's end).
TEST_F(VentanasProcesoTest, RotulosEnterosJuntoAlBotonDelJob)
{
    ventanas->mostrar();
    ventanas->mostrarBotonImprimir(true);
    // The longest title a run gives its windows.
    ventanas->fijarTitulo(QStringLiteral("Aplicación de Exportación de Usuarios de los Servicios de la Salud"));
    // An empty result means that no text in the window is cut off.
    EXPECT_EQ(prueba::TextosCortados(ventanas->pasos()), "");
    for (MonitorProceso::Rotulos r : {MonitorProceso::Rotulos::Cargue, MonitorProceso::Rotulos::Validacion,
                                      MonitorProceso::Rotulos::Exportacion}) {
        ventanas->fijarRotulos(r);
        ventanas->mostrarContadores(true);
        EXPECT_EQ(prueba::TextosCortados(ventanas->proceso()), "") << int(r);
        // If NORVANE_CAPTURAS names a folder, a picture of the window is saved there for each set
        // of captions. The checks do not depend on it.
        if (const QString dir = qEnvironmentVariable("NORVANE_CAPTURAS"); !dir.isEmpty())
            ventanas->proceso()->grab().save(QStringLiteral("%1/Proceso_rotulos_%2.png").arg(dir).arg(int(r)));
    }
}

TEST_F(VentanasProcesoTest, RotulosDeValidacionYExportacion)
{
    ventanas->fijarRotulos(MonitorProceso::Rotulos::Validacion);
    ventanas->mostrar();
    // Validation gives this counter no caption, so its box must stay blank even with a 4 set.
    ventanas->fijarContador(MonitorProceso::Repetidos, 4);
    Proceso *r = ventanas->proceso();
    EXPECT_EQ(r->lblEstado[0]->text(), QStringLiteral("Registros Validados:"));
    EXPECT_EQ(r->lblEstado[3]->text(), QStringLiteral("Registros Errados:"));
    EXPECT_TRUE(r->lblEstado[2]->text().isEmpty());
    EXPECT_TRUE(r->txtEstado[2]->text().isEmpty());

    // Changing the captions reuses the same boxes: number 2 now counts exported records and shows
    // 0, not the 4 set before. Boxes 0 and 3 are hidden.
    ventanas->fijarRotulos(MonitorProceso::Rotulos::Exportacion);
    EXPECT_FALSE(r->txtEstado[0]->isVisible());
    EXPECT_EQ(r->lblEstado[1]->text(), QStringLiteral("Registros Leídos"));
    EXPECT_EQ(r->lblEstado[2]->text(), QStringLiteral("Registros Exportados:"));
    EXPECT_EQ(r->txtEstado[2]->text(), QStringLiteral("0"));
    EXPECT_FALSE(r->txtEstado[3]->isVisible());
}

TEST_F(VentanasProcesoTest, CancelarPreguntaYSoloElSiLevantaLaBandera)
{
    ventanas->mostrar();
    ventanas->mostrarBotonCancelar(true);
    QPushButton *b = ventanas->pasos()->BtnCancelarImportacion;

    // Sets the answer that the next question will get; no message window appears.
    mensajes.responder(false);
    b->click();
    ASSERT_EQ(mensajes.llamadas().size(), 1);
    const auto &q = mensajes.llamadas().first();
    EXPECT_EQ(q.titulo, QStringLiteral("Cancelar Importación"));
    EXPECT_EQ(q.texto, QStringLiteral("¿Desea finalizar el proceso de importación?"));
    EXPECT_EQ(q.icono, InterfazMensajes::Icono::Pregunta);
    EXPECT_FALSE(q.siPorDefecto) << "No es el botón por defecto";
    EXPECT_FALSE(ventanas->cancelado());
    // The animation stops for the question itself, before the answer is known, and only a No
    // starts it again. After both clicks that makes two stops and one start.
    EXPECT_EQ(paradas, 1);
    EXPECT_EQ(inicios, 1) << "con No la animación vuelve a andar";

    mensajes.responder(true);
    b->click();
    EXPECT_TRUE(ventanas->cancelado());
    // The window's own flag has to agree with the one VentanasProceso reports.
    EXPECT_TRUE(ventanas->pasos()->CancelarImportacion);
    EXPECT_EQ(paradas, 2);
    EXPECT_EQ(inicios, 1) << "con Sí la animación queda detenida";

    // A new run must not begin already cancelled.
    ventanas->reiniciar();
    EXPECT_FALSE(ventanas->cancelado());
}

TEST_F(VentanasProcesoTest, ElJobUneEncabezadoFechaYAmbosRegistros)
{
    ventanas->lineaPaso(QStringLiteral("Inicio de Proceso"));
    ventanas->lineaPaso(QStringLiteral("Archivo AF"));
    ventanas->lineaProceso(QStringLiteral("Registros Leídos : 2"));
    Proceso *r = ventanas->proceso();
    // Composes the job from both logs into rtbHeader without printing it.
    r->CargaJob();
    // The marker " ....<> " opens the job and closes each of the two logs. A log's own leading
    // newline adds one empty line under its heading.
    const QString esperado = QStringLiteral(
        " ....<> \n"
        "\n"
        "   Norvane - Secretaría de Salud de Prueba\n"
        "\n"
        "                  05/03/2024\n"
        "     ... <JOB> ... Importación de RIPS\n"
        "\n"
        "              ====> Secuencia Ejecutada:\n"
        "\n"
        "\n"
        "Inicio de Proceso\n"
        "Archivo AF ....<> \n"
        "\n"
        "\n"
        "\n"
        "              ====> Resultado de Proceso :\n"
        "\n"
        "\n"
        "Registros Leídos : 2 ....<> \n"
        "\n"
        "     ... <FIN JOB> ... \n"
        ".\n"
        ".\n"
        "\n"
        "Norvane - Módulo Administrador de Rips");
    EXPECT_EQ(r->rtbHeader->toPlainText(), esperado);

    // Bold header, plain step log, bold results, 8-point credit.
    const QTextDocument *doc = r->rtbHeader->document();
    // Blocks are numbered from 0, one for each line of the text above: 2 is the institution, 10
    // the first step and 18 the first result. They were chosen because an empty line has no
    // fragment whose format could be read.
    EXPECT_EQ(doc->findBlockByNumber(2).begin().fragment().charFormat().fontWeight(), QFont::Bold);
    EXPECT_EQ(doc->findBlockByNumber(10).begin().fragment().charFormat().fontWeight(), QFont::Normal);
    EXPECT_EQ(doc->findBlockByNumber(18).begin().fragment().charFormat().fontWeight(), QFont::Bold);
    EXPECT_EQ(doc->lastBlock().begin().fragment().charFormat().fontPointSize(), 8.0);

    // An empty step log still gives every heading and marker, in order.
    ventanas->reiniciar();
    // With no log there is no leading newline either, so one empty line fewer stands between
    // heading and marker than in the full job.
    r->CargaJob();
    const QString vacio = r->rtbHeader->toPlainText();
    EXPECT_TRUE(vacio.contains(QStringLiteral("Secuencia Ejecutada:\n\n ....<> \n\n\n\n              ====> Resultado")));
    EXPECT_TRUE(vacio.endsWith(QStringLiteral("Resultado de Proceso :\n\n ....<> \n\n     ... <FIN JOB> ... \n.\n.\n\nNorvane - Módulo Administrador de Rips")));
}

TEST_F(VentanasProcesoTest, ImprimirJobCanceladoCallaYAceptadoImprime)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("job.pdf"));
    bool aceptar = false;
    // Takes the place of the printer dialog. It directs the output to a PDF and returns aceptar,
    // read by reference, so that the same button can be tried first cancelled and then accepted.
    ventanas->fijarEleccionImpresora([&](QPrinter &p) {
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(pdf);
        return aceptar;
    });
    ventanas->lineaPaso(QStringLiteral("Paso"));
    ventanas->mostrarBotonImprimir(true);
    QPushButton *b = ventanas->proceso()->BtnImprimirJob;
    b->click();
    // Cancelling leaves neither a file nor a message, even though the printer was already set up.
    EXPECT_FALSE(QFileInfo::exists(pdf));
    EXPECT_TRUE(mensajes.llamadas().isEmpty());
    EXPECT_FALSE(ventanas->proceso()->rtbHeader->toPlainText().isEmpty()) << "el job se compone antes del diálogo";

    aceptar = true;
    b->click();
    EXPECT_GT(QFileInfo(pdf).size(), 0);
    EXPECT_TRUE(mensajes.llamadas().isEmpty());
    // After printing, the text cursor's selection begins at the top of the job.
    EXPECT_EQ(ventanas->proceso()->rtbHeader->textCursor().selectionStart(), 0);
}

// The job is not printed to a file of the program's SQLite database.
TEST_F(VentanasProcesoTest, ImprimirJobNoEscribeSobreLaBase)
{
    QTemporaryDir dir;
    const QString base = dir.filePath(QStringLiteral("norvane.db"));
    RegistrarBaseSqlite(base);
    ventanas->fijarEleccionImpresora([&](QPrinter &p) {
        p.setOutputFormat(QPrinter::PdfFormat);
        // The -shm file does not exist beforehand, so finding none after the click shows that
        // nothing was printed there, although the choice was accepted.
        p.setOutputFileName(base + QStringLiteral("-shm"));
        return true;
    });
    ventanas->lineaPaso(QStringLiteral("Paso"));
    ventanas->mostrarBotonImprimir(true);
    ventanas->proceso()->BtnImprimirJob->click();
    EXPECT_FALSE(QFileInfo::exists(base + QStringLiteral("-shm")));
    ASSERT_EQ(mensajes.llamadas().size(), 1);
    // The notice names the very path that was chosen, not the database's main file.
    EXPECT_EQ(mensajes.llamadas()[0].texto, AvisoArchivoDeBase(base + QStringLiteral("-shm")));
}

TEST_F(VentanasProcesoTest, CerrarUnaCierraLaOtraYReabrirEmpiezaDeCero)
{
    // The first turn closes the Proceso window and the second the Pasos window.
    for (bool cerrarPasos : {false, true}) {
        ventanas->mostrar();
        ventanas->lineaPaso(QStringLiteral("algo"));
        ventanas->fijarRotulos(MonitorProceso::Rotulos::Cargue);
        // The log line, this counter and the cancelled flag leave something behind from the run,
        // so that the reset after closing can be seen.
        ventanas->fijarContador(MonitorProceso::Leidos, 9);
        mensajes.responder(true);
        ventanas->mostrarBotonCancelar(true);
        ventanas->pasos()->BtnCancelarImportacion->click();
        ASSERT_TRUE(ventanas->cancelado());
        // The previous turn ended by closing the windows as well, so the count starts afresh here.
        fondos = 0;

        (cerrarPasos ? ventanas->pasos() : static_cast<QWidget *>(ventanas->proceso()))->parentWidget()->close();
        procesarCierres();
        // A second round handles closings and deletions queued during the first.
        procesarCierres();
        EXPECT_FALSE(ventanas->pasosAbierta());
        EXPECT_FALSE(ventanas->procesoAbierta());
        // Two windows close, but the closing callback runs once.
        EXPECT_EQ(fondos, 1);
        EXPECT_FALSE(ventanas->cancelado());
        EXPECT_EQ(ventanas->contador(MonitorProceso::Leidos), 0);

        // Asking for a closed window creates it again, empty.
        EXPECT_TRUE(ventanas->pasos()->rtbPaso->toPlainText().isEmpty());
        // isVisibleTo tells whether the button would show if its window did, so the new window
        // need not be on screen.
        EXPECT_FALSE(ventanas->pasos()->BtnCancelarImportacion->isVisibleTo(ventanas->pasos()));
        EXPECT_FALSE(ventanas->proceso()->txtEstado[0]->isVisibleTo(ventanas->proceso()));
        // Closes the windows just created, so that the next turn starts with none open.
        ventanas->cerrar();
        procesarCierres();
        procesarCierres();
    }
}

} // namespace
