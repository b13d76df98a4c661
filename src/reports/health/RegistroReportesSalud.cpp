/*
 * Keeps the report procedures in a hash by name, all in one two-argument form. The shared registry
 * is filled once and handed out as const, so lookups never see it change.
 */
#include "reports/health/RegistroReportesSalud.h"

#include <stdexcept>

namespace norvane::salud {

void RegistroReportesSalud::registrar(const QString &nombre, std::function<void(ContextoReporteSalud &)> procedimiento)
{
    // The wrapper swallows the Boolean, so callers invoke both kinds alike.
    registrarConArgumento(nombre, [p = std::move(procedimiento)](ContextoReporteSalud &ctx, bool) { p(ctx); });
}

void RegistroReportesSalud::registrarConArgumento(const QString &nombre, ProcedimientoSalud procedimiento)
{
    // QHash::insert would silently replace the earlier procedure.
    if (m_procedimientos.contains(nombre))
        throw std::logic_error("report procedure registered twice: " + nombre.toStdString());
    m_procedimientos.insert(nombre, std::move(procedimiento));
}

const ProcedimientoSalud *RegistroReportesSalud::buscar(const QString &nombre) const
{
    const auto it = m_procedimientos.constFind(nombre);
    // The pointer leads into the hash, so a later registration may invalidate it.
    return it == m_procedimientos.constEnd() ? nullptr : &it.value();
}

QStringList RegistroReportesSalud::nombres() const
{
    QStringList r = m_procedimientos.keys();
    // QHash has no stable order.
    r.sort();
    return r;
}

const RegistroReportesSalud &registroSalud()
{
    static const RegistroReportesSalud registro = [] {
        RegistroReportesSalud r;
        RegistrarFamiliasSalud(r);
        return r;
    }();
    return registro;
}

} // namespace norvane::salud
