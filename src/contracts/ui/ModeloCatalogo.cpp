/*
 * Presents a catalogue held elsewhere as a Qt table, keeping no copy of its rows. Reads go
 * straight to the catalogue each time a view asks, and amounts and percentages are turned into
 * text only at that point. Edits are written back to the same row and announced for the one cell
 * that changed. When rows are added, removed or replaced from outside, refrescar must be called so
 * that attached views read everything again.
 */
#include "contracts/ui/ModeloCatalogo.h"

#include "contracts/Montos.h"

#include <QPainter>
#include <QPixmap>

namespace norvane::ui {

using namespace contratos;

// The catalogue is held by reference, so it must outlive the model.
ModeloCatalogo::ModeloCatalogo(Catalogo &catalogo, QObject *parent)
    : QAbstractTableModel(parent), m_catalogo(catalogo)
{
}

int ModeloCatalogo::rowCount(const QModelIndex &parent) const
{
    // A valid parent means a cell, and cells in a flat table have no children.
    return parent.isValid() ? 0 : m_catalogo.filas();
}

int ModeloCatalogo::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : Columnas;
}

QIcon ModeloCatalogo::imagen(bool si)
{
    // Both pictures are drawn once, on the first call, and shared afterwards; QPixmap needs the
    // GUI application to exist by then.
    static const QIcon iconos[2] = {[]() {
                                        QPixmap p(14, 14);
                                        p.fill(Qt::transparent);
                                        QPainter g(&p);
                                        g.setRenderHint(QPainter::Antialiasing);
                                        g.setPen(QPen(QColor(170, 30, 30), 2));
                                        g.drawLine(3, 3, 11, 11);
                                        g.drawLine(11, 3, 3, 11);
                                        return QIcon(p);
                                    }(),
                                    []() {
                                        QPixmap p(14, 14);
                                        p.fill(Qt::transparent);
                                        QPainter g(&p);
                                        g.setRenderHint(QPainter::Antialiasing);
                                        g.setPen(QPen(QColor(20, 130, 40), 2));
                                        g.drawLine(2, 7, 6, 11);
                                        g.drawLine(6, 11, 12, 3);
                                        return QIcon(p);
                                    }()};
    return iconos[si ? 1 : 0];
}

QVariant ModeloCatalogo::data(const QModelIndex &index, int role) const
{
    // The row is checked against the current catalogue because its size can change without the
    // model taking part.
    if (!index.isValid() || index.row() >= m_catalogo.filas())
        return {};
    const FilaPortafolio &f = m_catalogo.fila(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        switch (index.column()) {
        case Codigo:
            return f.codigo;
        case Nombre:
            return f.nombre;
        case Contratado:
            return f.contratado ? QStringLiteral("Si") : QStringLiteral("No");
        case ValorTarifa:
            return FormatoMoneda(f.tarifa);
        case Descuento:
            return FormatoPorcentaje(f.porcentaje);
        case ValorPactado:
            return FormatoMoneda(f.pactado);
        }
        break;
    case Qt::DecorationRole:
        if (index.column() == Contratado)
            return imagen(f.contratado);
        break;
    case Qt::TextAlignmentRole:
        // Relies on the enum order: Codigo and Nombre align left, every later column right.
        return int((index.column() <= Nombre ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter);
    default:
        break;
    }
    return {};
}

QVariant ModeloCatalogo::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return {};
    if (role == Qt::TextAlignmentRole)
        return int(Qt::AlignCenter);
    if (role != Qt::DisplayRole)
        return {};
    // The titles must stay in the order of Columna, since the section number indexes them
    // directly.
    static const char16_t *const titulos[Columnas] = {u"Código",      u"Nombre de Procedimiento", u"Contratado",
                                                      u"Valor Tarifa", u"Descuento",               u"Valor Pactado"};
    return section >= 0 && section < Columnas ? QString::fromUtf16(titulos[section]) : QVariant();
}

bool ModeloCatalogo::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole || !index.isValid() || index.column() != Descuento)
        return false;
    FilaPortafolio &f = m_catalogo.fila(index.row());
    // Text that cannot be read counts as 0 and still overwrites the old discount.
    const double p = LeerPorcentaje(value.toString()).value_or(0.0);
    // Out-of-range values become 0 rather than the nearest limit: 120 gives 0, while 100 is kept.
    f.porcentaje = p > 100.0 || p < 0.0 ? 0.0 : p;
    Q_EMIT dataChanged(index, index);
    return true;
}

void ModeloCatalogo::alternarContratado(int fila)
{
    if (fila < 0 || fila >= m_catalogo.filas())
        return;
    FilaPortafolio &f = m_catalogo.fila(fila);
    f.contratado = !f.contratado;
    // One cell is enough, as the Si/No text and its picture both belong to this column.
    const QModelIndex i = index(fila, Contratado);
    Q_EMIT dataChanged(i, i);
}

void ModeloCatalogo::fijarPactado(int fila, double valor)
{
    if (fila < 0 || fila >= m_catalogo.filas())
        return;
    m_catalogo.fila(fila).pactado = valor;
    const QModelIndex i = index(fila, ValorPactado);
    Q_EMIT dataChanged(i, i);
}

void ModeloCatalogo::refrescar()
{
    // The empty reset makes views drop their cached indexes and selection and query the row count
    // again.
    beginResetModel();
    endResetModel();
}

} // namespace norvane::ui
