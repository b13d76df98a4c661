/*
 * Lets the operator look up an auditor by code, change it or add a new one. The first show fills
 * the code list through IniciaCampos, and two flags of the shared session steer what follows.
 * ModoConsulta makes Accept run Consultar; once a record is loaded or a new code confirmed it is
 * off, and Accept saves through CheckErrors and Registrar. DatosModificados says whether there is
 * something to save or to lose. A successful save returns to IniciaCampos, which reads the list
 * again.
 */
#include "contracts/ui/FrmInterventores.h"

#include "contracts/ui/Controles.h"
#include "common/Sesion.h"
#include "common/Twips.h"
#include "common/Utilidades.h"
#include "db/DbError.h"
#include "ui/AvisoCampo.h"
#include "ui/Formularios.h"
#include "ui/Logo.h"
#include "ui/Mensaje.h"
#include "ui/UtilidadesUi.h"

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace norvane::ui {

using namespace contratos;

namespace {
const QString kCaption = QStringLiteral("Creación de Auditores");
const QString kSangria = QStringLiteral("   ");

// A native code that is not a number reaches the handler as 0.
void reportar(const DbError &e)
{
    ManejarError(e.codigoNativo().toLongLong(), e.mensaje());
}
} // namespace

FrmInterventores::FrmInterventores(const Database &db, Sesion &sesion, int nivelAcceso,
                                   std::function<void(const QString &)> estado, QWidget *parent)
    : QDialog(parent, dialogoFijo()), m_db(db), m_sesion(sesion), m_nivel(nivelAcceso), m_estado(std::move(estado))
{
    setObjectName(QStringLiteral("FrmInterventores"));
    setWindowTitle(kCaption);
    setModal(true);

    ImgLogoApp = new QLabel(this);
    ImgLogoApp->setObjectName(QStringLiteral("ImgLogoApp"));
    ImgLogoApp->setPixmap(logoEntidad(sesion.config.LogoEntidad, Pixeles(1100)));

    CmbCodigo = new QComboBox(this);
    CmbCodigo->setObjectName(QStringLiteral("CmbCodigo"));
    CmbCodigo->setEditable(true);
    CmbCodigo->setInsertPolicy(QComboBox::NoInsert);
    // Without this Qt would complete a typed "1" to a listed code that begins with it.
    CmbCodigo->setCompleter(nullptr);
    CmbCodigo->lineEdit()->setValidator(new ValidadorDigitos(0, CmbCodigo));
    // The code is a whole number in the table: a letter is refused aloud,
    // not dropped (typed "AUD01" would become auditor 1).
    connect(CmbCodigo->lineEdit(), &QLineEdit::inputRejected, this, [this] {
        AvisarEnCampo(CmbCodigo, QStringLiteral("El código del auditor es un número: escriba sólo dígitos."));
    });
    CmbCodigo->setMinimumWidth(Pixeles(2200));

    frmDatos = new QFrame(this);
    frmDatos->setObjectName(QStringLiteral("frmDatos"));
    frmDatos->setFrameStyle(QFrame::Box | QFrame::Sunken);
    // A button's position here is the index cmdMueveReg_Click hands to Navegar, so the order may
    // not change alone.
    const char *flechas[] = {">>", ">", "<", "<<"};
    for (int i = 0; i < 4; ++i)
        cmdMueveReg << BotonContrato(QLatin1String(flechas[i]), QStringLiteral("cmdMueveReg_%1").arg(i), frmDatos, 500);
    optAuditor << new QRadioButton(QStringLiteral("Auditor Interno"), frmDatos)
               << new QRadioButton(QStringLiteral("Auditor Externo"), frmDatos);
    for (int i = 0; i < 2; ++i) {
        optAuditor[i]->setObjectName(QStringLiteral("optAuditor_%1").arg(i));
        // Qt does not let the checked button of an exclusive group be unchecked, and limpiarTipo
        // has to clear both.
        optAuditor[i]->setAutoExclusive(false);
    }
    txtNumInternos = new QLineEdit(frmDatos);
    txtNumInternos->setObjectName(QStringLiteral("txtNumInternos"));
    txtNumInternos->hide();
    txtNombre = new QLineEdit(frmDatos);
    txtNombre->setObjectName(QStringLiteral("txtNombre"));
    txtNombre->setMaxLength(50);
    txtNombre->setMinimumWidth(Pixeles(5200));

    BtnAceptar = BotonContrato(QStringLiteral("&Aceptar"), QStringLiteral("BtnAceptar"), this);
    BtnCancelar = BotonContrato(QStringLiteral("&Cancelar"), QStringLiteral("BtnCancelar"), this);

    auto *datos = new QGridLayout(frmDatos);
    auto *nav = new QHBoxLayout;
    // Placed from last to first, so the row reads "<<", "<", ">", ">>" from left to right.
    for (int i = 3; i >= 0; --i)
        nav->addWidget(cmdMueveReg[i]);
    nav->addStretch(1);
    datos->addLayout(nav, 0, 0, 1, 2);
    datos->addWidget(optAuditor[0], 1, 0);
    datos->addWidget(optAuditor[1], 1, 1);
    datos->addWidget(EtiquetaContrato(QStringLiteral("Nombre del Auditor Interno/Externo"), frmDatos), 2, 0, 1, 2);
    datos->addWidget(txtNombre, 3, 0, 1, 2);

    auto *g = new QGridLayout(this);
    g->addWidget(ImgLogoApp, 0, 0, 3, 1, Qt::AlignTop);
    g->addWidget(EtiquetaContrato(QStringLiteral("Código Del Auditor"), this), 0, 1);
    g->addWidget(CmbCodigo, 0, 2);
    g->addWidget(frmDatos, 1, 1, 1, 2);
    auto *botones = new QHBoxLayout;
    botones->addStretch(1);
    botones->addWidget(BtnAceptar);
    botones->addWidget(BtnCancelar);
    g->addLayout(botones, 2, 1, 1, 2);

    connect(BtnAceptar, &QPushButton::clicked, this, &FrmInterventores::BtnAceptar_Click);
    connect(BtnCancelar, &QPushButton::clicked, this, &FrmInterventores::BtnCancelar_Click);
    for (int i = 0; i < 4; ++i)
        connect(cmdMueveReg[i], &QPushButton::clicked, this, [this, i]() { cmdMueveReg_Click(i); });
    for (int i = 0; i < 2; ++i)
        connect(optAuditor[i], &QRadioButton::clicked, this, [this, i]() {
            // The two options exclude each other.
            optAuditor[1 - i]->setChecked(false);
            // A click on the checked option has just unchecked it, since the two are not
            // auto-exclusive; this sets it again.
            optAuditor[i]->setChecked(true);
            marcarModificado();
        });
    connect(txtNombre, &QLineEdit::textChanged, this, [this]() { marcarModificado(); });
}

void FrmInterventores::estado(const QString &texto)
{
    if (m_estado)
        m_estado(texto);
}

// textChanged also fires when the program fills in the name; m_llenando keeps that from counting
// as the operator's change.
void FrmInterventores::marcarModificado()
{
    if (!m_llenando)
        m_sesion.DatosModificados = true;
}

void FrmInterventores::limpiarTipo()
{
    for (QRadioButton *o : std::as_const(optAuditor))
        o->setChecked(false);
}

void FrmInterventores::navegacion(bool activa)
{
    for (QPushButton *b : std::as_const(cmdMueveReg))
        b->setEnabled(activa);
}

void FrmInterventores::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // A window can be shown more than once, for instance after being hidden; the fields are set up
    // on the first show only.
    if (m_iniciada)
        return;
    m_iniciada = true;
    IniciaCampos();
    estado(QStringLiteral("Listo"));
}

