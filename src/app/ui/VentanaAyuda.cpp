#include "app/ui/VentanaAyuda.h"

#include "ui/Ayuda.h"

#include <QPointer>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace norvane {

VentanaAyuda::VentanaAyuda(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("VentanaAyuda"));
    setWindowTitle(QStringLiteral("Ayuda de Norvane"));
    setAttribute(Qt::WA_DeleteOnClose);
    m_texto = new QTextBrowser(this);
    m_texto->setObjectName(QStringLiteral("txtAyuda"));
    m_texto->setOpenExternalLinks(true);
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->addWidget(m_texto);
    resize(640, 520);
}

VentanaAyuda *VentanaAyuda::mostrar(QWidget *parent)
{
    static QPointer<VentanaAyuda> abierta;
    if (!abierta)
        abierta = new VentanaAyuda(parent);
    abierta->cargar(paginaAyuda());
    abierta->show();
    abierta->raise();
    abierta->activateWindow();
    return abierta;
}

void VentanaAyuda::cargar(const QString &pagina)
{
    m_texto->setSource(QUrl(QStringLiteral("qrc") + pagina));
}

} // namespace norvane
