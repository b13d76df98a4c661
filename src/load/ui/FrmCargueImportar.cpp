/*
 * Builds the load window and runs a load in it before the window is shown. ejecutar calls
 * Form_Load, which makes the engine, runs the mass list or one control file and fills the grids; a
 * mass run then closes at once, while any other shows the window modally so that the rejections
 * can be read and printed. The grid models point into the grids of m_carga, which must stay alive
 * while they are on view. cerrar deletes the operator's rejection rows and clears the mass flag,
 * and until it runs the dialog refuses to close.
 */
#include "load/ui/FrmCargueImportar.h"

#include "ui/Logo.h"
#include "common/Sesion.h"
#include "common/Twips.h"
#include "common/Utilidades.h"
#include "reporting/ControlReportes.h"
#include "ui/VentanasProceso.h"
#include "reporting/ui/FrmControlReportes.h"
#include "db/DbError.h"
#include "load/checks/GrillaRechazos.h"
#include "load/checks/LoadContext.h"
#include "load/control/CargueRips.h"
#include "load/storage/GrillasResultado.h"
#include "load/storage/ListadoEnVisor.h"
#include "load/ui/Controles.h"
#include "load/ui/FrmInstitucion.h"
#include "load/ui/ModeloGrilla.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace norvane::ui {

namespace {

using Icono = InterfazMensajes::Icono;

QTableView *vistaGrilla(const char *nombre, ModeloGrilla *modelo, QWidget *padre)
{
    auto *v = new QTableView(padre);
    v->setObjectName(QString::fromLatin1(nombre));
    v->setModel(modelo);
    v->setEditTriggers(QAbstractItemView::NoEditTriggers);
    v->setSelectionBehavior(QAbstractItemView::SelectRows);
    v->setWordWrap(false);
    v->verticalHeader()->hide();
    v->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // The rows have one fixed height, 315 twips or 21 pixels at 96 dpi, which the operator cannot
    // drag.
    v->verticalHeader()->setDefaultSectionSize(Pixeles(315));
    v->horizontalHeader()->setHighlightSections(false);
    v->horizontalHeader()->setStretchLastSection(true);
    v->setCornerButtonEnabled(false);
    return v;
}

// Widths of the grid's layout, never narrower than the column's caption or
// its values; a column of width 0 is not shown. The control file's grid gives the cause
// the room the window has; a data file's grid shows the cause right after
// the record number, ahead of the record's fields.
void aplicarAnchos(QTableView *v, const ModeloGrilla &m, bool grillaControl)
{
    QHeaderView *h = v->horizontalHeader();
    const QList<ColumnaGrilla> &c = m.columnas();
    for (int i = 0; i < c.size(); ++i) {
        v->setColumnHidden(i, c.at(i).ancho == 0);
        const int ancho = Pixeles(c.at(i).ancho > 0 ? c.at(i).ancho : 1000);
        // The wider of the layout's width and the caption plus a margin wins. At 96 dpi, 1200
        // twips are 80 pixels; a caption needing 90, plus 150 twips or 10 pixels, gives 100.
        v->setColumnWidth(i, qMax(ancho, h->sectionSizeHint(i) + Pixeles(150)));
        // A value longer than the column drawn for it (an invoice or a
        // remission number) widens the column instead of being cut.
        if (c.at(i).ancho > 0 && m.rowCount() > 0) {
            // resizeColumnToContents can also narrow a column, so the width set above is kept and
            // the larger of the two is put back.
            const int dibujado = v->columnWidth(i);
            v->resizeColumnToContents(i);
            v->setColumnWidth(i, qMax(dibujado, v->columnWidth(i)));
        }
    }
    // The code below places the cause at position 1, which a grid of fewer than two columns does
    // not have.
    if (c.size() < 2)
        return;
    if (grillaControl) {
        // With the last column no longer stretching, the cause in column 1 takes all the spare
        // room and the columns after it fit their contents.
        h->setStretchLastSection(false);
        for (int i = 2; i < c.size(); ++i)
            v->resizeColumnToContents(i);
        h->setSectionResizeMode(1, QHeaderView::Stretch);
    } else if (h->visualIndex(int(c.size()) - 1) != 1) {
        // Only the visual order changes: the cause stays the last logical column, so the model and
        // setColumnWidth still use its old index. With five columns the order on screen becomes 0,
        // 4, 1, 2, 3. The test above avoids moving it again on a second call, and leaves a
        // two-column grid as it is.
        h->setStretchLastSection(false);
        h->moveSection(h->visualIndex(int(c.size()) - 1), 1);
        v->setColumnWidth(int(c.size()) - 1, Pixeles(6000));
    }
}


} // namespace

