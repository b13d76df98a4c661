/*
 * Runs a modal dialog in which an operator finds an institution, opens or creates one of its
 * service contracts, edits it, saves it, deletes it or prints it. Control advances by steps:
 * municipality, institution, contract number, then the tabs; BtnAceptar_Click moves forward and
 * IniciaCampos steps back. A stored contract travels from the database through mostrar into the
 * widgets, and contratoDeVentana gathers the widgets back into a Contrato for checking and saving.
 * The session's ModoConsulta says whether Accept searches or saves, and DatosModificados whether
 * there is something to save. Handlers that also fire on programmatic changes look at m_cargando,
 * so code that fills widgets raises it first.
 */
#include "contracts/ui/FrmPrestacionServicios.h"

#include "contracts/ActualizacionContrato.h"
#include "contracts/Montos.h"
#include "contracts/ui/Controles.h"
#include "common/Sesion.h"
#include "common/Twips.h"
#include "common/Utilidades.h"
#include "db/Database.h"
#include "db/DbError.h"
#include "institutions/BusquedaInstituciones.h"
#include "reporting/ControlReportes.h"
#include "reporting/Formula.h"
#include "reporting/ui/FrmControlReportes.h"
#include "ui/AvisoCampo.h"
#include "ui/CajaFecha.h"
#include "ui/EdicionGrilla.h"
#include "ui/Formularios.h"
#include "ui/Logo.h"
#include "ui/Mensaje.h"
#include "ui/ProcedimientosUi.h"
#include "ui/UtilidadesUi.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDebug>
#include <QDateEdit>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace norvane::ui {

using namespace contratos;

namespace {

const QString kCaption = QStringLiteral("Contratación Prestación de Servicios");
const int kRolValor = Qt::UserRole;     // an amount kept as a number
const int kRolCodigo = Qt::UserRole + 1; // a code kept beside its text

// Preset wording that Consulta puts in txtObjeto when a new contract is started; the operator can
// edit it from there.
const QString kObjetoInicial = QStringLiteral(
    "SE OBLIGA PARA CON EL DEPARTAMENTO, SECRETARIA DE SALUD, A BRINDAR ATENCION EN FORMA EFICIENTE Y OPORTUNA A LA "
    "POBLACION. VINCULADA DE DEPARTAMENTO. LOS SERVICIOS DE SALUD AMBULATORIOS URGENCIAS Y HOSPITALIZACION DE 2 Y 3 "
    "Y 4 NIVEL DE COMPLEJIDAD, QUE INCLUYEN ACTIVIDADES DE");

// Shared ending of the catch blocks around queries. A native code that is not a number becomes 0.
// It returns normally, so a caller carries on with whatever empty result it has unless it returns
// itself.
void reportar(const DbError &e)
{
    ManejarError(e.codigoNativo().toLongLong(), e.mensaje());
}

// Hands back the same pointer so creation and naming fit in one expression. The names matter at
// run time: CheckErrors finds the widget to focus by its object name, so renaming one breaks that
// jump.
template <typename T>
T *nombrar(T *w, const QString &nombre)
{
    w->setObjectName(nombre);
    return w;
}

// Starts with no rows and with in-place editing off: cells change through the floating editors
// placed by EditarCeldaGrilla or from code, not through Qt's own cell editor.
QTableWidget *grilla(const QString &nombre, QWidget *padre, int columnas)
{
    auto *g = nombrar(new QTableWidget(0, columnas, padre), nombre);
    g->verticalHeader()->hide();
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->verticalHeader()->setDefaultSectionSize(Pixeles(300));
    return g;
}

// Right alignment is the default because most callers show amounts or numbers; text and date
// columns pass their own. The table that receives the item in setItem takes ownership of it.
QTableWidgetItem *celda(const QString &texto, Qt::Alignment alineacion = Qt::AlignRight | Qt::AlignVCenter)
{
    auto *i = new QTableWidgetItem(texto);
    i->setTextAlignment(alineacion);
    return i;
}

// A cell that was never given an item returns null from QTableWidget. That happens in rows just
// added by mnuInsertar_Click, so such a cell reads here as empty text.
QString textoCelda(const QTableWidget *g, int f, int c)
{
    const QTableWidgetItem *i = g->item(f, c);
    return i ? i->text() : QString();
}

QLineEdit *caja(const QString &nombre, QWidget *padre, bool derecha = true)
{
    auto *l = nombrar(new QLineEdit(padre), nombre);
    if (derecha)
        l->setAlignment(Qt::AlignRight);
    return l;
}

// The display pattern is the same dd/MM/yyyy that mostrar writes in the amendment grid and that
// contratoDeVentana and mnuEliminar_Click parse; changing one means changing them together.
QDateEdit *fecha(const QString &nombre, QWidget *padre)
{
    auto *d = nombrar(new norvane::ui::CajaFecha(padre), nombre);
    d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    d->setCalendarPopup(true);
    return d;
}

// Digits and one decimal sign, "," or "."; a "%" may end a percentage.
QValidator *validadorNumero(QObject *padre)
{
    // Accepts "12", "12,5" and "12.5%", and also empty text; refuses "1.2.3" and "12%5". It limits
    // the form of the text and not its range, which porcentajeDejado checks when the field is
    // left.
    return new QRegularExpressionValidator(QRegularExpression(QStringLiteral("^\\d*([.,]\\d*)?%?$")), padre);
}

} // namespace

// Builds the widgets and runs no query. The lists and the server date are loaded by the first
// showEvent, so a dialog that is created but not shown costs no database access.
FrmPrestacionServicios::FrmPrestacionServicios(const Database &db, Sesion &sesion, int nivelAcceso,
                                               std::function<void(const QString &)> estado, QWidget *parent)
    : QDialog(parent, dialogoFijo()), m_db(db), m_sesion(sesion), m_nivel(nivelAcceso), m_estado(std::move(estado))
{
    setObjectName(QStringLiteral("FrmPrestacionServicios"));
    setWindowTitle(kCaption);
    setModal(true);
    construir();
}

// The grid editing helper is global and outlives this window, so it must let go of these grids
// while they still exist: the child widgets are destroyed after this body. An edit belonging to
// another window's grid is left alone.
FrmPrestacionServicios::~FrmPrestacionServicios()
{
    EdicionGrilla &e = EdicionGrillaGlobal();
    if (e.GrillaActual() == GrdModificaciones || e.GrillaActual() == grdRubro)
        e.Soltar();
}

