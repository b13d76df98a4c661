#pragma once

#include <QDateEdit>

namespace norvane::ui {

// The program's date and month box. What the operator types is read as a
// whole date, wherever the cursor stands and whatever part of the text is
// selected: "01/10/2021", "1/10/2021" or "01102021" (a month box "10/2021"
// or "102021"). The date is taken when the typing makes one; an entry left
// unfinished, or a date out of the box's range, leaves the box as it was,
// with a note under it saying why. The arrows, the mouse wheel, the
// calendar and a date pasted whole work as in QDateEdit.
class CajaFecha : public QDateEdit
{
    Q_OBJECT

public:
    explicit CajaFecha(QWidget *padre = nullptr);
    CajaFecha(QDate fecha, QWidget *padre = nullptr);

    QValidator::State validate(QString &texto, int &posicion) const override;
    void stepBy(int pasos) override;

protected:
    bool event(QEvent *evento) override;
    QDateTime dateTimeFromText(const QString &texto) const override;
    void keyPressEvent(QKeyEvent *evento) override;
    void focusOutEvent(QFocusEvent *evento) override;

private:
    QDate admitida(const QString &texto) const;
    void mostrar(const QString &texto);
    // Ends the typing: true when it gave a date (or nothing was typed).
    bool terminarEntrada();

    // Typing in progress: the characters typed since it began.
    bool m_escribiendo = false;
    QString m_entrada;
};

} // namespace norvane::ui