// The window flags name no close button. The layout is built here, so that a variant's constructor
// can already add to it.
FrmCargueImportar::FrmCargueImportar(EntornoCargue entorno, ParametrosVentanaCargue parametros, QWidget *parent,
                                     const CaraCargue &cara)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowMaximizeButtonHint | Qt::CustomizeWindowHint),
      m_entorno(std::move(entorno)), m_parametros(std::move(parametros))
{
    setObjectName(cara.nombre);
    setWindowTitle(cara.titulo);
    setModal(true);
    construir();
}

// Defined here, where CargueRips and ControlReportes are complete types, as the unique_ptr members
// need to delete them.
FrmCargueImportar::~FrmCargueImportar() = default;

void FrmCargueImportar::construir()
{
    // Pane of the control file's rejections.
    fraDatos = new QFrame(this);
    fraDatos->setObjectName(QStringLiteral("fraDatos"));
    fraDatos->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    LblRechazados = new QLabel(QStringLiteral("Registros Rechazados:"), fraDatos);
    LblRechazados->setObjectName(QStringLiteral("LblRechazados"));
    QFont negrita = LblRechazados->font();
    negrita.setBold(true);
    LblRechazados->setFont(negrita);
    m_modeloControl = new ModeloGrilla(this);
    GrdRechazo = vistaGrilla("GrdRechazo", m_modeloControl, fraDatos);
    // Button 1 sits in the control file's pane and leads to the data files; button 0 sits in the
    // other pane and leads back.
    cmdControlRips[1] = CrearBoton(QStringLiteral("Archivos RIPS"), "cmdControlRips_1", fraDatos, 1400);
    cmdControlRips[1]->hide();
    auto *cabeza = new QHBoxLayout;
    cabeza->addWidget(LblRechazados);
    cabeza->addStretch(1);
    cabeza->addWidget(cmdControlRips[1]);
    TabRechazos = new QTabWidget(fraDatos);
    TabRechazos->setObjectName(QStringLiteral("TabRechazos"));
    TabRechazos->addTab(new QWidget(TabRechazos), QStringLiteral("Registros Rechazados"));
    GrdNoActualizados = vistaGrilla("GrdNoActualizados", new ModeloGrilla(this), TabRechazos);
    TabRechazos->addTab(GrdNoActualizados, QStringLiteral("Registros No Actualizados"));
    TabRechazos->hide();
    auto *vDatos = new QVBoxLayout(fraDatos);
    vDatos->addLayout(cabeza);
    vDatos->addWidget(GrdRechazo, 1);
    vDatos->addWidget(TabRechazos);

    // Pane of the data files' rejections, one tab per file.
    fraDatosRips = new QFrame(this);
    fraDatosRips->setObjectName(QStringLiteral("fraDatosRips"));
    fraDatosRips->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    TabRechazosRips = new QTabWidget(fraDatosRips);
    TabRechazosRips->setObjectName(QStringLiteral("TabRechazosRips"));
    TabRechazosRips->setUsesScrollButtons(true);
    const QList<PestanaRechazos> pestanas = pestanasRechazos();
    // Tab, model and view share the index of pestanasRechazos(). btnReporte_Click turns the
    // current tab back into a file type through it, so tabs must not be added or moved apart from
    // that list.
    for (int i = 0; i < kPestanas; ++i) {
        m_modelos[size_t(i)] = new ModeloGrilla(this);
        grillasRips[size_t(i)] = vistaGrilla(pestanas.at(i).grilla, m_modelos[size_t(i)], TabRechazosRips);
        TabRechazosRips->addTab(grillasRips[size_t(i)], pestanas.at(i).titulo);
    }
    cmdControlRips[0] = CrearBoton(QStringLiteral("Archivo Control"), "cmdControlRips_0", fraDatosRips, 1400);
    cmdControlRips[0]->hide();
    auto *cabezaRips = new QHBoxLayout;
    auto *lblRips = new QLabel(QStringLiteral("Registros Rechazados por Archivo:"), fraDatosRips);
    lblRips->setFont(negrita);
    cabezaRips->addWidget(lblRips);
    cabezaRips->addStretch(1);
    cabezaRips->addWidget(cmdControlRips[0]);
    auto *vRips = new QVBoxLayout(fraDatosRips);
    vRips->addLayout(cabezaRips);
    vRips->addWidget(TabRechazosRips, 1);
    fraDatosRips->hide();

    // The buttons on the right.
    FraControl = new QFrame(this);
    FraControl->setObjectName(QStringLiteral("FraControl"));
    ImgLogoApp = new QLabel(FraControl);
    ImgLogoApp->setObjectName(QStringLiteral("ImgLogoApp"));
    ImgLogoApp->setAlignment(Qt::AlignCenter);
    btnReporte = CrearBoton(QStringLiteral("&Imprimir"), "btnReporte", FraControl, 1400);
    btnReporte->setToolTip(QStringLiteral("Imprime el listado de rechazos del archivo a la vista"));
    BtnAceptar = CrearBoton(QStringLiteral("&Aceptar"), "BtnAceptar", FraControl, 1400);
    BtnDetalles = CrearBoton(QStringLiteral("&Detalles"), "BtnDetalles", FraControl, 1400);
    BtnDetalles->hide();
    auto *vBotones = new QVBoxLayout(FraControl);
    vBotones->setContentsMargins(0, 0, 0, 0);
    vBotones->addWidget(ImgLogoApp);
    vBotones->addSpacing(Pixeles(300));
    vBotones->addWidget(btnReporte);
    vBotones->addWidget(BtnAceptar);
    vBotones->addWidget(BtnDetalles);
    vBotones->addStretch(1);

    auto *panes = new QVBoxLayout;
    panes->addWidget(fraDatos, 1);
    panes->addWidget(fraDatosRips, 1);
    // The variants' windows add their bottom panel below.
    auto *cuerpo = new QVBoxLayout(this);
    auto *h = new QHBoxLayout;
    cuerpo->addLayout(h, 1);
    h->addLayout(panes, 1);
    h->addWidget(FraControl);

    connect(btnReporte, &QPushButton::clicked, this, &FrmCargueImportar::btnReporte_Click);
    connect(BtnAceptar, &QPushButton::clicked, this, &FrmCargueImportar::BtnAceptar_Click);
    connect(BtnDetalles, &QPushButton::clicked, this, &FrmCargueImportar::BtnDetalles_Click);
    // Both buttons share one slot, which works out the direction from the pane in view.
    for (QPushButton *b : cmdControlRips)
        connect(b, &QPushButton::clicked, this, &FrmCargueImportar::cmdControlRips_Click);

    resize(Pixeles(18600), Pixeles(9600));
}

