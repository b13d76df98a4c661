/*
 * Builds a CargueRips with the consolidated parameters, variant and bulk path already in place,
 * and hands its ownership to the caller.
 */
#include "load/variants/CargueConsolidado.h"

#include "load/checks/LoadContext.h"
#include "load/variants/RutaMasiva.h"

namespace norvane {

ParametrosCarga parametrosConsolidado(ParametrosCarga p)
{
    // RutaMasiva::aplica tests this kind, letter and consolidated flag; changing one here alone
    // would turn the bulk path off.
    p.TipoCargue = 4;
    p.TipoRipsCargue = QStringLiteral("G");
    p.CargueRipsMasivo = true;
    p.CargueRipsConsolidado = true;
    return p;
}

std::unique_ptr<CargueRips> CargueConsolidado(const Database &db, MonitorProceso &monitor, ParametrosCarga parametros)
{
    auto carga = std::make_unique<CargueRips>(db, monitor, parametrosConsolidado(std::move(parametros)),
                                              LoadVariant::Consolidada());
    carga->usarRutaArchivo(std::make_unique<RutaMasiva>());
    return carga;
}

} // namespace norvane
