/*
 * Lets the operator choose what a RIPS export covers, then hands those choices to ExportacionRips
 * as one parameter object. The constructor builds the controls, connects them, and then fills the
 * lists from the database. Lists are tied to their meaning by position or item data, so row order
 * matters throughout. Accepting runs the checks in sequence, and the first one that stops leaves
 * the dialog open with the choices still in place. Once the export has run, the dialog closes and
 * the caller can read the stored result.
 */
#include "export/ui/FrmExportaRIPS.h"

#include "common/Sesion.h"
#include "common/Twips.h"
#include "common/Utilidades.h"
#include "db/DbError.h"
#include "db/ListaMunicipios.h"
#include "db/SqlQuery.h"
#include "ui/CajaFecha.h"
#include "ui/DialogoComun.h"
#include "ui/Formularios.h"
#include "ui/Logo.h"
#include "ui/UtilidadesUi.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace norvane::ui {

namespace {

// Row order is part of the contract: BtnAceptar_Click copies row i of the list to bit i of the
// selection and back. Moving a text here without moving its bit would export a different file from
// the one shown.
const char16_t *const kArchivos[kNumItems] = {
    u"Archivo de control",
    u"Valores totales por concepto",
    u"Usuarios de los servicios de salud",
    u"Consulta",
    u"Procedimientos",
    u"Prestación individual de servicios de urgencia con observación",
    u"Hospitalización",
    u"Recién nacidos",
    u"Medicamentos",
    u"Transacciones de servicios facturados",
    u"Descripción agrupada de los servicios de salud prestados",
    u"Otros servicios",
};

// The position is the OrigenExportacion value, because origen() casts the index of the checked
// button straight to that type.
const char16_t *const kOrigenes[4] = {
    u"Rips (Estructura de Asegurador) - Generales ",
    u"Rips para el Ministerio (Estructura de Asegurador) - Contratado",
    u"Rips (Estructura de Prestador) - Contratado",
    u"Rips para la TARN (Estructura de Prestador) - General y Contratado",
};

// CargaUsuario stores position plus one as item data, so Contributivo is 1 and Desplazado is 6;
// reordering the texts changes the number sent to the export.
const char16_t *const kTiposUsuario[6] = {u"Contributivo", u"Subsidiado", u"Vinculado",
                                          u"Particular",   u"Otro",       u"Desplazado"};

// Returns the widget with its own type, so creation and naming fit in one expression. The names
// matter at run time: resolverTexto passes a combo's object name on so that the field can be
// focused.
template <typename W>
W *nombrado(W *w, const QString &nombre)
{
    w->setObjectName(nombre);
    return w;
}

// Adding the control to this box's layout makes the box its parent, replacing the dialog that it
// was created with.
QWidget *conTitulo(const QString &titulo, QWidget *control, QWidget *padre)
{
    auto *caja = new QWidget(padre);
    auto *v = new QVBoxLayout(caja);
    v->setContentsMargins(0, 0, 0, 0);
    v->addWidget(new QLabel(titulo, caja));
    v->addWidget(control);
    return caja;
}

} // namespace

