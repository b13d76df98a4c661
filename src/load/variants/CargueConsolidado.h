#pragma once

#include "load/control/CargueRips.h"

#include <memory>

namespace norvane {

// The consolidated load ("Cargue General Consolidado"): the load engine
// with the consolidated policy (LoadVariant::Consolidada) and its bulk path
// (RutaMasiva). The parameters become those of that load whatever they
// held: kind 4, letter "G", a mass run with the consolidated flag;
// CargueConRemision stays as given.
std::unique_ptr<CargueRips> CargueConsolidado(const Database &db, MonitorProceso &monitor, ParametrosCarga parametros);

// The parameters of the consolidated load.
ParametrosCarga parametrosConsolidado(ParametrosCarga parametros);

} // namespace norvane
