#pragma once

#include "ui/Mensaje.h"

#include <QString>
#include <Qt>

class QWidget;

namespace norvane {

// Flags of a fixed dialog with a close button and no minimise or maximise.
Qt::WindowFlags dialogoFijo();

// Shows the message of a refused entry and gives the focus to the control
// it names (objectName), when there is one.
void MostrarYEnfocar(QWidget *ventana, const Mensaje &m, const QString &foco);

} // namespace norvane