FrmExportaRIPS::FrmExportaRIPS(const Database &db, MonitorProceso &monitor, const Sesion &sesion,
                               std::function<void(const QString &)> estado, QWidget *parent)
    : QDialog(parent, dialogoFijo()), m_db(db), m_sesion(sesion), m_estado(std::move(estado)),
      m_hoy([] { return QDate::currentDate(); })
{
    setObjectName(QStringLiteral("frmExportaRIPS"));
    setWindowTitle(kCaptionExportacion);
    setModal(true);

    // The export asks for its output file through this callback, which shows the dialog with this
    // window as parent. Capturing this is sound because the window owns the export object.
    m_exportacion = std::make_unique<ExportacionRips>(
        db, monitor, MensajesPrograma(),
        [this](const PeticionGuardar &p) { return DialogoComun::instancia().guardar(p, this); });
    m_exportacion->alTomarPantalla([this] { hide(); });

    ImgLogoApp = nombrado(new QLabel(this), QStringLiteral("ImgLogoApp"));
    lstArchivos = nombrado(new QListWidget(this), QStringLiteral("lstArchivos"));
    lstArchivos->setSelectionMode(QAbstractItemView::MultiSelection);
    for (const char16_t *a : kArchivos)
        lstArchivos->addItem(QString::fromUtf16(a));
    lstArchivos->setMinimumSize(Pixeles(5200), Pixeles(3000));

    dtpInicio = nombrado(new norvane::ui::CajaFecha(this), QStringLiteral("dtpInicio"));
    dtpFin = nombrado(new norvane::ui::CajaFecha(this), QStringLiteral("dtpFin"));
    for (QDateEdit *d : {dtpInicio, dtpFin}) {
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    }
    cmbMunicipio = nombrado(new QComboBox(this), QStringLiteral("cmbMunicipio"));
    // Typing is allowed for finding an entry, but NoInsert keeps typed text out of the list. The
    // text may therefore match no entry, which is why resolverTexto runs before the data is read.
    cmbMunicipio->setEditable(true);
    cmbMunicipio->setInsertPolicy(QComboBox::NoInsert);
    cmbInstitucion = nombrado(new QComboBox(this), QStringLiteral("cmbInstitucion"));
    cmbCodInstitucion = nombrado(new QComboBox(this), QStringLiteral("cmbCodInstitucion"));
    // Never shown: row i holds the code of the institution named in row i of cmbInstitucion, so
    // both lists must be filled and cleared together.
    cmbCodInstitucion->hide();
    cmbUsuario = nombrado(new QComboBox(this), QStringLiteral("cmbUsuario"));
    cmbUsuario->setEditable(true);
    cmbUsuario->setInsertPolicy(QComboBox::NoInsert);
    chkDigitosInstitucion = nombrado(new QCheckBox(QStringLiteral("Código de Institución a 12 Dígitos"), this),
                                     QStringLiteral("chkDigitosInstitucion"));

    auto *marco = nombrado(new QGroupBox(QStringLiteral(" Origen de Información y Estructura de Salida "), this),
                           QStringLiteral("Frame1"));
    auto *vo = new QVBoxLayout(marco);
    auto *grupo = new QButtonGroup(this);
    // No button is checked here, so origen() has no value until the operator picks one.
    for (int i = 0; i < 4; ++i) {
        optTipoRips[i] = nombrado(new QRadioButton(QString::fromUtf16(kOrigenes[i]), marco),
                                  QStringLiteral("optTipoRips_%1").arg(i));
        grupo->addButton(optTipoRips[i], i);
        vo->addWidget(optTipoRips[i]);
    }
    BtnAceptar = nombrado(new QPushButton(QStringLiteral("&Aceptar"), this), QStringLiteral("BtnAceptar"));
    BtnAceptar->setDefault(true);
    BtnCancelar = nombrado(new QPushButton(QStringLiteral("&Cancelar"), this), QStringLiteral("BtnCancelar"));

    auto *g = new QGridLayout(this);
    g->addWidget(ImgLogoApp, 0, 0, 2, 1, Qt::AlignTop);
    g->addWidget(conTitulo(QStringLiteral("Tipo de RIPS"), lstArchivos, this), 0, 1, 1, 2);
    auto *fechas = new QHBoxLayout;
    fechas->addWidget(conTitulo(QStringLiteral("Fecha Inicial"), dtpInicio, this));
    fechas->addWidget(conTitulo(QStringLiteral("Fecha Final"), dtpFin, this));
    g->addLayout(fechas, 1, 1, 1, 2);
    g->addWidget(conTitulo(QStringLiteral("Municipio"), cmbMunicipio, this), 2, 1, 1, 2);
    g->addWidget(conTitulo(QStringLiteral("Institución"), cmbInstitucion, this), 3, 1, 1, 2);
    g->addWidget(conTitulo(QStringLiteral("Tipo de Usuario"), cmbUsuario, this), 4, 1);
    g->addWidget(chkDigitosInstitucion, 4, 2, Qt::AlignBottom);
    g->addWidget(marco, 5, 1, 1, 2);
    auto *botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(BtnAceptar);
    botones->addWidget(BtnCancelar);
    g->addLayout(botones, 6, 1, 1, 2);

    connect(BtnAceptar, &QPushButton::clicked, this, &FrmExportaRIPS::BtnAceptar_Click);
    connect(BtnCancelar, &QPushButton::clicked, this, &FrmExportaRIPS::BtnCancelar_Click);
    // A municipality and an institution are never chosen together.
    connect(cmbInstitucion, &QComboBox::currentIndexChanged, this, [this](int i) {
        // Row 0 means all, and the test for it stops the two handlers from chasing each other.
        // Choosing institution 3 sets the municipality to row 0, whose own handler then sees 0 and
        // leaves institution 3 alone.
        if (i != 0)
            cmbMunicipio->setCurrentIndex(0);
    });
    connect(cmbMunicipio, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (i != 0)
            cmbInstitucion->setCurrentIndex(0);
    });
    connect(cmbMunicipio, &QComboBox::editTextChanged, this, [this] {
        // Typing alters the text without moving the index, so the index handler alone would miss
        // it. As soon as the text differs from the current entry, the institution goes back to
        // all.
        if (cmbMunicipio->currentIndex() < 0 || cmbMunicipio->currentText() != cmbMunicipio->itemText(cmbMunicipio->currentIndex()))
            cmbInstitucion->setCurrentIndex(0);
    });

    // Opening.
    ImgLogoApp->setPixmap(logoEntidad(sesion.config.LogoEntidad, Pixeles(1000)));
    CargaInstituciones();
    CargaMunicipios();
    CargaUsuario();
    // The fourth origin is open to installations whose municipality code begins with 05: "05001"
    // enables it, "11001" leaves it greyed out.
    optTipoRips[3]->setEnabled(sesion.config.MunicipioUso.left(2) == u"05");
    // These dates are taken during construction, before fijarReloj can be called. A clock set
    // later changes the run date passed to the export, not the period shown here.
    dtpInicio->setDate(m_hoy());
    dtpFin->setDate(m_hoy());
    chkDigitosInstitucion->setChecked(true);
    m_exportacion->IniciaVentanas();
}

