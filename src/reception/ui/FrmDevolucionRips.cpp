/*
 * Shows a processed remission with its file counts and prints its load certificate. The accept
 * button works in two steps: while cmbRemision is empty it loads the institution's remissions, and
 * afterwards it displays the chosen one. The search dialog enters the same path through SetValor,
 * SetValor2 and SetValores. A disabled cmbRemision marks that a remission is on display:
 * ConsultaRemision disables it and IniciaCampos enables it again. m_remisionMostrada carries the
 * displayed key to the certificate.
 */
#include "reception/ui/FrmDevolucionRips.h"

#include "common/Sesion.h"
#include "common/Twips.h"
#include "db/DbError.h"
#include "load/control/Remision.h"
#include "reception/Impresiones.h"
#include "reception/Remisiones.h"
#include "reception/ui/Campos.h"
#include "reception/ui/SelectorIps.h"
#include "reception/Recepcion.h"
#include "reporting/ControlReportes.h"
#include "reporting/ui/FrmControlReportes.h"
#include "ui/CajaFecha.h"
#include "ui/Formularios.h"

#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace norvane::ui {

namespace {

// Same order as the cells ConsultaRemision writes in each row.
const QStringList kColumnasArchivos = {QStringLiteral("Cod. Archivo"),     QStringLiteral("Cod. Prestador"),
                                       QStringLiteral("Fecha Remisión"),   QStringLiteral("Registros Leídos"),
                                       QStringLiteral("Insertados"),       QStringLiteral("Rechazados")};

void advertir(const QString &texto)
{
    Mostrar({Icono::Advertencia, kTituloAplicacion, texto});
}

} // namespace

FrmDevolucionRips::FrmDevolucionRips(const Database &db, Sesion &sesion, reporte::ControlReportes &reportes,
                                     FrmBusqueda &busqueda, QWidget *parent)
    : VentanaRemision(db, sesion, reportes, busqueda, parent)
{
    setObjectName(QStringLiteral("FrmDevolucionRips"));
    setWindowTitle(QStringLiteral("Certificación Cargue de Archivos RIPS"));
    setMinimumSize(Pixeles(9960), Pixeles(6960));

    for (int i = 0; i < 2; ++i) {
        cmbIPS[i] = new QComboBox(this);
        cmbIPS[i]->setObjectName(QStringLiteral("cmbIPS_%1").arg(i));
    }
    // This hidden box and the next hold the loaded keys and codes at matching positions. They are
    // never shown; their count, selection and enabled state steer the window.
    cmbRemision = new QComboBox(this);
    cmbRemision->setObjectName(QStringLiteral("cmbRemision"));
    cmbRemision->hide();
    cmbCodRemision = new QComboBox(this);
    cmbCodRemision->setObjectName(QStringLiteral("cmbCodRemision"));
    cmbCodRemision->hide();
    // Parent of the data fields and of the search button, so that one call opens or closes them
    // together.
    frmDatos = new QWidget(this);
    frmDatos->setObjectName(QStringLiteral("frmDatos"));
    txtCodRemision = new QLineEdit(frmDatos);
    txtCodRemision->setObjectName(QStringLiteral("txtCodRemision"));
    btnBuscar = new QPushButton(QStringLiteral("..."), frmDatos);
    btnBuscar->setObjectName(QStringLiteral("btnBuscar"));
    dtpFechaRecep = CampoFecha(frmDatos, "dtpFechaRecep");
    dtpFechaRemision = CampoFecha(frmDatos, "dtpFechaRemision");
    dtpFechaReporte = CampoFecha(frmDatos, "dtpFechaReporte", QStringLiteral("MM/yyyy"));
    dtpFechaProc = CampoFecha(frmDatos, "dtpFechaProc");
    txtRemision = new QLineEdit(frmDatos);
    txtRemision->setObjectName(QStringLiteral("txtRemision"));
    txtRemision->setMaxLength(10);
    txtResponsable = new QLineEdit(frmDatos);
    txtResponsable->setObjectName(QStringLiteral("txtResponsable"));
    txtResponsable->setMaxLength(45);
    txtTelefono = new QLineEdit(frmDatos);
    txtTelefono->setObjectName(QStringLiteral("txtTelefono"));
    txtTelefono->setMaxLength(25);
    SoloDigitos(txtRemision);
    SoloDigitos(txtTelefono);
    EnMayusculas(txtResponsable);
    // Lets eventFilter see when the box loses the focus.
    txtRemision->installEventFilter(this);

    frmArchivos = new QGroupBox(QStringLiteral(" Pre Validación de Archivos "), frmDatos);
    frmArchivos->setObjectName(QStringLiteral("frmArchivos_0"));
    crearGrillaArchivos(frmArchivos);
    crearBotones();

    auto *g = new QGridLayout(frmDatos);
    g->setContentsMargins(0, 0, 0, 0);
    // Current row of the grid. par puts the label in row f and its box in row f + 1, hence the
    // steps of 2: the first labels are in row 0, the next in row 2.
    int f = 0;
    const auto par = [&](const QString &etiqueta, QWidget *w, int col) {
        g->addWidget(new QLabel(etiqueta, frmDatos), f, col);
        g->addWidget(w, f + 1, col);
    };
    auto *codigo = new QWidget(frmDatos);
    auto *lc = new QHBoxLayout(codigo);
    lc->setContentsMargins(0, 0, 0, 0);
    lc->addWidget(txtCodRemision);
    lc->addWidget(btnBuscar);
    par(QStringLiteral("No. de Remisión"), codigo, 0);
    par(QStringLiteral("Fecha Recepción"), dtpFechaRecep, 1);
    par(QStringLiteral("Fecha Remisión"), dtpFechaRemision, 2);
    f += 2;
    par(QStringLiteral("Período Reporte"), dtpFechaReporte, 0);
    par(QStringLiteral("No. de Remisión que Corrige"), txtRemision, 1);
    par(QStringLiteral("Fecha de Procesamiento"), dtpFechaProc, 2);
    f += 2;
    g->addWidget(new QLabel(QStringLiteral("Nombre del Responsable del Envío"), frmDatos), f, 0, 1, 2);
    g->addWidget(new QLabel(QStringLiteral("Teléfonos de Contacto"), frmDatos), f, 2);
    g->addWidget(txtResponsable, f + 1, 0, 1, 2);
    g->addWidget(txtTelefono, f + 1, 2);
    g->addWidget(frmArchivos, f + 2, 0, 1, 3);

    auto *izquierda = new QGridLayout;
    izquierda->addWidget(new QLabel(QStringLiteral("Nombre de Institución Prestadora"), this), 0, 0);
    izquierda->addWidget(new QLabel(QStringLiteral("Código Prestador"), this), 0, 1);
    izquierda->addWidget(cmbIPS[0], 1, 0);
    izquierda->addWidget(cmbIPS[1], 1, 1);
    izquierda->addWidget(frmDatos, 2, 0, 1, 2);
    izquierda->setColumnStretch(0, 1);
    disponer(izquierda);

    crearSelector();
    // A new institution turns query mode on, without which BtnAceptar_Click does nothing.
    connect(m_selector, &SelectorIps::cambio, this, [this] { m_sesion.ModoConsulta = true; });
    // Keeps the code box at the position of the key box.
    connect(cmbRemision, &QComboBox::currentIndexChanged, this,
            [this](int i) { cmbCodRemision->setCurrentIndex(i); });
    connect(btnBuscar, &QPushButton::clicked, this, &FrmDevolucionRips::btnBuscar_Click);
    iniciar();
}