void FrmInterventores::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        BtnAceptar_Click();
        return;
    }
    QDialog::keyPressEvent(e);
}

// Combo positions equal positions in m_lista.entradas: the blank item takes 0 and the codes follow
// from 1. Consultar and cmdMueveReg_Click carry positions from one to the other, so both must grow
// together.
void FrmInterventores::CargaCodigos()
{
    CmbCodigo->clear();
    m_lista = ListaCodigos{};
    CmbCodigo->addItem(QString());
    txtNumInternos->setText(QStringLiteral("0"));
    try {
        m_lista = contratos::CargaCodigos(m_db);
    } catch (const DbError &e) {
        reportar(e);
    }
    for (int i = 1; i < m_lista.entradas.size(); ++i)
        CmbCodigo->addItem(m_lista.entradas.at(i));
    txtNumInternos->setText(QString::number(m_lista.numInternos));
    if (m_lista.sinAuditores())
        Mostrar({Icono::Advertencia, QStringLiteral("Consulta de Auditores"),
                 QStringLiteral("No Existen Auditores Creados")});
}

void FrmInterventores::IniciaCampos()
{
    m_llenando = true;
    CargaCodigos();
    navegacion(false);
    txtNombre->clear();
    CmbCodigo->setEnabled(true);
    CmbCodigo->setCurrentIndex(0);
    m_sesion.ModoConsulta = true;
    m_sesion.DatosModificados = false;
    CmbCodigo->setFocus();
    frmDatos->setEnabled(false);
    limpiarTipo();
    m_llenando = false;
}

