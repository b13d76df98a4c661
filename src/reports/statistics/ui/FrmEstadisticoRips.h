#pragma once

#include "reports/statistics/ReportesEstadistica.h"
#include "ui/EntornoReportes.h"

#include <QDialog>
#include <memory>

class QComboBox;
class QDateEdit;
class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;

namespace norvane::estadistica {

// The operator is not read.
using EntornoEstadistica = ui::EntornoReportes;

// "Estadísticos Generales de RIPS": the report kind, the period and the
// optional municipality, regional and institution. The print button hands
// the choices to the report procedures.
class FrmEstadisticoRips : public QDialog
{
    Q_OBJECT
public:
    explicit FrmEstadisticoRips(EntornoEstadistica entorno, QWidget *parent = nullptr);
    ~FrmEstadisticoRips() override;

    // The window's activation step: the entity's name and the kind list,
    // refilled with nothing chosen.
    void activar();
    // btnReporte Click.
    void imprimir();
    // The procedures' context as the print button fills it.
    ContextoEstadistica &contexto();

protected:
    void changeEvent(QEvent *e) override;

private:
    void construir();
    void cargar();
    void leerCriterios();

    EntornoEstadistica m_entorno;
    std::unique_ptr<ContextoEstadistica> m_contexto;

    QFrame *m_frame1 = nullptr;
    QGroupBox *m_fraDatos = nullptr;
    QFrame *m_fraBotones = nullptr;
    QComboBox *m_cmbTipoReporte = nullptr;
    QDateEdit *m_dtpInicio = nullptr;
    QDateEdit *m_dtpFin = nullptr;
    QComboBox *m_cmbRegional = nullptr;
    QComboBox *m_cmbMun = nullptr;
    QComboBox *m_cmbInstitucion = nullptr;
    QComboBox *m_cmbCodInstitucion = nullptr;
    QPushButton *m_btnReporte = nullptr;
    QPushButton *m_btnCancelar = nullptr;
    QLabel *m_imgLogoApp = nullptr;
};

} // namespace norvane::estadistica
