/*
 * Runs the window that finds, edits, saves and deletes one institution of a municipality. The
 * session's ModoConsulta and the window's EnConsulta give three stages, municipality choice,
 * institution choice and editing; callers set the flags and CambiarEstado then adapts the
 * controls. The lists are views on the models of m_oferta, so handlers change the offer and the
 * views follow. On saving, leerDatos gathers the fields, CheckErrors judges them and Registrar
 * stores them. marcar notes edits in the session's DatosModificados, except while m_cargando says
 * that code is filling the fields.
 */
#include "institutions/ui/FrmIPS.h"

#include "common/Mensajes.h"
#include "common/Sesion.h"
#include "common/Twips.h"
#include "common/Utilidades.h"
#include "db/DbError.h"
#include "db/SqlQuery.h"
#include "institutions/BusquedaInstituciones.h"
#include "institutions/CargaInstitucion.h"
#include "institutions/EliminacionInstitucion.h"
#include "institutions/GrabacionInstitucion.h"
#include "institutions/ReporteRecursos.h"
#include "institutions/VerificacionInstitucion.h"
#include "reporting/ControlReportes.h"
#include "reporting/ui/FrmControlReportes.h"
#include "ui/EdicionGrilla.h"
#include "ui/Formularios.h"
#include "ui/Logo.h"
#include "ui/ProcedimientosUi.h"
#include "ui/UtilidadesUi.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTextDocument>
#include <QTextOption>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace norvane::ui {

using namespace instituciones;
using Icono = InterfazMensajes::Icono;

namespace {

const QString kTag = QStringLiteral("Tag");

// The objectName is also a lookup key: BtnAceptar_Click hands the foco of CheckErrors to
// findChild, so a control renamed here must be renamed in its rule too.
template<typename W>
W *nombrado(W *w, const char *nombre)
{
    w->setObjectName(QString::fromLatin1(nombre));
    return w;
}

// QLineEdit does not own its validator, so the caller gives the validator a parent. The maximum
// length also cuts texts set by code.
QLineEdit *caja(QWidget *padre, const char *nombre, int largo, QValidator *validador = nullptr)
{
    auto *e = nombrado(new QLineEdit(padre), nombre);
    e->setMaxLength(largo);
    if (validador)
        e->setValidator(validador);
    return e;
}

QPushButton *boton(QWidget *padre, const char *nombre, const QString &texto)
{
    auto *b = nombrado(new QPushButton(texto, padre), nombre);
    // Push buttons in a QDialog are auto-default otherwise, and Enter in a field would click one.
    // With this off, Enter does what conectar and eventFilter assign to it.
    b->setAutoDefault(false);
    return b;
}

// The view borrows its model, which belongs to m_oferta; setModel takes no ownership. Editing in
// place is off because double clicks serve to move entries.
QListView *lista(QWidget *padre, const char *nombre, QAbstractItemModel *modelo)
{
    auto *l = nombrado(new QListView(padre), nombre);
    l->setModel(modelo);
    l->setEditTriggers(QAbstractItemView::NoEditTriggers);
    l->setUniformItemSizes(true);
    return l;
}

QPlainTextEdit *textoLargo(QWidget *padre, const char *nombre)
{
    auto *t = nombrado(new QPlainTextEdit(padre), nombre);
    t->document()->setDefaultTextOption(QTextOption(Qt::AlignHCenter));
    // Text is cut as it arrives: a paste that makes 405 characters is put back with the first 400.
    // setPlainText would emit textChanged again, hence the blocker, and it sends the cursor to the
    // start, hence the move to the end.
    QObject::connect(t, &QPlainTextEdit::textChanged, t, [t] {
        if (t->toPlainText().size() > 400) {
            const QSignalBlocker b(t);
            t->setPlainText(t->toPlainText().left(400));
            t->moveCursor(QTextCursor::End);
        }
    });
    return t;
}

// An exclusive group does not let its checked button be unchecked, so exclusivity is lifted
// meanwhile. Changes made by code emit no idClicked, so the group's handlers do not run.
void limpiarGrupo(QButtonGroup *g)
{
    g->setExclusive(false);
    for (QAbstractButton *b : g->buttons())
        b->setChecked(false);
    g->setExclusive(true);
}

// An id without a button, such as -1, or 0 in m_lugar, leaves the group with no choice. The
// group's handler does not run; a caller that needs it calls it, as mostrarDatos does with
// OptLugar_Click.
void marcarOpcion(QButtonGroup *g, int id)
{
    limpiarGrupo(g);
    if (QAbstractButton *b = g->button(id))
        b->setChecked(true);
}

// Letters typed into the institution chooser become capitals.
class ValidadorMayusculas : public QValidator
{
public:
    using QValidator::QValidator;
    // QLineEdit keeps the string as validate leaves it, so changing the reference rewrites what
    // was typed; no input is refused.
    State validate(QString &texto, int &) const override
    {
        texto = texto.toUpper();
        return Acceptable;
    }
};

} // namespace

// entorno.db and entorno.sesion must point to objects that outlive the window. Widgets and
// connections come first because the load step already fills combos and clears fields. It ends at
// the municipality choice with nothing marked as edited.
FrmIPS::FrmIPS(EntornoIPS entorno, QWidget *parent)
    : QDialog(parent, dialogoFijo()), m_entorno(std::move(entorno)), m_db(*m_entorno.db),
      m_oferta(std::make_unique<OfertaInstitucion>(*m_entorno.db)),
      m_horarioVacio(std::make_unique<HorarioServicio>())
{
    setObjectName(QStringLiteral("FrmIPS"));
    setWindowTitle(kTituloIPS);
    setModal(true);
    construir();
    conectar();

    // Load step.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    CatalogosCargados = false;
    CargarListasIniciales();
    EnConsulta = true;
    m_entorno.sesion->ModoConsulta = true;
    // The list loaders compare their entries with these counts, so the counts are taken before
    // CambiarEstado clears the offer and has the available lists refilled.
    m_oferta->contarCatalogos();
    CambiarEstado();
    m_entorno.sesion->DatosModificados = false;
    QApplication::restoreOverrideCursor();
}

FrmIPS::~FrmIPS()
{
    // GrdServicios_Click hands this window's grid and text box to the global cell editor, which
    // must let go of them before the child widgets are deleted.
    EdicionGrillaGlobal().Soltar();
}

