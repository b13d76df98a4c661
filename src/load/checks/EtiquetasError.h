#pragma once

#include "load/checks/TiposRips.h"

#include <QString>

namespace norvane {

class LoadContext;

// The place tag that ends a step-log error line in the loads that tag them
// (LoadVariant::etiquetasError): the provider record check of each file type
// (" 6 " invoices, " 13 " users, " 5 " grouped descriptions, " 4 "
// consultations, " 10 " procedures, " 12 " emergencies, " 7 "
// hospitalisations, " 11 " new-borns, " 8 " medicines, " 9 " other
// services) and the readers (" 2 " provider layout, " 3 " administrator
// layout). Empty when the load does not tag, for administrator checks and
// for the control file.
QString etiquetaChequeo(const LoadContext &ctx, TipoArchivo tipo, Estructura estructura);
QString etiquetaLector(const LoadContext &ctx, Estructura estructura);

} // namespace norvane
