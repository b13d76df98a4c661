#pragma once

#include "reports/health/ContextoReporteSalud.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>

namespace norvane::salud {

// A report procedure of the public-health console. The Boolean is the
// argument the dispatch passes to the few procedures that take one.
using ProcedimientoSalud = std::function<void(ContextoReporteSalud &ctx, bool argumento)>;

// The console's report procedures by name, as the dispatch table names them.
// Each family of reports fills it from a registration file of its own, listed
// in FamiliasSalud.cpp.
class RegistroReportesSalud
{
public:
    // A procedure without argument. A name registered twice throws
    // std::logic_error: two families would be claiming one report.
    void registrar(const QString &nombre, std::function<void(ContextoReporteSalud &)> procedimiento);
    // A procedure that reads the dispatch's Boolean.
    void registrarConArgumento(const QString &nombre, ProcedimientoSalud procedimiento);

    // Null when no procedure has that name.
    const ProcedimientoSalud *buscar(const QString &nombre) const;
    QStringList nombres() const;

private:
    QHash<QString, ProcedimientoSalud> m_procedimientos;
};

// The procedures of every family, registered on first use.
const RegistroReportesSalud &registroSalud();

// Fills a registry with every family's procedures (what registroSalud holds).
void RegistrarFamiliasSalud(RegistroReportesSalud &registro);

} // namespace norvane::salud
