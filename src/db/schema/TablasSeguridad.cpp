#include "db/schema/Esquema.h"

namespace norvane::esquema {

QList<Tabla> tablasSeguridad()
{
    QList<Tabla> t;
    t << Tabla(QStringLiteral("Usuario"))
             .texto(QStringLiteral("Cod_Usuario"), 8, true)
             .texto(QStringLiteral("Nombre_Usuario"), 60)
             .texto(QStringLiteral("Passw_Usuario"), 255)
             .texto(QStringLiteral("Categoria_Usuario"), 10)
             .entero(QStringLiteral("Estado_Usuario"))
             .porDefecto(QStringLiteral("0"))
             .texto(QStringLiteral("Cod_Mun_Contratacion_Usuario"), 5)
             .texto(QStringLiteral("Institucion_Usuario"), 15)
             .clave({QStringLiteral("Cod_Usuario")});
    // The category is compared with the operator's category as a number.
    t << Tabla(QStringLiteral("Perfil_acceso"))
             .entero(QStringLiteral("Cod_Categoria"), true)
             .texto(QStringLiteral("Cod_Proceso"), 7, true)
             .entero(QStringLiteral("Nivel_Acceso"))
             .clave({QStringLiteral("Cod_Categoria"), QStringLiteral("Cod_Proceso")});
    return t;
}

QList<Tabla> tablasIntentos()
{
    // Failed logins in a row, kept across restarts; the time of the last
    // one in seconds since 1970 (UTC).
    return {Tabla(QStringLiteral("Intento_Ingreso"))
                .texto(QStringLiteral("Cod_Usuario"), 8, true)
                .entero(QStringLiteral("Fallidos"), true)
                .enteroLargo(QStringLiteral("Ultimo_Fallo"), true)
                .clave({QStringLiteral("Cod_Usuario")})};
}

} // namespace norvane::esquema
