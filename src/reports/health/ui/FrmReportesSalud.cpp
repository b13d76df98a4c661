/*
 * Builds the public-health report dialog, keeps its filters consistent and hands them to the
 * report dispatcher. The constructor creates the shared context first, then the widgets, then
 * loads the lists, because the widget handlers already write into that context. Choosing a report
 * resets the filters and enables the ones it takes; choosing a diagnosis updates the context at
 * once, while the other filters are read from the widgets only when contexto() is called. Two
 * pop-up panels, for searching a diagnosis and for composing a named combination, work on the same
 * lists and report back through the context's form state.
 */
#include "reports/health/ui/FrmReportesSalud.h"

#include "common/LocaleColombia.h"
#include "common/Mensajes.h"
#include "common/Twips.h"
#include "db/DbError.h"
#include "reports/health/CatalogoSalud.h"
#include "reports/health/CombinacionesDx.h"
#include "reports/health/CriteriosSalud.h"
#include "reports/health/DespachoSalud.h"
#include "reports/health/TablasFrecuencia.h"
#include "reports/health/ui/PanelRangos.h"
#include "ui/CajaFecha.h"
#include "ui/Formularios.h"
#include "ui/VentanaTwips.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>

namespace norvane::salud {

namespace {

const QString kCaption = QStringLiteral("Reportes para Salud Pública");
// Marks where the diagnosis begins in TextoSeleccion. elegirDx appends it and quitarColaDx cuts at
// it, so both must use the same text.
const QString kConDx = QStringLiteral(" Con Dx ");
// Role of the code in m_modeloDx and in the rows of the list widgets. The combos filled by llenar
// keep theirs under Qt::UserRole, the default of addItem, so a reader must know which kind it has.
constexpr int kRolCodigo = ModeloLista::RolCodigo;

using ui::en;
using ui::etiqueta;
using ui::nombrar;

// A raised pop-up panel and its drop shadow, both hidden.
QFrame *panelEmergente(const QString &nombre, const QString &sombra, QWidget *padre, QFrame **sombraCreada)
{
    // The shadow is created before the panel under the same parent, so it starts lower in the
    // stacking order. It is a plain disabled frame whose Window colour is replaced by the
    // palette's Shadow colour; autoFillBackground is what makes that colour paint.
    auto *s = nombrar(new QFrame(padre), sombra);
    s->setEnabled(false);
    s->setAutoFillBackground(true);
    QPalette p = s->palette();
    p.setColor(QPalette::Window, p.color(QPalette::Shadow));
    s->setPalette(p);
    s->hide();
    *sombraCreada = s;
    auto *f = nombrar(new QFrame(padre), nombre);
    f->setFrameStyle(QFrame::Panel | QFrame::Raised);
    f->setLineWidth(2);
    f->setAutoFillBackground(true);
    f->hide();
    return f;
}

} // namespace

FrmReportesSalud::FrmReportesSalud(EntornoReportesSalud entorno, QWidget *parent)
    : QDialog(parent, dialogoFijo()), m_entorno(std::move(entorno))
{
    // Must exist before construir and cargar: the handlers connected there write to
    // m_contexto->form, and cargar already triggers some of them. It is given the same m_rangos as
    // the age-range panel.
    m_contexto.reset(new ContextoReporteSalud{m_entorno.db, m_entorno.operador, m_entorno.control,
                                              m_entorno.mensajes, m_rangos});
    m_contexto->municipioUso = m_entorno.municipioUso;
    m_contexto->mostrarVisor = m_entorno.mostrarVisor;
    m_contexto->estado = m_entorno.estado;
    construir();
    cargar();
}

FrmReportesSalud::~FrmReportesSalud() = default;

QString FrmReportesSalud::titulo() const
{
    return windowTitle();
}

void FrmReportesSalud::mostrarError(const DbError &e)
{
    m_entorno.mensajes.mostrar(titulo(), e.mensaje(), InterfazMensajes::Icono::Critico);
}

// The frames a pop-up panel disables while it is open.
void FrmReportesSalud::habilitarMarcos(bool habilitar)
{
    // Suits only a panel that is a child of the dialog itself, as the age-range panel is. The two
    // diagnosis panels are children of m_frame1 and would be disabled with it, so they disable
    // m_fraControl alone when they open.
    for (QWidget *w : std::initializer_list<QWidget *>{m_fraControl, m_frame1, m_frame3, m_frame4})
        w->setEnabled(habilitar);
}

void FrmReportesSalud::construir()
{
    setObjectName(QStringLiteral("FrmReportesSalud"));
    setWindowTitle(kCaption);
    setFixedSize(Pixeles(10725), Pixeles(6825));
    // The window was drawn for an 8-point font.
    QFont letra = font();
    letra.setPointSizeF(8);
    setFont(letra);

    m_frame1 = en(nombrar(new QFrame(this), QStringLiteral("Frame1_0")), 60, 0, 8400, 6300);
    m_frame3 = en(nombrar(new QGroupBox(QStringLiteral("Tipo de reporte"), m_frame1), QStringLiteral("Frame3")), 60, 60,
                  8280, 1260);
    m_cmbTipoReporte = en(nombrar(new QComboBox(m_frame3), QStringLiteral("CmbTipoReporte")), 120, 300, 8040);
    const QStringList tipos{QStringLiteral("Contributivo"), QStringLiteral("Subsidiado"), QStringLiteral("Vinculados"),
                            QStringLiteral("Particulares"), QStringLiteral("Todos los Tipos de Usuario"),
                            QStringLiteral("Desplazados")};
    // Left to right: 0, 1, 2, 3, 5, 4.
    const int orden[6] = {0, 1, 2, 3, 5, 4};
    const int ancho[6] = {1250, 1200, 1200, 1250, 2000, 1250};
    // Widths are indexed by option number, not by place, and x advances by the width of the option
    // just placed. The first five take 1250, 1200, 1200, 1250 and 1250 twips, so option 4, drawn
    // last, starts at 120 + 6150 = 6270.
    for (int i = 0, x = 120; i < 6; x += ancho[orden[i]], ++i) {
        const int k = orden[i];
        m_optRips[k] = en(nombrar(new QRadioButton(tipos[k], m_frame3), QStringLiteral("optRips_%1").arg(k)), x, 780,
                          ancho[k]);
        // Uses clicked, which setChecked does not emit, so code that checks an option must call
        // elegirTipoUsuario itself, as cargar does.
        connect(m_optRips[k], &QRadioButton::clicked, this, [this, k] { elegirTipoUsuario(k); });
    }

    m_frame4 = en(nombrar(new QGroupBox(QStringLiteral("Parámetros"), m_frame1), QStringLiteral("Frame4")), 60, 1380,
                  8280, 4860);
    etiqueta(QStringLiteral("Fecha Inicial"), m_frame4, 120, 300, 1200);
    m_dtpInicio = en(nombrar(new norvane::ui::CajaFecha(m_frame4), QStringLiteral("dtpInicio")), 1320, 260, 1500);
    etiqueta(QStringLiteral("Fecha Final"), m_frame4, 3000, 300, 1100);
    m_dtpFin = en(nombrar(new norvane::ui::CajaFecha(m_frame4), QStringLiteral("dtpFin")), 4100, 260, 1500);
    for (QDateEdit *d : {m_dtpInicio, m_dtpFin})
        ui::conCalendario(d);
    // Each date limits the other: the start becomes the minimum of the end, and the end the
    // maximum of the start. With a start of 10 March the end cannot go below 10 March, so the
    // period is never reversed.
    connect(m_dtpInicio, &QDateEdit::dateChanged, this, [this](const QDate &d) { m_dtpFin->setMinimumDate(d); });
    connect(m_dtpFin, &QDateEdit::dateChanged, this, [this](const QDate &d) { m_dtpInicio->setMaximumDate(d); });
    m_btnRango = en(nombrar(new QPushButton(QStringLiteral("Rangos de Edad"), m_frame4), QStringLiteral("BtnRango")), 6000,
                    240, 2100);

    etiqueta(QStringLiteral("Regional"), m_frame4, 120, 720, 1200);
    m_cmbRegional = en(nombrar(new QComboBox(m_frame4), QStringLiteral("cmbRegional")), 1320, 680, 2700);
    etiqueta(QStringLiteral("Municipio"), m_frame4, 4200, 720, 1000);
    m_cmbMun = en(nombrar(new QComboBox(m_frame4), QStringLiteral("CmbMun")), 5200, 680, 2900);
    etiqueta(QStringLiteral("Relación de Diagnósticos "), m_frame4, 120, 1120, 3000);
    m_cmbDx = en(nombrar(new QComboBox(m_frame4), QStringLiteral("cmbDx_0")), 120, 1360, 7500);
    m_modeloDx = new ModeloLista(this);
    m_cmbDx->setModel(m_modeloDx);
    m_btnAyudaDx0 = en(nombrar(new QPushButton(QStringLiteral("..."), m_frame4), QStringLiteral("BtnAyudaDx_0")), 7680,
                       1360, 420);
    etiqueta(QStringLiteral("Relación de Diagnósticos a 21 Grupos"), m_frame4, 120, 1760, 3500);
    m_cmbDx21 = en(nombrar(new QComboBox(m_frame4), QStringLiteral("cmbDx21_0")), 120, 2000, 7980);
    etiqueta(QStringLiteral("Relación de Diagnósticos a 298 Grupos"), m_frame4, 120, 2400, 3500);
    m_cmbDx296 = en(nombrar(new QComboBox(m_frame4), QStringLiteral("cmbDx296_0")), 120, 2640, 7980);
    etiqueta(QStringLiteral("Instituciones Prestadoras De Salud"), m_frame4, 120, 3040, 3500);
    m_cmbIPS = en(nombrar(new QComboBox(m_frame4), QStringLiteral("CmbIPS_0")), 120, 3280, 3900);
    etiqueta(QStringLiteral("Empresas Administradoras de Salud"), m_frame4, 4200, 3040, 3900);
    m_cmbEAS = en(nombrar(new QComboBox(m_frame4), QStringLiteral("CmbEAS_0")), 4200, 3280, 3900);
    m_chkSelecionaEPS = en(nombrar(new QCheckBox(QStringLiteral("Incluir y/o Filtrar por EPS"), m_frame4),
                                   QStringLiteral("chkSelecionaEPS")),
                           4200, 3660, 3900);
    for (QComboBox *c : {m_cmbTipoReporte, m_cmbRegional, m_cmbMun, m_cmbDx, m_cmbDx21, m_cmbDx296, m_cmbIPS, m_cmbEAS})
        c->setMaxVisibleItems(20);

    auto *explicacion = new QLabel(QStringLiteral("Parámetros adicionales, para filtrar su selección. Algunos reportes "
                                                  "dejan disponibles todos, alguno o ninguno de ellos."),
                                   m_frame4);
    explicacion->setWordWrap(true);
    en(explicacion, 120, 3620, 3900, 560);

    m_frmParametros = en(nombrar(new QFrame(m_frame4), QStringLiteral("frmParametros")), 60, 4200, 8160, 620);
    m_etiquetasEdad << nombrar(etiqueta(QStringLiteral("Rango de Edad"), m_frmParametros, 60, 60, 1500),
                               QStringLiteral("Label15_0"))
                    << nombrar(etiqueta(QStringLiteral("Entre"), m_frmParametros, 60, 360, 500), QStringLiteral("Label15_1"));
    m_txtEdad[0] = en(nombrar(new QLineEdit(m_frmParametros), QStringLiteral("txtEdad_0")), 560, 320, 500);
    m_etiquetasEdad << nombrar(etiqueta(QStringLiteral("Y"), m_frmParametros, 1120, 360, 200), QStringLiteral("Label15_2"));
    m_txtEdad[1] = en(nombrar(new QLineEdit(m_frmParametros), QStringLiteral("txtEdad_1")), 1320, 320, 500);
    for (QLineEdit *t : m_txtEdad) {
        // Ages have at most three characters; the event filter installed next restricts the keys
        // and checks the band.
        t->setMaxLength(3);
        t->installEventFilter(this);
    }
    const QStringList unidades{QStringLiteral("Año(s)"), QStringLiteral("Mes(es)"), QStringLiteral("Día(s)")};
    for (int i = 0; i < 3; ++i)
        m_optTipoEdad[i] = en(nombrar(new QRadioButton(unidades[i], m_frmParametros), QStringLiteral("optTipoEdad_%1").arg(i)),
                              1950 + i * 1050, 320, 1050);
    m_optTipoEdad[0]->setChecked(true);
    m_etiquetaSexo = nombrar(etiqueta(QStringLiteral("Tipo Sexo"), m_frmParametros, 4800, 60, 1200), QStringLiteral("Label15_9"));
    const QStringList sexos{QStringLiteral("Masculino"), QStringLiteral("Femenino"), QStringLiteral("Mixto")};
    for (int i = 0; i < 3; ++i)
        m_optSexo[i] = en(nombrar(new QRadioButton(sexos[i], m_frmParametros), QStringLiteral("optSexo_%1").arg(i)),
                          4800 + i * 1100, 320, 1100);

    // The rows of options as wide as their captions ask at the font in use;
    // the left part of the window grows by what the widest row needs.
    QList<QWidget *> usuarios;
    for (int k : orden)
        usuarios << m_optRips[k];
    const int finUsuarios = ui::enFila(usuarios, Pixeles(120), Pixeles(60));
    const int finUnidades = ui::enFila({m_optTipoEdad[0], m_optTipoEdad[1], m_optTipoEdad[2]}, Pixeles(1950), Pixeles(60));
    // The sex options keep their drawn place at 4800 twips unless the age units, widened for the
    // font, run into it; then they start 240 twips after the units. The label moves with them.
    const int inicioSexo = std::max(Pixeles(4800), finUnidades + Pixeles(240));
    m_etiquetaSexo->move(inicioSexo, m_etiquetaSexo->y());
    const int finSexo = ui::enFila({m_optSexo[0], m_optSexo[1], m_optSexo[2]}, inicioSexo, Pixeles(60));
    // The larger overrun of the two rows beyond its frame, plus 120 twips of margin. It is
    // measured before ensanchar changes the frames, since both differences use their present
    // widths.
    const int extra = std::max(finUsuarios - m_frame3->width(), finSexo - m_frmParametros->width()) + Pixeles(120);

    m_fraControl = en(nombrar(new QFrame(this), QStringLiteral("FraControl")), 8520, 60, 2100, 6240);
    auto *logo = en(nombrar(new QLabel(m_fraControl), QStringLiteral("ImgLogoApp")), 60, 120, 1980, 1980);
    logo->setAlignment(Qt::AlignCenter);
    ui::mostrarLogo(logo, m_entorno.logoEntidad);
    m_btnReporte = en(nombrar(new QPushButton(QStringLiteral("&Imprimir"), m_fraControl), QStringLiteral("btnReporte")), 180,
                      2400, 1740, 700);
    m_btnCancelar = en(nombrar(new QPushButton(QStringLiteral("&Cancelar"), m_fraControl), QStringLiteral("BtnCancelar")),
                       180, 3240, 1740, 700);
    QFont negrita = m_btnReporte->font();
    negrita.setBold(true);
    m_btnReporte->setFont(negrita);
    m_btnCancelar->setFont(negrita);
    connect(m_btnReporte, &QPushButton::clicked, this, &FrmReportesSalud::imprimir);
    connect(m_btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
    // The first list holds what spans the left part, the second what stands at its right edge.
    ui::ensanchar(this, {m_frame1, m_frame3, m_frame4, m_frmParametros, m_cmbTipoReporte, m_cmbDx, m_cmbDx21, m_cmbDx296},
                  {m_fraControl, m_btnAyudaDx0}, extra);

    // Choices.
    connect(m_cmbTipoReporte, &QComboBox::currentIndexChanged, this, &FrmReportesSalud::elegirReporte);
    // Municipality and regional exclude each other. Clearing the other combo calls its handler
    // with -1, which fails the i > 0 test, so the two do not keep calling each other. Row 0 sets
    // no filter and leaves the other combo alone.
    connect(m_cmbMun, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (i > 0)
            m_cmbRegional->setCurrentIndex(-1);
    });
    connect(m_cmbRegional, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (i > 0)
            m_cmbMun->setCurrentIndex(-1);
    });
    // The box governs the administrator combo: unticking it returns the combo to row 0, which
    // leerFiltros reads as no filter, and disables it.
    connect(m_chkSelecionaEPS, &QCheckBox::toggled, this, [this](bool marcado) {
        if (!marcado)
            m_cmbEAS->setCurrentIndex(0);
        m_cmbEAS->setEnabled(marcado);
    });
    connect(m_cmbDx, &QComboBox::currentIndexChanged, this, &FrmReportesSalud::elegirDx);
    connect(m_cmbDx21, &QComboBox::currentIndexChanged, this, &FrmReportesSalud::elegirDx21);
    connect(m_cmbDx296, &QComboBox::currentIndexChanged, this, &FrmReportesSalud::elegirDx296);
    connect(m_btnAyudaDx0, &QPushButton::clicked, this, [this] { abrirBusqueda(0); });

