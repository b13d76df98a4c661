/*
 * Takes two rejections of the same control-file line from the in-memory grid to Rpt_Rechazos and
 * on to the text of a rendered page. The order matters: the grid is started before rejections go
 * into it, and finished before RegistraRechazos copies it to the table behind the listing.
 */
#include "PruebaAlmacen.h"

#include "reporting/ControlReportes.h"
#include "load/checks/GrillaRechazos.h"
#include "load/checks/RechazosIndividual.h"
#include "load/storage/GrillasResultado.h"
#include "load/storage/ListadoEnVisor.h"

#include <gtest/gtest.h>

using namespace norvane;
using namespace norvane::prueba;

namespace {

class ListadoEnVisor : public PruebaAlmacen
{
};

// The control-file rejections of a run, copied at its end, print as the
// operator's listing of the control file and nobody else's.
TEST_P(ListadoEnVisor, ElListadoDelArchivoDeControl)
{
    LoadContext &ctx = contexto();
    GrillasRechazos grillas;
    RechazosIndividual sumidero(grillas, nullptr);
    IniciarGrillaRech(grillas, ctx);
    sumidero.rechazarControl(ctx, 3, u"Fecha de remisión inválida"_qs, u"050010000101,32/01/2008,AF000123,4"_qs);
    sumidero.rechazarControl(ctx, 3, u"Archivo no encontrado"_qs, u"050010000101,32/01/2008,AF000123,4"_qs);
    AjustarGrilla(grillas.control());
    ASSERT_EQ(RegistraRechazos(ctx, grillas.control()), 2);
    // Same report code as the control listing but another operator, so the code alone cannot keep
    // this row off the page.
    db().ejecutar(u"INSERT INTO Rpt_Rechazos (Cod_Usuario_Rpt, Cod_Reporte, Cod_Municipio, Tipo_Registro, "
                  "Causa_Rechazo, Num_Linea, Tipo_Rechazo) VALUES ('OTRO', 2103160, '00000', 0, 'De otro', 9, 'RE')"_qs);

    QStringList fallas;
    reporte::ControlReportes control(db(), base().carpeta(),
                                     {[&](int, const QString &t) {
                                          // Both callbacks gather their text in one list, so a
                                          // message from either stops the test at the assertion
                                          // below.
                                          fallas << t;
                                          return false;
                                      },
                                      [&](const QString &t) { fallas << t; }});
    ImpresionRechazos impresion;
    AbrirListadoRechazos(control, impresion, TipoArchivo::CT, u"ADMIN"_qs, u"050010000101 - CLINICA X"_qs,
                         u"Secretaría de Salud de Prueba"_qs);
    ASSERT_TRUE(fallas.isEmpty()) << fallas.join(u'\n').toStdString();
    EXPECT_EQ(impresion.TituloReporte, u"Listado de Rechazos Archivo de Control"_qs);
    EXPECT_EQ(impresion.ReporteRechazos, u"RechazosCtrl.rpt"_qs);
    // The bars let a whole text be matched: |3,01| is not satisfied by a longer text that merely
    // contains the number.
    const QString texto = control.reporte(1).documento().textosPagina(0).join(u'|');
    EXPECT_TRUE(texto.contains(u"Fecha de remisión inválida"_qs)) << texto.toStdString();
    EXPECT_TRUE(texto.contains(u"Archivo no encontrado"_qs));
    // The repeated line, numbered as the listing writes numbers.
    EXPECT_TRUE(texto.contains(u"|3,01|"_qs)) << texto.toStdString();
    EXPECT_FALSE(texto.contains(u"De otro"_qs));
}

NORVANE_EN_AMBOS_MOTORES(ListadoEnVisor);

} // namespace
