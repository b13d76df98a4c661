/*
 * Opens the look-up window from the main window's menu action. RegistrarConsulta creates the
 * command object and connects it if the host offers that action. The click runs the window
 * modally, changing the status text and help file before it and setting them again afterwards.
 */
#include "query/ui/ComandosConsulta.h"

#include "query/ui/FrmConsultaFactura.h"
#include "common/Sesion.h"
#include "ui/Anfitrion.h"
#include "ui/Ayuda.h"

#include <QAction>

namespace norvane::ui {

ComandosConsulta::ComandosConsulta(Anfitrion &principal) : QObject(principal.ventanaPrincipal()), m_principal(principal)
{
}

void ComandosConsulta::mnuDetalle_Click()
{
    if (!m_principal.db())
        return;
    m_principal.estado(QStringLiteral("Cargando Consulta Detallada..."));
    FijarAyuda(QStringLiteral("Ayuda1.hlp"));
    {
        EntornoConsulta entorno{[this](const QString &t) { m_principal.estado(t); },
                                m_principal.sesion().config.LogoEntidad};
        FrmConsultaFactura ventana(*m_principal.db(), std::move(entorno), m_principal.ventanaPrincipal());
        ventana.exec();
    }
    m_principal.estado(QStringLiteral("Listo"));
    FijarAyuda(QStringLiteral("Ayuda.hlp"));
}

ComandosConsulta *RegistrarConsulta(Anfitrion &principal)
{
    // Owned by the main window, its QObject parent, so callers must not delete it.
    auto *c = new ComandosConsulta(principal);
    if (QAction *a = principal.accion(QStringLiteral("mnuDetalle")))
        QObject::connect(a, &QAction::triggered, c, &ComandosConsulta::mnuDetalle_Click);
    return c;
}

} // namespace norvane::ui
