/*
 * Runs the main window from start-up to exit. Iniciar takes the single-instance lock, prepares and
 * reads the settings, connects, logs an operator in and applies that operator's rights to the
 * menus; a failure in the lock, the connection or the login makes it return false with an exit
 * code. The menu tree is built from a table, and its actions are found by name afterwards.
 * m_sesion, m_derechos and m_db are shared by these steps, so the connection must come before the
 * login and the login before the rights. Once running, the exits pass through finalizar.
 */
#include "app/ui/MDIMain.h"

#include "ui/Ayuda.h"
#include "ui/Mensaje.h"
#include "app/MenuPrincipal.h"
#include "app/Plantillas.h"
#include "app/ServicioIngreso.h"
#include "app/ui/AboutBox.h"
#include "app/ui/CambioClave.h"
#include "app/ui/FrmAdministradorInicial.h"
#include "app/ui/Inicio.h"
#include "app/ui/VentanaArranque.h"
#include "ui/Logo.h"
#include "app/ui/VentanaAyuda.h"
#include "app/ui/frmBD.h"
#include "common/ArchivosBaseSqlite.h"
#include "common/SystemPaths.h"
#include "common/Twips.h"
#include "ui/Proceso.h"
#include "ui/VentanasProceso.h"
#include "db/Database.h"
#include "db/DbError.h"
#include "db/ActualizacionAparte.h"
#include "db/Instalacion.h"

#include <QApplication>
#include <QDebug>
#include <QCloseEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QProgressBar>
#include <QScreen>
#include <QStatusBar>
#include <QVBoxLayout>

