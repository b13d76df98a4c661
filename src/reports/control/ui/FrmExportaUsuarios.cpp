/*
 * Runs the criteria dialog of the control reports. The constructor builds the widgets, then loads
 * the lists and creates the one ContextoControl that every print reuses. Choosing a report enables
 * the criteria that apply to it; printing copies the widgets into the context through contexto()
 * and passes it, with the report's position in the list, to DespacharReporte. The age ranges live
 * in m_rangos, which the ranges panel and the context are both built with.
 */
#include "reports/control/ui/FrmExportaUsuarios.h"

#include "common/Mensajes.h"
#include "common/Twips.h"
#include "db/DbError.h"
#include "reports/control/FormulaControl.h"
#include "reports/control/IdentificacionUsuarios.h"
#include "reports/control/ListasCriterios.h"
#include "reports/control/RangosControl.h"
#include "reports/control/ReportesControl.h"
#include "reports/health/ui/PanelRangos.h"
#include "ui/CajaFecha.h"
#include "ui/Formularios.h"
#include "ui/PunteroEspera.h"
#include "ui/VentanaTwips.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QFont>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace norvane::control {

using ui::en;
using ui::etiqueta;
using ui::marco;
using ui::nombrar;

FrmExportaUsuarios::FrmExportaUsuarios(EntornoReportesControl entorno, QWidget *parent)
    : QDialog(parent, dialogoFijo()), m_entorno(std::move(entorno)), m_rangos(politicaRangosControl())
{
    setObjectName(QStringLiteral("frmExportaUsuarios"));
    setWindowTitle(QStringLiteral("Reportes Control Vinculados"));
    setFixedSize(Pixeles(7110), Pixeles(5220));
    // The widgets must exist before cargar(), which fills them through the member pointers. The
    // signal connections are therefore already live while the lists load.
    construir();
    cargar();
}

FrmExportaUsuarios::~FrmExportaUsuarios() = default;

