#include "ui/CajaFecha.h"

#include "common/FechaDigitada.h"
#include "ui/AvisoCampo.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QSignalBlocker>

#include <utility>

namespace norvane::ui {

CajaFecha::CajaFecha(QWidget *padre) : QDateEdit(padre)
{
    iniciar();
}

CajaFecha::CajaFecha(QDate fecha, QWidget *padre) : QDateEdit(fecha, padre)
{
    iniciar();
}

void CajaFecha::iniciar()
{
    // A date taken (typed, stepped, chosen in the calendar or set by the
    // window) ends a refused entry.
    connect(this, &QDateTimeEdit::dateTimeChanged, this, [this] {
        if (!m_rechazada.isEmpty()) {
            m_rechazada.clear();
            QuitarAvisoDeCampo(this);
            update();
        }
    });
    lineEdit()->installEventFilter(this);
}

void CajaFecha::nombrarLimites(const QString &minima, const QString &maxima)
{
    m_nombreMinima = minima;
    m_nombreMaxima = maxima;
}

QDate CajaFecha::admitida(const QString &texto) const
{
    return FechaAdmitida(texto, displayFormat(), minimumDate(), maximumDate());
}

QValidator::State CajaFecha::validate(QString &texto, int &posicion) const
{
    // The typing shows what was typed; the box reads it when it ends. A
    // refused entry stays as typed (QDateEdit would turn 31/02 into 28/02).
    if (m_escribiendo || (!m_rechazada.isEmpty() && texto == m_rechazada))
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

void CajaFecha::fixup(QString &texto) const
{
    if (m_escribiendo || (!m_rechazada.isEmpty() && texto == m_rechazada))
        return;
    QDateEdit::fixup(texto);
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
    if (f.isValid() || entrada.trimmed().isEmpty()) {
        m_rechazada.clear();
        update();
        return true;
    }
    // The operator sees what the box refused, not an older date that the
    // window would then use.
    m_rechazada = entrada;
    m_motivo = MotivoFechaRechazada(entrada, displayFormat(), minimumDate(), maximumDate(), m_nombreMinima,
                                    m_nombreMaxima);
    mostrar(m_rechazada);
    lineEdit()->setCursorPosition(int(m_rechazada.size()));
    update();
    AvisarEnCampo(this, m_motivo);
    return false;
}

bool CajaFecha::rechazada() const
{
    return !m_rechazada.isEmpty() && lineEdit()->text() == m_rechazada;
}

void CajaFecha::sostenerRechazo()
{
    if (!m_rechazada.isEmpty() && lineEdit()->text() != m_rechazada)
        mostrar(m_rechazada);
    update();
}

void CajaFecha::descartarRechazo()
{
    m_rechazada.clear();
    mostrar(textFromDateTime(dateTime()));
    lineEdit()->selectAll();
    QuitarAvisoDeCampo(this);
    update();
}

bool CajaFecha::entradaPendiente() const
{
    return m_escribiendo || rechazada();
}

bool CajaFecha::confirmarEntrada()
{
    if (m_escribiendo && terminarEntrada())
        return true;
    if (!rechazada())
        return true;
    setFocus(Qt::OtherFocusReason);
    sostenerRechazo();
    AvisarEnCampo(this, m_motivo);
    return false;
}

bool CajaFecha::event(QEvent *evento)
{
    // Tab is seen before keyPressEvent (it would move to the next part or
    // box): a refused typing keeps the operator in the box to read why.
    if (evento->type() == QEvent::KeyPress) {
        const auto *tecla = static_cast<QKeyEvent *>(evento);
        if (tecla->key() == Qt::Key_Tab || tecla->key() == Qt::Key_Backtab) {
            if (m_escribiendo && !terminarEntrada()) {
                evento->accept();
                return true;
            }
            // The next Tab goes on, the refused entry staying in the box;
            // QDateEdit would move between the parts of a text not its own.
            if (rechazada()) {
                const bool adelante = tecla->key() == Qt::Key_Tab && !(tecla->modifiers() & Qt::ShiftModifier);
                QWidget::focusNextPrevChild(adelante);
                evento->accept();
                return true;
            }
        }
    }
    return QDateEdit::event(evento);
}

bool CajaFecha::eventFilter(QObject *objeto, QEvent *evento)
{
    // QDateEdit takes a click in another part of the text for a move to that
    // part of its date, and writes the date it holds over the refused entry,
    // which Enter would then take. The line alone places the cursor.
    switch (evento->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
        if (objeto == lineEdit() && rechazada()) {
            const QSignalBlocker bloqueo(lineEdit());
            static_cast<QObject *>(lineEdit())->event(evento);
            return true;
        }
        break;
    default:
        break;
    }
    return QDateEdit::eventFilter(objeto, evento);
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
            m_rechazada.clear();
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
            m_rechazada.clear();
            QuitarAvisoDeCampo(this);
            update();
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
    if (rechazada()) {
        switch (evento->key()) {
        case Qt::Key_Backspace:
            // Takes the refused entry up again, to mend its end.
            m_escribiendo = true;
            m_entrada = m_rechazada;
            m_entrada.chop(1);
            m_rechazada.clear();
            QuitarAvisoDeCampo(this);
            mostrar(m_entrada);
            update();
            evento->accept();
            return;
        case Qt::Key_Escape:
            descartarRechazo();
            evento->accept();
            return;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // The window's default button waits for a date the box takes.
            AvisarEnCampo(this, m_motivo);
            evento->accept();
            return;
        default:
            QDateEdit::keyPressEvent(evento);
            sostenerRechazo();
            return;
        }
    }
    QDateEdit::keyPressEvent(evento);
}

void CajaFecha::stepBy(int pasos)
{
    // An arrow or the wheel in the middle of the typing ends it first.
    if (m_escribiendo)
        terminarEntrada();
    // A refused entry ends on a date the box takes or on Escape: a step
    // would give a date stepped from the old one, which the operator never
    // typed (one wheel notch while scrolling is enough).
    if (rechazada()) {
        sostenerRechazo();
        AvisarEnCampo(this, m_motivo);
        return;
    }
    QDateEdit::stepBy(pasos);
}

void CajaFecha::focusInEvent(QFocusEvent *evento)
{
    const bool pendiente = rechazada();
    QDateEdit::focusInEvent(evento);
    if (pendiente) {
        sostenerRechazo();
        lineEdit()->selectAll();
    }
}

void CajaFecha::focusOutEvent(QFocusEvent *evento)
{
    if (m_escribiendo)
        terminarEntrada();
    const bool pendiente = rechazada();
    QDateEdit::focusOutEvent(evento);
    if (pendiente)
        sostenerRechazo();
    if (evento->reason() == Qt::PopupFocusReason && calendarPopup()) {
        // Closed without a choice, the calendar sets the date the box had, the
        // same, which rewrites the text and says nothing (its own signal).
        m_rechazoEnCalendario = pendiente;
        QObject *calendario = findChild<QObject *>(QStringLiteral("qt_datetimedit_calendar"), Qt::FindDirectChildrenOnly);
        if (pendiente && calendario)
            connect(calendario, SIGNAL(hidingCalendar(QDate)), this, SLOT(calendarioCerrado()), Qt::UniqueConnection);
    }
}

void CajaFecha::calendarioCerrado()
{
    if (std::exchange(m_rechazoEnCalendario, false) && !m_rechazada.isEmpty())
        sostenerRechazo();
}

void CajaFecha::paintEvent(QPaintEvent *evento)
{
    QDateEdit::paintEvent(evento);
    if (!rechazada())
        return;
    QPainter p(this);
    p.setPen(QPen(QColor(0xC0, 0x00, 0x00), 2));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(rect()).adjusted(1, 1, -1, -1));
}

bool FechaPorCorregir(QWidget *ventana)
{
    const QList<CajaFecha *> cajas = ventana->findChildren<CajaFecha *>();
    for (CajaFecha *c : cajas) {
        if (c->isVisibleTo(ventana) && c->isEnabled() && !c->isReadOnly() && !c->confirmarEntrada())
            return true;
    }
    return false;
}

} // namespace norvane::ui
