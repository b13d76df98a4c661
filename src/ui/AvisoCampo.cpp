#include "ui/AvisoCampo.h"

#include <QLabel>
#include <QTimer>
#include <QWidget>

#include <algorithm>

namespace norvane::ui {

namespace {

const QString kNombreAviso = QStringLiteral("avisoCampo");
constexpr int kDuracionMs = 6000;

QLabel *avisoDe(const QWidget *campo)
{
    return campo->findChild<QLabel *>(kNombreAviso, Qt::FindDirectChildrenOnly);
}

} // namespace

void AvisarEnCampo(QWidget *campo, const QString &texto)
{
    QLabel *aviso = avisoDe(campo);
    if (!aviso) {
        aviso = new QLabel(campo, Qt::ToolTip | Qt::FramelessWindowHint);
        aviso->setObjectName(kNombreAviso);
        aviso->setForegroundRole(QPalette::ToolTipText);
        aviso->setBackgroundRole(QPalette::ToolTipBase);
        aviso->setAutoFillBackground(true);
        aviso->setFrameShape(QFrame::Box);
        aviso->setMargin(3);
        aviso->setWordWrap(true);
        aviso->setAttribute(Qt::WA_ShowWithoutActivating);
        auto *reloj = new QTimer(aviso);
        reloj->setSingleShot(true);
        QObject::connect(reloj, &QTimer::timeout, aviso, &QWidget::hide);
    }
    aviso->setText(texto);
    aviso->setMaximumWidth(std::max(campo->width(), 360));
    aviso->adjustSize();
    aviso->move(campo->mapToGlobal(QPoint(0, campo->height())));
    aviso->show();
    aviso->findChild<QTimer *>()->start(kDuracionMs);
}

void QuitarAvisoDeCampo(QWidget *campo)
{
    if (QLabel *aviso = avisoDe(campo))
        aviso->hide();
}

QString AvisoDeCampo(const QWidget *campo)
{
    const QLabel *aviso = avisoDe(campo);
    return aviso && aviso->isVisible() ? aviso->text() : QString();
}

} // namespace norvane::ui
