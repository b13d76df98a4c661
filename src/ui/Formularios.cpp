/*
 * Window flags for fixed dialogs, and a message shown first with the focus moved to the named
 * control after it.
 */
#include "ui/Formularios.h"

#include <QWidget>

namespace norvane {

Qt::WindowFlags dialogoFijo()
{
    return Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
}

void MostrarYEnfocar(QWidget *ventana, const Mensaje &m, const QString &foco)
{
    Mostrar(m);
    if (foco.isEmpty())
        return;
    if (auto *w = ventana->findChild<QWidget *>(foco))
        w->setFocus();
}

} // namespace norvane
