#include "db/schema/Esquema.h"

namespace norvane::esquema {

QList<Tabla> tablasCodigo()
{
    QList<Tabla> t;
    t << Tabla(QStringLiteral("Municipio"))
             .texto(QStringLiteral("Cod_Municipio"), 5, true)
             .texto(QStringLiteral("Nombre_Municipio"), 60)
             .texto(QStringLiteral("Cod_Departamento"), 2)
             .clave({QStringLiteral("Cod_Municipio")});
    return t;
}

QList<Semilla> semillasCodigo()
{
    QList<Semilla> s;
    s << Semilla{QStringLiteral("municipios.csv"),
                 QStringLiteral("Municipio"),
                 {{QStringLiteral("Cod_Municipio"), QStringLiteral("cod_municipio")},
                  {QStringLiteral("Nombre_Municipio"), QStringLiteral("nombre_municipio")},
                  {QStringLiteral("Cod_Departamento"), QStringLiteral("cod_departamento")}},
                 {}};
    return s;
}

} // namespace norvane::esquema
