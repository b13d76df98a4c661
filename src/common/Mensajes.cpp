/*
 * Replaces message boxes with log lines; a question logs and returns its default answer at once,
 * so a run never waits for an operator.
 */
#include "common/Mensajes.h"

#include <QDebug>

namespace norvane {

void MensajesSinInterfaz::mostrar(const QString &titulo, const QString &texto, Icono)
{
    qInfo().noquote() << titulo << ":" << texto;
}

bool MensajesSinInterfaz::preguntar(const QString &titulo, const QString &texto, Icono, bool siPorDefecto)
{
    qInfo().noquote() << titulo << ":" << texto << (siPorDefecto ? "-> Sí" : "-> No");
    return siPorDefecto;
}

} // namespace norvane
