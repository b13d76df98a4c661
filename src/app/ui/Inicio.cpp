/*
 * Runs the login dialog: it draws the window, handles the hint texts of the two boxes and turns
 * the outcome of each attempt into a next step. The hints are real text inside the boxes, so
 * eventFilter has to remove and restore them as focus and keys come and go. Enter leads to
 * CmdAceptar_Click, which passes both texts to m_servicio and then accepts, shows a message and
 * stays, or ends the program. The caller reads terminar() and operador() once exec() has returned.
 */
#include "app/ui/Inicio.h"

#include "ui/Ayuda.h"
#include "ui/Mensaje.h"
#include "app/Version.h"
#include "common/Claves.h"
#include "ui/Formularios.h"
#include "ui/Logo.h"
#include "common/Twips.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

namespace norvane {

namespace {
// These words serve both as the hints shown and as the values compared to tell an untouched
// password box from a filled one.
const QString kUsuario = QStringLiteral("Usuario");
const QString kContrasena = QStringLiteral("Contraseña");
} // namespace

Inicio::Inicio(const Database &db, const Configuracion &cfg, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_servicio(db)
{
    setObjectName(QStringLiteral("Inicio"));
    setWindowTitle(QStringLiteral("Ingreso a Norvane"));
    setModal(true);
    // The window has a fixed size and no layout, so a new widget needs its own setGeometry(). For
    // example, the password box ends at 2420 + 380 = 2800, and the label under it starts at 2830.
    setFixedSize(Pixeles(8550), Pixeles(4965));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    QFont fuente(QStringLiteral("Arial"));
    fuente.setPointSizeF(8.25);
    fuente.setBold(true);
    setFont(fuente);

    auto *logo = new QLabel(this);
    logo->setObjectName(QStringLiteral("imgLogo"));
    logo->setPixmap(logoEntidad(cfg.LogoEntidad, Pixeles(2400)));
    logo->setScaledContents(true);
    logo->setGeometry(Pixeles(300), Pixeles(600), Pixeles(2400), Pixeles(2400));

    auto *titulo = new QLabel(QStringLiteral("Módulo Administración de RIPS"), this);
    titulo->setObjectName(QStringLiteral("Label1_6"));
    QFont ft = fuente;
    ft.setPointSize(14);
    titulo->setFont(ft);
    titulo->setStyleSheet(QStringLiteral("color: #1b7a3e;"));
    titulo->setGeometry(Pixeles(3000), Pixeles(400), Pixeles(5300), Pixeles(600));

    lblOficina = new QLabel(cfg.NombreEntidad, this);
    lblOficina->setObjectName(QStringLiteral("lblOficina"));
    lblOficina->setStyleSheet(QStringLiteral("color: blue;"));
    lblOficina->setWordWrap(true);
    lblOficina->setGeometry(Pixeles(3000), Pixeles(1050), Pixeles(5300), Pixeles(600));

    // The picture beside the boxes passes the focus on.
    auto *picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("Picture1_1"));
    picture->setPixmap(logoNorvane(Pixeles(900)));
    picture->setGeometry(Pixeles(3000), Pixeles(1900), Pixeles(900), Pixeles(900));

    const QString estiloCaja = QStringLiteral("background-color: #FFFFDF; color: #808080;");
    txtUsuario = new QLineEdit(kUsuario, this);
    txtUsuario->setObjectName(QStringLiteral("txtUsuario"));
    txtUsuario->setMaxLength(8);
    txtUsuario->setToolTip(QStringLiteral("Codigo Usuario"));
    txtUsuario->setStyleSheet(estiloCaja);
    txtUsuario->setGeometry(Pixeles(4100), Pixeles(1900), Pixeles(3600), Pixeles(380));

    txtClave = new QLineEdit(kContrasena, this);
    txtClave->setObjectName(QStringLiteral("txtClave"));
    txtClave->setMaxLength(15);
    txtClave->setToolTip(QStringLiteral("Contraseña Usuario"));
    txtClave->setStyleSheet(estiloCaja);
    txtClave->setGeometry(Pixeles(4100), Pixeles(2420), Pixeles(3600), Pixeles(380));

    lblMaximoClave = new QLabel(kPistaLargoClave, this);
    lblMaximoClave->setObjectName(QStringLiteral("lblMaximoClave"));
    lblMaximoClave->setStyleSheet(QStringLiteral("color: #808080;"));
    lblMaximoClave->setGeometry(Pixeles(4100), Pixeles(2830), Pixeles(3600), Pixeles(300));

    LbVersion = new QLabel(QStringLiteral("  Versión: ") + versionPrograma(), this);
    LbVersion->setObjectName(QStringLiteral("LbVersion_0"));
    LbVersion->setGeometry(Pixeles(3000), Pixeles(4300), Pixeles(5300), Pixeles(300));

    // Both boxes share one filter, which relies on the watched object being one of these two.
    for (QLineEdit *c : {txtUsuario, txtClave})
        c->installEventFilter(this);
    setTabOrder(txtUsuario, txtClave);

    FijarAyuda(QStringLiteral("Ayuda.hlp"));
    m_servicio.reiniciar();
}

void Inicio::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    txtUsuario->setFocus();
}

