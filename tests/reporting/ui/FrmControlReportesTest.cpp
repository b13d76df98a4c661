#include "common/ArchivosBaseSqlite.h"
#include "common/Utilidades.h"
#include "db/SqlQuery.h"
#include "reporting/ControlReportes.h"
#include "reporting/ui/FrmControlReportes.h"
#include "reporting/ui/VisorReporte.h"
#include "ui/MensajesQt.h"

#include "BaseDePrueba.h"
#include "ComunReporte.h"
#include "FallasServidor.h"
#include "ReportesDePrueba.h"
#include "MensajesDePrueba.h"
#include "TextosCortados.h"
#include "DialogosModales.h"
#include "ServidorTemporal.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLabel>
#include <QPrinter>
#include <QPushButton>
#include <QScrollArea>
#include <QSet>
#include <QTemporaryDir>
#include <QThread>
#include <QToolButton>

#include <atomic>
#include <thread>

using namespace norvane;
using namespace norvane::reporte;
using norvane::ui::FrmControlReportes;
using norvane::ui::VisorReporte;

namespace {

class VentanaReportes : public prueba::PruebaListados
{
protected:
    void SetUp() override
    {
        PruebaListados::SetUp();
        respuesta = true;
    }

    static QList<bool> visibles(const FrmControlReportes &v)
    {
        QList<bool> b;
        for (QPushButton *p : v.btnReporte1)
            b << p->isVisible();
        return b;
    }

};

} // namespace

// Two reports: "Reporte 1" rightmost and disabled while its report shows,
// "Reporte 2" to its left; switching shows slot 2 with its title; a resize
// goes back to the first report. The screenshot is the listing on screen.
TEST_P(VentanaReportes, DosReportesConSusBotones)
{
    cargarListado(1, QStringLiteral("2103165"), QStringLiteral("RechazosAF.rpt"), QStringLiteral("Listado de Rechazos Servicios Facturados"));
    cargarListado(2, QStringLiteral("2103160"), QStringLiteral("RechazosCtrl.rpt"), QStringLiteral("Listado de Rechazos Archivo de Control"));
    ASSERT_TRUE(fallas.isEmpty()) << fallas.join(u'\n').toStdString();

    auto ventana = std::make_unique<FrmControlReportes>(*control);
    EXPECT_EQ(ventana->objectName(), QStringLiteral("frmControlReportes"));
    ventana->setWindowState(Qt::WindowNoState);
    ventana->resize(1280, 800);
    ventana->show();
    QCoreApplication::processEvents();

    EXPECT_EQ(visibles(*ventana), (QList<bool>{true, true, false, false, false}));
    EXPECT_EQ(ventana->btnReporte1[0]->text(), QStringLiteral("Reporte 1"));
    EXPECT_EQ(ventana->btnReporte1[0]->x(), ventana->frameGeometry().width() - 90);
    EXPECT_EQ(ventana->btnReporte1[1]->x(), ventana->btnReporte1[0]->x() - 80);
    EXPECT_FALSE(ventana->btnReporte1[0]->isEnabled());
    EXPECT_TRUE(ventana->btnReporte1[1]->isEnabled());
    EXPECT_TRUE(ventana->crvReporte[0]->isVisible());
    EXPECT_FALSE(ventana->crvReporte[1]->isVisible());
    EXPECT_EQ(ventana->crvReporte[0]->objectName(), QStringLiteral("crvReporte"));
    EXPECT_EQ(ventana->crvReporte[1]->objectName(), QStringLiteral("crvReporte1"));
    EXPECT_EQ(ventana->windowTitle(), QStringLiteral("Listado de Rechazos Servicios Facturados"));
    EXPECT_EQ(ventana->crvReporte[0]->lblPagina->text(), QStringLiteral("Página 1 de 1"));
    EXPECT_FALSE(ventana->pnlCuadro->isVisible());

    const QString captura = base().carpeta() + QStringLiteral("/visor.png");
    ASSERT_TRUE(ventana->grab().save(captura));
    prueba::guardarSalida(captura, QStringLiteral("visor_%1.png").arg(nombreMotor(GetParam()).c_str()));

    ventana->btnReporte1[1]->click();
    EXPECT_TRUE(ventana->crvReporte[1]->isVisible());
    EXPECT_FALSE(ventana->crvReporte[0]->isVisible());
    EXPECT_FALSE(ventana->btnReporte1[1]->isEnabled());
    EXPECT_TRUE(ventana->btnReporte1[0]->isEnabled());
    EXPECT_EQ(ventana->windowTitle(), QStringLiteral("Listado de Rechazos Archivo de Control"));
    ASSERT_TRUE(ventana->grab().save(captura));
    prueba::guardarSalida(captura, QStringLiteral("visor_control_%1.png").arg(nombreMotor(GetParam()).c_str()));

    ventana->resize(1200, 780);
    QCoreApplication::processEvents();
    EXPECT_TRUE(ventana->crvReporte[0]->isVisible());
    EXPECT_EQ(ventana->windowTitle(), QStringLiteral("Listado de Rechazos Servicios Facturados"));

    // Closing releases the reports; the next launch starts afresh.
    ventana.reset();
    EXPECT_FALSE(control->ocupada(1));
    EXPECT_FALSE(control->botonVisible(1));
}