FrmExportaRIPS::~FrmExportaRIPS() = default;

// Must be paired with listo(): override cursors stack, so a missing restore would leave the
// hourglass on. The loaders catch DbError between the two calls so that a failed query still
// reaches listo().
void FrmExportaRIPS::cargando(const QString &texto, QComboBox *combo)
{
    if (m_estado)
        m_estado(texto);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    combo->setEnabled(false);
    combo->clear();
}

void FrmExportaRIPS::listo(QComboBox *combo)
{
    combo->setEnabled(true);
    if (m_estado)
        m_estado(QStringLiteral("Listo"));
    QApplication::restoreOverrideCursor();
    // Relies on row 0 existing. The loaders add their "all" entry before filling in the rest, so
    // there is something to select even when the query fails.
    combo->setCurrentIndex(0);
}

void FrmExportaRIPS::CargaInstituciones()
{
    cargando(QStringLiteral("Cargando Instituciones..."), cmbInstitucion);
    cmbCodInstitucion->clear();
    cmbInstitucion->addItem(QStringLiteral("(Todas)"));
    // An empty code pairs with "(Todas)"; without it each code would sit one row above its name.
    cmbCodInstitucion->addItem(QString());
    try {
        SqlQuery q(m_db, QStringLiteral("SELECT Nombre_Institucion, Cod_Institucion FROM Institucion "
                                        "ORDER BY Nombre_Institucion"),
                   "instituciones");
        q.exec();
        LlenadoCombo nombres;
        LlenadoCombo codigos;
        nombres.IniciarLlenadoCombo(cmbInstitucion);
        codigos.IniciarLlenadoCombo(cmbCodInstitucion);
        // Name and code are added in the same pass, which keeps the two lists in step.
        while (q.next()) {
            nombres.AgregarItemCombo(q.value(0).toString());
            codigos.AgregarItemCombo(q.value(1).toString());
        }
        nombres.TerminarLlenadoCombo();
        codigos.TerminarLlenadoCombo();
    } catch (const DbError &e) {
        MensajesPrograma().mostrar(kCaptionExportacion, e.mensaje(), Icono::Critico);
    }
    listo(cmbInstitucion);
    // The hidden list is read by the row number of the visible one, so it needs no selection of
    // its own.
    cmbCodInstitucion->setCurrentIndex(-1);
}

void FrmExportaRIPS::CargaMunicipios()
{
    cargando(QStringLiteral("Cargando Municipios..."), cmbMunicipio);
    cmbMunicipio->addItem(QStringLiteral("(Todos)"));
    cmbMunicipio->addItem(QString(), 0);
    try {
        LlenadoCombo llenado;
        llenado.IniciarLlenadoCombo(cmbMunicipio);
        for (const MunicipioEnLista &m : LeerMunicipios(m_db)) {
            bool ok = false;
            // The number becomes the item data, so "05001" is kept as 5001 and loses its leading
            // zero. Codes that are not numeric, do not fit an int or are not positive are left out
            // of the list.
            const int codigo = m.codigo.trimmed().toInt(&ok);
            if (ok && codigo > 0)
                llenado.AgregarItemCombo(m.texto, codigo);
        }
        llenado.TerminarLlenadoCombo();
    } catch (const DbError &e) {
        MensajesPrograma().mostrar(kCaptionExportacion, e.mensaje(), Icono::Critico);
    }
    listo(cmbMunicipio);
}

