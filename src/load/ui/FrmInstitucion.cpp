/*
 * Two dialogs of the affiliation loads: one asks which entity sent the file, the other shows the
 * statistics of a load. The first fills its combo box from the database while it is being
 * constructed, then turns the chosen row into a code when the operator accepts by button or by
 * Enter. The second builds a grid of labels that start at neutral values, and LimpiarCampos() puts
 * those values back. The two classes share no state, only the label helper and the caption tables
 * of this unit.
 */
#include "load/ui/FrmInstitucion.h"

#include "ui/Formularios.h"
#include "ui/Logo.h"
#include "common/Twips.h"
#include "common/Utilidades.h"
#include "db/DbError.h"
#include "db/SqlQuery.h"
#include "load/ui/Controles.h"

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace norvane::ui {

namespace {


// Builds a read-only value box: sunken frame, right aligned for figures, at least 1100 twips wide.
// The parent widget owns the label.
QLabel *cifra(const QString &nombre, const QString &texto, QWidget *padre)
{
    auto *l = new QLabel(texto, padre);
    l->setObjectName(nombre);
    l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    l->setMinimumWidth(Pixeles(1100));
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}

// The novelty captions of the design (contributors and beneficiaries) and
// those of the EPS novelty file.
const char16_t *const kNovedades[16] = {
    u"Cambio de Identificación", u"Cambio de Municipio",     u"Cambio de Zona",
    u"Cambio Tipo de Afiliado",  u"Cambio Tipo Cotizante",   u"Discapacidad",
    u"Traslado de EPS",          u"Traslado de ARS",         u"Retiro por Muerte",
    u"Reingreso",                u"Dependiente",             u"Estudiante Dependiente",
    u"Incapacidad Permanente",   u"Suspensión",              u"Retiros",
    u"Nacimientos"};
// Runs parallel to kNovedades: entry i of either table captions the counter txtNovedad[i], so both
// need 16 entries in matching positions. Index 14, for example, reads "Retiros" in the first table
// and "Desafiliación" here.
const char16_t *const kNovedadesEps[16] = {
    u"Cambio de Documento",      u"Cambio de Municipio",      u"Cambio de Zona",
    u"Cambio Tipo de Afiliado",  u"Cambio Tipo Cotizante",    u"Discapacidad",
    u"Traslado de EPS",          u"Traslado a Régimen Subsidiado", u"Retiro por Muerte",
    u"Reingreso Antes de 6 Meses", u"Dependiente",            u"Estudiante Dependiente",
    u"Incapacidad Permanente",   u"Suspension",               u"Desafiliación",
    u"Retiro por Doble Afiliación"};

} // namespace

FrmInstitucion::FrmInstitucion(const Database &db, int tipoCargue, const QString &rutaLogo,
                               std::function<void(const QString &)> estado, QWidget *parent)
    : QDialog(parent, dialogoFijo()), m_tipoCargue(tipoCargue), m_estado(std::move(estado))
{
    setObjectName(QStringLiteral("FrmInstitucion"));
    setWindowTitle(QStringLiteral("Selección de Institución"));
    setModal(true);

    ImgLogoApp = new QLabel(this);
    ImgLogoApp->setObjectName(QStringLiteral("ImgLogoApp"));
    ImgLogoApp->setPixmap(logoEntidad(rutaLogo, Pixeles(1000)));
    Label1 = new QLabel(QStringLiteral("Seleccione el nombre de la ARS/EPS que envía el archivo de afiliaciones"),
                        this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    CmbInst = new QComboBox(this);
    CmbInst->setObjectName(QStringLiteral("CmbInst"));
    CmbInst->setMinimumWidth(Pixeles(5000));
    // The dialog watches the combo's key presses so that Enter accepts the choice; see
    // eventFilter().
    CmbInst->installEventFilter(this);
    CmdAceptar = CrearBoton(QStringLiteral("Aceptar"), "CmdAceptar", this, 1300);
    CmdCancelar = CrearBoton(QStringLiteral("Cancelar"), "CmdCancelar", this, 1300);

    auto *g = new QGridLayout(this);
    g->addWidget(ImgLogoApp, 0, 0, 2, 1, Qt::AlignTop);
    g->addWidget(Label1, 0, 1, 1, 2);
    g->addWidget(CmbInst, 1, 1, 1, 2);
    auto *b = new QHBoxLayout;
    b->addStretch(1);
    b->addWidget(CmdAceptar);
    b->addWidget(CmdCancelar);
    g->addLayout(b, 2, 0, 1, 3);

    connect(CmdAceptar, &QPushButton::clicked, this, &FrmInstitucion::CmdAceptar_Click);
    connect(CmdCancelar, &QPushButton::clicked, this, &FrmInstitucion::CmdCancelar_Click);
    // Comes last because it fills and enables CmbInst, which must exist by then. A database error
    // is reported inside, so the window still opens.
    cargarEntidades(db);
}

// Loads the entity names with their codes as item data. On a DbError the operator gets the message
// and the list keeps the blank row plus whatever rows were read before the failure.
void FrmInstitucion::cargarEntidades(const Database &db)
{
    if (m_estado)
        m_estado(QStringLiteral("Cargando EPS..."));
    QApplication::setOverrideCursor(Qt::WaitCursor);
    CmbInst->setEnabled(false);
    CmbInst->clear();
    // The blank row at index 0 stands for "no choice"; CmdAceptar_Click() relies on real entities
    // starting at index 1.
    CmbInst->addItem(QString(), QString());
    try {
        SqlQuery q(db, QStringLiteral("SELECT Nombre_EAS, Cod_EAS FROM Administradoras_Salud ORDER BY Nombre_EAS"),
                   "administradoras");
        q.exec();
        while (q.next())
            CmbInst->addItem(q.value(0).toString(), q.value(1).toString());
    } catch (const DbError &e) {
        // Override cursors form a stack. The wait cursor is popped so that the message appears
        // with the normal one, then pushed again so that the single restore at the end of the
        // method still has its match.
        QApplication::restoreOverrideCursor();
        ManejarError(e.codigoNativo().toLongLong(), e.mensaje());
        QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    CmbInst->setEnabled(true);
    if (m_estado)
        m_estado(QStringLiteral("Listo"));
    QApplication::restoreOverrideCursor();
}

// Handles Return and the keypad's Enter on the combo as a click on "Aceptar"; other events follow
// the normal path.
bool FrmInstitucion::eventFilter(QObject *o, QEvent *e)
{
    if (o == CmbInst && e->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent *>(e)->key();
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            CmdAceptar_Click();
            // Consumes the key. Otherwise it could travel on to the dialog, where Enter presses
            // the default button, and the choice would be handled twice.
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

void FrmInstitucion::CmdAceptar_Click()
{
    // Index 0 is the blank row and -1 means no current row; both give an empty code.
    m_codigo = CmbInst->currentIndex() > 0 ? CmbInst->currentData().toString() : QString();
    // Load kinds 49 and 51 may go on without an entity. With the blank row chosen, kind 49 accepts
    // with an empty code, while kind 12 gets the warning and the dialog stays open. The test looks
    // at the code, so a listed entity whose code is blank also counts as no choice.
    if (m_codigo.isEmpty() && m_tipoCargue != 49 && m_tipoCargue != 51) {
        MensajesPrograma().mostrar(windowTitle(),
                                   QStringLiteral("Debe seleccionar en la lista el nombre de la institución que "
                                                  "envía el archivo a importar"),
                                   InterfazMensajes::Icono::Advertencia);
        return;
    }
    accept();
}

void FrmInstitucion::CmdCancelar_Click()
{
    reject();
}

FrmImportacion::FrmImportacion(QWidget *parent) : QDialog(parent, dialogoFijo())
{
    setObjectName(QStringLiteral("FrmImportacion"));
    setWindowTitle(QStringLiteral("Estadístico de Cargue de Novedades"));
    setModal(true);

    auto *g = new QGridLayout(this);
    LblMunicipio = new QLabel(QStringLiteral("Municipio Origen"), this);
    LblMunicipio->setObjectName(QStringLiteral("LblMunicipio"));
    LblARSEPS = new QLabel(QStringLiteral("ARS que Reporta"), this);
    LblARSEPS->setObjectName(QStringLiteral("LblARSEPS"));
    TxtMunicipio = cifra(QStringLiteral("TxtMunicipio"), QStringLiteral("Desconocido"), this);
    TxtARS = cifra(QStringLiteral("TxtARS"), QStringLiteral("Desconocido"), this);
    // These two hold names instead of figures, so the right alignment set by cifra() is replaced.
    for (QLabel *l : {TxtMunicipio, TxtARS})
        l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    g->addWidget(LblMunicipio, 0, 0);
    g->addWidget(TxtMunicipio, 0, 1, 1, 3);
    g->addWidget(LblARSEPS, 1, 0);
    g->addWidget(TxtARS, 1, 1, 1, 3);

    txtLeidos = cifra(QStringLiteral("txtLeidos"), QStringLiteral("0"), this);
    txtRechazados = cifra(QStringLiteral("txtRechazados"), QStringLiteral("0"), this);
    txtInsertados = cifra(QStringLiteral("txtInsertados"), QStringLiteral("0"), this);
    g->addWidget(new QLabel(QStringLiteral("Registros Leídos"), this), 2, 0);
    g->addWidget(txtLeidos, 2, 1);
    g->addWidget(new QLabel(QStringLiteral("Registros Rechazados"), this), 3, 0);
    g->addWidget(txtRechazados, 3, 1);
    g->addWidget(new QLabel(QStringLiteral("Registros Insertados"), this), 4, 0);
    g->addWidget(txtInsertados, 4, 1);

    // Lays the 16 counters out in two blocks of eight rows, starting at grid row 5. Caption and
    // value take columns 0 and 1 in the first block, 2 and 3 in the second: i = 3 lands on row 8,
    // columns 0 and 1; i = 11 on row 8, columns 2 and 3. The last row used is 12, which leaves row
    // 13 for the button.
    for (int i = 0; i < 16; ++i) {
        auto *l = new QLabel(QString::fromUtf16(kNovedades[i]), this);
        l->setObjectName(QStringLiteral("LblNovedad_") + QString::number(i));
        auto *t = cifra(QStringLiteral("txtNovedad_") + QString::number(i), QStringLiteral("0"), this);
        LblNovedad << l;
        txtNovedad << t;
        g->addWidget(l, 5 + i % 8, (i / 8) * 2);
        g->addWidget(t, 5 + i % 8, (i / 8) * 2 + 1);
    }
    BtnAceptar = new QPushButton(QStringLiteral("&Aceptar"), this);
    BtnAceptar->setObjectName(QStringLiteral("BtnAceptar"));
    g->addWidget(BtnAceptar, 13, 3);
    // Hiding keeps the object and the texts of its labels, so the same window can be shown again.
    connect(BtnAceptar, &QPushButton::clicked, this, &QDialog::hide);
}

void FrmImportacion::LimpiarCampos(int tipoCargue)
{
    TxtMunicipio->setText(QStringLiteral("Desconocido"));
    TxtARS->setText(QStringLiteral("Desconocido"));
    for (QLabel *l : {txtLeidos, txtRechazados, txtInsertados})
        l->setText(QStringLiteral("0"));
    // as_const keeps the loop from detaching the implicitly shared list.
    for (QLabel *t : std::as_const(txtNovedad))
        t->setText(QStringLiteral("0"));
    if (tipoCargue == 12) {
        LblARSEPS->setText(QStringLiteral("EPS que Reporta"));
        for (int i = 0; i < 16; ++i)
            LblNovedad[i]->setText(QString::fromUtf16(kNovedadesEps[i]));
    }
}

} // namespace norvane::ui
