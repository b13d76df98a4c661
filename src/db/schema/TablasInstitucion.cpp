#include "db/schema/Esquema.h"

namespace norvane::esquema {

// The columns the loads and the reception read. The institution form adds
// the rest of its record with a migration of its own.
QList<Tabla> tablasInstitucion()
{
    QList<Tabla> t;
    t << Tabla(QStringLiteral("Institucion"))
             .texto(QStringLiteral("Cod_Institucion"), 12, true)
             .texto(QStringLiteral("Nombre_Institucion"), 200)
             .texto(QStringLiteral("Cod_Municipio"), 5)
             .texto(QStringLiteral("Cod_Prestador"), 7)
             .texto(QStringLiteral("Estado"), 2)
             .texto(QStringLiteral("Cod_Institucion_Ant"), 12)
             .clave({QStringLiteral("Cod_Institucion")})
             .indice(QStringLiteral("IX_Institucion_Ant"), {QStringLiteral("Cod_Institucion_Ant")})
             .indice(QStringLiteral("IX_Institucion_Municipio"), {QStringLiteral("Cod_Municipio")});
    t << Tabla(QStringLiteral("Telefono_Institucion"))
             .texto(QStringLiteral("Cod_Institucion"), 12, true)
             .enteroLargo(QStringLiteral("Telefono_Institucion"))
             .indice(QStringLiteral("IX_Telefono_Institucion"), {QStringLiteral("Cod_Institucion")});
    return t;
}

} // namespace norvane::esquema
