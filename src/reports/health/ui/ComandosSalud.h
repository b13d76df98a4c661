#pragma once

#include <QObject>

namespace norvane::ui {
class Anfitrion;
}

namespace norvane::salud {

// Reportes > "&Salud Pública" (mnuRepSaludPub): the public-health console.
class ComandosSalud : public QObject
{
    Q_OBJECT
public:
    explicit ComandosSalud(ui::Anfitrion &principal);

    void mnuRepSaludPub_Click();

private:
    ui::Anfitrion &m_principal;
};

ComandosSalud *RegistrarSaludPublica(ui::Anfitrion &principal);

} // namespace norvane::salud