// Above level 1 the data opens and the code locks, so the record being edited keeps its key;
// otherwise the frame stays as IniciaCampos left it, disabled.
void FrmInterventores::ValidaAcceso()
{
    if (m_nivel > 1) {
        frmDatos->setEnabled(true);
        CmbCodigo->setEnabled(false);
    }
    navegacion(true);
}

// A listed code is read and shown, an unlisted one is offered as new. Text worth 0 ends the query
// at once, so 0 cannot serve as a code.
void FrmInterventores::Consultar()
{
    QString texto = CmbCodigo->currentText();
    const qint64 valor = ValorNumerico(texto);
    if (valor == 0)
        return;
    const int encontrada = BuscarCodigo(m_lista.entradas, valor);
    if (encontrada >= 1) {
        CmbCodigo->setCurrentIndex(encontrada);
        texto = CmbCodigo->itemText(encontrada);
    } else {
        // A typed "25" that is not in the list becomes "   25" before it is offered as a new
        // entry.
        texto = kSangria + texto;
        CmbCodigo->setEditText(texto);
    }
    // The type is known by the position in the list; LeerInterventor needs it beside the code.
    const int tipo = m_lista.tipoDePosicion(encontrada);
    CmbCodigo->setEnabled(false);
    SeleccionarTextoCombo(CmbCodigo, texto);
    // Both tests are needed: setEditText changes the text but not the current index, so the index
    // may still point at the entry chosen before.
    const bool seleccionada = CmbCodigo->currentIndex() >= 1 && CmbCodigo->currentText() == texto;
    if (!seleccionada && !texto.trimmed().isEmpty()) {
        const bool si = Preguntar({Icono::Pregunta, windowTitle(),
                                   QStringLiteral("¿Desea adicionar un Nuevo Auditor con Código «") +
                                       texto.trimmed() + QStringLiteral("»?")});
        if (!si) {
            IniciaCampos();
            return;
        }
        // The new code goes to the end of both list and combo, which keeps their positions equal.
        m_lista.entradas << texto;
        CmbCodigo->addItem(texto);
        CmbCodigo->setCurrentIndex(CmbCodigo->count() - 1);
        m_sesion.ModoConsulta = false;
        txtNombre->setEnabled(true);
        // Raised before anything is typed, so Accept goes to CheckErrors and asks for type and
        // name.
        m_sesion.DatosModificados = true;
        ValidaAcceso();
        return;
    }
    if (!seleccionada) {
        QApplication::beep();
        Mostrar({Icono::Advertencia, windowTitle(),
                 QStringLiteral("Debe selecionar o digitar un código para consultar")});
        ValidaAcceso();
        return;
    }
    m_sesion.ModoConsulta = false;
    std::optional<Interventor> i;
    try {
        i = LeerInterventor(m_db, valor, tipo);
    } catch (const DbError &e) {
        reportar(e);
        return;
    }
    if (!i) {
        Mostrar({Icono::Critico, windowTitle(), QStringLiteral("Código de Auditor o Auditor No Encontrado")});
        return;
    }
    m_llenando = true;
    txtNombre->setText(i->nombre);
    limpiarTipo();
    // Type 1 is external; any other stored value shows as internal.
    optAuditor[i->tipo == 1 ? 1 : 0]->setChecked(true);
    m_llenando = false;
    // Kept apart from the chosen option, so Registrar can pass on both the type read and the type
    // wanted.
    TipoInterventorCargado = i->tipo;
    m_sesion.DatosModificados = false;
    ValidaAcceso();
}

