/*
 * Lets the user pick institution, month, year and alarm type, shows the matching records in grids
 * and prints the grid in view. The session's ModoConsulta flag separates two states: in query mode
 * the criteria frame is enabled, and a successful Consulta hands over to the data frame until
 * Cancelar runs IniciaCampos. A grid index g links the parts: it selects the tab, the rows kept in
 * m_filas, the report letter and, as g + 2, the entry of the type box. Printing goes through
 * database rows of the operator, which done() removes on closing.
 */
#include "reports/statistics/ui/FrmAlarmas.h"

#include "common/Mensajes.h"
#include "common/Sesion.h"
#include "common/Twips.h"
#include "db/DbError.h"
#include "reporting/ControlReportes.h"
#include "reports/control/ListasCriterios.h"
#include "ui/Formularios.h"
#include "ui/Logo.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTableWidget>

namespace norvane::estadistica {

namespace {

// Both arrays are indexed by grid, in the order that conCups, letraAlarma, estadoAlarma and the
// type box (entry g + 2) rely on. Moving an entry here means moving it in all of them.
const char *const kNombresGrillas[kGrillasAlarma] = {"GrdCUPSE", "GrdCUPSL", "GrdEstancias", "GrdFacturas", "GrdMuertes"};
const char *const kTabs[kGrillasAlarma] = {"CUPS Excluídos", "CUPS Limitados", "Estancias Superiores", "Facturas Superiores",
                                           "Muertes"};
constexpr int kAnchoValor = 3100;

// Tells which grids have the CUPS column. InicializaGrillas creates the column and llenarGrilla
// fills it by this same test, so grids 0, 1 and 3 have six columns and grids 2 and 4 have five.
bool conCups(int g)
{
    return g == 0 || g == 1 || g == 3;
}

// Names and places a widget and returns it, so that creation and layout fit in one expression.
// Coordinates are relative to the parent and are converted by Pixeles; a height of 0 takes the
// widget's own size hint.
template <typename W>
W *en(W *w, const QString &nombre, int izquierda, int arriba, int ancho, int alto = 0)
{
    w->setObjectName(nombre);
    w->setGeometry(Pixeles(izquierda), Pixeles(arriba), Pixeles(ancho), alto > 0 ? Pixeles(alto) : w->sizeHint().height());
    return w;
}

void etiqueta(const QString &texto, QWidget *padre, int izquierda, int arriba)
{
    auto *l = new QLabel(texto, padre);
    l->setGeometry(Pixeles(izquierda), Pixeles(arriba), l->sizeHint().width(), l->sizeHint().height());
}

} // namespace

// The order matters: construir creates the widgets the other steps use. InicializaGrillas is
// called explicitly because the year box is still empty here, and IniciaCampos then leaves the
// grids alone.
FrmAlarmas::FrmAlarmas(EntornoAlarmas entorno, QWidget *parent) : QDialog(parent, dialogoFijo()), m_entorno(std::move(entorno))
{
    setWindowTitle(kTituloAlarmas);
    construir();
    if (!m_entorno.logoEntidad.isNull())
        m_imgLogoApp->setPixmap(
            m_entorno.logoEntidad.scaled(m_imgLogoApp->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    CargaInstituciones();
    IniciaCampos();
    InicializaGrillas();
}

FrmAlarmas::~FrmAlarmas() = default;

void FrmAlarmas::construir()
{
    setFixedSize(Pixeles(13700), Pixeles(7600));
    m_fraConsulta = en(new QGroupBox(this), QStringLiteral("FraConsulta"), 60, 0, 10800, 1300);
    etiqueta(QStringLiteral("Institución"), m_fraConsulta, 120, 200);
    m_cmbInstitucion = en(new QComboBox(m_fraConsulta), QStringLiteral("CmbInstitucion"), 120, 440, 5000, 315);
    // Hidden twin of the institution box: entry i holds the code of the name at entry i, so both
    // must be filled and cleared together.
    m_cmbCodInstitucion = en(new QComboBox(m_fraConsulta), QStringLiteral("CmbCodInstitucion"), 120, 440, 5000, 315);
    m_cmbCodInstitucion->setVisible(false);
    etiqueta(QStringLiteral("Mes"), m_fraConsulta, 5280, 200);
    m_cmbMes = en(new QComboBox(m_fraConsulta), QStringLiteral("CmbMes"), 5280, 440, 1600, 315);
    m_cmbMes->addItems(mesesAlarma());
    etiqueta(QStringLiteral("Año"), m_fraConsulta, 7020, 200);
    m_txtAnio = en(new QLineEdit(m_fraConsulta), QStringLiteral("TxtAño"), 7020, 440, 700, 315);
    m_txtAnio->setMaxLength(4);
    m_txtAnio->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), m_txtAnio));
    m_scrAnio = en(new QScrollBar(Qt::Vertical, m_fraConsulta), QStringLiteral("ScrAño"), 7720, 440, 255, 315);
    m_scrAnio->setRange(kAnioMinimo, kAnioMaximo);
    // Set before the signals are connected below, so the year box stays empty; cambioBarra relies
    // on that to recognise the first use of the bar.
    m_scrAnio->setValue(kAnioInicial);
    etiqueta(QStringLiteral("Tipo de Alarma"), m_fraConsulta, 8100, 200);
    m_cmbTipoAlarma = en(new QComboBox(m_fraConsulta), QStringLiteral("CmbTipoAlarma"), 8100, 440, 2580, 315);
    m_cmbTipoAlarma->addItems(tiposAlarma());

