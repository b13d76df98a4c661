#pragma once

#include "contracts/Portafolio.h"

#include <QAbstractTableModel>
#include <QIcon>

namespace norvane::ui {

// One tariff catalogue as a six-column grid: code, name, contracted (Si/No
// with its picture), tariff, discount and agreed value. The rows are the
// catalogue's own, so the grid holds a whole catalogue at once.
class ModeloCatalogo : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Columna { Codigo, Nombre, Contratado, ValorTarifa, Descuento, ValorPactado, Columnas };

    explicit ModeloCatalogo(contratos::Catalogo &catalogo, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    // The discount column takes the editor's text ("15", "15%", "12,5").
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

    // "Si" becomes "No" and back.
    void alternarContratado(int fila);
    void fijarPactado(int fila, double valor);
    // The catalogue's rows changed under the model (a reset or a query).
    void refrescar();

    const contratos::Catalogo &catalogo() const { return m_catalogo; }

    // The two pictures of the Contratado column: index 0 "No", 1 "Si".
    static QIcon imagen(bool si);

private:
    contratos::Catalogo &m_catalogo;
};

} // namespace norvane::ui
