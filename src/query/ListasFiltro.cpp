/*
 * Collects the distinct filter values and turns them into combo entries. Duplicates are found by
 * scanning the list, which keeps the order of arrival. An empty list gives no entries at all, and
 * the window disables a combo on that sign.
 */
#include "query/ListasFiltro.h"

namespace norvane::consulta {

namespace {

void agregar(QStringList &lista, const QString &valor)
{
    if (!valor.isEmpty() && !lista.contains(valor, Qt::CaseSensitive))
        lista << valor;
}

QStringList conTodos(const QStringList &lista, const QString &primera = kTodos)
{
    return lista.isEmpty() ? QStringList{} : QStringList{primera} + lista;
}

} // namespace

void ListasFiltro::CargarMatrixIPS(const QString &codigo, const QString &nombre)
{
    if (codigo.isEmpty())
        return;
    // The code alone decides: a later name for a known code is dropped.
    for (const ParIps &p : m_ips)
        if (p.codigo == codigo)
            return;
    m_ips << ParIps{codigo, nombre};
}

void ListasFiltro::CargarMatrixRemision(const QString &remision)
{
    agregar(m_remisiones, remision);
}

void ListasFiltro::CargarMatrixFactura(const QString &factura)
{
    agregar(m_facturas, factura);
}

QStringList ListasFiltro::entradasIps() const
{
    QStringList nombres;
    for (const ParIps &p : m_ips)
        nombres << p.nombre;
    return m_ips.isEmpty() ? QStringList{} : QStringList{kTodos} + nombres;
}

QStringList ListasFiltro::codigosIps() const
{
    QStringList codigos;
    for (const ParIps &p : m_ips)
        codigos << p.codigo;
    // Same length and order as entradasIps, so a position chosen among the names is also the
    // position of its code.
    return conTodos(codigos, QStringLiteral("0"));
}

QStringList ListasFiltro::entradasRemision() const
{
    return conTodos(m_remisiones);
}

QStringList ListasFiltro::entradasFactura() const
{
    return conTodos(m_facturas);
}

} // namespace norvane::consulta
