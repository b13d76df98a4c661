#pragma once

#include "load/ui/FrmCargueImportar.h"

class QFrame;

namespace norvane::ui {

// "Registros Consolidados en Importación": the load window's face for the
// consolidated load. Its run (the engine with the consolidated policy and
// its bulk path, load kind 4, letter "G") is always the mass list, run
// before the window shows; the window then closes at once, taking the
// operator's rejection rows and the mass flag with it, and closes
// FrmImportacion.
class FrmCargueConsImportar : public FrmCargueImportar
{
    Q_OBJECT
public:
    FrmCargueConsImportar(EntornoCargue entorno, bool conRemision, QWidget *parent = nullptr);

    // The load parameters of this window ("Con Remision" or not).
    static ParametrosVentanaCargue parametros(bool conRemision);

    QFrame *PnlMensaje;

protected:
    void prepararCarga(CargueRips &carga) override;
};

} // namespace norvane::ui