// Creates the widgets tab by tab and connects the signals at the end, so filling the fixed lists
// on the way triggers no handler. Signals such as activated, clicked and textEdited come from the
// operator alone, while textChanged, userDateChanged and cellChanged also follow changes made by
// code and rely on m_cargando.
void FrmPrestacionServicios::construir()
{
    // Header: municipality, institution, contract, auditor.
    CmbMunicipios = nombrar(new QComboBox(this), QStringLiteral("CmbMunicipios"));
    CmbMunicipios->setMinimumWidth(Pixeles(3000));
    // Index 0 holds names and index 1 codes. ConsultaIPS fills both in step, so one position means
    // the same institution in each; code that adds to or clears one must do the same to the other.
    for (int i = 0; i < 2; ++i) {
        auto *c = nombrar(new QComboBox(this), QStringLiteral("cmbIPS_%1").arg(i));
        cmbIPS << c;
    }
    cmbIPS[0]->setMinimumWidth(Pixeles(5500));
    cmbIPS[1]->setMinimumWidth(Pixeles(1900));
    cmdBusqueda = BotonContrato(QStringLiteral("..."), QStringLiteral("cmdBusqueda"), this, 400);
    PnlConsulta = nombrar(new QFrame(this), QStringLiteral("PnlConsulta"));
    PnlConsulta->setFrameStyle(QFrame::Box | QFrame::Raised);
    txtFiltroNombre = caja(QStringLiteral("txtFiltroNombre"), PnlConsulta, false);
    txtFiltroCodigo = caja(QStringLiteral("txtFiltroCodigo"), PnlConsulta, false);
    cmdFiltro = BotonContrato(QStringLiteral("Filtrar"), QStringLiteral("cmdFiltro"), PnlConsulta);
    {
        auto *g = new QGridLayout(PnlConsulta);
        g->addWidget(EtiquetaContrato(QStringLiteral("Filtro Por Nombre"), PnlConsulta), 0, 0);
        g->addWidget(txtFiltroNombre, 0, 1);
        g->addWidget(EtiquetaContrato(QStringLiteral("Filtro Por Código"), PnlConsulta), 1, 0);
        g->addWidget(txtFiltroCodigo, 1, 1);
        g->addWidget(cmdFiltro, 0, 2, 2, 1);
    }
    PnlConsulta->hide();
    CboNumContrato = nombrar(new QComboBox(this), QStringLiteral("CboNumContrato"));
    CboNumContrato->setEditable(true);
    // Typed numbers must stay out of the list: Consulta tells a stored contract from a new one by
    // whether the text is found there. An inserted number would be taken for a stored contract.
    CboNumContrato->setInsertPolicy(QComboBox::NoInsert);
    // The default completer of an editable combo would extend what is typed to a listed entry,
    // turning a new "12" into an existing "123".
    CboNumContrato->setCompleter(nullptr);
    CboNumContrato->lineEdit()->setMaxLength(8);
    // The stored key is the institution's 12 digits and this number, in 20
    // characters: a ninth one is refused aloud, not silently.
    connect(CboNumContrato->lineEdit(), &QLineEdit::inputRejected, this, [this] {
        AvisarEnCampo(CboNumContrato, QStringLiteral("El número de contrato admite máximo 8 caracteres: se guarda unido "
                                                     "a los 12 dígitos del código de la institución."));
    });
    CboNumContrato->setMinimumWidth(Pixeles(1800));
    cmbInterventor = nombrar(new QComboBox(this), QStringLiteral("cmbInterventor"));
    cmbInterventor->setMinimumWidth(Pixeles(4000));

    TabContrato = nombrar(new QTabWidget(this), QStringLiteral("TabContrato"));

    // Tab 0 "Contrato": dates and the inner tabs.
    auto *tab0 = new QWidget;
    dtpFechaSuscripcion = fecha(QStringLiteral("dtpFechaSuscripcion"), tab0);
    dtpInicio = fecha(QStringLiteral("dtpInicio"), tab0);
    dtpFin = fecha(QStringLiteral("dtpFin"), tab0);
    dtpFechaLiq = fecha(QStringLiteral("dtpFechaLiq"), tab0);
    CmbFechaLiq = nombrar(new QComboBox(tab0), QStringLiteral("CmbFechaLiq"));
    txtDuracion = caja(QStringLiteral("txtDuracion"), tab0, false);
    txtDuracion->setReadOnly(true);
    txtDuracion->setEnabled(false);
    // These two boxes stay hidden. Recalcular writes in them the months and the number of payments
    // it works out from the start and end dates.
    txtDurac = caja(QStringLiteral("txtDurac"), tab0);
    txtDurac->hide();
    txtNroPagos = caja(QStringLiteral("txtNroPagos"), tab0);
    txtNroPagos->hide();
    tabContrato1 = nombrar(new QTabWidget(tab0), QStringLiteral("tabContrato1"));

    auto *fuentes = new QWidget;
    grdRubro = grilla(QStringLiteral("grdRubro"), fuentes, 3);
    grdRubro->horizontalHeader()->hide();
    grdRubro->setMinimumHeight(Pixeles(1508));
    grdRubro->setMinimumWidth(Pixeles(4700));
    mskValorFuente = caja(QStringLiteral("mskValorFuente"), fuentes);
    mskValorFuente->setValidator(new ValidadorDigitos(13, mskValorFuente));
    mskValorFuente->hide();
    LblTotalContrato = nombrar(new QLabel(fuentes), QStringLiteral("LblTotalContrato"));
    LblTotalContrato->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    LblTotalContrato->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    cmbTope = nombrar(new QComboBox(fuentes), QStringLiteral("cmbTope"));
    // The position in this list is the value kept as the contract's tipoPago, and it is also what
    // CalcularTopes receives. Reordering the entries or inserting one in the middle would change
    // the meaning of stored contracts.
    cmbTope->addItems({QString(), QStringLiteral("Tope por Cuotas Fijas"), QStringLiteral("Tope por Porcentaje"),
                       QStringLiteral("Anticipo a la Firma del Contrato"), QStringLiteral("Sin Tope Establecido")});
    txtPorcentajeTope = caja(QStringLiteral("txtPorcentajeTope"), fuentes);
    txtPorcentajeFacturacion = caja(QStringLiteral("txtPorcentajeFacturacion"), fuentes);
    txtPorcentajeAnticipo = caja(QStringLiteral("txtPorcentajeAnticipo"), fuentes);
    txtValorAnticipo = caja(QStringLiteral("txtValorAnticipo"), fuentes);
    // The advance amount is left without this validator because it shows money formatted by
    // FormatoMoneda, which the percentage pattern is not meant for. Its text is read with
    // LeerMonto when the field is left.
    for (QLineEdit *l : {txtPorcentajeTope, txtPorcentajeFacturacion, txtPorcentajeAnticipo})
        l->setValidator(validadorNumero(l));
    txtTope = nombrar(new QLabel(fuentes), QStringLiteral("txtTope"));
    txtTope->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    txtTope->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    txtTope->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    const char16_t *niveles[3] = {u"Contrato de Primer Nivel", u"Contrato de Segundo Nivel", u"Contrato de Tercer Nivel"};
    for (int i = 0; i < 3; ++i)
        chkTipoContra << nombrar(new QCheckBox(QString::fromUtf16(niveles[i]), fuentes),
                                 QStringLiteral("chkTipoContra_%1").arg(i));
    {
        auto *g = new QGridLayout(fuentes);
        g->addWidget(EtiquetaContrato(QStringLiteral("Valor Fuentes de Financiación"), fuentes), 0, 0, 1, 2);
        g->addWidget(grdRubro, 1, 0, 6, 2);
        g->addWidget(EtiquetaContrato(QStringLiteral("Valor del Contrato"), fuentes), 7, 0);
        g->addWidget(LblTotalContrato, 7, 1);
        // Six pairs fill rows 0 to 5 of the right side, which is why the level check boxes start
        // at row 6 + i. Another pair here means moving that offset too.
        const std::pair<const char16_t *, QWidget *> filas[] = {
            {u"Tope ", cmbTope}, {u"% Tope", txtPorcentajeTope}, {u"% Facturación", txtPorcentajeFacturacion},
            {u"Valor Tope Mensual", txtTope}, {u"% Anticipo", txtPorcentajeAnticipo},
            {u"Valor Anticipo Contrato", txtValorAnticipo}};
        int f = 0;
        for (const auto &[texto, w] : filas) {
            g->addWidget(EtiquetaContrato(QString::fromUtf16(texto), fuentes), f, 2);
            g->addWidget(w, f++, 3);
        }
        for (int i = 0; i < 3; ++i)
            g->addWidget(chkTipoContra[i], 6 + i, 2, 1, 2);
    }
    tabContrato1->addTab(fuentes, QStringLiteral("Fuentes y Nivel"));

    auto *objetos = new QWidget;
    txtObjeto = nombrar(new QPlainTextEdit(objetos), QStringLiteral("txtObjeto"));
    btnObjeto = BotonContrato(QStringLiteral("..."), QStringLiteral("btnObjeto"), objetos, 400);
    SSPConsulta = nombrar(new QFrame(objetos), QStringLiteral("SSPConsulta"));
    SSPConsulta->setFrameStyle(QFrame::Box | QFrame::Raised);
    cmbObjetoTipo = nombrar(new QComboBox(SSPConsulta), QStringLiteral("cmbObjetoTipo"));
    txtObjetoDefinicion = nombrar(new QPlainTextEdit(SSPConsulta), QStringLiteral("txtObjetoDefinicion"));
    txtObjetoDefinicion->setReadOnly(true);
    btnAceptarObjeto = BotonContrato(QStringLiteral("Aceptar"), QStringLiteral("btnAceptarObjeto"), SSPConsulta);
    btnCancelarObjeto = BotonContrato(QStringLiteral("Cancelar"), QStringLiteral("btnCancelarObjeto"), SSPConsulta);
    {
        auto *g = new QGridLayout(SSPConsulta);
        g->addWidget(cmbObjetoTipo, 0, 0);
        g->addWidget(btnAceptarObjeto, 0, 1);
        g->addWidget(btnCancelarObjeto, 0, 2);
        g->addWidget(txtObjetoDefinicion, 1, 0, 1, 3);
    }
    SSPConsulta->hide();
    {
        auto *g = new QGridLayout(objetos);
        g->addWidget(EtiquetaContrato(QStringLiteral("Objeto del Contrato"), objetos), 0, 0);
        g->addWidget(btnObjeto, 0, 1, Qt::AlignRight);
        g->addWidget(txtObjeto, 1, 0, 1, 2);
        g->addWidget(SSPConsulta, 2, 0, 1, 2);
    }
    tabContrato1->addTab(objetos, QStringLiteral("Objetos"));

    auto *pago = new QWidget;
    txtFormaPago = nombrar(new QPlainTextEdit(pago), QStringLiteral("txtFormaPago"));
    (new QVBoxLayout(pago))->addWidget(txtFormaPago);
    tabContrato1->addTab(pago, QStringLiteral("Forma de Pago"));

    {
        auto *g = new QGridLayout(tab0);
        const std::pair<const char16_t *, QWidget *> campos[] = {
            {u"Fecha Suscripción", dtpFechaSuscripcion}, {u"Inicio de Ejecución", dtpInicio},
            {u"Fin de Ejecución", dtpFin}, {u"Fecha Liquidación", dtpFechaLiq}, {u"Duración", txtDuracion}};
        // Counts the columns as the loop places them and ends at 5, the span then given to the
        // inner tabs so that they run under the whole row of dates.
        int c = 0;
        for (const auto &[texto, w] : campos) {
            g->addWidget(EtiquetaContrato(QString::fromUtf16(texto), tab0), 0, c);
            g->addWidget(w, 1, c++);
        }
        // Shares the cell of dtpFechaLiq, the fourth field. Being created later it lies on top, so
        // while visible its blank face stands for "no settlement date"; hiding it uncovers the
        // picker. The switch is made in eventFilter.
        g->addWidget(CmbFechaLiq, 1, 3);
        g->addWidget(tabContrato1, 2, 0, 1, c);
    }
    TabContrato->addTab(tab0, QStringLiteral("Contrato"));

    // Tab 1 "Cláusulas".
    auto *tab1 = new QWidget;
    for (int i = 0; i < 2; ++i)
        lstClausula << nombrar(new QListWidget(tab1), QStringLiteral("lstClausula_%1").arg(i));
    // Keeps the defined clauses in alphabetical order, including those moved back from the other
    // list, which keeps the order in which they were added.
    lstClausula[0]->setSortingEnabled(true);
    // The position of each arrow is the index cmdMueveServicio_Click interprets: 0 moves one
    // clause across, 1 moves the whole list, 2 brings the whole list back and 3 brings one back.
    const char *flechas[4] = {">", ">>", "<<", "<"};
    for (int i = 0; i < 4; ++i)
        cmdMueveServicio << BotonContrato(QLatin1String(flechas[i]), QStringLiteral("cmdMueveServicio_%1").arg(i), tab1, 500);
    TxtObservaciones = nombrar(new QPlainTextEdit(tab1), QStringLiteral("TxtObservaciones"));
    {
        auto *g = new QGridLayout(tab1);
        g->addWidget(EtiquetaContrato(QStringLiteral("Cláusulas Evaluativas Definidas"), tab1), 0, 0);
        g->addWidget(EtiquetaContrato(QStringLiteral("Cláusulas Evaluativas Que Cumple"), tab1), 0, 2);
        g->addWidget(lstClausula[0], 1, 0);
        auto *b = new QVBoxLayout;
        for (QPushButton *p : std::as_const(cmdMueveServicio))
            b->addWidget(p);
        g->addLayout(b, 1, 1);
        g->addWidget(lstClausula[1], 1, 2);
        g->addWidget(EtiquetaContrato(QStringLiteral("Observaciones"), tab1), 2, 0);
        g->addWidget(TxtObservaciones, 3, 0, 1, 3);
    }
    TabContrato->addTab(tab1, QStringLiteral("Cláusulas"));

    // Tab 2 "Modificaciones".
    auto *tab2 = new QWidget;
    GrdModificaciones = grilla(QStringLiteral("GrdModificaciones"), tab2, 5);
    GrdModificaciones->setMinimumHeight(Pixeles(5050));
    GrdModificaciones->setContextMenuPolicy(Qt::CustomContextMenu);
    // The amendment editors are children of the grid's viewport, so their position is measured as
    // the cells' is and they are clipped to the grid's visible area.
    dtpFecha = fecha(QStringLiteral("dtpFecha"), GrdModificaciones->viewport());
    txtNumero = caja(QStringLiteral("txtNumero"), GrdModificaciones->viewport());
    // One editor serves two columns, the amendment number and the added days, so the limit of
    // three digits holds for both.
    txtNumero->setValidator(new ValidadorDigitos(3, txtNumero));
    txtNumero->setMaxLength(3);
    txtValor = caja(QStringLiteral("txtValor"), GrdModificaciones->viewport());
    txtValor->setValidator(new ValidadorDigitos(12, txtValor));
    txtTexto = nombrar(new QPlainTextEdit(GrdModificaciones->viewport()), QStringLiteral("txtTexto"));
    for (QWidget *w : std::initializer_list<QWidget *>{dtpFecha, txtNumero, txtValor, txtTexto})
        w->hide();
    mnuModificacion = nombrar(new QMenu(QStringLiteral("Modificaciones"), this), QStringLiteral("mnuModificacion"));
    QAction *insertar = mnuModificacion->addAction(QStringLiteral("Insertar Modificación"));
    insertar->setObjectName(QStringLiteral("mnuInsertar"));
    QAction *eliminar = mnuModificacion->addAction(QStringLiteral("Eliminar Modificación"));
    eliminar->setObjectName(QStringLiteral("mnuEliminar"));
    (new QVBoxLayout(tab2))->addWidget(GrdModificaciones);
    TabContrato->addTab(tab2, QStringLiteral("Modificaciones"));

    // Tab 3 "Movimientos".
    auto *tab3 = new QWidget;
    grdMovimiento = grilla(QStringLiteral("grdMovimiento"), tab3, 12);
    grdRadicados = grilla(QStringLiteral("grdRadicados"), tab3, 5);
    grdRadicados->setMinimumHeight(Pixeles(2290));
    txtDisponible = caja(QStringLiteral("txtDisponible"), tab3);
    txtValorRadi = caja(QStringLiteral("txtValorRadi"), tab3);
    for (QLineEdit *l : {txtDisponible, txtValorRadi})
        l->setReadOnly(true);
    {
        auto *v = new QVBoxLayout(tab3);
        auto *auditoria = new QGroupBox(QStringLiteral("Auditoria al Contrato"), tab3);
        (new QVBoxLayout(auditoria))->addWidget(grdMovimiento);
        auto *radicados = new QGroupBox(QStringLiteral("Radicados al Contrato"), tab3);
        auto *g = new QGridLayout(radicados);
        g->addWidget(grdRadicados, 0, 0, 1, 4);
        g->addWidget(EtiquetaContrato(QStringLiteral("Disponible"), radicados), 1, 0);
        g->addWidget(txtDisponible, 1, 1);
        g->addWidget(EtiquetaContrato(QStringLiteral("Total Radicado"), radicados), 1, 2);
        g->addWidget(txtValorRadi, 1, 3);
        v->addWidget(auditoria);
        v->addWidget(radicados);
    }
    TabContrato->addTab(tab3, QStringLiteral("Movimientos"));

    // Tab 4 "Red Prestadora".
    auto *tab4 = new QWidget;
    optRedPrestadora << new QRadioButton(QStringLiteral("Recibir y Procesar la Facturación por servicios prestados "
                                                        "Únicamente de esta Institución sede."),
                                         tab4)
                     << new QRadioButton(QStringLiteral("Recibir y procesar la Facturación por servicios prestados "
                                                        "tanto de la sede principal como también de las subsedes a "
                                                        "la que pertenece esta Institución."),
                                         tab4);
    chkUnionTemporal = nombrar(
        new QCheckBox(QStringLiteral("Este Contrato se hace en Unión Temporal con otras Instituciones."), tab4),
        QStringLiteral("chkUnionTemporal"));
    // Radio buttons exclude each other within one parent. Each of the three pairs gets its own
    // container; with tab4 as the common parent, choosing an option for a partner would clear the
    // choice made for the main institution.
    auto *grupoRed = new QWidget(tab4);
    auto *grupoUT1 = new QWidget(tab4);
    auto *grupoUT2 = new QWidget(tab4);
    for (int i = 0; i < 2; ++i) {
        optRedPrestadora[i]->setObjectName(QStringLiteral("optRedPrestadora_%1").arg(i));
        optRedPrestadora[i]->setParent(grupoRed);
        cmbIPSUT << nombrar(new QComboBox(tab4), QStringLiteral("cmbIPSUT_%1").arg(i));
        cmbCodIPSUT << nombrar(new QComboBox(tab4), QStringLiteral("cmbCodIPSUT_%1").arg(i));
        // Hidden companion that holds the codes of the partner names, position by position.
        // contratoDeVentana takes the code from here, so its index has to follow that of the
        // visible combo.
        cmbCodIPSUT[i]->hide();
        const QString texto = i == 0 ? QStringLiteral("Incluir Solo esta sede")
                                     : QStringLiteral("Incluir esta sede y demás subsedes");
        optRedUT1 << nombrar(new QRadioButton(texto, grupoUT1), QStringLiteral("optRedUT1_%1").arg(i));
        optRedUT2 << nombrar(new QRadioButton(texto, grupoUT2), QStringLiteral("optRedUT2_%1").arg(i));
    }
    {
        auto *r = new QVBoxLayout(grupoRed);
        r->addWidget(optRedPrestadora[0]);
        r->addWidget(optRedPrestadora[1]);
        auto *u1 = new QHBoxLayout(grupoUT1);
        auto *u2 = new QHBoxLayout(grupoUT2);
        for (int i = 0; i < 2; ++i) {
            u1->addWidget(optRedUT1[i]);
            u2->addWidget(optRedUT2[i]);
        }
        auto *g = new QGridLayout(tab4);
        g->addWidget(grupoRed, 0, 0, 1, 2);
        g->addWidget(chkUnionTemporal, 1, 0, 1, 2);
        g->addWidget(cmbIPSUT[0], 2, 0);
        g->addWidget(grupoUT1, 2, 1);
        g->addWidget(cmbIPSUT[1], 3, 0);
        g->addWidget(grupoUT2, 3, 1);
        g->setRowStretch(4, 1);
    }
    TabContrato->addTab(tab4, QStringLiteral("Red Prestadora"));

    // Buttons.
    FraControl = nombrar(new QFrame(this), QStringLiteral("FraControl"));
    Image1 = nombrar(new QLabel(FraControl), QStringLiteral("Image1"));
    Image1->setPixmap(logoEntidad(m_sesion.config.LogoEntidad, Pixeles(1000)));
    btnReporte = BotonContrato(QStringLiteral("&Imprimir"), QStringLiteral("btnReporte"), FraControl);
    BtnEliminar = BotonContrato(QStringLiteral("&Eliminar"), QStringLiteral("BtnEliminar"), FraControl);
    BtnAceptar = BotonContrato(QStringLiteral("&Aceptar"), QStringLiteral("BtnAceptar"), FraControl);
    BtnCancelar = BotonContrato(QStringLiteral("&Cancelar"), QStringLiteral("BtnCancelar"), FraControl);
    {
        auto *v = new QVBoxLayout(FraControl);
        v->addWidget(Image1, 0, Qt::AlignHCenter);
        v->addStretch(1);
        for (QPushButton *b : {btnReporte, BtnEliminar, BtnAceptar, BtnCancelar})
            v->addWidget(b);
    }

    auto *g = new QGridLayout(this);
    g->addWidget(EtiquetaContrato(QStringLiteral("Nombre Municipio"), this), 0, 0);
    g->addWidget(CmbMunicipios, 0, 1);
    g->addWidget(EtiquetaContrato(QStringLiteral("Nombre de ESE ó IPS"), this), 1, 0);
    g->addWidget(cmbIPS[0], 1, 1);
    g->addWidget(cmdBusqueda, 1, 2);
    g->addWidget(EtiquetaContrato(QStringLiteral("Código IPS"), this), 1, 3);
    g->addWidget(cmbIPS[1], 1, 4);
    g->addWidget(EtiquetaContrato(QStringLiteral("Nº de Contrato"), this), 2, 0);
    g->addWidget(CboNumContrato, 2, 1);
    g->addWidget(EtiquetaContrato(QStringLiteral("Nombre Interventor (Int/Ext)"), this), 2, 3);
    g->addWidget(cmbInterventor, 2, 4);
    g->addWidget(PnlConsulta, 3, 1, 1, 4);
    g->addWidget(TabContrato, 4, 0, 1, 5);
    g->addWidget(FraControl, 0, 5, 5, 1);

    // Query and commands.
    connect(BtnAceptar, &QPushButton::clicked, this, &FrmPrestacionServicios::BtnAceptar_Click);
    connect(BtnCancelar, &QPushButton::clicked, this, &FrmPrestacionServicios::BtnCancelar_Click);
    connect(BtnEliminar, &QPushButton::clicked, this, &FrmPrestacionServicios::BtnEliminar_Click);
    connect(btnReporte, &QPushButton::clicked, this, &FrmPrestacionServicios::btnReporte_Click);
    // Choosing a municipality puts the session back in query mode, so the next Accept searches for
    // institutions instead of trying to save.
    connect(CmbMunicipios, &QComboBox::activated, this, [this]() { m_sesion.ModoConsulta = true; });
    // Choosing in one combo sets the same position in the other: 1 - i gives 1 for 0 and 0 for 1.
    // Since setCurrentIndex does not emit activated, the two do not call each other in a loop.
    for (int i = 0; i < 2; ++i)
        connect(cmbIPS[i], &QComboBox::activated, this, [this, i](int p) { cmbIPS[1 - i]->setCurrentIndex(p); });
    connect(cmdBusqueda, &QPushButton::clicked, this, [this]() {
        PnlConsulta->show();
        txtFiltroNombre->setFocus();
    });
    connect(cmdFiltro, &QPushButton::clicked, this, [this]() {
        PnlConsulta->hide();
        ConsultaIPS();
    });

    // Fields the operator edits.
    for (QCheckBox *c : std::as_const(chkTipoContra))
        connect(c, &QCheckBox::clicked, this, &FrmPrestacionServicios::marcar);
    for (QRadioButton *o : std::as_const(optRedPrestadora) + optRedUT1 + optRedUT2)
        connect(o, &QRadioButton::clicked, this, &FrmPrestacionServicios::marcar);
    connect(cmbInterventor, &QComboBox::activated, this, &FrmPrestacionServicios::marcar);
    // textChanged also fires when code sets the text, for instance while a contract loads; marcar
    // ignores it then because m_cargando is up.
    for (QPlainTextEdit *t : {txtObjeto, txtFormaPago, TxtObservaciones})
        connect(t, &QPlainTextEdit::textChanged, this, &FrmPrestacionServicios::marcar);
    txtObjeto->installEventFilter(this);
    txtFormaPago->installEventFilter(this);
    connect(chkUnionTemporal, &QCheckBox::clicked, this, &FrmPrestacionServicios::chkUnionTemporal_Click);
    // Copies the position chosen among the partner names to the hidden codes, which are what gets
    // saved.
    for (int i = 0; i < 2; ++i)
        connect(cmbIPSUT[i], &QComboBox::activated, this, [this, i](int p) {
            cmbCodIPSUT[i]->setCurrentIndex(p);
            marcar();
        });
    for (int i = 0; i < 4; ++i)
        connect(cmdMueveServicio[i], &QPushButton::clicked, this, [this, i]() { cmdMueveServicio_Click(i); });
    connect(lstClausula[0], &QListWidget::itemDoubleClicked, this, [this]() { cmdMueveServicio_Click(0); });
    connect(lstClausula[1], &QListWidget::itemDoubleClicked, this, [this]() { cmdMueveServicio_Click(3); });

    // The number passed tells fechaCambiada which date moved: 0 subscription, 1 start, 2 end. The
    // settlement date depends on no calculation, so its change just marks the data as modified.
    connect(dtpFechaSuscripcion, &QDateEdit::userDateChanged, this, [this]() { fechaCambiada(0); });
    connect(dtpInicio, &QDateEdit::userDateChanged, this, [this]() { fechaCambiada(1); });
    connect(dtpFin, &QDateEdit::userDateChanged, this, [this]() { fechaCambiada(2); });
    connect(dtpFechaLiq, &QDateEdit::userDateChanged, this, &FrmPrestacionServicios::marcar);
    CmbFechaLiq->installEventFilter(this);
    dtpFechaLiq->installEventFilter(this);

    connect(cmbTope, &QComboBox::activated, this, [this]() {
        marcar();
        Recalcular();
    });
    // textEdited follows keystrokes and not setText, so the percentage that Recalcular may write
    // into this same field does not start another calculation.
    connect(txtPorcentajeTope, &QLineEdit::textEdited, this, [this]() {
        marcar();
        Recalcular();
    });
    connect(txtPorcentajeFacturacion, &QLineEdit::textEdited, this, &FrmPrestacionServicios::marcar);
    connect(txtPorcentajeAnticipo, &QLineEdit::textEdited, this, &FrmPrestacionServicios::marcar);
    connect(txtValorAnticipo, &QLineEdit::textEdited, this, &FrmPrestacionServicios::marcar);
    for (QLineEdit *l : {txtPorcentajeTope, txtPorcentajeFacturacion, txtPorcentajeAnticipo})
        connect(l, &QLineEdit::editingFinished, this, [this, l]() { porcentajeDejado(l); });
    connect(txtValorAnticipo, &QLineEdit::editingFinished, this, &FrmPrestacionServicios::valorAnticipoDejado);
    connect(mskValorFuente, &QLineEdit::textEdited, this, &FrmPrestacionServicios::montoFuenteEscrito);

    connect(btnObjeto, &QPushButton::clicked, this, [this]() { SSPConsulta->show(); });
    connect(btnCancelarObjeto, &QPushButton::clicked, this, [this]() { SSPConsulta->hide(); });
    connect(btnAceptarObjeto, &QPushButton::clicked, this, [this]() {
        // Setting the text raises textChanged, and through it marcar, so the contract counts as
        // modified without a call of its own here.
        txtObjeto->setPlainText(txtObjetoDefinicion->toPlainText());
        SSPConsulta->hide();
    });
    connect(cmbObjetoTipo, &QComboBox::activated, this, [this](int p) {
        // Position 0 is the blank entry put there by CargarObjetos; it clears the preview and
        // makes no query.
        if (p <= 0) {
            txtObjetoDefinicion->clear();
            return;
        }
        // The error is caught inside the slot because Qt does not support exceptions passing
        // through its signal delivery.
        try {
            if (const auto d = DefinicionObjeto(m_db, cmbObjetoTipo->itemText(p).toLongLong()))
                txtObjetoDefinicion->setPlainText(*d);
        } catch (const DbError &e) {
            reportar(e);
        }
    });

    // Grids.
    connect(GrdModificaciones, &QTableWidget::cellClicked, this, [this]() { GrdModificaciones_Click(); });
    connect(GrdModificaciones, &QTableWidget::customContextMenuRequested, this, [this](const QPoint &p) {
        // For a scrolling widget the requested point is in viewport coordinates, so it is the
        // viewport and not the grid that must convert it to a screen position.
        mnuModificacion->popup(GrdModificaciones->viewport()->mapToGlobal(p));
    });
    connect(insertar, &QAction::triggered, this, &FrmPrestacionServicios::mnuInsertar_Click);
    connect(eliminar, &QAction::triggered, this, &FrmPrestacionServicios::mnuEliminar_Click);
    // Fires for writes made by code as well, so both cell handlers test m_cargando and the column
    // before doing anything.
    connect(GrdModificaciones, &QTableWidget::cellChanged, this, &FrmPrestacionServicios::celdaModificacion);
    connect(grdRubro, &QTableWidget::cellClicked, this, [this]() { grdRubro_Click(); });
    connect(grdRubro, &QTableWidget::cellChanged, this, &FrmPrestacionServicios::celdaFuente);
    // An open cell editor belongs to the tab being left, so the edit is ended on each change of
    // tab. Code that switches tabs and opens an editor must therefore switch first.
    connect(TabContrato, &QTabWidget::currentChanged, this, [this]() { EditarCeldaGrilla(nullptr, nullptr); });
}

