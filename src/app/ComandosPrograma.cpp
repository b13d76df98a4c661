/*
 * Wires each area's menu commands to the one main window it is given, by handing that window to
 * the areas' own registration functions one after another.
 */
#include "app/ComandosPrograma.h"

#include "contracts/ui/ComandosContratacion.h"
#include "export/afiliacion/ui/ComandosExportacionAfiliacion.h"
#include "export/ui/ComandosExportacion.h"
#include "institutions/ui/ComandosInstituciones.h"
#include "load/ui/ComandoSinAlmacenar.h"
#include "load/ui/ComandoSinControlDuplicados.h"
#include "load/ui/ComandosCargue.h"
#include "load/ui/ComandosConsolidado.h"
#include "query/ui/ComandosConsulta.h"
#include "reception/ui/ComandosRecepcion.h"
#include "reports/control/ui/ComandosControl.h"
#include "reports/health/ui/ComandosSalud.h"
#include "reports/statistics/ui/ComandosEstadistica.h"

namespace norvane {

// An area whose registration is not called here gets no connection from this function, so a new
// area needs its line below. The same principal goes to each call, and nothing is returned or
// checked between them.
void RegistrarComandos(ui::Anfitrion &principal)
{
    ui::RegistrarCargues(principal);
    ui::RegistrarCargueSinAlmacenar(principal);
    ui::RegistrarCargueConsolidado(principal);
    ui::RegistrarCargueSinControlDuplicados(principal);
    ui::RegistrarInstituciones(principal);
    ui::RegistrarContratacion(principal);
    ui::RegistrarRecepcion(principal);
    ui::RegistrarExportacion(principal);
    // Qualified in full because this function lives in afiliacion's own ui namespace, not in the
    // ui of its neighbours.
    afiliacion::ui::RegistrarExportacionAfiliacion(principal);
    ui::RegistrarConsulta(principal);
    estadistica::RegistrarEstadistica(principal);
    salud::RegistrarSaludPublica(principal);
    control::RegistrarReportesControl(principal);
}

} // namespace norvane