    // Age ranges.
    m_panelRangos = new PanelRangos(m_rangos, m_entorno.mensajes, QStringLiteral("Norvane RIPS"), this);
    connect(m_btnRango, &QPushButton::clicked, m_panelRangos, &PanelRangos::abrir);
    // While the age ranges are being edited the rest of the dialog is disabled, and closing the
    // panel enables it again.
    connect(m_panelRangos, &PanelRangos::abierto, this, [this](bool abierto) { habilitarMarcos(!abierto); });

    // Diagnosis search.
    m_pnlDx = panelEmergente(QStringLiteral("PnlDx"), QStringLiteral("TxtSombraDx"), m_frame1, &m_sombraDx);
    en(m_pnlDx, 1200, 1800, 6000, 3600);
    etiqueta(QStringLiteral("Diagnóstico"), m_pnlDx, 120, 150, 1200);
    m_txtBusquedaDx = en(nombrar(new QLineEdit(m_pnlDx), QStringLiteral("TxtBusquedaDx")), 1320, 120, 2900);
    m_txtBusquedaDx->setMaxLength(50);
    m_txtBusquedaDx->setToolTip(QStringLiteral("Puede usar el comodín % para realizar consultas"));
    m_btnBuscar = en(nombrar(new QPushButton(QStringLiteral("Buscar"), m_pnlDx), QStringLiteral("BtnBuscar")), 4300, 100, 750);
    m_btnCancelaBuscar = en(nombrar(new QPushButton(QStringLiteral("Ca&ncelar"), m_pnlDx), QStringLiteral("BtnCancelaBuscar")),
                            5100, 100, 800);
    m_lstDx = en(nombrar(new QListWidget(m_pnlDx), QStringLiteral("LstDx")), 120, 600, 5760, 2880);
    connect(m_btnBuscar, &QPushButton::clicked, this, &FrmReportesSalud::buscar);
    connect(m_btnCancelaBuscar, &QPushButton::clicked, this, &FrmReportesSalud::cancelarBusqueda);
    connect(m_lstDx, &QListWidget::itemDoubleClicked, this, &FrmReportesSalud::tomarResultado);