QFrame *FrmCargueImportar::caraFija()
{
    // Changing the flags hides a window already on screen, so this belongs in a variant's
    // constructor.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint | Qt::MSWindowsFixedSizeDialogHint);
    auto *panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("PnlMensaje"));
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panel->setFixedHeight(Pixeles(300));
    // The cast relies on construir having given the window a QVBoxLayout; the panel goes below the
    // panes and the buttons.
    static_cast<QVBoxLayout *>(layout())->addWidget(panel);
    // 625 by 371 pixels at 96 dpi, in place of the resizable size set by construir.
    setFixedSize(Pixeles(9375), Pixeles(5565));
    return panel;
}

void FrmCargueImportar::estado(const QString &texto) const
{
    // The callback is optional, and calling an empty std::function would throw.
    if (m_entorno.estado)
        m_entorno.estado(texto);
}

bool FrmCargueImportar::masivo() const
{
    // Read from the main window's flag at each call, so the answer turns false once cerrar has
    // cleared it; without a flag the run is not a mass one.
    return m_entorno.CargueRipsMasivo && *m_entorno.CargueRipsMasivo;
}

bool FrmCargueImportar::Form_Load()
{
    const Sesion &s = *m_entorno.sesion;
    ImgLogoApp->setPixmap(logoEntidad(s.config.LogoEntidad, Pixeles(1400)));

    ParametrosCarga p;
    p.TipoCargue = m_parametros.TipoCargue;
    p.TipoRipsCargue = m_parametros.TipoRipsCargue;
    p.CargueRipsMasivo = masivo();
    p.CargueRipsConsolidado = m_entorno.CargueRipsConsolidado;
    p.FechaSistema = s.FechaSistema.date();
    p.CodUsuarioActual = s.operador.CodUsuarioActual;
    p.MunicipioUso = s.config.MunicipioUso;
    p.NombreEntidad = s.config.NombreEntidad;
    p.dirDatos = s.config.directorioDatos();

    // While this is set, ComandosCargue::ocupado makes the load commands do nothing, so that no
    // second load starts during this one.
    if (m_entorno.ocupado)
        m_entorno.ocupado(true);
    QApplication::setOverrideCursor(Qt::BusyCursor);
    p.CargueConRemision = m_parametros.CargueConRemision;
    m_carga = std::make_unique<CargueRips>(*m_entorno.db, *m_entorno.ventanas, p, m_parametros.variante);
    // The variants' hook. It runs from ejecutar and not from the constructor, so the override of
    // the derived window is the one called.
    prepararCarga(*m_carga);
    LoadContext &ctx = m_carga->contexto();
    // The status callback and the institution must be in the context before iniciar.
    ctx.estado = m_entorno.estado;
    ctx.CodInstitucion = CodInstitucion;
    QString error;
    const bool iniciada = m_carga->iniciar(&error);
    if (iniciada) {
        if (p.CargueRipsMasivo)
            m_carga->CargueRipsMasivo();
        else
            m_carga->Cargue(m_parametros.ArchivoSeleccionado);
    }
    // The pointer and the busy state are put back before the outcome is looked at, so a failed
    // start does not show its message under a busy pointer or leave the menu blocked.
    RestaurarCursor();
    if (m_entorno.ocupado)
        m_entorno.ocupado(false);
    if (!iniciada) {
        estado(QStringLiteral("Listo"));
        MensajesPrograma().mostrar(windowTitle(),
                                   QStringLiteral("No se pudo iniciar la importación: ") + error +
                                       QStringLiteral("\nNo se cargó ningún registro."),
                                   Icono::Critico);
        return false;
    }
    mostrarResultados();
    return true;
}