void FrmIPS::construir()
{
    auto *principal = new QGridLayout(this);

    // --- the record choice, above the tabs
    auto *eleccion = new QGridLayout;
    eleccion->addWidget(new QLabel(QStringLiteral("Municipio"), this), 0, 0);
    CmbMunicipios = nombrado(new QComboBox(this), "CmbMunicipios");
    CmbMunicipios->setMinimumWidth(Pixeles(3500));
    eleccion->addWidget(CmbMunicipios, 0, 1);
    eleccion->addWidget(new QLabel(QStringLiteral("Institución"), this), 0, 2);
    CmbInstitucion = nombrado(new QComboBox(this), "CmbInstitucion");
    CmbInstitucion->setEditable(true);
    CmbInstitucion->setInsertPolicy(QComboBox::NoInsert);
    CmbInstitucion->lineEdit()->setValidator(new ValidadorMayusculas(CmbInstitucion));
    CmbInstitucion->view()->setMinimumWidth(500);
    CmbInstitucion->setMinimumWidth(Pixeles(5000));
    eleccion->addWidget(CmbInstitucion, 0, 3);
    txtNombreInstitucion = caja(this, "txtNombreInstitucion", 200);
    txtNombreInstitucion->setReadOnly(true);
    // Shares cell (0, 3) with the chooser. One of the two is visible at a time: the chooser while
    // querying, this name while editing.
    eleccion->addWidget(txtNombreInstitucion, 0, 3);
    cmdBusqueda = nombrado(new QToolButton(this), "cmdBusqueda");
    cmdBusqueda->setText(QStringLiteral("…"));
    cmdBusqueda->setToolTip(QStringLiteral("Filtros de Consulta"));
    eleccion->addWidget(cmdBusqueda, 0, 4);
    // Entry i holds the code for entry i of CmbInstitucion, and codigoSeleccionado relies on that,
    // so both must be cleared and filled together.
    cmbCodInst = nombrado(new QComboBox(this), "cmbCodInst");
    cmbCodInst->hide();
    principal->addLayout(eleccion, 0, 0);

    TabIPS = nombrado(new QTabWidget(this), "TabIPS");
    principal->addWidget(TabIPS, 1, 0);

    // --- General
    auto *general = new QWidget;
    auto *g = new QGridLayout(general);
    g->addWidget(new QLabel(QStringLiteral("Código"), general), 0, 0);
    // No more than 12 characters fit and CheckErrors asks for at least 12, so a new code is saved
    // with exactly 12.
    TxtCodigoI = caja(general, "TxtCodigoI", 12, new ValidadorDigitos(12, this));
    g->addWidget(TxtCodigoI, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("No. Nit"), general), 0, 2);
    auto *nit = new QHBoxLayout;
    txtNit = caja(general, "txtNit", 12, new ValidadorDigitos(12, this));
    txtCodVerif = caja(this, "txtCodVerif", 1, new ValidadorDigitos(1, this));
    txtCodVerif->setMaximumWidth(Pixeles(400));
    // Opened by the load of an institution or by a new one.
    txtNit->setEnabled(false);
    txtCodVerif->setEnabled(false);
    nit->addWidget(txtNit);
    nit->addWidget(txtCodVerif);
    g->addLayout(nit, 0, 3);
    g->addWidget(new QLabel(QStringLiteral("Tipo de Institución"), general), 1, 0);
    CmbTipoInstitucion = nombrado(new QComboBox(general), "CmbTipoInstitucion");
    g->addWidget(CmbTipoInstitucion, 1, 1, 1, 3);

    frmLugar = nombrado(new QGroupBox(QStringLiteral("Lugar"), general), "frmLugar");
    auto *lugar = new QHBoxLayout(frmLugar);
    OptL1 = nombrado(new QRadioButton(QStringLiteral("Barrio"), frmLugar), "OptL1");
    OptL2 = nombrado(new QRadioButton(QStringLiteral("Vereda"), frmLugar), "OptL2");
    OptL3 = nombrado(new QRadioButton(QStringLiteral("Corregimiento"), frmLugar), "OptL3");
    CmbVereda = nombrado(new QComboBox(frmLugar), "CmbVereda");
    CmbVereda->setMinimumWidth(Pixeles(2500));
    m_lugar = new QButtonGroup(this);
    // Ids start at 1 because 0 means no place in DatosInstitucion::tipoLugar. OptLugar_Click
    // receives 1, 2 or 3 in the order of this list.
    int id = 1;
    for (QRadioButton *o : {OptL1, OptL2, OptL3}) {
        m_lugar->addButton(o, id++);
        lugar->addWidget(o);
    }
    lugar->addWidget(CmbVereda, 1);
    g->addWidget(frmLugar, 2, 0, 1, 4);

    frmGeneral = nombrado(new QGroupBox(QStringLiteral("Datos Generales"), general), "frmGeneral");
    auto *dg = new QGridLayout(frmGeneral);
    dg->addWidget(new QLabel(QStringLiteral("Radiofrecuencia"), frmGeneral), 0, 0);
    txtRadiofrecuencia = caja(frmGeneral, "txtRadiofrecuencia", 9, new ValidadorDigitos(8, this));
    dg->addWidget(txtRadiofrecuencia, 0, 1);
    dg->addWidget(new QLabel(QStringLiteral("Dirección"), frmGeneral), 1, 0);
    txtDireccion = caja(frmGeneral, "txtDireccion", 30);
    dg->addWidget(txtDireccion, 1, 1);
    dg->addWidget(new QLabel(QStringLiteral("Jefe De Referencia "), frmGeneral), 2, 0);
    txtGerente = caja(frmGeneral, "txtGerente", 40);
    dg->addWidget(txtGerente, 2, 1);
    dg->addWidget(new QLabel(QStringLiteral("Teléfonos"), frmGeneral), 3, 0);
    CmbTelefonos = nombrado(new QComboBox(frmGeneral), "CmbTelefonos");
    CmbTelefonos->setEditable(true);
    // Enter must not add the typed number, since CmbTelefonos_LostFocus does that. The event
    // filter goes on both the box and its inner editor, as either can lose the focus.
    CmbTelefonos->setInsertPolicy(QComboBox::NoInsert);
    CmbTelefonos->lineEdit()->setValidator(new ValidadorDigitos(10, this));
    CmbTelefonos->setToolTip(
        QStringLiteral("Seleccione «<Nuevo>» y digite un número telefónico para agregarlo a la lista"));
    CmbTelefonos->installEventFilter(this);
    CmbTelefonos->lineEdit()->installEventFilter(this);
    dg->addWidget(CmbTelefonos, 3, 1);
    BtnEliminarTel = boton(frmGeneral, "BtnEliminarTel", QStringLiteral("&Eliminar Teléfono"));
    dg->addWidget(BtnEliminarTel, 3, 2);
    g->addWidget(frmGeneral, 3, 0, 1, 4);

    // Makes one radio button per slot of the array, with ids from 0, so checkedId() is the value
    // leerDatos passes on and -1 means no choice. textos needs at least as many entries as the
    // array. The names end in the index, and CheckErrors focuses OptNivel_0 and OptNaturaleza_0 by
    // them.
    auto grupoOpciones = [&](QGroupBox *&marco, const char *nombre, const QString &titulo, auto &opciones,
                             const char *base, QStringList textos, QButtonGroup *&grupo) {
        marco = nombrado(new QGroupBox(titulo, general), nombre);
        auto *l = new QVBoxLayout(marco);
        grupo = new QButtonGroup(this);
        for (int i = 0; i < int(opciones.size()); ++i) {
            opciones[size_t(i)] = new QRadioButton(textos.at(i), marco);
            opciones[size_t(i)]->setObjectName(QString::fromLatin1(base) + u'_' + QString::number(i));
            grupo->addButton(opciones[size_t(i)], i);
            l->addWidget(opciones[size_t(i)]);
        }
    };
    auto *opciones = new QHBoxLayout;
    grupoOpciones(frmNivel, "frmNivel", QStringLiteral("Nivel Atención"), OptNivel, "OptNivel",
                  {QStringLiteral("Sin Definir"), QStringLiteral("Primer Nivel"), QStringLiteral("Segundo Nivel"),
                   QStringLiteral("Tercer Nivel")},
                  m_nivel);
    grupoOpciones(frmNaturaleza, "frmNaturaleza", QStringLiteral("Naturaleza Hospital"), OptNaturaleza,
                  "OptNaturaleza", {QStringLiteral("Red Departamental"), QStringLiteral("Privado")}, m_naturaleza);
    grupoOpciones(frmAmbulancia, "frmAmbulancia", QStringLiteral("Tipo Línea Ambulancia"), OptLinea, "OptLinea",
                  {QStringLiteral("Primera línea"), QStringLiteral("Segunda línea"), QStringLiteral("Tercera línea")},
                  m_linea);
    opciones->addWidget(frmNivel);
    opciones->addWidget(frmNaturaleza);
    opciones->addWidget(frmAmbulancia);
    g->addLayout(opciones, 4, 0, 1, 4);

    frmRecurso = nombrado(new QGroupBox(QStringLiteral("Total Recursos Generales"), general), "frmRecurso");
    auto *rec = new QGridLayout(frmRecurso);
    const QStringList recursos{QStringLiteral("Médicos Generales"),   QStringLiteral("Especialistas"),
                               QStringLiteral("Internos"),            QStringLiteral("Enfermeras"),
                               QStringLiteral("Camas Urgencias"),     QStringLiteral("Camas Hospitalización"),
                               QStringLiteral("Camas Obstetricia")};
    // Four pairs of label and box fit in a row: i = 5 gives row 5 / 4 = 1, label column (5 % 4) *
    // 2 = 2 and box column 3. The index is also the position in DatosInstitucion::recursos and the
    // end of the objectName, so the labels must keep the order CheckErrors uses.
    for (int i = 0; i < 7; ++i) {
        txtRecurso[size_t(i)] = caja(frmRecurso, "txtRecurso", 3, new ValidadorDigitos(3, this));
        txtRecurso[size_t(i)]->setObjectName(QStringLiteral("txtRecurso_%1").arg(i));
        txtRecurso[size_t(i)]->setMaximumWidth(Pixeles(700));
        rec->addWidget(new QLabel(recursos.at(i), frmRecurso), i / 4, (i % 4) * 2);
        rec->addWidget(txtRecurso[size_t(i)], i / 4, (i % 4) * 2 + 1);
    }
    g->addWidget(frmRecurso, 5, 0, 1, 4);
    g->setRowStretch(6, 1);
    TabIPS->addTab(general, QStringLiteral("General"));

    // --- Horarios
    auto *horarios = new QWidget;
    auto *h = new QGridLayout(horarios);
    // Each entry carries the address of a member, so the loop can fill it. fila rises with the
    // second addWidget, which keeps label and box on one row.
    const std::pair<QPlainTextEdit **, std::pair<const char *, const char *>> textos[] = {
        {&txtExterna, {"txtExterna", "Consulta Externa"}},
        {&txtCuraciones, {"txtCuraciones", "Curaciones"}},
        {&txtVacunas, {"txtVacunas", "Vacunas"}},
        {&txtUrgencias, {"txtUrgencias", "Urgencias"}},
        {&txtEspecialistas, {"txtEspecialistas", "Consulta Especialistas"}}};
    int fila = 0;
    for (const auto &[ptr, par] : textos) {
        *ptr = textoLargo(horarios, par.first);
        h->addWidget(new QLabel(QString::fromUtf8(par.second), horarios), fila, 0);
        h->addWidget(*ptr, fila++, 1);
    }
    TabIPS->addTab(horarios, QStringLiteral("Horarios"));

    // --- Servicios
    auto *servicios = new QWidget;
    auto *s = new QGridLayout(servicios);
    OfertaInstitucion &o = *m_oferta;
    LstServicios = lista(servicios, "LstServicios", &o.LstServicios);
    LstAsignadosServ = lista(servicios, "LstAsignadosServ", &o.LstAsignadosServ);
    BtnAdicTodos = boton(servicios, "BtnAdicTodos", QStringLiteral(">>"));
    BtnAdic = boton(servicios, "BtnAdic", QStringLiteral(">"));
    BtnElim = boton(servicios, "BtnElim", QStringLiteral("<"));
    BtnElimTodos = boton(servicios, "BtnElimTodos", QStringLiteral("<<"));
    auto columnaBotones = [](std::initializer_list<QPushButton *> botones) {
        auto *l = new QVBoxLayout;
        l->addStretch();
        for (QPushButton *b : botones) {
            b->setMaximumWidth(Pixeles(900));
            l->addWidget(b);
        }
        l->addStretch();
        return l;
    };
    s->addWidget(new QLabel(QStringLiteral("Servicios"), servicios), 0, 0);
    s->addWidget(new QLabel(QStringLiteral("Asignados"), servicios), 0, 2);
    s->addWidget(LstServicios, 1, 0);
    s->addLayout(columnaBotones({BtnAdicTodos, BtnAdic, BtnElim, BtnElimTodos}), 1, 1);
    s->addWidget(LstAsignadosServ, 1, 2);
    lblservicio = nombrado(new QLabel(servicios), "lblservicio");
    s->addWidget(lblservicio, 2, 0, 1, 3);

    TabCupsSoat = nombrado(new QTabWidget(servicios), "TabCupsSoat");
    // Builds one page and returns its lists and labels through the reference parameters. The
    // labels wrap so that a long description clicked in a list can be read whole. The page has no
    // parent until addTab takes it.
    auto pestanaProcedimientos = [&](const char *nDisp, ListaCodigos &mDisp, QListView *&disp, const char *lDisp,
                                     QLabel *&etDisp, const QString &tituloDisp, const char *nAsig, ListaCodigos &mAsig,
                                     QListView *&asig, const char *lAsig, QLabel *&etAsig) {
        auto *p = new QWidget;
        auto *l = new QGridLayout(p);
        disp = lista(p, nDisp, &mDisp);
        asig = lista(p, nAsig, &mAsig);
        QFont pequena = disp->font();
        pequena.setPointSizeF(pequena.pointSizeF() * 0.85);
        disp->setFont(pequena);
        asig->setFont(pequena);
        etDisp = nombrado(new QLabel(p), lDisp);
        etAsig = nombrado(new QLabel(p), lAsig);
        etDisp->setWordWrap(true);
        etAsig->setWordWrap(true);
        l->addWidget(new QLabel(tituloDisp, p), 0, 0);
        l->addWidget(new QLabel(QStringLiteral("Asignados"), p), 0, 1);
        l->addWidget(disp, 1, 0);
        l->addWidget(asig, 1, 1);
        l->addWidget(etDisp, 2, 0);
        l->addWidget(etAsig, 2, 1);
        return p;
    };
    // CUPS must stay page 0 and SOAT page 1: the four shared buttons choose between them by
    // currentIndex() == 0.
    TabCupsSoat->addTab(pestanaProcedimientos("lstCups", o.lstCups, lstCups, "lblcupdisponible", lblcupdisponible,
                                              QStringLiteral("Cups Disponibles"), "LstAsignadosCups", o.LstAsignadosCups,
                                              LstAsignadosCups, "lblcupasignado", lblcupasignado),
                        QStringLiteral("Servicios Cups"));
    TabCupsSoat->addTab(pestanaProcedimientos("lstSoat", o.lstSoat, lstSoat, "lblsoatdisponible", lblsoatdisponible,
                                              QStringLiteral("Soat Disponibles"), "lstAsignadosSoat", o.lstAsignadosSoat,
                                              lstAsignadosSoat, "lblsoatasignado", lblsoatasignado),
                        QStringLiteral("Servicios Soat"));
    BtnAdicTodosC = boton(servicios, "BtnAdicTodosC", QStringLiteral("Todos"));
    BtnAdicC = boton(servicios, "BtnAdicC", QStringLiteral(">"));
    BtnElimC = boton(servicios, "BtnElimC", QStringLiteral("<"));
    BtnElimTodosC = boton(servicios, "BtnElimTodosC", QStringLiteral("Todos"));
    s->addWidget(TabCupsSoat, 3, 0, 1, 3);
    s->addLayout(columnaBotones({BtnAdicTodosC, BtnAdicC, BtnElimC, BtnElimTodosC}), 3, 3);

    GrdServicios = nombrado(new QTableView(servicios), "GrdServicios");
    GrdServicios->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GrdServicios->verticalHeader()->hide();
    GrdServicios->setContextMenuPolicy(Qt::CustomContextMenu);
    GrdServicios->setMinimumHeight(Pixeles(3000));
    s->addWidget(GrdServicios, 4, 0, 1, 4);
    // A child of the viewport, so it can lie over a cell in the cells' own coordinates; it stays
    // hidden until a cell is opened.
    TxtCeldas = caja(GrdServicios->viewport(), "TxtCeldas", 255);
    TxtCeldas->hide();
    MnuHoras = nombrado(new QMenu(QStringLiteral("Horas"), this), "MnuHoras");
    MnuHora = MnuHoras->addAction(QStringLiteral("60 Minutos"));
    MnuHora->setObjectName(QStringLiteral("MnuHora"));
    MnuMediaHora = MnuHoras->addAction(QStringLiteral("30 Minutos"));
    MnuMediaHora->setObjectName(QStringLiteral("MnuMediaHora"));
    MnuTercioHora = MnuHoras->addAction(QStringLiteral("20 Minutos"));
    MnuTercioHora->setObjectName(QStringLiteral("MnuTercioHora"));
    MnuCuartoHora = MnuHoras->addAction(QStringLiteral("15 Minutos"));
    MnuCuartoHora->setObjectName(QStringLiteral("MnuCuartoHora"));
    TabIPS->addTab(servicios, QStringLiteral("Servicios"));

    // --- Medicamentos
    auto *medicamentos = new QWidget;
    auto *m = new QGridLayout(medicamentos);
    LstMedicamentos = lista(medicamentos, "LstMedicamentos", &o.LstMedicamentos);
    LstAsignadosMedic = lista(medicamentos, "LstAsignadosMedic", &o.LstAsignadosMedic);
    BtnAdicTodosM = boton(medicamentos, "BtnAdicTodosM", QStringLiteral(">>"));
    BtnAdicM = boton(medicamentos, "BtnAdicM", QStringLiteral(">"));
    BtnElimM = boton(medicamentos, "BtnElimM", QStringLiteral("<"));
    BtnElimTodosM = boton(medicamentos, "BtnElimTodosM", QStringLiteral("<<"));
    m->addWidget(LstMedicamentos, 0, 0);
    m->addLayout(columnaBotones({BtnAdicTodosM, BtnAdicM, BtnElimM, BtnElimTodosM}), 0, 1);
    m->addWidget(LstAsignadosMedic, 0, 2);
    TabIPS->addTab(medicamentos, QStringLiteral("Medicamentos"));

    // --- Camas
    auto *camas = new QWidget;
    auto *c = new QGridLayout(camas);
    LstServicioCama = lista(camas, "LstServicioCama", &o.LstServicioCama);
    LstServicioCamaP = lista(camas, "LstServicioCamaP", &o.LstServicioCamaP);
    LstServicioCamaN = lista(camas, "LstServicioCamaN", &o.LstServicioCamaN);
    LstServicioCamaN->setMaximumWidth(Pixeles(900));
    LstServicioCama->installEventFilter(this);
    BtnAdicTodoCama = boton(camas, "BtnAdicTodoCama", QStringLiteral(">>"));
    BtnAdicCama = boton(camas, "BtnAdicCama", QStringLiteral(">"));
    BtnElimCama = boton(camas, "BtnElimCama", QStringLiteral("<"));
    BtnElimTodoCama = boton(camas, "BtnElimTodoCama", QStringLiteral("<<"));
    BtnAdicTodoCama->installEventFilter(this);
    TxtCamasN = caja(camas, "TxtCamasN", 5, new ValidadorDigitos(3, this));
    TxtCamasN->installEventFilter(this);
    c->addWidget(new QLabel(QStringLiteral("Tipos de Servicio"), camas), 0, 0);
    c->addWidget(new QLabel(QStringLiteral("Servicios Prestados"), camas), 0, 2);
    c->addWidget(LstServicioCama, 1, 0);
    c->addLayout(columnaBotones({BtnAdicTodoCama, BtnAdicCama, BtnElimCama, BtnElimTodoCama}), 1, 1);
    c->addWidget(LstServicioCamaP, 1, 2);
    c->addWidget(LstServicioCamaN, 1, 3);
    c->addWidget(new QLabel(QStringLiteral("Número de Camas"), camas), 2, 2);
    c->addWidget(TxtCamasN, 2, 3);
    // Page numbers are used elsewhere: eventFilter selects 4 for Camas, and TabIPS_Click leaves
    // pages 0 and 1 open to a new institution. A page inserted before this one shifts them.
    TabIPS->addTab(camas, QStringLiteral("Camas"));

    // --- buttons
    FraControl = nombrado(new QFrame(this), "FraControl");
    auto *b = new QVBoxLayout(FraControl);
    Image1 = nombrado(new QLabel(FraControl), "Image1");
    Image1->setPixmap(logoEntidad(m_entorno.logoEntidad, Pixeles(1200)));
    b->addWidget(Image1);
    BtnReporte = boton(FraControl, "BtnReporte", QStringLiteral("&Reporte"));
    BtnEliminar = boton(FraControl, "BtnEliminar", QStringLiteral("&Eliminar"));
    BtnAceptar = boton(FraControl, "BtnAceptar", QStringLiteral("&Aceptar"));
    BtnCancelar = boton(FraControl, "BtnCancelar", QStringLiteral("&Cancelar"));
    // Deletion needs a stored institution on show, so cargarInstitucion is the place that enables
    // it.
    BtnEliminar->setEnabled(false);
    b->addStretch();
    for (QPushButton *x : {BtnReporte, BtnEliminar, BtnAceptar, BtnCancelar})
        b->addWidget(x);
    principal->addWidget(FraControl, 0, 1, 2, 1);
    PnlMensaje = nombrado(new QFrame(this), "PnlMensaje");
    PnlMensaje->setFrameShape(QFrame::StyledPanel);
    PnlMensaje->setMinimumHeight(Pixeles(300));
    principal->addWidget(PnlMensaje, 2, 0, 1, 2);

    // --- search panel and its shadow, over the tabs
    TxtSombraConsulta = nombrado(new QLineEdit(this), "TxtSombraConsulta");
    TxtSombraConsulta->setReadOnly(true);
    TxtSombraConsulta->setEnabled(false);
    TxtSombraConsulta->setFrame(false);
    TxtSombraConsulta->setStyleSheet(QStringLiteral("background: palette(dark);"));
    TxtSombraConsulta->hide();
    PnlConsulta = nombrado(new QFrame(this), "PnlConsulta");
    PnlConsulta->setFrameShape(QFrame::Panel);
    PnlConsulta->setAutoFillBackground(true);
    auto *pc = new QVBoxLayout(PnlConsulta);
    frmConsultaGrupo = nombrado(new QGroupBox(QStringLiteral("Filtros de Consulta"), PnlConsulta), "frmConsultaGrupo");
    auto *fc = new QGridLayout(frmConsultaGrupo);
    fc->addWidget(new QLabel(QStringLiteral("Filtro Por Nombre"), frmConsultaGrupo), 0, 0);
    txtFiltroNombre = caja(frmConsultaGrupo, "txtFiltroNombre", 200);
    fc->addWidget(txtFiltroNombre, 1, 0, 1, 2);
    fc->addWidget(new QLabel(QStringLiteral("Filtro Por Código"), frmConsultaGrupo), 2, 0);
    txtFiltroCodigo = caja(frmConsultaGrupo, "txtFiltroCodigo", 12);
    fc->addWidget(txtFiltroCodigo, 3, 0);
    cmdFiltro = nombrado(new QToolButton(frmConsultaGrupo), "cmdFiltro");
    cmdFiltro->setText(QStringLiteral("Filtrar"));
    fc->addWidget(cmdFiltro, 3, 1);
    pc->addWidget(frmConsultaGrupo);
    PnlConsulta->setGeometry(Pixeles(4000), Pixeles(700), Pixeles(4500), Pixeles(1800));
    TxtSombraConsulta->setGeometry(PnlConsulta->geometry().translated(Pixeles(120), Pixeles(60)));
    PnlConsulta->hide();
}

