#include "load/ui/FrmCargueSinAlmacenar.h"

#include "common/Twips.h"

#include <QFrame>
#include <QVBoxLayout>

namespace norvane::ui {

ParametrosVentanaCargue FrmCargueSinAlmacenar::parametros(const QString &archivoControl)
{
    ParametrosVentanaCargue p;
    p.TipoCargue = 0;
    p.TipoRipsCargue = QStringLiteral("V");
    p.ArchivoSeleccionado = archivoControl;
    p.variante = LoadVariant::SoloValidar();
    return p;
}

FrmCargueSinAlmacenar::FrmCargueSinAlmacenar(EntornoCargue entorno, const QString &archivoControl, QWidget *parent)
    : FrmCargueImportar(std::move(entorno), parametros(archivoControl), parent,
                        CaraCargue{QStringLiteral("FrmCargueSinAlmacenar"),
                                   QStringLiteral("Registros Validados sin almacenar")})
{
    // A fixed dialog border, neither minimise nor maximise.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint | Qt::MSWindowsFixedSizeDialogHint);
    PnlMensaje = new QFrame(this);
    PnlMensaje->setObjectName(QStringLiteral("PnlMensaje"));
    PnlMensaje->setFrameStyle(QFrame::Panel | QFrame::Raised);
    PnlMensaje->setFixedHeight(Pixeles(300));
    static_cast<QVBoxLayout *>(layout())->addWidget(PnlMensaje);
    setFixedSize(Pixeles(9375), Pixeles(5565));
}

} // namespace norvane::ui
