/*
 * Lets the operator look up one person's RIPS records, see them in one grid per record type and
 * narrow them with three filters. m_modoConsulta splits its life in two: while true the document
 * can be typed and searched, while false a search has been made and Cancel leads back to the
 * start. A search stores its result in m_resultado, fills the grids from it and then builds
 * m_filtros over the same cells. A choice in a combo goes through m_filtros, and the rows and
 * combos are then redrawn from its state.
 */
#include "query/ui/FrmConsultaFactura.h"

#include "common/Twips.h"
#include "ui/EdicionGrilla.h"
#include "ui/EncabezadoCombinado.h"
#include "ui/Logo.h"
#include "ui/Mensaje.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace norvane::ui {

using namespace consulta;

namespace {

const QString kTitulo = QStringLiteral("Consulta detallada de Rips por Usuario");

QComboBox *lista(QWidget *padre, const char *nombre)
{
    auto *c = new QComboBox(padre);
    c->setObjectName(QLatin1String(nombre));
    c->setEditable(false);
    return c;
}

// Index -1 leaves the combo blank, matching the -1 of a filter never chosen. Without entries there
// is nothing to pick, so the combo is disabled.
void ponerEntradas(QComboBox *c, const QStringList &entradas)
{
    const QSignalBlocker bloqueo(c);
    c->clear();
    c->addItems(entradas);
    c->setCurrentIndex(-1);
    c->setEnabled(!entradas.isEmpty());
}

void elegirSinSenal(QComboBox *c, int posicion)
{
    const QSignalBlocker bloqueo(c);
    c->setCurrentIndex(posicion);
}

// A grid's texts whole at the font in use: the remission (the first
// column) as wide as its longest value; each caption, which wraps in the
// header, over columns at least as wide as its longest word, and the header
// as tall as its tallest caption. Neighbouring columns of one caption share it.
void textosEnteros(QTableWidget *t)
{
    if (t->rowCount() > 0) {
        // Fitting to the contents can also shrink the column, so the earlier width is kept as the
        // minimum.
        const int antes = t->columnWidth(0);
        t->resizeColumnToContents(0);
        t->setColumnWidth(0, std::max(antes, t->columnWidth(0)));
    }
    QHeaderView *h = t->horizontalHeader();
    const QFontMetrics fm = h->fontMetrics();
    const int margen = 2 * h->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, h);
    const auto titulo = [t](int c) {
        const QTableWidgetItem *i = t->horizontalHeaderItem(c);
        return i ? i->text() : QString();
    };
    int alto = Pixeles(kAltoEncabezado);
    // Each pass handles one run of neighbouring columns with equal captions; fin ends one past the
    // run and becomes the next start.
    for (int c = 0; c < t->columnCount();) {
        const QString texto = titulo(c);
        int fin = c;
        int ancho = 0;
        while (fin < t->columnCount() && titulo(fin) == texto) {
            // A hidden column adds no width, and a run that is hidden entirely is skipped below.
            ancho += t->isColumnHidden(fin) ? 0 : t->columnWidth(fin);
            ++fin;
        }
        if (ancho > 0 && !texto.isEmpty()) {
            // Two pixels more than the word: a wrapped line measures a little wider.
            int palabra = 0;
            for (const QString &p : texto.split(u' ', Qt::SkipEmptyParts))
                palabra = std::max(palabra, fm.horizontalAdvance(p) + 2);
            // The last column of the run takes the whole shortfall. With a word of 90, a margin of
            // 8 and a run 80 wide, it grows by 90 + 8 - 80 = 18 and the run becomes 98.
            if (palabra + margen > ancho) {
                t->setColumnWidth(fin - 1, t->columnWidth(fin - 1) + palabra + margen - ancho);
                ancho = palabra + margen;
            }
            // The rectangle is as wide as the room left for text and practically unlimited in
            // height, so the result is the wrapped height. The maximum starts at kAltoEncabezado,
            // which the header therefore never goes below.
            alto = std::max(alto, fm.boundingRect(QRect(0, 0, ancho - margen, 100000), Qt::TextWordWrap, texto).height() + 6);
        }
        c = fin;
    }
    h->setFixedHeight(alto);
}

} // namespace