// The status callback is optional, and calling an empty std::function would throw, hence the test.
void FrmPrestacionServicios::estado(const QString &texto)
{
    if (m_estado)
        m_estado(texto);
}

// Common mark for the edit signals. While m_cargando is up the change comes from code, and marking
// it would let Accept save a contract nobody touched.
void FrmPrestacionServicios::marcar()
{
    if (!m_cargando)
        m_sesion.DatosModificados = true;
}

// Created on first use and kept for the life of the window, so opening contracts without printing
// does not pay for it and later prints reuse the same object.
reporte::ControlReportes &FrmPrestacionServicios::reportes()
{
    if (!m_reportes)
        m_reportes = std::make_unique<reporte::ControlReportes>(m_db, m_sesion.config.directorioDatos());
    return *m_reportes;
}

// A show event can come more than once, so m_iniciada keeps the load to the first one; otherwise
// showing the window again would throw away what the operator has typed.
void FrmPrestacionServicios::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    if (m_iniciada)
        return;
    m_iniciada = true;
    // Cargar must go first: it sets FechaActual, which IniciaCampos uses as limit and initial
    // value of the dates, and fills the combos whose first entry IniciaCampos selects.
    Cargar();
    IniciaCampos();
    estado(QStringLiteral("Listo"));
}

