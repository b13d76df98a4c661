#pragma once

#include <QDialog>

class QComboBox;
class QLabel;
class QPushButton;

namespace norvane {

class Database;
struct Sesion;

namespace reporte {
class ControlReportes;
}

namespace ui {

class CajaFecha;
class SelectorIps;

// "Control de Entrega de Archivos RIPS": the deliveries of a range of report
// months, for one institution or all, and the invoice-control letter of the
// deliveries received in it. Mode 999 (general RIPS) prints the reported
// deliveries; any other mode (contracted RIPS) also the months not reported.
class FrmMovimientoRips : public QDialog
{
    Q_OBJECT
public:
    FrmMovimientoRips(const Database &db, Sesion &sesion, reporte::ControlReportes &reportes, int modo,
                      QWidget *parent = nullptr);

    int modo() const { return m_modo; }
    void IniciaCampos();
    // Builds the reports into the viewer's slots; true when they are ready
    // to be shown (btnReporte shows them).
    bool prepararReportes();
    void btnReporte_Click();
    void BtnCancelar_Click();

    QComboBox *cmbIPS[2];
    CajaFecha *dtpFechaReporte[2];
    QPushButton *btnReporte;
    QPushButton *BtnCancelar;
    QLabel *ImgLogoApp;
    SelectorIps *selector() const { return m_selector; }

protected:
    // Each opening, and each return from the viewer, starts clean.
    void showEvent(QShowEvent *e) override;

private:
    const Database &m_db;
    Sesion &m_sesion;
    reporte::ControlReportes &m_reportes;
    int m_modo;
    SelectorIps *m_selector;
};

} // namespace ui
} // namespace norvane
