/*
 * Lets an operator search remissions and hands the chosen code back to the window that opened the
 * dialog. The opener sets the mode and itself as receiver before showing it; the search button
 * fills the grid through BuscarRemisiones, and a click on a row hides the dialog and calls the
 * receiver's setters. The mode decides both the filter of the search and which setters are called.
 * Mode, receiver and rows survive closing, so an opener has to set its own each time.
 */
#include "reception/ui/FrmBusqueda.h"

#include "common/Twips.h"
#include "db/DbError.h"
#include "reception/Remisiones.h"
#include "ui/Formularios.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

namespace norvane::ui {

namespace {

// Same order as the cells CargarDatosRemision appends; the click handler reads the code from
// column 1.
const QStringList kTitulos = {QStringLiteral("Tipo Remisión"), QStringLiteral("Cod. Remisión"),
                              QStringLiteral("Fecha Reporte"), QStringLiteral("Remisión")};

} // namespace

FrmBusqueda::FrmBusqueda(const Database &db, QWidget *parent)
    : QDialog(parent, dialogoFijo()), m_db(&db), m_modelo(new QStandardItemModel(0, 4, this))
{
    setObjectName(QStringLiteral("FrmBusqueda"));
    setWindowTitle(QStringLiteral("Búsqueda"));
    resize(Pixeles(5550), Pixeles(5010));
    txtCodRemision = new QLineEdit(this);
    txtCodRemision->setObjectName(QStringLiteral("txtCodRemision"));
    btnBusqueda = new QPushButton(QStringLiteral("Buscar"), this);
    btnBusqueda->setObjectName(QStringLiteral("btnBusqueda"));
    grdDatosConsulta = new QTableView(this);
    grdDatosConsulta->setObjectName(QStringLiteral("grdDatosConsulta"));
    grdDatosConsulta->setModel(m_modelo);
    grdDatosConsulta->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdDatosConsulta->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdDatosConsulta->verticalHeader()->hide();
    m_modelo->setHorizontalHeaderLabels(kTitulos);

    auto *fila = new QHBoxLayout;
    fila->addWidget(txtCodRemision);
    fila->addWidget(btnBusqueda);
    auto *l = new QVBoxLayout(this);
    l->addLayout(fila);
    l->addWidget(grdDatosConsulta);

    connect(btnBusqueda, &QPushButton::clicked, this, &FrmBusqueda::btnBusqueda_Click);
    connect(grdDatosConsulta, &QTableView::clicked, this,
            [this](const QModelIndex &i) { grdDatosConsulta_Click(i.row()); });
}

void FrmBusqueda::btnBusqueda_Click()
{
    // Clears here as well because CargarDatosRemision returns early on an unknown mode and would
    // leave the old rows.
    m_modelo->removeRows(0, m_modelo->rowCount());
    CargarDatosRemision();
}

void FrmBusqueda::CargarDatosRemision()
{
    // Text that is not a number converts to 0 and is rejected by the range check.
    const int modo = m_buscador.trimmed().toInt();
    if (modo < 1 || modo > 3)
        return;
    m_modelo->setHorizontalHeaderLabels(kTitulos);
    m_modelo->removeRows(0, m_modelo->rowCount());
    // Added before the query, so "Nueva" can be chosen even when the search finds nothing or
    // fails. Its empty code cell is what the click handler recognises.
    if (modo == 3)
        m_modelo->appendRow({new QStandardItem(QStringLiteral("Nueva")), new QStandardItem(), new QStandardItem(),
                             new QStandardItem()});
    // Without a receiver the code is empty and BuscarRemisiones returns no rows.
    const QString codigo = m_forma ? m_forma->codigoInstitucionBusqueda() : QString();
    FiltroRemisiones filtro = FiltroRemisiones::Procesadas;
    // Modes 2 and 3 list what the receiver is working on: pre-validations or contract remissions.
    if (modo != 1)
        filtro = m_forma && m_forma->prevalidacionBusqueda() ? FiltroRemisiones::Prevalidacion
                                                              : FiltroRemisiones::Contrato;
    QList<RemisionListada> lista;
    try {
        lista = BuscarRemisiones(*m_db, filtro, codigo, txtCodRemision->text());
    } catch (const DbError &e) {
        ManejarError(0, e.mensaje());
        return;
    }
    for (const RemisionListada &r : std::as_const(lista)) {
        m_modelo->appendRow({new QStandardItem(r.tipoRemision == 0 ? QStringLiteral("Primera: ")
                                                                   : QStringLiteral("Correccion: ")),
                             new QStandardItem(r.codRemision),
                             new QStandardItem(r.fechaReporte.toString(QStringLiteral("dd/MM/yyyy"))),
                             new QStandardItem(r.remision)});
    }
    grdDatosConsulta->resizeColumnsToContents();
}

void FrmBusqueda::grdDatosConsulta_Click(int fila)
{
    if (fila < 0 || fila >= m_modelo->rowCount())
        return;
    QString codigo = m_modelo->item(fila, 1) ? m_modelo->item(fila, 1)->text() : QString();
    const int modo = m_buscador.trimmed().toInt();
    if (modo < 1 || modo > 3 || !m_forma)
        return;
    // The "Nueva" row has no code, so the receiver gets "NUEVO" in its place.
    if (modo == 3 && codigo.isEmpty())
        codigo = QStringLiteral("NUEVO");
    // Hiding ends the dialog's modal loop, but exec returns to the opener only after this handler
    // is done. The receiver's setters have therefore run before the opener's code after exec.
    hide();
    ReceptorBusqueda *forma = m_forma;
    switch (modo) {
    case 1: {
        // A copy, so the values stay those of this click even if a setter prepares the dialog
        // again.
        const ValoresCertificado v = m_valores;
        // The code goes first, then the institution, then the saved fields; the certificate window
        // looks the remission up on the first and on the last call.
        forma->SetValor(codigo);
        forma->SetValor2(v.indiceIps0);
        forma->SetValores(v);
        break;
    }
    case 2:
        forma->SetValorCo(codigo);
        break;
    default:
        forma->SetValor(codigo);
        break;
    }
}

} // namespace norvane::ui