    m_fraDatos = en(new QGroupBox(this), QStringLiteral("FraDatos"), 60, 1360, 13580, 5640);
    m_tabDatos = en(new QTabWidget(m_fraDatos), QStringLiteral("TabDatos"), 120, 120, 13340, 5400);
    for (int g = 0; g < kGrillasAlarma; ++g) {
        auto *grilla = new QTableWidget(m_tabDatos);
        grilla->setObjectName(QString::fromLatin1(kNombresGrillas[g]));
        grilla->setEditTriggers(QAbstractItemView::NoEditTriggers);
        grilla->setSelectionBehavior(QAbstractItemView::SelectRows);
        grilla->verticalHeader()->setVisible(false);
        grilla->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        m_grillas[g] = grilla;
        m_tabDatos->addTab(grilla, QString::fromUtf8(kTabs[g]));
    }

    m_imgLogoApp = en(new QLabel(this), QStringLiteral("ImgLogoApp"), 10980, 60, 1200, 1200);
    m_imgLogoApp->setAlignment(Qt::AlignCenter);
    m_btnReporte = en(new QPushButton(QStringLiteral("&Imprimir"), this), QStringLiteral("btnReporte"), 12300, 60, 1340, 375);
    m_btnAceptar = en(new QPushButton(QStringLiteral("&Aceptar"), this), QStringLiteral("BtnAceptar"), 12300, 480, 1340, 375);
    m_btnAceptar->setDefault(true);
    m_btnCancelar = en(new QPushButton(QStringLiteral("&Cancelar"), this), QStringLiteral("BtnCancelar"), 12300, 900, 1340, 375);
    auto *brillo = en(new QLabel(this), QStringLiteral("BRVLogoBrillo1"), 60, 7060, 13580, 480);
    brillo->setPixmap(logoBrivanta(Pixeles(450)));

    connect(m_cmbInstitucion, &QComboBox::currentIndexChanged, this,
            [this](int i) { m_cmbCodInstitucion->setCurrentIndex(i); });
    connect(m_scrAnio, &QScrollBar::valueChanged, this, &FrmAlarmas::cambioBarra);
    connect(m_txtAnio, &QLineEdit::textChanged, this, &FrmAlarmas::cambioTexto);
    // Connected after the tabs were added, so adding the first one does not run tabClick.
    connect(m_tabDatos, &QTabWidget::currentChanged, this, [this] { tabClick(); });
    connect(m_btnAceptar, &QPushButton::clicked, this, &FrmAlarmas::BtnAceptar_Click);
    connect(m_btnCancelar, &QPushButton::clicked, this, &FrmAlarmas::BtnCancelar_Click);
    connect(m_btnReporte, &QPushButton::clicked, this, &FrmAlarmas::btnReporte_Click);
}

