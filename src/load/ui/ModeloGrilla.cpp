/*
 * Shows a rejection grid through Qt's model interface without copying its cells. mostrar keeps a
 * pointer to the grid and data reads from it on request, while the row count is cached in m_filas
 * until mostrar or refrescar counts again. Row 0 of the grid holds its captions, so model row r is
 * grid row r + 1; the titles shown come from the column layout instead.
 */
#include "load/ui/ModeloGrilla.h"

#include "load/checks/GrillaRechazos.h"

#include <QBrush>
#include <QFont>
#include <QGuiApplication>
#include <QPalette>

namespace norvane::ui {

ModeloGrilla::ModeloGrilla(QObject *parent)
    : QAbstractTableModel(parent), m_sombra(QGuiApplication::palette().color(QPalette::Button))
{
}

void ModeloGrilla::mostrar(const GrillaRechazos *grilla, QList<ColumnaGrilla> columnas, bool grillaControl)
{
    beginResetModel();
    m_grilla = grilla;
    m_columnas = std::move(columnas);
    m_control = grillaControl;
    // Counted last, because contarFilas reads the grid and the columns just set.
    m_filas = contarFilas();
    endResetModel();
}

void ModeloGrilla::refrescar()
{
    // The reset makes attached views drop their old indexes and ask for the sizes again.
    beginResetModel();
    m_filas = contarFilas();
    endResetModel();
}

int ModeloGrilla::contarFilas() const
{
    if (!m_grilla || m_columnas.isEmpty())
        return 0;
    // With 5 grid rows, 4 lie below the captions; if row 4 is blank in every column, 3 are shown.
    // Only that last row is tested, so blank rows higher up stay. A grid with no rows gives -1,
    // which the final qMax turns into 0.
    int filas = m_grilla->filas() - 1;
    // The writers' free row below the last rejection is not shown.
    if (filas > 0) {
        bool vacia = true;
        for (int c = 0; c < m_grilla->columnas() && vacia; ++c)
            vacia = m_grilla->celda(filas, c).isEmpty();
        if (vacia)
            --filas;
    }
    return qMax(filas, 0);
}

int ModeloGrilla::rowCount(const QModelIndex &parent) const
{
    // A flat table: cells have no children, so a valid parent has no rows.
    return parent.isValid() ? 0 : m_filas;
}

int ModeloGrilla::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() || !m_grilla ? 0 : int(m_columnas.size());
}

QVariant ModeloGrilla::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || !m_grilla || index.row() >= m_filas || index.column() >= m_columnas.size())
        return {};
    const int fila = index.row() + 1;
    const int col = index.column();
    switch (role) {
    case Qt::DisplayRole:
        return m_grilla->celda(fila, col);
    case Qt::ToolTipRole: {
        // Long causes do not fit their column.
        const QString t = m_grilla->celda(fila, col);
        return t.size() > 40 ? QVariant(t) : QVariant();
    }
    case Qt::TextAlignmentRole:
        // The | binds tighter than ?:, so it joins only the left-aligned case; AlignCenter already
        // centres both ways.
        return int(m_columnas.at(col).centrada ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignVCenter);
    case Qt::BackgroundRole:
        // Column 0 is shaded in both kinds of grid. filaSombreada gets the grid's row number, not
        // the model's.
        if (col == 0 || (m_control && filaSombreada(fila)))
            return QBrush(m_sombra);
        return {};
    default:
        return {};
    }
}

QVariant ModeloGrilla::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Row headers and sections out of range are left to Qt's default.
    if (orientation != Qt::Horizontal || section < 0 || section >= m_columnas.size())
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::DisplayRole)
        return m_columnas.at(section).titulo;
    if (role == Qt::TextAlignmentRole)
        return int((m_columnas.at(section).centrada ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignVCenter);
    return {};
}

} // namespace norvane::ui