    // Diagnosis combinations.
    m_pnlDxLista = panelEmergente(QStringLiteral("PnlDxLista"), QStringLiteral("TxtSombraLista"), m_frame1, &m_sombraLista);
    en(m_pnlDxLista, 300, 1500, 7800, 4500);
    etiqueta(QStringLiteral("Combinacion"), m_pnlDxLista, 120, 150, 1200);
    m_cmbCombinacion = en(nombrar(new QComboBox(m_pnlDxLista), QStringLiteral("cmbCombinacion")), 1320, 120, 4000);
    m_cmbCombinacion->setEditable(true);
    m_cmbCombinacion->setInsertPolicy(QComboBox::NoInsert);
    etiqueta(QStringLiteral("Disponibles"), m_pnlDxLista, 120, 560, 2000);
    etiqueta(QStringLiteral("Seleccionados"), m_pnlDxLista, 4300, 560, 2000);
    for (int i = 0; i < 2; ++i)
        m_lstDxLista[i] = en(nombrar(new QListWidget(m_pnlDxLista), QStringLiteral("lstDxLista_%1").arg(i)),
                             120 + i * 4180, 800, 3380, 2900);
    // The numbers are the ones moverDx interprets: 0 moves the current row to the selected list, 3
    // moves one back and 2 moves all back. There is no button for 1, which would select all.
    const QList<std::pair<int, const char *>> movedores{{0, ">"}, {2, "<<"}, {3, "<"}};
    int y = 1300;
    for (auto [indice, texto] : movedores) {
        auto *b = en(nombrar(new QPushButton(QString::fromLatin1(texto), m_pnlDxLista), QStringLiteral("cmdMueveDx_%1").arg(indice)),
                     3580, y, 620);
        // The init-capture is needed because a structured binding cannot be captured by name
        // before C++20.
        connect(b, &QPushButton::clicked, this, [this, indice = indice] { moverDx(indice); });
        y += 500;
    }
    m_btnAyudaDx1 = en(nombrar(new QPushButton(QStringLiteral("..."), m_pnlDxLista), QStringLiteral("BtnAyudaDx_1")), 5400,
                       120, 420);
    connect(m_btnAyudaDx1, &QPushButton::clicked, this, [this] { abrirBusqueda(1); });
    m_btnCerrarLista = en(nombrar(new QPushButton(QStringLiteral("Cerrar"), m_pnlDxLista), QStringLiteral("btnCerrarLista")),
                          2400, 3840, 1200);
    m_btnCancelaLista = en(nombrar(new QPushButton(QStringLiteral("Ca&ncelar"), m_pnlDxLista), QStringLiteral("btnCancelaLista")),
                           4200, 3840, 1200);
    connect(m_btnCerrarLista, &QPushButton::clicked, this, &FrmReportesSalud::cerrarLista);
    connect(m_btnCancelaLista, &QPushButton::clicked, this, &FrmReportesSalud::cancelarLista);
    // Picking an entry loads it even if it has no codes, so the blank entry empties the selection.
    // Typing also arrives through editTextChanged, where a partial name that matches nothing must
    // not wipe out the rows already selected.
    connect(m_cmbCombinacion, &QComboBox::activated, this,
            [this](int i) { recordarCombinacion(m_cmbCombinacion->itemText(i), false); });
    connect(m_cmbCombinacion, &QComboBox::editTextChanged, this,
            [this](const QString &t) { recordarCombinacion(t, true); });
    for (QListWidget *l : m_lstDxLista)
        connect(l, &QListWidget::currentItemChanged, l, [l](QListWidgetItem *item) {
            l->setToolTip(item ? item->text() : QString());
        });
}