// The public-health reports name their buttons ("Por Departamento"): each
// button is as wide as its name, still from the right.
TEST_P(VentanaReportes, BotonesConNombresLargosSeLeenEnteros)
{
    cargarListado(1, QStringLiteral("2103165"), QStringLiteral("RechazosAF.rpt"), QStringLiteral("Listado de Rechazos Servicios Facturados"));
    cargarListado(2, QStringLiteral("2103160"), QStringLiteral("RechazosCtrl.rpt"), QStringLiteral("Listado de Rechazos Archivo de Control"));
    ASSERT_TRUE(fallas.isEmpty()) << fallas.join(u'\n').toStdString();
    control->setTextoBoton(0, QStringLiteral("Por Municipio"));
    control->setTextoBoton(1, QStringLiteral("Por Departamento"));

    auto ventana = std::make_unique<FrmControlReportes>(*control);
    ventana->setWindowState(Qt::WindowNoState);
    ventana->resize(1280, 800);
    ventana->show();
    QCoreApplication::processEvents();
    EXPECT_EQ(prueba::TextosCortados(ventana.get()), "");
    EXPECT_EQ(ventana->btnReporte1[1]->geometry().right() + 1, ventana->btnReporte1[0]->x());
}

// One report: no buttons, its title as caption; print and export go through
// the chosen printer and file, and a report that cannot show says why.
TEST_P(VentanaReportes, UnReporteImprimeYExporta)
{
    cargarListado(1, QStringLiteral("2103165"), QStringLiteral("RechazosAF.rpt"), QStringLiteral("Listado de Rechazos Servicios Facturados"));
    FrmControlReportes ventana(*control);
    ventana.setWindowState(Qt::WindowNoState);
    ventana.resize(1024, 700);
    ventana.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(visibles(ventana), (QList<bool>{false, false, false, false, false}));
    EXPECT_EQ(ventana.windowTitle(), QStringLiteral("Listado de Rechazos Servicios Facturados"));

    VisorReporte *visor = ventana.crvReporte[0];
    const QString pdf = base().carpeta() + QStringLiteral("/exportado.pdf");
    visor->fijarEleccionArchivo([&](const QString &sugerido) {
        EXPECT_TRUE(sugerido.endsWith(QStringLiteral("Listado de Rechazos Servicios Facturados.pdf")));
        return pdf;
    });
    visor->btnExportarPdf->click();
    const QString texto = prueba::lineasPdf(pdf).join(u'\n');
    EXPECT_TRUE(QFileInfo::exists(pdf));
    if (!texto.isEmpty()) {
        EXPECT_TRUE(texto.contains(QStringLiteral("Registros rechazados: 2")));
    }

    const QString impreso = base().carpeta() + QStringLiteral("/impreso.pdf");
    visor->fijarEleccionImpresora([&](QPrinter &p) {
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(impreso);
        return true;
    });
    visor->btnImprimir->click();
    EXPECT_GT(QFileInfo(impreso).size(), 0);
    EXPECT_TRUE(fallas.isEmpty()) << fallas.join(u'\n').toStdString();

    // A selection the engine cannot translate: the viewer shows the error.
    CargarReporteEnVisor(*control, 1, QStringLiteral("{Rpt_Rechazos.Cod_Reporte} = = 2"),
                         QStringLiteral("Reportes\\RechazosAF.rpt"), QStringLiteral("Malo"), {}, {}, {}, {}, {}, {});
    EXPECT_EQ(fallas.size(), 1);
    visor->mostrarReporte(&control->reporte(1));
    EXPECT_TRUE(visor->lblHoja->text().contains(QStringLiteral("La fórmula de selección")));
    EXPECT_FALSE(visor->btnImprimir->isEnabled());
}