namespace norvane {

namespace {

// Set by the constructor and cleared by the destructor only if it still points to that same
// window, so destroying an older window does not erase a newer one.
MDIMain *g_instancia = nullptr;

// The MDI client: white, with the product picture in the middle.
class AreaFondo : public QMdiArea
{
public:
    explicit AreaFondo(QWidget *parent) : QMdiArea(parent), m_imagen(fondoNorvane())
    {
        setObjectName(QStringLiteral("PicFondo"));
        setBackground(Qt::white);
    }

protected:
    void paintEvent(QPaintEvent *e) override
    {
        QMdiArea::paintEvent(e);
        // The painter works on the viewport, where a scroll area draws its content, and after the
        // base class, which would otherwise paint the background over the picture. A viewport 1000
        // wide and a picture 400 wide give x = 300; if the viewport is narrower than the picture,
        // x turns negative and both sides are cropped equally.
        QPainter p(viewport());
        const QSize v = viewport()->size();
        p.drawPixmap((v.width() - m_imagen.width()) / 2, (v.height() - m_imagen.height()) / 2, m_imagen);
    }

private:
    QPixmap m_imagen; // imgNorvane
};

// Override cursors form a stack: after two setOverrideCursor() calls a single restore would still
// leave the wait cursor. This empties the stack, whatever its depth, and does nothing when it is
// already empty.
void restaurarCursor()
{
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
}

} // namespace

MDIMain::MDIMain(QWidget *parent) : MDIMain(Opciones{}, parent) {}

// The default exit is QCoreApplication::exit, which has no effect while no event loop runs.
// Iniciar therefore reports a failed start through its return value and codigoSalida() and does
// not call m_salir.
MDIMain::MDIMain(Opciones opciones, QWidget *parent)
    : QMainWindow(parent), m_opciones(std::move(opciones)), m_salir([](int c) { QCoreApplication::exit(c); })
{
    if (m_opciones.rutaIni.isEmpty())
        m_opciones.rutaIni = RutaConfiguracion();
    if (m_opciones.rutaBloqueo.isEmpty())
        m_opciones.rutaBloqueo = InstanciaUnica::rutaPorDefecto();
    g_instancia = this;
    setObjectName(QStringLiteral("MDIMain"));
    setWindowTitle(kTituloVentanaPrincipal);
    setWindowIcon(QIcon(logoNorvane(64)));
    construirMenus();
    construirVentana();

    VentanaAyuda::instalarTecla(this);
}

MDIMain::~MDIMain()
{
    if (g_instancia == this)
        g_instancia = nullptr;
}

MDIMain *MDIMain::instancia()
{
    return g_instancia;
}

// Builds menus, commands and separators in table order. A parent must come before its children: an
// entry whose parent is not yet in m_menus gets a null pointer, which puts a menu on the menu bar
// but would crash for a command or separator.
void MDIMain::construirMenus()
{
    for (const EntradaMenu &e : arbolMenus()) {
        QMenu *padre = m_menus.value(e.padre);
        QAction *a = nullptr;
        switch (e.tipo) {
        case TipoEntrada::Menu: {
            QMenu *m = padre ? padre->addMenu(e.titulo) : menuBar()->addMenu(e.titulo);
            m->setObjectName(e.nombre);
            m->setSeparatorsCollapsible(false);
            m_menus.insert(e.nombre, m);
            // A menu is registered through its own action, so accion(name)->setVisible() works
            // alike for menus and commands.
            a = m->menuAction();
            break;
        }
        case TipoEntrada::Comando:
            a = padre->addAction(e.titulo);
            if (!e.atajo.isEmpty())
                a->setShortcut(QKeySequence(e.atajo, QKeySequence::PortableText));
            break;
        case TipoEntrada::Separador:
            a = padre->addSeparator();
            break;
        }
        a->setObjectName(e.nombre);
        a->setVisible(e.visibleDiseno);
        m_acciones.insert(e.nombre, a);
    }
    // The names must match the table exactly. accion() returns null for an unknown one, and
    // connect() then only logs a warning and leaves the entry without effect.
    connect(accion(QStringLiteral("MnuArcSalir")), &QAction::triggered, this, &MDIMain::MnuArcSalir_Click);
    connect(accion(QStringLiteral("MnuArcOperador")), &QAction::triggered, this,
            &MDIMain::MnuArcOperador_Click);
    connect(accion(QStringLiteral("MnuArcClave")), &QAction::triggered, this, &MDIMain::MnuArcClave_Click);
    connect(accion(QStringLiteral("mnuAbNRV")), &QAction::triggered, this, &MDIMain::mnuAbNRV_Click);
}

void MDIMain::construirVentana()
{
    m_mdi = new AreaFondo(this);
    m_ventanas = new ui::VentanasProceso(m_mdi, MensajesPrograma(), this);

    auto *pnlAni = new QFrame(this);
    pnlAni->setObjectName(QStringLiteral("PnlAni"));
    pnlAni->setFrameStyle(QFrame::Panel | QFrame::Raised);
    pnlAni->setFixedHeight(Pixeles(1425));
    m_avi = new QProgressBar(pnlAni);
    m_avi->setObjectName(QStringLiteral("AviFile"));
    // A range of 0 to 0 makes Qt show a moving busy bar instead of a percentage.
    m_avi->setRange(0, 0);
    m_avi->setTextVisible(false);
    m_avi->setFixedSize(Pixeles(3600), Pixeles(300));
    m_avi->hide();
    // The process windows get only these two callbacks to start and stop the bar; both capture
    // this window.
    m_ventanas->fijarAnimacion([this] { mostrarAnimacion(true); }, [this] { mostrarAnimacion(false); });
    auto *lblBRV = new QLabel(pnlAni);
    lblBRV->setObjectName(QStringLiteral("lblBRV"));
    lblBRV->setPixmap(logoBrivanta(Pixeles(900)));
    auto *h = new QHBoxLayout(pnlAni);
    h->addStretch(1);
    h->addWidget(m_avi);
    h->addStretch(1);
    h->addWidget(lblBRV);
    h->addSpacing(Pixeles(250));

    auto *central = new QWidget(this);
    auto *v = new QVBoxLayout(central);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    v->addWidget(m_mdi, 1);
    v->addWidget(pnlAni);
    setCentralWidget(central);

    QStatusBar *sb = statusBar();
    sb->setObjectName(QStringLiteral("StaMenu"));
    struct Panel
    {
        const char *texto;
        const char *ayuda;
        int estirar;
    };
    const Panel paneles[5] = {{"Listo", "Barra de Estados", 4},
                              {"", "", 1},
                              {"Nombre Operador", "Nombre del Usuario", 2},
                              {"Sucursal", "Nombre de la Oficina o DLS", 3},
                              {"", "Fecha", 1}};
    // Object names count from 1 and the array from 0: the date is "StaMenu_5", textoPanel(5) and
    // m_paneles[4].
    for (int i = 0; i < 5; ++i) {
        auto *l = new QLabel(QString::fromUtf8(paneles[i].texto), sb);
        l->setObjectName(QStringLiteral("StaMenu_") + QString::number(i + 1));
        l->setToolTip(QString::fromUtf8(paneles[i].ayuda));
        l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        l->setMinimumWidth(60);
        sb->addWidget(l, paneles[i].estirar);
        m_paneles[i] = l;
    }
    // The workstation's date stands here until Iniciar replaces it with the one LeerFechaSistema
    // returns.
    m_paneles[4]->setText(QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));