void FrmAlarmas::estado(const QString &texto)
{
    if (m_entorno.estado)
        m_entorno.estado(texto);
}

bool FrmAlarmas::modoConsulta() const
{
    return m_entorno.sesion.ModoConsulta;
}

void FrmAlarmas::CargaInstituciones()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    estado(QStringLiteral("Cargando Instituciones"));
    m_cmbInstitucion->setEnabled(false);
    m_cmbInstitucion->clear();
    m_cmbCodInstitucion->clear();
    // One blank entry in each box keeps the two aligned if the load fails or finds nothing.
    m_cmbInstitucion->addItem(QString());
    m_cmbCodInstitucion->addItem(QString());
    try {
        const control::ListasCriterios listas(m_entorno.db, {}, {});
        const control::ListaInstituciones lista = listas.CargaInstituciones(QString(), QStringLiteral("0000000000"));
        // A list of one entry or none counts as having no institutions; only a longer one replaces
        // the blank entries.
        if (lista.nombres.size() <= 1) {
            m_entorno.mensajes.mostrar(kTituloAlarmas, QStringLiteral("No se han creado instituciones"),
                                       InterfazMensajes::Icono::Critico);
        } else {
            m_cmbInstitucion->clear();
            m_cmbCodInstitucion->clear();
            m_cmbInstitucion->addItems(lista.nombres);
            m_cmbCodInstitucion->addItems(lista.codigos);
        }
    } catch (const DbError &e) {
        m_entorno.mensajes.mostrar(kTituloAlarmas, e.mensaje(), InterfazMensajes::Icono::Critico);
    }
    m_cmbInstitucion->setEnabled(true);
    // Works only after the box is enabled again, since a disabled widget does not take the focus.
    m_cmbInstitucion->setFocus();
    QApplication::restoreOverrideCursor();
    estado(QStringLiteral("Listo"));
}

// Resets each grid to headers, widths and one empty row, and drops its kept rows. It must run
// before llenarGrilla, which takes the last column as the value column. It also restores the width
// that llenarGrilla narrows for the scroll bar.
void FrmAlarmas::InicializaGrillas()
{
    for (int g = 0; g < kGrillasAlarma; ++g) {
        QTableWidget *grilla = m_grillas[g];
        // Removes the header texts as well as the cells, which is why the labels are set again
        // below.
        grilla->clear();
        QStringList titulos{QString(), QStringLiteral("Nombre del Paciente"), QStringLiteral("Documento"),
                            QStringLiteral("Nº Factura")};
        QList<int> anchos{0, 4000, 2000, 2000};
        if (conCups(g)) {
            titulos << QStringLiteral("Código CUPS");
            anchos << 2000;
        }
        titulos << QStringLiteral("Valor Facturado");
        anchos << kAnchoValor;
        grilla->setColumnCount(int(titulos.size()));
        grilla->setHorizontalHeaderLabels(titulos);
        for (int c = 0; c < anchos.size(); ++c)
            grilla->setColumnWidth(c, Pixeles(anchos[c]));
        grilla->setColumnHidden(0, true);
        grilla->setRowCount(1);
        grilla->setCurrentCell(0, 1);
        m_filas[g].clear();
    }
}

// Returns to query mode, clearing in two stages. With a year entered, it clears month, type, year
// and grids but keeps the institution for another query; with the year already empty, it clears
// the institution. After a full query, then, the first Cancelar empties all but the institution,
// the second empties that, and the third closes the window.
void FrmAlarmas::IniciaCampos()
{
    if (!m_txtAnio->text().trimmed().isEmpty()) {
        m_cmbMes->setCurrentIndex(-1);
        // Must precede the switch to tab 0: with a single type still chosen, tabClick would switch
        // back to that type's tab.
        m_cmbTipoAlarma->setCurrentIndex(-1);
        m_txtAnio->clear();
        m_tabDatos->setCurrentIndex(0);
        InicializaGrillas();
    } else {
        m_cmbInstitucion->setCurrentIndex(-1);
    }
    m_entorno.sesion.ModoConsulta = true;
    m_entorno.sesion.DatosModificados = false;
    m_fraDatos->setEnabled(false);
    m_btnReporte->setEnabled(false);
    m_fraConsulta->setEnabled(true);
    m_cmbInstitucion->setFocus();
}