void FrmCargueImportar::mostrarResultados()
{
    GrillasRechazos &g = m_carga->grillas();
    AjustarGrillasRips(g);
    // Other load kinds caption only the line number and the cause.
    const QList<ColumnaGrilla> control =
        m_parametros.TipoCargue >= 0 && m_parametros.TipoCargue <= 4
            ? disenoGrillaControl()
            : QList<ColumnaGrilla>{{QStringLiteral("Nº "), 1000}, {QStringLiteral("Causal de Rechazo"), 6200}};
    m_modeloControl->mostrar(&g.control(), control, true);
    aplicarAnchos(GrdRechazo, *m_modeloControl, true);
    const QList<PestanaRechazos> pestanas = pestanasRechazos();
    for (int i = 0; i < kPestanas; ++i) {
        const TipoArchivo t = pestanas.at(i).tipo;
        m_modelos[size_t(i)]->mostrar(&g.grilla(t), disenoGrilla(t, g.estructura()), false);
        aplicarAnchos(grillasRips[size_t(i)], *m_modelos[size_t(i)], false);
    }
    TabRechazosRips->setCurrentIndex(0);
    // The per-file pane when the control file was read; the control file's
    // pane otherwise, so that a refused remission shows why.
    const bool archivos = m_parametros.TipoCargue <= 4 && m_carga->resultado().panelArchivos;
    fraDatosRips->setVisible(archivos);
    cmdControlRips[0]->setVisible(archivos);
    fraDatos->setVisible(!archivos);
    // The way to the data files appears only after the operator has come from their pane. When the
    // control file was not read there is nothing to go to.
    cmdControlRips[1]->hide();
}

bool FrmCargueImportar::ejecutar()
{
    if (!Form_Load()) {
        // A failed start does not go through cerrar, so the mass flag is cleared here.
        if (m_entorno.CargueRipsMasivo)
            *m_entorno.CargueRipsMasivo = false;
        return false;
    }
    // Tested before cerrar, which clears the flag it reads.
    if (masivo()) {
        // Activate of a mass run: the window goes at once.
        estado(QStringLiteral("Listo"));
        cerrar();
        return true;
    }
    // Blocks until cerrar ends the dialog. The true returned means that the load started, not that
    // it was free of rejections.
    exec();
    return true;
}

void FrmCargueImportar::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    estado(QStringLiteral("Listo"));
}

bool FrmCargueImportar::panelArchivosVisible() const
{
    // isVisible would be false for both panes while the window itself is not on screen; isHidden
    // tells which pane was chosen even then.
    return !fraDatosRips->isHidden();
}

