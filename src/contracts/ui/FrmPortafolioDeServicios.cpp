/*
 * Lets the operator choose an institution, then one of its contracts, and set which catalogue
 * procedures the contract covers and at what discount. Accept advances one stage at a time:
 * Consulta first loads the contracts, then the portfolio, and after that ModoConsulta is off and
 * Accept saves through Registra. The rows live in m_portafolio; three grids show them through one
 * model per tariff, and a model is refreshed after its rows are changed directly. Discounts are
 * typed in one field, txtCantidad, which the shared grid-editing state holds on to, so it must be
 * released when the window resets or goes.
 */
#include "contracts/ui/FrmPortafolioDeServicios.h"

#include "contracts/Montos.h"
#include "contracts/ui/Controles.h"
#include "contracts/ui/ModeloCatalogo.h"
#include "common/Sesion.h"
#include "common/Twips.h"
#include "common/Utilidades.h"
#include "db/DbError.h"
#include "db/SqlQuery.h"
#include "ui/EdicionGrilla.h"
#include "ui/Formularios.h"
#include "ui/Logo.h"
#include "ui/Mensaje.h"
#include "ui/UtilidadesUi.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStackedLayout>
#include <QTableView>
#include <QVBoxLayout>

namespace norvane::ui {

using namespace contratos;

namespace {

const QString kCaption = QStringLiteral("Definición de Portafolio de Servicios");
const QString kPrefijoContratadas = QStringLiteral("Procedimientos y Actividades a Contratar ");

void reportar(const DbError &e)
{
    ManejarError(e.codigoNativo().toLongLong(), e.mensaje());
}

// The grids neither select nor edit by themselves: a click only moves the current cell, and
// grilla_Click and grilla_DblClick act on that cell.
QTableView *crearGrilla(const QString &nombre, QWidget *padre)
{
    auto *g = new QTableView(padre);
    g->setObjectName(nombre);
    g->setSelectionMode(QAbstractItemView::NoSelection);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->verticalHeader()->hide();
    g->verticalHeader()->setDefaultSectionSize(Pixeles(300));
    g->verticalHeader()->setMinimumSectionSize(Pixeles(300));
    g->setWordWrap(false);
    g->setMinimumHeight(Pixeles(3950));
    g->setMinimumWidth(Pixeles(7560));
    return g;
}

} // namespace

FrmPortafolioDeServicios::FrmPortafolioDeServicios(const Database &db, Sesion &sesion, int nivelAcceso,
                                                   std::function<void(const QString &)> estado, QWidget *parent)
    : QDialog(parent, dialogoFijo()), m_db(db), m_sesion(sesion), m_nivel(nivelAcceso), m_estado(std::move(estado))
{
    setObjectName(QStringLiteral("FrmPortafolioDeServicios"));
    setWindowTitle(kCaption);
    setModal(true);

    ImgLogoApp = new QLabel(this);
    ImgLogoApp->setObjectName(QStringLiteral("ImgLogoApp"));
    ImgLogoApp->setPixmap(logoEntidad(sesion.config.LogoEntidad, Pixeles(1100)));

    // cmbIPS[0] shows the names and cmbIPS[1], hidden, holds the codes. They are matched by
    // position alone, since two institutions may share a name.
    for (int i = 0; i < 2; ++i) {
        auto *c = new QComboBox(this);
        c->setObjectName(QStringLiteral("cmbIPS_%1").arg(i));
        cmbIPS << c;
    }
    cmbIPS[0]->setMinimumWidth(Pixeles(6000));
    cmbIPS[1]->hide();
    CboNumContrato = new QComboBox(this);
    CboNumContrato->setObjectName(QStringLiteral("CboNumContrato"));
    CboNumContrato->setMinimumWidth(Pixeles(3000));

    Frame1 = new QFrame(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    mskValorPago = new QLineEdit(Frame1);
    mskValorPago->setObjectName(QStringLiteral("mskValorPago"));
    MaskEdBox1 = new QLineEdit(Frame1);
    MaskEdBox1->setObjectName(QStringLiteral("MaskEdBox1"));
    for (QLineEdit *m : {mskValorPago, MaskEdBox1}) {
        m->setReadOnly(true);
        m->setAlignment(Qt::AlignRight);
        m->setMinimumWidth(Pixeles(2400));
    }
    cmdTarifa = BotonContrato(leyendaTarifa(Tarifa::Cups), QStringLiteral("cmdTarifa"), Frame1, 1500);
    lblContratadas = EtiquetaContrato(kPrefijoContratadas + cmdTarifa->text(), Frame1, QStringLiteral("lblContratadas"));
    grdCups = crearGrilla(QStringLiteral("grdCups"), Frame1);
    grdSoat = crearGrilla(QStringLiteral("grdSoat"), Frame1);
    grdISS = crearGrilla(QStringLiteral("grdISS"), Frame1);
    // Grid, model and catalogue share the number int(Tarifa), which is why m_modelos can be
    // indexed with it throughout.
    for (int t = 0; t < kTarifas; ++t) {
        m_modelos[t] = new ModeloCatalogo(m_portafolio.catalogo(Tarifa(t)), this);
        grilla(Tarifa(t))->setModel(m_modelos[t]);
    }
    txtCantidad = new QLineEdit(Frame1);
    txtCantidad->setObjectName(QStringLiteral("txtCantidad"));
    txtCantidad->setAlignment(Qt::AlignRight);
    // Digits and one decimal sign, "," or ".".
    txtCantidad->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("^\\d*([.,]\\d*)?%?$")), txtCantidad));
    txtCantidad->installEventFilter(this);
    txtCantidad->hide();

    txtDescripcion = new QPlainTextEdit(this);
    txtDescripcion->setObjectName(QStringLiteral("txtDescripcion"));
    txtDescripcion->setReadOnly(true);
    txtDescripcion->setMaximumHeight(Pixeles(800));
    txtDescripcion->setStyleSheet(QStringLiteral("background-color: #e0e0e0"));

    BtnAceptar = BotonContrato(QStringLiteral("&Aceptar"), QStringLiteral("BtnAceptar"), this);
    BtnCancelar = BotonContrato(QStringLiteral("&Cancelar"), QStringLiteral("BtnCancelar"), this);

    auto *f = new QGridLayout(Frame1);
    f->setContentsMargins(0, 0, 0, 0);
    f->addWidget(EtiquetaContrato(QStringLiteral("Valor Total del Contrato"), Frame1), 0, 0);
    f->addWidget(mskValorPago, 0, 1);
    f->addWidget(EtiquetaContrato(QStringLiteral("Disponible Aproximado"), Frame1), 0, 2);
    f->addWidget(MaskEdBox1, 0, 3);
    f->addWidget(cmdTarifa, 0, 4);
    f->addWidget(lblContratadas, 1, 0, 1, 5);
    auto *pila = new QStackedLayout;
    // In this mode the layout does not hide pages, so mostrarGrilla alone decides which grid is
    // seen.
    pila->setStackingMode(QStackedLayout::StackAll);
    for (QTableView *g : {grdCups, grdSoat, grdISS})
        pila->addWidget(g);
    f->addLayout(pila, 2, 0, 1, 5);

    auto *g = new QGridLayout(this);
    g->addWidget(ImgLogoApp, 0, 0, 2, 1, Qt::AlignTop);
    g->addWidget(EtiquetaContrato(QStringLiteral("Institución"), this), 0, 1);
    g->addWidget(cmbIPS[0], 0, 2);
    g->addWidget(cmbIPS[1], 0, 3);
    g->addWidget(EtiquetaContrato(QStringLiteral("Contrato"), this), 1, 1);
    g->addWidget(CboNumContrato, 1, 2);
    g->addWidget(Frame1, 2, 0, 1, 4);
    g->addWidget(EtiquetaContrato(QStringLiteral("Descripción"), this), 3, 0);
    g->addWidget(txtDescripcion, 3, 1, 1, 3);
    auto *botones = new QHBoxLayout;
    botones->addStretch(1);
    botones->addWidget(BtnAceptar);
    botones->addWidget(BtnCancelar);
    g->addLayout(botones, 4, 0, 1, 4);

    connect(BtnAceptar, &QPushButton::clicked, this, &FrmPortafolioDeServicios::BtnAceptar_Click);
    connect(BtnCancelar, &QPushButton::clicked, this, &FrmPortafolioDeServicios::BtnCancelar_Click);
    connect(cmdTarifa, &QPushButton::clicked, this, &FrmPortafolioDeServicios::cmdTarifa_Click);
    // activated fires for the operator's choice only, so filling the combo or setting its index in
    // code does not mark an institution as chosen.
    connect(cmbIPS[0], &QComboBox::activated, this, &FrmPortafolioDeServicios::cmbIPS_Click);
    for (QTableView *v : {grdCups, grdSoat, grdISS}) {
        connect(v, &QTableView::clicked, this, [this, v]() { grilla_Click(v); });
        connect(v, &QTableView::doubleClicked, this, [this, v]() { grilla_DblClick(v); });
    }
    // textEdited, unlike textChanged, is silent on setText, so adding or removing the "%" in code
    // does not recompute the agreed value.
    connect(txtCantidad, &QLineEdit::textEdited, this, &FrmPortafolioDeServicios::descuentoEscrito);
}

