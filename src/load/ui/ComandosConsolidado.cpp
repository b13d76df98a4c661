#include "load/ui/ComandosConsolidado.h"

#include "load/ui/ComandosCargue.h"
#include "load/ui/FrmCargueConsImportar.h"
#include "ui/Anfitrion.h"
#include "ui/VentanasProceso.h"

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
    m_principal.CargueRipsMasivo = true;
    m_principal.CargueRipsConsolidado = true;
    if (m_cargues.MostrarListaMasiva()) {
        ParametrosCargue &p = m_cargues.parametros();
        p.TipoCargue = 4;
        p.TipoRipsCargue = QStringLiteral("G");
        p.CargueConRemision = indice != 0;
        m_cargues.abrirVariante(FrmCargueConsImportar::parametros(p.CargueConRemision),
                                [](EntornoCargue e, const ParametrosVentanaCargue &v, QWidget *padre) {
                                    return std::make_unique<FrmCargueConsImportar>(std::move(e), v.CargueConRemision,
                                                                                   padre);
                                });
    } else {
        m_principal.ventanasProceso()->cerrar();
    }
    // Stale flags would send other windows' rejections to .Err reports.
    m_principal.CargueRipsMasivo = false;
    m_principal.CargueRipsConsolidado = false;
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