    resize(Pixeles(12705), Pixeles(10635));
    if (const QScreen *s = screen())
        move(s->availableGeometry().center() - rect().center());
}

void MDIMain::estado(const QString &texto)
{
    m_paneles[0]->setText(texto);
}

QString MDIMain::textoPanel(int panel) const
{
    // Any number outside 1 to 5 gives an empty string instead of reading past the array.
    return panel >= 1 && panel <= 5 ? m_paneles[panel - 1]->text() : QString();
}

void MDIMain::mostrarAnimacion(bool visible)
{
    m_avi->setVisible(visible);
}

void MDIMain::avisar(const Mensaje &m)
{
    Mostrar(m);
}

void MDIMain::errorInicio(const QString &texto)
{
    avisar(Mensaje{Icono::Advertencia, kTituloMensajes,
                   QStringLiteral("Error en Inicio de la Aplicación: ") + texto});
}

// ---------------------------------------------------------------- start-up

bool MDIMain::Iniciar()
{
    // The lock comes before the settings are touched, so a second copy using the same lock path
    // leaves here without reading or preparing anything. The member keeps the lock object alive
    // after this method returns.
    m_instancia = std::make_unique<InstanciaUnica>(m_opciones.rutaBloqueo);
    if (!m_instancia->adquirir()) {
        avisar(MensajeOtraCopia());
        m_instancia.reset();
        m_finalizado = true;
        m_codigoSalida = 1;
        return false;
    }
    Inicializar(nullptr);

    // A settings path that is, or leads to, a database's file (or where a
    // fresh installation's goes) is neither read nor rewritten: the start
    // ends, saying why.
    const auto rechazar = [this](const QString &rechazo) {
        avisar(Mensaje{Icono::Critico, kTituloMensajes, rechazo});
        m_instancia.reset();
        m_finalizado = true;
        m_codigoSalida = 1;
        return false;
    };
    if (const QString rechazo = RechazoDeConfiguracion(m_opciones.rutaIni); !rechazo.isEmpty())
        return rechazar(rechazo);

    // A fresh installation gets its settings and its embedded database.
    const ResultadoInstalacion instalacion = PrepararInstalacion(m_opciones.rutaIni);
    // Two degrees of failure: terminar ends the start, while a plain !ok is reported and the start
    // goes on to read the settings.
    if (instalacion.terminar)
        return rechazar(instalacion.error);
    if (!instalacion.ok)
        errorInicio(instalacion.error);
    LeerConfiguracion(m_sesion.config, m_opciones.rutaIni);
    // An installation older than the owner-only permissions is made private.
    for (const QString &cambio : AjustarPermisos(m_opciones.rutaIni, m_sesion.config))
        qInfo().noquote() << cambio;

    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The order matters: ingresar() dereferences m_db, which is set only when conectar() returns
    // true.
    if (!conectar() || !ingresar()) {
        restaurarCursor();
        m_db.reset();
        m_finalizado = true;
        m_codigoSalida = 1;
        return false;
    }
    // The menus are hidden first, so that what shows afterwards comes from the rights
    // AplicarPerfil reads for this operator.
    OcultarMenus();
    Mensaje aviso;
    m_sesion.FechaSistema = LeerFechaSistema(*m_db, &aviso);
    if (!aviso.vacio())
        avisar(aviso);
    m_paneles[4]->setText(m_sesion.FechaSistema.toString(QStringLiteral("dd/MM/yyyy")));
    m_ventanas->fijarDatosJob(m_sesion.FechaSistema.date(), m_sesion.config.NombreEntidad);
    mostrarOperador();
    AplicarPerfil();
    restaurarCursor();

    // Housekeeping: its failures only skip their step.
    Inicializar(nullptr);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    estado(QStringLiteral("Preparando reportes..."));
    CopiaReportes(m_sesion.config.directorioDatos());
    estado(QStringLiteral("Listo"));
    restaurarCursor();
    mostrarAnimacion(false);
    colocarVentana();
    return true;
}

