#pragma once

#include <QObject>

namespace norvane::ui {

class Anfitrion;

// The command of Contratación > Instituciones Prestadoras (mnuContIPS): the
// institution window, with the help of the contract windows while it is open.
class ComandosInstituciones : public QObject
{
    Q_OBJECT
public:
    explicit ComandosInstituciones(Anfitrion &principal) : m_principal(principal) {}

    void mnuContIPS_Click();

private:
    Anfitrion &m_principal;
};

// Connects the command to the main window's menu entry; the object lives as
// long as the window.
ComandosInstituciones *RegistrarInstituciones(Anfitrion &principal);

} // namespace norvane::ui
