#pragma once

#include <QObject>
#include <memory>

namespace norvane::ui {

class Anfitrion;
class FrmBusqueda;

// The reception's commands under "A&dministración": "Recepción de Rips"
// (mnuAdmRec, data entry from access level 4), "Certificado Cargue"
// (mnuAdmDev) and "Control de Recepciones" > "Rips Generales" (mnuAdmMov1,
// mode 999) and "Rips de Contratos" (mnuAdmMov2, mode 998). The search dialog
// they share lives as long as this object.
class ComandosRecepcion : public QObject
{
    Q_OBJECT
public:
    explicit ComandosRecepcion(Anfitrion &principal);
    ~ComandosRecepcion() override;

    void mnuAdmRec_Click();
    void mnuAdmDev_Click();
    void mnuAdmMov1_Click() { movimiento(999); }
    void mnuAdmMov2_Click() { movimiento(998); }

    FrmBusqueda &busqueda();

private:
    void movimiento(int modo);

    Anfitrion &m_principal;
    std::unique_ptr<FrmBusqueda> m_busqueda;
};

// Connects the reception's commands to the main window's menu entries.
ComandosRecepcion *RegistrarRecepcion(Anfitrion &principal);

} // namespace norvane::ui