void FrmDevolucionRips::showEvent(QShowEvent *e)
{
    // Runs on each show, but leaves the fields alone while the code box holds text.
    IniciaCampos();
    QDialog::showEvent(e);
}

bool FrmDevolucionRips::eventFilter(QObject *o, QEvent *e)
{
    // Leaving the box while a remission is displayed reads it again, so the stored number replaces
    // what was typed. The event still goes on to the dialog.
    if (o == txtRemision && e->type() == QEvent::FocusOut && !cmbRemision->isEnabled())
        ConsultaRemision();
    return QDialog::eventFilter(o, e);
}

void FrmDevolucionRips::InicializaGrillaArchivos()
{
    grdArchivos->clearContents();
    grdArchivos->setRowCount(0);
    grdArchivos->setHorizontalHeaderLabels(kColumnasArchivos);
    grdArchivos->resizeColumnsToContents();
}

void FrmDevolucionRips::IniciaCampos()
{
    // A code in the box means a remission was chosen. This return keeps it on screen when
    // btnBuscar_Click calls here after the search dialog closes.
    if (!txtCodRemision->text().isEmpty())
        return;
    // A remission was on display and its code has been erased: the selection is unlocked and
    // returns to the first entry, and the loaded list stays.
    if (!cmbRemision->isEnabled()) {
        txtCodRemision->setEnabled(true);
        cmbRemision->setEnabled(true);
        cmbRemision->setCurrentIndex(0);
    } else if (cmbRemision->currentIndex() < 1) {
        // Nothing selected, or the blank entry at 0: back to choosing the institution. Emptying
        // both lists makes the next accept run Consulta again.
        m_selector->seleccionar(0);
        txtCodRemision->setEnabled(true);
        // The name box opens only when it has more than one entry to choose from.
        cmbIPS[0]->setEnabled(cmbIPS[0]->count() > 1);
        cmbIPS[1]->setEnabled(true);
        cmbIPS[0]->setFocus();
        cmbRemision->clear();
        cmbCodRemision->clear();
    }
    // Forgets the displayed key together with the fields it belongs to.
    m_remisionMostrada.clear();
    txtRemision->clear();
    // The letter prints the stored dates, whatever these boxes show: they
    // only show them, greyed as reception's fixed dates.
    const QDate hoy = m_sesion.FechaSistema.date();
    // The reception date is capped at the system date: a box at day 12 shows day 10 when today is
    // day 10, and one at day 8 stays.
    FijarFecha(dtpFechaRecep, qMin(dtpFechaRecep->date(), hoy));
    FijarFecha(dtpFechaRemision, hoy);
    FijarFecha(dtpFechaReporte, hoy);
    FijarFecha(dtpFechaProc, hoy);
    txtResponsable->clear();
    txtTelefono->clear();
    frmArchivos->show();
    // Printing is offered again once ConsultaRemision has displayed a remission.
    btnReporte->hide();
    // Closes the data fields and the search button; Consulta opens them when it finds remissions.
    frmDatos->setEnabled(false);
    InicializaGrillaArchivos();
    m_sesion.ModoConsulta = true;
}