// The report's statement cut at the connection's time-out, its connection
// lost, or its table held by another session: the viewer says so in Spanish
// (a time-out names its seconds and QueryTimeout in Norvane.INI, a wait for
// a lock the session that holds it), the server's text after it.
TEST_P(VentanaReportes, FallaDelServidorSeDiceEnEspanol)
{
    if (db().producto() != Producto::PostgreSQL)
        GTEST_SKIP() << "SQLite no corta lecturas por tiempo ni pierde la conexión";
    for (const prueba::FallaServidor &c : prueba::kFallasServidor) {
        SCOPED_TRACE(c.que);
        ParametrosConexion p = base().parametros();
        p.tiempoEspera = 1;
        auto ap = Database::abrir(p);
        ASSERT_TRUE(ap.db) << ap.detalle.toStdString();
        QStringList avisos;
        auto propio = prueba::ControlQueRecogeFallas(*ap.db, base().carpeta(), avisos, &respuesta);
        reporte::CargarReporteEnVisor(*propio, 1,
                                      QStringLiteral("{Rpt_Rechazos.Cod_Reporte} = 2103165 And "
                                                     "{Rpt_Rechazos.Cod_Usuario_Rpt} = 'ADMIN'"),
                                      QStringLiteral("Reportes\\RechazosAF.rpt"), QStringLiteral("Rechazos"), {}, {},
                                      {}, {}, {}, {});
        ASSERT_TRUE(avisos.isEmpty()) << avisos.join(u'\n').toStdString();
        // Once loaded, the report's connection is cut or its table held.
        Transaccion t(db());
        prueba::provocarFalla(c, db(), *ap.db, QStringLiteral("Rpt_Rechazos"));
        FrmControlReportes ventana(*propio);
        ventana.show();
        VisorReporte *visor = ventana.crvReporte[0];
        visor->mostrarReporte(&propio->reporte(1));
        const QString hoja = visor->lblHoja->text();
        EXPECT_TRUE(hoja.startsWith(QStringLiteral("No se puede mostrar el reporte."))) << hoja.toStdString();
        EXPECT_TRUE(hoja.contains(QString::fromUtf8(c.explicacion))) << hoja.toStdString();
        t.deshacer();
    }
}

