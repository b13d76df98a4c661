#pragma once

#include "reports/statistics/FormularioAlarmas.h"

#include <QDialog>
#include <QPixmap>
#include <array>
#include <functional>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;
class QTabWidget;
class QTableWidget;

namespace norvane {
class Database;
class InterfazMensajes;
struct Sesion;
namespace reporte {
class ControlReportes;
}
} // namespace norvane

namespace norvane::estadistica {

struct EntornoAlarmas
{
    const Database &db;
    reporte::ControlReportes &control;
    InterfazMensajes &mensajes;
    Sesion &sesion;               // operator and the editing flags
    QPixmap logoEntidad;
    std::function<void(reporte::ControlReportes &)> mostrarVisor;
    std::function<void(const QString &)> estado;
};

// "Listados de Alarmas": one institution, month, year and alarm type; the
// rules' records in one grid per alarm kind, and the print of the grid on
// display. The rules and the print are plain functions (ReglasAlarma.h,
// FormularioAlarmas.h); the window only holds the modes and the grids.
class FrmAlarmas : public QDialog
{
    Q_OBJECT
public:
    explicit FrmAlarmas(EntornoAlarmas entorno, QWidget *parent = nullptr);
    ~FrmAlarmas() override;

    // Query mode (the criteria are open) or result mode.
    bool modoConsulta() const;
    // The records a grid shows (its rows after the header), as the print writes them.
    const QList<FilaAlarma> &filas(int grilla) const { return m_filas.at(grilla); }

    void Consulta();
    void IniciaCampos();
    void InicializaGrillas();
    void BtnAceptar_Click();
    void BtnCancelar_Click();
    void btnReporte_Click();

    void done(int r) override;

private:
    void construir();
    void CargaInstituciones();
    void llenarGrilla(int g, const QList<FilaAlarma> &filas);
    void tabClick();
    void cambioBarra(int valor);
    void cambioTexto(const QString &texto);
    void estado(const QString &texto);

    EntornoAlarmas m_entorno;
    std::array<QList<FilaAlarma>, kGrillasAlarma> m_filas;
    bool m_cerrado = false;

    QGroupBox *m_fraConsulta = nullptr;
    QComboBox *m_cmbInstitucion = nullptr;
    QComboBox *m_cmbCodInstitucion = nullptr;
    QComboBox *m_cmbMes = nullptr;
    QLineEdit *m_txtAnio = nullptr;
    QScrollBar *m_scrAnio = nullptr;
    QComboBox *m_cmbTipoAlarma = nullptr;
    QGroupBox *m_fraDatos = nullptr;
    QTabWidget *m_tabDatos = nullptr;
    std::array<QTableWidget *, kGrillasAlarma> m_grillas{};
    QPushButton *m_btnReporte = nullptr;
    QPushButton *m_btnAceptar = nullptr;
    QPushButton *m_btnCancelar = nullptr;
    QLabel *m_imgLogoApp = nullptr;
};

} // namespace norvane::estadistica
