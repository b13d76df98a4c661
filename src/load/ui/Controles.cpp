/*
 * Makes the buttons of the load windows and resets the mouse pointer after a load.
 */
#include "load/ui/Controles.h"

#include "common/Twips.h"

#include <QApplication>
#include <QPushButton>

namespace norvane::ui {

QPushButton *CrearBoton(const QString &texto, const char *nombre, QWidget *padre, int anchoTwips)
{
    auto *b = new QPushButton(texto, padre);
    b->setObjectName(QString::fromLatin1(nombre));
    b->setAutoDefault(false);
    b->setMinimumWidth(Pixeles(anchoTwips));
    return b;
}

void RestaurarCursor()
{
    // Override cursors stack, so one restore would uncover the cursor set before it.
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
}

} // namespace norvane::ui