// The signal chosen decides what counts as the operator's doing. activated, clicked, idClicked and
// textEdited are not raised when code sets a control; textChanged is, so those connections rely on
// m_cargando to keep loading and clearing from counting as edits.
void FrmIPS::conectar()
{
    // The lambdas keep this reference after conectar returns; that holds because the offer lives
    // as long as the window.
    OfertaInstitucion &o = *m_oferta;
    connect(BtnAceptar, &QPushButton::clicked, this, &FrmIPS::BtnAceptar_Click);
    connect(BtnCancelar, &QPushButton::clicked, this, &FrmIPS::BtnCancelar_Click);
    connect(BtnEliminar, &QPushButton::clicked, this, &FrmIPS::BtnEliminar_Click);
    connect(BtnReporte, &QPushButton::clicked, this, &FrmIPS::BtnReporte_Click);
    connect(cmdBusqueda, &QToolButton::clicked, this, &FrmIPS::cmdBusqueda_Click);
    connect(cmdFiltro, &QToolButton::clicked, this, &FrmIPS::cmdFiltro_Click);
    connect(TabIPS, &QTabWidget::currentChanged, this, &FrmIPS::TabIPS_Click);
    connect(CmbMunicipios, qOverload<int>(&QComboBox::activated), this, &FrmIPS::CmbMunicipios_Click);
    connect(m_lugar, &QButtonGroup::idClicked, this, &FrmIPS::OptLugar_Click);
    connect(BtnEliminarTel, &QPushButton::clicked, this, &FrmIPS::BtnEliminarTel_Click);
    // Entry 0 is "<Nuevo>"; choosing it empties the editor for a number that
    // CmbTelefonos_LostFocus will add.
    connect(CmbTelefonos, qOverload<int>(&QComboBox::activated), this, [this](int i) {
        if (i == 0)
            CmbTelefonos->setEditText(QString());
    });

    // Enter in either chooser acts as Aceptar; typing a name is a change.
    connect(CmbInstitucion->lineEdit(), &QLineEdit::returnPressed, this, &FrmIPS::BtnAceptar_Click);
    connect(CmbInstitucion->lineEdit(), &QLineEdit::textEdited, this, &FrmIPS::marcar);
    CmbMunicipios->installEventFilter(this);

    for (QLineEdit *e : {txtNombreInstitucion, txtNit, txtCodVerif, txtDireccion, txtGerente, txtRadiofrecuencia})
        connect(e, &QLineEdit::textChanged, this, &FrmIPS::marcar);
    for (QLineEdit *e : txtRecurso)
        connect(e, &QLineEdit::textChanged, this, &FrmIPS::marcar);
    for (QPlainTextEdit *t : {txtExterna, txtCuraciones, txtVacunas, txtUrgencias, txtEspecialistas})
        connect(t, &QPlainTextEdit::textChanged, this, &FrmIPS::marcar);
    for (QButtonGroup *gr : {m_nivel, m_naturaleza, m_linea})
        connect(gr, &QButtonGroup::idClicked, this, &FrmIPS::marcar);
    connect(CmbTipoInstitucion, qOverload<int>(&QComboBox::activated), this, &FrmIPS::marcar);

    // Services.
    connect(LstAsignadosServ, &QListView::clicked, this, &FrmIPS::LstAsignadosServ_Click);
    connect(LstServicios, &QListView::clicked, this, &FrmIPS::LstServicios_Click);
    connect(BtnAdic, &QPushButton::clicked, this, [this, &o] {
        const int i = seleccion(LstServicios);
        if (i < 0)
            return;
        o.AsignaServicio(i);
        marcar();
    });
    // click() does nothing on a disabled button, so a double click obeys the button's state. The
    // other double clicks below work alike.
    connect(LstServicios, &QListView::doubleClicked, BtnAdic, &QPushButton::click);
    // Each pass moves the first entry while the rest move up: 3 entries mean position 0 three
    // times. The number of passes is fixed at the start, so the loop ends even if an entry stays
    // behind.
    connect(BtnAdicTodos, &QPushButton::clicked, this, [this, &o] {
        for (int n = o.LstServicios.size(); n > 0; --n)
            o.AsignaServicio(0);
        marcar();
    });
    // Serves both remove buttons and returns false when the service is kept. The offer may
    // afterwards show another service or none, so selection and label follow ServicioActual and
    // not i.
    auto retirar = [this, &o](int i) {
        EdicionGrillaGlobal().EditarCeldaGrilla(nullptr, nullptr);
        if (!o.EliminarServicio(i, codigoSeleccionado())) {
            MensajesPrograma().mostrar(kTituloMensajes, kMsgServicioContratado, Icono::Advertencia);
            return false;
        }
        seleccionar(LstAsignadosServ, o.ServicioActual);
        lblservicio->setText(o.ServicioActual >= 0 ? o.LstAsignadosServ.at(o.ServicioActual).texto : QString());
        return true;
    };
    connect(BtnElim, &QPushButton::clicked, this, [this, retirar] {
        const int i = seleccion(LstAsignadosServ);
        if (i < 0)
            return;
        retirar(i);
        marcar();
    });
    connect(LstAsignadosServ, &QListView::doubleClicked, BtnElim, &QPushButton::click);
    connect(BtnElimTodos, &QPushButton::clicked, this, [this, retirar, &o] {
        // A refused service stays first: each later pass is refused again.
        for (int n = o.LstAsignadosServ.size(); n > 0; --n)
            retirar(0);
        habilitarProcedimientos();
        marcar();
    });

    // Procedures of the shown service: CUPS on the first page, SOAT on the other.
    connect(BtnAdicC, &QPushButton::clicked, this, [this, &o] {
        if (TabCupsSoat->currentIndex() == 0)
            o.AsignaCUPS(seleccion(lstCups));
        else
            o.AsignaSoat(seleccion(lstSoat));
        marcar();
    });
    connect(BtnElimC, &QPushButton::clicked, this, [this, &o] {
        if (TabCupsSoat->currentIndex() == 0)
            o.EliminarCUPS(seleccion(LstAsignadosCups));
        else
            o.EliminarSoat(seleccion(lstAsignadosSoat));
        marcar();
    });
    connect(BtnAdicTodosC, &QPushButton::clicked, this, [this, &o] {
        const bool cups = TabCupsSoat->currentIndex() == 0;
        for (int n = cups ? o.lstCups.size() : o.lstSoat.size(); n > 0; --n)
            cups ? o.AsignaCUPS(0) : o.AsignaSoat(0);
        marcar();
    });
    // Goes from the last row to the first so that a removal does not shift rows still to be
    // visited: three entries give k = 2, 1, 0.
    connect(BtnElimTodosC, &QPushButton::clicked, this, [this, &o] {
        const bool cups = TabCupsSoat->currentIndex() == 0;
        for (int k = (cups ? o.LstAsignadosCups.size() : o.lstAsignadosSoat.size()) - 1; k >= 0; --k)
            cups ? o.EliminarCUPS(k) : o.EliminarSoat(k);
        marcar();
    });
    connect(lstCups, &QListView::doubleClicked, BtnAdicC, &QPushButton::click);
    connect(lstSoat, &QListView::doubleClicked, BtnAdicC, &QPushButton::click);
    connect(LstAsignadosCups, &QListView::doubleClicked, BtnElimC, &QPushButton::click);
    connect(lstAsignadosSoat, &QListView::doubleClicked, BtnElimC, &QPushButton::click);
    for (auto [l, et] : {std::pair{lstCups, lblcupdisponible}, {LstAsignadosCups, lblcupasignado},
                         {lstSoat, lblsoatdisponible}, {lstAsignadosSoat, lblsoatasignado}}) {
        // A C++17 lambda cannot capture a structured binding, hence the plain variable. The label
        // is also the context object, so the connection ends with it.
        QLabel *etiqueta = et;
        connect(l, &QListView::clicked, etiqueta, [etiqueta](const QModelIndex &i) { etiqueta->setText(i.data().toString()); });
    }

    // Timetable.
    connect(&o, &OfertaInstitucion::horarioCambiado, this, &FrmIPS::mostrarHorario);
    connect(GrdServicios, &QTableView::clicked, this, &FrmIPS::GrdServicios_Click);
    connect(GrdServicios, &QWidget::customContextMenuRequested, this, [this](const QPoint &p) {
        // The resolutions belong to a shown service only.
        if (m_oferta->horarioActual())
            MnuHoras->popup(GrdServicios->viewport()->mapToGlobal(p));
    });
    // The codes follow the menu texts as parts of an hour: "3" goes with 20 minutes, which is 60 /
    // 3.
    connect(MnuHora, &QAction::triggered, this, [this] { Resolucion(QStringLiteral("1")); });
    connect(MnuMediaHora, &QAction::triggered, this, [this] { Resolucion(QStringLiteral("2")); });
    connect(MnuTercioHora, &QAction::triggered, this, [this] { Resolucion(QStringLiteral("3")); });
    connect(MnuCuartoHora, &QAction::triggered, this, [this] { Resolucion(QStringLiteral("4")); });

    // Medicines.
    connect(BtnAdicM, &QPushButton::clicked, this, [this, &o] {
        const int i = seleccion(LstMedicamentos);
        if (i < 0)
            return;
        o.AsignarMedicamento(i);
        marcar();
    });
    connect(BtnAdicTodosM, &QPushButton::clicked, this, [this, &o] {
        for (int n = o.LstMedicamentos.size(); n > 0; --n)
            o.AsignarMedicamento(0);
        marcar();
    });
    connect(BtnElimM, &QPushButton::clicked, this, [this, &o] {
        const int i = seleccion(LstAsignadosMedic);
        if (i < 0)
            return;
        o.EliminarMedicamento(i);
        marcar();
    });
    connect(BtnElimTodosM, &QPushButton::clicked, this, [this, &o] {
        for (int n = o.LstAsignadosMedic.size(); n > 0; --n)
            o.EliminarMedicamento(0);
        marcar();
    });
    connect(LstMedicamentos, &QListView::doubleClicked, BtnAdicM, &QPushButton::click);
    connect(LstAsignadosMedic, &QListView::doubleClicked, BtnElimM, &QPushButton::click);

    // Beds.
    connect(BtnAdicCama, &QPushButton::clicked, this, [this, &o] {
        o.AdicionarCama(seleccion(LstServicioCama));
        marcar();
    });
    connect(BtnAdicTodoCama, &QPushButton::clicked, this, [this, &o] {
        for (int n = o.LstServicioCama.size(); n > 0; --n)
            o.AdicionarCama(0);
        if (!o.LstServicioCamaP.isEmpty())
            marcar();
    });
    connect(BtnElimCama, &QPushButton::clicked, this, [this, &o] {
        o.EliminarCama(seleccion(LstServicioCamaP));
        // The row whose count was shown may be gone, so the count box is emptied and locked until
        // a row is clicked.
        LstServicioCamaP_Click(-1);
        marcar();
    });
    connect(BtnElimTodoCama, &QPushButton::clicked, this, [this, &o] {
        const int n = o.LstServicioCamaP.size();
        for (int k = n; k > 0; --k)
            o.EliminarCama(o.LstServicioCamaP.size() - 1);
        LstServicioCamaP_Click(-1);
        if (n > 0)
            marcar();
    });
    connect(LstServicioCama, &QListView::doubleClicked, BtnAdicCama, &QPushButton::click);
    connect(LstServicioCamaP, &QListView::doubleClicked, BtnElimCama, &QPushButton::click);
    connect(LstServicioCamaP, &QListView::clicked, this, [this](const QModelIndex &i) { LstServicioCamaP_Click(i.row()); });
    connect(LstServicioCamaN, &QListView::clicked, this, [this](const QModelIndex &i) { LstServicioCamaP_Click(i.row()); });
    // textEdited skips texts set by code; with textChanged, merely showing a row's count would be
    // taken as typing one.
    connect(TxtCamasN, &QLineEdit::textEdited, this, &FrmIPS::TxtCamasN_Change);
}

