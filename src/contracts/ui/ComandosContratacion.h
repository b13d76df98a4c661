#pragma once

#include <QObject>

namespace norvane::ui {

class Anfitrion;

// The commands of the main window's Contratación menu that this area owns:
// each writes its status text, takes the access level of its menu entry,
// switches to the contracts' help, shows its window modally, then writes
// "Listo" and goes back to the general help.
class ComandosContratacion : public QObject
{
    Q_OBJECT
public:
    explicit ComandosContratacion(Anfitrion &principal);

    void mnuContInterv_Click();
    void mnuContPort_Click();
    void mnuContPrestacion_Click();

private:
    template <typename Ventana>
    void abrir(const char *menu, const QString &estado);

    Anfitrion &m_principal;
};

// Connects the commands to the main window's menu entries; the object lives
// as long as the window.
ComandosContratacion *RegistrarContratacion(Anfitrion &principal);

} // namespace norvane::ui