// Each query handles its own failure, so one that goes wrong is reported and the remaining lists
// are still loaded.
void FrmPrestacionServicios::Cargar()
{
    try {
        // Runs ahead of the other database calls of the window, and a failure here does not stop
        // them.
        ActualizaEstructura(m_db);
    } catch (const DbError &e) {
        reportar(e);
    }
    try {
        CargarComboMunicipios(CmbMunicipios, m_db);
    } catch (const DbError &e) {
        reportar(e);
    }
    // The server's date is preferred so that the limits do not depend on this computer's clock;
    // the local date serves when the server gives none.
    const auto ahora = m_db.FechaServidor();
    FechaActual = ahora ? ahora->date() : QDate::currentDate();
    CargaInterventor();
    CargaClausulas();
    CargarObjetos();
    CargarInstituciones();
    EdicionGrillaGlobal().Soltar();
}

// Fills the auditor combo with a blank at position 0, so real auditors start at 1. It stays
// disabled when there are none, and ValidaAcceso repeats that test by asking for more than one
// entry.
void FrmPrestacionServicios::CargaInterventor()
{
    CursorEspera espera;
    estado(QStringLiteral("Cargando Interventores..."));
    cmbInterventor->setEnabled(false);
    cmbInterventor->clear();
    cmbInterventor->addItem(QString());
    QList<EntradaInterventor> l;
    try {
        // The namespace is needed because this method has the same name and would hide the free
        // function.
        l = contratos::CargaInterventor(m_db);
    } catch (const DbError &e) {
        reportar(e);
    }
    estado(QStringLiteral("Listo"));
    // Reached with an empty list both when the table has no auditors and when the query failed, in
    // which case the database error has already been reported.
    if (l.isEmpty()) {
        Mostrar({Icono::Critico, windowTitle(), QStringLiteral("No Existen Interventores Creados")});
        return;
    }
    for (const EntradaInterventor &i : std::as_const(l)) {
        cmbInterventor->addItem(i.nombre);
        // An auditor's key has two parts. kRolValor carries the type here, not an amount, and
        // kRolCodigo the code; mostrar compares both and contratoDeVentana rebuilds the key from
        // both.
        cmbInterventor->setItemData(cmbInterventor->count() - 1, i.clave.tipo, kRolValor);
        cmbInterventor->setItemData(cmbInterventor->count() - 1, i.clave.codigo, kRolCodigo);
    }
    cmbInterventor->setEnabled(true);
}

// Loads the clause catalogue into the left list. If the query fails the assignment does not happen
// and m_clausulas keeps what it had.
void FrmPrestacionServicios::CargaClausulas()
{
    CursorEspera espera;
    estado(QStringLiteral("Cargando Cláusulas..."));
    lstClausula[0]->clear();
    try {
        m_clausulas = contratos::CargaClausulas(m_db);
    } catch (const DbError &e) {
        reportar(e);
    }
    if (m_clausulas.isEmpty())
        Mostrar({Icono::Advertencia, windowTitle(),
                 QStringLiteral("No Existen Cláusulas Creadas para Prestación de Servicios")});
    for (const EntradaCatalogo &c : std::as_const(m_clausulas)) {
        auto *i = new QListWidgetItem(c.nombre);
        // The list sorts itself, so a row says nothing about the position in m_clausulas; the code
        // kept in the item is what identifies a clause when loading and saving.
        i->setData(kRolCodigo, c.codigo);
        lstClausula[0]->addItem(i);
    }
    estado(QStringLiteral("Listo"));
}

// Lists the object codes as text. The handler of the combo turns the chosen text back into a
// number, so code 7 is shown as "7" and queried as 7.
void FrmPrestacionServicios::CargarObjetos()
{
    cmbObjetoTipo->clear();
    try {
        const QList<qint64> codigos = contratos::CargarObjetos(m_db);
        // The blank first entry is added just when there is something to choose; it is the
        // position that the combo's handler treats as "no object".
        if (!codigos.isEmpty())
            cmbObjetoTipo->addItem(QString());
        for (qint64 c : codigos)
            cmbObjetoTipo->addItem(QString::number(c));
    } catch (const DbError &e) {
        reportar(e);
    }
}

// Loads the same list of institutions for the two possible partners of a temporary union, each
// with a visible combo of names and a hidden one of codes.
void FrmPrestacionServicios::CargarInstituciones()
{
    QList<EntradaInstitucion> l;
    try {
        l = contratos::CargarInstituciones(m_db);
    } catch (const DbError &e) {
        reportar(e);
    }
    // Cleared before the test for an empty list, so that a reload which finds nothing leaves no
    // earlier institutions to choose.
    for (int i = 0; i < 2; ++i) {
        cmbIPSUT[i]->clear();
        cmbCodIPSUT[i]->clear();
    }
    if (l.isEmpty()) {
        Mostrar({Icono::Advertencia, QStringLiteral("Norvane"), QStringLiteral("No se Encontraron Instituciones Habilitadas")});
        return;
    }
    for (int i = 0; i < 2; ++i) {
        LlenadoCombo n;
        LlenadoCombo c;
        n.IniciarLlenadoCombo(cmbIPSUT[i]);
        c.IniciarLlenadoCombo(cmbCodIPSUT[i]);
        // The blank goes in both combos to keep them aligned: the first institution is at position
        // 1 in names and in codes, the second at 2. Position 0 means no partner.
        n.AgregarItemCombo(QString());
        c.AgregarItemCombo(QString());
        for (const EntradaInstitucion &e : std::as_const(l)) {
            n.AgregarItemCombo(e.texto);
            c.AgregarItemCombo(e.codigo);
        }
        n.TerminarLlenadoCombo();
        c.TerminarLlenadoCombo();
    }
}

// Lays out one row per resource type with its value empty, ready for a new contract; mostrar later
// replaces the rows with those of a stored one. The flag is up because setItem raises cellChanged,
// which celdaFuente would take for an edit.
void FrmPrestacionServicios::IniciarGrillaRubro()
{
    m_cargando = true;
    grdRubro->setRowCount(0);
    QList<EntradaCatalogo> tipos;
    try {
        tipos = TiposRecurso(m_db);
    } catch (const DbError &e) {
        reportar(e);
    }
    for (const EntradaCatalogo &t : std::as_const(tipos)) {
        const int f = grdRubro->rowCount();
        grdRubro->insertRow(f);
        grdRubro->setItem(f, 0, celda(t.nombre, Qt::AlignLeft | Qt::AlignVCenter));
        grdRubro->setItem(f, 1, celda(QString()));
        auto *cod = celda(QString::number(t.codigo));
        // contratoDeVentana reads the code from this role and not from the text of the hidden
        // column.
        cod->setData(kRolCodigo, t.codigo);
        grdRubro->setItem(f, 2, cod);
    }
    grdRubro->setColumnWidth(0, Pixeles(2500));
    grdRubro->setColumnWidth(1, Pixeles(1900));
    grdRubro->setColumnHidden(2, true);
    // A long funding name wraps in its row rather than being cut.
    grdRubro->resizeRowsToContents();
    m_cargando = false;
}

// Empties the amendments and restores titles and widths. mostrar appends its rows to this grid
// without clearing it, so this has to run before another contract is shown.
void FrmPrestacionServicios::InicializaGrillaModificacion()
{
    m_cargando = true;
    GrdModificaciones->setRowCount(0);
    GrdModificaciones->setHorizontalHeaderLabels({QStringLiteral("Fecha Otrosí"), QStringLiteral("Número de Otrosí"),
                                                 QStringLiteral("Adición en Tiempo (Días)"),
                                                 QStringLiteral("Adición en Valor"),
                                                 QStringLiteral("Otras Modificaciones")});
    const int anchos[5] = {Pixeles(1700), Pixeles(1850), Pixeles(2100), Pixeles(2600), Pixeles(2875)};
    for (int c = 0; c < 5; ++c)
        GrdModificaciones->setColumnWidth(c, anchos[c]);
    AnchoParaTitulos(GrdModificaciones);
    AjustarAltoGrilla(GrdModificaciones);
    m_cargando = false;
}

void FrmPrestacionServicios::InicializaGrillaMovimiento()
{
    grdMovimiento->clear();
    grdMovimiento->setRowCount(0);
    // mostrar sets the column count to match the query's headings, so the twelve columns are
    // restored here before the default titles are applied.
    grdMovimiento->setColumnCount(12);
    grdMovimiento->setHorizontalHeaderLabels(EncabezadosMovimiento());
    AnchoParaTitulos(grdMovimiento);
}

// clear() drops the titles along with the cells, so they are set again. The fifth column has a
// blank title and is hidden, though the rows may bring a value for it.
void FrmPrestacionServicios::InicializaGrillaRadicados()
{
    grdRadicados->clear();
    grdRadicados->setRowCount(0);
    grdRadicados->setHorizontalHeaderLabels({QStringLiteral("Nº del Paquete"), QStringLiteral("Período"),
                                            QStringLiteral("Fecha Radicación"), QStringLiteral("Valor Paquete"),
                                            QString()});
    const int anchos[5] = {1500, 3180, 2000, 3530, 0};
    for (int c = 0; c < 5; ++c)
        grdRadicados->setColumnWidth(c, Pixeles(anchos[c]));
    grdRadicados->setColumnHidden(4, true);
    AnchoParaTitulos(grdRadicados);
}

// Goes back one step and resets the contract fields. From a stored contract it returns to the
// choice of number, from a new contract or that choice it returns to the institution, and
// otherwise to the municipality. Accept, Cancel, Delete and Print all depend on this to leave the
// window ready for the next query.
void FrmPrestacionServicios::IniciaCampos()
{
    m_cargando = true;
    EditarCeldaGrilla(nullptr, nullptr);
    // With number 2 of the list open, the position is set to 0 and the institution stays, so
    // another of its contracts can be chosen; the next call finds position 0 and takes the branch
    // that clears the institution. A new contract goes straight to that branch.
    if (CboNumContrato->currentIndex() > 0 && !ContratoNuevo) {
        CboNumContrato->setCurrentIndex(0);
        CboNumContrato->setEnabled(true);
        cmbTope->setEnabled(true);
    } else if (cmbIPS[0]->currentIndex() > 0) {
        cmbIPS[0]->setCurrentIndex(0);
        cmbIPS[1]->setCurrentIndex(0);
        for (QWidget *w : std::initializer_list<QWidget *>{cmbIPS[0], cmbIPS[1], cmdBusqueda})
            w->setEnabled(true);
        cmbIPS[0]->setFocus();
        CboNumContrato->clear();
        CboNumContrato->setEnabled(false);
    } else {
        for (QWidget *w : std::initializer_list<QWidget *>{cmbIPS[0], cmbIPS[1], cmdBusqueda})
            w->setEnabled(false);
        cmbIPS[0]->setCurrentIndex(0);
        CboNumContrato->clear();
        CmbMunicipios->setFocus();
        CboNumContrato->setEnabled(false);
    }
    // Lowered after the branches above, since the first of them needs to know whether the contract
    // being left was a new one.
    ContratoNuevo = false;
    cmbTope->setCurrentIndex(0);
    txtPorcentajeTope->setText(FormatoPorcentaje(0));
    // Qt does not let the checked button of an exclusive group be unchecked, so exclusivity is
    // lifted for a moment to leave the group with no choice.
    for (QRadioButton *o : std::as_const(optRedPrestadora) + optRedUT1 + optRedUT2) {
        o->setAutoExclusive(false);
        o->setChecked(false);
        o->setAutoExclusive(true);
    }
    for (int i = 0; i < 2; ++i) {
        cmbIPSUT[i]->setCurrentIndex(-1);
        cmbCodIPSUT[i]->setCurrentIndex(-1);
    }
    chkUnionTemporal->setChecked(false);
    // setChecked does not emit clicked, so the handler is called by hand to blank and disable the
    // partner fields.
    chkUnionTemporal_Click();
    btnReporte->hide();
    cmbInterventor->setCurrentIndex(0);
    txtDuracion->clear();
    // Without a stored value, Recalcular takes the contract's total from the funding grid.
    m_valorGuardado.reset();
    m_fuentesEditadas = false;
    m_marcaAnticipo = QVariant();
    txtObjeto->clear();
    CmbFechaLiq->show();
    dtpFechaLiq->setEnabled(false);
    m_sinLiquidacion = true;
    for (QCheckBox *c : std::as_const(chkTipoContra))
        c->setChecked(false);
    TabContrato->setCurrentIndex(0);
    // The subscription date cannot be later than today. The limit is set before the date because
    // mostrar may have raised it for an earlier contract.
    dtpFechaSuscripcion->setMaximumDate(FechaActual.isValid() ? FechaActual : QDate(2500, 1, 1));
    dtpFechaSuscripcion->setDate(FechaActual);
    for (QDateEdit *d : {dtpInicio, dtpFin}) {
        // The range is opened before the date is set: fechaCambiada narrows the minimum of these
        // pickers, and a date below the old minimum would be moved up to it without notice.
        d->setDateRange(QDate(1900, 1, 1), QDate(2500, 1, 1));
        d->setDate(FechaActual);
    }
    grdRubro->setEnabled(true);
    // Index 2 returns every assigned clause to the left list, where mostrar looks for the clauses
    // of the next contract.
    cmdMueveServicio_Click(2);
    cmbInterventor->setEnabled(false);
    TxtObservaciones->clear();
    txtFormaPago->clear();
    BtnEliminar->setEnabled(false);
    // This reset and the next one leave m_cargando down when they return, so the texts and dates
    // whose signals need silencing are set above them.
    IniciarGrillaRubro();
    InicializaGrillaModificacion();
    InicializaGrillaMovimiento();
    InicializaGrillaRadicados();
    txtPorcentajeAnticipo->setText(FormatoPorcentaje(0));
    m_valorAnticipo = 0;
    txtValorAnticipo->setText(FormatoMoneda(0));
    LblTotalContrato->setText(FormatoMoneda(0));
    TabContrato->setEnabled(false);
    aplicarBloqueoFechas();
    Recalcular();
    // The window is waiting for a choice again, so Accept must query and not save.
    m_sesion.ModoConsulta = true;
    m_cargando = false;
}

