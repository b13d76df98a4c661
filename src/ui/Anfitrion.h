#pragma once

#include "common/Sesion.h"

#include <QString>

class QAction;
class QWidget;

namespace norvane {

class Database;

namespace ui {

class VentanasProceso;

// What a feature's windows and commands may use of the main window. The main
// window implements it; features see only this, so they never depend on the
// shell, and the shell connects their commands to its menu entries.
class Anfitrion
{
public:
    virtual ~Anfitrion() = default;

    // The parent of the feature's windows.
    virtual QWidget *ventanaPrincipal() = 0;
    virtual Database *db() const = 0;
    virtual Sesion &sesion() = 0;
    // The step and process windows of the long runs.
    virtual VentanasProceso *ventanasProceso() const = 0;
    // The menu entry by objectName (commands and submenus alike); null when
    // the tree has none of that name.
    virtual QAction *accion(const QString &nombre) const = 0;
    // The access level the operator's profile wrote in the entry's tag.
    virtual int nivelAcceso(const QString &nombre) const = 0;
    // Status bar panel 1: the current action.
    virtual void estado(const QString &texto) = 0;
    // The busy indicator of the bottom panel.
    virtual void mostrarAnimacion(bool visible) = 0;
    // While a run holds the window: menus off, and the window refuses to close.
    virtual void fijarOcupado(bool ocupado) = 0;
    virtual bool ocupado() const = 0;

    // Set by the load commands before they open a load window; the load
    // windows clear them when they close.
    bool CargueRipsMasivo = false;
    bool CargueRipsConsolidado = false;
};

} // namespace ui
} // namespace norvane
