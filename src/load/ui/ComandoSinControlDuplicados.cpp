/*
 * Starts the mass load that runs in FrmCargueImportarSinFactura, once the operator has accepted a
 * warning about duplicates. The command only does the checks; the list, the load flags and the
 * window's run are left to cargueMasivoVariante of the shared ComandosCargue, which returns when
 * the window or the list window is gone.
 */
#include "load/ui/ComandoSinControlDuplicados.h"

#include "common/Utilidades.h"
#include "load/ui/ComandosCargue.h"
#include "load/ui/FrmCargueImportarSinFactura.h"
#include "ui/Anfitrion.h"

#include <QAction>
#include <QWidget>

namespace norvane::ui {

namespace {

const QString kAdvertenciaDuplicidad = QStringLiteral(
    "PRECAUCIÓN, Se encuentra en un módulo el cual sube al sistemas RIPS lo cuales ya pudierón ser subidos al "
    "sistema, lo cual genera duplicidad, por lo tanto se hace responsable de esta acción, si no desea, "
    "comuniquese con el administrador de la aplicación.");

} // namespace

ComandoSinControlDuplicados::ComandoSinControlDuplicados(Anfitrion &principal, ComandosCargue &cargues)
    : QObject(&cargues), m_principal(principal), m_cargues(cargues)
{
}

void ComandoSinControlDuplicados::MnuArcMasivoContSinFact_Click()
{
    if (m_cargues.ocupado())
        return;
    if (!MensajesPrograma().preguntar(kTituloMensajes, kAdvertenciaDuplicidad, InterfazMensajes::Icono::Pregunta,
                                      true))
        return;
    // Asked after the warning, so an operator below level 5 still sees the question, and a "Yes"
    // then has no effect. The level is that of the general load entry, not of this one.
    if (m_cargues.nivel(QStringLiteral("MnuArcRipsGeneral")) < 5)
        return;
    // False leaves the consolidated flag off. The factory ignores the parameters it is handed,
    // because this window's constructor takes none.
    m_cargues.cargueMasivoVariante(false, FrmCargueImportarSinFactura::parametros(),
                                   [](EntornoCargue e, const ParametrosVentanaCargue &, QWidget *padre) {
                                       return std::make_unique<FrmCargueImportarSinFactura>(std::move(e), padre);
                                   });
}

ComandoSinControlDuplicados *RegistrarCargueSinControlDuplicados(Anfitrion &principal)
{
    auto *c = new ComandoSinControlDuplicados(principal, ComandosDeCargue(principal));
    if (QAction *a = principal.accion(QStringLiteral("MnuArcMasivoContSinFact")))
        QObject::connect(a, &QAction::triggered, c, &ComandoSinControlDuplicados::MnuArcMasivoContSinFact_Click);
    return c;
}

} // namespace norvane::ui