// Gives the code that sits at the same position as the chosen name. Position 0 is the blank entry,
// so it and -1 yield empty text, which callers take as "no institution chosen".
QString FrmPrestacionServicios::codigoInstitucion() const
{
    const int p = cmbIPS[0]->currentIndex();
    return p > 0 && p < cmbIPS[1]->count() ? cmbIPS[1]->itemText(p) : QString();
}

// Searches the institutions by municipality, name and code and fills both combos in step.
// BtnAceptar_Click learns the outcome from whether cmbIPS[0] ends up enabled.
void FrmPrestacionServicios::ConsultaIPS()
{
    CursorEspera espera;
    // The whole window is blocked during the query and enabled again before any message about the
    // result, so the operator cannot act on half-filled combos.
    setEnabled(false);
    instituciones::FiltroInstituciones filtro;
    filtro.municipio = CmbMunicipios->currentData().toLongLong();
    filtro.nombre = txtFiltroNombre->text();
    filtro.codigo = txtFiltroCodigo->text();
    // The contract window lists the placeholder institution too.
    filtro.excluirCodigoCeros = false;
    instituciones::ResultadoBusqueda r;
    try {
        r = instituciones::ConsultaIPS(m_db, filtro);
    } catch (const DbError &e) {
        reportar(e);
    }
    for (QComboBox *c : std::as_const(cmbIPS))
        c->clear();
    setEnabled(true);
    // Covers both no match and a failed query. The combos are left empty and disabled.
    if (r.filas.isEmpty()) {
        Mostrar({Icono::Advertencia, QStringLiteral("Norvane"), instituciones::kMsgSinInstituciones});
        for (QWidget *w : std::initializer_list<QWidget *>{cmbIPS[0], cmbIPS[1], cmdBusqueda})
            w->setEnabled(false);
        return;
    }
    // The blank becomes the current entry of each combo, so no institution counts as chosen until
    // the operator picks one.
    for (QComboBox *c : std::as_const(cmbIPS))
        c->addItem(QString());
    for (const instituciones::InstitucionListada &e : std::as_const(r.filas)) {
        cmbIPS[0]->addItem(e.texto());
        cmbIPS[1]->addItem(e.codigo);
    }
    // The rows received are listed all the same; the notice follows them.
    if (r.demasiadas)
        Mostrar({Icono::Informacion, instituciones::kTituloDemasiadas, instituciones::mensajeDemasiadas()});
    // Locked while its institutions are listed, so that the municipality shown and the list agree.
    // BtnCancelar_Click enables it again.
    CmbMunicipios->setEnabled(false);
    for (QWidget *w : std::initializer_list<QWidget *>{cmbIPS[0], cmbIPS[1], cmdBusqueda})
        w->setEnabled(true);
}

// Works in two steps under the same button. The first lists the contract numbers of the
// institution; the second opens the number chosen or typed, or starts a new contract with it.
// Returns before the end leave the window in query mode.
void FrmPrestacionServicios::Consulta()
{
    estado(QStringLiteral("Consultando Contrato..."));
    const QString codigo = codigoInstitucion();
    if (codigo.isEmpty()) {
        Mostrar({Icono::Advertencia, windowTitle(),
                 QStringLiteral("Debe Seleccionar la IPS a Consultar por Nombre de IPS o por su Código")});
        estado(QStringLiteral("Listo"));
        return;
    }
    // The enabled state of this combo marks the step: disabled means the numbers are still to be
    // loaded. BtnEliminar_Click disables it on purpose to force this branch again.
    if (!CboNumContrato->isEnabled()) {
        CboNumContrato->clear();
        CboNumContrato->addItem(QString());
        try {
            CboNumContrato->addItems(NumerosDeContrato(m_db, codigo));
        } catch (const DbError &e) {
            reportar(e);
        }
        CboNumContrato->setCurrentIndex(0);
        CboNumContrato->setEnabled(true);
        for (QWidget *w : std::initializer_list<QWidget *>{CmbMunicipios, cmbIPS[0], cmbIPS[1], cmdBusqueda})
            w->setEnabled(false);
        CboNumContrato->setFocus();
        estado(QStringLiteral("Listo"));
        return;
    }
    const QString numero = CboNumContrato->currentText();
    // Position 0 is the blank, so stored numbers are above it. With "100" and "200" listed, typing
    // "200" gives 2 and loads it, typing "300" gives -1 and goes on as new, and empty text gives 0
    // and ends in the warning below.
    const int listado = CboNumContrato->findText(numero, Qt::MatchExactly);
    if (listado > 0) {
        // Typing a listed number need not select it. IniciaCampos and ImprimeContrato recognise an
        // open stored contract by a position above 0, so text and position are made to agree.
        CboNumContrato->setCurrentIndex(listado);
        TraerContrato();
        ContratoNuevo = false;
    } else {
        if (numero.trimmed().isEmpty()) {
            Mostrar({Icono::Advertencia, windowTitle(), QStringLiteral("Debe seleccionar un contrato para consultar")});
            estado(QStringLiteral("Listo"));
            return;
        }
        QString nombre;
        bool libre = false;
        try {
            // True means the number is free. When it is taken, nombre comes back with who holds
            // it, for the message.
            libre = VerificaContrato(m_db, codigo, numero, &nombre);
        } catch (const DbError &e) {
            reportar(e);
            estado(QStringLiteral("Listo"));
            return;
        }
        if (!libre) {
            Mostrar({Icono::Advertencia, QStringLiteral("Registro de Contratos"),
                     QStringLiteral("Número de Contrato Registrado con «") + nombre +
                         QStringLiteral("». Imposible Registrar el Número Ingresado")});
            CboNumContrato->setFocus();
            estado(QStringLiteral("Listo"));
            return;
        }
        // Creating a contract takes a level above 4. The level is tested first, so an operator at
        // 4 or below is not asked a question whose answer would not count.
        if (m_nivel <= 4 ||
            !Preguntar({Icono::Pregunta, windowTitle(),
                        QStringLiteral("¿Desea adicionar un nuevo Contrato Número «") + numero + QStringLiteral("»?")})) {
            estado(QStringLiteral("Listo"));
            return;
        }
        // Filling the preset text raises textChanged, which must not pass for an edit.
        m_cargando = true;
        ContratoNuevo = true;
        txtObjeto->setPlainText(kObjetoInicial);
        cmbTope->setCurrentIndex(0);
        m_cargando = false;
    }
    // From here the window edits one contract: its number is fixed, the tabs open and the query
    // mode ends, so the next Accept saves.
    CboNumContrato->setEnabled(false);
    TabContrato->setEnabled(true);
    ValidaAcceso();
    m_sesion.ModoConsulta = false;
    // Reads ModoConsulta and ContratoNuevo, so it has to come after both have their final value
    // for this contract.
    aplicarBloqueoFechas();
    // A stored contract was already calculated inside mostrar; a new one still needs its duration,
    // total and caps.
    if (ContratoNuevo)
        Recalcular();
    // Cleared last, after the filling of fields, so that Accept does nothing until the operator
    // changes something.
    m_sesion.DatosModificados = false;
    estado(QStringLiteral("Listo"));
}

// Position 0 of the combo is blank, so more than one entry means there is an auditor to choose.
// AccesoValidado is what allows GrdModificaciones_Click to open its editors.
void FrmPrestacionServicios::ValidaAcceso()
{
    cmbInterventor->setEnabled(cmbInterventor->count() > 1);
    AccesoValidado = true;
}

// At level 4 an open stored contract makes the three conditions false and both pickers are
// disabled; the same operator in query mode has them enabled. The flags must be up to date before
// the call.
void FrmPrestacionServicios::aplicarBloqueoFechas()
{
    // A stored contract's dates change only at level 5; the pickers are
    // disabled, not merely bounded, so the mouse cannot move them either.
    const bool libre = m_nivel == 5 || ContratoNuevo || m_sesion.ModoConsulta;
    dtpInicio->setEnabled(libre);
    dtpFin->setEnabled(libre);
}

// A failed query and a contract that is not found both leave the optional empty, and the fields
// are then left as they are.
void FrmPrestacionServicios::TraerContrato()
{
    std::optional<Contrato> c;
    try {
        c = contratos::TraerContrato(m_db, codigoInstitucion(), CboNumContrato->currentText());
    } catch (const DbError &e) {
        reportar(e);
    }
    if (!c)
        return;
    mostrar(*c);
}

