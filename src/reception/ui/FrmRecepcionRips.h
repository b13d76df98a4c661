#pragma once

#include "reception/Prevalidacion.h"
#include "reception/ui/VentanaRemision.h"

#include <functional>

class QProgressBar;
class QRadioButton;
class QVBoxLayout;

namespace norvane::ui {

// "Recepción de Archivos RIPS": an institution and the kind of reception
// ("Para Pre-Validar", "Por Contrato"), the look-up of its remissions, the
// control file on the medium, the pre-validation of its files and the
// registration; then the prints. States: choosing the institution and the
// kind; choosing the remission; entering a new one (access level 4 or
// more); showing a stored one; registered.
class FrmRecepcionRips : public VentanaRemision
{
    Q_OBJECT
public:
    // elegirControl lets the operator choose the control file (the import
    // chooser); it answers the path or the empty text.
    FrmRecepcionRips(const Database &db, Sesion &sesion, reporte::ControlReportes &reportes, FrmBusqueda &busqueda,
                     int nivelAcceso, std::function<QString()> elegirControl, QWidget *parent = nullptr);

    void IniciaCampos() override;
    void ValidaAcceso();
    void Consulta();
    void ConsultaRemision();
    void VerificaRemision(int tipoVerificacion);
    // The choice of the medium (the control file) and what it gives.
    void ElegirMedio();
    void cmdRevisar_Click();
    void BtnAceptar_Click() override;
    void optTipoRx_Click(int indice);
    void optTipoRips_Click(int indice);
    void btnBuscarRemCo_Click();
    void btnBuscarRemision_Click();
    // The print sequence; `orden` answers the question of the processing
    // order (contract receptions only). Loads the viewer's slots.
    bool prepararReportes(bool orden);
    void btnReporte_Click() override;

    QString codigoInstitucionBusqueda() const override;
    bool prevalidacionBusqueda() const override;
    void SetValor(const QString &codigo) override;
    void SetValorCo(const QString &codigo) override;

    QRadioButton *optTipoRx[2];
    QPushButton *btnBuscarRemCo;
    QComboBox *cmbRemision[2];
    QComboBox *cmbCodRemision[2];
    QWidget *Frame1;
    QRadioButton *optTipoRips[2];
    QLineEdit *txtVolumen;
    QLineEdit *txtCodRemCo;
    QPushButton *btnBuscarRemision;
    QComboBox *cmbMedio;
    QLabel *Label13_1;
    QLabel *Label4_4;
    QLabel *Label13_2;
    QGroupBox *frmArchivos[2];
    QProgressBar *proValida;
    QLabel *lblRegs;
    QLabel *lblVerificacion;
    QPushButton *cmdRevisar;

    const ResultadoPrevalidacion &prevalidacion() const { return m_resultado; }
    const QString &RutaArchivoCT() const { return m_rutaControl; }

protected:
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void InicializaGrillaArchivos();
    void llenarGrilla(const QList<FilaArchivo> &filas);
    QString codigo() const;
    bool contrato() const;
    void cerrarRegistro();
    void elegirDesdeBusqueda(const QString &codigo, bool correccion);

    int m_nivel;
    std::function<QString()> m_elegirControl;
    QVBoxLayout *m_etiquetas;
    QString m_rutaControl;
    QString m_reabrir;
    ResultadoPrevalidacion m_resultado;
    bool m_eligiendo = false;
};

} // namespace norvane::ui