void FrmReportesSalud::llenar(QComboBox *combo, const ListaFiltro &lista)
{
    // Without the blocker, clear and the first addItem, which makes row 0 current, would run the
    // choice handlers half way through the fill. The combo is left with no row selected.
    const QSignalBlocker b(combo);
    combo->clear();
    for (const EntradaLista &e : lista)
        combo->addItem(e.texto, e.codigo);
    combo->setCurrentIndex(-1);
}

void FrmReportesSalud::cargar()
{
    auto estado = [this](const QString &t) {
        if (m_entorno.estado)
            m_entorno.estado(t);
    };
    const QDate hoy = QDate::currentDate();
    // The limits come before the dates: the start may not pass today and the end may not precede
    // it. Setting the dates then fires the handlers that tie one to the other.
    m_dtpInicio->setMaximumDate(hoy);
    m_dtpFin->setMinimumDate(hoy);
    m_dtpInicio->setDate(hoy);
    m_dtpFin->setDate(hoy);

    // One DbError abandons the lists still to be loaded, after the message; those already filled
    // stay. The code after the block runs in both cases, so the dialog opens in a defined state.
    try {
        ActualizaEstructura(m_entorno.db);
        estado(QStringLiteral("Cargando Municipios..."));
        const ListaFiltro municipios = CargarCmbMunicipios(m_entorno.db, m_entorno.municipioUso);
        llenar(m_cmbMun, municipios);
        m_cmbMun->setCurrentIndex(preseleccion(municipios, m_entorno.municipioUsuarioActual));
        estado(QStringLiteral("Cargando Regionales..."));
        const ListaFiltro regionales = CargarCmbRegional(m_entorno.db);
        llenar(m_cmbRegional, regionales);
        m_cmbRegional->setCurrentIndex(preseleccion(regionales, m_entorno.municipioUsuarioActual));
        estado(QStringLiteral("Cargando Prestadoras..."));
        llenar(m_cmbIPS, CargarcmbIPS(m_entorno.db));
        estado(QStringLiteral("Cargando Empresas Administradoras ..."));
        llenar(m_cmbEAS, CargarcmbEAS(m_entorno.db));
        estado(QStringLiteral("Cargando Diagnósticos..."));
        {
            // Replacing the model's entries can move the current row, which would call elegirDx
            // during loading.
            const QSignalBlocker b(m_cmbDx);
            m_modeloDx->setEntradas(CargarDiagnosticos(m_entorno.db));
            m_cmbDx->setCurrentIndex(-1);
        }
        llenar(m_cmbDx21, CargarGrupos21(m_entorno.db));
        llenar(m_cmbDx296, CargarGrupos298(m_entorno.db));
    } catch (const DbError &e) {
        mostrarError(e);
    }

    m_contexto->form.TituloEntidad = m_entorno.nombreEntidad;
    // The quotes keep "de" literal; without them the d would be read as the day number. The result
    // reads like "05 de marzo de 2024".
    const QString formato = QStringLiteral("dd 'de' MMMM 'de' yyyy");
    m_contexto->form.FechaInicioTexto = localeCO().toString(m_dtpInicio->date(), formato);
    m_contexto->form.FechaFinTexto = localeCO().toString(m_dtpFin->date(), formato);
    m_optRips[kTodosLosTiposUsuario]->setChecked(true);
    // Called by hand because setChecked does not emit clicked.
    elegirTipoUsuario(kTodosLosTiposUsuario);
    {
        // Filling the combo would otherwise fire elegirReporte while the catalogue is being added.
        // It is called once, below, when the list is complete.
        const QSignalBlocker b(m_cmbTipoReporte);
        m_cmbTipoReporte->clear();
        m_cmbTipoReporte->addItems(catalogoReportes());
        m_cmbTipoReporte->setCurrentIndex(0);
    }
    elegirReporte(0);
    deshabilitarParametros();
    estado(QStringLiteral("Listo"));
}

