#include "db/schema/Esquema.h"

#include <QSqlRecord>

namespace norvane::esquema {

namespace {

QString n(const char *s)
{
    return QString::fromLatin1(s);
}

} // namespace

void crearOCompletar(ContextoMigracion &ctx, const Tabla &t)
{
    if (!ctx.db().existeTabla(t.nombre())) {
        ctx.crearTabla(t);
        return;
    }
    // Another area may have created the table first with its own columns.
    QSqlRecord actuales = ctx.db().qsql().record(t.nombre());
    if (actuales.isEmpty())
        actuales = ctx.db().qsql().record(t.nombre().toLower());
    for (const Columna &c : t.columnas()) {
        bool existe = false;
        for (int i = 0; i < actuales.count() && !existe; ++i)
            existe = actuales.fieldName(i).compare(c.nombre, Qt::CaseInsensitive) == 0;
        if (!existe) {
            Columna sinRequerir = c;
            sinRequerir.requerida = false;
            ctx.agregarColumna(t.nombre(), sinRequerir);
        }
    }
}

QList<Tabla> tablasExportacionAfiliacion()
{
    QList<Tabla> t;
    // Affiliates of the contributory regime and their contributions.
    t << Tabla(n("Contributivo"))
             .enteroLargo(n("Consecutivo_Contributivo"))
             .texto(n("Tipo_Documento"), 2)
             .texto(n("Num_Documento"), 20)
             .texto(n("Primer_Apellido"), 30)
             .texto(n("Segundo_Apellido"), 30)
             .texto(n("Primer_Nombre"), 30)
             .texto(n("Segundo_Nombre"), 30)
             .fecha(n("Fecha_Nac"))
             .texto(n("Tipo_Sexo"), 1)
             .texto(n("Cod_Municipio"), 5)
             .fecha(n("Fecha_Afiliacion_SGSSS"))
             .fecha(n("Fecha_Afiliacion_EPS"))
             .texto(n("Codigo_EPS"), 10)
             .indice(n("IX_Contributivo_Documento"), {n("Tipo_Documento"), n("Num_Documento")})
             .indice(n("IX_Contributivo_Consecutivo"), {n("Consecutivo_Contributivo")});
    t << Tabla(n("Contributivo_Dependiente"))
             .enteroLargo(n("Consecutivo_Contributivo"))
             .real(n("Ingreso_Base_Cot"))
             .indice(n("IX_Contributivo_Dependiente"), {n("Consecutivo_Contributivo")});
    t << Tabla(n("Contributivo_Independiente"))
             .enteroLargo(n("Consecutivo_Contributivo"))
             .real(n("Valor_Base_Cotizacion"))
             .indice(n("IX_Contributivo_Independiente"), {n("Consecutivo_Contributivo")});
    // Medicines and procedures under alarm.
    t << Tabla(n("Tipo_Alarma_Med")).texto(n("Cod_Medicamento"), 20);
    t << Tabla(n("Tipo_Alarma")).texto(n("Cod_CUPS"), 10).entero(n("Cantidad"));
    // Contracts of the municipalities with the ARS, as the criteria window reads them.
    t << Tabla(n("Contrato_ARS"))
             .texto(n("Cod_Municipio"), 5)
             .texto(n("Cod_ARS"), 10)
             .texto(n("Num_Contrato"), 20)
             .texto(n("Num_Sticker_Minsalud"), 20)
             .fecha(n("Fecha_Contrato"))
             .texto(n("Periodo_Contrato"), 60)
             .texto(n("Estado"), 2)
             .texto(n("Num_Acuerdo"), 20);
    t << Tabla(n("Acuerdo")).texto(n("Num_Acuerdo"), 20).texto(n("Cod_Municipio"), 5);
    t << Tabla(n("Tipo_Poblacion")).entero(n("Cod_Tipo_Poblacion")).texto(n("Nombre"), 100);
    t << Tabla(n("Indicador_Resultado"))
             .entero(n("Ano"))
             .entero(n("Periodo"))
             .entero(n("Codigo_Ind"))
             .texto(n("Municipio"), 5)
             .real(n("Numerador"));
    return t;
}

} // namespace norvane::esquema