FrmConsultaFactura::FrmConsultaFactura(const Database &db, EntornoConsulta entorno, QWidget *parent)
    : QDialog(parent), m_db(db), m_entorno(std::move(entorno))
{
    setObjectName(QStringLiteral("frmConsultaFactura"));
    setWindowTitle(kTitulo);
    setFixedSize(Pixeles(13035), Pixeles(7455));

    auto *FraDatos = new QGroupBox(this);
    FraDatos->setObjectName(QStringLiteral("FraDatos"));
    frmConsultaIni = new QFrame(FraDatos);
    frmConsultaIni->setObjectName(QStringLiteral("frmConsultaIni"));
    frmConsultaIni->setEnabled(false);
    txtNumDoc = new QLineEdit(frmConsultaIni);
    txtNumDoc->setObjectName(QStringLiteral("txtNumDoc"));
    CmbTipoDoc = lista(frmConsultaIni, "CmbTipoDoc");
    CmbCodTipoDoc = lista(frmConsultaIni, "CmbCodTipoDoc");
    // Holds the type codes in the same order as the visible names; it is read by index and never
    // shown.
    CmbCodTipoDoc->setVisible(false);
    CmbCodTipoDoc->setEnabled(false);
    auto *ini = new QHBoxLayout(frmConsultaIni);
    ini->addWidget(new QLabel(QStringLiteral("Tipo Documento"), frmConsultaIni));
    ini->addWidget(CmbTipoDoc, 1);
    ini->addWidget(new QLabel(QStringLiteral("Número Documento"), frmConsultaIni));
    ini->addWidget(txtNumDoc, 1);

    // The filters are lists to choose from: typed text had no meaning.
    auto *Frame1 = new QFrame(FraDatos);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    cmbIPS[0] = lista(Frame1, "cmbIPS_0");
    cmbIPS[1] = lista(Frame1, "cmbIPS_1");
    // The institution codes, kept in step with the names in cmbIPS[0].
    cmbIPS[1]->setVisible(false);
    cmbNumFactura = lista(Frame1, "cmbNumFactura");
    cmbRemision = lista(Frame1, "cmbRemision");
    auto *filtros = new QGridLayout(Frame1);
    filtros->addWidget(new QLabel(QStringLiteral("Nombre de Institución Prestadora"), Frame1), 0, 0);
    filtros->addWidget(cmbIPS[0], 1, 0);
    filtros->addWidget(new QLabel(QStringLiteral("Factura"), Frame1), 0, 1);
    filtros->addWidget(cmbNumFactura, 1, 1);
    filtros->addWidget(new QLabel(QStringLiteral("Remisión"), Frame1), 0, 2);
    filtros->addWidget(cmbRemision, 1, 2);
    filtros->setColumnStretch(0, 2);
    filtros->setColumnStretch(1, 1);
    filtros->setColumnStretch(2, 1);

    tabRIPS = new QTabWidget(FraDatos);
    tabRIPS->setObjectName(QStringLiteral("tabRIPS"));
    for (int g = 0; g < kNumGrillas; ++g) {
        const DisenoGrilla &d = disenoGrilla(static_cast<Grilla>(g));
        auto *t = new QTableWidget(tabRIPS);
        t->setObjectName(d.nombre);
        t->setEditTriggers(QAbstractItemView::NoEditTriggers);
        t->setWordWrap(true);
        t->verticalHeader()->setVisible(false);
        // Installed before the height and resize mode are set, since those settings belong to the
        // header object and would be lost with the one replaced.
        t->setHorizontalHeader(new EncabezadoCombinado(t));
        t->horizontalHeader()->setFixedHeight(Pixeles(kAltoEncabezado));
        t->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
        m_grillas[g] = t;
        // Tabs are added in enum order, so a Grilla value is also its tab index, as the
        // setCurrentIndex calls assume.
        tabRIPS->addTab(t, d.pestana);
    }
    auto *datos = new QVBoxLayout(FraDatos);
    datos->addWidget(frmConsultaIni);
    datos->addWidget(Frame1);
    datos->addWidget(tabRIPS, 1);

    auto *FraControl = new QGroupBox(this);
    FraControl->setObjectName(QStringLiteral("FraControl"));
    Image1 = new QLabel(FraControl);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(logoEntidad(m_entorno.logoEntidad, Pixeles(1200)));
    Image1->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    BtnAceptar = new QPushButton(QStringLiteral("&Aceptar"), FraControl);
    BtnAceptar->setObjectName(QStringLiteral("BtnAceptar"));
    BtnAceptar->setDefault(true);
    BtnCancelar = new QPushButton(QStringLiteral("&Cancelar"), FraControl);
    BtnCancelar->setObjectName(QStringLiteral("BtnCancelar"));
    auto *control = new QVBoxLayout(FraControl);
    control->addWidget(Image1);
    control->addStretch(1);
    control->addWidget(BtnAceptar);
    control->addWidget(BtnCancelar);

    PnlMensaje = new QFrame(this);
    PnlMensaje->setObjectName(QStringLiteral("PnlMensaje"));
    PnlMensaje->setFrameShape(QFrame::StyledPanel);
    auto *marca = new QLabel(PnlMensaje);
    marca->setObjectName(QStringLiteral("BRVLogoBrillo1"));
    marca->setPixmap(logoBrivanta(Pixeles(300)));
    auto *pie = new QHBoxLayout(PnlMensaje);
    pie->setContentsMargins(2, 2, 2, 2);
    pie->addWidget(marca);
    pie->addStretch(1);

    auto *arriba = new QHBoxLayout;
    arriba->addWidget(FraDatos, 1);
    arriba->addWidget(FraControl);
    auto *raiz = new QVBoxLayout(this);
    raiz->addLayout(arriba, 1);
    raiz->addWidget(PnlMensaje);
    // Every tab shows its name from the first one: the window widens to the
    // strip when the font asks for more than its width.
    tabRIPS->setMinimumWidth(tabRIPS->tabBar()->sizeHint().width() + Pixeles(60));
    setFixedSize(std::max(Pixeles(13035), minimumSizeHint().width()), Pixeles(7455));

    connect(BtnAceptar, &QPushButton::clicked, this, &FrmConsultaFactura::BtnAceptar_Click);
    connect(BtnCancelar, &QPushButton::clicked, this, &FrmConsultaFactura::BtnCancelar_Click);
    // activated is the operator's choice only: positions set from code never
    // start a filter again.
    for (int i = 0; i < 2; ++i)
        connect(cmbIPS[i], &QComboBox::activated, this, [this](int p) { filtrar(Filtro::Ips, p); });
    connect(cmbNumFactura, &QComboBox::activated, this, [this](int p) { filtrar(Filtro::Factura, p); });
    connect(cmbRemision, &QComboBox::activated, this, [this](int p) { filtrar(Filtro::Remision, p); });

    // Needs the widgets above to exist: it fills the type list, lays out the empty grids and
    // enables the search fields.
    IniciaCampos();
    // The lists are filled by the reset; the status texts say so all the same.
    estado(QStringLiteral("Cargando Municipios..."));
    estado(QStringLiteral(" Listo"));
    tabRIPS->setCurrentIndex(int(Grilla::Servicios));
}

