#include "db/schema/Esquema.h"

namespace norvane::esquema {

QList<Tabla> tablasTrabajo()
{
    QList<Tabla> t;
    // Rejections of an individual load, per operator; the listings read them.
    Tabla rechazos(QStringLiteral("Rpt_Rechazos"));
    rechazos.texto(QStringLiteral("Cod_Usuario_Rpt"), 10)
        .entero(QStringLiteral("Cod_Reporte"))
        .texto(QStringLiteral("Cod_Municipio"), 5)
        .entero(QStringLiteral("Tipo_Registro"))
        .texto(QStringLiteral("Causa_Rechazo"), 0)
        // n, n.01, n.02 ... for repeated rejections of one control line
        .numerico(QStringLiteral("Num_Linea"), 12, 2)
        .texto(QStringLiteral("Tipo_Rechazo"), 2);
    for (int i = 0; i < 10; ++i)
        rechazos.texto(QStringLiteral("Col%1").arg(i), 20);
    rechazos.indice(QStringLiteral("IX_Rpt_Rechazos_Operador"),
                    {QStringLiteral("Cod_Usuario_Rpt"), QStringLiteral("Cod_Reporte")});
    t << rechazos;

    // Repeated grouped descriptions found by the clean-up after a provider set.
    t << Tabla(QStringLiteral("Tmp_RipsDesAgrupada"))
             .texto(QStringLiteral("Cod_Usuario"), 10, true)
             .texto(QStringLiteral("Remision"), 30, true)
             .texto(QStringLiteral("Origen_Rips"), 1)
             .texto(QStringLiteral("Num_Factura"), 20, true)
             .texto(QStringLiteral("Cod_IPS"), 15, true)
             .texto(QStringLiteral("Cod_Concepto"), 2, true)
             // the type of Rips_Descripcion_Agrupada.Cantidad, so the groups join
             .real(QStringLiteral("Cantidad"))
             .entero(QStringLiteral("Aceptado"), true)
             .texto(QStringLiteral("Tipo_RIPS"), 1, true)
             .real(QStringLiteral("Valor_Total_Concepto"))
             .real(QStringLiteral("Valor_Unitario"))
             .texto(QStringLiteral("Verificacion"), 3)
             .entero(QStringLiteral("Total_Duplicates"))
             .indice(QStringLiteral("IDX_Rips_Tmp_RipsDesAgrupadaUser"), {QStringLiteral("Cod_Usuario")})
             .indice(QStringLiteral("IDX_Rips_Tmp_RipsDesAgrupadaRem"),
                     {QStringLiteral("Remision"), QStringLiteral("Origen_Rips"),
                      QStringLiteral("Num_Factura"), QStringLiteral("Cod_IPS"),
                      QStringLiteral("Cod_Concepto"), QStringLiteral("Cantidad")});

    // Accepted cells of each control file read, by load session.
    t << Tabla(QStringLiteral("Rips_MatArchivos"))
             .enteroLargo(QStringLiteral("Sesion_Cargue"))
             .entero(QStringLiteral("Fila"))
             .entero(QStringLiteral("Num_Linea"))
             .texto(QStringLiteral("Valor"), 0)
             .indice(QStringLiteral("IX_Rips_MatArchivos_Sesion"), {QStringLiteral("Sesion_Cargue")});

    // Counters that hand out numbers to concurrent sessions (see Numeracion.h).
    t << Tabla(QStringLiteral("Numeracion"))
             .texto(QStringLiteral("Nombre"), 40, true)
             .enteroLargo(QStringLiteral("Ultimo"), true)
             .clave({QStringLiteral("Nombre")});
    return t;
}

} // namespace norvane::esquema