namespace {

// Three reports of one window, as a report procedure launches them.
void cargarTres(ControlReportes &control)
{
    for (int ranura = 1; ranura <= 3; ++ranura)
        reporte::CargarReporteEnVisor(control, ranura,
                                      QStringLiteral("{Rpt_Rechazos.Cod_Reporte} = 2103165 And "
                                                     "{Rpt_Rechazos.Cod_Usuario_Rpt} = 'ADMIN'"),
                                      QStringLiteral("Reportes\\RechazosAF.rpt"), QStringLiteral("Rechazos"), {}, {},
                                      {}, {}, {}, {});
}

// The three on a connection of their own; `fallas` hears the launcher's errors.
std::unique_ptr<ControlReportes> tresReportes(const Database &db, const QString &carpeta, QStringList &fallas,
                                              const bool *seguir)
{
    auto control = prueba::ControlQueRecogeFallas(db, carpeta, fallas, seguir);
    cargarTres(*control);
    return control;
}

// The lock waits of the test database's sessions as the server lists them,
// looked at every 20 ms from a connection of its own in another thread;
// `alEsperar` runs there, on that connection, with the number of the first
// session seen waiting.
class EsperasEnElServidor
{
public:
    EsperasEnElServidor(const ParametrosConexion &p, std::function<void(const Database &, qint64)> alEsperar)
        : m_hilo([this, p, alEsperar = std::move(alEsperar)] { vigilar(p, alEsperar); })
    {
    }
    ~EsperasEnElServidor()
    {
        m_parar = true;
        m_hilo.join();
    }
    int cuantas() const { return m_cuantas; }

private:
    void vigilar(const ParametrosConexion &p, const std::function<void(const Database &, qint64)> &alEsperar)
    {
        auto ap = Database::abrir(p);
        if (!ap.db)
            return;
        QSet<QString> vistas;
        while (!m_parar) {
            SqlQuery q(*ap.db, QStringLiteral("SELECT pid, query_start FROM pg_stat_activity WHERE datname = "
                                              "current_database() AND wait_event_type = 'Lock' AND pid <> "
                                              "pg_backend_pid()"));
            q.exec();
            while (q.next()) {
                const QString espera = q.value(0).toString() + u'@' + q.value(1).toString();
                if (vistas.contains(espera))
                    continue;
                vistas.insert(espera);
                if (m_cuantas++ == 0 && alEsperar)
                    alEsperar(*ap.db, q.value(0).toLongLong());
            }
            QThread::msleep(20);
        }
    }

    std::atomic<bool> m_parar{false};
    std::atomic<int> m_cuantas{0};
    std::thread m_hilo;
};

} // namespace

// A window of three reports whose table another session holds: the first
// report waits for it up to the limit and says who holds it; the others are
// not read (each would wait as long) and say the same, so the window opens
// after one wait (3.6 s at 4 s), not one per report or per resize of the
// window as it shows.
TEST_P(VentanaReportes, UnaEsperaPorDatosRetenidosDetieneLosDemasReportes)
{
    if (db().producto() != Producto::PostgreSQL)
        GTEST_SKIP() << "SQLite no tiene sesiones que retengan una tabla para leer";
    ParametrosConexion p = base().parametros();
    p.tiempoEspera = 4;
    auto ap = Database::abrir(p);
    ASSERT_TRUE(ap.db) << ap.detalle.toStdString();
    QStringList avisos;
    auto propio = tresReportes(*ap.db, base().carpeta(), avisos, &respuesta);
    ASSERT_TRUE(avisos.isEmpty()) << avisos.join(u'\n').toStdString();
    Transaccion t(db());
    db().ejecutar(QStringLiteral("LOCK TABLE Rpt_Rechazos IN ACCESS EXCLUSIVE MODE"));

    QElapsedTimer reloj;
    reloj.start();
    FrmControlReportes ventana(*propio);
    ventana.show();
    QCoreApplication::processEvents();
    const qint64 espera = reloj.elapsed();
    t.deshacer();

    const QString hoja = ventana.crvReporte[0]->lblHoja->text();
    EXPECT_TRUE(hoja.contains(QStringLiteral("otro equipo o sesión tiene bloqueados los datos que la sentencia "
                                             "necesita, y la espera por ellos se agotó. Espera a la sesión «Norvane» "
                                             "(proceso ")))
        << hoja.toStdString();
    for (int k = 1; k < 3; ++k)
        EXPECT_EQ(ventana.crvReporte[k]->error(), ventana.crvReporte[0]->error()) << k;
    EXPECT_LT(espera, 6000) << "the lock was waited for more than once";
    EXPECT_TRUE(avisos.isEmpty()) << avisos.join(u'\n').toStdString();
}

