#pragma once

#include "contracts/Portafolio.h"

#include <QDialog>
#include <QList>
#include <functional>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableView;

namespace norvane {
class Database;
struct Sesion;
}

namespace norvane::ui {

class ModeloCatalogo;

// "Definición de Portafolio de Servicios": the procedures of the CUPS, SOAT
// and ISS catalogues one contract covers, with the discount agreed on each
// and the agreed value. The operator picks an institution with contracts,
// then a contract; above level 1 rows can be marked and discounts typed.
class FrmPortafolioDeServicios : public QDialog
{
    Q_OBJECT
public:
    FrmPortafolioDeServicios(const Database &db, Sesion &sesion, int nivelAcceso,
                             std::function<void(const QString &)> estado = {}, QWidget *parent = nullptr);
    ~FrmPortafolioDeServicios() override;

    void CargarIps();
    void CargaProcedimientos();
    void IniciaCampos();
    void IniciaGrilla();
    void Consulta();
    void CargaContrato();
    void Carga_Val_y_Disp();
    void ConsultaPortafolio();
    void ValidaAcceso();
    bool CheckErrors();
    void Registra();

    void BtnAceptar_Click();
    void BtnCancelar_Click();
    void cmdTarifa_Click();
    void cmbIPS_Click();
    void grilla_Click(QTableView *grilla);
    void grilla_DblClick(QTableView *grilla);

    bool InstitucionElegida = false;

    QList<QComboBox *> cmbIPS; // (0) names, (1) hidden codes
    QComboBox *CboNumContrato;
    QLineEdit *mskValorPago;
    QLineEdit *MaskEdBox1;
    QPushButton *cmdTarifa;
    QLabel *lblContratadas;
    QTableView *grdCups;
    QTableView *grdSoat;
    QTableView *grdISS;
    QLineEdit *txtCantidad;
    QPlainTextEdit *txtDescripcion;
    QFrame *Frame1;
    QLabel *ImgLogoApp;
    QPushButton *BtnAceptar;
    QPushButton *BtnCancelar;

    contratos::Portafolio &portafolio() { return m_portafolio; }
    ModeloCatalogo *modelo(contratos::Tarifa t) const { return m_modelos[int(t)]; }
    // The grid on show.
    QTableView *grillaVisible() const;

protected:
    void showEvent(QShowEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void estado(const QString &texto);
    void mostrarGrilla(contratos::Tarifa t);
    void descuentoEscrito();
    QTableView *grilla(contratos::Tarifa t) const;
    contratos::Tarifa tarifaDe(const QTableView *g) const;

    const Database &m_db;
    Sesion &m_sesion;
    int m_nivel;
    std::function<void(const QString &)> m_estado;
    contratos::Portafolio m_portafolio;
    ModeloCatalogo *m_modelos[contratos::kTarifas] = {};
    bool m_iniciada = false;
};

} // namespace norvane::ui
