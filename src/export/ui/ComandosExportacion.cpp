/*
 * Puts the RIPS export behind its menu action: registration creates the command object and
 * connects the action to it, and a trigger runs a new modal dialog on the host's database, process
 * windows and session.
 */
#include "export/ui/ComandosExportacion.h"

#include "export/ui/FrmExportaRIPS.h"
#include "ui/Anfitrion.h"
#include "ui/VentanasProceso.h"

#include <QAction>

namespace norvane::ui {

ComandosExportacion::ComandosExportacion(Anfitrion &principal)
    : QObject(principal.ventanaPrincipal()), m_principal(principal)
{
}

void ComandosExportacion::MnuArcExpRIPS_Click()
{
    // The database pointer is dereferenced just below, so this test has to come first.
    if (m_principal.ocupado() || !m_principal.db())
        return;
    FrmExportaRIPS dialogo(*m_principal.db(), *m_principal.ventanasProceso(), m_principal.sesion(),
                           [this](const QString &t) { m_principal.estado(t); }, m_principal.ventanaPrincipal());
    dialogo.exec();
}

ComandosExportacion *RegistrarExportacion(Anfitrion &principal)
{
    auto *c = new ComandosExportacion(principal);
    if (QAction *a = principal.accion(QStringLiteral("MnuArcExpRIPS")))
        QObject::connect(a, &QAction::triggered, c, &ComandosExportacion::MnuArcExpRIPS_Click);
    return c;
}

} // namespace norvane::ui