void FrmConsultaFactura::estado(const QString &texto) const
{
    // The callback is optional; calling an empty std::function would throw.
    if (m_entorno.estado)
        m_entorno.estado(texto);
}

FrmConsultaFactura::~FrmConsultaFactura() = default;

// Puts the window back in search mode, both at construction and when Cancel is pressed after a
// search. The document types are read from the database again each time.
void FrmConsultaFactura::IniciaCampos()
{
    {
        const QSignalBlocker b1(CmbTipoDoc), b2(CmbCodTipoDoc);
        CmbTipoDoc->clear();
        CmbCodTipoDoc->clear();
        // A blank entry opens both lists, so name and code share an index: the first type is at 1
        // in each. Adding to one list alone would pair names with the wrong codes.
        CmbTipoDoc->addItem(QString());
        CmbCodTipoDoc->addItem(QString());
        for (const ParIps &t : tiposDocumento(m_db)) {
            CmbCodTipoDoc->addItem(t.codigo);
            CmbTipoDoc->addItem(t.nombre);
        }
        CmbTipoDoc->setCurrentIndex(-1);
    }
    txtNumDoc->clear();
    for (QComboBox *c : {cmbRemision, cmbNumFactura, cmbIPS[0], cmbIPS[1]})
        ponerEntradas(c, {});
    frmConsultaIni->setEnabled(true);
    // Dropped before the result is cleared, because the filters refer to its cells and hold one
    // flag per old row.
    m_filtros.reset();
    m_resultado = {};
    for (int g = 0; g < kNumGrillas; ++g)
        inicializarGrilla(static_cast<Grilla>(g));
    m_modoConsulta = true;
    txtNumDoc->setEnabled(true);
    CmbTipoDoc->setEnabled(true);
    tabRIPS->setEnabled(false);
}

