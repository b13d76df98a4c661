#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

namespace norvane::prueba {

// What a test does with the application's modal dialogs really shown, each
// running its own event loop, as the operator meets them: every modal
// window is noted when it shows and answered from inside its loop with the
// next answer queued. One without an answer is closed as it came (Escape);
// one still up, on top, after its answer is closed the same way.
class DialogosModales final : public QObject
{
public:
    enum class Entrada { Raton, Teclado };

    struct Visto
    {
        QString clase;  // the dialog's class (QMessageBox, QPrintDialog...)
        QString nombre; // its object name
        QString titulo;
        QString texto;  // a message box's text
        bool respondido = false; // by its answer, not closed for want of one
    };

    // Acts on the dialog as the operator would, inside its event loop;
    // false when it found nothing to act on.
    using Respuesta = std::function<bool(QWidget &)>;

    // Watches the application from now on, until destroyed.
    DialogosModales();
    ~DialogosModales() override;

    // The answer for the next dialog that shows.
    void responder(Respuesta r) { m_respuestas << std::move(r); }
    // The answer for a dialog that finds none queued; without it, or where
    // it finds nothing to act on, the dialog is closed.
    void responderSinCola(Respuesta r) { m_sinCola = std::move(r); }
    // Presses the button of that text ('&' left out): a click, or by
    // keyboard Enter on the default button and Space on another.
    static Respuesta boton(const QString &texto, Entrada como = Entrada::Raton);
    // Enter on a message box: its default button, as an operator who reads
    // on presses it.
    static Respuesta enterEnMensaje();

    const QList<Visto> &vistos() const { return m_vistos; }
    // The texts of the message boxes shown, in order.
    QStringList mensajes() const;
    // Dialogs of a class (empty: all) shown so far.
    qsizetype cuantos(const QString &clase = {}) const;
    void olvidar() { m_vistos.clear(); }

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    void atender(QWidget *dialogo, qsizetype indice);
    void cerrarSiQueda(QPointer<QWidget> dialogo, int vueltas);

    QList<Respuesta> m_respuestas;
    Respuesta m_sinCola;
    QList<Visto> m_vistos;
};

} // namespace norvane::prueba
