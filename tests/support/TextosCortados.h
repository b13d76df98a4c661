#pragma once

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStringList>
#include <QStyle>
#include <QTabBar>
#include <QTableWidget>
#include <QWidget>

#include <algorithm>
#include <string>

namespace norvane::prueba {

namespace detalle {

// The widest line of a text at a font.
inline int anchoTexto(const QFontMetrics &fm, const QString &texto)
{
    int ancho = 0;
    for (const QString &linea : texto.split(u'\n'))
        ancho = std::max(ancho, fm.horizontalAdvance(linea));
    return ancho;
}

// The column captions of a grid cut by their column, or raw column names
// shown as captions; the fixed texts of its cells (QTableWidget) cut
// by their column.
inline void grillaCortada(const QAbstractItemView *vista, QStringList &cortados)
{
    const auto *tabla = qobject_cast<const QTableView *>(vista);
    if (!tabla)
        return;
    const QHeaderView *h = tabla->horizontalHeader();
    const QAbstractItemModel *m = tabla->model();
    if (!m)
        return;
    const int margen = 2 * h->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, h);
    for (int c = 0; c < m->columnCount(); ++c) {
        if (h->isSectionHidden(c) || h->sectionSize(c) == 0)
            continue;
        const QString texto = m->headerData(c, Qt::Horizontal).toString();
        if (texto.isEmpty())
            continue;
        const QString nombre = QStringLiteral("%1 columna «%2»").arg(vista->objectName(), texto);
        if (texto.contains(u'_'))
            cortados << nombre + QStringLiteral(": nombre de la base como título");
        // Neighbouring columns of one caption show it once over both.
        const bool seguida = c > 0 && m->headerData(c - 1, Qt::Horizontal).toString() == texto;
        if (h->isVisibleTo(vista) && !seguida) {
            int ancho = 0;
            for (int k = c; k < m->columnCount() && m->headerData(k, Qt::Horizontal).toString() == texto; ++k)
                ancho += h->isSectionHidden(k) ? 0 : h->sectionSize(k);
            // A caption may wrap when the header is tall enough for its lines.
            const QRect envuelto = h->fontMetrics().boundingRect(QRect(0, 0, ancho - margen, 100000),
                                                                 Qt::TextWordWrap, texto);
            if (envuelto.width() > ancho - margen || envuelto.height() > h->height() - 4)
                cortados << QStringLiteral("%1: %2 px de %3")
                                .arg(nombre)
                                .arg(ancho)
                                .arg(anchoTexto(h->fontMetrics(), texto) + margen);
        }
        const auto *items = qobject_cast<const QTableWidget *>(vista);
        if (!items)
            continue;
        for (int f = 0; f < items->rowCount(); ++f) {
            const QTableWidgetItem *i = items->item(f, c);
            if (!i || i->text().isEmpty() || items->isRowHidden(f))
                continue;
            const QFontMetrics fm(i->font());
            const int ancho = h->sectionSize(c) - 6;
            const int alto = tabla->rowHeight(f);
            // A cell that wraps breaks a word too long for its line.
            const int necesario =
                tabla->wordWrap()
                    ? fm.boundingRect(QRect(0, 0, ancho, 100000), Qt::TextWordWrap | Qt::TextWrapAnywhere, i->text())
                          .height()
                    : 0;
            if (anchoTexto(fm, i->text()) > ancho && (!tabla->wordWrap() || necesario > alto))
                cortados << QStringLiteral("%1 fila %2 «%3»: %4 px").arg(vista->objectName()).arg(f).arg(i->text()).arg(ancho);
        }
    }
}

} // namespace detalle

// The captions of a window that do not show whole at the font in use: a
// label, option or button narrower than its text asks, whose text lies
// under another visible control or past the edge of a control that holds
// it; a grid's column caption narrower than its text, a raw column name
// as a caption, a fixed cell text its column cuts; a tab strip that does
// not show its first tab; a window title wider than its window. One a
// line; empty when every caption shows whole.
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
    if (ventana->isWindow() && !ventana->windowTitle().isEmpty()) {
        // The frame's buttons and icon take about 100 px of the title bar.
        const int necesario = QFontMetrics(QApplication::font()).horizontalAdvance(ventana->windowTitle()) + 100;
        if (ventana->width() < necesario)
            cortados << QStringLiteral("título «%1»: %2 px de %3").arg(ventana->windowTitle()).arg(ventana->width()).arg(necesario);
    }
    for (QTabBar *t : ventana->findChildren<QTabBar *>()) {
        if (!t->isVisibleTo(ventana) || t->count() == 0)
            continue;
        if (t->tabRect(0).left() < 0 || t->tabRect(t->count() - 1).right() > t->width())
            cortados << QStringLiteral("pestañas de %1: no se ven todas desde la primera")
                            .arg(t->parentWidget() ? t->parentWidget()->objectName() : QString());
    }
    for (QWidget *w : controles) {
        if (auto *v = qobject_cast<QAbstractItemView *>(w))
            detalle::grillaCortada(v, cortados);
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
        bool recortado = false;
        for (const QWidget *p = w->parentWidget(); p && !recortado; p = p->parentWidget()) {
            if (!enVentana(p, p->rect()).contains(area)) {
                cortados << QStringLiteral("%1: sale de %2").arg(nombre, p->objectName());
                recortado = true;
            }
            if (p == ventana)
                break;
        }
        if (recortado)
            continue;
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
