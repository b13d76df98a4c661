/*
 * Opens the control reports window from the main window's menu. Registration builds one command
 * object and connects it to the menu action; each trigger then gathers the session's settings, the
 * database and two callbacks into one environment and runs the dialog modally, setting the status
 * line before and after.
 */
#include "reports/control/ui/ComandosControl.h"

#include "reporting/ControlReportes.h"
#include "reporting/ui/FrmControlReportes.h"
#include "reports/control/ui/FrmExportaUsuarios.h"
#include "ui/Anfitrion.h"
#include "ui/Logo.h"
#include "ui/MensajesQt.h"

#include <QAction>

namespace norvane::control {

ComandosControl::ComandosControl(ui::Anfitrion &principal)
    : QObject(principal.ventanaPrincipal()), m_principal(principal)
{
}

void ComandosControl::mnuRepGeneral_Click()
{
    if (!m_principal.db())
        return;
    m_principal.estado(QStringLiteral("Cargando Reportes Control Vinculados..."));
    {
        const Sesion &s = m_principal.sesion();
        // Declared before the dialog and kept in this block, so it outlives the window that uses
        // it and is gone before the final status is set.
        reporte::ControlReportes control(*m_principal.db(), s.config.directorioDatos());
        ui::Anfitrion &p = m_principal;
        FrmExportaUsuarios ventana(
            EntornoReportesControl{*m_principal.db(), control, ui::MensajesDelPrograma(), s.operador.codigo(),
                                   s.config.MunicipioUso, s.operador.MunicipioUsuarioActual, s.config.NombreEntidad,
                                   logoEntidad(s.config.LogoEntidad, 160),
                                   [&p](reporte::ControlReportes &c) { ui::MostrarReportes(c, p.ventanaPrincipal()); },
                                   [&p](const QString &t) { p.estado(t); }},
            m_principal.ventanaPrincipal());
        ventana.exec();
    }
    m_principal.estado(QStringLiteral("Listo..."));
}

ComandosControl *RegistrarReportesControl(ui::Anfitrion &principal)
{
    // The main window is the parent and deletes this object. It is returned even when the action
    // does not exist, merely unconnected.
    auto *c = new ComandosControl(principal);
    if (QAction *a = principal.accion(QStringLiteral("mnuRepGeneral")))
        QObject::connect(a, &QAction::triggered, c, &ComandosControl::mnuRepGeneral_Click);
    return c;
}

} // namespace norvane::control
