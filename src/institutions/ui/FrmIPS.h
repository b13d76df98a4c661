#pragma once

#include "institutions/DatosInstitucion.h"
#include "institutions/OfertaInstitucion.h"

#include <QDialog>
#include <array>
#include <functional>
#include <memory>

class QButtonGroup;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListView;
class QMenu;
class QAction;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTableView;
class QToolButton;

namespace norvane {
class Database;
struct Sesion;
namespace reporte {
class ControlReportes;
}
} // namespace norvane

namespace norvane::ui {

// What the institution window takes from the main window.
struct EntornoIPS
{
    Database *db = nullptr;
    Sesion *sesion = nullptr;
    std::function<void(const QString &)> estado; // status bar, first panel
    QString logoEntidad;
    // Shows the report viewer (default: modally over the window).
    std::function<void(reporte::ControlReportes &, QWidget *)> mostrarReportes;
};

// "Administración de IPS" (FrmIPS): find an institution by municipality and
// name, create or edit it with its phones, timetables, services with their
// procedures and specialist timetables, medicines and beds, delete it, and
// print its resources report. The window holds the controls and their
// stages; the record and its offering are kept, checked, saved and deleted
// by the classes of src/institutions.
class FrmIPS : public QDialog
{
    Q_OBJECT
public:
    explicit FrmIPS(EntornoIPS entorno, QWidget *parent = nullptr);
    ~FrmIPS() override;

    // The stages and buttons.
    void Consultar();
    void CambiarEstado();
    void LimpiarForma();
    void ConsultaIPS();
    void Deshabilitar(bool estado);
    void BtnAceptar_Click();
    void BtnCancelar_Click();
    void BtnEliminar_Click();
    void BtnReporte_Click();
    void cmdBusqueda_Click();
    void cmdFiltro_Click();
    void TabIPS_Click(int pestana);
    void LstAsignadosServ_Click();
    void LstServicios_Click();
    void GrdServicios_Click(const QModelIndex &celda);
    void Resolucion(const QString &codigo);
    void CmbMunicipios_Click();
    void OptLugar_Click(int tipo);
    void CmbTelefonos_LostFocus();
    void BtnEliminarTel_Click();
    void LstServicioCamaP_Click(int fila);
    void TxtCamasN_Change();

    // The data on the window, as the save takes it.
    instituciones::DatosInstitucion leerDatos() const;
    instituciones::OfertaInstitucion &oferta() { return *m_oferta; }
    reporte::ControlReportes &reportes();

    bool EnConsulta = true;
    bool LimpiandoForma = false;
    bool Registrando = false;
    bool CatalogosCargados = false;

    // Controls, by the names of the original form.
    QComboBox *CmbMunicipios, *CmbInstitucion, *cmbCodInst, *CmbTipoInstitucion, *CmbVereda, *CmbTelefonos;
    QToolButton *cmdBusqueda, *cmdFiltro;
    QLineEdit *txtCodVerif, *txtNombreInstitucion, *TxtCodigoI, *txtNit, *txtRadiofrecuencia, *txtDireccion,
        *txtGerente, *TxtCamasN, *TxtCeldas, *txtFiltroNombre, *txtFiltroCodigo, *TxtSombraConsulta;
    std::array<QLineEdit *, 7> txtRecurso;
    QPlainTextEdit *txtExterna, *txtCuraciones, *txtVacunas, *txtUrgencias, *txtEspecialistas;
    QTabWidget *TabIPS, *TabCupsSoat;
    QGroupBox *frmLugar, *frmGeneral, *frmNivel, *frmNaturaleza, *frmAmbulancia, *frmRecurso, *frmConsultaGrupo;
    QRadioButton *OptL1, *OptL2, *OptL3;
    std::array<QRadioButton *, 4> OptNivel;
    std::array<QRadioButton *, 2> OptNaturaleza;
    std::array<QRadioButton *, 3> OptLinea;
    QPushButton *BtnEliminarTel, *BtnAdicTodos, *BtnAdic, *BtnElim, *BtnElimTodos, *BtnAdicTodosC, *BtnAdicC,
        *BtnElimC, *BtnElimTodosC, *BtnAdicTodosM, *BtnAdicM, *BtnElimM, *BtnElimTodosM, *BtnAdicTodoCama,
        *BtnAdicCama, *BtnElimCama, *BtnElimTodoCama, *BtnReporte, *BtnEliminar, *BtnAceptar, *BtnCancelar;
    QListView *LstServicios, *LstAsignadosServ, *lstCups, *LstAsignadosCups, *lstSoat, *lstAsignadosSoat,
        *LstMedicamentos, *LstAsignadosMedic, *LstServicioCama, *LstServicioCamaP, *LstServicioCamaN;
    QLabel *lblservicio, *lblcupdisponible, *lblcupasignado, *lblsoatdisponible, *lblsoatasignado, *Image1;
    QTableView *GrdServicios;
    QFrame *FraControl, *PnlConsulta, *PnlMensaje;
    QMenu *MnuHoras;
    QAction *MnuHora, *MnuMediaHora, *MnuTercioHora, *MnuCuartoHora;

protected:
    void closeEvent(QCloseEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void construir();
    void conectar();
    void CargarListasIniciales();
    void CargarTipoInstitucion();
    void cargarInstitucion(int posicion);
    void nuevaInstitucion(const QString &nombre);
    void finConsulta();
    void Registrar();
    void mostrarDatos(const instituciones::DatosInstitucion &d);
    void mostrarHorario();
    void habilitarProcedimientos();
    void marcar();
    void estado(const QString &texto);
    int seleccion(const QListView *lista) const;
    void seleccionar(QListView *lista, int fila);
    QString codigoSeleccionado() const;
    bool nueva() const;

    EntornoIPS m_entorno;
    const Database &m_db;
    std::unique_ptr<instituciones::OfertaInstitucion> m_oferta;
    std::unique_ptr<instituciones::HorarioServicio> m_horarioVacio;
    std::unique_ptr<reporte::ControlReportes> m_reportes;
    QButtonGroup *m_nivel, *m_naturaleza, *m_linea, *m_lugar;
    bool m_cargando = false;
};

} // namespace norvane::ui
