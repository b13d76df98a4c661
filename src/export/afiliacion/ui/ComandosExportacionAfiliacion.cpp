/*
 * Opens the criteria window of an export from the main window's menu actions.
 * RegistrarExportacionAfiliacion creates the command object and connects two actions, whose
 * handlers pass their kind to abrir. That method copies the session values into the window's
 * environment and switches the help file while the window is in use.
 */
#include "export/afiliacion/ui/ComandosExportacionAfiliacion.h"

#include "export/afiliacion/ui/FrmPreCargueE.h"
#include "ui/Anfitrion.h"
#include "ui/Ayuda.h"
#include "ui/Pasos.h"
#include "ui/VentanasProceso.h"

#include <QAction>

namespace norvane::afiliacion::ui {

ComandosExportacionAfiliacion::ComandosExportacionAfiliacion(norvane::ui::Anfitrion &principal)
    : QObject(principal.ventanaPrincipal()), m_principal(principal)
{
}

void ComandosExportacionAfiliacion::mnuArcExpNot_Click()
{
    abrir(100);
}

void ComandosExportacionAfiliacion::mnuArcExpPyP_Click()
{
    abrir(101);
}

void ComandosExportacionAfiliacion::abrir(int tipoCargue)
{
    norvane::ui::VentanasProceso *ventanas = m_principal.ventanasProceso();
    Database *db = m_principal.db();
    if (!ventanas || !db)
        return;
    // The step window opens first; the export goes on only when it shows.
    ventanas->mostrar();
    if (!ventanas->pasosAbierta())
        return;
    const Sesion &s = m_principal.sesion();
    EntornoCriterios entorno;
    entorno.municipioUso = s.config.MunicipioUso;
    entorno.municipioUsuarioActual = s.operador.MunicipioUsuarioActual;
    entorno.logoEntidad = s.config.LogoEntidad;
    // Filled by position: entity code, system date and today's date must follow the field order of
    // EntornoExportacion.
    entorno.exportacion = {s.config.CodEntidad, s.FechaSistema.date(), QDate::currentDate()};
    entorno.estado = [this](const QString &t) { m_principal.estado(t); };

    FijarAyuda(QStringLiteral("Ayuda2.hlp"));
    {
        // The inner block destroys the window before the general help file is set again.
        FrmPreCargueE ventana(*db, *ventanas, entorno, tipoCargue, m_principal.ventanaPrincipal());
        if (m_alMostrar)
            m_alMostrar(ventana);
        else
            ventana.exec();
    }
    FijarAyuda(QStringLiteral("Ayuda.hlp"));
}

ComandosExportacionAfiliacion *RegistrarExportacionAfiliacion(norvane::ui::Anfitrion &principal)
{
    // The main window is the parent and deletes this object, so the caller must not.
    auto *c = new ComandosExportacionAfiliacion(principal);
    // A menu entry that is not found leaves its command unconnected, without an error.
    if (QAction *a = principal.accion(QStringLiteral("mnuArcExpNot")))
        QObject::connect(a, &QAction::triggered, c, &ComandosExportacionAfiliacion::mnuArcExpNot_Click);
    if (QAction *a = principal.accion(QStringLiteral("mnuArcExpPyP")))
        QObject::connect(a, &QAction::triggered, c, &ComandosExportacionAfiliacion::mnuArcExpPyP_Click);
    return c;
}

} // namespace norvane::afiliacion::ui