void FrmDevolucionRips::BtnAceptar_Click()
{
    if (!m_sesion.ModoConsulta)
        return;
    // An empty box means that no remissions are loaded yet. After Consulta it holds at least the
    // blank entry and one remission, so the next accept goes to ConsultaRemision.
    if (cmbRemision->count() == 0)
        Consulta();
    else
        ConsultaRemision();
}

void FrmDevolucionRips::Consulta()
{
    // Position 0 stands for no institution, the one IniciaCampos selects on a reset.
    if (m_selector->posicion() < 1) {
        advertir(QStringLiteral("Seleccione el código o Nombre de la Entidad Prestadora"));
        return;
    }
    QList<RemisionListada> lista;
    try {
        // No fragment is given, so all processed remissions of the main site are loaded.
        lista = BuscarRemisiones(m_db, FiltroRemisiones::Procesadas, codigoSede());
    } catch (const DbError &e) {
        ManejarError(0, e.mensaje());
        return;
    }
    cmbRemision->clear();
    // The blank entry takes position 0 in both boxes, so remissions start at 1 and IniciaCampos
    // can treat any index below 1 as no choice.
    cmbRemision->addItem(QString());
    cmbCodRemision->clear();
    cmbCodRemision->addItem(QString());
    for (const RemisionListada &r : std::as_const(lista)) {
        cmbRemision->addItem(r.remision);
        cmbCodRemision->addItem(r.codRemision);
    }
    // Adding to an empty combo box selects its first entry; -1 puts both back to no selection.
    cmbRemision->setCurrentIndex(-1);
    cmbCodRemision->setCurrentIndex(-1);
    if (lista.isEmpty()) {
        advertir(QStringLiteral("Institución sin Remisiones Cargadas"));
        // Removes the blank entry too; otherwise the count would be 1 and the next accept would
        // look for a remission instead of loading the list.
        cmbRemision->clear();
        cmbCodRemision->clear();
        IniciaCampos();
        return;
    }
    // The institution stays locked while its remissions are loaded, so that list and institution
    // cannot drift apart.
    cmbIPS[0]->setEnabled(false);
    cmbIPS[1]->setEnabled(false);
    frmDatos->setEnabled(true);
    txtCodRemision->setEnabled(true);
    btnBuscar->setEnabled(true);
    m_sesion.ModoConsulta = true;
    Mostrar({Icono::Informacion, kTituloAplicacion, QStringLiteral("Consulta Correcta")});
}

void FrmDevolucionRips::ConsultaRemision()
{
    std::optional<DetalleRemision> r;
    try {
        // Takes the code from cmbCodRemision, which SetValor fills with the choice of the search
        // dialog. Only processed remissions qualify, as in the lists of Consulta and of the
        // dialog's mode 1.
        r = ConsultaDetalleRemision(m_db, codigoSede(), cmbCodRemision->currentText(), true);
    } catch (const DbError &e) {
        ManejarError(0, e.mensaje());
        return;
    }
    if (!r)
        return;
    // Several remissions can share a code, so the key found here is kept to tell the certificate
    // which one is on screen.
    m_remisionMostrada = r->remision;
    FijarFecha(dtpFechaRecep, r->fechaRecepcion);
    FijarFecha(dtpFechaRemision, r->fechaRemision);
    FijarFecha(dtpFechaReporte, r->fechaReporte);
    // Without a processing date the box shows the system date.
    FijarFecha(dtpFechaProc, r->fechaProceso.isValid() ? r->fechaProceso : m_sesion.FechaSistema.date());
    txtResponsable->setText(r->responsable);
    txtTelefono->setText(r->telefono);
    txtRemision->setText(r->remisionCorreccion);
    InicializaGrillaArchivos();
    // The rows must exist before setItem can fill them; the table then owns the items.
    grdArchivos->setRowCount(int(r->archivos.size()));
    for (int i = 0; i < r->archivos.size(); ++i) {
        const ArchivoRemision &a = r->archivos[i];
        // Keeps the name up to its first dot: "AF01.TXT" shows as "AF01".
        const QStringList celdas = {a.archivo.section(u'.', 0, 0), a.codPrestador,
                                    a.fechaRemision.toString(QStringLiteral("dd/MM/yyyy")), a.registrosLeidos,
                                    a.registrosBuenos, a.registrosRechazados};
        for (int c = 0; c < celdas.size(); ++c)
            grdArchivos->setItem(i, c, new QTableWidgetItem(celdas[c]));
    }
    grdArchivos->resizeColumnsToContents();
    // Marks the remission as displayed, which eventFilter and IniciaCampos test.
    cmbRemision->setEnabled(false);
    btnReporte->show();
}