void FrmExportaUsuarios::construir()
{
    m_frame1 = marco(QStringLiteral("Frame1"), this, 120, 60, 5280, 900);
    etiqueta(QStringLiteral("Tipo de Reporte"), m_frame1, 120, 90, 3000);
    m_cmbTipoReporte = en(nombrar(new QComboBox(m_frame1), QStringLiteral("CmbTipoReporte")), 120, 380, 5040);
    m_cmbTipoReporte->setMaxVisibleItems(18);

    m_fraDatos = marco(QStringLiteral("FraDatos"), this, 120, 1020, 5280, 3700);
    etiqueta(QStringLiteral("Fecha Inicial"), m_fraDatos, 120, 90, 1500);
    m_dtpInicio = en(nombrar(new norvane::ui::CajaFecha(m_fraDatos), QStringLiteral("dtpInicio")), 120, 360, 1500);
    etiqueta(QStringLiteral("Fecha Final"), m_fraDatos, 1740, 90, 1500);
    m_dtpFin = en(nombrar(new norvane::ui::CajaFecha(m_fraDatos), QStringLiteral("dtpFin")), 1740, 360, 1500);
    for (QDateEdit *d : {m_dtpInicio, m_dtpFin})
        ui::conCalendario(d);
    m_btnRango = en(nombrar(new QPushButton(QStringLiteral("Rangos de Edad"), m_fraDatos), QStringLiteral("BtnRango")),
                    3360, 340, 1800);
    // Stays disabled until elegirReporte() meets a report that uses age ranges.
    m_btnRango->setEnabled(false);
    etiqueta(QStringLiteral("Regional"), m_fraDatos, 120, 840, 1200);
    m_cmbRegional = en(nombrar(new QComboBox(m_fraDatos), QStringLiteral("cmbRegional")), 1320, 800, 3840);
    etiqueta(QStringLiteral("Municipio"), m_fraDatos, 120, 1320, 1200);
    m_cmbMun = en(nombrar(new QComboBox(m_fraDatos), QStringLiteral("CmbMun")), 1320, 1280, 3840);
    etiqueta(QStringLiteral("Institución"), m_fraDatos, 120, 1800, 1200);
    m_cmbInstitucion = en(nombrar(new QComboBox(m_fraDatos), QStringLiteral("cmbInstitucion")), 1320, 1760, 3840);
    // Hidden twin of the institution list: row i holds the code of the name in row i, and
    // contexto() reads the code from here.
    m_cmbCodInstitucion = nombrar(new QComboBox(m_fraDatos), QStringLiteral("cmbCodInstitucion"));
    m_cmbCodInstitucion->hide();
    for (QComboBox *c : {m_cmbRegional, m_cmbMun, m_cmbInstitucion})
        c->setMaxVisibleItems(20);
    // Both radio buttons share one parent, so Qt makes them exclusive. Neither starts checked.
    m_optTipoRips[0] = en(nombrar(new QRadioButton(QStringLiteral("Rips Generales Importados"), m_fraDatos),
                                  QStringLiteral("optTipoRips_0")),
                          120, 2400, 4800);
    m_optTipoRips[1] = en(nombrar(new QRadioButton(QStringLiteral("Rips de Contrataciones Importados"), m_fraDatos),
                                  QStringLiteral("optTipoRips_1")),
                          120, 2760, 4800);

    m_fraBotones = marco(QStringLiteral("FraBotones"), this, 5520, 60, 1440, 4660);
    m_imgLogoApp = en(nombrar(new QLabel(m_fraBotones), QStringLiteral("ImgLogoApp")), 120, 120, 1200, 1200);
    m_imgLogoApp->setAlignment(Qt::AlignCenter);
    m_btnReporte = en(nombrar(new QPushButton(QStringLiteral("&Imprimir"), m_fraBotones), QStringLiteral("btnReporte")),
                      120, 3360, 1200, 420);
    m_btnCancelar = en(nombrar(new QPushButton(QStringLiteral("&Cancelar"), m_fraBotones), QStringLiteral("BtnCancelar")),
                       120, 3900, 1200, 420);
    for (QPushButton *b : {m_btnReporte, m_btnCancelar}) {
        QFont f = b->font();
        f.setBold(true);
        b->setFont(f);
    }

    m_panelRangos = new salud::PanelRangos(m_rangos, m_entorno.mensajes, QStringLiteral("Norvane RIPS"), this);

    // The activated signal comes from the user's choice and not from setCurrentIndex, so filling
    // the list does not run elegirReporte() and its own setCurrentIndex does not call it again.
    connect(m_cmbTipoReporte, &QComboBox::activated, this, &FrmExportaUsuarios::elegirReporte);
    connect(m_cmbInstitucion, &QComboBox::currentIndexChanged, m_cmbCodInstitucion, &QComboBox::setCurrentIndex);
    // Municipality and regional exclude each other.
    connect(m_cmbMun, &QComboBox::currentIndexChanged, this, [this](int i) {
        // Resetting the other list fires its handler with 0, and the i > 0 test ends the exchange
        // there. With regional at 2, choosing municipality 3 sets regional to 0 and leaves
        // municipality at 3. The count test covers loading, when the regional list is still empty.
        if (i > 0 && m_cmbRegional->count() > 0)
            m_cmbRegional->setCurrentIndex(0);
    });
    connect(m_cmbRegional, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (i > 0 && m_cmbMun->count() > 0)
            m_cmbMun->setCurrentIndex(0);
    });
    connect(m_btnRango, &QPushButton::clicked, m_panelRangos, &salud::PanelRangos::abrir);
    // Opening the panel locks the three frames and closing it unlocks them, so the criteria cannot
    // change while ranges are edited.
    connect(m_panelRangos, &salud::PanelRangos::abierto, this, [this](bool abierto) { habilitarMarcos(!abierto); });
    connect(m_btnReporte, &QPushButton::clicked, this, &FrmExportaUsuarios::imprimir);
    connect(m_btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
}

void FrmExportaUsuarios::cargar()
{
    ui::mostrarLogo(m_imgLogoApp, m_entorno.logoEntidad);
    GeneraUsuarios(m_entorno.db, m_entorno.mensajes, QStringLiteral("Norvane RIPS"), m_entorno.estado);

    const ListasCriterios listas(m_entorno.db, m_entorno.municipioUso, m_entorno.municipioUsuarioActual, m_entorno.estado);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        // Disabled until names and codes are both in. If the query throws, the box stays disabled
        // and the window still opens after the message.
        m_cmbInstitucion->setEnabled(false);
        const ListaInstituciones ips = listas.CargaInstituciones();
        m_cmbInstitucion->addItems(ips.nombres);
        // Must have the same order and length as the names, since the two lists are tied by row
        // alone.
        m_cmbCodInstitucion->addItems(ips.codigos);
        m_cmbInstitucion->setEnabled(true);
        m_cmbInstitucion->setCurrentIndex(0);

        const auto llenar = [&](QComboBox *c, const ListaFiltro &l) {
            for (const EntradaLista &e : l)
                c->addItem(e.texto, e.codigo);
            // The code travels as item data for contexto(). Municipalities are filled first, so if
            // both lists preselect a row above 0, the regional one wins and resets the
            // municipality.
            c->setCurrentIndex(listas.preseleccion(l));
        };
        llenar(m_cmbMun, listas.CargarCmbMunicipios());
        llenar(m_cmbRegional, listas.CargarCmbRegional());
        if (m_entorno.estado)
            m_entorno.estado(QStringLiteral("Listo..."));
    } catch (const DbError &e) {
        m_entorno.mensajes.mostrar(QStringLiteral("Norvane RIPS"), e.mensaje(), InterfazMensajes::Icono::Critico);
    }
    // Reached after a DbError too, because the handler above does not leave the function; each
    // override cursor needs its own restore.
    QApplication::restoreOverrideCursor();

    m_dtpInicio->setDate(QDate::currentDate());
    m_dtpFin->setDate(QDate::currentDate());
    m_cmbTipoReporte->addItems(listaReportes());
    // Adding items to an empty combo box selects the first one; -1 makes the operator choose a
    // report.
    m_cmbTipoReporte->setCurrentIndex(-1);

    // Created outside the try block, so contexto() has an object to fill even when the lists
    // failed to load.
    m_contexto = std::make_unique<ContextoControl>(ContextoControl{m_entorno.db, m_entorno.operador, m_entorno.control,
                                                                   m_entorno.mensajes, m_rangos});
    m_contexto->form.TituloEntidad = m_entorno.nombreEntidad;
    m_contexto->municipioUso = m_entorno.municipioUso;
    m_contexto->mostrarVisor = m_entorno.mostrarVisor;
    m_contexto->estado = m_entorno.estado;
}