void FrmCargueImportar::cmdControlRips_Click()
{
    if (m_parametros.TipoCargue < 0 || m_parametros.TipoCargue > 4)
        return;
    const bool aArchivos = !panelArchivosVisible();
    fraDatosRips->setVisible(aArchivos);
    fraDatos->setVisible(!aArchivos);
    // Button 0 shows and hides with its own pane. Going from the data files to the control file
    // hides that pane, shows the other and reveals button 1 for the way back.
    cmdControlRips[1]->setVisible(!aArchivos);
}

void FrmCargueImportar::btnReporte_Click()
{
    m_impresion.ReporteRechazos.clear();
    if (!m_carga)
        return;
    // Made at the first print and kept for later ones.
    if (!m_reportes)
        m_reportes = std::make_unique<reporte::ControlReportes>(*m_entorno.db,
                                                                 m_entorno.sesion->config.directorioDatos());
    const LoadContext &ctx = m_carga->contexto();
    const QString operador = m_entorno.sesion->operador.CodUsuarioActual;
    const QString entidad = m_entorno.sesion->config.NombreEntidad;
    // A launch that fails leaves the viewer unloaded and closed.
    m_reportes->descargarVentana();
    if (m_parametros.TipoCargue > 4) {
        // Affiliation loads: the import listing, from the program's own templates.
        AbrirListadoImportacion(*m_reportes, m_impresion, ctx.CodReporte, operador, ctx.NombreIPS, entidad);
        mostrarListado();
        return;
    }
    // The control file's listing is the default and opens without a test for rejections; a tab of
    // the other pane replaces it with its own file type.
    TipoArchivo tipo = TipoArchivo::CT;
    if (panelArchivosVisible()) {
        const int pestana = TabRechazosRips->currentIndex();
        tipo = pestanasRechazos().at(pestana).tipo;
        // A file without rejections has no listing.
        const GrillaRechazos *g = m_modelos[size_t(pestana)]->grilla();
        if (!g || g->celda(1, 0).isEmpty())
            return;
    }
    AbrirListadoRechazos(*m_reportes, m_impresion, tipo, operador, ctx.NombreIPS, entidad);
    mostrarListado();
}

void FrmCargueImportar::mostrarListado()
{
    // A listing that failed to launch has loaded no window, so nothing is shown.
    if (m_reportes->ventanaCargada())
        MostrarReportes(*m_reportes, this);
}

void FrmCargueImportar::BtnAceptar_Click()
{
    estado(QStringLiteral("Listo"));
    // Any answer but yes leaves the window open and the rejection rows in the database, since only
    // cerrar deletes them.
    if (!MensajesPrograma().preguntar(
            windowTitle(),
            QStringLiteral("¿Está Seguro de Descargar la Pantalla de Rechazos?. Si no ha impreso o grabado en el "
                           "Disco, los registros rechazados desde cada Archivo, se perderán. ¿Está Seguro?"),
            Icono::Pregunta, false))
        return;
    cerrar();
}

void FrmCargueImportar::BtnDetalles_Click()
{
    // Made on first use as a child of this window, which deletes it.
    if (!m_importacion)
        m_importacion = new FrmImportacion(this);
    m_importacion->exec();
}

void FrmCargueImportar::cerrar()
{
    // QueryUnload: the operator's rejection rows go with the window.
    if (m_carga) {
        try {
            BorrarRechazos(*m_entorno.db, m_entorno.sesion->operador.CodUsuarioActual);
        } catch (const DbError &e) {
            // A database error is reported but does not keep the window open. A native code that
            // is not a number is passed on as 0.
            ManejarError(e.codigoNativo().toLongLong(), e.mensaje());
        }
    }
    // Unload.
    if (m_entorno.CargueRipsMasivo)
        *m_entorno.CargueRipsMasivo = false;
    if (m_importacion)
        m_importacion->close();
    // Must precede done: closeEvent and reject refuse to close until it is set.
    m_cerrando = true;
    // A mass run gets here without having been shown, so there is no dialog to end.
    if (isVisible())
        done(QDialog::Accepted);
}

void FrmCargueImportar::closeEvent(QCloseEvent *e)
{
    // The close box does not close the window: "&Aceptar" does.
    if (!m_cerrando)
        e->ignore();
    else
        QDialog::closeEvent(e);
}

void FrmCargueImportar::reject()
{
    // Escape ends a QDialog through reject. Without this test it would close the window without
    // deleting the rejection rows or clearing the mass flag.
    if (m_cerrando)
        QDialog::reject();
}

} // namespace norvane::ui