ValoresCertificado FrmDevolucionRips::valores() const
{
    // Filled by position, so the order must be that of the fields in ValoresCertificado; the text
    // of txtRemision belongs between the report date and the processing date.
    return {cmbIPS[0]->currentIndex(),  cmbIPS[1]->currentIndex(), cmbRemision->currentIndex(),
            cmbCodRemision->currentIndex(), dtpFechaRecep->date(),  dtpFechaRemision->date(),
            dtpFechaReporte->date(),    txtRemision->text(),       dtpFechaProc->date(),
            txtResponsable->text(),     txtTelefono->text()};
}

void FrmDevolucionRips::btnBuscar_Click()
{
    // The dialog is shared and keeps its last settings, so text, mode, values and receiver are all
    // set before exec.
    m_busqueda.txtCodRemision->setText(txtCodRemision->text());
    m_busqueda.SetBuscador(QStringLiteral("1"));
    m_busqueda.SetValores(valores());
    m_busqueda.setForma(this);
    m_busqueda.exec();
    // The setters have already run if a row was chosen, and the code in the box then stops this
    // reset. If the dialog was closed without a choice and the box is empty, the window starts
    // over.
    IniciaCampos();
}

QString FrmDevolucionRips::codigoSede() const
{
    // The reception registered the remission under the main site's code.
    return CodigoSedePrincipal(m_db, m_selector->codigo());
}

QString FrmDevolucionRips::codigoInstitucionBusqueda() const
{
    // The same code Consulta uses, so the dialog lists remissions of the same institution.
    return codigoSede();
}

void FrmDevolucionRips::SetValor(const QString &codigo)
{
    // Must be set before the dialog returns, because IniciaCampos would otherwise clear the
    // window.
    txtCodRemision->setText(codigo);
    m_sesion.DatosModificados = true;
    // Reduces the box to the chosen code, so that ConsultaRemision reads it from the current text
    // whatever cmbRemision has selected.
    cmbCodRemision->clear();
    cmbCodRemision->addItem(codigo);
    cmbCodRemision->setCurrentIndex(0);
    BtnAceptar_Click();
}

void FrmDevolucionRips::SetValor2(int indice)
{
    // The index is the name box's position saved before the search, so the same institution is
    // selected again.
    m_selector->seleccionar(indice);
}

void FrmDevolucionRips::SetValores(const ValoresCertificado &v)
{
    // Restores both institution boxes to their saved positions, locked, and then displays the
    // remission again under that institution. The other saved fields are not used, since
    // ConsultaRemision reads them from the database.
    cmbIPS[0]->setEnabled(false);
    cmbIPS[1]->setEnabled(false);
    cmbIPS[0]->setCurrentIndex(v.indiceIps0);
    cmbIPS[1]->setCurrentIndex(v.indiceIps1);
    BtnAceptar_Click();
}

void FrmDevolucionRips::prepararReportes()
{
    DatosCertificadoCargue d;
    try {
        // Finding the main site can fail with DbError; the certificate is then not generated.
        d.codInstitucion = codigoSede();
    } catch (const DbError &e) {
        ManejarError(0, e.mensaje());
        return;
    }
    d.codRemision = txtCodRemision->text();
    // The key goes along with the code, which alone may fit more than one remission.
    d.remision = m_remisionMostrada;
    d.nombreOperador = m_sesion.operador.NombreUsuarioActual;
    d.nombreEntidad = m_sesion.config.NombreEntidad;
    ImprimirCertificadoCargue(m_reportes, d);
}

void FrmDevolucionRips::btnReporte_Click()
{
    // The certificate has to be generated in m_reportes before the viewer opens on it.
    prepararReportes();
    MostrarReportes(m_reportes, this);
}

} // namespace norvane::ui