void FrmExportaUsuarios::elegirReporte(int indice)
{
    m_cmbTipoReporte->setCurrentIndex(indice);
    // Enabled again first, so that moving from the consolidated report to another one gives both
    // lists back.
    m_cmbMun->setEnabled(true);
    m_cmbRegional->setEnabled(true);
    m_btnRango->setEnabled(usaRangos(indice));
    if (indice == kIndiceConsolidado) {
        m_cmbMun->setEnabled(false);
        m_cmbRegional->setEnabled(false);
    }
}

ContextoControl &FrmExportaUsuarios::contexto()
{
    FiltrosControl &f = m_contexto->filtros;
    // The context survives between prints, so the filters start from their defaults; otherwise a
    // municipality cleared by the operator would still apply.
    f = FiltrosControl{};
    // Row 0 means no filter, and an empty list, whose index is -1, fails the test as well. The
    // same holds for the regional and the institution.
    if (m_cmbMun->currentIndex() > 0) {
        f.municipio = m_cmbMun->currentData().toInt();
        f.nombreMunicipio = m_cmbMun->currentText();
    }
    if (m_cmbRegional->currentIndex() > 0) {
        f.regional = m_cmbRegional->currentData().toInt();
        f.nombreRegional = m_cmbRegional->currentText();
    }
    if (m_cmbCodInstitucion->currentIndex() > 0)
        f.institucion = m_cmbCodInstitucion->currentText();
    // With neither button checked, tipoRips keeps the default of FiltrosControl.
    if (m_optTipoRips[1]->isChecked())
        f.tipoRips = TipoRips::Contratados;
    else if (m_optTipoRips[0]->isChecked())
        f.tipoRips = TipoRips::Generales;
    f.inicio = m_dtpInicio->date();
    f.fin = m_dtpFin->date();
    return *m_contexto;
}

void FrmExportaUsuarios::imprimir()
{
    // Leaves before the cursor and the status change, so there is nothing to undo.
    if (ui::FechaPorCorregir(this))
        return;
    if (m_entorno.estado)
        m_entorno.estado(QStringLiteral("Generando Reporte..."));
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Must come before the heading texts, which are made from the dates it has just copied.
    ContextoControl &ctx = contexto();
    ctx.form.TextoFechaInicial = TextoFechaEncabezado(ctx.filtros.inicio);
    ctx.form.TextoFechaFinal = TextoFechaEncabezado(ctx.filtros.fin);
    // Drops the text a previous report may have left in the reused context.
    ctx.form.TextoSeleccion.clear();
    // The viewer is modal over this window: the cursor is normal meanwhile.
    const auto mostrar = ctx.mostrarVisor;
    ctx.mostrarVisor = ui::conPunteroNormal(mostrar);
    DespacharReporte(ctx, m_cmbTipoReporte->currentIndex());
    // Puts the plain callback back; without this, each print would wrap the wrapper of the one
    // before.
    ctx.mostrarVisor = mostrar;
    QApplication::restoreOverrideCursor();
    if (m_entorno.estado)
        m_entorno.estado(QStringLiteral("Listo"));
}

void FrmExportaUsuarios::activar()
{
    m_panelRangos->ofrecerGrupoEstandar();
}

void FrmExportaUsuarios::habilitarMarcos(bool habilitar)
{
    // The ranges panel is a child of the dialog and not of these frames, so it stays usable while
    // they are disabled.
    for (QFrame *f : {m_frame1, m_fraDatos, m_fraBotones})
        f->setEnabled(habilitar);
}

void FrmExportaUsuarios::changeEvent(QEvent *e)
{
    // Qt sends this event both when the window gains and when it loses activation; only the gain
    // counts here.
    if (e->type() == QEvent::ActivationChange && isActiveWindow())
        activar();
    QDialog::changeEvent(e);
}

} // namespace norvane::control
