#pragma once

#include <QDialog>
#include <QString>
#include <array>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

namespace norvane::reporte {
class ControlReportes;
}

namespace norvane::ui {

class VisorReporte;

// The report viewer window: one page viewer per slot and, when more than one
// report is loaded, one button per report at the top right. The report
// procedures fill the slots through CargarReporteEnVisor and then show this
// window modally (MostrarReportes). Closing it releases the five reports.
class FrmControlReportes : public QDialog
{
    Q_OBJECT
public:
    explicit FrmControlReportes(reporte::ControlReportes &control, QWidget *parent = nullptr);
    ~FrmControlReportes() override;

    // 1 centres and shows the printing box and its shadow, 2 hides both.
    void Mostrar_Cuadro(int caso);
    // Hides the viewers and lays the buttons out from the right.
    void OcultarVisores();
    // What a click on btnReporte1(indice) does: shows that slot's report.
    void btnReporte1_Click(int indice);

    QFrame *pnlCuadro;
    QLabel *Label1;
    QLineEdit *txtSombra;
    std::array<QPushButton *, 5> btnReporte1;
    std::array<VisorReporte *, 5> crvReporte; // crvReporte, crvReporte1 .. crvReporte4

protected:
    void resizeEvent(QResizeEvent *e) override;

private:
    reporte::ControlReportes &m_control;
    // What the server answered when a report of the window failed.
    QString m_fallaServidor;
};

// Shows the viewer window modally over parent, for the slots the launcher
// filled; not after the server failed the launch (ControlReportes::fallaServidor).
void MostrarReportes(reporte::ControlReportes &control, QWidget *parent = nullptr);

} // namespace norvane::ui
