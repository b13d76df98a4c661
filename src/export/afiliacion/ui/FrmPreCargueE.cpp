/*
 * Runs the criteria window of an export, from the first list to the finished run. The constructor
 * builds the controls, and IniciaCampos then shapes them for the kind in m_tipo and loads the
 * first list. Choosing a municipality, an ARS or a contract triggers the loads that depend on it,
 * and these filter by what criterios() reads from the controls at that moment. Hidden lists carry
 * codes, stickers and dates at the same positions as the visible rows, so paired lists must be
 * filled together. BtnAceptar_Click obtains the file, checks the criteria and passes both to
 * Cargue.
 */
#include "export/afiliacion/ui/FrmPreCargueE.h"

#include "db/DbError.h"
#include "export/afiliacion/ListasCriterios.h"
#include "export/afiliacion/TiposExportacion.h"
#include "export/afiliacion/VerificacionCriterios.h"
#include "ui/CajaFecha.h"
#include "ui/DialogoComun.h"
#include "ui/Formularios.h"
#include "ui/Logo.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace norvane::afiliacion::ui {

namespace {

const QString kTitulo = QStringLiteral("Criterios de Exportación");

// The object name matters beyond styling: a failed check names its control by this text, and the
// focus is set through it.
template <typename W>
W *nombrar(W *w, const char *nombre)
{
    w->setObjectName(QString::fromUtf8(nombre));
    return w;
}

void ocultar(std::initializer_list<QWidget *> ws)
{
    for (QWidget *w : ws)
        w->setVisible(false);
}

// Holds the wait cursor for a scope. Qt stacks override cursors, so nested scopes each undo their
// own, and the destructor also restores the cursor when an exception leaves the block.
class Cursor
{
public:
    Cursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~Cursor() { QApplication::restoreOverrideCursor(); }
};

bool esUno(int tipo, std::initializer_list<int> tipos)
{
    return std::find(tipos.begin(), tipos.end(), tipo) != tipos.end();
}

} // namespace

FrmPreCargueE::FrmPreCargueE(const Database &db, MonitorProceso &monitor, EntornoCriterios entorno, int tipoCargue,
                             QWidget *parent)
    : QDialog(parent, dialogoFijo()), m_db(db), m_monitor(monitor), m_entorno(std::move(entorno)), m_tipo(tipoCargue)
{
    // The controls must exist before the logo is set and IniciaCampos touches them. The wait
    // cursor then covers the first queries as well.
    construir();
    Cursor cursor;
    ImgLogoApp->setPixmap(logoEntidad(m_entorno.logoEntidad, 64));
    IniciaCampos();
}