// Writes a stored contract into the widgets, the reverse of contratoDeVentana. It counts on
// IniciaCampos having emptied the grids and opened the date ranges. The order matters: Recalcular
// derives amounts from the percentages, and the stored amounts are written over them afterwards.
void FrmPrestacionServicios::mostrar(const Contrato &c)
{
    m_cargando = true;
    if (c.interventor) {
        // Searches from 1 to skip the blank and needs type and code to match, since a code alone
        // does not identify an auditor. The loop stops at the first match.
        int p = -1;
        for (int i = 1; i < cmbInterventor->count() && p < 0; ++i)
            if (cmbInterventor->itemData(i, kRolValor).toInt() == c.interventor->tipo &&
                cmbInterventor->itemData(i, kRolCodigo).toLongLong() == c.interventor->codigo)
                p = i;
        if (p > 0)
            cmbInterventor->setCurrentIndex(p);
        else
            Mostrar({Icono::Critico, windowTitle(),
                     QStringLiteral("Inconsistencia en Base de Datos. Interventor Del Contrato, No existe")});
    }
    // No settlement date means the blank combo covers a disabled picker; with a date the combo
    // goes away and the picker shows it.
    m_sinLiquidacion = !c.liquidacion;
    CmbFechaLiq->setVisible(m_sinLiquidacion);
    dtpFechaLiq->setEnabled(!m_sinLiquidacion);
    if (c.liquidacion)
        dtpFechaLiq->setDate(*c.liquidacion);
    if (c.suscripcion.isValid()) {
        // A picker moves a date beyond its maximum back to the limit. With today 10 March and a
        // stored 15 March the limit becomes 15 March, so the stored date is shown unchanged.
        dtpFechaSuscripcion->setMaximumDate(qMax(FechaActual, c.suscripcion));
        dtpFechaSuscripcion->setDate(c.suscripcion);
    }
    // m_cargando is up, so fechaCambiada does not pull one date towards the other while just one
    // of the two has been set.
    if (c.fin.isValid())
        dtpFin->setDate(c.fin);
    if (c.inicio.isValid())
        dtpInicio->setDate(c.inicio);
    for (int i = 0; i < 3; ++i)
        chkTipoContra[i]->setChecked(c.niveles[size_t(i)]);
    m_valorGuardado = c.valorGuardado;
    LblTotalContrato->setText(FormatoMoneda(c.valorGuardado.value_or(0.0)));
    // The stored advance mark blocks deletion when it is not blank, and a stored 0 counts too
    // because its text is "0". Level 5 gets a null mark, which lifts the block.
    m_marcaAnticipo = m_nivel == 5 ? QVariant() : c.anticipoGuardado;
    txtObjeto->setPlainText(c.objeto);
    TxtObservaciones->setPlainText(c.observaciones);
    txtFormaPago->setPlainText(c.formaPago);
    // A type outside 0 to 4 has no entry in the list and leaves the combo without a selection.
    cmbTope->setCurrentIndex(c.tipoPago >= 0 && c.tipoPago <= 4 ? c.tipoPago : -1);
    txtPorcentajeAnticipo->setText(FormatoPorcentaje(c.porcAnticipo));
    txtPorcentajeFacturacion->setText(FormatoPorcentaje(c.porcFact));
    txtPorcentajeTope->setText(FormatoPorcentaje(c.porcTope));
    // The cascade of the assignments ends with the stored advance and cap.
    Recalcular();
    m_cargando = true;
    // Recalcular may have derived an advance from the percentage; the stored one replaces it, in
    // the member that will be saved as well as in the box.
    m_valorAnticipo = c.valorAnticipo;
    txtValorAnticipo->setText(FormatoMoneda(c.valorAnticipo));
    // Shows the share that the stored advance really is of the contract: 1,000,000 of 3,000,000
    // gives 33.33. A missing or zero value skips the division and leaves the stored percentage.
    if (c.valorGuardado && *c.valorGuardado != 0)
        txtPorcentajeAnticipo->setText(FormatoPorcentaje(RedondearPar(c.valorAnticipo / *c.valorGuardado * 100.0, 2)));
    // The payment terms of a stored contract are closed to editing. A disabled cmbTope is also
    // what Recalcular takes as bloqueado, so later calculations do not enable these fields again.
    for (QWidget *w : std::initializer_list<QWidget *>{cmbTope, txtPorcentajeTope, txtPorcentajeFacturacion,
                                                       txtValorAnticipo, txtPorcentajeAnticipo})
        w->setEnabled(false);
    if (c.tipoRed == 0 || c.tipoRed == 1)
        optRedPrestadora[c.tipoRed]->setChecked(true);
    // The stored cap takes the place of the one just calculated.
    mostrarTope(c.valorTope);
    chkUnionTemporal->setChecked(c.unionTemporal);
    // Must come before the partners are set: when the box is unchecked it puts their combos back
    // at the blank entry, and run later it would erase what the loop below selects.
    chkUnionTemporal_Click();
    const QString socios[2] = {c.codUT1, c.codUT2};
    const int redes[2] = {c.tipoRedUT1, c.tipoRedUT2};
    for (int i = 0; i < 2; ++i) {
        // An empty code is not searched for, because it would match the blank at position 0; -1
        // leaves both combos with no selection. Codes are searched in the hidden combo and the
        // position found is applied to the names.
        const int p = socios[i].isEmpty() ? -1 : cmbCodIPSUT[i]->findText(socios[i], Qt::MatchExactly);
        cmbCodIPSUT[i]->setCurrentIndex(p);
        cmbIPSUT[i]->setCurrentIndex(p);
        QList<QRadioButton *> &opciones = i == 0 ? optRedUT1 : optRedUT2;
        if (redes[i] == 0 || redes[i] == 1)
            opciones[redes[i]]->setChecked(true);
    }

    // Replaces the empty rows made by IniciarGrillaRubro with the funding rows that came with the
    // contract.
    grdRubro->setRowCount(0);
    for (const FilaFinanciacion &f : c.financiacion) {
        const int r = grdRubro->rowCount();
        grdRubro->insertRow(r);
        grdRubro->setItem(r, 0, celda(f.nombre, Qt::AlignLeft | Qt::AlignVCenter));
        // The text is for the eye and the role keeps the number. A row without an amount gets
        // neither, which is how contratoDeVentana tells "no value" from 0.
        auto *v = celda(f.valor ? FormatoMoneda(*f.valor) : QString());
        if (f.valor)
            v->setData(kRolValor, *f.valor);
        grdRubro->setItem(r, 1, v);
        auto *cod = celda(QString::number(f.codTipo));
        cod->setData(kRolCodigo, f.codTipo);
        grdRubro->setItem(r, 2, cod);
    }
    // The funding of a stored contract can be changed from level 5 up.
    grdRubro->setEnabled(m_nivel >= 5);

    // Moves each clause of the contract from the left list to the right one. takeItem gives up the
    // item and addItem takes it, so none is copied; the search ends there because the rows below
    // have shifted.
    for (int cod : c.clausulas) {
        QListWidget *definidas = lstClausula[0];
        for (int i = 0; i < definidas->count(); ++i) {
            if (definidas->item(i)->data(kRolCodigo).toInt() == cod) {
                lstClausula[1]->addItem(definidas->takeItem(i));
                break;
            }
        }
    }

    for (const Modificacion &m : c.modificaciones) {
        const int r = GrdModificaciones->rowCount();
        GrdModificaciones->insertRow(r);
        GrdModificaciones->setItem(r, 0, celda(m.fecha.toString(QStringLiteral("dd/MM/yyyy")), Qt::AlignCenter));
        GrdModificaciones->setItem(r, 1, celda(m.numero));
        GrdModificaciones->setItem(r, 2, celda(m.dias));
        auto *v = celda(m.valor ? FormatoMoneda(*m.valor) : QString());
        if (m.valor)
            v->setData(kRolValor, *m.valor);
        GrdModificaciones->setItem(r, 3, v);
        GrdModificaciones->setItem(r, 4, celda(m.otros));
    }

    const QString llave = c.llave();
    // Movements and filed packages have their own try, so a failure in them is reported while the
    // contract stays on show.
    try {
        const VistaMovimientos mov = CargarMovimientos(m_db, llave);
        // The query decides how many columns there are and what they are called, so the count is
        // set before the titles.
        grdMovimiento->setColumnCount(int(mov.encabezados.size()));
        grdMovimiento->setHorizontalHeaderLabels(mov.encabezados);
        AnchoParaTitulos(grdMovimiento);
        grdMovimiento->setRowCount(int(mov.filas.size()));
        for (int r = 0; r < mov.filas.size(); ++r)
            for (int k = 0; k < mov.filas[r].size(); ++k)
                grdMovimiento->setItem(r, k, celda(mov.filas[r][k]));
        const VistaRadicados rad = CargarRadicados(m_db, llave);
        grdRadicados->setRowCount(int(rad.filas.size()));
        for (int r = 0; r < rad.filas.size(); ++r)
            for (int k = 0; k < rad.filas[r].size(); ++k)
                grdRadicados->setItem(r, k, celda(rad.filas[r][k]));
        AjustarAltoGrilla(grdMovimiento);
        AjustarAltoGrilla(grdRadicados);
        txtValorRadi->setText(rad.total ? FormatoMoneda(*rad.total) : QString());
        // What is left is the stored value less the total filed: 10,000,000 less 2,500,000 shows
        // 7,500,000. Whichever is missing counts as 0.
        txtDisponible->setText(FormatoMoneda(c.valorGuardado.value_or(0.0) - rad.total.value_or(0.0)));
    } catch (const DbError &e) {
        reportar(e);
    }
    btnReporte->show();
    // Deletion is offered when the advance mark is null or blank, the same test BtnEliminar_Click
    // repeats before acting.
    BtnEliminar->setEnabled(m_marcaAnticipo.isNull() || m_marcaAnticipo.toString().trimmed().isEmpty());
    m_cargando = false;
}

// Adds up the numbers kept in the value column. With conEditor, the row being edited counts with
// what is typed so far, since its cell still holds the old amount: for rows of 100 and 200, with
// 250 typed over the second, it gives 350, and without conEditor 300.
double FrmPrestacionServicios::totalFuentes(bool conEditor) const
{
    const bool editando = conEditor && EdicionGrillaGlobal().GrillaActual() == grdRubro &&
                          EdicionGrillaGlobal().EditorGrillaActual() == mskValorFuente;
    // -1 equals no row, so with no edit under way every row is read from its cell.
    const int filaEditada = editando ? EdicionGrillaGlobal().CeldaAnterior().fila : -1;
    double s = 0;
    for (int r = 0; r < grdRubro->rowCount(); ++r) {
        if (r == filaEditada) {
            s += LeerMonto(mskValorFuente->text()).value_or(0.0);
            continue;
        }
        const QTableWidgetItem *i = grdRubro->item(r, 1);
        if (i && i->data(kRolValor).isValid())
            s += i->data(kRolValor).toDouble();
    }
    return s;
}

// Keeps the number beside the text because contratoDeVentana saves m_valorTope and does not read
// the label back.
void FrmPrestacionServicios::mostrarTope(double tope)
{
    m_valorTope = tope;
    txtTope->setText(FormatoMoneda(tope));
}

// Works out duration, payments, total, caps and advance from the current fields, and enables or
// disables the percentage boxes to suit the kind of cap. The edit handlers call it after each
// relevant change; code that loads fields calls it itself. It does not mark the data as modified.
void FrmPrestacionServicios::Recalcular()
{
    // The previous state is kept and restored, not simply lowered, because mostrar calls this in
    // the middle of its own loading.
    const bool antes = m_cargando;
    m_cargando = true;
    const QDate inicio = dtpInicio->date();
    const QDate fin = dtpFin->date();
    const Duracion d = CalcularDuracion(inicio, fin);
    txtDurac->setText(QString::number(d.meses));
    txtDuracion->setText(d.texto);
    const int pagos = CalcularPagos(inicio, fin);
    txtNroPagos->setText(QString::number(pagos));
    // A stored contract shows its stored value until its funding is edited.
    const double total = m_valorGuardado && !m_fuentesEditadas ? *m_valorGuardado : totalFuentes(true);
    LblTotalContrato->setText(FormatoMoneda(total));
    const Topes t = CalcularTopes(cmbTope->currentIndex(), total, pagos,
                                  LeerPorcentaje(txtPorcentajeTope->text()).value_or(0.0),
                                  LeerPorcentaje(txtPorcentajeAnticipo->text()).value_or(0.0));
    // The flag is restored before the message, so the window is not left ignoring edits. The total
    // is already on screen at this point, while the cap and the advance keep their earlier values.
    if (t.rechazado) {
        m_cargando = antes;
        Mostrar({Icono::Advertencia, windowTitle(), QStringLiteral("Valor Invalido para el Porcentaje Tope Mensual.")});
        txtPorcentajeTope->setFocus();
        return;
    }
    if (t.tope)
        mostrarTope(*t.tope);
    txtTope->setEnabled(t.topeHabilitado);
    // Each row joins a box with its new percentage and its new enabled state. An empty optional
    // means "leave it as it is", so a kind of cap that says nothing about a field does not touch
    // it.
    const std::tuple<QLineEdit *, const std::optional<double> &, const std::optional<bool> &> campos[] = {
        {txtPorcentajeTope, t.porcTope, t.porcTopeHab},
        {txtPorcentajeFacturacion, t.porcFact, t.porcFactHab},
        {txtPorcentajeAnticipo, t.porcAnticipo, t.porcAnticipoHab}};
    // True for a stored contract whose cmbTope is disabled: values may still be refreshed, but no
    // box is enabled or disabled. A new contract, or one with no stored value, is not blocked.
    const bool bloqueado = !m_valorGuardado || ContratoNuevo ? false : !cmbTope->isEnabled();
    for (const auto &[campo, valor, habilitado] : campos) {
        if (valor)
            campo->setText(FormatoPorcentaje(*valor));
        if (habilitado && !bloqueado)
            campo->setEnabled(*habilitado);
    }
    if (t.valorAnticipo) {
        m_valorAnticipo = *t.valorAnticipo;
        txtValorAnticipo->setText(FormatoMoneda(m_valorAnticipo));
    }
    if (t.valorAnticipoHab && !bloqueado)
        txtValorAnticipo->setEnabled(*t.valorAnticipoHab);
    m_cargando = antes;
}

// Runs when a percentage box is left: checks the value, shows it in the standard format and
// recalculates. Empty or unreadable text counts as 0. An invalid value stops before the
// recalculation, so amounts are not derived from it.
void FrmPrestacionServicios::porcentajeDejado(QLineEdit *campo)
{
    if (m_cargando)
        return;
    QString texto = campo->text().trimmed();
    if (texto.isEmpty() && campo == txtPorcentajeAnticipo)
        texto = QStringLiteral("0");
    const double p = LeerPorcentaje(texto).value_or(0.0);
    if (!PorcentajeEnteroValido(p)) {
        const QString mensaje = campo == txtPorcentajeTope
                                    ? QStringLiteral("Valor Invalido para el Porcentaje Tope Mensual.")
                                    : campo == txtPorcentajeFacturacion
                                          ? QStringLiteral("Valor Invalido para el Porcentaje de Facturacion.")
                                          : QStringLiteral("Valor Invalido para el Porcentaje de Anticipo.");
        Mostrar({Icono::Advertencia, windowTitle(), mensaje});
        // The cap and invoicing boxes take the focus back to be corrected; the advance box does
        // not.
        if (campo != txtPorcentajeAnticipo)
            campo->setFocus();
        return;
    }
    campo->setText(FormatoPorcentaje(p));
    Recalcular();
}