// The server ends the program's session between two reports: the next
// report either runs, on the connection opened again, which the program
// says once; or it says once what happened and what to do (its other views
// are not read), and the one after it runs. No other message is shown.
TEST_P(VentanaReportes, TrasPerderseLaSesionElReporteSiguienteCorre)
{
    if (db().producto() != Producto::PostgreSQL)
        GTEST_SKIP() << "SQLite no pierde la conexión";
    auto ap = Database::abrir(base().parametros());
    ASSERT_TRUE(ap.db) << ap.detalle.toStdString();
    QStringList reabierta;
    ap.db->reabrirAlPerderse([&reabierta](const QString &aviso) { reabierta << aviso; });
    const QStringList unaVez{QStringLiteral("Se había perdido la conexión con la base de datos: se abrió de nuevo.")};
    QStringList avisos;
    auto propio = tresReportes(*ap.db, base().carpeta(), avisos, &respuesta);
    ASSERT_TRUE(avisos.isEmpty()) << avisos.join(u'\n').toStdString();
    db().escalar(QStringLiteral("SELECT pg_terminate_backend(?)"), {ap.db->idSesion()});
    QThread::msleep(200);

    bool corrio = false;
    {
        FrmControlReportes ventana(*propio);
        ventana.show();
        QCoreApplication::processEvents();
        const QString error = ventana.crvReporte[0]->error();
        corrio = error.isEmpty();
        if (corrio) {
            EXPECT_EQ(ventana.crvReporte[0]->lblPagina->text(), QStringLiteral("Página 1 de 1"));
            EXPECT_EQ(reabierta, unaVez);
        } else {
            EXPECT_TRUE(error.contains(QStringLiteral("se perdió la conexión con la base de datos. El "
                                                      "programa abre de nuevo la conexión en la próxima acción: "
                                                      "repítala. Texto del servidor: ")))
                << error.toStdString();
            for (int k = 1; k < 3; ++k)
                EXPECT_EQ(ventana.crvReporte[k]->error(), error) << k;
            EXPECT_TRUE(reabierta.isEmpty());
        }
    }

    // The operator asks for the report again.
    propio = tresReportes(*ap.db, base().carpeta(), avisos, &respuesta);
    FrmControlReportes ventana(*propio);
    ventana.show();
    QCoreApplication::processEvents();
    for (int k = 0; k < 3; ++k)
        EXPECT_TRUE(ventana.crvReporte[k]->error().isEmpty()) << k << ": " << ventana.crvReporte[k]->error().toStdString();
    EXPECT_EQ(ventana.crvReporte[0]->lblPagina->text(), QStringLiteral("Página 1 de 1"));
    EXPECT_EQ(reabierta, unaVez);
    EXPECT_TRUE(avisos.isEmpty()) << avisos.join(u'\n').toStdString();
}

