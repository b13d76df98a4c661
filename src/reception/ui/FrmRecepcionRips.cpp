/*
 * Receives an institution's RIPS files, from the choice of institution and kind of reception to
 * the registered remission and its printout. Accept has two roles, picked by
 * m_sesion.ModoConsulta: while it is on, Consulta and ConsultaRemision load the lists or a
 * remission; once it is off, the fields are checked and handed to Registra. For a new remission,
 * ElegirMedio takes the control file, cmdRevisar_Click prevalidates it into the grid and
 * m_resultado, and BtnAceptar_Click reads both back. IniciaCampos steps back and clears the form.
 * m_reabrir carries a key from VerificaRemision to Registra while the remission number stands.
 */
#include "reception/ui/FrmRecepcionRips.h"

#include "common/SerialVolumen.h"
#include "common/Sesion.h"
#include "common/Twips.h"
#include "db/DbError.h"
#include "reception/Impresiones.h"
#include "reception/Recepcion.h"
#include "reception/Remisiones.h"
#include "load/control/Remision.h"
#include "reception/ui/Campos.h"
#include "reception/ui/SelectorIps.h"
#include "reception/Recepcion.h"
#include "reporting/ControlReportes.h"
#include "reporting/ui/FrmControlReportes.h"
#include "ui/CajaFecha.h"
#include "ui/Formularios.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QDateEdit>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace norvane::ui {

namespace {

const QString kTitulo = QStringLiteral("Recepción de Archivos RIPS");
const QString kTituloPrevalidacion = QStringLiteral("Pre-Validación de Archivos Rips");
const QString kAyudaVolumen = QStringLiteral("Haga Click Sobre este campo para Buscar el Archivo de Control a Recepcionar");
// The order is a contract: llenarGrilla writes the cells by position and BtnAceptar_Click reads
// them back by the same positions. The sixth column has no heading because it stays hidden; it
// carries the declared record count through to the registration.
const QStringList kColumnas = {QStringLiteral("Cod. Archivo"), QStringLiteral("Cod. Prestador"),
                               QStringLiteral("Fecha Remisión"), QStringLiteral("Registros"),
                               QStringLiteral("Observaciones"), QString()};

void advertir(const QString &texto, const QString &titulo = kTituloAplicacion)
{
    Mostrar({Icono::Advertencia, titulo, texto});
}

} // namespace

