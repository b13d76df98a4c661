/*
 * Builds a fixed-size dialog that gathers a report kind, a period and three optional filters, and
 * passes them to EjecutarEstadistica. The constructor lays out the widgets and then loads the
 * filter lists from the database; the kind list is filled later, on each activation. Printing
 * checks the date boxes, copies the widgets into the criteria of a ContextoEstadistica and runs
 * the chosen report with it. That context is kept between prints, so the title set on activation
 * is still there when printing.
 */
#include "reports/statistics/ui/FrmEstadisticoRips.h"

#include "common/Mensajes.h"
#include "common/Twips.h"
#include "db/DbError.h"
#include "reports/control/ListasCriterios.h"
#include "ui/CajaFecha.h"
#include "ui/Formularios.h"
#include "ui/Logo.h"
#include "ui/PunteroEspera.h"
#include "ui/VentanaTwips.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

namespace norvane::estadistica {

namespace {

const QString kCaption = QStringLiteral("Estadísticos Generales de RIPS");

using ui::en;
using ui::etiqueta;
using ui::nombrar;

// The code travels as the row's item data, where leerCriterios reads it back with currentData().
void llenar(QComboBox *combo, const control::ListaFiltro &lista)
{
    combo->clear();
    for (const control::EntradaLista &e : lista)
        combo->addItem(e.texto, e.codigo);
}

// The class matters: imprimir relies on FechaPorCorregir, which searches the window for CajaFecha
// children and would not find a plain QDateEdit.
QDateEdit *fecha(QWidget *padre, const QString &nombre, int izquierda)
{
    return ui::conCalendario(en(nombrar(new norvane::ui::CajaFecha(padre), nombre), izquierda, 480, 2000, 315));
}

} // namespace

FrmEstadisticoRips::FrmEstadisticoRips(EntornoEstadistica entorno, QWidget *parent)
    : QDialog(parent, dialogoFijo()), m_entorno(std::move(entorno))
{
    setObjectName(QStringLiteral("FrmEstadisticoRips"));
    setWindowTitle(kCaption);
    construir();
    cargar();
}

FrmEstadisticoRips::~FrmEstadisticoRips() = default;

void FrmEstadisticoRips::construir()
{
    setFixedSize(Pixeles(7800), Pixeles(4500));
    m_frame1 = ui::marco(QStringLiteral("Frame1"), this, 60, 60, 5100, 900);
    etiqueta(QStringLiteral("Tipo de Reporte"), m_frame1, 120, 90, 3000);
    m_cmbTipoReporte =
        en(nombrar(new QComboBox(m_frame1), QStringLiteral("CmbTipoReporte")), 120, 390, 4860, 315);

    m_fraDatos = en(nombrar(new QGroupBox(this), QStringLiteral("FraDatos")), 60, 1020, 5100, 2820);
    etiqueta(QStringLiteral("Fecha Inicial"), m_fraDatos, 120, 200, 2000);
    m_dtpInicio = fecha(m_fraDatos, QStringLiteral("dtpInicio"), 120);
    etiqueta(QStringLiteral("Fecha Final"), m_fraDatos, 2700, 200, 2000);
    m_dtpFin = fecha(m_fraDatos, QStringLiteral("dtpFin"), 2700);
    etiqueta(QStringLiteral("Regional"), m_fraDatos, 120, 900, 2000);
    m_cmbRegional =
        en(nombrar(new QComboBox(m_fraDatos), QStringLiteral("cmbRegional")), 120, 1140, 4860, 315);
    etiqueta(QStringLiteral("Municipio"), m_fraDatos, 120, 1540, 2000);
    m_cmbMun = en(nombrar(new QComboBox(m_fraDatos), QStringLiteral("CmbMun")), 120, 1780, 4860, 315);
    etiqueta(QStringLiteral("Institución"), m_fraDatos, 120, 2180, 2000);
    m_cmbInstitucion =
        en(nombrar(new QComboBox(m_fraDatos), QStringLiteral("cmbInstitucion")), 120, 2420, 4860, 315);
    // Holds the codes, row for row with the names in cmbInstitucion; hidden, it only follows the
    // visible box.
    m_cmbCodInstitucion =
        en(nombrar(new QComboBox(m_fraDatos), QStringLiteral("cmbCodInstitucion")), 120, 2420, 4860, 315);
    m_cmbCodInstitucion->setVisible(false);

    m_fraBotones = ui::marco(QStringLiteral("FraBotones"), this, 5280, 60, 2460, 3780);
    m_imgLogoApp = en(nombrar(new QLabel(m_fraBotones), QStringLiteral("ImgLogoApp")), 120, 120, 2220, 2000);
    m_imgLogoApp->setAlignment(Qt::AlignCenter);
    ui::mostrarLogo(m_imgLogoApp, m_entorno.logoEntidad);
    m_btnReporte =
        en(nombrar(new QPushButton(QStringLiteral("&Imprimir"), m_fraBotones), QStringLiteral("btnReporte")),
           120, 2340, 2220, 495);
    m_btnCancelar =
        en(nombrar(new QPushButton(QStringLiteral("&Cancelar"), m_fraBotones), QStringLiteral("BtnCancelar")),
           120, 3000, 2220, 495);
    auto *brillo = en(nombrar(new QLabel(this), QStringLiteral("BRVLogoBrillo1")), 60, 3930, 7680, 480);
    brillo->setPixmap(logoBrivanta(Pixeles(450)));

    connect(m_cmbInstitucion, &QComboBox::currentIndexChanged, this,
            [this](int i) { m_cmbCodInstitucion->setCurrentIndex(i); });
    connect(m_btnReporte, &QPushButton::clicked, this, &FrmEstadisticoRips::imprimir);
    connect(m_btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
}

void FrmEstadisticoRips::cargar()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        const control::ListasCriterios listas(m_entorno.db, m_entorno.municipioUso, m_entorno.municipioUsuarioActual,
                                              m_entorno.estado);
        // Enabled again once names and codes are both in. If the query throws, the box stays
        // disabled and empty, which leerCriterios reads as no institution.
        m_cmbInstitucion->setEnabled(false);
        const control::ListaInstituciones instituciones = listas.CargaInstituciones();
        m_cmbInstitucion->clear();
        m_cmbCodInstitucion->clear();
        m_cmbInstitucion->addItems(instituciones.nombres);
        m_cmbCodInstitucion->addItems(instituciones.codigos);
        m_cmbInstitucion->setEnabled(true);
        m_cmbInstitucion->setCurrentIndex(0);
        const control::ListaFiltro municipios = listas.CargarCmbMunicipios();
        llenar(m_cmbMun, municipios);
        m_cmbMun->setCurrentIndex(listas.preseleccion(municipios));
        const control::ListaFiltro regionales = listas.CargarCmbRegional();
        llenar(m_cmbRegional, regionales);
        m_cmbRegional->setCurrentIndex(listas.preseleccion(regionales));
    } catch (const DbError &e) {
        // The lists keep what they got; every criterion is optional.
        m_entorno.mensajes.mostrar(kCaption, e.mensaje(), InterfazMensajes::Icono::Critico);
    }
    QApplication::restoreOverrideCursor();
    // Outside the try, so a failed load still leaves a period: today to today.
    const QDate hoy = QDate::currentDate();
    m_dtpInicio->setDate(hoy);
    m_dtpFin->setDate(hoy);
}

