#pragma once

#include <QHeaderView>
#include <QStringList>
#include <utility>

namespace norvane::ui {

// The run of adjacent captions equal to the one at posicion (first, last),
// as a grid with free merging of its header row shows them: one cell. An
// empty caption is never merged.
std::pair<int, int> TramoIgual(const QStringList &titulos, int posicion);

// A horizontal header that draws adjacent sections of equal caption as one
// cell and wraps its text, with the alignment each caption's item asks for.
class EncabezadoCombinado : public QHeaderView
{
public:
    explicit EncabezadoCombinado(QWidget *parent = nullptr);

protected:
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override;

private:
    QStringList titulosVisibles() const;
};

} // namespace norvane::ui
