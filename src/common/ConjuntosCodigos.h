#pragma once

#include "common/ClaveTexto.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>
#include <stdexcept>

namespace norvane {

// The three item classes of the code sets. An item carries no data but the
// flag that says whether it is a stored member: Add stores items with
// Existe true; Item hands out a new item with Existe false for a code that
// is not stored.
struct AdmSalud
{
    bool Existe = false;
};
struct TipoDoc
{
    bool Existe = false;
};
struct Municipio
{
    bool Existe = false;
};

// What Add (repeated key) and Remove (absent key or position) throw.
class ErrorColeccion : public std::runtime_error
{
public:
    explicit ErrorColeccion(const QString &mensaje);
    QString mensaje() const { return QString::fromStdString(what()); }
};

// A code set: items kept in insertion order under case-insensitive text keys
// ("CC" is found as "cc"); an item may be stored without a key, and then
// only its position reaches it. Positions count from 1.
//
// Membership test of the checks: a code is valid when Item(code).Existe.
// existe() and existePosicion() answer the same question without building
// an item or a QString.
template<typename T>
class ColeccionCodigos
{
public:
    // Stores a new item under the key (without a key when it is empty) and
    // returns it. A key already stored, whatever its letter case, throws
    // ErrorColeccion and leaves the set unchanged.
    T Add(const QString &clave)
    {
        if (!clave.isEmpty() && m_indice.contains(ClaveTexto{clave}))
            throw ErrorColeccion(QStringLiteral("La clave '%1' ya está asociada a un elemento de la colección").arg(clave));
        T item;
        item.Existe = true;
        m_claves.append(clave);
        m_items.append(item);
        if (!clave.isEmpty())
            m_indice.insert(ClaveTexto{m_claves.last()}, m_items.size() - 1);
        return item;
    }

    // The stored item under the key, or a new item with Existe false.
    T Item(QStringView clave) const
    {
        const auto it = m_indice.constFind(ClaveTexto{clave});
        return it == m_indice.cend() ? T{} : m_items.at(*it);
    }
    T Item(const QString &clave) const { return Item(QStringView(clave)); }
    T Item(const char16_t *clave) const { return Item(QStringView(clave)); }
    // The stored item at that position (1 = first added), or a new item
    // with Existe false. A fractional position is rounded to the nearest
    // whole number, ties to the even one.
    T Item(double posicion) const
    {
        const qsizetype p = aPosicion(posicion);
        return p >= 1 && p <= m_items.size() ? m_items.at(p - 1) : T{};
    }
    T Item(int posicion) const { return Item(double(posicion)); }
    // A text selects by key, a number by position.
    T Item(const QVariant &indiceOClave) const
    {
        if (esNumero(indiceOClave))
            return Item(indiceOClave.toDouble());
        return Item(indiceOClave.toString());
    }

    qsizetype Count() const { return m_items.size(); }

    void Remove(const QString &clave)
    {
        const auto it = m_indice.constFind(ClaveTexto{clave});
        if (it == m_indice.cend())
            throw ErrorColeccion(QStringLiteral("No hay un elemento con la clave '%1' en la colección").arg(clave));
        quitar(*it);
    }
    void Remove(double posicion)
    {
        const qsizetype p = aPosicion(posicion);
        if (p < 1 || p > m_items.size())
            throw ErrorColeccion(QStringLiteral("No hay un elemento en la posición %1 de la colección").arg(posicion));
        quitar(p - 1);
    }
    void Remove(int posicion) { Remove(double(posicion)); }
    void Remove(const QVariant &indiceOClave)
    {
        if (esNumero(indiceOClave))
            Remove(indiceOClave.toDouble());
        else
            Remove(indiceOClave.toString());
    }

    bool existe(QStringView clave) const { return m_indice.contains(ClaveTexto{clave}); }
    bool existePosicion(double posicion) const
    {
        const qsizetype p = aPosicion(posicion);
        return p >= 1 && p <= m_items.size();
    }
    // The keys in insertion order (empty for items stored without a key).
    const QList<QString> &claves() const { return m_claves; }

private:
    static bool esNumero(const QVariant &v)
    {
        switch (v.typeId()) {
        case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
        case QMetaType::Double: case QMetaType::Float: case QMetaType::Short: case QMetaType::UShort:
        case QMetaType::Long: case QMetaType::ULong:
            return true;
        default:
            return false;
        }
    }
    static qsizetype aPosicion(double posicion);

    void quitar(qsizetype i)
    {
        m_claves.removeAt(i);
        m_items.removeAt(i);
        m_indice.clear();
        for (qsizetype k = 0; k < m_claves.size(); ++k)
            if (!m_claves.at(k).isEmpty())
                m_indice.insert(ClaveTexto{m_claves.at(k)}, k);
    }

    // The index views the characters of m_claves, which are never changed.
    QList<QString> m_claves;
    QList<T> m_items;
    QHash<ClaveTexto, qsizetype> m_indice;
};

qsizetype posicionColeccion(double posicion);

template<typename T>
qsizetype ColeccionCodigos<T>::aPosicion(double posicion)
{
    return posicionColeccion(posicion);
}

// The five code sets of a load, one per code table.
class AdmsSalud : public ColeccionCodigos<AdmSalud>
{
};
class TipoConsulta : public ColeccionCodigos<Municipio>
{
};
class TipoDocs : public ColeccionCodigos<TipoDoc>
{
};
class Municipios : public ColeccionCodigos<Municipio>
{
};
class CausaExterna : public ColeccionCodigos<Municipio>
{
};

} // namespace norvane
