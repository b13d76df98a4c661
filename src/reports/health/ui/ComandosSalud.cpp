/*
 * Connects the public-health menu action to a handler that runs the report dialog.
 * RegistrarSaludPublica creates the command object as a child of the main window, which therefore
 * owns it, and connects it only if the host has the action. Each click needs an open database,
 * hands the session's data to the dialog and blocks in exec() until it closes.
 */
#include "reports/health/ui/ComandosSalud.h"

#include "common/Utilidades.h"
#include "reporting/ControlReportes.h"
#include "reporting/ui/FrmControlReportes.h"
#include "reports/health/ui/FrmReportesSalud.h"
#include "ui/Anfitrion.h"
#include "ui/Logo.h"

#include <QAction>
#include <QApplication>

namespace norvane::salud {

ComandosSalud::ComandosSalud(ui::Anfitrion &principal)
    : QObject(principal.ventanaPrincipal()), m_principal(principal)
{
}

void ComandosSalud::mnuRepSaludPub_Click()
{
    if (!m_principal.db())
        return;
    m_principal.estado(QStringLiteral("Cargando Reportes Salud Pública..."));
    const Sesion &s = m_principal.sesion();
    // Declared outside the inner block so that it outlives the dialog, which is handed it.
    reporte::ControlReportes reportes(*m_principal.db(), s.config.directorioDatos());
    {
        FrmReportesSalud ventana(
            EntornoReportesSalud{{*m_principal.db(), reportes, MensajesPrograma(), s.operador.codigo(),
                                  s.config.MunicipioUso, s.operador.MunicipioUsuarioActual,
                                  s.config.NombreEntidad, logoEntidad(s.config.LogoEntidad, 132),
                                  [](reporte::ControlReportes &c) {
                                      // Parents the viewer to the modal window on top, normally
                                      // this dialog.
                                      ui::MostrarReportes(c, QApplication::activeModalWidget());
                                  },
                                  [this](const QString &t) { m_principal.estado(t); }},
                                 nullptr},
            m_principal.ventanaPrincipal());
        ventana.exec();
    }
    m_principal.estado(QStringLiteral("Listo"));
}

ComandosSalud *RegistrarSaludPublica(ui::Anfitrion &principal)
{
    auto *c = new ComandosSalud(principal);
    if (QAction *a = principal.accion(QStringLiteral("mnuRepSaludPub")))
        QObject::connect(a, &QAction::triggered, c, &ComandosSalud::mnuRepSaludPub_Click);
    return c;
}

} // namespace norvane::salud