void FrmEstadisticoRips::activar()
{
    contexto().TituloEntidad = m_entorno.nombreEntidad;
    m_cmbTipoReporte->clear();
    m_cmbTipoReporte->addItems(tiposEstadistica());
    // Adding rows to an empty combo box selects the first one, so the choice is cleared
    // explicitly. The kind must therefore be chosen again whenever the window regains activation,
    // for example after the viewer closes.
    m_cmbTipoReporte->setCurrentIndex(-1);
}

// Built on the first call, whether from activar or imprimir; later calls return the same object,
// which lives as long as the window.
ContextoEstadistica &FrmEstadisticoRips::contexto()
{
    if (!m_contexto) {
        m_contexto.reset(new ContextoEstadistica{m_entorno.db, m_entorno.control});
        m_contexto->mostrarVisor = m_entorno.mostrarVisor;
        m_contexto->estado = m_entorno.estado;
        // Warnings can come while imprimir holds the wait cursor, hence the wrapper. The captured
        // this stays valid because the window owns the context.
        m_contexto->advertir = ui::conPunteroNormal<const QString>([this](const QString &texto) {
            m_entorno.mensajes.mostrar(kCaption, texto, InterfazMensajes::Icono::Advertencia);
        });
    }
    return *m_contexto;
}

void FrmEstadisticoRips::leerCriterios()
{
    CriteriosEstadistica &c = contexto().criterios;
    const auto codigo = [](QComboBox *combo) -> std::optional<int> {
        // Row 0 and -1 (nothing chosen) both mean no filter; row 3 gives the code stored in row 3.
        if (combo->currentIndex() < 1)
            return std::nullopt;
        return combo->currentData().toInt();
    };
    c.municipio = codigo(m_cmbMun);
    c.regional = codigo(m_cmbRegional);
    // The row of the names box indexes the codes box: row 2 reads the code at row 2, while row 0
    // or none gives an empty string. This code stays text; the other two become int.
    c.institucion = m_cmbInstitucion->currentIndex() > 0 ? m_cmbCodInstitucion->itemText(m_cmbInstitucion->currentIndex())
                                                         : QString();
    c.inicio = m_dtpInicio->date();
    c.fin = m_dtpFin->date();
}

void FrmEstadisticoRips::imprimir()
{
    // Also ends a date still being typed, so leerCriterios reads the finished value. It runs
    // before the status text and the wait cursor are set, so returning here leaves nothing to
    // undo.
    if (ui::FechaPorCorregir(this))
        return;
    if (m_entorno.estado)
        m_entorno.estado(QStringLiteral("Generando Reporte..."));
    QApplication::setOverrideCursor(Qt::WaitCursor);
    leerCriterios();
    ContextoEstadistica &ctx = contexto();
    ctx.TextoFechaInicial = textoFecha(ctx.criterios.inicio);
    ctx.TextoFechaFinal = textoFecha(ctx.criterios.fin);
    // The viewer is modal over this window: the normal pointer while it shows.
    const auto mostrar = ctx.mostrarVisor;
    ctx.mostrarVisor = ui::conPunteroNormal(mostrar);
    // The row is read before the call, so activar clearing the list when the viewer closes does
    // not change the running report. It is -1 when no kind is chosen.
    EjecutarEstadistica(ctx, m_cmbTipoReporte->currentIndex());
    // Puts the unwrapped function back; otherwise the next print would wrap the wrapper again.
    ctx.mostrarVisor = mostrar;
    QApplication::restoreOverrideCursor();
    if (m_entorno.estado)
        m_entorno.estado(QStringLiteral("Listo"));
}

void FrmEstadisticoRips::changeEvent(QEvent *e)
{
    // The event comes on both gaining and losing activation; only a gain refills the list.
    if (e->type() == QEvent::ActivationChange && isActiveWindow())
        activar();
    QDialog::changeEvent(e);
}

} // namespace norvane::estadistica
