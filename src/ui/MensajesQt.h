#pragma once

#include "common/Mensajes.h"

class QWidget;

namespace norvane::ui {

// The operator's message boxes: QMessageBox with Spanish buttons, over the
// active window.
class MensajesQt final : public InterfazMensajes
{
public:
    void mostrar(const QString &titulo, const QString &texto, Icono icono) override;
    bool preguntar(const QString &titulo, const QString &texto, Icono icono, bool siPorDefecto) override;
};

// One instance for the program; Inicializar(&MensajesDelPrograma()) at
// start-up makes ManejarError and the other questions use it.
MensajesQt &MensajesDelPrograma();

} // namespace norvane::ui
