#pragma once

#include "reports/health/ContextoReporteSalud.h"
#include "reports/health/ListasSalud.h"
#include "reports/health/RegistroReportesSalud.h"
#include "ui/EntornoReportes.h"

#include <QDialog>
#include <array>
#include <memory>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace norvane {
class DbError;
}

namespace norvane::salud {

class PanelRangos;

// What the window needs of the program, and the registry of the report
// procedures the print button runs (null: every family's).
struct EntornoReportesSalud : ui::EntornoReportes
{
    const RegistroReportesSalud *registro = nullptr;
};

// "Reportes para Salud Pública": the catalogue, the period and the filters
// of the public-health reports. It holds no report logic: the print button
// fills the context and hands it to the dispatch.
class FrmReportesSalud : public QDialog
{
    Q_OBJECT
public:
    FrmReportesSalud(EntornoReportesSalud entorno, QWidget *parent = nullptr);
    ~FrmReportesSalud() override;

    // The context as the print button hands it over (filters read now).
    ContextoReporteSalud &contexto();
    ModeloRangos &rangos() { return m_rangos; }
    PanelRangos *panelRangos() const { return m_panelRangos; }

    // The catalogue choice, the user-type choice and the print button, as the
    // operator's clicks run them.
    void elegirReporte(int posicion);
    void elegirTipoUsuario(int indice);
    void imprimir();
    // The window's activation step.
    void activar();

protected:
    void changeEvent(QEvent *e) override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    void construir();
    void cargar();
    void deshabilitarParametros();
    void llenar(QComboBox *combo, const ListaFiltro &lista);
    void elegirDx(int posicion);
    void elegirDx21(int posicion);
    void elegirDx296(int posicion);
    void quitarColaDx();
    void abrirBusqueda(int indice);
    void buscar();
    void tomarResultado();
    void cancelarBusqueda();
    void mostrarPanelLista();
    void moverDx(int indice);
    void recordarCombinacion(const QString &nombre, bool tecleado);
    void cerrarLista();
    void cancelarLista();
    void abrirPanel(QFrame *panel, QFrame *sombra, bool abierto);
    void leerFiltros();
    QString titulo() const;
    void mostrarError(const DbError &e);
    void habilitarMarcos(bool habilitar);

    EntornoReportesSalud m_entorno;
    ModeloRangos m_rangos;
    std::unique_ptr<ContextoReporteSalud> m_contexto;

    QGroupBox *m_frame3 = nullptr;
    QGroupBox *m_frame4 = nullptr;
    QFrame *m_frame1 = nullptr;
    QFrame *m_fraControl = nullptr;
    QFrame *m_frmParametros = nullptr;
    QComboBox *m_cmbTipoReporte = nullptr;
    std::array<QRadioButton *, 6> m_optRips{};
    QDateEdit *m_dtpInicio = nullptr;
    QDateEdit *m_dtpFin = nullptr;
    QPushButton *m_btnRango = nullptr;
    QComboBox *m_cmbRegional = nullptr;
    QComboBox *m_cmbMun = nullptr;
    QComboBox *m_cmbDx = nullptr;
    QPushButton *m_btnAyudaDx0 = nullptr;
    QComboBox *m_cmbDx21 = nullptr;
    QComboBox *m_cmbDx296 = nullptr;
    QComboBox *m_cmbIPS = nullptr;
    QComboBox *m_cmbEAS = nullptr;
    QCheckBox *m_chkSelecionaEPS = nullptr;
    std::array<QLineEdit *, 2> m_txtEdad{};
    std::array<QRadioButton *, 3> m_optTipoEdad{};
    std::array<QRadioButton *, 3> m_optSexo{};
    QList<QLabel *> m_etiquetasEdad;
    QLabel *m_etiquetaSexo = nullptr;
    QPushButton *m_btnReporte = nullptr;
    QPushButton *m_btnCancelar = nullptr;
    ModeloLista *m_modeloDx = nullptr;
    PanelRangos *m_panelRangos = nullptr;

    // Search panel PnlDx.
    QFrame *m_pnlDx = nullptr;
    QFrame *m_sombraDx = nullptr;
    QLineEdit *m_txtBusquedaDx = nullptr;
    QListWidget *m_lstDx = nullptr;
    QPushButton *m_btnBuscar = nullptr;
    QPushButton *m_btnCancelaBuscar = nullptr;

    // Combination panel PnlDxLista.
    QFrame *m_pnlDxLista = nullptr;
    QFrame *m_sombraLista = nullptr;
    QComboBox *m_cmbCombinacion = nullptr;
    std::array<QListWidget *, 2> m_lstDxLista{};
    QPushButton *m_btnAyudaDx1 = nullptr;
    QPushButton *m_btnCerrarLista = nullptr;
    QPushButton *m_btnCancelaLista = nullptr;

    bool m_cambiando = false; // a choice made by the window's own steps
};

} // namespace norvane::salud