FrmRecepcionRips::FrmRecepcionRips(const Database &db, Sesion &sesion, reporte::ControlReportes &reportes,
                                   FrmBusqueda &busqueda, int nivelAcceso, std::function<QString()> elegirControl,
                                   QWidget *parent)
    : VentanaRemision(db, sesion, reportes, busqueda, parent), m_nivel(nivelAcceso),
      m_elegirControl(std::move(elegirControl))
{
    setObjectName(QStringLiteral("FrmRecepcionRips"));
    setWindowTitle(kTitulo);
    setMinimumSize(Pixeles(9795), Pixeles(8190));

    // Header: institution, kind, remission to consult.
    auto *cabecera = new QGroupBox(QStringLiteral("Datos Recepción"), this);
    Frame1 = cabecera;
    Frame1->setObjectName(QStringLiteral("Frame1"));
    for (int i = 0; i < 2; ++i) {
        cmbIPS[i] = new QComboBox(Frame1);
        cmbIPS[i]->setObjectName(QStringLiteral("cmbIPS_%1").arg(i));
        // These combos are hidden and placed in no layout here. They work as lists whose row,
        // count and enabled state tell IniciaCampos and BtnAceptar_Click which step the form is
        // in.
        cmbRemision[i] = new QComboBox(this);
        cmbRemision[i]->setObjectName(QStringLiteral("cmbRemision_%1").arg(i));
        cmbRemision[i]->hide();
        cmbCodRemision[i] = new QComboBox(this);
        cmbCodRemision[i]->setObjectName(QStringLiteral("cmbCodRemision_%1").arg(i));
        cmbCodRemision[i]->hide();
    }
    auto *tipoRx = new QGroupBox(QStringLiteral("Tipo de Recepción"), Frame1);
    tipoRx->setObjectName(QStringLiteral("frmTipoRx"));
    auto *grupoRx = new QButtonGroup(this);
    // An exclusive group would not let its last checked button be cleared, and IniciaCampos must
    // leave both kinds unchecked. optTipoRx_Click keeps them to one at a time instead.
    grupoRx->setExclusive(false);
    const char *textosRx[] = {"Para Pre-Validar", "Por Contrato"};
    auto *lrx = new QHBoxLayout(tipoRx);
    for (int i = 0; i < 2; ++i) {
        optTipoRx[i] = new QRadioButton(QString::fromUtf8(textosRx[i]), tipoRx);
        optTipoRx[i]->setObjectName(QStringLiteral("optTipoRx_%1").arg(i));
        // Radio buttons with the same parent exclude each other by default, even in a group that
        // is not exclusive, so this has to be switched off as well.
        optTipoRx[i]->setAutoExclusive(false);
        grupoRx->addButton(optTipoRx[i], i);
        lrx->addWidget(optTipoRx[i]);
    }
    txtCodRemision = new QLineEdit(Frame1);
    txtCodRemision->setObjectName(QStringLiteral("txtCodRemision"));
    btnBuscarRemCo = new QPushButton(QStringLiteral("..."), Frame1);
    btnBuscarRemCo->setObjectName(QStringLiteral("btnBuscarRemCo"));
    auto *lc = new QGridLayout(Frame1);
    lc->addWidget(new QLabel(QStringLiteral("Nombre de Institución Prestadora"), Frame1), 0, 0);
    lc->addWidget(new QLabel(QStringLiteral("Código Prestador"), Frame1), 0, 1, 1, 2);
    lc->addWidget(cmbIPS[0], 1, 0);
    lc->addWidget(cmbIPS[1], 1, 1, 1, 2);
    lc->addWidget(tipoRx, 2, 0);
    auto *consultar = new QVBoxLayout;
    consultar->addWidget(new QLabel(QStringLiteral("Remisión a Consultar"), Frame1));
    auto *fc = new QHBoxLayout;
    fc->addWidget(txtCodRemision);
    fc->addWidget(btnBuscarRemCo);
    consultar->addLayout(fc);
    lc->addLayout(consultar, 2, 1, 1, 2);
    lc->setColumnStretch(0, 1);

    // Data of the remission.
    frmDatos = new QWidget(this);
    frmDatos->setObjectName(QStringLiteral("frmDatos"));
    auto *datos = new QGroupBox(QStringLiteral("Datos Archivo"), frmDatos);
    datos->setObjectName(QStringLiteral("Frame2"));
    const char *textosRips[] = {"Nuevo Período", "Corrección Otro Período"};
    auto *grupoRips = new QButtonGroup(this);
    grupoRips->setExclusive(false);
    for (int i = 0; i < 2; ++i) {
        optTipoRips[i] = new QRadioButton(QString::fromUtf8(textosRips[i]), datos);
        optTipoRips[i]->setObjectName(QStringLiteral("optTipoRips_%1").arg(i));
        optTipoRips[i]->setAutoExclusive(false);
        grupoRips->addButton(optTipoRips[i], i);
    }
    txtVolumen = new QLineEdit(datos);
    txtVolumen->setObjectName(QStringLiteral("txtVolumen"));
    txtVolumen->setMaxLength(10);
    // Read-only, so the serial comes from the chosen file or from a consulted remission; the event
    // filter turns a click here into the file chooser.
    txtVolumen->setReadOnly(true);
    txtVolumen->installEventFilter(this);
    txtRemision = new QLineEdit(datos);
    txtRemision->setObjectName(QStringLiteral("txtRemision"));
    txtRemision->setMaxLength(10);
    txtRemision->setReadOnly(true);
    txtRemision->installEventFilter(this);
    dtpFechaRemision = CampoFecha(datos, "dtpFechaRemision");
    dtpFechaRecep = CampoFecha(datos, "dtpFechaRecep");
    dtpFechaReporte = CampoFecha(datos, "dtpFechaReporte", QStringLiteral("MM/yyyy"));
    // Filtered for its focus-out event, which triggers the period check.
    dtpFechaReporte->installEventFilter(this);
    txtCodRemCo = new QLineEdit(datos);
    txtCodRemCo->setObjectName(QStringLiteral("txtCodRemCo"));
    txtCodRemCo->setReadOnly(true);
    btnBuscarRemision = new QPushButton(QStringLiteral("..."), datos);
    btnBuscarRemision->setObjectName(QStringLiteral("btnBuscarRemision"));
    cmbMedio = new QComboBox(datos);
    cmbMedio->setObjectName(QStringLiteral("cmbMedio"));
    // The position in this list is what gets registered as the format, and ConsultaRemision
    // selects it again by that number. Reordering the entries would change the meaning of stored
    // remissions. Position 0 is the blank choice.
    cmbMedio->addItems({QString(), QStringLiteral("Disquete 3.5"), QStringLiteral("Disquete ZIP 120"),
                        QStringLiteral("Cinta 80"), QStringLiteral("CD-Rom 650"), QStringLiteral("Vía e-Mail"),
                        QStringLiteral("Desde Aplicación WEB")});
    txtResponsable = new QLineEdit(datos);
    txtResponsable->setObjectName(QStringLiteral("txtResponsable"));
    txtResponsable->setMaxLength(45);
    txtTelefono = new QLineEdit(datos);
    txtTelefono->setObjectName(QStringLiteral("txtTelefono"));
    txtTelefono->setMaxLength(25);
    SoloDigitos(txtTelefono);
    Label13_1 = new QLabel(QStringLiteral("Nombre del Responsable del Envío"), datos);
    Label13_1->setObjectName(QStringLiteral("Label13_1"));
    Label4_4 = new QLabel(QStringLiteral("Teléfonos de Contacto"), datos);
    Label4_4->setObjectName(QStringLiteral("Label4_4"));
    Label13_2 = new QLabel(QStringLiteral("Remisión que Corrige"), datos);
    Label13_2->setObjectName(QStringLiteral("Label13_2"));

    auto *g = new QGridLayout(datos);
    g->addWidget(optTipoRips[0], 0, 0);
    g->addWidget(optTipoRips[1], 0, 1);
    g->addWidget(new QLabel(QStringLiteral("Serie De Volumen"), datos), 1, 0);
    g->addWidget(new QLabel(QStringLiteral("No. de Remisión"), datos), 1, 1);
    g->addWidget(new QLabel(QStringLiteral("Fecha Remisión"), datos), 1, 2);
    g->addWidget(new QLabel(QStringLiteral("Fecha Recepción"), datos), 1, 3);
    g->addWidget(txtVolumen, 2, 0);
    g->addWidget(txtRemision, 2, 1);
    g->addWidget(dtpFechaRemision, 2, 2);
    g->addWidget(dtpFechaRecep, 2, 3);
    g->addWidget(Label13_2, 3, 0);
    g->addWidget(new QLabel(QStringLiteral("Período Reporte"), datos), 3, 1);
    g->addWidget(new QLabel(QStringLiteral("Formato del Medio"), datos), 3, 2);
    auto *corrige = new QHBoxLayout;
    corrige->addWidget(txtCodRemCo);
    corrige->addWidget(btnBuscarRemision);
    g->addLayout(corrige, 4, 0);
    g->addWidget(dtpFechaReporte, 4, 1);
    g->addWidget(cmbMedio, 4, 2, 1, 2);
    g->addWidget(Label13_1, 5, 0, 1, 2);
    g->addWidget(Label4_4, 5, 2, 1, 2);
    g->addWidget(txtResponsable, 6, 0, 1, 2);
    g->addWidget(txtTelefono, 6, 2, 1, 2);

    // The grid and the progress box take turns in the same area: cmdRevisar_Click swaps them while
    // it validates, and IniciaCampos brings the grid back.
    frmArchivos[0] = new QGroupBox(QStringLiteral(" Pre Validación de Archivos "), frmDatos);
    frmArchivos[0]->setObjectName(QStringLiteral("frmArchivos_0"));
    crearGrillaArchivos(frmArchivos[0]);
    grdArchivos->horizontalHeader()->setStretchLastSection(false);
    frmArchivos[1] = new QGroupBox(QStringLiteral("Procesando Pre Validación de Archivos ... "), frmDatos);
    frmArchivos[1]->setObjectName(QStringLiteral("frmArchivos_1"));
    proValida = new QProgressBar(frmArchivos[1]);
    proValida->setObjectName(QStringLiteral("proValida"));
    lblRegs = new QLabel(frmArchivos[1]);
    lblRegs->setObjectName(QStringLiteral("lblRegs"));
    lblVerificacion = new QLabel(QStringLiteral("Verificando (                         )"), frmArchivos[1]);
    lblVerificacion->setObjectName(QStringLiteral("lblVerificacion"));
    auto *lp = new QVBoxLayout(frmArchivos[1]);
    // Starts empty; cmdRevisar_Click adds a label per file to it and deletes them when the
    // validation ends.
    m_etiquetas = new QVBoxLayout;
    lp->addLayout(m_etiquetas);
    lp->addWidget(lblVerificacion);
    lp->addWidget(proValida);
    lp->addWidget(lblRegs);
    frmArchivos[1]->hide();
    auto *ld = new QVBoxLayout(frmDatos);
    ld->setContentsMargins(0, 0, 0, 0);
    ld->addWidget(datos);
    ld->addWidget(frmArchivos[0], 1);
    ld->addWidget(frmArchivos[1], 1);

    cmdRevisar = new QPushButton(QStringLiteral("&Validar"), this);
    cmdRevisar->setObjectName(QStringLiteral("cmdRevisar"));
    crearBotones();
    auto *izquierda = new QVBoxLayout;
    izquierda->addWidget(Frame1);
    izquierda->addWidget(frmDatos, 1);
    disponer(izquierda, cmdRevisar);

    crearSelector();
    // idClicked answers to clicks and not to setChecked, so the code can set or clear the buttons
    // without running these handlers.
    connect(grupoRx, &QButtonGroup::idClicked, this, &FrmRecepcionRips::optTipoRx_Click);
    connect(grupoRips, &QButtonGroup::idClicked, this, &FrmRecepcionRips::optTipoRips_Click);
    for (int i = 0; i < 2; ++i)
        connect(cmbRemision[i], &QComboBox::currentIndexChanged, this, [this, i](int p) {
            // Choosing another remission to correct is an edit; moving through the list of those
            // to consult is not.
            if (i == 0)
                m_sesion.DatosModificados = true;
            // Text and code lists run in parallel, so the code of the selected text is found at
            // the same row.
            cmbCodRemision[i]->setCurrentIndex(p);
        });
    // textChanged also fires when the code itself fills a box, which is why ConsultaRemision
    // lowers DatosModificados again after loading. The medium uses activated, which answers to the
    // user's choice alone.
    const auto modificado = [this] { m_sesion.DatosModificados = true; };
    connect(txtTelefono, &QLineEdit::textChanged, this, modificado);
    connect(txtVolumen, &QLineEdit::textChanged, this, modificado);
    connect(txtRemision, &QLineEdit::textChanged, this, modificado);
    // The remission to reopen belongs to the number on screen.
    connect(txtRemision, &QLineEdit::textChanged, this, [this] { m_reabrir.clear(); });
    connect(cmbMedio, &QComboBox::activated, this, modificado);
    EnMayusculas(txtResponsable, modificado);
    connect(cmdRevisar, &QPushButton::clicked, this, &FrmRecepcionRips::cmdRevisar_Click);
    connect(btnBuscarRemCo, &QPushButton::clicked, this, &FrmRecepcionRips::btnBuscarRemCo_Click);
    connect(btnBuscarRemision, &QPushButton::clicked, this, &FrmRecepcionRips::btnBuscarRemision_Click);
    iniciar();
}

