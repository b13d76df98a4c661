/*
 * Serves the two menu entries of the consolidated mass load with one command, told apart by an
 * index. After the busy and level checks, cargueMasivoVariante of the shared ComandosCargue does
 * the list, the flags and the window's run.
 */
#include "load/ui/ComandosConsolidado.h"

#include "load/ui/ComandosCargue.h"
#include "load/ui/FrmCargueConsImportar.h"
#include "ui/Anfitrion.h"

#include <QAction>
#include <QWidget>

namespace norvane::ui {

ComandosConsolidado::ComandosConsolidado(Anfitrion &principal, ComandosCargue &cargues)
    : QObject(&cargues), m_principal(principal), m_cargues(cargues)
{
}

void ComandosConsolidado::MnuArcConsolidado_Click(int indice)
{
    if (m_cargues.ocupado() || m_cargues.nivel(QStringLiteral("MnuArcRipsGeneral")) < 5)
        return;
    const bool conRemision = indice != 0;
    // The window gets the remission choice from its own parameters. The shared copy is written
    // after the run, and only if a list was given, so a cancelled run keeps the old value.
    if (m_cargues.cargueMasivoVariante(true, FrmCargueConsImportar::parametros(conRemision),
                                       [](EntornoCargue e, const ParametrosVentanaCargue &v, QWidget *padre) {
                                           return std::make_unique<FrmCargueConsImportar>(
                                               std::move(e), v.CargueConRemision, padre);
                                       }))
        m_cargues.parametros().CargueConRemision = conRemision;
}

ComandosConsolidado *RegistrarCargueConsolidado(Anfitrion &principal)
{
    auto *c = new ComandosConsolidado(principal, ComandosDeCargue(principal));
    for (const int i : {0, 1})
        if (QAction *a = principal.accion(QStringLiteral("MnuArcConsolidado_%1").arg(i)))
            QObject::connect(a, &QAction::triggered, c, [c, i] { c->MnuArcConsolidado_Click(i); });
    return c;
}

} // namespace norvane::ui
