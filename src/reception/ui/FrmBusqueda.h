#pragma once

#include <QDate>
#include <QDialog>
#include <QString>

class QLineEdit;
class QPushButton;
class QStandardItemModel;
class QTableView;

namespace norvane {

class Database;

namespace ui {

// The certificate window's fields that the search dialog keeps and hands
// back unchanged on a choice in mode "1".
struct ValoresCertificado
{
    int indiceIps0 = -1;
    int indiceIps1 = -1;
    int indiceRemision = -1;
    int indiceCodRemision = -1;
    QDate fechaRecepcion, fechaRemision, fechaReporte;
    QString remision;
    QDate fechaProceso;
    QString responsable, telefono;
};

// A window that opens the search dialog and takes its choice back.
class ReceptorBusqueda
{
public:
    virtual ~ReceptorBusqueda() = default;
    // The institution chosen in the window; empty when none.
    virtual QString codigoInstitucionBusqueda() const = 0;
    // Modes "2" and "3": the window receives for pre-validation.
    virtual bool prevalidacionBusqueda() const { return false; }

    virtual void SetValor(const QString &codigo) = 0;
    virtual void SetValor2(int /*indice*/) {}
    virtual void SetValores(const ValoresCertificado & /*valores*/) {}
    virtual void SetValorCo(const QString & /*codigo*/) {}
};

// "Búsqueda": one object for the program's life, shared by the reception
// and certificate windows. Modes: "1" processed remissions (certificate
// window: SetValor, SetValor2, SetValores), "2" remissions of the window's
// reception kind (SetValorCo), "3" the same plus "Nueva" (SetValor, "NUEVO"
// for a new remission). The dialog keeps its mode and its last rows between
// openings; "Buscar" searches again.
class FrmBusqueda : public QDialog
{
    Q_OBJECT
public:
    explicit FrmBusqueda(const Database &db, QWidget *parent = nullptr);
    // The connection may change with an operator switch.
    void setBaseDatos(const Database &db) { m_db = &db; }

    void SetBuscador(const QString &modo) { m_buscador = modo; }
    const QString &buscador() const { return m_buscador; }
    // The grid has no row limit; the count is not used.
    void SetFilas(int /*filas*/) {}
    void SetValores(const ValoresCertificado &v) { m_valores = v; }
    // The window that receives the choice.
    void setForma(ReceptorBusqueda *forma) { m_forma = forma; }

    // "Buscar": clears the grid and searches.
    void btnBusqueda_Click();
    void CargarDatosRemision();
    // A click on a data row (row 0 of the model is the first one under the
    // captions).
    void grdDatosConsulta_Click(int fila);

    QLineEdit *txtCodRemision;
    QPushButton *btnBusqueda;
    QTableView *grdDatosConsulta;
    QStandardItemModel *modelo() const { return m_modelo; }

private:
    const Database *m_db;
    QStandardItemModel *m_modelo;
    QString m_buscador;
    ValoresCertificado m_valores;
    ReceptorBusqueda *m_forma = nullptr;
};

} // namespace ui
} // namespace norvane