// Takes the typed advance amount and derives its percentage, then follows the path of a typed
// percentage, with its check and recalculation. An advance of 2,000,000 on funding of 8,000,000
// gives 25.
void FrmPrestacionServicios::valorAnticipoDejado()
{
    if (m_cargando)
        return;
    m_valorAnticipo = LeerMonto(txtValorAnticipo->text()).value_or(0.0);
    txtValorAnticipo->setText(FormatoMoneda(m_valorAnticipo));
    // Reads the cells alone, without an open editor. A total of 0 skips the division and the
    // percentage stays as it was.
    const double total = totalFuentes(false);
    if (total != 0)
        txtPorcentajeAnticipo->setText(FormatoPorcentaje(RedondearPar(m_valorAnticipo / total * 100.0, 2)));
    porcentajeDejado(txtPorcentajeAnticipo);
}

// Runs on each keystroke in the funding editor. The flag goes up before Recalcular, which
// otherwise would go on showing the stored value instead of the sum of the rows.
void FrmPrestacionServicios::montoFuenteEscrito()
{
    m_fuentesEditadas = true;
    marcar();
    Recalcular();
}

// Receives the amount once it reaches the cell and splits it into a number in the role and
// formatted text. Other columns carry no amounts and are ignored.
void FrmPrestacionServicios::celdaFuente(int fila, int columna)
{
    if (m_cargando || columna != 1)
        return;
    QTableWidgetItem *i = grdRubro->item(fila, 1);
    if (!i)
        return;
    // The editor wrote its digits back: keep the number, show the amount.
    m_fuentesEditadas = true;
    // Both writes below raise cellChanged again; with the flag up, the nested calls return at
    // once.
    m_cargando = true;
    const std::optional<double> v = LeerMonto(i->text());
    // Text that does not read as an amount leaves the row without a value and blank, not with a 0.
    i->setData(kRolValor, v ? QVariant(*v) : QVariant());
    i->setText(v ? FormatoMoneda(*v) : QString());
    m_cargando = false;
    Recalcular();
}

// Does for added value what celdaFuente does for funding, but without recalculating: amendments
// take no part in the total or the caps.
void FrmPrestacionServicios::celdaModificacion(int fila, int columna)
{
    if (m_cargando || columna != 3)
        return;
    QTableWidgetItem *i = GrdModificaciones->item(fila, 3);
    if (!i)
        return;
    m_cargando = true;
    const std::optional<double> v = LeerMonto(i->text());
    i->setData(kRolValor, v ? QVariant(*v) : QVariant());
    i->setText(v ? FormatoMoneda(*v) : QString());
    m_cargando = false;
}

// Opens the amount editor on the clicked row. The click itself counts as a modification, even if
// nothing is then typed.
void FrmPrestacionServicios::grdRubro_Click()
{
    const int fila = grdRubro->currentRow();
    if (fila < 0)
        return;
    // The value column, whichever column was clicked.
    grdRubro->setCurrentCell(fila, 1);
    if (!grdRubro->item(fila, 1))
        grdRubro->setItem(fila, 1, celda(QString()));
    EditarCeldaGrilla(mskValorFuente, grdRubro);
    const QTableWidgetItem *i = grdRubro->item(fila, 1);
    // Filled after the editor is placed so that it starts with bare digits instead of the
    // formatted amount: 1500000 and not the currency text. The conversion to an integer drops
    // decimals, which a digits-only editor could not take. setText raises no textEdited, so
    // nothing is recalculated.
    mskValorFuente->setText(i && i->data(kRolValor).isValid() ? QString::number(qint64(i->data(kRolValor).toDouble()))
                                                              : QString());
    mskValorFuente->selectAll();
    m_sesion.DatosModificados = true;
}

// Places the editor that suits the clicked column: date, number, amount or free text. Nothing
// opens until a contract has been opened and ValidaAcceso has run.
void FrmPrestacionServicios::GrdModificaciones_Click()
{
    const int fila = GrdModificaciones->currentRow();
    const int col = GrdModificaciones->currentColumn();
    if (fila < 0 || !AccesoValidado)
        return;
    // A row added by mnuInsertar_Click has no items; they are created here so that there is a cell
    // to receive what is typed.
    for (int c = 0; c < 5; ++c)
        if (!GrdModificaciones->item(fila, c))
            GrdModificaciones->setItem(fila, c, celda(QString(), c == 0 ? Qt::AlignCenter : Qt::AlignRight | Qt::AlignVCenter));
    QWidget *editor = nullptr;
    switch (col) {
    case 0:
        // An amendment cannot be dated later than today. The picker starts at today each time it
        // opens, whatever date the cell holds.
        dtpFecha->setMaximumDate(QDate::currentDate());
        dtpFecha->setDate(QDate::currentDate());
        editor = dtpFecha;
        break;
    case 1:
    case 2:
        editor = txtNumero;
        break;
    case 3:
        editor = txtValor;
        break;
    default:
        editor = txtTexto;
        break;
    }
    EditarCeldaGrilla(editor, GrdModificaciones);
    // As in the funding grid, the editor gets the plain digits of the stored number in place of
    // the formatted text.
    if (editor == txtValor) {
        const QTableWidgetItem *i = GrdModificaciones->item(fila, 3);
        txtValor->setText(i && i->data(kRolValor).isValid() ? QString::number(qint64(i->data(kRolValor).toDouble()))
                                                            : QString());
    }
    m_sesion.DatosModificados = true;
}

// Adds an empty amendment at the end and makes its date cell current. The editor does not open by
// itself; a click on the cell does that.
void FrmPrestacionServicios::mnuInsertar_Click()
{
    const int n = GrdModificaciones->rowCount();
    // While the last amendment has no date, no other is added, so blank rows do not pile up.
    if (n > 0 && textoCelda(GrdModificaciones, n - 1, 0).trimmed().isEmpty())
        return;
    EditarCeldaGrilla(nullptr, nullptr);
    GrdModificaciones->insertRow(n);
    GrdModificaciones->setCurrentCell(n, 0);
    m_sesion.DatosModificados = true;
}

// Removes the current amendment after asking. Since the question quotes its date, a row with an
// empty or unreadable date is not removed.
void FrmPrestacionServicios::mnuEliminar_Click()
{
    const int fila = GrdModificaciones->currentRow();
    if (fila < 0)
        return;
    const QString fecha = textoCelda(GrdModificaciones, fila, 0).trimmed();
    if (!QDate::fromString(fecha, QStringLiteral("dd/MM/yyyy")).isValid())
        return;
    if (!MensajesPrograma().preguntar(QStringLiteral("Eliminar Otrosí?"),
                                      QStringLiteral("Esta Seguro de Eliminar la Modificación de Contrato con Fecha ") +
                                          fecha,
                                      Icono::Pregunta, false))
        return;
    // The edit is ended before the row goes, because the helper remembers the cell by its row and
    // would be left pointing at another amendment.
    EditarCeldaGrilla(nullptr, nullptr);
    GrdModificaciones->removeRow(fila);
    TabContrato->setCurrentIndex(2);
    m_sesion.DatosModificados = true;
}

// Opens or closes the partner fields according to the check box. It is also called by hand after
// setChecked, which does not emit clicked. The trailing underscore is there because union is a C++
// keyword.
void FrmPrestacionServicios::chkUnionTemporal_Click()
{
    const bool union_ = chkUnionTemporal->isChecked();
    if (!union_) {
        for (int i = 0; i < 2; ++i) {
            // Back to the blank entry, or to -1 in a combo without entries. contratoDeVentana
            // takes codes from positions above 0, so the partners are then saved as empty.
            cmbIPSUT[i]->setCurrentIndex(cmbIPSUT[i]->count() > 0 ? 0 : -1);
            cmbCodIPSUT[i]->setCurrentIndex(cmbIPSUT[i]->currentIndex());
        }
    }
    for (QWidget *w : std::initializer_list<QWidget *>{cmbIPSUT[0], cmbIPSUT[1], optRedUT1[0], optRedUT1[1],
                                                       optRedUT2[0], optRedUT2[1]})
        w->setEnabled(union_);
    marcar();
}

// Moves clauses between the lists: 0 and 1 from defined to fulfilled, 2 and 3 the other way. The
// double click on each list uses the one-by-one indexes, and IniciaCampos uses 2 to empty the
// right list.
void FrmPrestacionServicios::cmdMueveServicio_Click(int indice)
{
    marcar();
    QListWidget *desde = indice <= 1 ? lstClausula[0] : lstClausula[1];
    QListWidget *hacia = indice <= 1 ? lstClausula[1] : lstClausula[0];
    if (indice == 0 || indice == 3) {
        // With no row selected there is nothing to move.
        const int p = desde->currentRow();
        if (p < 0)
            return;
        hacia->addItem(desde->takeItem(p));
    } else {
        // Always takes row 0, since the list gets shorter with each step and a rising index would
        // skip items.
        while (desde->count() > 0)
            hacia->addItem(desde->takeItem(0));
    }
}

// Keeps the dates in order after one of them changes. The flag is raised while the others are
// adjusted, as each adjustment would call this again; it is lowered before marcar, which would
// otherwise ignore the change.
void FrmPrestacionServicios::fechaCambiada(int cual)
{
    if (m_cargando)
        return;
    m_cargando = true;
    switch (cual) {
    case 0:
        // Execution may start up to one year before the subscription: signed on 15/06/2024, the
        // start can go back to 15/06/2023. A start earlier than that is moved to the limit by the
        // picker, so the minimum of the end date is taken afterwards.
        dtpInicio->setMinimumDate(dtpFechaSuscripcion->date().addYears(-1));
        dtpFin->setMinimumDate(dtpInicio->date());
        break;
    case 1:
        // A start later than the end drags the end along, and then becomes its minimum.
        if (dtpFin->date() < dtpInicio->date())
            dtpFin->setDate(dtpInicio->date());
        dtpFin->setMinimumDate(dtpInicio->date());
        break;
    default:
        // Here the end was the date moved, so it is the start that gives way. The settlement
        // cannot come before the end.
        if (dtpFin->date() < dtpInicio->date())
            dtpInicio->setDate(dtpFin->date());
        dtpFechaLiq->setMinimumDate(dtpFin->date());
        break;
    }
    m_cargando = false;
    marcar();
    if (cual != 0)
        Recalcular();
}

// Gathers the window into a Contrato, for checking and for saving alike, so both see the same
// data. Amounts come from members and item roles and not from formatted text. It reads the cells
// and not an open editor, so callers end the edit first.
Contrato FrmPrestacionServicios::contratoDeVentana() const
{
    Contrato c;
    c.codInstitucion = codigoInstitucion();
    c.numero = CboNumContrato->currentText();
    c.nuevo = ContratoNuevo;
    c.suscripcion = dtpFechaSuscripcion->date();
    c.inicio = dtpInicio->date();
    c.fin = dtpFin->date();
    // Left empty when there is none: the hidden picker still holds some date, which must not be
    // saved.
    if (!m_sinLiquidacion)
        c.liquidacion = dtpFechaLiq->date();
    if (const int p = cmbInterventor->currentIndex(); p > 0)
        c.interventor = ClaveInterventor{cmbInterventor->itemData(p, kRolValor).toInt(),
                                         cmbInterventor->itemData(p, kRolCodigo).toLongLong()};
    for (int i = 0; i < 3; ++i)
        c.niveles[size_t(i)] = chkTipoContra[i]->isChecked();
    c.tipoPago = cmbTope->currentIndex();
    c.porcTope = LeerPorcentaje(txtPorcentajeTope->text()).value_or(0.0);
    c.porcFact = LeerPorcentaje(txtPorcentajeFacturacion->text()).value_or(0.0);
    c.porcAnticipo = LeerPorcentaje(txtPorcentajeAnticipo->text()).value_or(0.0);
    // Both amounts are the numbers kept by Recalcular, mostrar and valorAnticipoDejado; reading
    // the boxes would depend on the currency format.
    c.valorAnticipo = m_valorAnticipo;
    c.valorTope = m_valorTope;
    c.objeto = txtObjeto->toPlainText();
    c.observaciones = TxtObservaciones->toPlainText();
    c.formaPago = txtFormaPago->toPlainText();
    // -1 stands for no option chosen, which is how IniciaCampos leaves the group.
    c.tipoRed = optRedPrestadora[1]->isChecked() ? 1 : (optRedPrestadora[0]->isChecked() ? 0 : -1);
    c.unionTemporal = chkUnionTemporal->isChecked();
    for (int i = 0; i < 2; ++i) {
        const int p = cmbIPSUT[i]->currentIndex();
        // Position 0 is the blank and gives an empty code, the value mostrar reads as "no
        // partner".
        const QString cod = p > 0 && p < cmbCodIPSUT[i]->count() ? cmbCodIPSUT[i]->itemText(p) : QString();
        const QList<QRadioButton *> &o = i == 0 ? optRedUT1 : optRedUT2;
        const int red = o[1]->isChecked() ? 1 : (o[0]->isChecked() ? 0 : -1);
        (i == 0 ? c.codUT1 : c.codUT2) = cod;
        (i == 0 ? c.tipoRedUT1 : c.tipoRedUT2) = red;
    }
    for (int r = 0; r < grdRubro->rowCount(); ++r) {
        const QTableWidgetItem *cod = grdRubro->item(r, 2);
        if (!cod)
            continue;
        // A funding row goes into the contract even without an amount; its value then stays empty
        // instead of 0.
        FilaFinanciacion f{cod->data(kRolCodigo).toInt(), textoCelda(grdRubro, r, 0), std::nullopt};
        if (const QTableWidgetItem *v = grdRubro->item(r, 1); v && v->data(kRolValor).isValid())
            f.valor = v->data(kRolValor).toDouble();
        c.financiacion << f;
    }
    for (int i = 0; i < lstClausula[1]->count(); ++i)
        c.clausulas << lstClausula[1]->item(i)->data(kRolCodigo).toInt();
    for (int r = 0; r < GrdModificaciones->rowCount(); ++r) {
        Modificacion m;
        // A blank date cell gives an invalid date, and the amendment is still included, so the
        // check can see it.
        m.fecha = QDate::fromString(textoCelda(GrdModificaciones, r, 0).trimmed(), QStringLiteral("dd/MM/yyyy"));
        m.numero = textoCelda(GrdModificaciones, r, 1);
        m.dias = textoCelda(GrdModificaciones, r, 2);
        if (const QTableWidgetItem *v = GrdModificaciones->item(r, 3); v && v->data(kRolValor).isValid())
            m.valor = v->data(kRolValor).toDouble();
        m.otros = textoCelda(GrdModificaciones, r, 4);
        c.modificaciones << m;
    }
    c.valorGuardado = m_valorGuardado;
    return c;
}

