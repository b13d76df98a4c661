#pragma once

#include "common/Mensajes.h"

#include <QList>
#include <QString>

namespace norvane::prueba {

// Message channel for tests: records every message and question and answers
// the questions from a queue (the default button once the queue is empty).
class MensajesDePrueba final : public InterfazMensajes
{
public:
    struct Llamada
    {
        QString titulo;
        QString texto;
        Icono icono = Icono::Ninguno;
        bool pregunta = false;
        bool siPorDefecto = false;
    };

    void responder(bool respuesta) { m_respuestas << respuesta; }

    void mostrar(const QString &titulo, const QString &texto, Icono icono) override
    {
        m_llamadas << Llamada{titulo, texto, icono, false, false};
    }
    bool preguntar(const QString &titulo, const QString &texto, Icono icono, bool siPorDefecto) override
    {
        m_llamadas << Llamada{titulo, texto, icono, true, siPorDefecto};
        return m_respuestas.isEmpty() ? siPorDefecto : m_respuestas.takeFirst();
    }

    const QList<Llamada> &llamadas() const { return m_llamadas; }
    void limpiar() { m_llamadas.clear(); }

private:
    QList<bool> m_respuestas;
    QList<Llamada> m_llamadas;
};

} // namespace norvane::prueba
