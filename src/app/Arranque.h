#pragma once

#include "ui/Mensaje.h"

#include <QDateTime>
#include <QLockFile>
#include <QString>

namespace norvane {

class Database;

// One running copy per workstation and user: a lock file in the user's
// runtime folder, held for the whole run.
class InstanciaUnica
{
public:
    explicit InstanciaUnica(const QString &ruta = rutaPorDefecto());
    // False when another copy holds the lock.
    bool adquirir();

    static QString rutaPorDefecto();

private:
    QLockFile m_bloqueo;
};

// "¡Una copia de la aplicación está en ejecución!", titled with the
// executable's name without extension.
Mensaje MensajeOtraCopia();

// The server's date and time, read once per run. When the server does not
// tell it, the workstation's and a warning: with no date at all every
// "after today" check of the loads would refuse every record.
QDateTime LeerFechaSistema(const Database &db, Mensaje *aviso);

} // namespace norvane