FrmPortafolioDeServicios::~FrmPortafolioDeServicios()
{
    // The shared editing state must not keep this window's editor.
    if (EdicionGrillaGlobal().EditorGrillaActual() == txtCantidad)
        EdicionGrillaGlobal().Soltar();
}

void FrmPortafolioDeServicios::estado(const QString &texto)
{
    if (m_estado)
        m_estado(texto);
}

QTableView *FrmPortafolioDeServicios::grilla(Tarifa t) const
{
    switch (t) {
    case Tarifa::Cups:
        return grdCups;
    case Tarifa::Soat:
        return grdSoat;
    case Tarifa::Iss:
        return grdISS;
    }
    return grdCups;
}

Tarifa FrmPortafolioDeServicios::tarifaDe(const QTableView *g) const
{
    return g == grdSoat ? Tarifa::Soat : (g == grdISS ? Tarifa::Iss : Tarifa::Cups);
}

QTableView *FrmPortafolioDeServicios::grillaVisible() const
{
    // isHidden asks about the grid's own state; isVisible would also be false while the window
    // itself is not on screen.
    for (QTableView *g : {grdCups, grdSoat, grdISS})
        if (!g->isHidden())
            return g;
    return nullptr;
}

void FrmPortafolioDeServicios::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    if (!m_iniciada) {
        m_iniciada = true;
        // The order matters: IniciaCampos resets the catalogue rows and picks the first cell, so
        // the catalogues must be loaded by then.
        CargarIps();
        CargaProcedimientos();
        IniciaCampos();
    }
    estado(QStringLiteral("Listo"));
}

