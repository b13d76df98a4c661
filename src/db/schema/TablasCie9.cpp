#include "db/schema/Esquema.h"

namespace norvane::esquema {

namespace {

QString n(const char *s)
{
    return QString::fromLatin1(s);
}

} // namespace

void estructuraCie9(ContextoMigracion &ctx)
{
    crearOCompletar(ctx, Tabla(n("Dx17Grupos")).entero(n("Cod17GG"), true).texto(n("Descripcion"), 125).clave({n("Cod17GG")}));
    crearOCompletar(ctx, Tabla(n("Dx183Grupos")).entero(n("Cod183"), true).texto(n("Descripcion"), 125).clave({n("Cod183")}));
    ctx.agregarColumna(n("DiagnosticoCIE9"), Columna{n("Grupo17"), TipoColumna::Entero});
    ctx.agregarColumna(n("DiagnosticoCIE9"), Columna{n("Grupo183"), TipoColumna::Entero});
}

// The 17 groups are the chapters of the older coding, each a range of
// three-character codes; the V and E supplements belong to none. No public
// list of the 183 groups exists: that table and Grupo183 start empty.
void semillasCie9(ContextoMigracion &ctx)
{
    const Tabla rangos = Tabla(n("Tmp_Cie9_Grupos")).entero(n("Grupo"), true).texto(n("Desde"), 3).texto(n("Hasta"), 3);
    ctx.crearTabla(rangos);
    cargarSemilla(ctx, Semilla{n("cie9_grupos17.csv"),
                               rangos.nombre(),
                               {{n("Grupo"), n("grupo")}, {n("Desde"), n("desde")}, {n("Hasta"), n("hasta")}},
                               {}});
    cargarSemilla(ctx, Semilla{n("cie9_grupos17.csv"),
                               n("Dx17Grupos"),
                               {{n("Cod17GG"), n("grupo")}, {n("Descripcion"), n("nombre")}},
                               {}});
    ctx.ejecutar(QStringLiteral("UPDATE DiagnosticoCIE9 SET Grupo17 = (SELECT G.Grupo FROM Tmp_Cie9_Grupos G WHERE ")
                 + ctx.dialecto().subcadena(n("DiagnosticoCIE9.Cod_Dx"), n("1"), n("3"))
                 + QStringLiteral(" BETWEEN G.Desde AND G.Hasta)"));
    ctx.ejecutar(QStringLiteral("DROP TABLE Tmp_Cie9_Grupos"));
}

} // namespace norvane::esquema
