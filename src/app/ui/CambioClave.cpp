/*
 * Shows the window in which the logged-in operator changes the password, and hands the four
 * entries to CambiarClave, which decides and reports the outcome. The boxes are built from a table
 * of rows, and each one registers its hint and this dialog as its event filter. eventFilter then
 * shows the hints in the message bar at the bottom. The window closes itself only after a
 * successful change.
 */
#include "app/ui/CambioClave.h"

#include "app/ServicioCambioClave.h"
#include "common/Claves.h"
#include "ui/Formularios.h"
#include "common/Twips.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace norvane {

CambioClave::CambioClave(const Database &db, const Operador &operador, QWidget *parent)
    : QDialog(parent, dialogoFijo()), m_db(db), m_operador(operador)
{
    setObjectName(QStringLiteral("CambioClave"));
    setWindowTitle(QStringLiteral("Cambio de Clave"));
    setModal(true);
    setFixedSize(Pixeles(4680), Pixeles(2460));
    QFont f(QStringLiteral("MS Sans Serif"));
    f.setPointSizeF(8.25);
    f.setBold(true);
    setFont(f);

    struct Fila
    {
        const char *nombre;
        const char *etiqueta;
        const char *pista;
        bool oculta;
    };
    // The order of the rows matters: the boxes are assigned to their members by index further
    // down. A new row also needs a larger cajas and loop limit.
    const Fila filas[] = {
        {"txtUsuario", "Código Usuario", " Ingrese el Código del Usuario", false},
        {"txtClaveAct", "Clave Actual", " Ingrese la clave actual del usuario en uso", true},
        {"txtClaveNva", "Nueva Clave", " Ingrese la Nueva Clave del usuario", true},
        {"txtClaveConf", "Confirmar Clave", " Confirme la Nueva Clave Ingresada", true},
    };
    QLineEdit *cajas[4];
    int y = Pixeles(150);
    for (int i = 0; i < 4; ++i) {
        auto *l = new QLabel(QString::fromUtf8(filas[i].etiqueta), this);
        l->setGeometry(Pixeles(150), y, Pixeles(1700), Pixeles(315));
        auto *c = new QLineEdit(this);
        c->setObjectName(QString::fromLatin1(filas[i].nombre));
        if (filas[i].oculta) {
            // A longer password is refused by the change, not cut by the box.
            c->setEchoMode(QLineEdit::Password);
            c->setToolTip(kPistaLargoClave);
        } else {
            // The same limit of 8 that ValidarAdministrador sets for an operator code.
            c->setMaxLength(8);
        }
        c->setGeometry(Pixeles(1900), y, Pixeles(1500), Pixeles(315));
        c->setMouseTracking(true);
        // Needed for eventFilter to see the mouse entering the box and the focus leaving it.
        c->installEventFilter(this);
        m_pistas.insert(c, QString::fromUtf8(filas[i].pista));
        cajas[i] = c;
        y += Pixeles(390);
    }
    txtUsuario = cajas[0];
    txtClaveAct = cajas[1];
    txtClaveNva = cajas[2];
    txtClaveConf = cajas[3];

    auto *aceptar = new QPushButton(QStringLiteral("&Aceptar"), this);
    aceptar->setObjectName(QStringLiteral("CmdAceptar"));
    aceptar->setGeometry(Pixeles(3500), Pixeles(150), Pixeles(1050), Pixeles(400));
    // Neither button is made default or auto-default, so Enter inside a box does not start the
    // change.
    aceptar->setAutoDefault(false);
    auto *cancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    cancelar->setObjectName(QStringLiteral("CmdCancelar"));
    cancelar->setGeometry(Pixeles(3500), Pixeles(650), Pixeles(1050), Pixeles(400));
    cancelar->setAutoDefault(false);
    connect(aceptar, &QPushButton::clicked, this, &CambioClave::CmdAceptar_Click);
    connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);

    auto *maximo = new QLabel(QStringLiteral("Las claves tienen máximo %1 caracteres.").arg(kLargoMaximoClave), this);
    maximo->setObjectName(QStringLiteral("lblMaximoClave"));
    maximo->setGeometry(Pixeles(150), Pixeles(1720), Pixeles(4400), Pixeles(315));

    pd3Mensaje = new QLabel(this);
    pd3Mensaje->setObjectName(QStringLiteral("pd3Mensaje"));
    pd3Mensaje->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    // Sits flush with the bottom edge: 2460 less its own 330 puts its top at 2130 twips.
    pd3Mensaje->setGeometry(0, Pixeles(2460) - Pixeles(330), Pixeles(4680), Pixeles(330));
}

// The event is passed on to QDialog and not swallowed, so the boxes still handle focus and mouse
// as usual.
bool CambioClave::eventFilter(QObject *o, QEvent *e)
{
    if (e->type() == QEvent::Enter && m_pistas.contains(o))
        pd3Mensaje->setText(m_pistas.value(o));
    else if (e->type() == QEvent::FocusOut && o == txtClaveNva)
        pd3Mensaje->setText(QStringLiteral(" "));
    else if (e->type() == QEvent::FocusOut && o == txtUsuario)
        txtUsuario->setText(txtUsuario->text().toUpper());
    return QDialog::eventFilter(o, e);
}

void CambioClave::CmdAceptar_Click()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Repeated here because the button's mnemonic can start the change while the box still has the
    // focus, before any FocusOut.
    txtUsuario->setText(txtUsuario->text().toUpper());
    pd3Mensaje->setText(QStringLiteral("  Actualizando Clave del Usuario ..."));
    // The entries fill EntradaCambioClave by position: user, current, new, confirmation. All are
    // QString, so a swapped pair would still compile.
    const ResultadoCambioClave r =
        CambiarClave(m_db, m_operador,
                     {txtUsuario->text(), txtClaveAct->text(), txtClaveNva->text(), txtClaveConf->text()});
    // Undoes the one override set above before the message appears, so the operator does not
    // answer it under a wait cursor.
    QApplication::restoreOverrideCursor();
    pd3Mensaje->setText(QStringLiteral("  Listo"));
    MostrarYEnfocar(this, r.mensaje, r.foco);
    // After a refusal the window stays open with the entries in place, ready for another try.
    if (r.ok)
        accept();
}

} // namespace norvane