void FrmInterventores::cmdMueveReg_Click(int indice)
{
    // Typed text may differ from the current index. When it equals an entry exactly, the step
    // starts from that entry; otherwise it starts from the last index.
    const QString texto = CmbCodigo->currentText();
    const int exacta = m_lista.entradas.indexOf(texto);
    if (exacta >= 0)
        CmbCodigo->setCurrentIndex(exacta);
    const int p = Navegar(m_lista.entradas, CmbCodigo->currentIndex(), indice);
    // An answer outside the combo leaves the position as it is, and the current code is consulted
    // again.
    if (p >= 0 && p < CmbCodigo->count())
        CmbCodigo->setCurrentIndex(p);
    Consultar();
}

bool FrmInterventores::CheckErrors()
{
    const QString titulo = QStringLiteral("Auditores Internos");
    if (!optAuditor[0]->isChecked() && !optAuditor[1]->isChecked()) {
        Mostrar({Icono::Advertencia, titulo, QStringLiteral("Seleccione el Tipo de Auditor Interno o Externo")});
        return false;
    }
    if (txtNombre->text().trimmed().isEmpty()) {
        Mostrar({Icono::Advertencia, titulo, QStringLiteral("Ingrese el Nombre Completo del Auditor Interno")});
        return false;
    }
    return true;
}

void FrmInterventores::Registrar()
{
    estado(QStringLiteral("Almacenando la información..."));
    const int tipo = TipoElegido(optAuditor[0]->isChecked(), optAuditor[1]->isChecked(), TipoInterventorCargado);
    try {
        // Lives inside the try block, so the pointer is normal again before the error message in
        // the handler or the success message below appears.
        CursorEspera espera;
        RegistrarInterventor(m_db, ValorNumerico(CmbCodigo->currentText()), TipoInterventorCargado, tipo,
                             txtNombre->text());
    } catch (const DbError &e) {
        // The fields keep what was typed, so Accept can try again.
        reportar(e);
        estado(QStringLiteral("Listo"));
        return;
    }
    Mostrar({Icono::Informacion, windowTitle(), QStringLiteral("Transacción Exitosa")});
    m_sesion.ModoConsulta = true;
    estado(QStringLiteral("Listo"));
    IniciaCampos();
}

// In save mode Accept does nothing while no change is pending.
void FrmInterventores::BtnAceptar_Click()
{
    if (m_sesion.ModoConsulta) {
        Consultar();
        return;
    }
    if (m_sesion.DatosModificados && CheckErrors())
        Registrar();
}

// Cancel works in two steps. With a code present it goes back to the code list, asking first if
// changes are pending; with the code blank it closes the window. IniciaCampos leaves the blank
// item chosen, so the next Cancel closes.
void FrmInterventores::BtnCancelar_Click()
{
    if (CmbCodigo->currentText().trimmed().isEmpty()) {
        reject();
        return;
    }
    if (m_sesion.DatosModificados) {
        if (Preguntar({Icono::Pregunta, windowTitle(), QStringLiteral("¿Desea perder los cambios realizados?")}))
            IniciaCampos();
        return;
    }
    IniciaCampos();
}

} // namespace norvane::ui