QString FrmRecepcionRips::codigo() const
{
    return m_selector->codigo();
}

bool FrmRecepcionRips::contrato() const
{
    return optTipoRx[1]->isChecked();
}

// Turns clicks and focus changes on three boxes into actions: the volume box opens the file
// chooser, while leaving the number or the period runs its check. While m_eligiendo is set neither
// happens, so the chooser's own dialogs cannot set them off.
bool FrmRecepcionRips::eventFilter(QObject *o, QEvent *e)
{
    if (o == txtVolumen && txtVolumen->isEnabled() && !m_eligiendo) {
        // A click or the tab key opens the chooser; focus coming back from a
        // dialog does not.
        if (e->type() == QEvent::MouseButtonPress) {
            // The click is consumed here, so the box does not handle it as well.
            ElegirMedio();
            return true;
        }
        if (e->type() == QEvent::FocusIn) {
            const Qt::FocusReason r = static_cast<QFocusEvent *>(e)->reason();
            // The call is queued so that the focus change finishes before the chooser's dialogs
            // open and take the focus themselves.
            if (r == Qt::TabFocusReason || r == Qt::BacktabFocusReason)
                QMetaObject::invokeMethod(this, &FrmRecepcionRips::ElegirMedio, Qt::QueuedConnection);
        }
    }
    if (e->type() == QEvent::FocusOut && frmDatos->isEnabled() && !m_eligiendo) {
        const auto razon = static_cast<QFocusEvent *>(e)->reason();
        // Opening a popup or switching to another window takes the focus without the user having
        // finished with the field, so neither counts as leaving it.
        if (razon != Qt::PopupFocusReason && razon != Qt::ActiveWindowFocusReason) {
            // A period the box refused is not checked with the one it kept.
            if (o == txtRemision)
                VerificaRemision(0);
            else if (o == dtpFechaReporte && !dtpFechaReporte->entradaPendiente())
                VerificaRemision(1);
        }
    }
    return QDialog::eventFilter(o, e);
}

