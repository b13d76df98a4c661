#pragma once

#include "query/ConsultaInfFacturas.h"

#include <QDialog>
#include <array>
#include <functional>
#include <memory>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;

namespace norvane::ui {

// What the window takes from the main window: the first panel of its status
// bar and the authority's logo.
struct EntornoConsulta
{
    std::function<void(const QString &)> estado;
    QString logoEntidad;
};

// "Consulta detallada de Rips por Usuario": a person's stored records, one
// grid per record type, narrowed by institution, invoice or remission. In
// query mode Aceptar runs the look-up and Cancelar closes; in result mode
// Aceptar does nothing and Cancelar clears the window for another person.
class FrmConsultaFactura : public QDialog
{
    Q_OBJECT
public:
    explicit FrmConsultaFactura(const Database &db, EntornoConsulta entorno = {}, QWidget *parent = nullptr);
    ~FrmConsultaFactura() override;

    bool modoConsulta() const { return m_modoConsulta; }
    QTableWidget *grilla(consulta::Grilla g) const { return m_grillas[int(g)]; }

    void BtnAceptar_Click();
    void BtnCancelar_Click();
    void IniciaCampos();

private:
    void ConsultaInfFacturas();
    void estado(const QString &texto) const;
    void inicializarGrilla(consulta::Grilla g);
    void llenarGrilla(consulta::Grilla g);
    void llenarCombos();
    void filtrar(consulta::Filtro f, int posicion);
    void mostrarFilas();

    const Database &m_db;
    EntornoConsulta m_entorno;
    bool m_modoConsulta = true;
    consulta::ResultadoConsulta m_resultado;
    std::unique_ptr<consulta::FiltrosConsulta> m_filtros;

    QFrame *frmConsultaIni = nullptr;
    QLineEdit *txtNumDoc = nullptr;
    QComboBox *CmbTipoDoc = nullptr;
    QComboBox *CmbCodTipoDoc = nullptr;
    std::array<QComboBox *, 2> cmbIPS{};
    QComboBox *cmbNumFactura = nullptr;
    QComboBox *cmbRemision = nullptr;
    QTabWidget *tabRIPS = nullptr;
    std::array<QTableWidget *, consulta::kNumGrillas> m_grillas{};
    QPushButton *BtnAceptar = nullptr;
    QPushButton *BtnCancelar = nullptr;
    QLabel *Image1 = nullptr;
    QFrame *PnlMensaje = nullptr;
};

} // namespace norvane::ui
