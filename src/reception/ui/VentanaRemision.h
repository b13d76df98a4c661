#pragma once

#include "reception/ui/FrmBusqueda.h"

#include <QDialog>

class QComboBox;
class QGroupBox;
class QLabel;
class QLayout;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QWidget;

namespace norvane {

class Database;
struct Sesion;

namespace reporte {
class ControlReportes;
}

namespace ui {

class CajaFecha;
class SelectorIps;

// What the reception and certificate windows have in common: the connection,
// session, viewer slots and search dialog they work with; the institution
// pair, the remission's fields, the file grid, the command buttons and the
// logo; and the cancel step.
class VentanaRemision : public QDialog, public ReceptorBusqueda
{
    Q_OBJECT
public:
    virtual void IniciaCampos() = 0;
    virtual void BtnAceptar_Click() = 0;
    virtual void btnReporte_Click() = 0;
    // Steps back one state (emptying the remission code) while an
    // institution is chosen; closes the window from the first state.
    void BtnCancelar_Click();

    QComboBox *cmbIPS[2];
    QWidget *frmDatos;
    QLineEdit *txtCodRemision;
    CajaFecha *dtpFechaRecep;
    CajaFecha *dtpFechaRemision;
    CajaFecha *dtpFechaReporte;
    QLineEdit *txtRemision;
    QLineEdit *txtResponsable;
    QLineEdit *txtTelefono;
    QTableWidget *grdArchivos;
    QPushButton *btnReporte;
    QPushButton *BtnAceptar;
    QPushButton *BtnCancelar;
    QLabel *ImgLogoApp;
    SelectorIps *selector() const { return m_selector; }

protected:
    VentanaRemision(const Database &db, Sesion &sesion, reporte::ControlReportes &reportes,
                    FrmBusqueda &busqueda, QWidget *parent);

    // The read-only file grid inside its frame.
    void crearGrillaArchivos(QGroupBox *marco);
    // btnReporte, BtnAceptar, BtnCancelar and the entity's logo.
    void crearBotones();
    // The fields on the left; on the right the buttons (after the window's
    // own first one, when it has one) over the logo.
    void disponer(QLayout *campos, QPushButton *primero = nullptr);
    // The institution picker over cmbIPS; Enter accepts while consulting.
    void crearSelector();
    // Wires the command buttons, fills the institutions, starts clean.
    void iniciar();

    const Database &m_db;
    Sesion &m_sesion;
    reporte::ControlReportes &m_reportes;
    FrmBusqueda &m_busqueda;
    SelectorIps *m_selector = nullptr;
};

} // namespace ui
} // namespace norvane
