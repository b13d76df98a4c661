#pragma once

#include <QString>

namespace norvane {

// How the program talks to the operator in a message box. Core code asks
// through this interface, so it needs no widgets; the window layer answers
// with real message boxes (ui/MensajesQt.h), tests with scripted answers,
// batch runs with the default button.
class InterfazMensajes
{
public:
    enum class Icono { Ninguno, Informacion, Advertencia, Critico, Pregunta };

    virtual ~InterfazMensajes() = default;

    // A message with an Aceptar button.
    virtual void mostrar(const QString &titulo, const QString &texto, Icono icono) = 0;

    // A Yes/No question; true for Yes. siPorDefecto chooses the default
    // button (false: No is the default, as for every risky question).
    virtual bool preguntar(const QString &titulo, const QString &texto, Icono icono, bool siPorDefecto) = 0;
};

// Answers without anybody to ask: messages go to the log, questions take
// their default button.
class MensajesSinInterfaz final : public InterfazMensajes
{
public:
    void mostrar(const QString &titulo, const QString &texto, Icono icono) override;
    bool preguntar(const QString &titulo, const QString &texto, Icono icono, bool siPorDefecto) override;
};

} // namespace norvane
