#pragma once

#include "export/ExportacionRips.h"

#include <QDate>
#include <QDialog>
#include <array>
#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace norvane {

class Database;
class MonitorProceso;
struct Sesion;

namespace ui {

// The dialog "Criterios Para Exportación de RIPS a MinSalud": the files, the
// period, a municipality or an institution, a user type, the code width and
// the origin; its accept button checks the choices and runs the export.
class FrmExportaRIPS : public QDialog
{
    Q_OBJECT
public:
    FrmExportaRIPS(const Database &db, MonitorProceso &monitor, const Sesion &sesion,
                   std::function<void(const QString &)> estado, QWidget *parent = nullptr);
    ~FrmExportaRIPS() override;

    void BtnAceptar_Click();
    void BtnCancelar_Click();

    // The workstation's date of the run (tests put their own).
    void fijarReloj(std::function<QDate()> hoy) { m_hoy = std::move(hoy); }
    const ResultadoExportacion &resultado() const { return m_resultado; }

    QLabel *ImgLogoApp;
    QListWidget *lstArchivos;
    QDateEdit *dtpInicio;
    QDateEdit *dtpFin;
    QComboBox *cmbMunicipio;
    QComboBox *cmbInstitucion;
    QComboBox *cmbCodInstitucion;
    QComboBox *cmbUsuario;
    QCheckBox *chkDigitosInstitucion;
    std::array<QRadioButton *, 4> optTipoRips;
    QPushButton *BtnAceptar;
    QPushButton *BtnCancelar;

private:
    void CargaInstituciones();
    void CargaMunicipios();
    void CargaUsuario();
    // Typed text of an editable list must name one of its entries.
    bool resolverTexto(QComboBox *combo, const QString &mensaje);
    std::optional<OrigenExportacion> origen() const;
    void cargando(const QString &texto, QComboBox *combo);
    void listo(QComboBox *combo);

    const Database &m_db;
    const Sesion &m_sesion;
    std::function<void(const QString &)> m_estado;
    std::function<QDate()> m_hoy;
    std::unique_ptr<ExportacionRips> m_exportacion;
    ResultadoExportacion m_resultado;
};

} // namespace ui
} // namespace norvane