// A window of three reports whose first read of its table the server cuts:
// its session ended while it waits for a lock another session holds, or the
// wait past a short QueryTimeout. The operator, pressing Enter at each
// message as one who reads on, reads one real message box, without a
// question (nothing can go on), in Spanish with what happened and what to
// do; the server saw one wait; neither the other views nor the window
// follow. Asked again once the lock is gone, the reports show.
TEST_P(VentanaReportes, UnReporteCortadoPorElServidorSeDiceUnaVezYSeDetiene)
{
    if (db().producto() != Producto::PostgreSQL)
        GTEST_SKIP() << "SQLite no tiene sesiones que retengan una tabla ni que el servidor termine";
    const struct
    {
        const char *que;
        bool terminar;
        const char *explicacion;
    } casos[] = {
        {"sesión terminada", true,
         "se perdió la conexión con la base de datos. El programa abre de nuevo la conexión en la próxima acción: "
         "repítala. Texto del servidor: "},
        {"bloqueo", false,
         "otro equipo o sesión tiene bloqueados los datos que la sentencia necesita, y la espera por ellos se "
         "agotó. Espera a la sesión «"},
    };
    Inicializar(&ui::MensajesDelPrograma());
    for (const auto &c : casos) {
        SCOPED_TRACE(c.que);
        ParametrosConexion p = base().parametros();
        p.tiempoEspera = 2;
        auto ap = Database::abrir(p);
        ASSERT_TRUE(ap.db) << ap.detalle;
        ap.db->reabrirAlPerderse([](const QString &) {});
        prueba::DialogosModales dialogos;
        dialogos.responderSinCola(prueba::DialogosModales::enterEnMensaje());
        Transaccion t(db());
        db().ejecutar(QStringLiteral("LOCK TABLE Rpt_Rechazos IN ACCESS EXCLUSIVE MODE"));
        {
            EsperasEnElServidor esperas(base().parametros(), [&c](const Database &vigia, qint64 sesion) {
                if (c.terminar)
                    vigia.escalar(QStringLiteral("SELECT pg_terminate_backend(?)"), {sesion});
            });
            ControlReportes reportes(*ap.db, base().carpeta());
            cargarTres(reportes);
            ui::MostrarReportes(reportes);
            EXPECT_EQ(esperas.cuantas(), 1) << "lock waits in the server's view";
        }
        t.deshacer();
        const QStringList mensajes = dialogos.mensajes();
        ASSERT_EQ(mensajes.size(), 1) << mensajes;
        EXPECT_TRUE(mensajes[0].startsWith(QStringLiteral("Se ha producido el error 20540:\nNo se pudo leer la tabla "
                                                          "«Rpt_Rechazos» del reporte: ") +
                                           QString::fromUtf8(c.explicacion)))
            << mensajes[0];
        EXPECT_EQ(dialogos.cuantos(), 1) << "the report window opened";

        dialogos.olvidar();
        ControlReportes otraVez(*ap.db, base().carpeta());
        cargarTres(otraVez);
        FrmControlReportes ventana(otraVez);
        ventana.show();
        QCoreApplication::processEvents();
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(ventana.crvReporte[k]->error(), QString()) << k;
        EXPECT_EQ(dialogos.mensajes(), QStringList());
    }
    static MensajesSinInterfaz sinMensajes;
    Inicializar(&sinMensajes);
}