// Empties the rows and sets the headings again; both llenarGrilla and the start of a new
// validation rely on it.
void FrmRecepcionRips::InicializaGrillaArchivos()
{
    grdArchivos->clearContents();
    grdArchivos->setRowCount(0);
    grdArchivos->setHorizontalHeaderLabels(kColumnas);
    grdArchivos->setColumnHidden(5, true);
    grdArchivos->resizeColumnsToContents();
    // With no rows left, the widths just computed come from the headings; the observations column
    // gets three times its own, for example 90 pixels become 270. llenarGrilla fits the columns
    // again once there is data.
    grdArchivos->setColumnWidth(4, grdArchivos->columnWidth(4) * 3);
}

// Goes back at most one step, judged by the hidden list, and then clears the form in any case. A
// disabled list with entries means a remission was open, a row above 0 means one was picked, and
// otherwise a chosen institution or a loaded list is dropped.
void FrmRecepcionRips::IniciaCampos()
{
    if (!cmbRemision[1]->isEnabled() && cmbRemision[1]->count() > 0) {
        cmbRemision[1]->setEnabled(true);
        cmbRemision[1]->setCurrentIndex(0);
        Frame1->setEnabled(true);
        // Has to run before the kind buttons are cleared further down: with neither checked,
        // Consulta would stop at its warning and the lists would not be reloaded.
        Consulta();
    } else if (cmbRemision[1]->currentIndex() > 0) {
        // The institution stays selected in this step; the next branch is the one that lets go of
        // it.
        for (QComboBox *c : {cmbRemision[0], cmbRemision[1], cmbCodRemision[0], cmbCodRemision[1]})
            c->clear();
        cmbRemision[1]->setEnabled(false);
        // The name box is enabled only when it has more than one entry, that is, when there is
        // something to choose.
        cmbIPS[0]->setEnabled(cmbIPS[0]->count() > 1);
        cmbIPS[1]->setEnabled(true);
    } else if (m_selector->posicion() > 0 || cmbRemision[1]->count() > 0) {
        m_selector->seleccionar(0);
        cmbIPS[0]->setEnabled(cmbIPS[0]->count() > 1);
        cmbIPS[1]->setEnabled(true);
        cmbIPS[0]->setFocus();
        for (QComboBox *c : {cmbRemision[0], cmbRemision[1], cmbCodRemision[0], cmbCodRemision[1]})
            c->clear();
        cmbRemision[1]->setEnabled(false);
    }
    Frame1->setEnabled(true);
    for (QWidget *w : {static_cast<QWidget *>(Label13_1), static_cast<QWidget *>(Label4_4),
                       static_cast<QWidget *>(txtResponsable), static_cast<QWidget *>(txtTelefono),
                       static_cast<QWidget *>(optTipoRips[0]), static_cast<QWidget *>(optTipoRips[1]),
                       static_cast<QWidget *>(Label13_2)})
        w->show();
    for (QRadioButton *o : {optTipoRips[0], optTipoRips[1], optTipoRx[0], optTipoRx[1]})
        o->setChecked(false);
    txtRemision->clear();
    txtCodRemCo->clear();
    // Cleared explicitly, since the signal from txtRemision does not fire when that box was
    // already empty.
    m_reabrir.clear();
    m_rutaControl.clear();
    const QDate hoy = m_sesion.FechaSistema.date();
    AbrirFecha(dtpFechaRemision, QDate(1900, 1, 1), hoy, hoy);
    FijarFecha(dtpFechaRecep, hoy);
    txtVolumen->clear();
    txtVolumen->setToolTip(kAyudaVolumen);
    AbrirFecha(dtpFechaReporte, QDate(1900, 1, 1), hoy, hoy);
    cmbMedio->setCurrentIndex(0);
    txtResponsable->clear();
    txtTelefono->clear();
    frmArchivos[0]->show();
    frmArchivos[1]->hide();
    cmdRevisar->hide();
    btnReporte->hide();
    // The data fields stay locked until ValidaAcceso opens them for a new reception.
    frmDatos->setEnabled(false);
    InicializaGrillaArchivos();
    // Drops the invoice range and the amounts of the last validation, which would otherwise go
    // into the next registration.
    m_resultado = {};
    // Makes the next Accept a query instead of a registration.
    m_sesion.ModoConsulta = true;
}

void FrmRecepcionRips::ValidaAcceso()
{
    // Level 4 is the lowest that may enter a remission: 4 opens the fields, 3 gets the warning and
    // they stay locked.
    if (m_nivel >= 4) {
        frmDatos->setEnabled(true);
        // Disabled while still holding entries, the list marks an open remission; IniciaCampos
        // uses this to return to the lists rather than to the empty form.
        cmbRemision[1]->setEnabled(false);
    } else {
        advertir(QStringLiteral("No Tiene Permisos para Utilizar esta opción"));
        frmDatos->setEnabled(false);
    }
}

// Also called by ConsultaRemision, to show a loaded remission under its kind. Since indice is 0 or
// 1, 1 - indice is the other button.
void FrmRecepcionRips::optTipoRx_Click(int indice)
{
    // One kind at a time.
    optTipoRx[1 - indice]->setChecked(false);
    // Without exclusivity, clicking a button that is already checked would uncheck it; setting it
    // again keeps the choice.
    optTipoRx[indice]->setChecked(true);
    // The sender's name and telephone and the new-period or correction choice are shown for
    // contract receptions and hidden for pre-validation.
    const bool porContrato = indice == 1;
    for (QWidget *w : {static_cast<QWidget *>(Label13_1), static_cast<QWidget *>(txtResponsable),
                       static_cast<QWidget *>(Label4_4), static_cast<QWidget *>(txtTelefono),
                       static_cast<QWidget *>(optTipoRips[0]), static_cast<QWidget *>(optTipoRips[1])})
        w->setVisible(porContrato);
}

