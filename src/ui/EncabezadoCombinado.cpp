/*
 * Paints a table header in which neighbouring sections with the same caption look like one merged
 * cell. For each section to be painted, paintSection reads the captions in screen order through
 * titulosVisibles, finds the run around the section with TramoIgual and draws the cell of the
 * whole run. Nothing is kept between paints, so moved, hidden or renamed sections count from the
 * next one.
 */
#include "ui/EncabezadoCombinado.h"

#include <QPainter>
#include <QStyleOptionHeader>

namespace norvane::ui {

// Grows the run from posicion both ways, so posicion must be a valid index: for A, B, B, C and
// position 2 it returns {1, 2}.
std::pair<int, int> TramoIgual(const QStringList &titulos, int posicion)
{
    int primero = posicion, ultimo = posicion;
    const QString &t = titulos.at(posicion);
    if (t.isEmpty())
        return {primero, ultimo};
    while (primero > 0 && titulos.at(primero - 1) == t)
        --primero;
    while (ultimo + 1 < titulos.size() && titulos.at(ultimo + 1) == t)
        ++ultimo;
    return {primero, ultimo};
}

EncabezadoCombinado::EncabezadoCombinado(QWidget *parent) : QHeaderView(Qt::Horizontal, parent)
{
    setSectionsClickable(false);
    setHighlightSections(false);
}

QStringList EncabezadoCombinado::titulosVisibles() const
{
    // By visual position; a hidden section breaks a run with an empty caption.
    QStringList t;
    for (int v = 0; v < count(); ++v) {
        const int l = logicalIndex(v);
        t << (isSectionHidden(l) ? QString() : model()->headerData(l, orientation(), Qt::DisplayRole).toString());
    }
    return t;
}

void EncabezadoCombinado::paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const
{
    if (!rect.isValid() || !model())
        return;
    const auto [primero, ultimo] = TramoIgual(titulosVisibles(), visualIndex(logicalIndex));
    QRect r = rect;
    const int l0 = this->logicalIndex(primero), l1 = this->logicalIndex(ultimo);
    r.setLeft(sectionViewportPosition(l0));
    // The right edge of a QRect is inclusive, hence the -1: a last section at 100, 50 wide, ends
    // at 149.
    r.setRight(sectionViewportPosition(l1) + sectionSize(l1) - 1);

    QStyleOptionHeader opt;
    initStyleOption(&opt);
    opt.rect = r;
    opt.section = logicalIndex;
    opt.position = QStyleOptionHeader::Middle;
    painter->save();
    // The cell may be wider than rect, so the clip is set to the whole run.
    painter->setClipRect(r);
    style()->drawControl(QStyle::CE_HeaderSection, &opt, painter, this);
    const QVariant alineacion = model()->headerData(logicalIndex, orientation(), Qt::TextAlignmentRole);
    const int flags = (alineacion.isValid() ? alineacion.toInt() : int(Qt::AlignCenter)) | Qt::TextWordWrap;
    painter->setPen(palette().color(QPalette::ButtonText));
    painter->drawText(r.adjusted(3, 2, -3, -2), flags, model()->headerData(logicalIndex, orientation()).toString());
    painter->restore();
}

} // namespace norvane::ui
