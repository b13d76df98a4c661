/*
 * Answers user and invoice look-ups in three steps: single answers kept earlier, then the rows of
 * the remission read as a block, then the wrapped store. Both questions build their key in
 * m_clave, and leerRemision builds its keys in the same field order, since the sets are matched on
 * the whole text. Before each read of the store, avisar names the table concerned, so rows still
 * held back can be written first.
 */
#include "load/readers/ConsultasEnMemoria.h"

#include "common/ClaveTexto.h"

namespace norvane {

namespace {

// Appends the text with its ASCII letters upper-cased, then a separator.
void agregarPlegado(QString &clave, QStringView texto)
{
    for (QChar c : texto)
        clave += (c >= u'a' && c <= u'z') ? QChar(c.unicode() - (u'a' - u'A')) : c;
    // Ends each field, so that "AB" with "C" and "A" with "BC" give different keys.
    clave += QChar(0x1f);
}

} // namespace

ConsultasEnMemoria::ConsultasEnMemoria(std::unique_ptr<ConsultasAlmacen> base) : m_base(std::move(base)) {}

ConsultasEnMemoria::~ConsultasEnMemoria() = default;

void ConsultasEnMemoria::olvidar()
{
    m_personas.clear();
    m_facturas.clear();
    // Goes together with the two block tables: a remission still marked here would not be read
    // again.
    m_remisiones.clear();
    m_personasRemision.clear();
    m_facturasRemision.clear();
}

void ConsultasEnMemoria::leerRemision(QStringView remision)
{
    QString r;
    agregarPlegado(r, remision);
    if (m_remisiones.contains(r))
        return;
    avisar(kUsuarios);
    avisar(kFacturas);
    auto personas = m_base->personasDeRemision(remision, kTopeRemision);
    auto facturas = m_base->facturasDeRemision(remision, kTopeRemision);
    // Bounded across remissions too.
    if (m_personasRemision.size() + m_facturasRemision.size() >= kTopeRemision) {
        m_remisiones.clear();
        m_personasRemision.clear();
        m_facturasRemision.clear();
    }
    // Marked even when a read gave no list, so the block read is not repeated for each line; the
    // single questions still work.
    m_remisiones.insert(r);
    if (facturas)
        for (const FacturaDeRemision &f : *facturas) {
            QString clave;
            agregarPlegado(clave, f.numFactura);
            agregarPlegado(clave, f.codIps);
            m_facturasRemision.insert(clave);
        }
    if (!personas)
        return;
    // A document that two rows share is left to the database, which picks one.
    QHash<QString, std::optional<PersonaAlmacenada>> leidas;
    for (const PersonaDeRemision &p : *personas) {
        // Leaves before anything reaches m_personasRemision; the invoices added above stay.
        if (!esAscii(p.tipoDoc) || !esAscii(p.numDoc))
            return;
        QString clave;
        agregarPlegado(clave, p.tipoDoc);
        agregarPlegado(clave, p.numDoc);
        // r already ends in its separator, so this equals the key persona() builds from its three
        // fields.
        clave += r;
        auto it = leidas.find(clave);
        if (it == leidas.end())
            leidas.insert(clave, p.persona);
        else
            it->reset();
    }
    for (auto it = leidas.cbegin(); it != leidas.cend(); ++it)
        if (*it)
            m_personasRemision.insert(it.key(), **it);
}

std::optional<PersonaAlmacenada> ConsultasEnMemoria::persona(QStringView tipoDoc, QStringView numDoc,
                                                             QStringView remision)
{
    m_clave.clear();
    agregarPlegado(m_clave, tipoDoc);
    agregarPlegado(m_clave, numDoc);
    agregarPlegado(m_clave, remision);
    const auto it = m_personas.constFind(m_clave);
    if (it != m_personas.cend())
        return *it;
    leerRemision(remision);
    const auto leida = m_personasRemision.constFind(m_clave);
    if (leida != m_personasRemision.cend())
        return *leida;
    avisar(kUsuarios);
    std::optional<PersonaAlmacenada> p = m_base->persona(tipoDoc, numDoc, remision);
    if (p) {
        // Emptied before the insert, so the table never exceeds kTope entries.
        if (m_personas.size() >= kTope)
            m_personas.clear();
        m_personas.insert(m_clave, *p);
    }
    return p;
}

bool ConsultasEnMemoria::facturaAlmacenada(QStringView numFactura, QStringView codIps, QStringView remision)
{
    m_clave.clear();
    agregarPlegado(m_clave, numFactura);
    agregarPlegado(m_clave, codIps);
    // The key has no remission, so a kept yes answers whatever remission is passed.
    if (m_facturas.contains(m_clave))
        return true;
    if (!remision.isEmpty())
        leerRemision(remision);
    if (m_facturasRemision.contains(m_clave))
        return true;
    avisar(kFacturas);
    const bool hay = m_base->facturaAlmacenada(numFactura, codIps, remision);
    if (hay) {
        if (m_facturas.size() >= kTope)
            m_facturas.clear();
        m_facturas.insert(m_clave);
    }
    return hay;
}

} // namespace norvane