void FrmIPS::estado(const QString &texto)
{
    if (m_entorno.estado)
        m_entorno.estado(texto);
}

void FrmIPS::marcar()
{
    // Without this test, loading an institution would leave it marked as edited and Cancelar would
    // ask about changes nobody made.
    if (!m_cargando)
        m_entorno.sesion->DatosModificados = true;
}

// Gives the first selected row, or -1. The views show the models of m_oferta directly, without
// sorting or filtering between, so the row is also the position in the offer.
int FrmIPS::seleccion(const QListView *l) const
{
    const QModelIndexList s = l->selectionModel()->selectedIndexes();
    return s.isEmpty() ? -1 : s.first().row();
}

// A row outside the model clears the selection, so a ServicioActual of -1 can be passed as it is.
// No clicked signal follows, so the list's click handler does not run.
void FrmIPS::seleccionar(QListView *l, int fila)
{
    if (fila < 0 || fila >= l->model()->rowCount())
        l->selectionModel()->clearSelection();
    else
        l->setCurrentIndex(l->model()->index(fila, 0));
}

// A new institution has a typed name but no chosen entry, so its code comes out empty here.
QString FrmIPS::codigoSeleccionado() const
{
    const int i = CmbInstitucion->currentIndex();
    return i >= 0 ? cmbCodInst->itemText(i) : QString();
}

