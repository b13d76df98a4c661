#pragma once

#include <QDateEdit>

namespace norvane::ui {

// The program's date box. Besides the section editing of QDateEdit it takes
// a date typed with its slashes ("01/10/2021": a slash right after a
// section that filled itself is not a move to the next one), a date typed
// over the whole selected text, and a date pasted whole, with or without
// the separators.
class CajaFecha : public QDateEdit
{
    Q_OBJECT

public:
    explicit CajaFecha(QWidget *padre = nullptr);
    CajaFecha(QDate fecha, QWidget *padre = nullptr);

    QValidator::State validate(QString &texto, int &posicion) const override;

protected:
    QDateTime dateTimeFromText(const QString &texto) const override;
    void keyPressEvent(QKeyEvent *evento) override;
    void focusOutEvent(QFocusEvent *evento) override;

private:
    // Typing over the whole text: the characters go in as typed until they
    // make a date, instead of section by section.
    bool m_libre = false;
};

} // namespace norvane::ui