// Turns off every optional filter and keeps the user-type options on, since those apply to any
// report. It leaves the dates and the EPS box alone. elegirReporte uses it as the starting point
// before enabling what the chosen report takes.
void FrmReportesSalud::deshabilitarParametros()
{
    m_etiquetaSexo->setEnabled(false);
    for (QRadioButton *o : m_optSexo)
        o->setEnabled(false);
    for (QLabel *l : m_etiquetasEdad)
        l->setEnabled(false);
    for (QLineEdit *t : m_txtEdad)
        t->setEnabled(false);
    for (QRadioButton *o : m_optTipoEdad)
        o->setEnabled(false);
    for (QWidget *w : std::initializer_list<QWidget *>{m_cmbRegional, m_cmbDx, m_cmbMun, m_cmbDx21, m_cmbDx296, m_cmbIPS,
                                                       m_cmbEAS, m_btnAyudaDx0, m_btnRango})
        w->setEnabled(false);
    for (QRadioButton *o : m_optRips)
        o->setEnabled(true);
}

void FrmReportesSalud::elegirReporte(int posicion)
{
    m_btnRango->setEnabled(false);
    // Going to -1 runs the handlers of the combos that had a row. For m_cmbDx that also removes
    // the diagnosis from TextoSeleccion, so the text does not carry over to the next report.
    for (QComboBox *c : {m_cmbMun, m_cmbRegional, m_cmbEAS, m_cmbIPS, m_cmbDx, m_cmbDx21, m_cmbDx296})
        c->setCurrentIndex(-1);
    for (QLineEdit *t : m_txtEdad)
        t->clear();
    for (int i = 0; i < 2; ++i) {
        // Qt ignores setChecked(false) on the checked button of an auto-exclusive group, so
        // exclusivity is lifted for the moment of clearing.
        m_optSexo[i]->setAutoExclusive(false);
        m_optSexo[i]->setChecked(false);
        m_optSexo[i]->setAutoExclusive(true);
    }
    m_cmbTipoReporte->setToolTip(QString());
    deshabilitarParametros();
    m_frmParametros->setEnabled(true);

    // The catalogue position alone decides which filters are open. Everything was disabled above,
    // so a flag that is false needs no undoing from the previous report.
    const ParametrosReporte p = parametrosDe(posicion);
    m_cmbRegional->setEnabled(p.geografia);
    m_cmbMun->setEnabled(p.geografia);
    m_cmbIPS->setEnabled(p.institucion);
    m_cmbEAS->setEnabled(p.administradora);
    for (QLineEdit *t : m_txtEdad)
        t->setEnabled(p.edad);
    m_optSexo[0]->setEnabled(p.masculinoFemenino);
    m_optSexo[1]->setEnabled(p.masculinoFemenino);
    m_optSexo[2]->setEnabled(p.mixto);
    m_etiquetaSexo->setEnabled(p.etiquetaSexo);
    m_cmbDx->setEnabled(p.diagnostico);
    m_btnAyudaDx0->setEnabled(p.diagnostico);
    m_cmbDx21->setEnabled(p.grupo21);
    m_cmbDx296->setEnabled(p.grupo298);
    m_btnRango->setEnabled(p.rangos);
    // A disabled frame disables its children whatever their own state, so this flag overrides the
    // age and sex flags set above.
    m_frmParametros->setEnabled(p.marcoEdadSexo);
    m_cmbTipoReporte->setToolTip(p.ayuda);
    m_dtpInicio->setEnabled(true);
    m_dtpFin->setEnabled(true);

    // Unticking a ticked box runs its handler, which disables m_cmbEAS and moves it to row 0. The
    // combo's state for this report must therefore be set again afterwards.
    m_chkSelecionaEPS->setChecked(false);
    m_cmbEAS->setEnabled(p.administradora);
    m_chkSelecionaEPS->setEnabled(p.eps);
}