bool MDIMain::conectar()
{
    // The schema is brought up to date here, before the login that reads it.
    // A step that rewrites tables may take minutes, and another workstation's
    // upgrade as long: the work runs apart and its window says what it waits for.
    restaurarCursor();
    // Only an unset option falls back to the program's own steps; a list that is set but empty is
    // used as it is.
    ActualizacionAparte trabajo(m_sesion.config, m_opciones.migraciones.value_or(migracionesDelSistema()));
    VentanaArranque ventana(trabajo, this);
    BaseAbierta b = ventana.esperar();
    // A cancelled wait ends the start without a message, so it is tested before the two failures
    // that show one.
    if (b.cancelada)
        return false;
    restaurarCursor();
    if (b.fallaEsquema) {
        errorInicio(b.mensaje);
        return false;
    }
    if (!b.db) {
        // The settings' own login refused is a configuration to correct.
        const FallaConexion falla =
            b.falla == FallaConexion::LoginRechazado ? FallaConexion::NoConfigurada : b.falla;
        avisar(Mensaje{Icono::Critico, kTituloMensajes, mensajeFalla(falla) + QStringLiteral("\n\n") + b.conexion});
        // A server that does not answer may have moved: the form lets the
        // operator point elsewhere instead of editing the settings file.
        frmBD f(m_sesion.config, m_opciones.rutaIni, this);
        // The form's result is not used: the start ends either way, and corrected settings can
        // only serve the next one.
        f.exec();
        return false;
    }
    m_db = std::move(b.db);
    // A session the server ended is opened again at the next action.
    m_db->reabrirAlPerderse([this](const QString &aviso) {
        qInfo().noquote() << aviso;
        estado(aviso);
    });
    return true;
}

// Logs an operator in, at start-up and at each operator switch. The session's operator is cleared
// first, so a login that is given up leaves none behind. With no users yet, the first
// administrator must be created before the login window opens, and giving up that form counts as
// giving up the login.
bool MDIMain::ingresar()
{
    m_sesion.operador = Operador{};
    restaurarCursor();
    try {
        if (!HayUsuarios(*m_db)) {
            FrmAdministradorInicial f(*m_db, m_sesion.config.MunicipioUso, this);
            if (f.exec() != QDialog::Accepted)
                return false;
        }
    } catch (const DbError &e) {
        // A database failure here is reported, and the login window still opens.
        errorInicio(e.mensaje());
    }
    Inicio inicio(*m_db, m_sesion.config, this);
    inicio.exec();
    if (inicio.terminar() || inicio.result() != QDialog::Accepted)
        return false;
    m_sesion.operador = inicio.operador();
    return true;
}

// Each name from menusOcultables() must exist in the menu table, because the action found is used
// without a null check.
void MDIMain::OcultarMenus()
{
    m_derechos.OcultarMenus();
    accion(QStringLiteral("MnuArchivo"))->setVisible(true);
    for (const QString &nombre : menusOcultables())
        accion(nombre)->setVisible(false);
}

// Reads the rights for the operator's category and shows or hides the menus accordingly.
// m_sesion.operador must already hold the new operator.
void MDIMain::AplicarPerfil()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        QStringList errores;
        const QList<Concesion> concesiones =
            LeerPerfil(*m_db, m_sesion.operador.CategoriaUsuarioActual, &errores);
        // The warning is for a category with neither rights nor read errors; when there are
        // errors, they are shown below instead.
        if (concesiones.isEmpty() && errores.isEmpty()) {
            restaurarCursor();
            avisar(Mensaje{Icono::Advertencia, QStringLiteral("Ingreso de Operador"),
                           QStringLiteral("Categorías No Definidas en Norvane")});
        }
        // The rights that could be read are applied even if some entries gave errors.
        m_derechos.aplicar(concesiones);
        for (const QString &e : errores) {
            // A false result stops the list, so the remaining errors are not shown.
            if (!ManejarError(0, e))
                break;
        }
    } catch (const DbError &e) {
        restaurarCursor();
        // If LeerPerfil throws, aplicar() is never reached, and the loop below works from the
        // state OcultarMenus() left in m_derechos. A native code that is not a number becomes 0.
        ManejarError(e.codigoNativo().toLongLong(), e.mensaje());
    }
    for (const QString &nombre : menusOcultables())
        accion(nombre)->setVisible(m_derechos.visible(nombre));
    m_sesion.DatosModificados = false;
    m_sesion.ModoConsulta = false;
    restaurarCursor();
}