void FrmPreCargueE::construir()
{
    setObjectName(QStringLiteral("FrmPreCargueE"));
    setWindowTitle(kTitulo);
    setFixedSize(474, 165);

    FrmParametros = nombrar(new QGroupBox(this), "FrmParametros");
    auto *g = new QGridLayout(FrmParametros);
    g->setContentsMargins(6, 4, 6, 4);
    g->setVerticalSpacing(2);
    // Makes each list a child of the frame and names it in one step.
    auto combo = [this](const char *nombre) { return nombrar(new QComboBox(FrmParametros), nombre); };
    Lbl1 = nombrar(new QLabel(QStringLiteral("Municipio"), FrmParametros), "Lbl1");
    Lbl2 = nombrar(new QLabel(QStringLiteral("ARS"), FrmParametros), "Lbl2");
    Lbl3 = nombrar(new QLabel(QStringLiteral("Contrato"), FrmParametros), "Lbl3");
    Lbl4 = nombrar(new QLabel(QStringLiteral("Fecha Inicial"), FrmParametros), "Lbl4");
    Lbl5 = nombrar(new QLabel(QStringLiteral("Fecha Final"), FrmParametros), "Lbl5");
    CmbMunicipio = combo("CmbMunicipio");
    CmbARS = combo("CmbARS");
    CmbPeriodo = combo("CmbPeriodo");
    cmbPeriodoInformado = combo("cmbPeriodoInformado");
    CmbCodARS = combo("CmbCodARS");
    CmbContrato = combo("CmbContrato");
    cmbAñoInformado = combo("cmbAñoInformado");
    CmbStickerCto = combo("CmbStickerCto");
    CmbFechaCto = combo("CmbFechaCto");
    CmbFechaCto->setEditable(true);
    CmbInicio = combo("CmbInicio");
    CmbFin = combo("CmbFin");
    DtpInicio = nombrar(new norvane::ui::CajaFecha(m_entorno.exportacion.hoy, FrmParametros), "DtpInicio");
    DtpFin = nombrar(new norvane::ui::CajaFecha(m_entorno.exportacion.hoy, FrmParametros), "DtpFin");
    for (QDateEdit *d : {DtpInicio, DtpFin}) {
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    }
    LblPeriodo = nombrar(new QLabel(FrmParametros), "LblPeriodo");
    LblPeriodo->setFrameShape(QFrame::Box);
    ImgLogoApp = nombrar(new QLabel(FrmParametros), "ImgLogoApp");

    // The instruction texts of kinds 100 and 101 run across the row.
    g->addWidget(Lbl1, 0, 0, 1, 4);
    g->addWidget(CmbMunicipio, 0, 1, 1, 3);
    g->addWidget(Lbl2, 1, 0);
    // These three lists share one cell, and IniciaCampos decides which of them shows for the kind.
    for (QWidget *w : {static_cast<QWidget *>(CmbARS), static_cast<QWidget *>(CmbPeriodo),
                       static_cast<QWidget *>(cmbPeriodoInformado)})
        g->addWidget(w, 1, 1, 1, 3);
    g->addWidget(Lbl3, 2, 0);
    g->addWidget(CmbContrato, 2, 1, 1, 3);
    g->addWidget(cmbAñoInformado, 2, 1, 1, 3);
    g->addWidget(Lbl4, 3, 0);
    // The date field lies in the same cell as its list, so mostrarFecha can swap one for the other
    // without moving the layout.
    for (QWidget *w : {static_cast<QWidget *>(CmbInicio), static_cast<QWidget *>(DtpInicio),
                       static_cast<QWidget *>(LblPeriodo)})
        g->addWidget(w, 3, 1);
    g->addWidget(Lbl5, 3, 2);
    g->addWidget(CmbFin, 3, 3);
    g->addWidget(DtpFin, 3, 3);
    g->addWidget(ImgLogoApp, 0, 4, 4, 1, Qt::AlignCenter);
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);

    BtnAceptar = nombrar(new QPushButton(QStringLiteral("Aceptar"), this), "BtnAceptar");
    BtnCancelar = nombrar(new QPushButton(QStringLiteral("Cancelar"), this), "BtnCancelar");
    // Without auto-default a button does not fire on Enter; eventFilter alone decides which fields
    // accept the window with that key.
    BtnAceptar->setAutoDefault(false);
    BtnCancelar->setAutoDefault(false);
    auto *botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(BtnAceptar);
    botones->addWidget(BtnCancelar);
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(6, 4, 6, 6);
    v->addWidget(FrmParametros);
    v->addLayout(botones);

    // Designed state.
    CmbARS->setEnabled(false);
    CmbPeriodo->setEnabled(false);
    CmbContrato->setEnabled(false);
    // CmbCodARS, CmbStickerCto and CmbFechaCto are never shown by this class; they only store
    // values for the visible row at the same position.
    ocultar({CmbPeriodo, cmbPeriodoInformado, CmbCodARS, cmbAñoInformado, CmbStickerCto, CmbFechaCto, DtpInicio,
             DtpFin});
    // The blank first entry makes the position equal to the quarter number, which NombrePropuesto
    // writes into the file name of kind 101. Keep the order.
    cmbPeriodoInformado->addItems({QString(), QStringLiteral("1. Período Enero-Marzo"),
                                   QStringLiteral("2. Período Abril-Junio"),
                                   QStringLiteral("3. Período Julio-Septiembre"),
                                   QStringLiteral("4. Período Octubre-Diciembre")});

    // The activated signal comes only from the operator's choice, not from setCurrentIndex, so
    // code that selects a row must call the handler itself.
    connect(CmbMunicipio, &QComboBox::activated, this, [this] { CmbMunicipio_Click(); });
    connect(CmbARS, &QComboBox::activated, this, [this] { CmbARS_Click(); });
    connect(CmbContrato, &QComboBox::activated, this, [this] { CmbContrato_Click(); });
    connect(BtnAceptar, &QPushButton::clicked, this, [this] { BtnAceptar_Click(); });
    connect(BtnCancelar, &QPushButton::clicked, this, &QDialog::reject);
    // The two handlers keep the start date from passing the end date by moving the other field.
    // With a start of 15/03, setting the end to 10/03 moves the start to 10/03; the second handler
    // then finds equal dates and stops, so they do not loop.
    connect(DtpFin, &QDateEdit::dateChanged, this, [this](const QDate &d) {
        if (d < DtpInicio->date())
            DtpInicio->setDate(d);
    });
    connect(DtpInicio, &QDateEdit::dateChanged, this, [this](const QDate &d) {
        if (d > DtpFin->date())
            DtpFin->setDate(d);
    });
    for (QWidget *w : {static_cast<QWidget *>(CmbInicio), static_cast<QWidget *>(CmbFin),
                       static_cast<QWidget *>(CmbMunicipio), static_cast<QWidget *>(CmbARS),
                       static_cast<QWidget *>(DtpInicio), static_cast<QWidget *>(DtpFin)})
        w->installEventFilter(this);
}