void FrmPortafolioDeServicios::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        BtnAceptar_Click();
        return;
    }
    QDialog::keyPressEvent(e);
}

void FrmPortafolioDeServicios::CargarIps()
{
    for (QComboBox *c : std::as_const(cmbIPS)) {
        c->clear();
        c->addItem(QString());
    }
    // Read in full before the combos are filled, so an error halfway leaves both with the blank
    // item only and their positions equal.
    QStringList nombres;
    QStringList codigos;
    try {
        SqlQuery q(m_db,
                   QStringLiteral("SELECT DISTINCT I.Cod_Institucion, I.Nombre_Institucion FROM Institucion I, "
                                  "Contrato_Institucion_V C WHERE I.Cod_Institucion = C.Cod_Institucion "
                                  "ORDER BY I.Nombre_Institucion, I.Cod_Institucion"),
                   "instituciones con contrato");
        q.exec();
        while (q.next()) {
            codigos << q.value(0).toString();
            nombres << q.value(1).toString();
        }
    } catch (const DbError &e) {
        reportar(e);
        return;
    }
    if (codigos.isEmpty()) {
        Mostrar({Icono::Critico, windowTitle(), QStringLiteral("No Existen ESEs o IPSs Creadas")});
        return;
    }
    LlenadoCombo n;
    LlenadoCombo c;
    n.IniciarLlenadoCombo(cmbIPS[0]);
    c.IniciarLlenadoCombo(cmbIPS[1]);
    for (int i = 0; i < codigos.size(); ++i) {
        n.AgregarItemCombo(nombres.at(i));
        c.AgregarItemCombo(codigos.at(i));
    }
    n.TerminarLlenadoCombo();
    c.TerminarLlenadoCombo();
}

// Loads the tariffs one by one rather than through cargarCatalogos, so each shows its own status
// text and a failure in one need not stop the rest.
void FrmPortafolioDeServicios::CargaProcedimientos()
{
    CursorEspera espera;
    for (int t = 0; t < kTarifas; ++t) {
        estado(estadoCargaTarifa(Tarifa(t)));
        try {
            m_portafolio.catalogo(Tarifa(t)).cargar(m_db, Tarifa(t));
        } catch (const DbError &e) {
            // cargar drops the old rows before it can fail, so the grid needs a refresh here too.
            m_modelos[t]->refrescar();
            // A false answer ends the loading; a true one goes on with the next tariff.
            if (!ManejarError(e.codigoNativo().toLongLong(), e.mensaje()))
                break;
        }
        m_modelos[t]->refrescar();
    }
    estado(QStringLiteral("Listo"));
}

