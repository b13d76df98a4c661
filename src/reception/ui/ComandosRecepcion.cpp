/*
 * Opens the reception's modal windows from the main menu. RegistrarRecepcion creates the command
 * object and ties the menu actions to its handlers. A handler does nothing without a database;
 * otherwise it sets the status text, switches the help, and builds the report control and the
 * window as locals that last until exec returns. The search dialog is instead created once and
 * lent to the reception and certificate windows.
 */
#include "reception/ui/ComandosRecepcion.h"

#include "reception/ui/FrmBusqueda.h"
#include "reception/ui/FrmDevolucionRips.h"
#include "reception/ui/FrmMovimientoRips.h"
#include "reception/ui/FrmRecepcionRips.h"
#include "reporting/ControlReportes.h"
#include "ui/Anfitrion.h"
#include "ui/Ayuda.h"
#include "ui/DialogoComun.h"

#include <QAction>

namespace norvane::ui {

namespace {

// The reception's help while one of its windows is open.
struct AyudaDeRecepcion
{
    // Tied to a local's lifetime, so the general help comes back however the handler ends, by an
    // exception too.
    AyudaDeRecepcion() { FijarAyuda(QStringLiteral("Ayuda1.hlp")); }
    ~AyudaDeRecepcion() { FijarAyuda(QStringLiteral("Ayuda.hlp")); }
};

} // namespace

// The main window is the Qt parent and deletes this object with itself.
ComandosRecepcion::ComandosRecepcion(Anfitrion &principal)
    : QObject(principal.ventanaPrincipal()), m_principal(principal)
{
}

ComandosRecepcion::~ComandosRecepcion() = default;

FrmBusqueda &ComandosRecepcion::busqueda()
{
    // Needs an open database, since db() is dereferenced here; the handlers check it before
    // calling.
    if (!m_busqueda)
        m_busqueda = std::make_unique<FrmBusqueda>(*m_principal.db(), m_principal.ventanaPrincipal());
    // Set on each call because the dialog outlives a change of connection.
    m_busqueda->setBaseDatos(*m_principal.db());
    return *m_busqueda;
}

void ComandosRecepcion::mnuAdmRec_Click()
{
    if (!m_principal.db())
        return;
    m_principal.estado(QStringLiteral("Cargando Recepción de RIPS..."));
    AyudaDeRecepcion ayuda;
    // Declared before the window that refers to it: locals are destroyed in reverse order, so the
    // window goes first, then the reports, and the help is restored last.
    reporte::ControlReportes reportes(*m_principal.db(), m_principal.sesion().config.directorioDatos());
    QWidget *padre = m_principal.ventanaPrincipal();
    // Handed to the window as a callable, so the file choice opens when the window asks for it,
    // not here.
    const auto elegir = [this, padre] {
        return SeleccionaArchivoImportar(*m_principal.ventanasProceso(), QStringLiteral("Pre-Validación de Rips"),
                                         QStringLiteral("CT"), true, m_principal.sesion().config.directorioDatos(), padre);
    };
    FrmRecepcionRips ventana(*m_principal.db(), m_principal.sesion(), reportes, busqueda(),
                             m_principal.nivelAcceso(QStringLiteral("mnuAdmRec")), elegir, padre);
    ventana.exec();
    m_principal.estado(QStringLiteral("Listo"));
}

void ComandosRecepcion::mnuAdmDev_Click()
{
    if (!m_principal.db())
        return;
    m_principal.estado(QStringLiteral("Cargando Devolución de RIPS..."));
    AyudaDeRecepcion ayuda;
    reporte::ControlReportes reportes(*m_principal.db(), m_principal.sesion().config.directorioDatos());
    FrmDevolucionRips ventana(*m_principal.db(), m_principal.sesion(), reportes, busqueda(),
                              m_principal.ventanaPrincipal());
    ventana.exec();
    m_principal.estado(QStringLiteral("Listo"));
}

void ComandosRecepcion::movimiento(int modo)
{
    if (!m_principal.db())
        return;
    m_principal.estado(QStringLiteral("Cargando Control de RIPS..."));
    AyudaDeRecepcion ayuda;
    reporte::ControlReportes reportes(*m_principal.db(), m_principal.sesion().config.directorioDatos());
    FrmMovimientoRips ventana(*m_principal.db(), m_principal.sesion(), reportes, modo, m_principal.ventanaPrincipal());
    ventana.exec();
    m_principal.estado(QStringLiteral("Listo"));
}

ComandosRecepcion *RegistrarRecepcion(Anfitrion &principal)
{
    auto *c = new ComandosRecepcion(principal);
    const auto enlazar = [&](const char *menu, void (ComandosRecepcion::*metodo)()) {
        // A menu entry the main window does not have is skipped. With c as the receiver, the
        // connection ends when c is destroyed.
        if (QAction *a = principal.accion(QLatin1String(menu)))
            QObject::connect(a, &QAction::triggered, c, metodo);
    };
    enlazar("mnuAdmRec", &ComandosRecepcion::mnuAdmRec_Click);
    enlazar("mnuAdmDev", &ComandosRecepcion::mnuAdmDev_Click);
    enlazar("mnuAdmMov1", &ComandosRecepcion::mnuAdmMov1_Click);
    enlazar("mnuAdmMov2", &ComandosRecepcion::mnuAdmMov2_Click);
    return c;
}

} // namespace norvane::ui