void FrmConsultaFactura::inicializarGrilla(Grilla g)
{
    QTableWidget *t = m_grillas[int(g)];
    const DisenoGrilla &d = disenoGrilla(g);
    // This removes the header items along with the cells, so captions, alignment and widths are
    // set again below.
    t->clear();
    t->setRowCount(0);
    t->setColumnCount(static_cast<int>(d.columnas.size()));
    const Qt::Alignment encabezado = Qt::AlignHCenter | (d.encabezadoArriba ? Qt::AlignTop : Qt::AlignVCenter);
    for (int c = 0; c < d.columnas.size(); ++c) {
        auto *item = new QTableWidgetItem(d.columnas[c].titulo);
        item->setTextAlignment(encabezado);
        t->setHorizontalHeaderItem(c, item);
        t->setColumnWidth(c, Pixeles(d.columnas[c].ancho));
    }
    t->setFixedHeight(Pixeles(kAltoGrilla));
    AjustarAltoGrilla(t);
    // Without rows this measures the captions only; llenarGrilla repeats it once the remission
    // values are in.
    textosEnteros(t);
}

void FrmConsultaFactura::llenarGrilla(Grilla g)
{
    const QList<QStringList> &filas = m_resultado.celdas[int(g)];
    // The reset already left this grid with its header and no rows, so a section without records
    // needs nothing more.
    if (filas.isEmpty())
        return;
    inicializarGrilla(g);
    QTableWidget *t = m_grillas[int(g)];
    const DisenoGrilla &d = disenoGrilla(g);
    t->setRowCount(static_cast<int>(filas.size()));
    for (int f = 0; f < filas.size(); ++f) {
        t->setRowHeight(f, Pixeles(kAltoFila));
        for (int c = 0; c < d.columnas.size(); ++c) {
            // Rows go in by their index in the result, which mostrarFilas relies on later. A row
            // shorter than the layout gives empty cells.
            auto *item = new QTableWidgetItem(filas[f].value(c));
            item->setTextAlignment((alineadaDerecha(d.columnas[c]) ? Qt::AlignRight : Qt::AlignHCenter) |
                                   Qt::AlignVCenter);
            t->setItem(f, c, item);
        }
    }
    AjustarAltoGrilla(t);
    textosEnteros(t);
}