void FrmExportaRIPS::CargaUsuario()
{
    cargando(QStringLiteral("Cargando Usuario..."), cmbUsuario);
    cmbUsuario->addItem(QStringLiteral("(Todas)"));
    for (int i = 0; i < 6; ++i)
        cmbUsuario->addItem(QString::fromUtf16(kTiposUsuario[i]), i + 1);
    listo(cmbUsuario);
}

std::optional<OrigenExportacion> FrmExportaRIPS::origen() const
{
    for (int i = 0; i < 4; ++i)
        if (optTipoRips[i]->isChecked())
            return OrigenExportacion(i);
    return std::nullopt;
}

// Accepts text equal to the current entry at once. Otherwise it trims the text, ignores case and
// selects the first entry that matches: " particular " selects row 4 of the user types. Selecting
// matters as much as the answer, because the caller reads the index and item data afterwards. With
// no match it warns, focuses the field and returns false.
bool FrmExportaRIPS::resolverTexto(QComboBox *combo, const QString &mensaje)
{
    const QString texto = combo->currentText();
    if (combo->currentIndex() >= 0 && combo->itemText(combo->currentIndex()) == texto)
        return true;
    for (int i = 0; i < combo->count(); ++i) {
        if (combo->itemText(i).compare(texto.trimmed(), Qt::CaseInsensitive) == 0) {
            combo->setCurrentIndex(i);
            return true;
        }
    }
    MostrarYEnfocar(this, Mensaje{Icono::Advertencia, kCaptionExportacion, mensaje}, combo->objectName());
    return false;
}

void FrmExportaRIPS::BtnAceptar_Click()
{
    if (FechaPorCorregir(this))
        return;
    SeleccionArchivos seleccion;
    for (int i = 0; i < kNumItems; ++i)
        seleccion.set(i, lstArchivos->item(i)->isSelected());
    // The check returns its own version of the selection, along with messages and a stop flag.
    // That version is written back to the list before the flag is tested, so the operator sees the
    // resulting choice even when the run stops.
    const ChequeoSeleccion chequeo = RevisarSeleccion(origen(), seleccion);
    for (const Mensaje &m : chequeo.mensajes)
        Mostrar(m);
    for (int i = 0; i < kNumItems; ++i)
        lstArchivos->item(i)->setSelected(chequeo.seleccion.test(i));
    if (chequeo.detener)
        return;
    // Municipality comes first, and a failure there skips the user type, so one warning appears at
    // a time. Resolving a municipality to a row other than 0 also sets the institution back to
    // all, so this must precede the reading of both.
    if (!resolverTexto(cmbMunicipio, QStringLiteral("El municipio escrito no se encuentra en la lista.")) ||
        !resolverTexto(cmbUsuario, QStringLiteral("El tipo de usuario escrito no se encuentra en la lista.")))
        return;

    ParametrosExportacion p;
    p.seleccion = chequeo.seleccion;
    p.hoy = m_hoy();
    p.carpetaPrograma = m_sesion.config.directorioDatos();
    CriteriosExportacion &c = p.criterios;
    // Needs a checked origin; the same optional went to RevisarSeleccion, whose stop flag has been
    // obeyed by now.
    c.origen = *origen();
    c.fechaInicio = dtpInicio->date();
    c.fechaFin = dtpFin->date();
    // Row 0 of these three lists means no restriction, so the matching criterion is left as it was
    // initialised.
    if (cmbMunicipio->currentIndex() > 0)
        c.codMunicipio = cmbMunicipio->currentData().toInt();
    // The visible row number picks the code from the hidden list.
    if (cmbInstitucion->currentIndex() > 0)
        c.codInstitucion = cmbCodInstitucion->itemText(cmbInstitucion->currentIndex());
    if (cmbUsuario->currentIndex() > 0)
        c.tipoUsuario = cmbUsuario->currentData().toInt();
    c.digitosInstitucion = chkDigitosInstitucion->isChecked() ? 12 : 10;
    c.codEntidad = m_sesion.config.CodEntidad.trimmed();

    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_resultado = m_exportacion->ejecutar(p);
    QApplication::restoreOverrideCursor();
    // Closes as accepted whatever the outcome of the run; the caller learns that from resultado().
    accept();
}

void FrmExportaRIPS::BtnCancelar_Click()
{
    reject();
}

} // namespace norvane::ui