// nuevaInstitucion leaves index -1 with the code box enabled, while cargarInstitucion works on a
// chosen entry and disables the box. Both parts are tested because index -1 also occurs in a
// cleared form.
bool FrmIPS::nueva() const
{
    return CmbInstitucion->currentIndex() < 0 && TxtCodigoI->isEnabled();
}

reporte::ControlReportes &FrmIPS::reportes()
{
    if (!m_reportes)
        m_reportes = std::make_unique<reporte::ControlReportes>(
            m_db, m_entorno.sesion->config.directorioDatos());
    return *m_reportes;
}

void FrmIPS::CargarListasIniciales()
{
    estado(QStringLiteral("Cargando municipios..."));
    try {
        CargarComboMunicipios(CmbMunicipios, m_db);
    } catch (const DbError &e) {
        MensajesPrograma().mostrar(kTituloIPS, e.mensaje(), Icono::Advertencia);
    }
    estado(QStringLiteral("Cargando tipos de institucion..."));
    CargarTipoInstitucion();
    estado(QStringLiteral("Listo"));
}

void FrmIPS::CargarTipoInstitucion()
{
    // The blank entry takes position 0, so the types start at 1 and CheckErrors can refuse
    // anything lower. leerDatos passes on the position, not the code kept as item data.
    CmbTipoInstitucion->clear();
    CmbTipoInstitucion->addItem(QString());
    // By code, so that the stored positions keep naming the same type.
    try {
        SqlQuery q(m_db,
                   QStringLiteral("SELECT Cod_Tipo_Institucion, Nombre_Tipo_Institucion FROM Tipo_Institucion "
                                  "ORDER BY Cod_Tipo_Institucion"),
                   "tipos de institución");
        q.exec();
        while (q.next())
            CmbTipoInstitucion->addItem(q.value(1).toString(), q.value(0).toLongLong());
    } catch (const DbError &e) {
        MensajesPrograma().mostrar(kTituloIPS, e.mensaje(), Icono::Advertencia);
    }
    CmbTipoInstitucion->setCurrentIndex(-1);
}

// Gives each listed control the state activo, so true enables them. A group box passes its state
// on to its children. CambiarEstado calls this first and then locks what the stage must not offer;
// any other lock has to be set after this call as well.
void FrmIPS::Deshabilitar(bool activo)
{
    // The delete button is left to the stages: it acts on a stored
    // institution on show only.
    const QList<QWidget *> controles{
        txtNombreInstitucion, CmbTipoInstitucion, frmLugar, frmGeneral, frmNivel, frmNaturaleza, frmAmbulancia,
        frmRecurso, txtExterna, txtCuraciones, txtVacunas, txtUrgencias, txtEspecialistas, LstServicios,
        LstAsignadosServ, BtnAdicTodos, BtnAdic, BtnElim, BtnElimTodos, lstCups, LstAsignadosCups, lstSoat,
        lstAsignadosSoat, BtnAdicTodosC, BtnAdicC, BtnElimC, BtnElimTodosC, LstMedicamentos, LstAsignadosMedic,
        BtnAdicTodosM, BtnAdicM, BtnElimM, BtnElimTodosM, LstServicioCama, LstServicioCamaP, LstServicioCamaN,
        TxtCamasN, BtnAdicTodoCama, BtnAdicCama, BtnElimCama, BtnElimTodoCama};
    for (QWidget *w : controles)
        w->setEnabled(activo);
}

// Blanks the fields and the offer. m_cargando keeps the textChanged signals from marking an edit,
// and LimpiandoForma makes TxtCamasN_Change return at once. Both are lowered at the end, so a
// caller cannot count on m_cargando staying raised across this call.
void FrmIPS::LimpiarForma()
{
    estado(QStringLiteral("Inicializando Forma ... "));
    LimpiandoForma = true;
    m_cargando = true;
    EdicionGrillaGlobal().Soltar();
    TxtCeldas->hide();
    // findChildren also finds the inner editors of the editable combos, which are reset with their
    // combos below, and the filter boxes, which get their applied filter back.
    for (QLineEdit *e : findChildren<QLineEdit *>()) {
        if (e == txtFiltroCodigo || e == txtFiltroNombre || e->parent() == CmbInstitucion
            || e->parent() == CmbTelefonos)
            continue;
        e->clear();
    }
    for (QPlainTextEdit *t : {txtExterna, txtCuraciones, txtVacunas, txtUrgencias, txtEspecialistas})
        t->clear();
    for (QButtonGroup *g : {m_nivel, m_naturaleza, m_linea, m_lugar})
        limpiarGrupo(g);
    m_oferta->Limpiar();
    TxtSombraConsulta->hide();
    // The Tag property keeps the filter applied last. Text typed in the panel without pressing
    // Filtrar is dropped here, and the ConsultaIPS that CambiarEstado may run next reads the
    // applied one.
    txtFiltroCodigo->setText(txtFiltroCodigo->property("Tag").toString());
    txtFiltroNombre->setText(txtFiltroNombre->property("Tag").toString());
    PnlConsulta->hide();
    CmbVereda->setCurrentIndex(-1);
    CmbInstitucion->setCurrentIndex(-1);
    CmbInstitucion->setEditText(QString());
    CmbTipoInstitucion->setCurrentIndex(-1);
    CmbTelefonos->clear();
    // Entry 0 is reserved for this row: leerDatos reads numbers from entry 1 on, and
    // BtnEliminarTel_Click leaves entry 0 alone.
    CmbTelefonos->addItem(QStringLiteral("<Nuevo>"));
    for (QLabel *l : {lblservicio, lblcupdisponible, lblcupasignado, lblsoatdisponible, lblsoatasignado})
        l->clear();
    GrdServicios->setEnabled(false);
    TxtCamasN->setEnabled(false);
    LimpiandoForma = false;
    Registrando = false;
    CmbVereda->hide();
    BtnEliminar->setEnabled(false);
    m_cargando = false;
    estado(QStringLiteral("Listo "));
}

