/*
 * Declares the menu command that opens the control reports dialog and the function that creates it
 * and connects it to its action.
 */
#pragma once

#include <QObject>

namespace norvane::ui {
class Anfitrion;
}

namespace norvane::control {

// Reportes > "&Reportes Control Vinculados" (mnuRepGeneral).
class ComandosControl : public QObject
{
    Q_OBJECT
public:
    explicit ComandosControl(ui::Anfitrion &principal);

    void mnuRepGeneral_Click();

private:
    ui::Anfitrion &m_principal;
};

ComandosControl *RegistrarReportesControl(ui::Anfitrion &principal);

} // namespace norvane::control
