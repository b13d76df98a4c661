#pragma once

#include "BaseDePrueba.h"
#include "reporting/ControlReportes.h"
#include "reports/statistics/ReportesEstadistica.h"

#include <QStringList>
#include <memory>

namespace norvane::prueba {

// Two regionals (NORTE 1, SUR 2), two municipalities (05001 in the north,
// 05002 in the south) and an institution in each (IPS1, IPS2), with the
// loaded records of the balance fixture:
//   persons CC 1 (type 1), CC 2 (type 2), CC 3 (type 1) in remission R1;
//   C: CC 1 on 10/03/2004 at IPS1 (invoice F1), CC 9 (no user row) on
//      11/03/2004 at IPS1 (F1);
//   H: CC 1 on 12/03/2004 at IPS1; U: CC 2 on 12/03/2004 at IPS2;
//   P: CC 3 on 15/03/2004 at IPS1 (F1), CC 2 on 05/03/2005 at IPS1;
//   N: mother CC 2 on 01/04/2004 at IPS2;
//   invoice F1 at IPS1, dated 20/03/2004, starting 25/02/2004;
// and the quality and concordance rows of two remissions received in
// March 2004, one at each institution.
class PruebaEstadistica : public PruebaBD
{
protected:
    bool revisaEstadisticas() const override { return true; }
    bool conSemillas() const override { return false; }
    void SetUp() override;

    // The context of the window for 01/03/2004 to 31/03/2005; the viewer
    // only counts its shows.
    estadistica::ContextoEstadistica &contexto();

    std::unique_ptr<reporte::ControlReportes> control;
    std::unique_ptr<estadistica::ContextoEstadistica> ctx;
    QStringList fallas;   // launcher failures
    QStringList avisos;   // warnings of the procedures
    QStringList estados;  // status texts
    int visores = 0;
};

} // namespace norvane::prueba
