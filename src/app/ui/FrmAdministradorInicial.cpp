/*
 * Builds the form for the first administrator and, on accepting, has that user created in the
 * database. The constructor lays out five boxes and two buttons; BtnAceptar_Click gathers the text
 * of the boxes, has it validated and only then asks for the creation. A refused entry or a
 * database failure shows a message and leaves the dialog open for another try. The handler accepts
 * the dialog only after the creation has returned without throwing.
 */
#include "app/ui/FrmAdministradorInicial.h"

#include "app/ServicioIngreso.h"
#include "common/Claves.h"
#include "ui/Formularios.h"
#include "db/DbError.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace norvane {

FrmAdministradorInicial::FrmAdministradorInicial(const Database &db, const QString &municipioUso,
                                                 QWidget *parent)
    : QDialog(parent), m_db(db)
{
    setObjectName(QStringLiteral("FrmAdministradorInicial"));
    setWindowTitle(QStringLiteral("Primer Administrador de Norvane"));
    setModal(true);

    auto *explicacion = new QLabel(
        QStringLiteral(
            "Norvane no tiene usuarios todavía. Registre el primer administrador: "
            "tendrá acceso a todas las opciones y podrá ingresar con este código y esta contraseña."),
        this);
    explicacion->setWordWrap(true);

    auto caja = [this](const char *nombre, int largo) {
        auto *c = new QLineEdit(this);
        c->setObjectName(QString::fromLatin1(nombre));
        // A length of 0 sets no limit here, so the box keeps Qt's default of 32767 characters.
        if (largo > 0)
            c->setMaxLength(largo);
        return c;
    };
    txtUsuario = caja("txtUsuario", 8);
    txtNombre = caja("txtNombre", 60);
    // Passwords hold at most 8 characters; a longer one is refused on
    // accepting, not cut by the box.
    txtClave = caja("txtClave", 0);
    txtClave->setEchoMode(QLineEdit::Password);
    txtClave->setPlaceholderText(kPistaLargoClave);
    txtClaveConf = caja("txtClaveConf", 0);
    txtClaveConf->setEchoMode(QLineEdit::Password);
    txtClaveConf->setPlaceholderText(kPistaLargoClave);
    txtMunicipio = caja("txtMunicipio", 5);
    // The pattern admits zero to five digits, so an empty box passes too, while a typed letter is
    // refused at once. A validator does not filter setText(): the preset value below is only
    // trimmed and cut to the five characters of the box.
    txtMunicipio->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,5}")), this));
    txtMunicipio->setText(municipioUso.trimmed());

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Código Usuario"), txtUsuario);
    form->addRow(QStringLiteral("Nombre"), txtNombre);
    form->addRow(QStringLiteral("Contraseña"), txtClave);
    form->addRow(QStringLiteral("Confirmar Contraseña"), txtClaveConf);
    form->addRow(QStringLiteral("Municipio (código DANE)"), txtMunicipio);

    auto *botones = new QDialogButtonBox(this);
    auto *aceptar = botones->addButton(QStringLiteral("&Aceptar"), QDialogButtonBox::AcceptRole);
    aceptar->setObjectName(QStringLiteral("BtnAceptar"));
    auto *cancelar = botones->addButton(QStringLiteral("&Cancelar"), QDialogButtonBox::RejectRole);
    cancelar->setObjectName(QStringLiteral("BtnCancelar"));
    connect(aceptar, &QPushButton::clicked, this, &FrmAdministradorInicial::BtnAceptar_Click);
    connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);

    auto *v = new QVBoxLayout(this);
    v->addWidget(explicacion);
    v->addLayout(form);
    v->addWidget(botones);
    setMinimumWidth(420);
}

void FrmAdministradorInicial::BtnAceptar_Click()
{
    // The code is put in capitals just as Inicio::CmdAceptar_Click does at login: "ana" is sent as
    // "ANA" both times.
    NuevoAdministrador a{txtUsuario->text().toUpper(), txtNombre->text(), txtClave->text(),
                         txtClaveConf->text(), txtMunicipio->text()};
    const ErrorEntrada e = ValidarAdministrador(a);
    if (!e.vacio()) {
        MostrarYEnfocar(this, e.mensaje, e.foco);
        return;
    }
    try {
        CrearPrimerAdministrador(m_db, a);
    } catch (const DbError &err) {
        Mostrar(Mensaje{Icono::Critico, windowTitle(), err.mensaje()});
        return;
    }
    // MDIMain::ingresar goes on to the login window only on this result.
    accept();
}

} // namespace norvane
