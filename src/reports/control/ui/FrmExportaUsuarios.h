#pragma once

#include "reports/control/ContextoControl.h"
#include "reports/health/RangosEdad.h"
#include "ui/EntornoReportes.h"

#include <QDialog>
#include <memory>

class QComboBox;
class QDateEdit;
class QFrame;
class QLabel;
class QPushButton;
class QRadioButton;

namespace norvane::salud {
class PanelRangos;
}

namespace norvane::control {

using EntornoReportesControl = ui::EntornoReportes;

// "Reportes Control Vinculados" (frmExportaUsuarios): opening it runs the
// identification of linked users and fills the criteria lists; Imprimir
// hands the chosen report, period and criteria to its builder.
class FrmExportaUsuarios : public QDialog
{
    Q_OBJECT
public:
    explicit FrmExportaUsuarios(EntornoReportesControl entorno, QWidget *parent = nullptr);
    ~FrmExportaUsuarios() override;

    // The report list's choice and the print button, as the operator's
    // clicks run them.
    void elegirReporte(int indice);
    void imprimir();
    // The window's activation: an empty age grid gets "Grupo Estandar".
    void activar();

    ContextoControl &contexto();
    salud::ModeloRangos &rangos() { return m_rangos; }
    salud::PanelRangos *panelRangos() const { return m_panelRangos; }

protected:
    void changeEvent(QEvent *e) override;

private:
    void construir();
    void cargar();
    void habilitarMarcos(bool habilitar);

    EntornoReportesControl m_entorno;
    salud::ModeloRangos m_rangos;
    std::unique_ptr<ContextoControl> m_contexto;

    QFrame *m_frame1 = nullptr;
    QFrame *m_fraDatos = nullptr;
    QFrame *m_fraBotones = nullptr;
    QComboBox *m_cmbTipoReporte = nullptr;
    QDateEdit *m_dtpInicio = nullptr;
    QDateEdit *m_dtpFin = nullptr;
    QPushButton *m_btnRango = nullptr;
    QComboBox *m_cmbRegional = nullptr;
    QComboBox *m_cmbMun = nullptr;
    QComboBox *m_cmbInstitucion = nullptr;
    QComboBox *m_cmbCodInstitucion = nullptr;
    QRadioButton *m_optTipoRips[2] = {nullptr, nullptr};
    QPushButton *m_btnReporte = nullptr;
    QPushButton *m_btnCancelar = nullptr;
    QLabel *m_imgLogoApp = nullptr;
    salud::PanelRangos *m_panelRangos = nullptr;
};

} // namespace norvane::control
