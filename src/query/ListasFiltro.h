#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace norvane::consulta {

struct ParIps
{
    QString codigo;
    QString nombre;
    bool operator==(const ParIps &) const = default;
};

// The three filter lists a look-up builds while it fills its grids: distinct
// values (exact text) in the order first met; an institution keeps the name
// that came with its first occurrence. Empty values are not listed.
class ListasFiltro
{
public:
    void CargarMatrixIPS(const QString &codigo, const QString &nombre);
    void CargarMatrixRemision(const QString &remision);
    void CargarMatrixFactura(const QString &factura);

    const QList<ParIps> &MatrixIPS() const { return m_ips; }
    const QStringList &MatrixRemision() const { return m_remisiones; }
    const QStringList &MatrixFactura() const { return m_facturas; }

    // The combos' entries: "Todos" then the list; empty when the list is.
    QStringList entradasIps() const;     // names
    QStringList codigosIps() const;      // "0" then the codes
    QStringList entradasRemision() const;
    QStringList entradasFactura() const;

private:
    QList<ParIps> m_ips;
    QStringList m_remisiones;
    QStringList m_facturas;
};

inline const QString kTodos = QStringLiteral("Todos");

} // namespace norvane::consulta