void FrmReportesSalud::elegirTipoUsuario(int indice)
{
    // Returning to row 0 runs elegirDx(0) if a diagnosis was chosen, which cuts it from
    // TextoSeleccion before ElegirTipoUsuario works on the form.
    m_cmbDx->setCurrentIndex(0);
    ElegirTipoUsuario(m_contexto->form, m_contexto->filtros, indice);
}

// Cuts the text at the first kConDx; a text without it stays as it is. In "Contributivo Con Dx X"
// the marker is at 12, left(13) gives "Contributivo " and trimming leaves "Contributivo".
void FrmReportesSalud::quitarColaDx()
{
    QString &t = m_contexto->form.TextoSeleccion;
    const int p = t.indexOf(kConDx);
    if (p >= 0)
        t = t.left(p + 1).trimmed();
}

// Row 0 or -1 means no diagnosis, row 1 opens the combination panel, and rows from 2 on are single
// diagnoses. If the report does not admit combinations, row 1 jumps back to row 0, which runs this
// method again with 0. ListaDiagnosticos is not emptied for row 0; diagnosticoElegido, read in
// leerFiltros, tells whether a row is chosen.
void FrmReportesSalud::elegirDx(int k)
{
    EstadoFormularioSalud &f = m_contexto->form;
    f.ModoListaDx = 0;
    if (k == 1 && !admiteCombinacion(m_cmbTipoReporte->currentIndex())) {
        m_cmbDx->setCurrentIndex(0);
        return;
    }
    if (k == 1) {
        mostrarPanelLista();
        return;
    }
    if (k <= 0) {
        quitarColaDx();
        return;
    }
    // The old diagnosis goes first, so that the text names one at most. The resets below call the
    // sibling handlers with 0, and those return without resetting this combo, which ends the
    // chain.
    quitarColaDx();
    m_cmbDx21->setCurrentIndex(0);
    m_cmbDx296->setCurrentIndex(0);
    f.TextoSeleccion = f.TextoSeleccion + kConDx + m_cmbDx->itemText(k);
    f.ListaDiagnosticos = {m_cmbDx->itemData(k, kRolCodigo).toString()};
}

// Follows the same row scheme as elegirDx, for the 298 groups. A chosen group fills
// ListaDiagnosticos but adds nothing to TextoSeleccion; resetting m_cmbDx removes any diagnosis
// named there.
void FrmReportesSalud::elegirDx296(int k)
{
    m_contexto->form.ModoListaDx = 1;
    if (k == 1 && !admiteCombinacion(m_cmbTipoReporte->currentIndex())) {
        m_cmbDx296->setCurrentIndex(0);
        return;
    }
    if (k == 1) {
        mostrarPanelLista();
        return;
    }
    if (k <= 0)
        return;
    m_cmbDx->setCurrentIndex(0);
    m_cmbDx21->setCurrentIndex(0);
    m_contexto->form.ListaDiagnosticos = {m_cmbDx296->itemData(k).toString()};
}

// A group of the 21 list only clears the other two combos. Its number is not stored here:
// leerFiltros takes it from the combo.
void FrmReportesSalud::elegirDx21(int k)
{
    if (k <= 0)
        return;
    m_cmbDx->setCurrentIndex(0);
    m_cmbDx296->setCurrentIndex(0);
}

void FrmReportesSalud::abrirPanel(QFrame *panel, QFrame *sombra, bool abierto)
{
    if (abierto) {
        // The shadow copies the panel's geometry, shifted 100 twips right and down. It is raised
        // before the panel, so both cover the controls and the panel covers its shadow.
        sombra->setGeometry(panel->geometry().translated(Pixeles(100), Pixeles(100)));
        sombra->show();
        sombra->raise();
        panel->show();
        panel->raise();
    } else {
        panel->hide();
        sombra->hide();
    }
}

void FrmReportesSalud::abrirBusqueda(int indice)
{
    // Remembers who asked, since both "..." buttons share one search panel: 0 is the diagnosis
    // combo and 1 the combination lists. tomarResultado uses it to decide where the result goes.
    m_contexto->form.IndiceAyudaDx = indice;
    m_txtBusquedaDx->clear();
    m_lstDx->clear();
    abrirPanel(m_pnlDx, m_sombraDx, true);
    m_fraControl->setEnabled(false);
    m_txtBusquedaDx->setFocus();
}

// Fills the result list with the diagnoses that match the trimmed text. Blank text runs no query
// and leaves the earlier results. The list is disabled while it fills, so the failure path has to
// enable it again too.
void FrmReportesSalud::buscar()
{
    const QString texto = m_txtBusquedaDx->text().trimmed();
    if (texto.isEmpty()) {
        m_txtBusquedaDx->setText(texto);
        return;
    }
    m_lstDx->clear();
    try {
        const ListaFiltro r = BuscarDiagnosticos(m_entorno.db, texto);
        if (r.isEmpty()) {
            m_entorno.mensajes.mostrar(titulo(),
                                       QStringLiteral("No se encontraron resultados con el criterio de búsqueda seleccionado"),
                                       InterfazMensajes::Icono::Informacion);
            return;
        }
        m_lstDx->setEnabled(false);
        for (const EntradaLista &e : r) {
            auto *item = new QListWidgetItem(e.texto, m_lstDx);
            item->setData(kRolCodigo, e.codigo);
        }
        m_lstDx->setEnabled(true);
    } catch (const DbError &e) {
        m_lstDx->setEnabled(true);
        mostrarError(e);
    }
}