// Validates the window's data and, at the first problem, shows the message and takes the operator
// to the place. Returns true when the contract can be saved.
bool FrmPrestacionServicios::CheckErrors()
{
    // The check reads the grid cells, so what is still being typed has to be settled first.
    EditarCeldaGrilla(nullptr, nullptr);
    const ErrorContrato e = contratos::CheckErrors(contratoDeVentana());
    if (e.vacio())
        return true;
    Mostrar({Icono::Advertencia, windowTitle(), e.mensaje});
    // The tab is changed before a cell editor is opened, because the change of tab ends whatever
    // edit is under way.
    if (e.tab >= 0)
        TabContrato->setCurrentIndex(e.tab);
    if (e.foco == QLatin1String("GrdModificaciones")) {
        GrdModificaciones->setFocus();
        // The error counts rows from 1 and the grid from 0, so an error in row 1 selects row 0.
        // The click handler is then called to open the right editor.
        GrdModificaciones->setCurrentCell(e.fila - 1, e.columna);
        GrdModificaciones_Click();
    } else if (e.foco == QLatin1String("grdRubro")) {
        if (grdRubro->rowCount() > 0) {
            grdRubro->setCurrentCell(0, 1);
            grdRubro_Click();
        }
    } else if (!e.foco.isEmpty()) {
        // The field is located by the object name given in construir; a name that matches nothing
        // just leaves the focus where it was.
        if (QWidget *w = findChild<QWidget *>(e.foco))
            w->setFocus();
    }
    return false;
}

// Saves the contract that CheckErrors has just accepted. On failure the window keeps the data, so
// the operator can try again; on success it steps back to the previous choice.
void FrmPrestacionServicios::Registra()
{
    EditarCeldaGrilla(nullptr, nullptr);
    estado(QStringLiteral("Registrando Contratación..."));
    try {
        // Declared inside the try so that it ends before either message is shown.
        CursorEspera espera;
        RegistrarContrato(m_db, contratoDeVentana());
    } catch (const DbError &e) {
        // The technical detail goes to the log, while the operator sees a general message.
        qWarning().noquote() << e.detalle();
        Mostrar({Icono::Advertencia, QStringLiteral("Registro de Contrato"), QStringLiteral("Error Al Grabar en Contrato")});
        estado(QStringLiteral(" Listo"));
        return;
    }
    Mostrar({Icono::Informacion, QStringLiteral("Contratación de Servicios"), QStringLiteral("Transacción exitosa ")});
    IniciaCampos();
    estado(QStringLiteral(" Listo"));
}

// One button for each step. In query mode it lists institutions, then contract numbers, then opens
// a contract, depending on how much has been chosen; with a contract open it validates and saves.
void FrmPrestacionServicios::BtnAceptar_Click()
{
    if (FechaPorCorregir(this))
        return;
    if (m_sesion.ModoConsulta) {
        if (cmbIPS[0]->currentIndex() > 0) {
            Consulta();
        } else if (CmbMunicipios->currentIndex() > 0) {
            ConsultaIPS();
            // Enabled means the search found something. Otherwise the municipality is given back
            // so another one can be tried.
            if (cmbIPS[0]->isEnabled()) {
                cmbIPS[0]->setFocus();
            } else {
                CmbMunicipios->setEnabled(true);
                CmbMunicipios->setFocus();
            }
        }
        return;
    }
    // Without changes nothing is checked or saved, and the window stays as it is.
    if (m_sesion.DatosModificados && CheckErrors())
        Registra();
}

// Undoes one step per press. From a stored contract, the first press returns to the list of
// numbers, the second clears the institution, the third frees the municipality and the fourth
// closes the window.
void FrmPrestacionServicios::BtnCancelar_Click()
{
    if (cmbIPS[0]->currentIndex() > 0) {
        IniciaCampos();
        return;
    }
    if (CmbMunicipios->currentIndex() <= 0) {
        reject();
        return;
    }
    CmbMunicipios->setEnabled(true);
    for (QWidget *w : std::initializer_list<QWidget *>{cmbIPS[0], cmbIPS[1], cmdBusqueda})
        w->setEnabled(false);
    CmbMunicipios->setCurrentIndex(0);
}

// Deletes the open contract after a confirmation. The key passed joins the institution's code and
// the number, as the number alone does not identify the stored record.
void FrmPrestacionServicios::BtnEliminar_Click()
{
    if (!m_marcaAnticipo.isNull() && !m_marcaAnticipo.toString().trimmed().isEmpty()) {
        Mostrar({Icono::Advertencia, windowTitle(), QStringLiteral("No es posible eliminar este contrato")});
        return;
    }
    const QString numero = CboNumContrato->currentText();
    if (!Preguntar({Icono::Pregunta, windowTitle(),
                    QStringLiteral("¿Desea eliminar el contrato de número «") + numero + QStringLiteral("»?")}))
        return;
    bool eliminado = false;
    try {
        eliminado = EliminarContrato(m_db, LlaveContrato(codigoInstitucion(), numero));
    } catch (const DbError &e) {
        reportar(e);
        return;
    }
    if (!eliminado) {
        Mostrar({Icono::Critico, windowTitle(), QStringLiteral("Error en la Base de Datos")});
        return;
    }
    IniciaCampos();
    // IniciaCampos leaves the combo enabled with the old list, which still has the deleted number.
    // Disabling it makes Consulta take its first step and read the numbers again.
    CboNumContrato->setEnabled(false);
    Consulta();
    Mostrar({Icono::Informacion, windowTitle(), QStringLiteral("Registro Eliminado")});
}

// Prepares file, title and selection formula for the report without printing. The selection is
// emptied first so that one from an earlier print cannot remain when no institution is chosen.
void FrmPrestacionServicios::ImprimeContrato()
{
    ArchivoReporte = QStringLiteral("Contrato_Vinculado.rpt");
    TituloReporte = QStringLiteral("Descripción General del Contrato Prestación de Servicios");
    SeleccionReporte.clear();
    const QString codigo = codigoInstitucion();
    if (codigo.isEmpty())
        return;
    SeleccionReporte = QStringLiteral("{Contrato_Institucion_V.Cod_Institucion} = ") + reporte::LiteralFormula(codigo);
    // Without a stored contract selected, the formula stays at the institution level; with one,
    // the key is added and the report narrows to that contract.
    if (CboNumContrato->currentIndex() <= 0 || ContratoNuevo)
        return;
    SeleccionReporte += QStringLiteral(" And {Contrato_Institucion_V.Num_Contrato} = ") +
                        reporte::LiteralFormula(LlaveContrato(codigo, CboNumContrato->currentText()));
}

// Prints the open contract and then steps the window back. In query mode there is no contract on
// show, so it does nothing.
void FrmPrestacionServicios::btnReporte_Click()
{
    if (m_sesion.ModoConsulta)
        return;
    ImprimeContrato();
    estado(QStringLiteral("Vista Preliminar del Reporte..."));
    {
        CursorEspera espera;
        // Whatever the report control had loaded for this window is dropped before slot 1 is
        // filled again.
        reportes().descargarVentana();
        reporte::CargarReporteEnVisor(reportes(), 1, SeleccionReporte, ArchivoReporte, TituloReporte,
                                      m_sesion.config.NombreEntidad, QString(), QString(), QString(), QString(),
                                      QString());
    }
    // An assigned viewer takes the place of the report window. Without one, the window opens when
    // slot 1 really received a report.
    if (m_visor)
        m_visor(reportes());
    else if (reportes().ocupada(1))
        MostrarReportes(reportes(), this);
    estado(QStringLiteral("Listo..."));
    // Back from the viewer the window steps back one level, as on activation.
    IniciaCampos();
    estado(QStringLiteral("Listo"));
}

// Escape is consumed here in every case, because QDialog would otherwise close the window and lose
// the data. Its one effect is to empty the amendment cell being edited.
void FrmPrestacionServicios::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_Escape) {
        // Escape empties the amendment cell only while its editor is open.
        EdicionGrilla &g = EdicionGrillaGlobal();
        if (g.GrillaActual() == GrdModificaciones && g.EditorGrillaActual() && g.EditorGrillaActual()->isVisible()) {
            // The position is copied before Soltar, which makes the helper forget the cell. Number
            // and text are both removed, so no amount is left behind a blank cell.
            const auto celdaAbierta = g.CeldaAnterior();
            g.Soltar();
            if (QTableWidgetItem *i = GrdModificaciones->item(celdaAbierta.fila, celdaAbierta.columna)) {
                i->setData(kRolValor, QVariant());
                i->setText(QString());
            }
        }
        return;
    }
    // In query mode Enter advances like the Accept button. While a contract is being edited the
    // key follows the normal dialog handling.
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && m_sesion.ModoConsulta) {
        BtnAceptar_Click();
        return;
    }
    QDialog::keyPressEvent(e);
}

// Handles the switch between "no settlement date" and a date, and the capital letters of the
// payment terms. A handled key returns true so the widget does not process it again.
bool FrmPrestacionServicios::eventFilter(QObject *o, QEvent *e)
{
    // Entering the blank combo means the operator wants a date: the cover goes away and the picker
    // takes the focus. During loading or in query mode the focus arrives by other means and must
    // not create a date.
    if (o == CmbFechaLiq && e->type() == QEvent::FocusIn && !m_cargando && !m_sesion.ModoConsulta) {
        m_sesion.DatosModificados = true;
        m_sinLiquidacion = false;
        CmbFechaLiq->hide();
        dtpFechaLiq->setEnabled(true);
        dtpFechaLiq->setFocus();
    } else if (o == dtpFechaLiq && e->type() == QEvent::KeyPress &&
               static_cast<QKeyEvent *>(e)->key() == Qt::Key_Delete) {
        m_sesion.DatosModificados = true;
        m_sinLiquidacion = true;
        // The focus leaves the picker before it is disabled and the combo reappears. If it passed
        // to the combo, its FocusIn would bring the date straight back.
        BtnAceptar->setFocus();
        CmbFechaLiq->show();
        dtpFechaLiq->setEnabled(false);
        return true;
    } else if (o == txtObjeto && e->type() == QEvent::FocusIn) {
        TabContrato->setCurrentIndex(0);
    } else if (o == txtFormaPago && e->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(e);
        const QString t = k->text();
        // A typed "a" is inserted as "A" and the original key is swallowed. Keys without text,
        // digits and capitals come out equal and go on their normal way.
        if (!t.isEmpty() && t != t.toUpper()) {
            txtFormaPago->insertPlainText(t.toUpper());
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

} // namespace norvane::ui