// ModoConsulta with EnConsulta is the municipality choice, ModoConsulta without it the institution
// choice, and ModoConsulta false is editing. Both query stages clear the form, so unsaved entries
// are gone after this call; editing keeps what cargarInstitucion has filled in. Each stage starts
// unmodified, so a caller that wants it marked must do so afterwards.
void FrmIPS::CambiarEstado()
{
    Sesion &s = *m_entorno.sesion;
    Deshabilitar(true);
    if (s.ModoConsulta) {
        LimpiarForma();
        if (!EnConsulta)
            ConsultaIPS();
    }
    TabIPS->setEnabled(!s.ModoConsulta);
    TabIPS->setCurrentIndex(0);
    TabCupsSoat->setCurrentIndex(0);
    BtnEliminar->setEnabled(false);
    if (s.ModoConsulta && EnConsulta) {
        CmbMunicipios->setEnabled(true);
        CmbInstitucion->setEnabled(false);
        CmbInstitucion->show();
        cmdBusqueda->setEnabled(false);
        cmdBusqueda->show();
        txtNombreInstitucion->hide();
        txtDireccion->clear();
        // The municipality choice starts without a filter. The Tag has to go too, or LimpiarForma
        // would bring the old filter back at the next stage.
        for (QLineEdit *f : {txtFiltroCodigo, txtFiltroNombre}) {
            f->clear();
            f->setProperty("Tag", QString());
        }
    } else if (s.ModoConsulta) {
        CmbMunicipios->setEnabled(false);
        CmbInstitucion->setEnabled(true);
        CmbInstitucion->show();
        cmdBusqueda->setEnabled(true);
        cmdBusqueda->show();
        txtNombreInstitucion->hide();
        txtDireccion->setEnabled(true);
    } else {
        CmbMunicipios->setEnabled(false);
        CmbInstitucion->setEnabled(false);
        CmbInstitucion->hide();
        cmdBusqueda->setEnabled(false);
        cmdBusqueda->hide();
        // leerDatos takes the name from this box and not from the chooser, so the text is copied
        // over; the copy is no edit.
        m_cargando = true;
        txtNombreInstitucion->setText(CmbInstitucion->currentText());
        m_cargando = false;
        txtNombreInstitucion->show();
        txtDireccion->setEnabled(true);
    }
    CmbMunicipios->show();
    s.DatosModificados = false;
}

// Fills the chooser and the hidden code list entry for entry with the institutions that match the
// municipality and filter. With no result or a failed read both lists are left empty, yet the
// window moves to the institution choice, where a name can be typed or Cancelar goes back. The
// window is disabled while the query runs.
void FrmIPS::ConsultaIPS()
{
    setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    estado(QStringLiteral("Cargando Instituciones..."));
    FiltroInstituciones f;
    f.municipio = CmbMunicipios->currentData().toLongLong();
    f.nombre = txtFiltroNombre->text();
    f.codigo = txtFiltroCodigo->text();
    CmbInstitucion->clear();
    cmbCodInst->clear();
    try {
        // The qualified name reaches the query function; unqualified, the call would find this
        // method.
        const ResultadoBusqueda r = instituciones::ConsultaIPS(m_db, f);
        if (r.filas.isEmpty()) {
            // Override cursors are stacked, so the restore before a message is paired with a new
            // set after it, and the restore at the end removes the last one.
            QApplication::restoreOverrideCursor();
            MensajesPrograma().mostrar(kTituloMensajes, kMsgSinInstituciones, Icono::Advertencia);
            QApplication::setOverrideCursor(Qt::WaitCursor);
        } else {
            CmbInstitucion->addItem(QString());
            cmbCodInst->addItem(QString());
            for (const InstitucionListada &i : r.filas) {
                CmbInstitucion->addItem(i.texto());
                cmbCodInst->addItem(i.codigo);
            }
            if (r.demasiadas) {
                QApplication::restoreOverrideCursor();
                MensajesPrograma().mostrar(kTituloDemasiadas, mensajeDemasiadas(), Icono::Informacion);
                QApplication::setOverrideCursor(Qt::WaitCursor);
            }
            cmdBusqueda->setEnabled(true);
        }
    } catch (const DbError &e) {
        // The list stays empty and the window usable.
        CmbInstitucion->clear();
        cmbCodInst->clear();
        MensajesPrograma().mostrar(kTituloIPS, e.mensaje(), Icono::Advertencia);
    }
    CmbInstitucion->setCurrentIndex(-1);
    CmbInstitucion->setEditText(QString());
    EnConsulta = false;
    QApplication::restoreOverrideCursor();
    estado(QStringLiteral(" Listo"));
    setEnabled(true);
}

// Aceptar while querying. The municipality stage moves on if an entry above 0 is chosen. At the
// institution stage the text decides: a listed entry is loaded, other text is offered as the name
// of a new institution, and blank text is refused.
void FrmIPS::Consultar()
{
    estado(QStringLiteral("Consultando Información... "));
    if (EnConsulta) {
        if (CmbMunicipios->currentIndex() > 0) {
            EnConsulta = false;
            CambiarEstado();
        } else {
            MensajesPrograma().mostrar(kTituloIPS,
                                       QStringLiteral("Debe Seleccionar un Municipio para Consultar sus Instituciones"),
                                       Icono::Critico);
            CmbMunicipios->setFocus();
        }
        finConsulta();
        return;
    }
    const QString texto = CmbInstitucion->currentText();
    int encontrada = -1;
    // Case is ignored because the chooser's validator capitalises what is typed, while listed
    // texts may hold small letters. Entry 0 is blank and skipped; among equal texts the first
    // wins.
    for (int i = 1; i < CmbInstitucion->count(); ++i)
        if (QString::compare(CmbInstitucion->itemText(i), texto, Qt::CaseInsensitive) == 0) {
            encontrada = i;
            break;
        }
    if (encontrada > 0) {
        CmbInstitucion->setCurrentIndex(encontrada);
        cargarInstitucion(encontrada);
        return;
    }
    if (!texto.trimmed().isEmpty()) {
        nuevaInstitucion(texto);
        return;
    }
    MensajesPrograma().mostrar(kTituloIPS, QStringLiteral("Debe seleccionar una institución para consultar"),
                               Icono::Critico);
    CmbInstitucion->setFocus();
    finConsulta();
}

// Leaves no service on show and nothing marked as edited. Setting ServicioActual directly emits no
// horarioCambiado, so mostrarHorario is called by hand to bring in the empty timetable and lock
// the procedure controls.
void FrmIPS::finConsulta()
{
    LstAsignadosServ->selectionModel()->clearSelection();
    m_oferta->ServicioActual = -1;
    mostrarHorario();
    m_entorno.sesion->DatosModificados = false;
    estado(QStringLiteral("Listo "));
}

// The record is read before the form is touched, so a failed read or a missing record leaves the
// institution choice as it was. Fields, phones and offer are filled under m_cargando. ModoConsulta
// must be false before CambiarEstado, which would otherwise clear what was just loaded.
void FrmIPS::cargarInstitucion(int posicion)
{
    const QString codigo = cmbCodInst->itemText(posicion);
    std::optional<DatosInstitucion> d;
    try {
        d = LeerInstitucion(m_db, codigo);
    } catch (const DbError &e) {
        MensajesPrograma().mostrar(kTituloIPS, e.mensaje(), Icono::Advertencia);
        estado(QStringLiteral("Listo "));
        return;
    }
    if (!d) {
        MensajesPrograma().mostrar(kTituloMensajes, QStringLiteral("No se encontró Información"), Icono::Advertencia);
        estado(QStringLiteral("Listo "));
        return;
    }
    m_cargando = true;
    mostrarDatos(*d);
    try {
        CargarTelefonos(CmbTelefonos, m_db, codigo);
    } catch (const DbError &) {
    }
    CargarOferta(m_db, codigo, *m_oferta);
    txtNit->setEnabled(true);
    txtCodVerif->setEnabled(true);
    m_cargando = false;
    m_entorno.sesion->ModoConsulta = false;
    // This call enables the procedure controls and disables the delete button, so the lines after
    // it correct both: finConsulta locks the procedures again because no service is shown yet.
    CambiarEstado();
    TxtCodigoI->setEnabled(false);
    BtnEliminar->setEnabled(true);
    finConsulta();
}

// Starts editing without CambiarEstado, so the controls needed are set here, on a form already
// blank. DatosModificados is raised at once so that Aceptar checks and saves instead of leaving,
// and Cancelar asks before the entries are lost.
void FrmIPS::nuevaInstitucion(const QString &nombre)
{
    const QString pregunta = QStringLiteral("Desea adicionar una nueva institución en el municipio de «")
                             + CmbMunicipios->currentText() + QStringLiteral("», llamada «") + nombre
                             + QStringLiteral("»?");
    if (!MensajesPrograma().preguntar(QStringLiteral("Creación de IPS"), pregunta, Icono::Pregunta, true)) {
        finConsulta();
        return;
    }
    CmbInstitucion->hide();
    // Index -1 also blanks the editable text, so the name is written back after it; nueva()
    // depends on that index.
    CmbInstitucion->setCurrentIndex(-1);
    CmbInstitucion->setEditText(nombre);
    m_cargando = true;
    txtNombreInstitucion->setText(nombre);
    m_cargando = false;
    txtNombreInstitucion->show();
    m_entorno.sesion->ModoConsulta = false;
    m_entorno.sesion->DatosModificados = true;
    TabIPS->setEnabled(true);
    TxtCodigoI->setEnabled(true);
    TxtCodigoI->setText(codigoMunicipio(CmbMunicipios->currentData().toLongLong()));
    txtNit->setEnabled(true);
    txtCodVerif->setEnabled(true);
    estado(QStringLiteral("Listo "));
}