void FrmAlarmas::Consulta()
{
    const int tipo = m_cmbTipoAlarma->currentIndex();
    if (const auto falla = ValidarCriteriosAlarma(m_cmbInstitucion->currentIndex(), m_cmbMes->currentIndex(),
                                                  m_txtAnio->text(), tipo)) {
        m_entorno.mensajes.mostrar(kTituloAlarmas, falla->mensaje, InterfazMensajes::Icono::Advertencia);
        // Indexed by falla->campo, so the order must match that enumeration: institution, month,
        // year, type.
        QWidget *foco[] = {m_cmbInstitucion, m_cmbMes, m_txtAnio, m_cmbTipoAlarma};
        foco[int(falla->campo)]->setFocus();
        return;
    }
    // The code is read from the twin box at the index of the chosen name, and the month travels as
    // its index in the list.
    const CriteriosAlarma c{m_cmbCodInstitucion->itemText(m_cmbInstitucion->currentIndex()), m_cmbMes->currentIndex(),
                            m_txtAnio->text().trimmed().toInt()};
    QApplication::setOverrideCursor(Qt::WaitCursor);
    for (QTableWidget *g : m_grillas)
        g->setEnabled(false);
    for (int g = 0; g < kGrillasAlarma; ++g) {
        if (tipo != int(TipoAlarma::Todos) && tipo != g + 2)
            continue;
        estado(estadoAlarma(g));
        try {
            llenarGrilla(g, CargarAlarmas(m_entorno.db, c, g));
        } catch (const DbError &e) {
            // The criteria stay as entered, in query mode.
            QApplication::restoreOverrideCursor();
            estado(QStringLiteral("Listo"));
            m_entorno.mensajes.mostrar(kTituloAlarmas, e.mensaje(), InterfazMensajes::Icono::Critico);
            return;
        }
    }
    // For a single type, brings its tab forward; tabClick then holds it there.
    if (tipo > int(TipoAlarma::Todos))
        m_tabDatos->setCurrentIndex(tipo - 2);
    estado(QStringLiteral("Normal"));
    QApplication::restoreOverrideCursor();
    m_fraConsulta->setEnabled(false);
    m_btnReporte->setEnabled(true);
    // The frame has to be enabled before its tab widget can take the focus.
    m_fraDatos->setEnabled(true);
    m_tabDatos->setFocus();
    // Reached only when every requested grid has loaded. From here Aceptar just beeps until
    // IniciaCampos sets the flag again.
    m_entorno.sesion.ModoConsulta = false;
}

void FrmAlarmas::llenarGrilla(int g, const QList<FilaAlarma> &filas)
{
    QTableWidget *grilla = m_grillas[g];
    // btnReporte_Click prints from this copy and not from the cells, so the "no records" row added
    // below is never sent to the report.
    m_filas[g] = filas;
    // Column 0 is hidden and the value comes last: index 5 with the CUPS column, 4 without it.
    const int valor = grilla->columnCount() - 1;
    grilla->setRowCount(0);
    for (const FilaAlarma &f : filas) {
        const int r = grilla->rowCount();
        grilla->insertRow(r);
        QStringList celdas{f.nombre, f.documento, f.factura};
        if (conCups(g))
            celdas << f.cups;
        for (int i = 0; i < celdas.size(); ++i)
            grilla->setItem(r, i + 1, new QTableWidgetItem(celdas[i]));
        auto *item = new QTableWidgetItem(textoValor(f.valor));
        item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // A record without a value gets only its display text; the number is stored beside the
        // text when there is one.
        if (f.valor)
            item->setData(Qt::UserRole, *f.valor);
        grilla->setItem(r, valor, item);
    }
    if (filas.isEmpty()) {
        grilla->setRowCount(1);
        grilla->setItem(0, 1, new QTableWidgetItem(kSinRegistrosAlarma));
    }
    // More than ten rows with the header: room for the scroll bar.
    if (grilla->rowCount() + 1 > 10)
        grilla->setColumnWidth(valor, Pixeles(g == 4 ? 2860 : 2870));
    grilla->setEnabled(true);
}

