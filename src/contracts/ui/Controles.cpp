/*
 * Creates the contract windows' buttons and labels under a given parent, and keeps the wait
 * pointer up for a scope.
 */
#include "contracts/ui/Controles.h"

#include "common/Twips.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>

namespace norvane::ui {

QPushButton *BotonContrato(const QString &texto, const QString &nombre, QWidget *padre, int anchoTwips)
{
    auto *b = new QPushButton(texto, padre);
    b->setObjectName(nombre);
    // Otherwise Enter could press the focused button instead of reaching the window's own
    // handling.
    b->setAutoDefault(false);
    b->setMinimumWidth(Pixeles(anchoTwips));
    return b;
}

QLabel *EtiquetaContrato(const QString &texto, QWidget *padre, const QString &nombre)
{
    auto *l = new QLabel(texto, padre);
    if (!nombre.isEmpty())
        l->setObjectName(nombre);
    return l;
}

CursorEspera::CursorEspera()
{
    // Qt stacks override cursors, so nested objects restore in turn.
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

CursorEspera::~CursorEspera()
{
    QApplication::restoreOverrideCursor();
}

} // namespace norvane::ui
