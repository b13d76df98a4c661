#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QString>

namespace norvane::instituciones {

// One entry of a pick list: the text shown and the code kept beside it.
struct ItemLista
{
    QString texto;
    QString codigo;
    bool operator==(const ItemLista &o) const { return texto == o.texto && codigo == o.codigo; }
};

// A pick list of the institution window as a model: the visible list and its
// twin of codes in one. Display and tool tip give the text, Qt::UserRole the
// code. A sorted list places each new entry by its text.
class ListaCodigos : public QAbstractListModel
{
    Q_OBJECT
public:
    explicit ListaCodigos(bool ordenada = false, QObject *parent = nullptr)
        : QAbstractListModel(parent), m_ordenada(ordenada)
    {
    }

    int rowCount(const QModelIndex &padre = {}) const override { return padre.isValid() ? 0 : int(m_items.size()); }
    QVariant data(const QModelIndex &i, int rol) const override;

    int size() const { return int(m_items.size()); }
    bool isEmpty() const { return m_items.isEmpty(); }
    const ItemLista &at(int i) const { return m_items.at(i); }
    const QList<ItemLista> &items() const { return m_items; }
    QStringList textos() const;
    QStringList codigos() const;

    // Position of the new entry.
    int agregar(const ItemLista &item);
    void quitar(int i);
    void limpiar();
    void reemplazar(QList<ItemLista> items);
    void fijarTexto(int i, const QString &texto);

    // Position of the first entry of that code (letter case ignored), -1 none.
    int buscarCodigo(const QString &codigo) const;
    // Position of the first entry whose code holds that number, -1 none.
    int buscarNumero(qint64 numero) const;
    int buscarTexto(const QString &texto) const;

private:
    QList<ItemLista> m_items;
    bool m_ordenada;
};

} // namespace norvane::instituciones
