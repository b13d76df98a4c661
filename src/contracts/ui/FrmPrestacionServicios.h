#pragma once

#include "contracts/ListasContrato.h"

#include <QDate>
#include <QDialog>
#include <QList>
#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTableWidget;

namespace norvane {
class Database;
struct Sesion;
namespace reporte {
class ControlReportes;
}
}

namespace norvane::ui {

// "Contratación Prestación de Servicios": the service contracts of provider
// institutions. The operator chooses a municipality, an institution and one
// of its contracts (or types a new number), edits the contract on five tabs
// and saves, deletes or prints it. The contract's fields are read into a
// contratos::Contrato for the checks and the save; amounts are kept as
// numbers and only shown in the es_CO format.
class FrmPrestacionServicios : public QDialog
{
    Q_OBJECT
public:
    FrmPrestacionServicios(const Database &db, Sesion &sesion, int nivelAcceso,
                           std::function<void(const QString &)> estado = {}, QWidget *parent = nullptr);
    ~FrmPrestacionServicios() override;

    // Query and save.
    void IniciaCampos();
    void ConsultaIPS();
    void Consulta();
    bool CheckErrors();
    void Registra();
    void ImprimeContrato();

    // Commands.
    void BtnAceptar_Click();
    void BtnCancelar_Click();
    void BtnEliminar_Click();
    void btnReporte_Click();
    void cmdMueveServicio_Click(int indice);
    void chkUnionTemporal_Click();
    void GrdModificaciones_Click();
    void grdRubro_Click();
    void mnuInsertar_Click();
    void mnuEliminar_Click();

    // The contract as the window shows it.
    contratos::Contrato contratoDeVentana() const;
    // The duration, payments and cap, in that order, from the fields.
    void Recalcular();

    bool ContratoNuevo = false;
    bool AccesoValidado = false;
    QDate FechaActual;
    QString ArchivoReporte, TituloReporte, SeleccionReporte;

    QComboBox *CmbMunicipios;
    QList<QComboBox *> cmbIPS; // (0) "<site>-<name>", (1) codes
    QPushButton *cmdBusqueda;
    QFrame *PnlConsulta;
    QLineEdit *txtFiltroNombre;
    QLineEdit *txtFiltroCodigo;
    QPushButton *cmdFiltro;
    QComboBox *CboNumContrato;
    QComboBox *cmbInterventor;
    QTabWidget *TabContrato;
    QTabWidget *tabContrato1;
    QDateEdit *dtpFechaSuscripcion;
    QDateEdit *dtpInicio;
    QDateEdit *dtpFin;
    QDateEdit *dtpFechaLiq;
    QComboBox *CmbFechaLiq;
    QLineEdit *txtDuracion;
    QLineEdit *txtDurac;
    QLineEdit *txtNroPagos;
    QTableWidget *grdRubro;
    QLineEdit *mskValorFuente;
    QLabel *LblTotalContrato;
    QComboBox *cmbTope;
    QLineEdit *txtPorcentajeTope;
    QLineEdit *txtPorcentajeFacturacion;
    QLabel *txtTope;
    QLineEdit *txtPorcentajeAnticipo;
    QLineEdit *txtValorAnticipo;
    QList<QCheckBox *> chkTipoContra;
    QPlainTextEdit *txtObjeto;
    QPushButton *btnObjeto;
    QFrame *SSPConsulta;
    QComboBox *cmbObjetoTipo;
    QPlainTextEdit *txtObjetoDefinicion;
    QPushButton *btnAceptarObjeto;
    QPushButton *btnCancelarObjeto;
    QPlainTextEdit *txtFormaPago;
    QList<QListWidget *> lstClausula;
    QList<QPushButton *> cmdMueveServicio;
    QPlainTextEdit *TxtObservaciones;
    QTableWidget *GrdModificaciones;
    QDateEdit *dtpFecha;
    QLineEdit *txtNumero;
    QLineEdit *txtValor;
    QPlainTextEdit *txtTexto;
    QMenu *mnuModificacion;
    QTableWidget *grdMovimiento;
    QTableWidget *grdRadicados;
    QLineEdit *txtDisponible;
    QLineEdit *txtValorRadi;
    QList<QRadioButton *> optRedPrestadora;
    QCheckBox *chkUnionTemporal;
    QList<QComboBox *> cmbIPSUT;
    QList<QComboBox *> cmbCodIPSUT;
    QList<QRadioButton *> optRedUT1;
    QList<QRadioButton *> optRedUT2;
    QFrame *FraControl;
    QLabel *Image1;
    QPushButton *btnReporte;
    QPushButton *BtnEliminar;
    QPushButton *BtnAceptar;
    QPushButton *BtnCancelar;

    // The report slots the print uses (created on the first print).
    reporte::ControlReportes &reportes();
    // Where the print goes: the viewer by default; tests take the document.
    void fijarVisor(std::function<void(reporte::ControlReportes &)> visor) { m_visor = std::move(visor); }

protected:
    void showEvent(QShowEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void construir();
    void estado(const QString &texto);
    void Cargar();
    void CargaInterventor();
    void CargaClausulas();
    void CargarObjetos();
    void CargarInstituciones();
    void IniciarGrillaRubro();
    void InicializaGrillaModificacion();
    void InicializaGrillaMovimiento();
    void InicializaGrillaRadicados();
    void ValidaAcceso();
    void TraerContrato();
    void mostrar(const contratos::Contrato &c);
    void aplicarBloqueoFechas();
    void marcar();
    void fechaCambiada(int cual);
    void montoFuenteEscrito();
    void valorAnticipoDejado();
    void porcentajeDejado(QLineEdit *campo);
    void celdaModificacion(int fila, int columna);
    void celdaFuente(int fila, int columna);
    QString codigoInstitucion() const;
    double totalFuentes(bool conEditor) const;
    void mostrarTope(double tope);

    const Database &m_db;
    Sesion &m_sesion;
    int m_nivel;
    std::function<void(const QString &)> m_estado;
    std::function<void(reporte::ControlReportes &)> m_visor;
    std::unique_ptr<reporte::ControlReportes> m_reportes;
    QList<contratos::EntradaCatalogo> m_clausulas;
    std::optional<double> m_valorGuardado;
    QVariant m_marcaAnticipo;
    double m_valorAnticipo = 0;
    double m_valorTope = 0;
    bool m_sinLiquidacion = true;
    bool m_fuentesEditadas = false;
    bool m_cargando = false;
    bool m_iniciada = false;
};

} // namespace norvane::ui
