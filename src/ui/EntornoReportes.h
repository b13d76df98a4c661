#pragma once

#include <QPixmap>
#include <QString>
#include <functional>

namespace norvane {

class Database;
class InterfazMensajes;

namespace reporte {
class ControlReportes;
}

namespace ui {

// What a report window needs of the program: the connection, the viewer's
// slots and how to show them, the operator, the installation's settings and
// the status line.
struct EntornoReportes
{
    const Database &db;
    reporte::ControlReportes &control;
    InterfazMensajes &mensajes;
    QString operador;               // CodUsuarioActual
    QString municipioUso;           // CodCiudad
    QString municipioUsuarioActual; // the operator's municipality
    QString nombreEntidad;          // NombreEntidad
    QPixmap logoEntidad;
    std::function<void(reporte::ControlReportes &)> mostrarVisor;
    std::function<void(const QString &)> estado;
};

} // namespace ui
} // namespace norvane