// Keeps the user on the chosen type's tab and leaves only the visible grid enabled. With type
// entry 5, a click on tab 0 is sent back to tab 3.
void FrmAlarmas::tabClick()
{
    const int tipo = m_cmbTipoAlarma->currentIndex();
    if (tipo > int(TipoAlarma::Todos) && m_tabDatos->currentIndex() != tipo - 2) {
        m_tabDatos->setCurrentIndex(tipo - 2);
        return; // the switch back runs this again
    }
    for (QTableWidget *g : m_grillas)
        g->setEnabled(false);
    m_grillas[m_tabDatos->currentIndex()]->setEnabled(true);
}

// Copies the bar's value to the year box. While the box is empty, the first movement jumps to the
// current year if it lies within the range: in 2024, a step to any other year becomes 2024.
void FrmAlarmas::cambioBarra(int valor)
{
    if (m_txtAnio->text().trimmed().isEmpty()) {
        const int actual = QDate::currentDate().year();
        if (valor != actual && actual >= kAnioMinimo && actual <= kAnioMaximo) {
            // The nested call finds valor equal to actual and writes the text, so this outer call
            // must return without writing its old value.
            m_scrAnio->setValue(actual); // its change writes the box
            return;
        }
    }
    m_txtAnio->setText(QString::number(valor));
}

// The other half of the link with cambioBarra. The two do not loop, because neither the bar nor
// the box signals when it is given the value it already has.
void FrmAlarmas::cambioTexto(const QString &texto)
{
    if (const auto anio = AnioDeTexto(texto))
        m_scrAnio->setValue(*anio);
}

void FrmAlarmas::BtnAceptar_Click()
{
    if (modoConsulta())
        Consulta();
    else
        QApplication::beep();
}

void FrmAlarmas::BtnCancelar_Click()
{
    // An index below 1 counts as no choice, whether nothing is selected (-1) or the first entry is
    // (0).
    if (m_txtAnio->text().trimmed().isEmpty() && m_cmbInstitucion->currentIndex() < 1 && m_cmbMes->currentIndex() < 1
        && m_cmbTipoAlarma->currentIndex() < 1)
        reject();
    else
        IniciaCampos();
}

void FrmAlarmas::btnReporte_Click()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    estado(QStringLiteral("Generando reporte..."));
    const int g = m_tabDatos->currentIndex();
    const QString operador = m_entorno.sesion.operador.codigo();
    try {
        // The rows must be stored before the report is loaded, since its formula selects them by
        // the same letter and operator. A failure here returns without opening the viewer.
        ImprimirAlarmas(m_entorno.db, operador, letraAlarma(g), m_filas[g]);
    } catch (const DbError &e) {
        QApplication::restoreOverrideCursor();
        estado(QStringLiteral("Listo"));
        m_entorno.mensajes.mostrar(kTituloAlarmas, e.mensaje(), InterfazMensajes::Icono::Critico);
        return;
    }
    QApplication::restoreOverrideCursor();
    estado(QStringLiteral("Listo"));
    reporte::CargarReporteEnVisor(m_entorno.control, 1, FormulaAlarmas(letraAlarma(g), operador), kPlantillaAlarmas,
                                  kTituloReporteAlarmas, m_entorno.sesion.config.NombreEntidad, {}, {}, {}, {}, {});
    if (m_entorno.mostrarVisor)
        m_entorno.mostrarVisor(m_entorno.control);
}

// QDialog sends accept, reject and the close button through here, so the clean-up covers each way
// out. m_cerrado is set first, so a second call skips the deletion, and a database error does not
// keep the window open.
void FrmAlarmas::done(int r)
{
    if (!m_cerrado) {
        m_cerrado = true;
        QApplication::setOverrideCursor(Qt::WaitCursor);
        estado(QStringLiteral("Eliminando tablas temporales..."));
        try {
            EliminarAlarmas(m_entorno.db, m_entorno.sesion.operador.codigo());
        } catch (const DbError &) {
            // A failing clean-up leaves rows the next print replaces.
        }
        QApplication::restoreOverrideCursor();
        estado(QStringLiteral("Listo"));
    }
    QDialog::done(r);
}

} // namespace norvane::estadistica
