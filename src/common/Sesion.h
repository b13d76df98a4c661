#pragma once

#include "common/Configuracion.h"

#include <QDateTime>
#include <QString>

namespace norvane {

// The operator who logged in. Written only by a successful login; an
// operator switch replaces it whole.
struct Operador
{
    QString CodUsuarioActual; // as typed, upper case, not trimmed
    QString NombreUsuarioActual;
    int CategoriaUsuarioActual = 0;
    QString MunicipioUsuarioActual; // 5 digits
    QString InstitucionUsuarioActual;

    // The code as the tables key it.
    QString codigo() const { return CodUsuarioActual.trimmed(); }
    bool valido() const { return !codigo().isEmpty(); }
};

// What the windows of a run share: the settings, the operator, the server
// date read once at start-up and the editing flags of the editing windows.
struct Sesion
{
    Configuracion config;
    Operador operador;
    QDateTime FechaSistema;
    bool DatosModificados = false;
    bool ModoConsulta = false;
};

} // namespace norvane