void FrmConsultaFactura::BtnAceptar_Click()
{
    // With a search already on screen the button does nothing; Cancel has to reset the window
    // first.
    if (m_modoConsulta)
        ConsultaInfFacturas();
}

void FrmConsultaFactura::BtnCancelar_Click()
{
    // Closes the window in search mode; after a search, found or not, it clears the result and
    // stays open.
    if (m_modoConsulta)
        reject();
    else
        IniciaCampos();
}

// Runs the search and shows its outcome. Each of the two ways out must undo the wait cursor once,
// because override cursors are stacked.
void FrmConsultaFactura::ConsultaInfFacturas()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    estado(QStringLiteral("Cargando Informacion..."));
    // Set before the outcome is known, so after a failed search too the operator goes back through
    // Cancel.
    m_modoConsulta = false;
    // The index of the chosen name picks the code. With no type chosen the index is -1 and the
    // code is an empty text.
    const QString tipo = CmbCodTipoDoc->itemText(CmbTipoDoc->currentIndex());
    // The namespace is needed because inside this class the bare name means the method.
    m_resultado = consulta::ConsultaInfFacturas(m_db).consultar(txtNumDoc->text(), tipo);
    txtNumDoc->setEnabled(false);
    CmbTipoDoc->setEnabled(false);
    if (!m_resultado.encontrado) {
        // Restored before the message, so the box does not open under a wait cursor.
        QApplication::restoreOverrideCursor();
        Mostrar({Icono::Informacion, kTitulo, kNoEncontrado});
        estado(QStringLiteral("Listo"));
        return;
    }
    tabRIPS->setEnabled(true);
    for (int g = 0; g < kNumGrillas; ++g)
        llenarGrilla(static_cast<Grilla>(g));
    // Built after m_resultado has its final content, since the row flags are sized from it and the
    // cells are kept by reference.
    m_filtros = std::make_unique<FiltrosConsulta>(m_resultado.celdas, m_resultado.listas);
    llenarCombos();
    tabRIPS->setCurrentIndex(int(Grilla::Factura));
    estado(QStringLiteral("Listo"));
    QApplication::restoreOverrideCursor();
}

void FrmConsultaFactura::llenarCombos()
{
    const ListasFiltro &l = m_resultado.listas;
    ponerEntradas(cmbIPS[0], l.entradasIps());
    ponerEntradas(cmbIPS[1], l.codigosIps());
    ponerEntradas(cmbRemision, l.entradasRemision());
    ponerEntradas(cmbNumFactura, l.entradasFactura());
}

void FrmConsultaFactura::filtrar(Filtro f, int posicion)
{
    // No filters exist before a successful search or after a reset.
    if (!m_filtros)
        return;
    m_filtros->elegir(f, posicion);
    // All positions are read back, not just the one chosen: elegir may have returned another
    // filter to 0 or ignored a position out of range. Both institution combos take the same index,
    // which keeps name and code together.
    elegirSinSenal(cmbIPS[0], m_filtros->posicion(Filtro::Ips));
    elegirSinSenal(cmbIPS[1], m_filtros->posicion(Filtro::Ips));
    elegirSinSenal(cmbNumFactura, m_filtros->posicion(Filtro::Factura));
    elegirSinSenal(cmbRemision, m_filtros->posicion(Filtro::Remision));
    mostrarFilas();
}

// Table row and cell row share an index, so sorting the tables would break this match. Hiding
// leaves the items in place, and a later choice can show them again without refilling.
void FrmConsultaFactura::mostrarFilas()
{
    for (int g = 0; g < kNumGrillas; ++g) {
        QTableWidget *t = m_grillas[g];
        for (int f = 0; f < t->rowCount(); ++f)
            t->setRowHidden(f, !m_filtros->visible(static_cast<Grilla>(g), f));
    }
}

} // namespace norvane::ui
