#pragma once

#include <QObject>
#include <functional>

namespace norvane::ui {
class Anfitrion;
}

namespace norvane::afiliacion::ui {

class FrmPreCargueE;

// The commands of Archivo > Exportar "Notificación Obligatoria"
// (mnuArcExpNot, kind 100) and "Promoción y Prevención" (mnuArcExpPyP,
// kind 101). Both menu entries stay hidden; the commands work all the same.
class ComandosExportacionAfiliacion : public QObject
{
    Q_OBJECT
public:
    explicit ComandosExportacionAfiliacion(norvane::ui::Anfitrion &principal);

    void mnuArcExpNot_Click();
    void mnuArcExpPyP_Click();

    // Opens the criteria window for any export kind, with the export help,
    // and returns when it has closed.
    void abrir(int tipoCargue);

    // Replaces the modal show (tests): receives the window set up.
    void fijarAlMostrar(std::function<void(FrmPreCargueE &)> f) { m_alMostrar = std::move(f); }

private:
    norvane::ui::Anfitrion &m_principal;
    std::function<void(FrmPreCargueE &)> m_alMostrar;
};

// Connects the commands to the main window's menu entries.
ComandosExportacionAfiliacion *RegistrarExportacionAfiliacion(norvane::ui::Anfitrion &principal);

} // namespace norvane::afiliacion::ui
