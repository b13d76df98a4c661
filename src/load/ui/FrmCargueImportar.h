#pragma once

#include "load/checks/LoadVariant.h"
#include "load/storage/ListadoRechazos.h"

#include <QDialog>
#include <QPointer>
#include <array>
#include <functional>
#include <memory>

class QFrame;
class QLabel;
class QPushButton;
class QTabWidget;
class QTableView;

namespace norvane {

class CargueRips;
class Database;
class GrillaRechazos;
struct Sesion;

namespace reporte {
class ControlReportes;
}

namespace ui {

class FrmImportacion;
class ModeloGrilla;
class VentanasProceso;

// What the load window takes from the program around it.
struct EntornoCargue
{
    const Database *db = nullptr;
    // The step and process windows: the run's monitor.
    VentanasProceso *ventanas = nullptr;
    // Operator, server date and settings of the session.
    const Sesion *sesion = nullptr;
    // The main window's load flags: the window reads both and clears the
    // mass flag when it closes.
    bool *CargueRipsMasivo = nullptr;
    bool CargueRipsConsolidado = false;
    // The main window's status bar, first panel.
    std::function<void(const QString &)> estado;
    // Called with true before the run and false after it, so that the main
    // window takes no other command while the run lets events through.
    std::function<void(bool)> ocupado;
};

// The load parameters the menu command set before opening the window.
struct ParametrosVentanaCargue
{
    int TipoCargue = 1;
    QString TipoRipsCargue = QStringLiteral("G");
    // The control file of a run of one control file.
    QString ArchivoSeleccionado;
    // The load's policy; the variants' windows set their own.
    LoadVariant variante = LoadVariant::General();
    bool CargueConRemision = false;
};

// The name and caption a variant's window gives the shared face.
struct CaraCargue
{
    QString nombre = QStringLiteral("FrmCargueImportar");
    QString titulo = QStringLiteral("Registros Rechazados en Importación");
};

// "Registros Rechazados en Importación" (FrmCargueImportar): the window of a
// RIPS load. Opening it runs the whole load (Form_Load) before it is shown:
// the run driver reads one control file or the whole mass-load list while
// the step and process windows show its progress and take the cancel. After
// a run of one control file the window shows the rejections in two panes
// (the control file's, and one tab per data file) and prints their
// listings; after a mass run, whose rejections went to the .Err reports, it
// closes at once.
//
// The run stays on the interface thread: the driver calls the monitor's
// cederInterfaz() after every line it reads, which lets the cancel click
// in. The main window takes no other command meanwhile (EntornoCargue::ocupado).
class FrmCargueImportar : public QDialog
{
    Q_OBJECT
public:
    static constexpr int kPestanas = 10;

    FrmCargueImportar(EntornoCargue entorno, ParametrosVentanaCargue parametros, QWidget *parent = nullptr,
                      const CaraCargue &cara = {});
    ~FrmCargueImportar() override;

    // Load, then the window modally until the operator closes it (a mass
    // run: closed at once). False when the run could not start.
    bool ejecutar();

    // Load: the start of run and the run. False when the code tables or
    // the load number could not be read: the operator was told why and
    // nothing was loaded.
    bool Form_Load();

    void btnReporte_Click();
    void BtnAceptar_Click();
    void cmdControlRips_Click();
    void BtnDetalles_Click();

    // Public: set before the window opens in the affiliation modes 49 and 51.
    QString CodInstitucion;

    CargueRips *carga() const { return m_carga.get(); }
    // The listing's template, title and selection of the last print.
    const ImpresionRechazos &impresion() const { return m_impresion; }
    bool panelArchivosVisible() const;
    ModeloGrilla *modeloControl() const { return m_modeloControl; }
    ModeloGrilla *modeloDatos(int pestana) const { return m_modelos.at(size_t(pestana)); }
    // The report slots of the print button (created at the first print).
    reporte::ControlReportes *reportes() const { return m_reportes.get(); }

    QFrame *FraControl;
    QLabel *ImgLogoApp;
    QFrame *fraDatos;
    QLabel *LblRechazados;
    QTableView *GrdRechazo;
    // Hidden: nothing of a load shows it.
    QTabWidget *TabRechazos;
    QTableView *GrdNoActualizados;
    std::array<QPushButton *, 2> cmdControlRips; // (0) "Archivo Control", (1) "Archivos RIPS"
    QFrame *fraDatosRips;
    QTabWidget *TabRechazosRips;
    // GrdServiciosFacturados ... GrdOtrosServicios, in tab order.
    std::array<QTableView *, kPestanas> grillasRips;
    QPushButton *btnReporte;
    QPushButton *BtnAceptar;
    QPushButton *BtnDetalles;

protected:
    // The variants' windows: what their run needs besides its policy
    // (called once the run exists, before it starts).
    virtual void prepararCarga(CargueRips &carga) { Q_UNUSED(carga); }
    // The fixed face of the variants' windows: a fixed dialog border without
    // minimise and maximise, 9375 by 5565 twips, the message panel at the
    // bottom (returned).
    QFrame *caraFija();
    void closeEvent(QCloseEvent *e) override;
    void reject() override;
    void showEvent(QShowEvent *e) override;

private:
    void construir();
    void mostrarResultados();
    void cerrar();
    void mostrarListado();
    void estado(const QString &texto) const;
    bool masivo() const;

    EntornoCargue m_entorno;
    ParametrosVentanaCargue m_parametros;
    std::unique_ptr<CargueRips> m_carga;
    std::unique_ptr<reporte::ControlReportes> m_reportes;
    ImpresionRechazos m_impresion;
    ModeloGrilla *m_modeloControl = nullptr;
    std::array<ModeloGrilla *, kPestanas> m_modelos{};
    QPointer<FrmImportacion> m_importacion;
    bool m_cerrando = false;
};

} // namespace ui
} // namespace norvane
