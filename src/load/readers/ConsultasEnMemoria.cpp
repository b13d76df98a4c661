#include "load/readers/ConsultasEnMemoria.h"

namespace norvane {

namespace {

// Appends the text with its ASCII letters upper-cased, then a separator.
void agregarPlegado(QString &clave, QStringView texto)
{
    for (QChar c : texto)
        clave += (c >= u'a' && c <= u'z') ? QChar(c.unicode() - (u'a' - u'A')) : c;
    clave += QChar(0x1f);
}

} // namespace

ConsultasEnMemoria::ConsultasEnMemoria(std::unique_ptr<ConsultasAlmacen> base) : m_base(std::move(base)) {}

ConsultasEnMemoria::~ConsultasEnMemoria() = default;

void ConsultasEnMemoria::olvidar()
{
    m_personas.clear();
    m_facturas.clear();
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
    avisar(kUsuarios);
    std::optional<PersonaAlmacenada> p = m_base->persona(tipoDoc, numDoc, remision);
    if (p) {
        if (m_personas.size() >= kTope)
            m_personas.clear();
        m_personas.insert(m_clave, *p);
    }
    return p;
}

bool ConsultasEnMemoria::facturaAlmacenada(QStringView numFactura, QStringView codIps)
{
    m_clave.clear();
    agregarPlegado(m_clave, numFactura);
    agregarPlegado(m_clave, codIps);
    if (m_facturas.contains(m_clave))
        return true;
    avisar(kFacturas);
    const bool hay = m_base->facturaAlmacenada(numFactura, codIps);
    if (hay) {
        if (m_facturas.size() >= kTope)
            m_facturas.clear();
        m_facturas.insert(m_clave);
    }
    return hay;
}

} // namespace norvane