void FrmPortafolioDeServicios::IniciaCampos()
{
    // Released before the field is hidden, so the shared state no longer refers to this window's
    // editor.
    EdicionGrillaGlobal().Soltar();
    txtCantidad->hide();
    // An emptied combo has index -1, by which Consulta knows that the contracts have still to be
    // loaded.
    CboNumContrato->clear();
    mskValorPago->clear();
    MaskEdBox1->clear();
    Frame1->setEnabled(false);
    CboNumContrato->setEnabled(false);
    cmbIPS[0]->setEnabled(true);
    m_sesion.DatosModificados = false;
    m_sesion.ModoConsulta = true;
    txtDescripcion->clear();
    IniciaGrilla();
}

void FrmPortafolioDeServicios::IniciaGrilla()
{
    CursorEspera espera;
    estado(QStringLiteral("Inicializando Forma ..."));
    m_portafolio.reiniciar();
    // Twips, in the model's column order; a new column in ModeloCatalogo needs a width here, or it
    // gets 0.
    static const int anchos[ModeloCatalogo::Columnas] = {1200, 6250, 1200, 1900, 1000, 1900};
    for (int t = 0; t < kTarifas; ++t) {
        m_modelos[t]->refrescar();
        QTableView *g = grilla(Tarifa(t));
        for (int c = 0; c < ModeloCatalogo::Columnas; ++c)
            g->setColumnWidth(c, Pixeles(anchos[c]));
    }
    mostrarGrilla(Tarifa::Cups);
    if (m_modelos[0]->rowCount() > 0)
        grdCups->setCurrentIndex(m_modelos[0]->index(0, ModeloCatalogo::Nombre));
    estado(QStringLiteral("Listo"));
}

// Leaves exactly one grid shown and puts its tariff on the button. cmdTarifa_Click reads that
// caption back to know the current tariff, so grid and caption must change together.
void FrmPortafolioDeServicios::mostrarGrilla(Tarifa t)
{
    for (int i = 0; i < kTarifas; ++i)
        grilla(Tarifa(i))->setVisible(i == int(t));
    cmdTarifa->setText(leyendaTarifa(t));
    lblContratadas->setText(kPrefijoContratadas + cmdTarifa->text());
}

void FrmPortafolioDeServicios::cmbIPS_Click()
{
    cmbIPS[1]->setCurrentIndex(cmbIPS[0]->currentIndex());
    // Cancel reads this to tell a window in use from an untouched one.
    InstitucionElegida = true;
    m_sesion.ModoConsulta = true;
}

// Runs once per Accept in query mode. With the contract combo at -1 it loads the contracts and
// stops there; with an entry current it locks the combo and reads amounts and portfolio. Each
// stage locks the choice before it, so the data shown stays that of the contract on screen.
void FrmPortafolioDeServicios::Consulta()
{
    if (cmbIPS[0]->currentIndex() <= 0)
        return;
    cmbIPS[1]->setCurrentIndex(cmbIPS[0]->currentIndex());
    cmbIPS[0]->setEnabled(false);
    CboNumContrato->setEnabled(true);
    if (CboNumContrato->currentIndex() < 0) {
        CargaContrato();
        return;
    }
    CboNumContrato->setEnabled(false);
    Carga_Val_y_Disp();
    ConsultaPortafolio();
    ValidaAcceso();
}

void FrmPortafolioDeServicios::CargaContrato()
{
    CursorEspera espera;
    estado(QStringLiteral("Consultando..."));
    CboNumContrato->clear();
    CboNumContrato->addItem(QString());
    QStringList contratos;
    try {
        SqlQuery q(m_db,
                   QStringLiteral("SELECT Num_Contrato FROM Contrato_Institucion_V WHERE Cod_Institucion = ? "
                                  "ORDER BY Num_Contrato"),
                   "contratos de la institución");
        q.bind(cmbIPS[1]->currentText()).exec();
        while (q.next())
            contratos << q.value(0).toString();
    } catch (const DbError &e) {
        reportar(e);
    }
    if (contratos.isEmpty()) {
        Mostrar({Icono::Critico, windowTitle(), QStringLiteral("No Existen Contratos Para la Institución")});
    } else {
        LlenadoCombo l;
        l.IniciarLlenadoCombo(CboNumContrato);
        for (const QString &c : std::as_const(contratos))
            l.AgregarItemCombo(c);
        l.TerminarLlenadoCombo();
    }
    estado(QStringLiteral("Listo"));
}

