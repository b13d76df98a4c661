#include "ui/CajaFecha.h"

#include "common/FechaDigitada.h"
#include "ui/AvisoCampo.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalBlocker>

namespace norvane::ui {

CajaFecha::CajaFecha(QWidget *padre) : QDateEdit(padre) {}

CajaFecha::CajaFecha(QDate fecha, QWidget *padre) : QDateEdit(fecha, padre) {}

QDate CajaFecha::admitida(const QString &texto) const
{
    return FechaAdmitida(texto, displayFormat(), minimumDate(), maximumDate());
}

QValidator::State CajaFecha::validate(QString &texto, int &posicion) const
{
    // The typing shows what was typed; the box reads it when it ends.
    if (m_escribiendo)
        return QValidator::Intermediate;
    const QValidator::State estado = QDateEdit::validate(texto, posicion);
    if (estado != QValidator::Invalid)
        return estado;
    // Pasted or dropped in another form than the display's.
    const QDate f = admitida(texto);
    if (f.isValid()) {
        texto = textFromDateTime(f.startOfDay());
        posicion = int(texto.size());
        return QValidator::Acceptable;
    }
    return QValidator::Invalid;
}

QDateTime CajaFecha::dateTimeFromText(const QString &texto) const
{
    const QDate f = LeerFechaDigitada(texto, displayFormat());
    if (f.isValid())
        return f.startOfDay();
    return QDateEdit::dateTimeFromText(texto);
}

void CajaFecha::mostrar(const QString &texto)
{
    // Unseen by QDateEdit, which would read the text section by section and
    // mix in the parts of the date it holds.
    const QSignalBlocker bloqueo(lineEdit());
    lineEdit()->setText(texto);
}

bool CajaFecha::terminarEntrada()
{
    m_escribiendo = false;
    const QString entrada = m_entrada;
    m_entrada.clear();
    mostrar(textFromDateTime(dateTime()));
    const QDate f = admitida(entrada);
    if (f.isValid())
        setDate(f);
    {
        // At the end of the last part, so that Tab leaves the box. QDateEdit
        // reads its text again on the move: a month box would lose its day.
        const QDate fecha = date();
        const QSignalBlocker bloqueo(this);
        setCurrentSectionIndex(sectionCount() - 1);
        lineEdit()->setCursorPosition(int(lineEdit()->text().size()));
        if (date() != fecha)
            setDate(fecha);
    }
    if (f.isValid() || entrada.trimmed().isEmpty())
        return true;
    AvisarEnCampo(this, MotivoFechaRechazada(entrada, displayFormat(), minimumDate(), maximumDate()));
    return false;
}

bool CajaFecha::event(QEvent *evento)
{
    // Tab is seen before keyPressEvent (it would move to the next part or
    // box): a refused typing keeps the operator in the box to read why.
    if (evento->type() == QEvent::KeyPress && m_escribiendo) {
        const int tecla = static_cast<QKeyEvent *>(evento)->key();
        if ((tecla == Qt::Key_Tab || tecla == Qt::Key_Backtab) && !terminarEntrada()) {
            evento->accept();
            return true;
        }
    }
    return QDateEdit::event(evento);
}

void CajaFecha::keyPressEvent(QKeyEvent *evento)
{
    QLineEdit *e = lineEdit();
    const QString t = evento->text();
    const bool caracter = t.size() == 1 && (t.at(0).isDigit() || QStringLiteral("/-.").contains(t.at(0)))
                          && !(evento->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier));
    if (isReadOnly()) {
        QDateEdit::keyPressEvent(evento);
        return;
    }
    if (evento->matches(QKeySequence::Paste)) {
        if (m_escribiendo)
            terminarEntrada();
        const QString pegado = QApplication::clipboard()->text();
        const QDate f = admitida(pegado);
        if (f.isValid()) {
            QuitarAvisoDeCampo(this);
            setDate(f);
            e->selectAll();
        } else if (!pegado.trimmed().isEmpty()) {
            AvisarEnCampo(this, MotivoFechaRechazada(pegado, displayFormat(), minimumDate(), maximumDate()));
        }
        evento->accept();
        return;
    }
    if (caracter) {
        // Whatever was selected and wherever the cursor stood, a typed
        // character begins a new entry: the text shows what is typed.
        if (!m_escribiendo) {
            m_escribiendo = true;
            m_entrada.clear();
            QuitarAvisoDeCampo(this);
        }
        const QString nueva = m_entrada + t;
        if (!InicioFechaDigitada(nueva, displayFormat())) {
            AvisarEnCampo(this, MotivoFechaRechazada(nueva, displayFormat(), minimumDate(), maximumDate()));
        } else {
            m_entrada = nueva;
            mostrar(m_entrada);
            // Taken as soon as it is a whole date; a date out of range is
            // refused when the typing ends, in case it goes on.
            if (admitida(m_entrada).isValid())
                terminarEntrada();
        }
        evento->accept();
        return;
    }
    if (m_escribiendo) {
        switch (evento->key()) {
        case Qt::Key_Backspace:
            m_entrada.chop(1);
            mostrar(m_entrada);
            evento->accept();
            return;
        case Qt::Key_Escape:
            // Drops the typing, not the window.
            m_entrada.clear();
            terminarEntrada();
            evento->accept();
            return;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // Refused: the operator stays in the box to read why; the
            // window's default button is not pressed for an old date.
            if (!terminarEntrada()) {
                evento->accept();
                return;
            }
            break;
        default:
            terminarEntrada();
            break;
        }
    }
    QDateEdit::keyPressEvent(evento);
}

void CajaFecha::stepBy(int pasos)
{
    // An arrow or the wheel in the middle of the typing ends it first.
    if (m_escribiendo)
        terminarEntrada();
    QDateEdit::stepBy(pasos);
}

void CajaFecha::focusOutEvent(QFocusEvent *evento)
{
    if (m_escribiendo)
        terminarEntrada();
    QDateEdit::focusOutEvent(evento);
}

} // namespace norvane::ui