// For the combo, the result is selected by its row in the model, which runs elegirDx as if the
// user had picked it. For the combination lists, it only highlights the row holding the code, in
// whichever list it is, and the user still has to move it. If the code is not found, the search
// stays open with its results.
void FrmReportesSalud::tomarResultado()
{
    QListWidgetItem *item = m_lstDx->currentItem();
    if (!item)
        return;
    const QString codigo = item->data(kRolCodigo).toString();
    if (m_contexto->form.IndiceAyudaDx == 0) {
        const int b = m_modeloDx->buscarCodigo(codigo);
        if (b < 0)
            return;
        m_cmbDx->setCurrentIndex(b);
    } else if (m_contexto->form.IndiceAyudaDx == 1) {
        bool hallado = false;
        for (QListWidget *l : m_lstDxLista) {
            // Both lists lose their selection first, so only the match ends up highlighted.
            l->setCurrentItem(nullptr);
            l->clearSelection();
        }
        for (QListWidget *l : m_lstDxLista) {
            for (int i = 0; i < l->count() && !hallado; ++i)
                if (l->item(i)->data(kRolCodigo).toString() == codigo) {
                    l->setCurrentRow(i);
                    hallado = true;
                }
        }
        if (!hallado)
            return;
    } else {
        return;
    }
    m_txtBusquedaDx->clear();
    m_lstDx->clear();
    abrirPanel(m_pnlDx, m_sombraDx, false);
    m_fraControl->setEnabled(true);
}

// Works in two steps: with results on show the first press only clears them, and the next one,
// with the list empty, closes the panel.
void FrmReportesSalud::cancelarBusqueda()
{
    if (m_lstDx->count() > 0) {
        m_lstDx->clear();
        return;
    }
    abrirPanel(m_pnlDx, m_sombraDx, false);
    m_fraControl->setEnabled(true);
}

// ModoListaDx decides both the kind of combination and the source: 0 takes the diagnoses,
// otherwise the 298 groups. The caller must set it before calling. If the saved names cannot be
// read, the error is shown and the panel still opens with the blank name.
void FrmReportesSalud::mostrarPanelLista()
{
    const int modo = m_contexto->form.ModoListaDx;
    const auto tipo = TipoCombinacion(modo);
    {
        // Changing the editable combo alters its text, and each change would otherwise call
        // recordarCombinacion and query the database.
        const QSignalBlocker b(m_cmbCombinacion);
        m_cmbCombinacion->clear();
        m_cmbCombinacion->addItem(QString());
        try {
            m_cmbCombinacion->addItems(nombresCombinacion(m_entorno.db, m_entorno.operador, tipo));
        } catch (const DbError &e) {
            mostrarError(e);
        }
        m_cmbCombinacion->setCurrentIndex(0);
    }
    for (QListWidget *l : m_lstDxLista)
        l->clear();
    QComboBox *fuente = modo == 0 ? m_cmbDx : m_cmbDx296;
    m_lstDxLista[0]->setUpdatesEnabled(false);
    // Rows 0 and 1 of the source are "none" and "combination", so the copy starts at 2.
    for (int i = 2; i < fuente->count(); ++i) {
        auto *item = new QListWidgetItem(fuente->itemText(i), m_lstDxLista[0]);
        // The diagnosis model and the plain combo keep the code under different roles; the copies
        // all use kRolCodigo, which the other methods of the panel read.
        item->setData(kRolCodigo, fuente->itemData(i, modo == 0 ? kRolCodigo : Qt::UserRole));
    }
    m_lstDxLista[0]->setUpdatesEnabled(true);
    m_btnAyudaDx1->setVisible(modo == 0);
    m_fraControl->setEnabled(false);
    abrirPanel(m_pnlDxLista, m_sombraLista, true);
}

// Values 0 and 1 move from available to selected, 2 and 3 back; 1 and 2 move every row. A current
// row is required even to move them all, so callers set row 0 first.
void FrmReportesSalud::moverDx(int indice)
{
    QListWidget *origen = indice <= 1 ? m_lstDxLista[0] : m_lstDxLista[1];
    QListWidget *destino = indice <= 1 ? m_lstDxLista[1] : m_lstDxLista[0];
    if (origen->currentRow() < 0)
        return;
    const bool todos = indice == 1 || indice == 2;
    // The count is fixed before the loop because takeItem shrinks the list. Taking row 0 three
    // times empties a list of three, as the rest move up each time. takeItem gives up ownership of
    // the item and addItem hands it to the other list, so nothing is copied or deleted.
    const int veces = todos ? origen->count() : 1;
    const int p = todos ? 0 : origen->currentRow();
    for (int i = 0; i < veces; ++i)
        destino->addItem(origen->takeItem(p));
}

// Replaces the selected rows with the codes saved under the name. It reads the codes before
// touching the lists, so a database error leaves the selection as it was. Rows moved back go to
// the end of the available list, not to their former place.
void FrmReportesSalud::recordarCombinacion(const QString &nombre, bool tecleado)
{
    QStringList codigos;
    try {
        codigos = codigosCombinacion(m_entorno.db, m_entorno.operador, TipoCombinacion(m_contexto->form.ModoListaDx),
                                     nombre);
    } catch (const DbError &e) {
        mostrarError(e);
        return;
    }
    // A name typed that matches nothing leaves the selection as it is.
    if (tecleado && codigos.isEmpty())
        return;
    if (m_lstDxLista[1]->count() > 0) {
        m_lstDxLista[1]->setCurrentRow(0);
        moverDx(2);
    }
    for (const QString &c : codigos) {
        // Each code searches from the start, because every move shifts the rows. The break is
        // needed for the same reason. A code that is not available is skipped.
        for (int i = 0; i < m_lstDxLista[0]->count(); ++i)
            if (m_lstDxLista[0]->item(i)->data(kRolCodigo).toString() == c) {
                m_lstDxLista[0]->setCurrentRow(i);
                moverDx(0);
                break;
            }
    }
}

// Validates, saves and only then closes, so an invalid combination or a database error leaves the
// panel open with the user's work. The source combo stays on row 1, which leerFiltros counts as a
// chosen diagnosis or group, and ListaDiagnosticos receives the codes in the order of the selected
// list.
void FrmReportesSalud::cerrarLista()
{
    const QString nombre = m_cmbCombinacion->currentText();
    QStringList codigos;
    for (int i = 0; i < m_lstDxLista[1]->count(); ++i)
        codigos << m_lstDxLista[1]->item(i)->data(kRolCodigo).toString();
    if (const auto falla = validarCombinacion(nombre, codigos)) {
        m_entorno.mensajes.mostrar(titulo(), *falla, InterfazMensajes::Icono::Advertencia);
        return;
    }
    try {
        guardarCombinacion(m_entorno.db, m_entorno.operador, TipoCombinacion(m_contexto->form.ModoListaDx), nombre,
                           codigos);
    } catch (const DbError &e) {
        mostrarError(e);
        return;
    }
    abrirPanel(m_pnlDxLista, m_sombraLista, false);
    habilitarMarcos(true);
    m_contexto->form.ListaDiagnosticos = codigos;
}