void FrmPortafolioDeServicios::Carga_Val_y_Disp()
{
    // Emptied first, so a failed read cannot leave the amounts of another contract on show.
    mskValorPago->clear();
    MaskEdBox1->clear();
    try {
        SqlQuery q(m_db,
                   QStringLiteral("SELECT Total_Disponible, Valor_Contrato FROM Contrato_Institucion_V "
                                  "WHERE Cod_Institucion = ? AND Num_Contrato = ?"),
                   "valor del contrato");
        q.bind(cmbIPS[1]->currentText()).bind(CboNumContrato->currentText()).exec();
        if (!q.next()) {
            Mostrar({Icono::Advertencia, QStringLiteral("Consulta de Interventores"),
                     QStringLiteral("No Existen Cups disponibles")});
            return;
        }
        // A missing amount stays empty, and the save is refused for it.
        if (!q.value(0).isNull())
            MaskEdBox1->setText(FormatoMoneda(q.value(0).toDouble()));
        if (!q.value(1).isNull())
            mskValorPago->setText(FormatoMoneda(q.value(1).toDouble()));
    } catch (const DbError &e) {
        reportar(e);
    }
}

void FrmPortafolioDeServicios::ConsultaPortafolio()
{
    {
        CursorEspera espera;
        estado(QStringLiteral("Consultando Portafolio ..."));
        try {
            m_portafolio.consultar(m_db, CboNumContrato->currentText());
        } catch (const DbError &e) {
            reportar(e);
        }
        // Refreshed after a failure as well, because consultar resets the rows before it reads.
        for (ModeloCatalogo *m : m_modelos)
            m->refrescar();
    }
    estado(QStringLiteral("Listo"));
    // From here Accept saves instead of consulting, but only once a click on a discount or a
    // double click has raised DatosModificados.
    m_sesion.ModoConsulta = false;
    m_sesion.DatosModificados = false;
}

// At level 1 or less Frame1 stays disabled from IniciaCampos, so the portfolio can be seen but not
// changed.
void FrmPortafolioDeServicios::ValidaAcceso()
{
    if (m_nivel > 1)
        Frame1->setEnabled(true);
}

// Shows the procedure's name in full and, on the discount column, starts the editor. A tariff of
// 0, which a null value also reads as, gets no editor, since a discount would not change it.
// Starting the editor counts as a change even if nothing is typed.
void FrmPortafolioDeServicios::grilla_Click(QTableView *g)
{
    const QModelIndex actual = g->currentIndex();
    if (!actual.isValid()) {
        EditarCeldaGrilla(nullptr, nullptr);
        return;
    }
    const Catalogo &cat = m_portafolio.catalogo(tarifaDe(g));
    txtDescripcion->setPlainText(cat.fila(actual.row()).nombre);
    if (cat.fila(actual.row()).tarifa > 0 && actual.column() == ModeloCatalogo::Descuento) {
        EditarCeldaGrilla(txtCantidad, g);
        // The "%" is taken off so that typing starts from the number: "10,00%" is edited as
        // "10,00".
        QString t = txtCantidad->text();
        if (t.endsWith(u'%'))
            t.chop(1);
        txtCantidad->setText(t);
        txtCantidad->selectAll();
        m_sesion.DatosModificados = true;
    } else {
        EditarCeldaGrilla(nullptr, nullptr);
    }
}

// Works from whichever column is double-clicked and also on a row with tariff 0, unlike the
// discount; the current cell then moves to the contracted column.
void FrmPortafolioDeServicios::grilla_DblClick(QTableView *g)
{
    const QModelIndex actual = g->currentIndex();
    if (!actual.isValid())
        return;
    m_modelos[int(tarifaDe(g))]->alternarContratado(actual.row());
    g->setCurrentIndex(actual.siblingAtColumn(ModeloCatalogo::Contratado));
    m_sesion.DatosModificados = true;
}

