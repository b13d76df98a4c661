/*
 * Shows messages and Yes/No questions as modal QMessageBox windows over the active window. Both
 * methods build the box on the stack, add their own buttons and wait in exec for the answer.
 */
#include "ui/MensajesQt.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace norvane::ui {

namespace {

QMessageBox::Icon iconoQt(InterfazMensajes::Icono i)
{
    switch (i) {
    case InterfazMensajes::Icono::Informacion:
        return QMessageBox::Information;
    case InterfazMensajes::Icono::Advertencia:
        return QMessageBox::Warning;
    case InterfazMensajes::Icono::Critico:
        return QMessageBox::Critical;
    case InterfazMensajes::Icono::Pregunta:
        return QMessageBox::Question;
    case InterfazMensajes::Icono::Ninguno:
        break;
    }
    return QMessageBox::NoIcon;
}

} // namespace

void MensajesQt::mostrar(const QString &titulo, const QString &texto, Icono icono)
{
    // NoButton leaves out the standard buttons, so the captions are the ones added here.
    QMessageBox box(iconoQt(icono), titulo, texto, QMessageBox::NoButton, QApplication::activeWindow());
    box.addButton(QStringLiteral("Aceptar"), QMessageBox::AcceptRole);
    box.exec();
}

bool MensajesQt::preguntar(const QString &titulo, const QString &texto, Icono icono, bool siPorDefecto)
{
    QMessageBox box(iconoQt(icono), titulo, texto, QMessageBox::NoButton, QApplication::activeWindow());
    QPushButton *si = box.addButton(QStringLiteral("&Sí"), QMessageBox::YesRole);
    QPushButton *no = box.addButton(QStringLiteral("&No"), QMessageBox::NoRole);
    box.setDefaultButton(siPorDefecto ? si : no);
    // Escape and the window's close button answer No, whichever button is the default.
    box.setEscapeButton(no);
    box.exec();
    return box.clickedButton() == si;
}

MensajesQt &MensajesDelPrograma()
{
    // Built on the first call and kept until the program ends, so the reference can be stored.
    static MensajesQt m;
    return m;
}

} // namespace norvane::ui