// Puts the hint back, but only in an empty box, so a typed password survives a loss of focus. The
// echo mode returns to normal because the hint would otherwise show as dots.
void Inicio::placeholderClave()
{
    if (!txtClave->text().isEmpty())
        return;
    txtClave->setMaxLength(15);
    txtClave->setEchoMode(QLineEdit::Normal);
    txtClave->setText(kContrasena);
}

bool Inicio::eventFilter(QObject *o, QEvent *e)
{
    const bool usuario = o == txtUsuario;
    auto *caja = usuario ? txtUsuario : txtClave;
    switch (e->type()) {
    case QEvent::FocusIn:
        // The selection waits for the next turn of the event loop; made at once, it would be
        // undone by the mouse click that gave the focus.
        QTimer::singleShot(0, caja, &QLineEdit::selectAll);
        break;
    case QEvent::FocusOut:
        caja->deselect();
        if (usuario) {
            if (caja->text().isEmpty())
                caja->setText(kUsuario);
        } else {
            placeholderClave();
        }
        break;
    case QEvent::KeyPress: {
        const auto *k = static_cast<QKeyEvent *>(e);
        // The filter sees the key before the box does, so the hint is gone and the masking on when
        // the first character lands. Enter on the untouched hint therefore sends an empty
        // password, not the word itself.
        if (!usuario && txtClave->text() == kContrasena) {
            txtClave->clear();
            // No limit on the box: a longer password, typed or pasted, is
            // refused by the attempt instead of being cut unseen.
            txtClave->setMaxLength(32767);
            txtClave->setEchoMode(QLineEdit::Password);
        }
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            CmdAceptar_Click();
            // Returning true keeps the key from the box and from QDialog's own handling of Enter.
            return true;
        }
        if (k->key() == Qt::Key_Escape) {
            terminarPrograma();
            return true;
        }
        break;
    }
    case QEvent::KeyRelease:
        // Once the last character has been deleted, the hint returns on releasing the key, without
        // waiting for the focus to leave.
        if (caja->text().isEmpty()) {
            if (usuario) {
                caja->setText(kUsuario);
                caja->selectAll();
            } else {
                placeholderClave();
            }
        }
        break;
    default:
        break;
    }
    return QDialog::eventFilter(o, e);
}

void Inicio::CmdAceptar_Click()
{
    txtUsuario->setText(txtUsuario->text().toUpper());
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const ServicioIngreso::Intento r = m_servicio.intentar(txtUsuario->text(), txtClave->text());
    // The normal cursor is back before any message opens.
    QApplication::restoreOverrideCursor();

    using R = ServicioIngreso::Resultado;
    switch (r.resultado) {
    case R::Exito:
        // The operator is stored before accept(), since the caller reads it as soon as exec()
        // returns.
        m_operador = r.operador;
        accept();
        return;
    case R::Demasiados:
    case R::SesionActiva:
        Mostrar(r.mensaje);
        terminarPrograma();
        return;
    case R::Error:
        ManejarError(0, r.mensaje.texto);
        return;
    case R::FaltaUsuario:
    case R::FaltaClave:
    case R::ClaveLarga:
    case R::Rechazado:
    case R::Inactivo:
    case R::MunicipioInvalido:
        MostrarYEnfocar(this, r.mensaje, r.foco);
        return;
    }
}

// QDialog also calls this when the window is closed, so that way out sets the flag too.
void Inicio::reject()
{
    terminarPrograma();
}

void Inicio::terminarPrograma()
{
    m_terminar = true;
    // done() is called directly because reject() is overridden to call this method and would
    // recurse without end.
    done(QDialog::Rejected);
}

} // namespace norvane