// Recomputes the agreed value at each edit, from the tariff and not from the last result, so
// half-typed numbers leave no trace: with a tariff of 50000, "1" gives 49500, "12" gives 44000 and
// "12,5" gives 43750. Blank or unreadable text counts as 0. Above 100 the field itself becomes 0:
// typing "150" passes through 15 and ends at 0 with the full tariff.
void FrmPortafolioDeServicios::descuentoEscrito()
{
    double p = LeerPorcentaje(txtCantidad->text()).value_or(0.0);
    if (p > 100.0) {
        txtCantidad->setText(QStringLiteral("0"));
        p = 0;
    }
    QTableView *g = grillaVisible();
    if (!g)
        return;
    // The row comes from the shared editing state when that is on this grid, since the current
    // cell may be another one; otherwise the current row serves. With no current cell that is -1,
    // which the check below rejects.
    const int fila = EdicionGrillaGlobal().GrillaActual() == g ? EdicionGrillaGlobal().CeldaAnterior().fila
                                                                 : g->currentIndex().row();
    const Tarifa t = tarifaDe(g);
    if (fila < 0 || fila >= m_portafolio.catalogo(t).filas())
        return;
    m_modelos[int(t)]->fijarPactado(fila, ValorPactado(m_portafolio.catalogo(t).fila(fila).tarifa, p));
}

// The field shows a bare number while it has the focus and a "%" once it loses it. Both branches
// look for a trailing sign first, so it is not doubled, and the validator admits one. The event
// still goes on to the base class, so the field handles its focus as usual.
bool FrmPortafolioDeServicios::eventFilter(QObject *o, QEvent *e)
{
    if (o == txtCantidad) {
        if (e->type() == QEvent::FocusIn) {
            QString t = txtCantidad->text();
            if (t.endsWith(u'%'))
                txtCantidad->setText(t.chopped(1));
            txtCantidad->selectAll();
        } else if (e->type() == QEvent::FocusOut) {
            if (!txtCantidad->text().endsWith(u'%'))
                txtCantidad->setText(txtCantidad->text() + u'%');
        }
    }
    return QDialog::eventFilter(o, e);
}

void FrmPortafolioDeServicios::cmdTarifa_Click()
{
    EditarCeldaGrilla(nullptr, nullptr);
    const QString c = cmdTarifa->text();
    for (int t = 0; t < kTarifas; ++t) {
        if (c == leyendaTarifa(Tarifa(t))) {
            // Cups, SOAT, ISS and back to Cups: from ISS, (2 + 1) % 3 is 0.
            mostrarGrilla(Tarifa((t + 1) % kTarifas));
            return;
        }
    }
    lblContratadas->setText(kPrefijoContratadas + c);
}

// Checks only that both amounts are there; the contracted values are not compared with them.
bool FrmPortafolioDeServicios::CheckErrors()
{
    if (MaskEdBox1->text().isEmpty() || mskValorPago->text().isEmpty()) {
        Mostrar({Icono::Critico, windowTitle(),
                 QStringLiteral("No existe Valor Total del Contrato o Disponible Aproximado")});
        return false;
    }
    return true;
}

void FrmPortafolioDeServicios::Registra()
{
    estado(QStringLiteral("Registrando Portafolio ..."));
    try {
        CursorEspera espera;
        EditarCeldaGrilla(nullptr, nullptr);
        m_portafolio.registrar(m_db);
    } catch (const DbError &e) {
        // The transaction left the stored portfolio as it was; the edits stay.
        reportar(e);
        estado(QStringLiteral("Listo"));
        return;
    }
    Mostrar({Icono::Informacion, QStringLiteral("Norvane"), QStringLiteral("Transacción Correcta")});
    estado(QStringLiteral("Listo"));
    // Clears the portfolio's contract number as well, so a contract must be consulted again before
    // another save.
    IniciaCampos();
}

void FrmPortafolioDeServicios::BtnAceptar_Click()
{
    if (m_sesion.ModoConsulta) {
        Consulta();
        return;
    }
    if (m_sesion.DatosModificados && CheckErrors())
        Registra();
}

// Without changes, Cancel closes the window, or resets it when an institution was chosen. With
// changes on a chosen institution it leaves the edited rows as they are and lowers both flags, so
// a further Cancel closes if nothing else is touched meanwhile.
void FrmPortafolioDeServicios::BtnCancelar_Click()
{
    const bool datos = m_sesion.DatosModificados;
    if (!datos && !InstitucionElegida) {
        reject();
    } else if (!datos) {
        IniciaCampos();
    } else if (InstitucionElegida) {
        EditarCeldaGrilla(nullptr, nullptr);
        cmbIPS[0]->setEnabled(false);
        CboNumContrato->setEnabled(false);
        Frame1->setEnabled(true);
        m_sesion.DatosModificados = false;
        InstitucionElegida = false;
    }
}

} // namespace norvane::ui