void FrmRecepcionRips::optTipoRips_Click(int indice)
{
    if (indice == 1 && txtCodRemision->text().isEmpty()) {
        advertir(QStringLiteral("De la Institución, No exiten Remisiones Anteriores para ser Corregidas"));
        // The click has already checked the button, so refusing it means unchecking it here. The
        // other button keeps its state.
        optTipoRips[1]->setChecked(false);
        return;
    }
    optTipoRips[1 - indice]->setChecked(false);
    optTipoRips[indice]->setChecked(true);
    Label13_2->show();
    m_sesion.DatosModificados = true;
}

// First step of a query: it needs an institution and a kind, and fills the lists of remissions to
// consult and to correct. When the database fails, it returns before touching the lists, the locks
// or the session flags.
void FrmRecepcionRips::Consulta()
{
    if (m_selector->posicion() < 1) {
        advertir(QStringLiteral("Seleccione el código o Nombre de la Entidad Prestadora"));
        return;
    }
    if (!optTipoRx[0]->isChecked() && !optTipoRx[1]->isChecked()) {
        advertir(QStringLiteral("Seleccione el Tipo de Remisión a Recepcionar"));
        return;
    }
    ListasRemision listas;
    try {
        listas = ConsultaListasRemision(m_db, codigo(), optTipoRx[0]->isChecked());
    } catch (const DbError &e) {
        ManejarError(0, e.mensaje());
        return;
    }
    const auto llenar = [](QComboBox *textos, QComboBox *codigos, const QList<EntradaRemision> &l) {
        // Adding the first item to an empty combo selects it and emits a signal, which would move
        // the code list and mark the data as modified. With the signals blocked, the code list
        // does not follow either, so its row is reset separately below.
        const QSignalBlocker b(textos);
        textos->clear();
        codigos->clear();
        for (const EntradaRemision &e : l) {
            textos->addItem(e.texto);
            codigos->addItem(e.codigo);
        }
        // Row -1 leaves nothing selected, so an Accept with no choice made runs Consulta again.
        textos->setCurrentIndex(-1);
        codigos->setCurrentIndex(-1);
    };
    llenar(cmbRemision[1], cmbCodRemision[1], listas.consultar);
    llenar(cmbRemision[0], cmbCodRemision[0], listas.corregir);
    // The institution is locked while its lists are loaded, so that lists and institution cannot
    // drift apart; IniciaCampos unlocks it.
    cmbIPS[0]->setEnabled(false);
    cmbIPS[1]->setEnabled(false);
    cmbRemision[1]->setEnabled(true);
    m_sesion.ModoConsulta = true;
    m_sesion.DatosModificados = false;
}

// Second step of a query: shows the chosen remission or opens the fields for a new one. When the
// contract is missing or the database fails, it returns with ModoConsulta still on, so Accept
// keeps querying.
void FrmRecepcionRips::ConsultaRemision()
{
    try {
        // The contract is required for contract receptions alone; for pre-validation the test
        // stops at contrato() and the database is not asked.
        if (contrato() && !ValidarContrato(m_db, codigo())) {
            advertir(QStringLiteral("No Se Encontró Contrato Para La Institución Seleccionada. Verifique Si La "
                                    "Recepción Es Por Contrato o Para Pre-Validar"));
            return;
        }
        // Rows 0 and 1 do not stand for a stored remission. elegirDesdeBusqueda puts a real code
        // at row 2, which is loaded here, and \"NUEVO\" at row 1, which goes to ValidaAcceso.
        if (cmbCodRemision[1]->currentIndex() > 1) {
            const std::optional<DetalleRemision> r =
                ConsultaDetalleRemision(m_db, CodigoSedePrincipal(m_db, codigo()), cmbCodRemision[1]->currentText(), false);
            if (r) {
                FijarFecha(dtpFechaRecep, r->fechaRecepcion);
                FijarFecha(dtpFechaRemision, r->fechaRemision);
                FijarFecha(dtpFechaReporte, r->fechaReporte);
                txtRemision->setText(r->codRemision);
                txtVolumen->setText(r->idVolumen);
                cmbMedio->setCurrentIndex(r->formato);
                txtResponsable->setText(r->responsable);
                optTipoRips[r->tipoRemision == 1 ? 1 : 0]->setChecked(true);
                txtTelefono->setText(r->telefono);
                if (r->tipoRemision == 1) {
                    // The corrected remission may be absent from the list, in which case findText
                    // gives -1 and the combo is left alone; the text box below shows the code
                    // either way.
                    const int p = cmbCodRemision[0]->findText(r->remisionCorreccion);
                    if (p >= 0)
                        cmbRemision[0]->setCurrentIndex(p);
                    txtCodRemCo->setText(r->remisionCorreccion);
                }
                // A state of exactly two characters ending in V is shown as pre-validation. A lone
                // V, or three characters ending in V, fails the length test and is shown as a
                // contract reception.
                optTipoRx_Click(r->estado.size() == 2 && r->estado.endsWith(u'V') ? 0 : 1);
                QList<FilaArchivo> filas;
                // section keeps what comes before the first dot, so a name like ABC123.TXT appears
                // as ABC123. The values follow the grid's column order, with the declared count
                // last for the hidden column.
                for (const ArchivoRemision &a : r->archivos)
                    filas.append({a.archivo.section(u'.', 0, 0), a.codPrestador,
                                  a.fechaRemision.toString(QStringLiteral("dd/MM/yyyy")), a.registrosLeidos,
                                  a.observacion, a.registrosControl});
                llenarGrilla(filas);
            }
            cmbRemision[1]->setEnabled(false);
            btnReporte->show();
        } else {
            ValidaAcceso();
        }
    } catch (const DbError &e) {
        ManejarError(0, e.mensaje());
        return;
    }
    // From here on Accept means registering and no longer querying.
    m_sesion.ModoConsulta = false;
    // Filling the boxes raised this flag through their signals. Lowered here, it makes Accept
    // return without registering a remission that was only looked at.
    m_sesion.DatosModificados = false;
    Frame1->setEnabled(false);
}

