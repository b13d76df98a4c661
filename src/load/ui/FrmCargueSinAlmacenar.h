#pragma once

#include "load/ui/FrmCargueImportar.h"

class QFrame;

namespace norvane::ui {

// "Registros Validados sin almacenar": the load window's face for the
// validate-only load. The run (the engine with the validate-only policy,
// load kind 0, letter "V") ends before the window shows; the window then
// shows the rejections by file and of the control file, prints their
// listings and, once closed, deletes the operator's rejection rows.
class FrmCargueSinAlmacenar : public FrmCargueImportar
{
    Q_OBJECT
public:
    FrmCargueSinAlmacenar(EntornoCargue entorno, const QString &archivoControl, QWidget *parent = nullptr);

    // The load parameters of this window.
    static ParametrosVentanaCargue parametros(const QString &archivoControl);

    QFrame *PnlMensaje;
};

} // namespace norvane::ui
