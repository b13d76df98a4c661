#pragma once

#include "load/storage/GrillasResultado.h"

#include <QAbstractTableModel>
#include <QColor>

namespace norvane {

class GrillaRechazos;

namespace ui {

// A result grid of the load in a table view: the rows of a GrillaRechazos
// below its caption row, without the empty row the writers keep at the
// bottom, under the captions and alignments of the grid's layout
// (disenoGrilla). Column 0 (the record number) has the look of a fixed
// column; the control-file grid shades every second data row.
class ModeloGrilla : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit ModeloGrilla(QObject *parent = nullptr);

    // Binds a grid (nullptr: none) with its columns. The grid must outlive
    // the binding; call refrescar() after it changed.
    void mostrar(const GrillaRechazos *grilla, QList<ColumnaGrilla> columnas, bool grillaControl);
    void refrescar();

    const GrillaRechazos *grilla() const { return m_grilla; }
    const QList<ColumnaGrilla> &columnas() const { return m_columnas; }
    // The colour of fixed cells and shaded rows (the system's button face).
    void fijarColorSombra(const QColor &c) { m_sombra = c; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    int contarFilas() const;

    const GrillaRechazos *m_grilla = nullptr;
    QList<ColumnaGrilla> m_columnas;
    bool m_control = false;
    int m_filas = 0;
    QColor m_sombra;
};

} // namespace ui
} // namespace norvane