// Type 0 checks the remission number and type 1 the report period, both against what is in the
// boxes at that moment. The result can carry a message, a key to reopen, a rejection or a mix of
// them. A check that brings neither key nor rejection leaves m_reabrir as it was.
void FrmRecepcionRips::VerificaRemision(int tipoVerificacion)
{
    VerificacionRemision v;
    try {
        v = VerificaRemisionRecibida(m_db, tipoVerificacion, optTipoRx[0]->isChecked(), optTipoRips[1]->isChecked(),
                                     codigo(), txtRemision->text(), dtpFechaReporte->date());
    } catch (const DbError &e) {
        ManejarError(0, e.mensaje());
        return;
    }
    if (!v.mensaje.isEmpty())
        advertir(v.mensaje);
    // The key is kept until BtnAceptar_Click passes it to Registra; any change of the remission
    // number drops it.
    if (v.reabrir)
        m_reabrir = v.clave;
    if (!v.rechazada)
        return;
    // A rejection overrides a key stored just above. Clearing the number would drop it too, but
    // not when the box is already empty, since no signal fires then.
    m_reabrir.clear();
    txtRemision->clear();
    txtVolumen->clear();
    txtVolumen->setToolTip(kAyudaVolumen);
    FijarFecha(dtpFechaReporte, m_sesion.FechaSistema.date());
    txtRemision->setFocus();
}

// Asks for the control file and fills the form from it: volume serial, number, dates and period.
// The order matters, because the boxes must be filled before the checks near the end read them.
void FrmRecepcionRips::ElegirMedio()
{
    // A second request can arrive while the dialogs are open, for instance the queued one from
    // eventFilter, and must not open another chooser.
    if (m_eligiendo)
        return;
    // The kind must be known by now because VerificaRemision passes it to the check.
    if (!optTipoRx[0]->isChecked() && !optTipoRx[1]->isChecked()) {
        advertir(QStringLiteral("Seleccione el tipo de Recepción que hará de los Archivos. Si solo es una "
                                "Prevalidación, escoja el botón de opción «Para Pre-Validar», o Si son archivos que "
                                "envía una IPS contratada, Seleccione entonces, el botón de opción «Por Contrato»"),
                 kTituloAplicacion);
        return;
    }
    m_eligiendo = true;
    // The destructor lowers m_eligiendo on whichever return is taken; left raised, it would block
    // the chooser and the focus checks from then on.
    const struct Fin
    {
        bool &b;
        ~Fin() { b = false; }
    } fin{m_eligiendo};
    // Declining leaves the file, the grid and the fields as they were.
    if (!Preguntar({Icono::Advertencia, kTituloPrevalidacion,
                    QStringLiteral("A Continuación seleccione la Ruta y el Archivo de Control que contiene la relación "
                                   "de archivos Rips a Recepcionar y que provienen de «") +
                        cmbIPS[0]->currentText() + u'»'}))
        return;
    InicializaGrillaArchivos();
    // A remission found for the previous file is not this file's to reopen.
    m_reabrir.clear();
    // Without a chooser function the path is empty and is treated like a cancelled choice: the
    // volume is cleared and validation is not offered.
    m_rutaControl = m_elegirControl ? m_elegirControl() : QString();
    if (m_rutaControl.trimmed().isEmpty()) {
        txtVolumen->clear();
        cmdRevisar->hide();
        return;
    }
    // The serial is kept so that cmdRevisar_Click can tell whether the medium was changed in the
    // meantime.
    txtVolumen->setText(SerialVolumen(m_rutaControl));
    txtVolumen->setToolTip(m_rutaControl);
    const DatosMedio m = TomaDatosRIPS(m_rutaControl);
    // Must come before the checks: a changed number clears m_reabrir through its signal and would
    // wipe out a key they had just stored.
    if (!m.numeroRemision.isEmpty())
        txtRemision->setText(m.numeroRemision);
    if (m.fechaRemision.isValid())
        FijarFecha(dtpFechaRemision, m.fechaRemision);
    // When reading the file yields a message, it is shown and the period in the box is left as it
    // was.
    if (!m.mensaje.isEmpty())
        advertir(m.mensaje, kTituloAplicacion);
    else if (m.periodo.isValid())
        FijarFecha(dtpFechaReporte, m.periodo);
    // If the number is rejected, the period check that follows already works with an empty number
    // and today's period.
    VerificaRemision(0);
    VerificaRemision(1);
    cmdRevisar->show();
    // m_eligiendo is still raised at this point, so moving the focus does not run the checks a
    // second time through eventFilter.
    cmbMedio->setFocus();
}

// Used for a fresh validation and for a consulted remission alike, so both end up in the same
// column layout. The table takes ownership of the items, and an empty list leaves an empty grid.
void FrmRecepcionRips::llenarGrilla(const QList<FilaArchivo> &filas)
{
    InicializaGrillaArchivos();
    grdArchivos->setRowCount(int(filas.size()));
    for (int i = 0; i < filas.size(); ++i) {
        const FilaArchivo &f = filas[i];
        const QStringList celdas = {f.codArchivo, f.codPrestador, f.fechaRemision, f.registros, f.observaciones,
                                    f.declarados};
        for (int c = 0; c < celdas.size(); ++c)
            grdArchivos->setItem(i, c, new QTableWidgetItem(celdas[c]));
    }
    grdArchivos->resizeColumnsToContents();
}

