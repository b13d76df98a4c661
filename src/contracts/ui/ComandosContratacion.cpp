/*
 * Opens the contract windows from the main menu. RegistrarContratacion ties each menu action to
 * its handler, and the handlers differ only in window type, menu name and loading text, which they
 * hand to the shared template abrir.
 */
#include "contracts/ui/ComandosContratacion.h"

#include "contracts/ui/FrmInterventores.h"
#include "contracts/ui/FrmPortafolioDeServicios.h"
#include "contracts/ui/FrmPrestacionServicios.h"
#include "ui/Anfitrion.h"
#include "ui/Ayuda.h"

#include <QAction>

namespace norvane::ui {

// Parented to the main window, which deletes it; the reference to principal is used at each
// command and must stay valid until then.
ComandosContratacion::ComandosContratacion(Anfitrion &principal)
    : QObject(principal.ventanaPrincipal()), m_principal(principal)
{
}

template <typename Ventana>
void ComandosContratacion::abrir(const char *menu, const QString &estado)
{
    // With no database nothing is touched, neither status nor help.
    Database *db = m_principal.db();
    if (!db)
        return;
    m_principal.estado(estado);
    const int nivel = m_principal.nivelAcceso(QString::fromLatin1(menu));
    FijarAyuda(QStringLiteral("Ayuda1.hlp"));
    {
        // The inner block destroys the window before the status and help are put back.
        Ventana v(*db, m_principal.sesion(), nivel, [this](const QString &t) { m_principal.estado(t); },
                  m_principal.ventanaPrincipal());
        v.exec();
    }
    m_principal.estado(QStringLiteral("Listo"));
    FijarAyuda(QStringLiteral("Ayuda.hlp"));
}

void ComandosContratacion::mnuContInterv_Click()
{
    abrir<FrmInterventores>("mnuContInterv", QStringLiteral("Cargando Interventores..."));
}

void ComandosContratacion::mnuContPort_Click()
{
    abrir<FrmPortafolioDeServicios>("mnuContPort", QStringLiteral("Cargando Portafolio De Servicios..."));
}

void ComandosContratacion::mnuContPrestacion_Click()
{
    abrir<FrmPrestacionServicios>("mnuContPrestacion", QStringLiteral("Cargando Contratación de Servicios..."));
}

ComandosContratacion *RegistrarContratacion(Anfitrion &principal)
{
    auto *c = new ComandosContratacion(principal);
    const std::pair<const char *, void (ComandosContratacion::*)()> comandos[] = {
        {"mnuContInterv", &ComandosContratacion::mnuContInterv_Click},
        {"mnuContPort", &ComandosContratacion::mnuContPort_Click},
        {"mnuContPrestacion", &ComandosContratacion::mnuContPrestacion_Click},
    };
    for (const auto &[nombre, metodo] : comandos) {
        // An entry the main window does not have is skipped without an error.
        if (QAction *a = principal.accion(QString::fromLatin1(nombre)))
            QObject::connect(a, &QAction::triggered, c, metodo);
    }
    return c;
}

} // namespace norvane::ui
