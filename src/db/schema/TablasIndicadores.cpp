#include "db/schema/Esquema.h"

namespace norvane::esquema {

namespace {

QString n(const char *s)
{
    return QString::fromLatin1(s);
}

} // namespace

Tabla tablaIndicadores()
{
    // The incidence and prevalence rows of each operator, in the order their
    // builders and the public-health indicator file read them.
    return Tabla(n("Rpt_Rips_Indicadores"))
        .entero(n("Cod_Reporte"), true)
        .texto(n("Cod_Usuario"), 16, true)
        .texto(n("Cod_Municipio"), 5)
        .entero(n("Edad"))
        .texto(n("Sexo"), 1)
        .texto(n("Zona"), 1)
        .entero(n("Tipo_Edad"))
        .fecha(n("Fecha_Inicial"))
        .fecha(n("Fecha_Final"))
        .enteroLargo(n("Numerador"))
        .enteroLargo(n("Poblacion"))
        .texto(n("Cod_Dx"), 10)
        .enteroLargo(n("TotalReg"))
        .enteroLargo(n("TotalDepto"))
        .texto(n("Cod_IPS"), 15)
        .indice(n("IX_Rpt_Rips_Indicadores_Usuario"), {n("Cod_Usuario"), n("Cod_Reporte")});
}

} // namespace norvane::esquema
