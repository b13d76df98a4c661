#pragma once

#include "reception/ui/FrmBusqueda.h"

#include <QDialog>

class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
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

class SelectorIps;

// "Certificacion Cargue de Archivos RIPS": an institution's processed
// remissions, one of them with its reception data and, per submitted file,
// the records read at reception and inserted and rejected by the load; it
// prints the certificate letter and the load certificate. It only reads.
//
// States: choose an institution; choose a remission (after "Consulta
// Correcta"); remission on show. Cancel steps back one state at a time
// (first emptying the remission code when it holds one) and closes the
// window from the first.
class FrmDevolucionRips : public QDialog, public ReceptorBusqueda
{
    Q_OBJECT
public:
    FrmDevolucionRips(const Database &db, Sesion &sesion, reporte::ControlReportes &reportes, FrmBusqueda &busqueda,
                      QWidget *parent = nullptr);

    void IniciaCampos();
    void InicializaGrillaArchivos();
    void Consulta();
    void ConsultaRemision();
    void BtnAceptar_Click();
    void BtnCancelar_Click();
    void btnBuscar_Click();
    // Loads the letter and the certificate into the viewer's slots.
    void prepararReportes();
    void btnReporte_Click();

    // The search dialog's choice (mode "1").
    QString codigoInstitucionBusqueda() const override;
    void SetValor(const QString &codigo) override;
    void SetValor2(int indice) override;
    void SetValores(const ValoresCertificado &valores) override;

    QComboBox *cmbIPS[2];
    QComboBox *cmbRemision;
    QComboBox *cmbCodRemision;
    QWidget *frmDatos;
    QLineEdit *txtCodRemision;
    QPushButton *btnBuscar;
    QDateEdit *dtpFechaRecep;
    QDateEdit *dtpFechaRemision;
    QDateEdit *dtpFechaReporte;
    QLineEdit *txtRemision;
    QDateEdit *dtpFechaProc;
    QLineEdit *txtResponsable;
    QLineEdit *txtTelefono;
    QGroupBox *frmArchivos;
    QTableWidget *grdArchivos;
    QPushButton *btnReporte;
    QPushButton *BtnAceptar;
    QPushButton *BtnCancelar;
    QLabel *ImgLogoApp;
    SelectorIps *selector() const { return m_selector; }

protected:
    void showEvent(QShowEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    ValoresCertificado valores() const;

    const Database &m_db;
    Sesion &m_sesion;
    reporte::ControlReportes &m_reportes;
    FrmBusqueda &m_busqueda;
    SelectorIps *m_selector;
    QString m_remisionMostrada; // the key of the remission on show
};

} // namespace ui
} // namespace norvane