// Call it with m_cargando raised, since the texts set here and OptLugar_Click would otherwise mark
// the record as edited.
void FrmIPS::mostrarDatos(const DatosInstitucion &d)
{
    TxtCodigoI->setText(d.codigo);
    txtDireccion->setText(d.direccion);
    txtGerente->setText(d.gerente);
    txtRadiofrecuencia->setText(d.radiofrecuencia);
    marcarOpcion(m_nivel, d.nivel);
    marcarOpcion(m_naturaleza, d.naturaleza);
    marcarOpcion(m_linea, d.linea);
    // tipo is a position in the combo. With three types the count is 4, so 3 shows the last one,
    // while 4 or a negative value shows none.
    CmbTipoInstitucion->setCurrentIndex(d.tipo >= 0 && d.tipo < CmbTipoInstitucion->count() ? d.tipo : -1);
    // Checking the button by code does not run its handler, so OptLugar_Click is called to fill
    // CmbVereda. The stored place can be looked up only after that; a code missing from the list
    // gives -1, no choice.
    marcarOpcion(m_lugar, d.tipoLugar);
    if (d.tipoLugar >= 1)
        OptLugar_Click(d.tipoLugar);
    if (d.lugar >= 0)
        CmbVereda->setCurrentIndex(CmbVereda->findData(d.lugar));
    txtCuraciones->setPlainText(d.curaciones);
    txtExterna->setPlainText(d.externa);
    txtVacunas->setPlainText(d.vacunas);
    txtUrgencias->setPlainText(d.urgencias);
    txtEspecialistas->setPlainText(d.especialistas);
    for (int i = 0; i < 7; ++i)
        txtRecurso[size_t(i)]->setText(d.recursos[size_t(i)]);
    txtNit->setText(d.nit);
    txtCodVerif->setText(d.codVerif);
}

DatosInstitucion FrmIPS::leerDatos() const
{
    DatosInstitucion d;
    // The code box counts for a new institution alone; a stored one keeps the code it was chosen
    // by.
    d.codigo = nueva() ? TxtCodigoI->text() : codigoSeleccionado();
    d.nombre = txtNombreInstitucion->text();
    d.municipio = CmbMunicipios->currentData().toLongLong();
    d.tipo = CmbTipoInstitucion->currentIndex();
    d.direccion = txtDireccion->text();
    d.gerente = txtGerente->text();
    d.radiofrecuencia = txtRadiofrecuencia->text();
    d.nivel = m_nivel->checkedId();
    d.naturaleza = m_naturaleza->checkedId();
    d.linea = m_linea->checkedId();
    for (int i = 0; i < 7; ++i)
        d.recursos[size_t(i)] = txtRecurso[size_t(i)]->text();
    d.externa = txtExterna->toPlainText();
    d.curaciones = txtCuraciones->toPlainText();
    d.vacunas = txtVacunas->toPlainText();
    d.urgencias = txtUrgencias->toPlainText();
    d.especialistas = txtEspecialistas->toPlainText();
    // checkedId() is -1 with no button chosen and becomes 0, the value for no place. The place
    // itself needs an index above 0, as entry 0 is blank.
    d.tipoLugar = qMax(0, m_lugar->checkedId());
    d.lugar = CmbVereda->currentIndex() > 0 ? CmbVereda->currentData().toLongLong() : -1;
    for (int i = 1; i < CmbTelefonos->count(); ++i)
        d.telefonos << CmbTelefonos->itemText(i);
    d.nit = txtNit->text();
    d.codVerif = txtCodVerif->text();
    return d;
}

// Has three meanings: while querying it moves the query on, with edits pending it checks and
// saves, and without edits it returns to the municipality choice and writes nothing.
void FrmIPS::BtnAceptar_Click()
{
    Sesion &s = *m_entorno.sesion;
    if (s.ModoConsulta) {
        Consultar();
        return;
    }
    if (s.DatosModificados) {
        EdicionGrillaGlobal().EditarCeldaGrilla(nullptr, nullptr);
        const ResultadoVerificacion r = CheckErrors(m_db, leerDatos(), nueva(), codigoSeleccionado(), *m_oferta,
                                                    MensajesPrograma());
        // CheckErrors has already told the operator why. foco is filled by the field rules, whose
        // controls are on page 0, so that page comes forward before the focus is set.
        if (!r.ok) {
            if (!r.foco.isEmpty()) {
                TabIPS->setCurrentIndex(0);
                if (QWidget *w = findChild<QWidget *>(r.foco))
                    w->setFocus();
            }
            return;
        }
        Registrar();
        return;
    }
    s.ModoConsulta = true;
    EnConsulta = true;
    CambiarEstado();
}

// Does no checking of its own, so CheckErrors must have passed. After a save the window returns to
// the institutions of the same municipality, and CambiarEstado queries them again under the
// applied filter.
void FrmIPS::Registrar()
{
    estado(QStringLiteral("Registrando información ... "));
    EdicionGrillaGlobal().EditarCeldaGrilla(nullptr, nullptr);
    // While this is raised, LstAsignadosServ_Click does not switch the shown service under the
    // running save.
    Registrando = true;
    const ResultadoGrabacion r = instituciones::Registrar(m_db, leerDatos(), nueva(), *m_oferta,
                                                          m_entorno.sesion->operador.codigo());
    Registrando = false;
    if (!r.ok) {
        // Nothing was written; the window keeps every entry for another try.
        MensajesPrograma().mostrar(kTituloIPS, r.mensaje, Icono::Advertencia);
        estado(QStringLiteral("Listo "));
        return;
    }
    m_entorno.sesion->ModoConsulta = true;
    EnConsulta = false;
    MensajesPrograma().mostrar(kTituloIPS, kMsgTransaccionCorrecta, Icono::Informacion);
    CambiarEstado();
    m_entorno.sesion->DatosModificados = false;
    estado(QStringLiteral("Listo "));
}

// Goes back one stage at a time: from editing to the institutions, from there to the municipality,
// and then it closes the window. A chosen but disabled municipality box is how the institution
// stage is recognised. Edits are given up only after a yes.
void FrmIPS::BtnCancelar_Click()
{
    Sesion &s = *m_entorno.sesion;
    if (s.ModoConsulta) {
        if (CmbMunicipios->currentIndex() > 0 && !CmbMunicipios->isEnabled()) {
            EnConsulta = true;
            CambiarEstado();
        } else {
            close();
        }
        return;
    }
    if (s.DatosModificados
        && !MensajesPrograma().preguntar(kTituloIPS, QStringLiteral("¿Desea perder los cambios realizados?"),
                                         Icono::Pregunta, false))
        return;
    s.ModoConsulta = true;
    EnConsulta = false;
    CambiarEstado();
}

// Ignoring the event keeps the window open with its entries, so the cell editor is released only
// once closing is settled.
void FrmIPS::closeEvent(QCloseEvent *e)
{
    if (m_entorno.sesion->DatosModificados
        && !MensajesPrograma().preguntar(kTituloIPS, QStringLiteral("¿Desea salir sin guardar los cambios realizados?"),
                                         Icono::Pregunta, false)) {
        e->ignore();
        return;
    }
    EdicionGrillaGlobal().Soltar();
    e->accept();
}

// A new institution has no selected code and ends at the first test. A contracted one is refused
// before the operator is asked. After the deletion the window goes back to the municipality choice
// with entry 0 selected.
void FrmIPS::BtnEliminar_Click()
{
    const QString codigo = codigoSeleccionado();
    if (codigo.isEmpty() || m_entorno.sesion->ModoConsulta)
        return;
    if (PuedeEliminarse(m_db, codigo) == Eliminable::Contratada) {
        MensajesPrograma().mostrar(kTituloMensajes, kMsgInstitucionContratada, Icono::Advertencia);
        return;
    }
    if (!MensajesPrograma().preguntar(kTituloIPS,
                                      QStringLiteral("Esta seguro de Eliminar la Institucion ")
                                          + CmbInstitucion->currentText() + u' ',
                                      Icono::Pregunta, false))
        return;
    const ResultadoEliminacion r = EliminarInstitucion(m_db, codigo);
    if (!r.ok) {
        MensajesPrograma().mostrar(kTituloMensajes, r.mensaje, Icono::Informacion);
        return;
    }
    m_entorno.sesion->ModoConsulta = true;
    EnConsulta = true;
    CambiarEstado();
    CmbMunicipios->setCurrentIndex(0);
    m_entorno.sesion->DatosModificados = false;
    estado(QStringLiteral("Listo "));
    MensajesPrograma().mostrar(kTituloIPS, kMsgTransaccionCorrecta, Icono::Informacion);
}

void FrmIPS::BtnReporte_Click()
{
    if (TxtCodigoI->text().isEmpty() || m_entorno.sesion->ModoConsulta) {
        MensajesPrograma().mostrar(kTituloMensajes, kMsgGrabarAntesDeImprimir, Icono::Critico);
        return;
    }
    reporte::ControlReportes &control = reportes();
    const QString error = ConsultarReporte(control, TxtCodigoI->text(), m_entorno.sesion->config.NombreEntidad);
    if (!error.isEmpty()) {
        MensajesPrograma().mostrar(kTituloIPS, error, Icono::Advertencia);
        return;
    }
    // A callback in the environment replaces the standard report window.
    if (m_entorno.mostrarReportes)
        m_entorno.mostrarReportes(control, this);
    else
        MostrarReportes(control, this);
    setEnabled(true);
}

void FrmIPS::cmdBusqueda_Click()
{
    TxtSombraConsulta->show();
    PnlConsulta->show();
    PnlConsulta->raise();
    txtFiltroNombre->setFocus();
}

// The filter is remembered before the query because LimpiarForma copies Tag back into the boxes at
// later stage changes; the filter thus still holds when a save returns to the list.
void FrmIPS::cmdFiltro_Click()
{
    TxtSombraConsulta->hide();
    PnlConsulta->hide();
    txtFiltroCodigo->setProperty("Tag", txtFiltroCodigo->text());
    txtFiltroNombre->setProperty("Tag", txtFiltroNombre->text());
    ConsultaIPS();
}

// An enabled code box means the institution is not stored yet. It may use General and Horarios,
// whose fields leerDatos collects; the other pages send the operator back, and that
// setCurrentIndex(0) runs this handler again, which shows txtCodVerif.
void FrmIPS::TabIPS_Click(int pestana)
{
    // The municipality box stands above the tabs: it names the record on
    // every one of them.
    if (pestana == 0) {
        txtCodVerif->show();
        return;
    }
    txtCodVerif->hide();
    if (!TxtCodigoI->isEnabled() || pestana == 1)
        return;
    MensajesPrograma().mostrar(kTituloIPS,
                               QStringLiteral("Para agregar información de servicios y camas primero debe registrar "
                                              "la información de la pestaña General y grabar."),
                               Icono::Advertencia);
    TabIPS->setCurrentIndex(0);
}