// Validates the chosen files while showing progress, and leaves the rows in the grid and the
// totals in m_resultado for the registration. On a database error both end up empty.
void FrmRecepcionRips::cmdRevisar_Click()
{
    // Cleared before any early return, so a validation that does not run leaves no totals from an
    // earlier one.
    m_resultado = {};
    if (m_rutaControl.trimmed().isEmpty())
        return;
    // The serial is read again from the path and compared with the one shown: if the disk was
    // swapped after the choice, the files there are not the ones chosen.
    if (SerialVolumen(m_rutaControl) != txtVolumen->text()) {
        advertir(QStringLiteral("Unidad No Coincide. \rUsted ha cambiado la Unidad o el Medio Magnético donde se "
                                "encontraban los Archivos RIPS, que seleccionó previamente, para el Cargue de los "
                                "Archivos."),
                 kTituloPrevalidacion);
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    frmArchivos[0]->hide();
    frmArchivos[1]->show();
    InicializaGrillaArchivos();
    QList<QLabel *> etiquetas;
    QStringList codigos;
    AvancePrevalidacion avance;
    lblVerificacion->hide();
    // Receives the file list and builds one label per entry. The callbacks capture local variables
    // by reference, so they are valid only during this method.
    avance.archivos = [&](const QStringList &lista) {
        codigos = lista;
        lblVerificacion->show();
        for (const QString &c : lista) {
            auto *e = new QLabel(u' ' + c, frmArchivos[1]);
            e->setObjectName(QStringLiteral("lblArchivo_%1").arg(etiquetas.size()));
            // An empty code still gets its label, but hidden, so that positions in etiquetas keep
            // matching the row numbers reported later.
            e->setVisible(!c.isEmpty());
            m_etiquetas->addWidget(e);
            etiquetas << e;
        }
    };
    avance.archivo = [&](int fila, qint64 declarados) {
        for (QLabel *e : std::as_const(etiquetas)) {
            QFont f = e->font();
            // value returns null for a row outside the list, so then no label turns bold instead
            // of the access failing.
            f.setBold(e == etiquetas.value(fila));
            e->setFont(f);
        }
        // The labels stack in a layout: the line names the file it checks.
        lblVerificacion->setText(QStringLiteral("Verificando (") + codigos.value(fila) + u')');
        // The declared count is the full length of the bar, and a negative one is taken as 0. With
        // both ends at 0, Qt shows a busy bar without a percentage.
        proValida->setRange(0, int(qMax<qint64>(declarados, 0)));
        // Lets the window repaint during the long run. User input is held back, so no button can
        // start another action halfway through.
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    avance.registros = [&](qint64 k) {
        // More records may be read than were declared, and the bar ignores values beyond its
        // maximum. With 100 declared and 120 read, the bar stands at 100 while the text below says
        // 120.
        proValida->setValue(int(qMin<qint64>(k, proValida->maximum())));
        lblRegs->setText(QString::number(k) + QStringLiteral(" Registros"));
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    try {
        m_resultado = Prevalidar(m_db, m_rutaControl, codigo(), ClaveTablasControl(m_db, codigo(), txtRemision->text()),
                                 avance);
    } catch (const DbError &e) {
        // Restored before the message, so the error dialog does not appear under a wait cursor.
        QApplication::restoreOverrideCursor();
        ManejarError(0, e.mensaje());
    }
    // Deleting the labels also takes them out of m_etiquetas, which leaves it empty for the next
    // validation.
    qDeleteAll(etiquetas);
    llenarGrilla(m_resultado.filas);
    frmArchivos[0]->show();
    frmArchivos[1]->hide();
    // On the error path the cursor has already been restored, so it is asked for first; a second
    // restore could remove one set elsewhere.
    if (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
}

// Runs the next query step while ModoConsulta is on, and checks and registers the remission once
// it is off. Checks come before any write: the first error is shown, its field gets the focus and
// nothing is sent to Registra.
void FrmRecepcionRips::BtnAceptar_Click()
{
    if (FechaPorCorregir(this))
        return;
    if (m_sesion.ModoConsulta) {
        // A row above 0 means a remission, or a new one, has been picked; otherwise the lists are
        // loaded.
        if (cmbRemision[1]->currentIndex() > 0)
            ConsultaRemision();
        else
            Consulta();
        return;
    }
    if (!m_sesion.DatosModificados)
        return;
    CamposRecepcion c;
    c.prevalidacion = optTipoRx[0]->isChecked();
    c.contrato = optTipoRx[1]->isChecked();
    c.nuevoPeriodo = optTipoRips[0]->isChecked();
    c.correccion = optTipoRips[1]->isChecked();
    c.remisionCorrige = txtCodRemCo->text();
    c.remision = txtRemision->text();
    c.volumen = txtVolumen->text();
    c.medio = cmbMedio->currentIndex();
    c.responsable = txtResponsable->text();
    c.telefono = txtTelefono->text();
    // Empty when nothing has been validated, which lets CheckErrors see that the grid has no
    // files.
    c.primerArchivo = grdArchivos->rowCount() > 0 && grdArchivos->item(0, 0) ? grdArchivos->item(0, 0)->text() : QString();
    const ErrorEntrada e = CheckErrors(c, windowTitle());
    if (!e.vacio()) {
        MostrarYEnfocar(this, e.mensaje, e.foco);
        // Focus returning from a message does not open the chooser by itself, as eventFilter
        // reacts to clicks and the tab key, so it is opened here.
        if (e.foco == u"txtVolumen")
            ElegirMedio();
        return;
    }
    DatosRegistro d;
    d.codInstitucion = codigo();
    d.numeroRemision = txtRemision->text().trimmed();
    d.prevalidacion = c.prevalidacion;
    // A correction counts only under contract. If the correction button is checked in a
    // pre-validation, the type is still 0 and no corrected remission is sent.
    d.tipoRemision = c.contrato && c.correccion ? 1 : 0;
    d.remisionCorreccion = c.contrato && c.correccion ? txtCodRemCo->text().trimmed() : QString();
    d.fechaRecepcion = dtpFechaRecep->date();
    d.fechaRemision = dtpFechaRemision->date();
    d.fechaReporte = dtpFechaReporte->date();
    d.idVolumen = txtVolumen->text();
    d.formato = cmbMedio->currentIndex();
    d.responsable = txtResponsable->text();
    d.telefono = txtTelefono->text();
    // The files are taken from the grid as text, the hidden declared count included, so a change
    // of columns has to be made here as well.
    for (int f = 0; f < grdArchivos->rowCount(); ++f) {
        const auto celda = [&](int col) { return grdArchivos->item(f, col) ? grdArchivos->item(f, col)->text() : QString(); };
        d.archivos.append({celda(0), celda(1), celda(2), celda(3), celda(4), celda(5)});
    }
    // These totals are not in the grid; they come from the last validation and are empty if it
    // failed.
    d.primeraFactura = m_resultado.primeraFactura;
    d.ultimaFactura = m_resultado.ultimaFactura;
    d.valorFacturado = m_resultado.valorFacturado;
    d.valorCopago = m_resultado.valorCopago;
    d.valorNeto = m_resultado.valorNeto;
    d.reabrir = m_reabrir;
    const ResultadoRegistro r = Registra(m_db, d, windowTitle());
    // Messages are shown whether or not the registration succeeded. When it did not, the form
    // stays open with its data for another attempt.
    for (const Mensaje &m : r.mensajes)
        Mostrar(m);
    if (r.registrada)
        cerrarRegistro();
}

// Leaves the form as it is after consulting a remission: locked and ready to print. With both
// session flags down, a second Accept returns at once and does not register the same remission
// twice.
void FrmRecepcionRips::cerrarRegistro()
{
    m_reabrir.clear();
    cmdRevisar->hide();
    btnReporte->show();
    m_sesion.DatosModificados = false;
    m_sesion.ModoConsulta = false;
    frmDatos->setEnabled(false);
}

QString FrmRecepcionRips::codigoInstitucionBusqueda() const
{
    return CodigoSedePrincipal(m_db, codigo());
}

bool FrmRecepcionRips::prevalidacionBusqueda() const
{
    return optTipoRx[0]->isChecked();
}

// Rebuilds the lists around the code picked in the search, so that it looks like a row chosen from
// them. The code also goes to the corrected-remission box or to the consult box, depending on
// correccion.
void FrmRecepcionRips::elegirDesdeBusqueda(const QString &codigo, bool correccion)
{
    (correccion ? txtCodRemCo : txtCodRemision)->setText(codigo);
    m_sesion.DatosModificados = true;
    for (QComboBox *c : {cmbCodRemision[1], cmbRemision[1]}) {
        const QSignalBlocker b(c);
        c->clear();
        // Two blank rows push the code to row 2, the first that ConsultaRemision treats as a
        // stored remission.
        c->addItems({QString(), QString(), codigo});
    }
    // For \"NUEVO\" the row is 1: above 0, so Accept calls ConsultaRemision, but not above 1, so
    // that opens a new reception.
    const int p = codigo == u"NUEVO" ? 1 : 2;
    cmbRemision[1]->setCurrentIndex(p);
    cmbCodRemision[1]->setCurrentIndex(p);
}

// Accepts straight after choosing; in query mode the picked row makes that go to ConsultaRemision
// without reloading the lists.
void FrmRecepcionRips::SetValor(const QString &codigo)
{
    elegirDesdeBusqueda(codigo, false);
    BtnAceptar_Click();
}

void FrmRecepcionRips::SetValorCo(const QString &codigo)
{
    elegirDesdeBusqueda(codigo, true);
    BtnAceptar_Click();
}

void FrmRecepcionRips::btnBuscarRemCo_Click()
{
    // The search dialog is handed in from outside and set up differently by the two search
    // buttons, so code, mode, row count and form are set again before each opening.
    m_busqueda.txtCodRemision->setText(txtCodRemision->text());
    m_busqueda.SetBuscador(QStringLiteral("3"));
    m_busqueda.SetFilas(25);
    m_busqueda.setForma(this);
    m_busqueda.exec();
}

void FrmRecepcionRips::btnBuscarRemision_Click()
{
    m_busqueda.txtCodRemision->setText(txtCodRemCo->text());
    m_busqueda.SetBuscador(QStringLiteral("2"));
    m_busqueda.SetFilas(15);
    m_busqueda.setForma(this);
    m_busqueda.exec();
}

// Gathers the data for the printout. orden has effect only for a contract reception; in a
// pre-validation it is passed on as false.
bool FrmRecepcionRips::prepararReportes(bool orden)
{
    DatosImpresionRecepcion d;
    d.codInstitucion = codigo();
    const QString primero = grdArchivos->rowCount() > 0 && grdArchivos->item(0, 0) ? grdArchivos->item(0, 0)->text() : QString();
    // Two numbers go along: the one taken from the first file in the grid, which starts from an
    // empty name when there are no rows, and the one in the remission box.
    d.numeroGrilla = NumeroRemision(primero);
    d.numeroDigitado = txtRemision->text();
    d.prevalidacion = optTipoRx[0]->isChecked();
    d.operador = m_sesion.operador.codigo();
    d.nombreOperador = m_sesion.operador.NombreUsuarioActual;
    d.nombreEntidad = m_sesion.config.NombreEntidad;
    return ImprimirRecepcion(m_reportes, d, contrato() && orden);
}

void FrmRecepcionRips::btnReporte_Click()
{
    bool orden = false;
    // The process order is offered for contract receptions; for pre-validation the question is
    // skipped and orden stays false.
    if (contrato())
        orden = Preguntar({Icono::Pregunta, QStringLiteral("Orden de Proceso ?"),
                           QStringLiteral("Desea Imprimir Orden de Proceso ?")});
    m_reportes.descargarVentana();
    if (prepararReportes(orden))
        MostrarReportes(m_reportes, this);
}

} // namespace norvane::ui