// Handles two things for the watched controls: a date list that gains the focus gives way to its
// date field, and Enter in the municipality, ARS or date fields acts as Aceptar.
bool FrmPreCargueE::eventFilter(QObject *o, QEvent *e)
{
    if (e->type() == QEvent::FocusIn && (o == CmbInicio || o == CmbFin)) {
        mostrarFecha(o == CmbInicio);
        return false;
    }
    if (e->type() == QEvent::KeyPress && (o == CmbMunicipio || o == CmbARS || o == DtpInicio || o == DtpFin)) {
        const int k = static_cast<QKeyEvent *>(e)->key();
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            BtnAceptar_Click();
            // The key is consumed here, so neither the field nor the dialog handles it a second
            // time.
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

// Replaces the placeholder list with the real date field and marks that date as given. Opening the
// field is enough: the operator may leave the initial date, which is today's, and it still counts
// as chosen.
void FrmPreCargueE::mostrarFecha(bool inicial)
{
    QDateEdit *dtp = inicial ? DtpInicio : DtpFin;
    QComboBox *cmb = inicial ? CmbInicio : CmbFin;
    dtp->setEnabled(true);
    dtp->setVisible(true);
    // The focus moves before the list is hidden; otherwise Qt would pass it on to the next control
    // in the tab order.
    dtp->setFocus();
    cmb->setVisible(false);
    (inicial ? m_fechaInicialElegida : m_fechaFinalElegida) = true;
}

void FrmPreCargueE::IniciaCampos()
{
    m_monitor.reiniciar();
    m_monitor.mostrar();
    m_monitor.fijarTitulo(QStringLiteral("Aplicación de Exportación de Datos"));
    m_monitor.lineaPaso(QStringLiteral("Secuencia de Pasos para Exportación"));
    m_monitor.lineaPaso(QStringLiteral("   Seleccionando registros a exportar"));
    m_monitor.fijarRotulos(MonitorProceso::Rotulos::Exportacion);

    const TipoExportacion *t = BuscarTipoExportacion(m_tipo);
    // These kinds keep the designed state, with the plain caption and no lists loaded. Aceptar
    // later answers that the export is not available.
    if (!t || m_tipo == 75)
        return;
    setWindowTitle(kTitulo + t->sufijo);
    // For kinds without a period; the two date fields need no mention because construir already
    // hid them.
    const auto sinFechas = [this] { ocultar({Lbl4, Lbl5, LblPeriodo, CmbInicio, CmbFin}); };
    switch (m_tipo) {
    case 48:
    case 50:
    case 64:
        Lbl2->setText(QStringLiteral("ARS o CCF"));
        CmbARS->setEnabled(false);
        Lbl3->setText(QStringLiteral("Nº Contrato"));
        CmbContrato->setVisible(true);
        sinFechas();
        // Runs last on purpose: it may select the operator's own municipality and load the
        // dependent lists at once, which would be undone if the ARS list were disabled afterwards.
        CargaMunicipios();
        break;
    case 52:
        Lbl2->setText(QStringLiteral("Tipo Población"));
        // For this kind CmbPeriodo holds population types, whose code criterios() returns as
        // codPoblacion; for kinds with a contract period it holds the period of each contract.
        CmbPeriodo->setVisible(true);
        CmbARS->setEnabled(false);
        CmbARS->setVisible(false);
        Lbl3->clear();
        CmbContrato->setVisible(false);
        Lbl4->clear();
        ocultar({Lbl5, LblPeriodo, CmbInicio, CmbFin, DtpInicio, DtpFin});
        CargaMunicipios();
        CargaTipoPoblacion();
        break;
    case 54:
    case 74:
        Lbl2->setText(QStringLiteral("ARS"));
        CmbARS->setEnabled(false);
        Lbl3->setText(QStringLiteral("Contrato"));
        CmbContrato->setVisible(true);
        Lbl4->setText(QStringLiteral("Periodo"));
        // The label shows the period of the chosen contract, which CmbContrato_Click copies from
        // the hidden CmbPeriodo.
        LblPeriodo->setVisible(true);
        ocultar({Lbl5, CmbInicio, CmbFin, DtpInicio, DtpFin});
        CargaMunicipios();
        break;
    case 55:
    case 65:
    case 70:
    case 71:
        ocultar({Lbl2, CmbARS});
        CmbARS->setEnabled(false);
        Lbl3->setText(QStringLiteral("Nº Contrato"));
        CmbContrato->setVisible(true);
        Lbl4->setText(QStringLiteral("Período"));
        LblPeriodo->setVisible(true);
        ocultar({Lbl5, CmbInicio, CmbFin});
        CargaMunicipios();
        break;
    case 56:
        // The ARS list holds agreement numbers here. CmbCodARS is not filled for this kind, so
        // criterios() gives the number in textoARS and leaves codARS empty.
        Lbl2->setText(QStringLiteral("Nº del Acuerdo"));
        CmbARS->setEnabled(false);
        ocultar({Lbl3, CmbContrato});
        sinFechas();
        CargaMunicipios();
        break;
    case 57:
        // One fixed entry stands in for the list and no query runs. It has no data, so the
        // criteria carry position 0 and municipality code 0.
        CmbMunicipio->setEnabled(false);
        CmbMunicipio->clear();
        CmbMunicipio->addItem(QStringLiteral("Todos"));
        CmbMunicipio->setCurrentIndex(0);
        Lbl2->clear();
        ocultar({CmbARS, Lbl3, CmbContrato});
        sinFechas();
        break;
    case 76:
        CmbMunicipio->setVisible(true);
        Lbl2->setText(QStringLiteral("ARS"));
        CmbARS->setVisible(true);
        Lbl3->setText(QStringLiteral("Contrato"));
        CmbContrato->setVisible(true);
        CmbInicio->setVisible(true);
        CmbFin->setVisible(true);
        ocultar({Lbl5, LblPeriodo});
        // Both dates start as not given; they count only after mostrarFecha has opened their
        // fields.
        m_fechaInicialElegida = m_fechaFinalElegida = false;
        CargaMunicipios();
        break;
    case 100:
        Lbl1->setText(QStringLiteral("Seleccione el mes para generar la exportación:"));
        CmbMunicipio->setVisible(false);
        Lbl2->clear();
        CmbARS->setVisible(false);
        Lbl3->clear();
        CmbContrato->setVisible(false);
        Lbl4->setText(QStringLiteral("Mes reportado"));
        CmbInicio->setVisible(true);
        Lbl5->clear();
        ocultar({LblPeriodo, CmbFin});
        // Only month and year show, but the date returned still contains a day that the operator
        // does not see.
        DtpInicio->setDisplayFormat(QStringLiteral("MM/yyyy"));
        m_fechaInicialElegida = m_fechaFinalElegida = false;
        break;
    case 101:
        Lbl1->setText(QStringLiteral("Seleccione el período informado para generar el archivo:"));
        CmbMunicipio->setVisible(false);
        Lbl2->setText(QStringLiteral("Periodo informado"));
        CmbARS->setVisible(false);
        cmbPeriodoInformado->setVisible(true);
        Lbl3->setText(QStringLiteral("Año informado"));
        CmbContrato->setVisible(false);
        cmbAñoInformado->setVisible(true);
        Lbl4->clear();
        Lbl5->clear();
        ocultar({LblPeriodo, CmbInicio, CmbFin});
        m_fechaInicialElegida = m_fechaFinalElegida = false;
        CargarAñoInformado();
        break;
    default:
        break;
    }
}

void FrmPreCargueE::mostrarError(const QString &texto)
{
    Mostrar(Mensaje{Icono::Critico, windowTitle(), texto});
}

// Runs a load under the wait cursor with its text in the status line. A DbError is shown and ends
// there, so the window stays open; a loader that disabled its list before the query leaves it
// disabled. Other exceptions pass through. With an empty text the status line is left alone.
void FrmPreCargueE::cargando(const QString &texto, const std::function<void()> &carga)
{
    if (m_entorno.estado && !texto.isEmpty())
        m_entorno.estado(texto);
    {
        Cursor cursor;
        try {
            carga();
        } catch (const DbError &e) {
            mostrarError(e.mensaje());
        }
    }
    if (m_entorno.estado && !texto.isEmpty())
        m_entorno.estado(QStringLiteral("Listo"));
}

// Takes a snapshot of the controls. The loaders also use it as their filter, so what they have
// cleared or selected before the call affects the query.
CriteriosExportacion FrmPreCargueE::criterios() const
{
    CriteriosExportacion c;
    c.tipo = m_tipo;
    c.posMunicipio = CmbMunicipio->currentIndex();
    c.codMunicipio = CmbMunicipio->currentData().toInt();
    c.posARS = CmbARS->currentIndex();
    c.textoARS = CmbARS->currentText();
    // The code is taken from the hidden list at the same row. The range check gives an empty code
    // when there is no selection or the hidden list is shorter.
    c.codARS = c.posARS >= 0 && c.posARS < CmbCodARS->count() ? CmbCodARS->itemText(c.posARS) : QString();
    c.posContrato = CmbContrato->currentIndex();
    c.textoContrato = CmbContrato->currentText();
    if (c.posContrato >= 0 && c.posContrato < CmbStickerCto->count())
        c.stickerContrato = CmbStickerCto->itemText(c.posContrato);
    if (c.posContrato >= 0 && c.posContrato < CmbFechaCto->count())
        c.fechaContrato = CmbFechaCto->itemText(c.posContrato);
    c.posPeriodo = CmbPeriodo->currentIndex();
    // An entry without data converts to 0, so the blank row and rows holding contract periods give
    // population code 0.
    c.codPoblacion = CmbPeriodo->currentData().toInt();
    // A date field still showing its list means the operator gave no date.
    c.fechaInicialElegida = m_fechaInicialElegida && CmbInicio->isHidden();
    c.fechaFinalElegida = m_fechaFinalElegida && CmbFin->isHidden();
    c.fechaInicial = DtpInicio->date();
    c.fechaFinal = DtpFin->date();
    c.posPeriodoInformado = cmbPeriodoInformado->currentIndex();
    c.posAnioInformado = cmbAñoInformado->currentIndex();
    c.textoAnioInformado = cmbAñoInformado->currentText();
    return c;
}

void FrmPreCargueE::CargaMunicipios()
{
    cargando(QStringLiteral("Cargando municipios..."), [this] {
        CmbMunicipio->clear();
        CmbMunicipio->addItems({QString(), QStringLiteral("(Todos)")});
        const QList<ElementoLista> filas = afiliacion::CargaMunicipios(m_db, m_entorno.municipioUso);
        bool ok = false;
        // Both codes are compared as numbers, so "0017" matches 17. A blank or non-numeric code
        // leaves ok false and no row is preselected.
        const int propio = m_entorno.municipioUsuarioActual.trimmed().toInt(&ok);
        int encontrado = -1;
        for (const ElementoLista &f : filas) {
            CmbMunicipio->addItem(f.texto, f.dato);
            if (ok && encontrado < 0 && f.dato.toInt() == propio)
                encontrado = CmbMunicipio->count() - 1;
        }
        CmbMunicipio->setEnabled(true);
        if (encontrado >= 0) {
            CmbMunicipio->setCurrentIndex(encontrado);
            // setCurrentIndex does not emit activated, so the handler is called here to load the
            // lists that depend on the municipality.
            CmbMunicipio_Click();
        }
    });
}

// Fills the ARS names and their codes side by side. With soltarContrato the contract list is also
// disabled and left without a selection, since its rows belong to the former choice.
void FrmPreCargueE::llenarARS(bool soltarContrato)
{
    cargando(QStringLiteral("Cargando instituciones..."), [this, soltarContrato] {
        CmbARS->setEnabled(false);
        CmbARS->clear();
        CmbARS->addItems({QString(), QStringLiteral("(Todas)")});
        CmbCodARS->clear();
        // Two codes pair with the blank and "(Todas)" entries, so the first ARS loaded is at
        // position 2 in both lists. Adding an entry to one list alone would shift every code.
        CmbCodARS->addItems({QStringLiteral("0"), QStringLiteral("0")});
        // The criteria are read after the list was reset, so the query sees the blank entry and
        // not the ARS chosen before.
        for (const ElementoLista &f : afiliacion::CargaARS(m_db, criterios())) {
            CmbARS->addItem(f.texto);
            CmbCodARS->addItem(f.dato.toString());
        }
        CmbARS->setEnabled(true);
        if (soltarContrato) {
            CmbContrato->setEnabled(false);
            CmbContrato->setCurrentIndex(-1);
        }
    });
}

void FrmPreCargueE::CargaARS()
{
    llenarARS(true);
}

void FrmPreCargueE::CargaARSconContrato()
{
    llenarARS(false);
}

// Reloads the contracts for the current municipality and ARS. Number, sticker and date go into
// three lists row by row, and the period into a fourth where the kind has one, so one position
// finds them all.
void FrmPreCargueE::CargaContratos()
{
    cargando(QStringLiteral("Cargando contratos..."), [this] {
        CmbContrato->setEnabled(false);
        for (QComboBox *c : {CmbContrato, CmbStickerCto, CmbFechaCto})
            c->clear();
        CmbContrato->addItems({QString(), QStringLiteral("(Todos)")});
        CmbStickerCto->addItems({QString(), QString()});
        CmbFechaCto->addItems({QString(), QString()});
        const bool conPeriodo = ContratosConPeriodo(m_tipo);
        // The old period is cleared because the contract selection returns to the blank entry; the
        // two blank periods keep the rows aligned with it.
        if (conPeriodo) {
            LblPeriodo->clear();
            CmbPeriodo->clear();
            CmbPeriodo->addItems({QString(), QString()});
        }
        for (const FilaContrato &f : afiliacion::CargaContratos(m_db, criterios())) {
            CmbContrato->addItem(f.numero);
            CmbStickerCto->addItem(f.sticker);
            CmbFechaCto->addItem(f.fecha);
            if (conPeriodo)
                CmbPeriodo->addItem(f.periodo);
        }
        CmbContrato->setEnabled(true);
    });
}

void FrmPreCargueE::CargaAcuerdos()
{
    cargando(QStringLiteral("Cargando acuerdos..."), [this] {
        CmbARS->setEnabled(false);
        CmbARS->clear();
        CmbARS->addItems({QString(), QStringLiteral("(Todos)")});
        const QStringList acuerdos = afiliacion::CargaAcuerdos(m_db, criterios());
        CmbARS->addItems(acuerdos);
        if (!acuerdos.isEmpty())
            CmbARS->setEnabled(true);
        update();
    });
}

void FrmPreCargueE::CargaTipoPoblacion()
{
    cargando(QStringLiteral("Cargando tipos de población..."), [this] {
        CmbPeriodo->setEnabled(false);
        CmbPeriodo->clear();
        // Only one entry comes before the data here, so the first population type is at position
        // 1, not at 2 as in the municipality and ARS lists.
        CmbPeriodo->addItem(QString());
        for (const ElementoLista &f : afiliacion::CargaTipoPoblacion(m_db))
            CmbPeriodo->addItem(f.texto, f.dato);
        CmbPeriodo->setEnabled(true);
    });
}

void FrmPreCargueE::CargarAñoInformado()
{
    cargando(QString(), [this] {
        cmbAñoInformado->clear();
        // The blank entry keeps position 0 for "not chosen", which VerificarCriterios rejects for
        // kind 101.
        cmbAñoInformado->addItem(QString());
        cmbAñoInformado->addItems(afiliacion::CargarAñoInformado(m_db));
    });
}

void FrmPreCargueE::CmbMunicipio_Click()
{
    const bool elegido = CmbMunicipio->currentIndex() > 0;
    if (esUno(m_tipo, {48, 50})) {
        if (elegido) {
            CargaARSconContrato();
            CargaContratos();
        } else {
            CmbARS->setEnabled(false);
            CmbContrato->setEnabled(false);
        }
    } else if (esUno(m_tipo, {64, 76})) {
        if (elegido) {
            // The order matters: CargaARS resets the ARS and disables the contracts, then
            // CargaContratos queries with that reset ARS and enables its list again. Reversed, the
            // contracts would end up disabled.
            CargaARS();
            CargaContratos();
        } else {
            CmbARS->setEnabled(false);
            CmbContrato->setEnabled(false);
        }
    } else if (esUno(m_tipo, {54, 74})) {
        if (elegido)
            CargaARS();
        else
            CmbARS->setEnabled(false);
    } else if (esUno(m_tipo, {55, 65, 70, 71})) {
        if (elegido)
            CargaContratos();
        else
            CmbContrato->setEnabled(false);
    } else if (m_tipo == 56) {
        if (elegido)
            CargaAcuerdos();
        else
            CmbARS->setEnabled(false);
    }
}

void FrmPreCargueE::CmbARS_Click()
{
    const int pos = CmbARS->currentIndex();
    if (pos >= 0 && pos < CmbCodARS->count())
        CmbCodARS->setCurrentIndex(pos);
    // Kind 76 is not in this list: its contracts are loaded when the municipality is chosen and
    // stay as they are when the ARS changes.
    if (esUno(m_tipo, {48, 50, 54, 64, 74}))
        CargaContratos();
}

void FrmPreCargueE::CmbContrato_Click()
{
    if (!esUno(m_tipo, {54, 55, 65, 70, 71, 74}))
        return;
    const int pos = CmbContrato->currentIndex();
    LblPeriodo->setText(pos >= 0 && pos < CmbPeriodo->count() ? CmbPeriodo->itemText(pos) : QString());
}

// Asks for the output file and returns its path, or an empty string when the operator cancels. The
// proposed name comes from the criteria as they stand at the call.
QString FrmPreCargueE::SeleccionaArchivo(const QString &titulo, const QString &etiqueta)
{
    m_monitor.fijarTitulo(QStringLiteral("Aplicación de Exportación de ") + titulo);
    m_monitor.lineaPaso(QStringLiteral("Secuencia de Pasos para Exportación"));
    m_monitor.lineaPaso(QStringLiteral("   Selección de Nombre de Archivo"));
    norvane::ui::PeticionGuardar p;
    p.titulo = QStringLiteral("Exportar Archivo ") + titulo;
    p.filtros = FiltrosExportar(titulo, etiqueta);
    // Zero-based, so 1 picks the text filter made from the title and file tag.
    p.filtroInicial = 1;
    p.nombrePropuesto = NombrePropuesto(criterios(), m_entorno.exportacion);
    p.confirmarReemplazo = true;
    // A file of the program's database is refused and the name asked again,
    // as in the RIPS export: the selection made stays.
    p.otraVezTrasArchivoDeBase = true;
    const QString ruta = norvane::ui::DialogoComun::instancia().guardar(p, this);
    if (ruta.isEmpty())
        return {};
    // Lets pending events, repaints among them, run before the next step is written.
    QApplication::processEvents();
    m_monitor.lineaPaso(QStringLiteral("   Abriendo Archivo"));
    return ruta;
}

// Goes from the criteria to the run. A date still to be corrected or a failed check leaves the
// window open; a kind without a writer or a cancelled file dialog closes it as rejected.
void FrmPreCargueE::BtnAceptar_Click()
{
    if (norvane::ui::FechaPorCorregir(this))
        return;
    const TipoExportacion *t = BuscarTipoExportacion(m_tipo);
    if (!t || !t->escritor) {
        // Kind 75 and unknown kinds have no file: nothing is asked or written.
        Mostrar(Mensaje{Icono::Informacion, windowTitle(), kMsgNoDisponible});
        m_archivo.clear();
        reject();
        return;
    }
    // Kind 54 chooses its file before the checks. If the dialog is cancelled the checks still run,
    // and the empty path is noticed only once they pass; after a failed check, the next Aceptar
    // asks for the file again.
    if (m_tipo == 54)
        m_archivo = SeleccionaArchivo(t->titulo, t->etiqueta);
    if (const auto falla = VerificarCriterios(criterios(), m_entorno.exportacion)) {
        MostrarYEnfocar(this,
                        Mensaje{falla->advertencia ? Icono::Advertencia : Icono::Informacion, windowTitle(),
                                falla->mensaje},
                        falla->control);
        return;
    }
    if (m_tipo != 54)
        m_archivo = SeleccionaArchivo(t->titulo, t->etiqueta);
    if (m_archivo.isEmpty()) {
        reject();
        return;
    }
    Cargue();
}

void FrmPreCargueE::Cargue()
{
    const QString titulo = windowTitle();
    // The window disappears for the length of the run, but its controls keep their values for
    // criterios().
    hide();
    {
        // The block ends before the messages below, so they appear with the normal cursor.
        Cursor cursor;
        CargueExportacion run(m_db, m_monitor, m_entorno.exportacion);
        // The criteria are read with the window already hidden. This works because criterios()
        // tests isHidden() on the date lists, which reflects only their own state; isVisible()
        // would be false for both and could not tell them apart.
        m_resultado = run.Cargue(criterios(), m_archivo);
    }
    switch (m_resultado.fin) {
    case CargueExportacion::Fin::Exportado:
        // A finished export shows no message here.
        break;
    case CargueExportacion::Fin::SinResultados:
        Mostrar(Mensaje{Icono::Advertencia, titulo, m_resultado.mensaje});
        break;
    case CargueExportacion::Fin::NoDisponible:
        Mostrar(Mensaje{Icono::Informacion, titulo, m_resultado.mensaje});
        break;
    case CargueExportacion::Fin::Error:
        Mostrar(Mensaje{Icono::Critico, titulo, m_resultado.mensaje});
        break;
    }
    // Each outcome, an error or an empty selection included, closes the window as accepted;
    // m_resultado is what tells them apart.
    accept();
}

} // namespace norvane::afiliacion::ui
