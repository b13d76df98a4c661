/*
 * Builds and wires what the windows derived from VentanaRemision share, leaving the reset, accept
 * and print steps to their overrides. The constructor only stores references. The derived window
 * then creates cmbIPS and its own fields and calls the helpers: crearBotones before disponer, and
 * iniciar last, since it uses the buttons and the selector.
 */
#include "reception/ui/VentanaRemision.h"

#include "common/Sesion.h"
#include "reception/ui/SelectorIps.h"
#include "ui/Formularios.h"
#include "ui/Logo.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace norvane::ui {

// The four references are held, not owned: what they refer to must outlive the window.
VentanaRemision::VentanaRemision(const Database &db, Sesion &sesion, reporte::ControlReportes &reportes,
                                 FrmBusqueda &busqueda, QWidget *parent)
    : QDialog(parent, dialogoFijo()), m_db(db), m_sesion(sesion), m_reportes(reportes), m_busqueda(busqueda)
{
}

void VentanaRemision::crearGrillaArchivos(QGroupBox *marco)
{
    grdArchivos = new QTableWidget(0, 6, marco);
    grdArchivos->setObjectName(QStringLiteral("grdArchivos"));
    grdArchivos->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdArchivos->verticalHeader()->hide();
    (new QVBoxLayout(marco))->addWidget(grdArchivos);
}

void VentanaRemision::crearBotones()
{
    btnReporte = new QPushButton(QStringLiteral("&Imprimir"), this);
    btnReporte->setObjectName(QStringLiteral("btnReporte"));
    BtnAceptar = new QPushButton(QStringLiteral("&Aceptar"), this);
    BtnAceptar->setObjectName(QStringLiteral("BtnAceptar"));
    BtnAceptar->setDefault(true);
    BtnCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    BtnCancelar->setObjectName(QStringLiteral("BtnCancelar"));
    ImgLogoApp = new QLabel(this);
    ImgLogoApp->setObjectName(QStringLiteral("ImgLogoApp"));
    ImgLogoApp->setPixmap(logoEntidad(m_sesion.config.LogoEntidad, 64));
}

void VentanaRemision::disponer(QLayout *campos, QPushButton *primero)
{
    auto *botones = new QVBoxLayout;
    // A null primero is skipped, and the column then starts with btnReporte.
    for (QPushButton *b : {primero, btnReporte, BtnAceptar, BtnCancelar}) {
        if (b)
            botones->addWidget(b);
    }
    botones->addStretch();
    botones->addWidget(ImgLogoApp);
    auto *l = new QHBoxLayout(this);
    l->addLayout(campos, 1);
    l->addLayout(botones);
}

void VentanaRemision::crearSelector()
{
    m_selector = new SelectorIps(cmbIPS[0], cmbIPS[1], this);
    // ModoConsulta is read at each key press. Outside that mode the selector still consumes Enter,
    // so BtnAceptar is not pressed as the default button.
    m_selector->alPresionarEnter([this] {
        if (m_sesion.ModoConsulta)
            BtnAceptar_Click();
    });
}

// Needs the window title already set, as CargaIPS uses it for its message. It cannot move to this
// class's constructor, because IniciaCampos is pure virtual here.
void VentanaRemision::iniciar()
{
    connect(btnReporte, &QPushButton::clicked, this, &VentanaRemision::btnReporte_Click);
    connect(BtnAceptar, &QPushButton::clicked, this, &VentanaRemision::BtnAceptar_Click);
    connect(BtnCancelar, &QPushButton::clicked, this, &VentanaRemision::BtnCancelar_Click);
    m_selector->CargaIPS(m_db, windowTitle());
    IniciaCampos();
}

void VentanaRemision::BtnCancelar_Click()
{
    // Position 0, the empty item, counts as no institution just as -1 does. The code is cleared
    // after IniciaCampos, so it ends empty whatever that step left in it.
    if (m_selector->posicion() > 0) {
        IniciaCampos();
        txtCodRemision->clear();
    } else {
        reject();
    }
}

} // namespace norvane::ui
