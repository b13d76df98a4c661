/*
 * Ties two menu entries to modal statistics windows. RegistrarEstadistica creates one command
 * object and connects it to the actions; a click then checks for a connection, builds the report
 * control and an environment of data and callbacks on the stack, and runs the window until it
 * closes. Status texts return to the main window through a lambda, and previews open through
 * visor.
 */
#include "reports/statistics/ui/ComandosEstadistica.h"

#include "common/Utilidades.h"
#include "reporting/ControlReportes.h"
#include "reporting/ui/FrmControlReportes.h"
#include "reports/statistics/ui/FrmAlarmas.h"
#include "reports/statistics/ui/FrmEstadisticoRips.h"
#include "ui/Anfitrion.h"
#include "ui/Ayuda.h"
#include "ui/Logo.h"

#include <QAction>
#include <QApplication>

namespace norvane::estadistica {

namespace {

// The viewer, modal over the window that prints.
void visor(reporte::ControlReportes &c)
{
    ui::MostrarReportes(c, QApplication::activeWindow());
}

} // namespace

// The main window is the QObject parent and deletes this object, so nobody else may delete it.
ComandosEstadistica::ComandosEstadistica(ui::Anfitrion &principal)
    : QObject(principal.ventanaPrincipal()), m_principal(principal)
{
}

void ComandosEstadistica::mnuRepStatRips_Click()
{
    // The pointer is dereferenced below, so without a connection the click does nothing.
    if (!m_principal.db())
        return;
    m_principal.estado(QStringLiteral("Cargando Reportes Estadisticos de Rips..."));
    {
        const Sesion &s = m_principal.sesion();
        // Declared before the window so that it is destroyed after it.
        reporte::ControlReportes reportes(*m_principal.db(), s.config.directorioDatos());
        QWidget *padre = m_principal.ventanaPrincipal();
        EntornoEstadistica entorno{*m_principal.db(),
                                   reportes,
                                   MensajesPrograma(),
                                   s.operador.codigo(),
                                   s.config.MunicipioUso,
                                   s.operador.MunicipioUsuarioActual,
                                   s.config.NombreEntidad,
                                   logoEntidad(s.config.LogoEntidad, 200),
                                   visor,
                                   [this](const QString &t) { m_principal.estado(t); }};
        FrmEstadisticoRips ventana(std::move(entorno), padre);
        ventana.exec();
    }
    m_principal.estado(QStringLiteral("Listo"));
}

void ComandosEstadistica::mnuContAlarma_Click()
{
    if (!m_principal.db())
        return;
    m_principal.estado(QStringLiteral("Cargando Detección de Alarmas..."));
    FijarAyuda(QStringLiteral("Ayuda1.hlp"));
    {
        // Not const, unlike in the other command: FrmAlarmas writes ModoConsulta and
        // DatosModificados into the session.
        Sesion &s = m_principal.sesion();
        reporte::ControlReportes reportes(*m_principal.db(), s.config.directorioDatos());
        QWidget *padre = m_principal.ventanaPrincipal();
        EntornoAlarmas entorno{*m_principal.db(),
                               reportes,
                               MensajesPrograma(),
                               s,
                               logoEntidad(s.config.LogoEntidad, 200),
                               visor,
                               [this](const QString &t) { m_principal.estado(t); }};
        FrmAlarmas ventana(std::move(entorno), padre);
        ventana.exec();
    }
    // Puts back the help file changed above; the "Listo" status has already been written by
    // FrmAlarmas::done.
    FijarAyuda(QStringLiteral("Ayuda.hlp"));
}

ComandosEstadistica *RegistrarEstadistica(ui::Anfitrion &principal)
{
    auto *c = new ComandosEstadistica(principal);
    // An action that is not found is skipped, and the other one is still connected.
    if (QAction *a = principal.accion(QStringLiteral("mnuRepStatRips")))
        QObject::connect(a, &QAction::triggered, c, &ComandosEstadistica::mnuRepStatRips_Click);
    if (QAction *a = principal.accion(QStringLiteral("mnuContAlarma")))
        QObject::connect(a, &QAction::triggered, c, &ComandosEstadistica::mnuContAlarma_Click);
    return c;
}

} // namespace norvane::estadistica
