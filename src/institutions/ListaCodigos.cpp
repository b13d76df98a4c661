/*
 * Implements a pick list whose texts and codes travel together as one entry, so that moving an
 * entry between lists cannot separate them. Each change to the entries is announced to attached
 * views. In a sorted list the order is kept by agregar and reemplazar, ignoring letter case.
 */
#include "institutions/ListaCodigos.h"

#include <algorithm>

namespace norvane::instituciones {

QVariant ListaCodigos::data(const QModelIndex &i, int rol) const
{
    if (!i.isValid() || i.row() >= m_items.size())
        return {};
    const ItemLista &it = m_items.at(i.row());
    switch (rol) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        return it.texto;
    case Qt::UserRole:
        return it.codigo;
    default:
        return {};
    }
}

QStringList ListaCodigos::textos() const
{
    QStringList t;
    for (const ItemLista &i : m_items)
        t << i.texto;
    return t;
}

QStringList ListaCodigos::codigos() const
{
    QStringList t;
    for (const ItemLista &i : m_items)
        t << i.codigo;
    return t;
}

int ListaCodigos::agregar(const ItemLista &item)
{
    int pos = int(m_items.size());
    if (m_ordenada) {
        // upper_bound puts an entry after those with an equal text: adding "b" to "A", "B", "C"
        // gives position 2. The search relies on the list already being in order.
        const auto it = std::upper_bound(m_items.cbegin(), m_items.cend(), item, [](const ItemLista &a, const ItemLista &b) {
            return QString::compare(a.texto, b.texto, Qt::CaseInsensitive) < 0;
        });
        pos = int(it - m_items.cbegin());
    }
    beginInsertRows({}, pos, pos);
    m_items.insert(pos, item);
    endInsertRows();
    return pos;
}

void ListaCodigos::quitar(int i)
{
    if (i < 0 || i >= m_items.size())
        return;
    beginRemoveRows({}, i, i);
    m_items.removeAt(i);
    endRemoveRows();
}

void ListaCodigos::limpiar()
{
    reemplazar({});
}

void ListaCodigos::reemplazar(QList<ItemLista> items)
{
    beginResetModel();
    m_items = std::move(items);
    // The stable sort leaves entries with equal texts in the order they were given.
    if (m_ordenada)
        std::stable_sort(m_items.begin(), m_items.end(), [](const ItemLista &a, const ItemLista &b) {
            return QString::compare(a.texto, b.texto, Qt::CaseInsensitive) < 0;
        });
    endResetModel();
}

// The entry keeps its position even in a sorted list, so a new text can break the order that
// agregar relies on.
void ListaCodigos::fijarTexto(int i, const QString &texto)
{
    if (i < 0 || i >= m_items.size())
        return;
    m_items[i].texto = texto;
    Q_EMIT dataChanged(index(i), index(i));
}

int ListaCodigos::buscarCodigo(const QString &codigo) const
{
    for (int i = 0; i < m_items.size(); ++i)
        if (QString::compare(m_items.at(i).codigo, codigo, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// The whole code must be a number: " 007" matches 7, while "12a" matches nothing, unlike
// valorNumerico, which would read 12.
int ListaCodigos::buscarNumero(qint64 numero) const
{
    for (int i = 0; i < m_items.size(); ++i) {
        bool ok = false;
        const qint64 n = m_items.at(i).codigo.trimmed().toLongLong(&ok);
        if (ok && n == numero)
            return i;
    }
    return -1;
}

// The comparison is exact, including letter case, unlike the search by code.
int ListaCodigos::buscarTexto(const QString &texto) const
{
    for (int i = 0; i < m_items.size(); ++i)
        if (m_items.at(i).texto == texto)
            return i;
    return -1;
}

} // namespace norvane::instituciones
