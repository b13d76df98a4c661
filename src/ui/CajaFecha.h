#pragma once

#include <QDateEdit>

namespace norvane::ui {

// The program's date and month box. What the operator types is read as a
// whole date, wherever the cursor stands and whatever part of the text is
// selected: "01/10/2021", "1/10/2021" or "01102021" (a month box "10/2021"
// or "102021"). The date is taken when the typing makes one. An entry left
// unfinished, or a date out of the box's range, is refused: it stays in the
// box, framed in red, with a note under it saying why, while the box keeps
// the date it had; Enter does not press the window's default button, and
// the window's actions wait (FechaPorCorregir) until the operator types a
// date the box takes or presses Escape, which puts the date back; a click in
// the text, the focus moving, the arrows, the mouse wheel or the calendar
// closed without a choice leave it as it is. Otherwise the arrows, the mouse
// wheel, the calendar and a date pasted whole work as in QDateEdit.
class CajaFecha : public QDateEdit
{
    Q_OBJECT

public:
    explicit CajaFecha(QWidget *padre = nullptr);
    CajaFecha(QDate fecha, QWidget *padre = nullptr);

    QValidator::State validate(QString &texto, int &posicion) const override;
    void fixup(QString &texto) const override;
    void stepBy(int pasos) override;

    // The boxes of the window whose dates bound this one's, by their labels
    // ("Período Final"): a refusal names them. Empty: no such box.
    void nombrarLimites(const QString &minima, const QString &maxima);

    // The box shows an entry it refused, or one still being typed.
    bool entradaPendiente() const;
    // Ends a typing in progress. False when the box holds an entry it
    // refused: it takes the focus and says again why.
    bool confirmarEntrada();

protected:
    bool event(QEvent *evento) override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;
    QDateTime dateTimeFromText(const QString &texto) const override;
    void keyPressEvent(QKeyEvent *evento) override;
    void focusInEvent(QFocusEvent *evento) override;
    void focusOutEvent(QFocusEvent *evento) override;
    void paintEvent(QPaintEvent *evento) override;

private Q_SLOTS:
    // The calendar closed without a choice: QDateEdit wrote its date back.
    void calendarioCerrado();

private:
    void iniciar();
    QDate admitida(const QString &texto) const;
    void mostrar(const QString &texto);
    // Ends the typing: true when it gave a date (or nothing was typed).
    bool terminarEntrada();
    // The refused entry is still what the box shows (a date set by the
    // window replaces it).
    bool rechazada() const;
    // Shows the refused entry again after QDateEdit wrote its date back.
    void sostenerRechazo();
    // Escape: the date the box had, shown again.
    void descartarRechazo();

    // Typing in progress: the characters typed since it began.
    bool m_escribiendo = false;
    QString m_entrada;
    // The entry refused and why.
    QString m_rechazada;
    QString m_motivo;
    // The labels of the boxes that bound this one.
    QString m_nombreMinima;
    QString m_nombreMaxima;
    // The calendar opened over a refused entry.
    bool m_rechazoEnCalendario = false;
};

// True when a date box of the window (shown and open to typing) holds an
// entry it refused; the first one takes the focus and says again why. Every
// action of a window that reads its dates asks this first and runs nothing
// while it holds.
bool FechaPorCorregir(QWidget *ventana);

} // namespace norvane::ui