// Undoes the panel's state: the selected rows go back, the name is blanked and the source combo
// leaves row 1 for row 0, so no combination counts as chosen. ListaDiagnosticos is not changed
// here.
void FrmReportesSalud::cancelarLista()
{
    abrirPanel(m_pnlDxLista, m_sombraLista, false);
    habilitarMarcos(true);
    if (m_lstDxLista[1]->count() > 0) {
        m_lstDxLista[1]->setCurrentRow(0);
        moverDx(2);
    }
    {
        // Blanking the name would otherwise run recordarCombinacion through the text change.
        const QSignalBlocker b(m_cmbCombinacion);
        m_cmbCombinacion->setCurrentIndex(0);
    }
    if (m_contexto->form.ModoListaDx == 0)
        m_cmbDx->setCurrentIndex(0);
    else
        m_cmbDx296->setCurrentIndex(0);
}

// Copies the widgets into the filters. In every combo, -1 and row 0 both mean no filter: an empty
// optional for numeric codes, an empty string for text codes.
void FrmReportesSalud::leerFiltros()
{
    FiltrosSalud &f = m_contexto->filtros;
    auto codigoEntero = [](QComboBox *c) -> std::optional<int> {
        if (c->currentIndex() <= 0)
            return std::nullopt;
        return c->currentData().toInt();
    };
    f.municipio = codigoEntero(m_cmbMun);
    f.regional = codigoEntero(m_cmbRegional);
    f.institucion = m_cmbIPS->currentIndex() > 0 ? m_cmbIPS->currentData().toString() : QString();
    f.administradora = m_cmbEAS->currentIndex() > 0 ? m_cmbEAS->currentData().toString() : QString();
    f.sexo = m_optSexo[0]->isChecked()   ? SexoFiltro::Masculino
             : m_optSexo[1]->isChecked() ? SexoFiltro::Femenino
             : m_optSexo[2]->isChecked() ? SexoFiltro::Mixto
                                         : SexoFiltro::Ninguno;
    // The ages are passed as typed; the band is interpreted later, not here.
    f.edadDesde = m_txtEdad[0]->text();
    f.edadHasta = m_txtEdad[1]->text();
    // 1 is years, 2 months and 3 days; years also apply when neither of the other two is checked.
    f.tipoEdad = m_optTipoEdad[1]->isChecked() ? 2 : m_optTipoEdad[2]->isChecked() ? 3 : 1;
    f.porAdministradora = m_chkSelecionaEPS->isChecked();
    f.diagnosticoElegido = m_cmbDx->currentIndex() > 0;
    f.grupo298Elegido = m_cmbDx296->currentIndex() > 0;
    f.grupo21 = m_cmbDx21->currentIndex() > 0 ? std::optional<int>(m_cmbDx21->currentData().toInt()) : std::nullopt;
    m_contexto->form.FechaInicioReporte = m_dtpInicio->date();
    m_contexto->form.FechaFinReporte = m_dtpFin->date();
}

// Reads the widgets again on every call, so the reference returned reflects the dialog as it
// stands at that moment. Later changes to most filters are not seen until the next call.
ContextoReporteSalud &FrmReportesSalud::contexto()
{
    leerFiltros();
    return *m_contexto;
}

// Stops if FechaPorCorregir reports a date to correct, or if the catalogue is on its first entry,
// which runs no report.
void FrmReportesSalud::imprimir()
{
    if (ui::FechaPorCorregir(this))
        return;
    const int posicion = m_cmbTipoReporte->currentIndex();
    if (posicion <= 0)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Restores the cursor on every way out, also if the dispatcher throws; override cursors stack,
    // so each one set must be taken off.
    const auto restaurar = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
    // A registry supplied in the environment replaces the standard one; the menu command passes
    // none.
    DespacharReporte(contexto(), posicion, m_dtpInicio->date(), m_dtpFin->date(),
                     m_entorno.registro ? *m_entorno.registro : registroSalud());
}

void FrmReportesSalud::activar()
{
    m_panelRangos->ofrecerGrupoEstandar();
}

void FrmReportesSalud::changeEvent(QEvent *e)
{
    // Qt sends ActivationChange on gaining and on losing activation, so isActiveWindow keeps only
    // the gain. activar can therefore run several times in the life of the dialog.
    if (e->type() == QEvent::ActivationChange && isActiveWindow())
        activar();
    QDialog::changeEvent(e);
}

// Watches the two age boxes. Keys without text, such as the arrows, and Backspace go through; of
// the rest, only a single digit does, and returning true swallows the key.
bool FrmReportesSalud::eventFilter(QObject *objeto, QEvent *evento)
{
    for (QLineEdit *t : m_txtEdad) {
        if (objeto != t)
            continue;
        if (evento->type() == QEvent::KeyPress) {
            auto *k = static_cast<QKeyEvent *>(evento);
            const QString texto = k->text();
            if (texto.isEmpty() || k->key() == Qt::Key_Backspace)
                return false;
            return !(texto.size() == 1 && texto[0].isDigit());
        }
        // Checked only on leaving the upper age. An empty box counts as 0, so 20 with an empty
        // upper age is refused, 15 and 10 too, while two empty boxes pass. Both are cleared and
        // the focus returns to the lower one.
        if (evento->type() == QEvent::FocusOut && t == m_txtEdad[1]
            && m_txtEdad[1]->text().toInt() < m_txtEdad[0]->text().toInt()) {
            m_entorno.mensajes.mostrar(QStringLiteral("Norvane RIPS"), QStringLiteral("Rango de Edad Mal definido"),
                                       InterfazMensajes::Icono::Advertencia);
            m_txtEdad[0]->clear();
            m_txtEdad[1]->clear();
            m_txtEdad[0]->setFocus();
        }
    }
    return QDialog::eventFilter(objeto, evento);
}

} // namespace norvane::salud
