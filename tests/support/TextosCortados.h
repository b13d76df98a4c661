#pragma once

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStringList>
#include <QWidget>

#include <string>

namespace norvane::prueba {

// The captions of a window that do not show whole at the font in use: a
// label, option or button narrower than its text asks, or whose text lies
// under another visible control, one a line. Empty when every caption
// shows whole.
inline std::string TextosCortados(const QWidget *ventana)
{
    const auto controles = [ventana] {
        QList<QWidget *> r;
        for (QWidget *w : ventana->findChildren<QWidget *>()) {
            if (!w->isVisibleTo(ventana) || w->isWindow())
                continue;
            if (qobject_cast<QAbstractButton *>(w) || qobject_cast<QLineEdit *>(w) || qobject_cast<QComboBox *>(w)
                || qobject_cast<QAbstractSpinBox *>(w) || qobject_cast<QAbstractItemView *>(w)
                || (qobject_cast<QLabel *>(w) && !static_cast<QLabel *>(w)->text().isEmpty()))
                r << w;
        }
        return r;
    }();
    const auto enVentana = [ventana](const QWidget *w, const QRect &r) {
        return QRect(w->mapTo(ventana, r.topLeft()), r.size());
    };
    QStringList cortados;
    for (QWidget *w : controles) {
        QString texto;
        int necesario = 0;
        if (auto *l = qobject_cast<QLabel *>(w)) {
            if (l->wordWrap() || l->textFormat() == Qt::RichText)
                continue;
            texto = l->text();
            necesario = l->sizeHint().width();
        } else if (auto *b = qobject_cast<QPushButton *>(w)) {
            texto = b->text();
            necesario = b->fontMetrics().horizontalAdvance(QString(texto).remove(u'&')) + 8;
        } else if (auto *b = qobject_cast<QAbstractButton *>(w)) {
            texto = b->text();
            necesario = b->sizeHint().width();
        }
        if (texto.isEmpty())
            continue;
        const QString nombre = QStringLiteral("%1 «%2»").arg(w->objectName(), texto);
        if (w->width() < necesario) {
            cortados << QStringLiteral("%1: %2 px de %3").arg(nombre).arg(w->width()).arg(necesario);
            continue;
        }
        const QRect area = enVentana(w, QRect(0, 0, necesario, w->height()));
        for (QWidget *otro : controles) {
            if (otro == w || otro->isAncestorOf(w) || w->isAncestorOf(otro))
                continue;
            const QRect r = enVentana(otro, otro->rect()).adjusted(1, 1, -1, -1);
            if (area.intersects(r))
                cortados << QStringLiteral("%1: bajo %2").arg(nombre, otro->objectName());
        }
    }
    return cortados.join(u'\n').toStdString();
}

} // namespace norvane::prueba
