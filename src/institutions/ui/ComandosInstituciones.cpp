/*
 * Opens the institution window from its menu action and blocks until it closes, handing it the
 * host's database, session, logo and status line.
 */
#include "institutions/ui/ComandosInstituciones.h"

#include "institutions/ui/FrmIPS.h"
#include "ui/Anfitrion.h"
#include "ui/Ayuda.h"

#include <QAction>

namespace norvane::ui {

void ComandosInstituciones::mnuContIPS_Click()
{
    Anfitrion &p = m_principal;
    p.estado(QStringLiteral("Cargando Municipios..."));
    FijarAyuda(QStringLiteral("Ayuda1.hlp"));
    {
        // The inner block destroys the window before the status text and the general help file are
        // put back.
        EntornoIPS entorno;
        entorno.db = p.db();
        entorno.sesion = &p.sesion();
        entorno.estado = [&p](const QString &t) { p.estado(t); };
        entorno.logoEntidad = p.sesion().config.LogoEntidad;
        FrmIPS ventana(entorno, p.ventanaPrincipal());
        ventana.exec();
    }
    p.estado(QStringLiteral("Listo"));
    FijarAyuda(QStringLiteral("Ayuda.hlp"));
}

ComandosInstituciones *RegistrarInstituciones(Anfitrion &principal)
{
    auto *c = new ComandosInstituciones(principal);
    // Without that menu action the command object exists but stays unconnected.
    if (QAction *a = principal.accion(QStringLiteral("mnuContIPS")))
        QObject::connect(a, &QAction::triggered, c, &ComandosInstituciones::mnuContIPS_Click);
    return c;
}

} // namespace norvane::ui
