#pragma once

#include "load/ui/FrmCargueImportar.h"

class QFrame;

namespace norvane::ui {

// "Registros Rechazados en Importación" for the load of remissions whose
// number repeats across institutions: the engine without duplicate control,
// load kind 2, letter "G". Its run is always the mass list, run before the
// window shows; the window then closes at once, taking the operator's
// rejection rows and the mass flag with it.
class FrmCargueImportarSinFactura : public FrmCargueImportar
{
    Q_OBJECT
public:
    explicit FrmCargueImportarSinFactura(EntornoCargue entorno, QWidget *parent = nullptr);

    // The load parameters of this window.
    static ParametrosVentanaCargue parametros();

    QFrame *PnlMensaje;
};

} // namespace norvane::ui
