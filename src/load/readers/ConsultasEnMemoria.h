#pragma once

#include "load/checks/ConsultasAlmacen.h"

#include <QHash>
#include <QSet>
#include <functional>
#include <memory>

namespace norvane {

// The cross-checks of a set's detail lines ask, line after line, for the
// same few users and invoices: the ones its users and invoices files just
// stored. This keeps the database's yes-answers for the users and invoices
// of one control file in memory and asks the database only for the rest.
//
// A yes stays true while the set is read (its users and invoices are read
// before its detail files, which neither delete nor change them); a no is
// never kept. Keys compare with ASCII letters folded, as the database
// compares them. Memory is bounded: a table that holds kTope answers is
// emptied, which costs little since detail files name their users and
// invoices in runs of lines. olvidar() empties both; run control calls it
// before each control file.
//
// The first question about a user or an invoice of a remission reads at
// once the users and invoices stored under it (up to kTopeRemision of
// each): a user whose document matches one row answers from there, an
// invoice too; anything else is asked as above. A remission with a
// document outside ASCII keeps its users out (the database may fold its
// letters otherwise).
class ConsultasEnMemoria : public ConsultasAlmacen
{
public:
    explicit ConsultasEnMemoria(std::unique_ptr<ConsultasAlmacen> base);
    ~ConsultasEnMemoria() override;

    static constexpr qsizetype kTope = 10000;
    static constexpr qsizetype kTopeRemision = 100000;

    void olvidar();

    // Called with the table a question goes to (null: it may read any)
    // before the database is asked: a store that keeps rows for a later
    // batch writes those of that table first.
    void antesDeConsultar(std::function<void(const char *tabla)> f) { m_antes = std::move(f); }

    void nuevoRegistro() override { m_base->nuevoRegistro(); }
    std::optional<PersonaAlmacenada> persona(QStringView tipoDoc, QStringView numDoc, QStringView remision) override;
    bool facturaAlmacenada(QStringView numFactura, QStringView codIps, QStringView remision) override;
    InicioFactura inicioFactura(QStringView codIps, QStringView numFactura) override
    {
        avisar(kFacturas);
        return m_base->inicioFactura(codIps, numFactura);
    }
    std::optional<DocumentoAsociado> facturaAsociada(int numeral, QStringView codIps, QStringView factura,
                                                     QStringView tipoDoc, QStringView numDoc,
                                                     const QDate &fecha) override
    {
        avisar(nullptr);
        return m_base->facturaAsociada(numeral, codIps, factura, tipoDoc, numDoc, fecha);
    }

private:
    static constexpr const char *kFacturas = "Rips_Servicios_Facturados";
    static constexpr const char *kUsuarios = "Rips_Usuario";
    void avisar(const char *tabla)
    {
        if (m_antes)
            m_antes(tabla);
    }
    void leerRemision(QStringView remision);

    std::unique_ptr<ConsultasAlmacen> m_base;
    std::function<void(const char *)> m_antes;
    QHash<QString, PersonaAlmacenada> m_personas;
    QSet<QString> m_facturas;
    // What the remissions read at once hold.
    QSet<QString> m_remisiones;
    QHash<QString, PersonaAlmacenada> m_personasRemision;
    QSet<QString> m_facturasRemision;
    QString m_clave; // reused for the look-up keys
};

} // namespace norvane
