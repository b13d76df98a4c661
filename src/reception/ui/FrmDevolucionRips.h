#pragma once

#include "reception/ui/VentanaRemision.h"

namespace norvane::ui {

// "Certificación Cargue de Archivos RIPS": an institution's processed
// remissions, one of them with its reception data and, per submitted file,
// the records read at reception and inserted and rejected by the load; it
// prints the certificate letter and the load certificate. It only reads.
//
// States: choose an institution; choose a remission (after "Consulta
// Correcta"); remission on show. Cancel steps back one state at a time
// (first emptying the remission code when it holds one) and closes the
// window from the first.
class FrmDevolucionRips : public VentanaRemision
{
    Q_OBJECT
public:
    FrmDevolucionRips(const Database &db, Sesion &sesion, reporte::ControlReportes &reportes, FrmBusqueda &busqueda,
                      QWidget *parent = nullptr);

    void IniciaCampos() override;
    void InicializaGrillaArchivos();
    void Consulta();
    void ConsultaRemision();
    void BtnAceptar_Click() override;
    void btnBuscar_Click();
    // Loads the letter and the certificate into the viewer's slots.
    void prepararReportes();
    void btnReporte_Click() override;

    // The search dialog's choice (mode "1").
    QString codigoInstitucionBusqueda() const override;
    void SetValor(const QString &codigo) override;
    void SetValor2(int indice) override;
    void SetValores(const ValoresCertificado &valores) override;

    QComboBox *cmbRemision;
    QComboBox *cmbCodRemision;
    QPushButton *btnBuscar;
    CajaFecha *dtpFechaProc;
    QGroupBox *frmArchivos;

protected:
    void showEvent(QShowEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    ValoresCertificado valores() const;
    QString codigoSede() const;

    QString m_remisionMostrada; // the key of the remission on show
};

} // namespace norvane::ui