// The server stops and starts again between the operator's reports, each
// launched and shown with real modal dialogs. The one that meets the
// server stopped says the connection was lost and to repeat it; one while
// it is still down, that the server does not answer and to repeat it when
// it does; neither opens the window. The first after the server is up
// again shows its pages, and nothing more is said.
TEST(VentanaReportesConServidorPropio, TrasVolverElServidorElReporteCorre)
{
    prueba::ServidorTemporal servidor;
    QString error;
    if (!servidor.arrancar(error)) {
        if (qEnvironmentVariableIsSet("NORVANE_REQUIRE_PG"))
            FAIL() << error;
        GTEST_SKIP() << error;
    }
    ParametrosConexion p;
    p.motor = Motor::PostgreSQL;
    p.servidor = QStringLiteral("127.0.0.1");
    p.puerto = servidor.puerto();
    p.usuario = QStringLiteral("postgres");
    p.baseDatos = QStringLiteral("postgres");
    auto ap = Database::abrir(p);
    ASSERT_TRUE(ap.db) << ap.detalle;
    Database &programa = *ap.db;
    QStringList avisos;
    programa.reabrirAlPerderse([&avisos](const QString &aviso) { avisos << aviso; });
    programa.ejecutar(QStringLiteral("CREATE TABLE Prueba (Valor VARCHAR(10))"));
    programa.ejecutar(QStringLiteral("INSERT INTO Prueba VALUES ('uno')"));
    QTemporaryDir carpeta;
    ASSERT_TRUE(QDir(carpeta.path()).mkpath(QStringLiteral("Reportes")));
    prueba::escribirPlantilla(carpeta.filePath(QStringLiteral("Reportes")), QStringLiteral("Prueba"),
                              R"({"formato": "norvane-reporte/1", "titulo": "Prueba",
                                  "datos": {"desde": "Prueba"},
                                  "columnas": [{"campo": "Valor", "titulo": "Valor", "ancho": 40}]})");
    Inicializar(&ui::MensajesDelPrograma());
    prueba::DialogosModales dialogos;
    QStringList paginas;
    dialogos.responderSinCola([&paginas](QWidget &w) {
        if (auto *ventana = qobject_cast<FrmControlReportes *>(&w)) {
            paginas << ventana->crvReporte[0]->lblPagina->text() + ventana->crvReporte[0]->error();
            return false;
        }
        return prueba::DialogosModales::enterEnMensaje()(w);
    });
    const auto reporte = [&] {
        dialogos.olvidar();
        paginas.clear();
        ControlReportes control(programa, carpeta.path());
        reporte::CargarReporteEnVisor(control, 1, QString(), QStringLiteral("Reportes\\Prueba.rpt"),
                                      QStringLiteral("Prueba"), {}, {}, {}, {}, {}, {});
        ui::MostrarReportes(control);
    };
    const QStringList unaPagina{QStringLiteral("Página 1 de 1")};
    reporte();
    ASSERT_EQ(paginas, unaPagina);
    ASSERT_EQ(dialogos.mensajes(), QStringList());

    ASSERT_TRUE(servidor.detener());
    const QString noSeLeyo = QStringLiteral(
        "Se ha producido el error 20540:\nNo se pudo leer la tabla «Prueba» del reporte: se perdió la conexión con la "
        "base de datos. ");
    reporte();
    ASSERT_EQ(dialogos.mensajes().size(), 1);
    EXPECT_TRUE(dialogos.mensajes()[0].startsWith(
        noSeLeyo + QStringLiteral("El programa abre de nuevo la conexión en la próxima acción: repítala.")))
        << dialogos.mensajes()[0];
    EXPECT_EQ(paginas, QStringList());
    for (int i = 0; i < 2; ++i) {
        reporte();
        ASSERT_EQ(dialogos.mensajes().size(), 1);
        EXPECT_TRUE(dialogos.mensajes()[0].startsWith(
            noSeLeyo + QStringLiteral("No se pudo abrir de nuevo la conexión: el servidor de base de datos no "
                                      "responde. Repita la acción cuando el servidor responda: el programa intenta "
                                      "abrir la conexión en cada acción.")))
            << dialogos.mensajes()[0];
        EXPECT_EQ(paginas, QStringList());
    }
    EXPECT_TRUE(avisos.isEmpty());

    ASSERT_TRUE(servidor.reanudar());
    reporte();
    EXPECT_EQ(paginas, unaPagina);
    EXPECT_EQ(dialogos.mensajes(), QStringList());
    EXPECT_EQ(avisos, QStringList{QStringLiteral("Se había perdido la conexión con la base de datos: se abrió de nuevo.")});
    static MensajesSinInterfaz sinMensajes;
    Inicializar(&sinMensajes);
}