void MDIMain::mostrarOperador()
{
    m_paneles[2]->setText(QString());
    m_paneles[3]->setText(m_sesion.operador.NombreUsuarioActual);
}

// Moves the window to the top and sets its height, keeping its width and horizontal position. A
// maximized, full-screen or minimized window is left as it is.
void MDIMain::colocarVentana()
{
    if (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized))
        return;
    move(x(), Pixeles(5));
    resize(width(), Pixeles(7170));
}

// ---------------------------------------------------------------- commands

void MDIMain::cerrarVentanasDeProceso()
{
    // Closing the process window closes the step window too.
    if (m_ventanas->procesoAbierta() && m_ventanas->proceso()->isVisible())
        m_ventanas->cerrar();
}

// Switches operator without restarting: the connection stays open while the process windows are
// closed and the main window is hidden. The new operator must be in the session before the name
// and the rights are refreshed, and the window returns only after both.
void MDIMain::MnuArcOperador_Click()
{
    FijarAyuda(QStringLiteral("Ayuda.hlp"));
    cerrarVentanasDeProceso();
    hide();
    // Nothing of the previous operator stays while the next one logs in.
    OcultarMenus();
    if (!ingresar()) {
        // Giving up the login ends the program; the previous operator is not restored.
        finalizar(1);
        return;
    }
    OcultarMenus();
    mostrarOperador();
    AplicarPerfil();
    show();
    colocarVentana();
}

void MDIMain::MnuArcClave_Click()
{
    FijarAyuda(QStringLiteral("Ayuda.hlp"));
    CambioClave ventana(*m_db, m_sesion.operador, this);
    ventana.exec();
}

void MDIMain::mnuAbNRV_Click()
{
    estado(QStringLiteral("Acerca de Norvane de Brivanta..."));
    AboutBox ventana(this);
    ventana.exec();
    estado(QStringLiteral("Listo"));
}

void MDIMain::MnuArcSalir_Click()
{
    estado(QStringLiteral("¿Finalizar Aplicación?"));
    if (Preguntar(Mensaje{Icono::Pregunta, kTituloMensajes,
                          QStringLiteral("¿Está seguro de que desea salir de Norvane?")})) {
        // The connection is closed before the exit is requested, so from here on db() returns
        // null.
        m_db.reset();
        finalizar(0);
        return;
    }
    estado(QStringLiteral(" Listo"));
    restaurarCursor();
}

// While busy, the menu bar is disabled and closeEvent refuses to close. Whoever sets this must
// clear it when the work ends, or the window stays locked.
void MDIMain::fijarOcupado(bool ocupado)
{
    m_ocupado = ocupado;
    menuBar()->setEnabled(!ocupado);
}

void MDIMain::closeEvent(QCloseEvent *e)
{
    // A running load keeps the window open until it has ended.
    if (m_ocupado && !m_finalizado) {
        e->ignore();
        return;
    }
    // The exit has already been decided, so closing asks no second question.
    if (m_finalizado) {
        e->accept();
        return;
    }
    if (!Preguntar(Mensaje{Icono::Pregunta, windowTitle(),
                           QStringLiteral("¿Realmente desea salir de la aplicación?")})) {
        e->ignore();
        return;
    }
    e->accept();
    finalizar(0);
}

// Sets the flag and the code before calling m_salir, so a close event arriving during the exit is
// accepted at once and codigoSalida() is already right.
void MDIMain::finalizar(int codigo)
{
    m_finalizado = true;
    m_codigoSalida = codigo;
    if (m_salir)
        m_salir(codigo);
}

} // namespace norvane
