/*
 * Runs the validate-only load from its menu entry. The command holds no load state of its own: it
 * asks the shared ComandosCargue for the busy state, the access level and a control file, then
 * passes it a factory that makes the window. That shared object is also its QObject parent and so
 * deletes it.
 */
#include "load/ui/ComandoSinAlmacenar.h"

#include "load/ui/ComandosCargue.h"
#include "load/ui/FrmCargueSinAlmacenar.h"
#include "ui/Anfitrion.h"

#include <QAction>
#include <QWidget>

namespace norvane::ui {

ComandoSinAlmacenar::ComandoSinAlmacenar(Anfitrion &principal, ComandosCargue &cargues)
    : QObject(&cargues), m_principal(principal), m_cargues(cargues)
{
}

void ComandoSinAlmacenar::mnuHerValida_Click()
{
    if (m_cargues.ocupado() || m_cargues.nivel(QStringLiteral("mnuHerValida")) < 5)
        return;
    // Form_Load runs the mass list instead of the chosen file while this flag is set, so it is
    // cleared before the window opens.
    m_principal.CargueRipsMasivo = false;
    const QString archivo = m_cargues.elegirControl(QStringLiteral("RIPS Sin Almacenar"));
    if (archivo.isEmpty())
        return;
    ParametrosCargue &p = m_cargues.parametros();
    p.TipoCargue = 0;
    p.TipoRipsCargue = QStringLiteral("V");
    m_cargues.abrirVariante(FrmCargueSinAlmacenar::parametros(archivo),
                            [](EntornoCargue e, const ParametrosVentanaCargue &v, QWidget *padre) {
                                return std::make_unique<FrmCargueSinAlmacenar>(std::move(e), v.ArchivoSeleccionado,
                                                                               padre);
                            });
}

ComandoSinAlmacenar *RegistrarCargueSinAlmacenar(Anfitrion &principal)
{
    auto *c = new ComandoSinAlmacenar(principal, ComandosDeCargue(principal));
    // Without this entry in the menu the command exists unconnected.
    if (QAction *a = principal.accion(QStringLiteral("mnuHerValida")))
        QObject::connect(a, &QAction::triggered, c, &ComandoSinAlmacenar::mnuHerValida_Click);
    return c;
}

} // namespace norvane::ui
