#pragma once

#include "export/afiliacion/CargueExportacion.h"
#include "export/afiliacion/CriteriosExportacion.h"

#include <QDialog>
#include <functional>

class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QPushButton;

namespace norvane {
class Database;
}

namespace norvane::afiliacion::ui {

// What the criteria window takes from the main window.
struct EntornoCriterios
{
    QString municipioUso;             // the installation's municipality
    QString municipioUsuarioActual;   // the operator's, pre-selected
    QString logoEntidad;              // picture file of the authority's logo
    EntornoExportacion exportacion;
    // Status bar panel 1.
    std::function<void(const QString &)> estado;
};

// "Criterios de Exportación": the criteria of one affiliation, contract or
// public-health export, set up for the kind given; Aceptar checks them,
// asks for the file and runs the export.
class FrmPreCargueE : public QDialog
{
    Q_OBJECT
public:
    FrmPreCargueE(const Database &db, MonitorProceso &monitor, EntornoCriterios entorno, int tipoCargue,
                  QWidget *parent = nullptr);

    int tipo() const { return m_tipo; }
    // What the lists and date fields hold now.
    CriteriosExportacion criterios() const;
    // The path chosen for this export (ArchivoSeleccionado); empty when the
    // save dialog was cancelled or has not run.
    const QString &archivoSeleccionado() const { return m_archivo; }
    // The outcome of the last run.
    const CargueExportacion::Resultado &resultado() const { return m_resultado; }

    void IniciaCampos();
    void CargaMunicipios();
    void CargaARS();
    void CargaARSconContrato();
    void CargaContratos();
    void CargaAcuerdos();
    void CargaTipoPoblacion();
    void CargarAñoInformado();

    void CmbMunicipio_Click();
    void CmbARS_Click();
    void CmbContrato_Click();
    void BtnAceptar_Click();

    // The save dialog with the kind's proposed name and filters.
    QString SeleccionaArchivo(const QString &titulo, const QString &etiqueta);
    void Cargue();

protected:
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void construir();
    void mostrarFecha(bool inicial);
    // Runs a loader with the status text and hourglass; a database error is
    // shown and leaves the list as far as it got.
    void cargando(const QString &texto, const std::function<void()> &carga);
    void mostrarError(const QString &texto);
    // The ARS list and its hidden code list; the contract list is let go
    // when the ARS change under it (CargaARS).
    void llenarARS(bool soltarContrato);

    const Database &m_db;
    MonitorProceso &m_monitor;
    EntornoCriterios m_entorno;
    int m_tipo;
    QString m_archivo;
    CargueExportacion::Resultado m_resultado;
    bool m_fechaInicialElegida = false;
    bool m_fechaFinalElegida = false;

    QGroupBox *FrmParametros = nullptr;
    QLabel *Lbl1 = nullptr, *Lbl2 = nullptr, *Lbl3 = nullptr, *Lbl4 = nullptr, *Lbl5 = nullptr;
    QComboBox *CmbMunicipio = nullptr;
    QComboBox *CmbARS = nullptr, *CmbPeriodo = nullptr, *cmbPeriodoInformado = nullptr, *CmbCodARS = nullptr;
    QComboBox *CmbContrato = nullptr, *cmbAñoInformado = nullptr, *CmbStickerCto = nullptr, *CmbFechaCto = nullptr;
    QComboBox *CmbInicio = nullptr, *CmbFin = nullptr;
    QDateEdit *DtpInicio = nullptr, *DtpFin = nullptr;
    QLabel *LblPeriodo = nullptr;
    QLabel *ImgLogoApp = nullptr;
    QPushButton *BtnAceptar = nullptr, *BtnCancelar = nullptr;
};

} // namespace norvane::afiliacion::ui
