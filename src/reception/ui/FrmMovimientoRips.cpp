/*
 * Lets the user pick an institution and a range of report months, then hands both to
 * ImprimirMovimiento together with the mode and the operator. The constructor lays out the
 * widgets, loads the institutions and calls IniciaCampos, which showEvent calls again at each
 * showing. Printing runs from btnReporte_Click through prepararReportes to the viewer and ends in
 * another reset. The two date boxes bound one another through their signals, so a reset has to
 * lift the bounds before it sets new dates.
 */
#include "reception/ui/FrmMovimientoRips.h"

#include "common/Sesion.h"
#include "common/Twips.h"
#include "db/DbError.h"
#include "load/control/Remision.h"
#include "reception/Impresiones.h"
#include "reception/ui/SelectorIps.h"
#include "reporting/ControlReportes.h"
#include "reporting/ui/FrmControlReportes.h"
#include "ui/CajaFecha.h"
#include "ui/Formularios.h"
#include "ui/Logo.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace norvane::ui {

FrmMovimientoRips::FrmMovimientoRips(const Database &db, Sesion &sesion, reporte::ControlReportes &reportes, int modo,
                                     QWidget *parent)
    : QDialog(parent, dialogoFijo()), m_db(db), m_sesion(sesion), m_reportes(reportes), m_modo(modo)
{
    setObjectName(QStringLiteral("FrmMovimientoRips"));
    setWindowTitle(QStringLiteral("Control de Entrega de Archivos RIPS"));
    setMinimumSize(Pixeles(8160), Pixeles(3720));
    for (int i = 0; i < 2; ++i) {
        cmbIPS[i] = new QComboBox(this);
        cmbIPS[i]->setObjectName(QStringLiteral("cmbIPS_%1").arg(i));
        dtpFechaReporte[i] = new norvane::ui::CajaFecha(this);
        dtpFechaReporte[i]->setObjectName(QStringLiteral("dtpFechaReporte_%1").arg(i));
        dtpFechaReporte[i]->setDisplayFormat(QStringLiteral("MM/yyyy"));
    }
    btnReporte = new QPushButton(QStringLiteral("&Imprimir"), this);
    btnReporte->setObjectName(QStringLiteral("btnReporte"));
    btnReporte->hide();
    BtnCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    BtnCancelar->setObjectName(QStringLiteral("BtnCancelar"));
    ImgLogoApp = new QLabel(this);
    ImgLogoApp->setObjectName(QStringLiteral("ImgLogoApp"));
    ImgLogoApp->setPixmap(logoEntidad(m_sesion.config.LogoEntidad, 64));

    auto *datos = new QGridLayout;
    datos->addWidget(new QLabel(QStringLiteral("Código Prestador"), this), 0, 0);
    datos->addWidget(cmbIPS[1], 1, 0);
    datos->addWidget(new QLabel(QStringLiteral("Nombre de Institución Prestadora"), this), 2, 0, 1, 2);
    datos->addWidget(cmbIPS[0], 3, 0, 1, 2);
    datos->addWidget(new QLabel(QStringLiteral("Período Inicial"), this), 4, 0);
    datos->addWidget(new QLabel(QStringLiteral("Período Final"), this), 4, 1);
    datos->addWidget(dtpFechaReporte[0], 5, 0);
    datos->addWidget(dtpFechaReporte[1], 5, 1);
    auto *botones = new QVBoxLayout;
    botones->addWidget(btnReporte);
    botones->addWidget(BtnCancelar);
    botones->addStretch();
    botones->addWidget(ImgLogoApp);
    auto *l = new QHBoxLayout(this);
    l->addLayout(datos, 1);
    l->addLayout(botones);

    // A start after the end is refused in its box, which says why, as in the
    // other windows' ranges: the report would come out empty without a word.
    dtpFechaReporte[0]->nombrarLimites({}, QStringLiteral("Período Final"));
    dtpFechaReporte[1]->nombrarLimites(QStringLiteral("Período Inicial"), {});
    // The start becomes the minimum of the end box, and the next connection makes the end the
    // maximum of the start box. With a start in March, the end box no longer goes back to
    // February.
    connect(dtpFechaReporte[0], &QDateEdit::dateChanged, this,
            [this](QDate d) { dtpFechaReporte[1]->setMinimumDate(d); });
    connect(dtpFechaReporte[1], &QDateEdit::dateChanged, this,
            [this](QDate d) { dtpFechaReporte[0]->setMaximumDate(d); });

    m_selector = new SelectorIps(cmbIPS[0], cmbIPS[1], this);
    connect(btnReporte, &QPushButton::clicked, this, &FrmMovimientoRips::btnReporte_Click);
    connect(BtnCancelar, &QPushButton::clicked, this, &FrmMovimientoRips::BtnCancelar_Click);

    // The institutions are loaded before the reset, because IniciaCampos selects position 0 in
    // that list.
    m_selector->CargaIPS(m_db, windowTitle());
    IniciaCampos();
}

void FrmMovimientoRips::showEvent(QShowEvent *e)
{
    IniciaCampos();
    QDialog::showEvent(e);
}

void FrmMovimientoRips::IniciaCampos()
{
    btnReporte->show();
    m_selector->seleccionar(0);
    const QDate hoy = m_sesion.FechaSistema.date();
    // The last range's bounds would hold the server date off.
    dtpFechaReporte[0]->clearMaximumDate();
    dtpFechaReporte[1]->clearMinimumDate();
    for (CajaFecha *d : dtpFechaReporte)
        d->setDate(hoy);
    // Set by hand because dateChanged fires only on a real change: a box that already held today's
    // date emits nothing above, and the bounds just cleared would stay open.
    dtpFechaReporte[0]->setMaximumDate(hoy);
    dtpFechaReporte[1]->setMinimumDate(hoy);
    m_sesion.ModoConsulta = true;
}

// Returns false on a database error, after showing its message, so btnReporte_Click opens no
// viewer; otherwise the answer is that of ImprimirMovimiento.
bool FrmMovimientoRips::prepararReportes()
{
    DatosMovimiento d;
    d.modo = m_modo;
    // The boxes display month and year, but the dates passed on are complete, day included.
    d.desde = dtpFechaReporte[0]->date();
    d.hasta = dtpFechaReporte[1]->date();
    try {
        // The reception registered the remissions under the main site's code.
        d.codInstitucion = CodigoSedePrincipal(m_db, m_selector->codigo());
    } catch (const DbError &e) {
        ManejarError(0, e.mensaje());
        return false;
    }
    d.operador = m_sesion.operador.codigo();
    d.nombreEntidad = m_sesion.config.NombreEntidad;
    return ImprimirMovimiento(m_reportes, d);
}

void FrmMovimientoRips::btnReporte_Click()
{
    // A date still to be corrected stops here, before the reset below, so what the user typed
    // stays in place.
    if (FechaPorCorregir(this))
        return;
    if (prepararReportes())
        MostrarReportes(m_reportes, this);
    // The reset follows whether or not the reports could be built, so after a failure the
    // institution has to be chosen again.
    IniciaCampos();
}

// With an institution chosen, the first press goes back to the initial state and the second closes
// the dialog. Position 0 or below counts as no choice; changed dates alone do not hold the dialog
// open.
void FrmMovimientoRips::BtnCancelar_Click()
{
    if (m_selector->posicion() <= 0)
        reject();
    else
        IniciaCampos();
}

} // namespace norvane::ui
