#pragma once

#include "common/Mensajes.h"
#include "common/Utilidades.h"

#include <QString>

namespace norvane {

using Icono = InterfazMensajes::Icono;

// A message for the operator, as the core decides it; the windows show it
// through the program's message channel.
struct Mensaje
{
    Icono icono = Icono::Ninguno;
    QString titulo;
    QString texto;

    bool vacio() const { return texto.isEmpty(); }
};

inline void Mostrar(const Mensaje &m)
{
    MensajesPrograma().mostrar(m.titulo, m.texto, m.icono);
}

// A Yes/No question, Yes by default; true for Yes.
inline bool Preguntar(const Mensaje &m)
{
    return MensajesPrograma().preguntar(m.titulo, m.texto, m.icono, true);
}

// The first entry of a form that is not acceptable, with the control to
// focus; an empty message when every entry is.
struct ErrorEntrada
{
    Mensaje mensaje;
    QString foco;

    bool vacio() const { return mensaje.vacio(); }
};

// Caption of the main window.
inline const QString kTituloVentanaPrincipal = QStringLiteral("Norvane - Módulo Administrador de Rips");
// Title of the login's message boxes.
inline const QString kTituloSeguridad = QStringLiteral("Seguridad Norvane");

} // namespace norvane