// Neither the PDF nor a print to a file is written over a file of the
// program's SQLite database: the operator is told and the file stays as it was.
TEST_P(VentanaReportes, NiElPdfNiLaImpresionSeEscribenSobreLaBase)
{
    if (GetParam() != prueba::MotorPrueba::SQLite)
        GTEST_SKIP() << "only SQLite keeps the database in files";
    cargarListado(1, QStringLiteral("2103165"), QStringLiteral("RechazosAF.rpt"),
                  QStringLiteral("Listado de Rechazos Servicios Facturados"));
    FrmControlReportes ventana(*control);
    ventana.show();
    QCoreApplication::processEvents();
    VisorReporte *visor = ventana.crvReporte[0];
    const QString wal = base().parametros().baseDatos + QStringLiteral("-wal");
    // The load lock file as a load leaves it, and a link to it.
    const QString cargue = base().parametros().baseDatos + QStringLiteral("-cargue");
    {
        QFile f(cargue);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(64, '\0'));
    }
    const QString enlace = base().carpeta() + QStringLiteral("/Reporte.pdf");
    ASSERT_TRUE(QFile::link(cargue, enlace));
    prueba::MensajesDePrueba mensajes;
    Inicializar(&mensajes);
    for (const QString &elegido : {wal, enlace}) {
        int pedidos = 0;
        // Refused, the save dialog is shown again: cancelled then.
        visor->fijarEleccionArchivo([&](const QString &) { return pedidos++ == 0 ? elegido : QString(); });
        visor->fijarEleccionImpresora([&](QPrinter &p) {
            p.setOutputFormat(QPrinter::PdfFormat);
            p.setOutputFileName(elegido);
            return true;
        });
        for (const auto &[nombre, boton] :
             {std::pair{"pdf", visor->btnExportarPdf}, {"imprimir", visor->btnImprimir}}) {
            SCOPED_TRACE(std::string(nombre) + " " + elegido.toStdString());
            mensajes.limpiar();
            pedidos = 0;
            // Not opened here: this process holds the database.
            const QFileInfo antes(elegido);
            boton->click();
            const QFileInfo despues(elegido);
            EXPECT_EQ(despues.size(), antes.size());
            EXPECT_EQ(despues.lastModified(), antes.lastModified());
            EXPECT_TRUE(QFileInfo(enlace).isSymLink());
            ASSERT_EQ(mensajes.llamadas().size(), 1);
            EXPECT_EQ(mensajes.llamadas()[0].texto, AvisoArchivoDeBase(elegido));
            if (QLatin1String(nombre) == QLatin1String("pdf"))
                EXPECT_EQ(pedidos, 2);
        }
    }
    // An existing file of the operator's is replaced only when the operator
    // says so, asked after the refusal, not before: otherwise the dialog is
    // shown again.
    const QString propio = base().carpeta() + QStringLiteral("/Propio.pdf");
    {
        QFile f(propio);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("propio");
    }
    for (const bool reemplazar : {false, true}) {
        SCOPED_TRACE(reemplazar);
        QStringList elegidos{wal, propio};
        int pedidos = 0;
        visor->fijarEleccionArchivo([&](const QString &) {
            ++pedidos;
            return elegidos.isEmpty() ? QString() : elegidos.takeFirst();
        });
        mensajes.limpiar();
        mensajes.responder(reemplazar);
        visor->btnExportarPdf->click();
        ASSERT_EQ(mensajes.llamadas().size(), 2);
        EXPECT_EQ(mensajes.llamadas()[0].texto, AvisoArchivoDeBase(wal));
        EXPECT_TRUE(mensajes.llamadas()[1].pregunta);
        EXPECT_EQ(mensajes.llamadas()[1].texto, QStringLiteral("Propio.pdf ya existe.\n¿Desea reemplazarlo?"));
        EXPECT_EQ(pedidos, reemplazar ? 2 : 3);
        EXPECT_EQ(prueba::leerArchivo(propio).startsWith("%PDF"), reemplazar);
    }
    static MensajesSinInterfaz sinMensajes;
    Inicializar(&sinMensajes);
    EXPECT_GT(db().escalar(QStringLiteral("SELECT COUNT(*) FROM Rpt_Rechazos")).toInt(), 0);
}

NORVANE_EN_AMBOS_MOTORES(VentanaReportes);