// SeleccionarServicio loads the procedures of the clicked service, and the timetable reaches the
// grid through horarioCambiado and mostrarHorario. The row serves as the position in the offer.
void FrmIPS::LstAsignadosServ_Click()
{
    EdicionGrillaGlobal().EditarCeldaGrilla(nullptr, nullptr);
    const int s = seleccion(LstAsignadosServ);
    if (!Registrando && !m_entorno.sesion->ModoConsulta)
        m_oferta->SeleccionarServicio(s);
    lblservicio->setText(s >= 0 ? m_oferta->LstAsignadosServ.at(s).texto : QString());
    habilitarProcedimientos();
}

// An available service has no procedures or timetable yet, so the offered one is taken off show
// first; the label then names the clicked service.
void FrmIPS::LstServicios_Click()
{
    EdicionGrillaGlobal().EditarCeldaGrilla(nullptr, nullptr);
    LstAsignadosServ->selectionModel()->clearSelection();
    m_oferta->SeleccionarServicio(-1);
    const int i = seleccion(LstServicios);
    lblservicio->setText(i >= 0 ? m_oferta->LstServicios.at(i).texto : QString());
    LstServicios->setToolTip(lblservicio->text());
    habilitarProcedimientos();
}

void FrmIPS::habilitarProcedimientos()
{
    // Procedures belong to a shown service; with none they would be lost.
    const bool conServicio = m_oferta->ServicioActual >= 0;
    for (QWidget *w : std::initializer_list<QWidget *>{lstCups, LstAsignadosCups, lstSoat, lstAsignadosSoat,
                                                       BtnAdicTodosC, BtnAdicC, BtnElimC, BtnElimTodosC})
        w->setEnabled(conServicio);
}

// The empty timetable stands in when no service is shown, so there are still columns to size.
// Widths are set after each change of model because the header builds its sections anew. The old
// timetable's cell edit must end before the model is swapped.
void FrmIPS::mostrarHorario()
{
    EdicionGrillaGlobal().EditarCeldaGrilla(nullptr, nullptr);
    HorarioServicio *h = m_oferta->horarioActual();
    GrdServicios->setModel(h ? static_cast<QAbstractItemModel *>(h) : m_horarioVacio.get());
    GrdServicios->setColumnWidth(0, Pixeles(680));
    for (int c = 1; c < 8; ++c)
        GrdServicios->setColumnWidth(c, Pixeles(925));
    AnchoParaTitulos(GrdServicios);
    GrdServicios->setEnabled(h != nullptr && !m_entorno.sesion->ModoConsulta);
    habilitarProcedimientos();
}

// Columns 1 to 7 open for editing; a click on column 0, or with no service shown, ends the edit
// instead. EditarCeldaGrilla receives the grid but no cell, so the clicked one is made current
// first. Opening a cell already counts as an edit.
void FrmIPS::GrdServicios_Click(const QModelIndex &celda)
{
    if (celda.column() >= 1 && celda.column() <= 7 && m_oferta->horarioActual()) {
        GrdServicios->setCurrentIndex(celda);
        EdicionGrillaGlobal().EditarCeldaGrilla(TxtCeldas, GrdServicios);
        marcar();
    } else {
        EdicionGrillaGlobal().EditarCeldaGrilla(nullptr, nullptr);
    }
}

// The editor leaves the cell first because a new resolution empties the timetable beneath it; the
// grid is refreshed through horarioCambiado.
void FrmIPS::Resolucion(const QString &codigo)
{
    EdicionGrillaGlobal().Soltar();
    TxtCeldas->hide();
    m_oferta->FijarResolucion(codigo);
}

// Places belong to a municipality, so choosing another drops the place list and the kind of place.
// Entry 0 does not count as a municipality here, nor in Consultar.
void FrmIPS::CmbMunicipios_Click()
{
    marcar();
    CmbVereda->clear();
    CmbVereda->hide();
    limpiarGrupo(m_lugar);
    frmLugar->setEnabled(CmbMunicipios->currentIndex() > 0);
}

// Kind 1 lists the places of type B, kind 2 those of type V, and kind 3 has no list and hides the
// box. The list is complete on return, which mostrarDatos needs for its lookup. The box stays
// disabled with no municipality chosen, no rows or a failed read.
void FrmIPS::OptLugar_Click(int tipo)
{
    marcar();
    CmbVereda->clear();
    if (tipo == 3) {
        CmbVereda->hide();
        return;
    }
    CmbVereda->setEnabled(false);
    CmbVereda->show();
    CmbVereda->addItem(QString(), qint64(-1));
    if (CmbMunicipios->currentIndex() < 0)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        SqlQuery q(m_db,
                   QStringLiteral("SELECT Cod_Vereda, Vereda_Nombre FROM Vereda WHERE Cod_Municipio = ? "
                                  "AND Vereda_Tipo = ? ORDER BY Vereda_Nombre"),
                   "barrios y veredas");
        q.bind(codigoMunicipio(CmbMunicipios->currentData().toLongLong()))
            .bind(tipo == 1 ? QStringLiteral("B") : QStringLiteral("V"))
            .exec();
        bool filas = false;
        while (q.next()) {
            CmbVereda->addItem(q.value(1).toString(), valorNumerico(q.value(0).toString()));
            filas = true;
        }
        CmbVereda->setEnabled(filas);
    } catch (const DbError &) {
        // The list keeps only its empty entry.
        CmbVereda->clear();
        CmbVereda->addItem(QString(), qint64(-1));
    }
    // Adding to an empty combo makes entry 0 current; this returns it to no choice.
    CmbVereda->setCurrentIndex(-1);
    QApplication::restoreOverrideCursor();
}

void FrmIPS::CmbTelefonos_LostFocus()
{
    // A number typed over an entry is added, repeated or not; an entry only
    // chosen is not.
    const QString t = CmbTelefonos->currentText();
    // Typing over a chosen entry leaves the index on it but changes the text, which tells a typed
    // number from a chosen one. "<Nuevo>" itself, with index 0 and equal text, adds nothing.
    const int i = CmbTelefonos->currentIndex();
    if (t.isEmpty() || (i >= 0 && CmbTelefonos->itemText(i) == t))
        return;
    CmbTelefonos->addItem(t);
    CmbTelefonos->setCurrentIndex(0);
    // Choosing entry 0 writes "<Nuevo>" into the editor, so the text is emptied afterwards.
    CmbTelefonos->setEditText(QString());
    marcar();
}

void FrmIPS::BtnEliminarTel_Click()
{
    const int i = CmbTelefonos->currentIndex();
    if (i <= 0)
        return;
    if (!MensajesPrograma().preguntar(kTituloIPS,
                                      QStringLiteral("¿Desea eliminar de la lista el teléfono «")
                                          + CmbTelefonos->itemText(i) + QStringLiteral("»?"),
                                      Icono::Pregunta, false))
        return;
    CmbTelefonos->removeItem(i);
    CmbTelefonos->setCurrentIndex(-1);
    marcar();
}

// Selects the row in both parallel bed lists and shows its count. A row outside the list, such as
// the -1 passed after a removal, empties and locks the box, so no count is typed without a
// service.
void FrmIPS::LstServicioCamaP_Click(int fila)
{
    if (fila < 0 || fila >= m_oferta->LstServicioCamaP.size()) {
        TxtCamasN->setEnabled(false);
        TxtCamasN->clear();
        return;
    }
    seleccionar(LstServicioCamaP, fila);
    seleccionar(LstServicioCamaN, fila);
    TxtCamasN->setEnabled(true);
    const QString n = m_oferta->LstServicioCamaN.at(fila).texto;
    if (TxtCamasN->text() != n)
        marcar();
    TxtCamasN->setText(n);
}

// Each keystroke goes straight to the offer, so a count is up to date without leaving the box.
void FrmIPS::TxtCamasN_Change()
{
    if (LimpiandoForma)
        return;
    const int fila = seleccion(LstServicioCamaP);
    if (fila < 0)
        MensajesPrograma().mostrar(kTituloIPS, QStringLiteral("Debe seleccionar uno de los servicios prestados"),
                                   Icono::Advertencia);
    else
        m_oferta->FijarCamas(fila, TxtCamasN->text());
    marcar();
}

// Enter in the municipality box is the one event consumed here; the others go on to
// QDialog::eventFilter, so the controls keep their normal behaviour.
bool FrmIPS::eventFilter(QObject *o, QEvent *e)
{
    // Moving between the box and its inner editor also raises FocusOut, so the number is added
    // only when the focus has gone elsewhere.
    if (e->type() == QEvent::FocusOut && (o == CmbTelefonos || o == CmbTelefonos->lineEdit())) {
        if (!CmbTelefonos->isAncestorOf(QApplication::focusWidget()))
            CmbTelefonos_LostFocus();
    } else if (e->type() == QEvent::FocusIn && o == CmbMunicipios && !CatalogosCargados) {
        // Raised before the reads, so a failure is told once and not at each return to the box. If
        // the services fail, the medicines are not read in this pass.
        CatalogosCargados = true;
        try {
            m_oferta->CargarLstServicios();
            m_oferta->CargarLstMedicamentos();
        } catch (const DbError &err) {
            MensajesPrograma().mostrar(kTituloIPS, err.mensaje(), Icono::Advertencia);
        }
    } else if (e->type() == QEvent::FocusIn && (o == LstServicioCama || o == TxtCamasN || o == BtnAdicTodoCama)) {
        TabIPS->setCurrentIndex(4);
    } else if (e->type() == QEvent::KeyPress && o == CmbMunicipios) {
        const int tecla = static_cast<QKeyEvent *>(e)->key();
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            BtnAceptar_Click();
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

} // namespace norvane::ui
