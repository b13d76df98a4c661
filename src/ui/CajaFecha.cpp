#include "ui/CajaFecha.h"

#include "common/FechaDigitada.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>

namespace norvane::ui {

CajaFecha::CajaFecha(QWidget *padre) : QDateEdit(padre) {}

CajaFecha::CajaFecha(QDate fecha, QWidget *padre) : QDateEdit(fecha, padre) {}

QValidator::State CajaFecha::validate(QString &texto, int &posicion) const
{
    // Typed over the whole text: read as typed, never fixed up section by
    // section (that would mix in the parts of the previous date).
    if (!m_libre) {
        const QValidator::State estado = QDateEdit::validate(texto, posicion);
        if (estado != QValidator::Invalid)
            return estado;
    }
    // Pasted, dropped or typed in another form than the display's.
    const QDate f = LeerFechaDigitada(texto, displayFormat());
    if (f.isValid() && f >= minimumDate() && f <= maximumDate()) {
        texto = textFromDateTime(f.startOfDay());
        posicion = int(texto.size());
        return QValidator::Acceptable;
    }
    return m_libre && InicioFechaDigitada(texto, displayFormat()) ? QValidator::Intermediate : QValidator::Invalid;
}

QDateTime CajaFecha::dateTimeFromText(const QString &texto) const
{
    const QDate f = LeerFechaDigitada(texto, displayFormat());
    if (f.isValid())
        return f.startOfDay();
    return QDateEdit::dateTimeFromText(texto);
}

void CajaFecha::keyPressEvent(QKeyEvent *evento)
{
    QLineEdit *e = lineEdit();
    const QString t = evento->text();
    const bool escritura = t.size() == 1 && (t.at(0).isDigit() || QStringLiteral("/-.").contains(t.at(0)))
                           && !(evento->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier));
    if (evento->matches(QKeySequence::Paste)) {
        const QDate f = LeerFechaDigitada(QApplication::clipboard()->text(), displayFormat());
        if (f.isValid() && f >= minimumDate() && f <= maximumDate()) {
            m_libre = false;
            setDate(f);
            e->selectAll();
            evento->accept();
            return;
        }
    } else if (escritura && (m_libre || (!e->text().isEmpty() && e->selectedText() == e->text()))) {
        m_libre = true;
        e->insert(t);
        if (LeerFechaDigitada(e->text(), displayFormat()).isValid() || e->text() == textFromDateTime(dateTime()))
            m_libre = false;
        evento->accept();
        return;
    } else if (m_libre && evento->key() == Qt::Key_Backspace) {
        e->backspace();
        evento->accept();
        return;
    } else if (t == QStringLiteral("/")) {
        // After two digits the box has already moved to the next section:
        // the slash typed then must not skip that section too.
        const int cursor = e->hasSelectedText() ? e->selectionStart() : e->cursorPosition();
        if (cursor == 0 || !e->text().at(cursor - 1).isDigit()) {
            evento->accept();
            return;
        }
    }
    if (m_libre) {
        // Any other key ends the typing; what is not a date is dropped.
        m_libre = false;
        e->setText(textFromDateTime(dateTime()));
    }
    QDateEdit::keyPressEvent(evento);
}

void CajaFecha::focusOutEvent(QFocusEvent *evento)
{
    // A text left unfinished goes back to the date the box holds.
    if (m_libre) {
        m_libre = false;
        lineEdit()->setText(textFromDateTime(dateTime()));
    }
    QDateEdit::focusOutEvent(evento);
}

} // namespace norvane::ui
