/*
 * Defines, creates and fills the tables behind the health statistics. tablasSalud only describes
 * them; estructuraSalud creates them, adds columns to Municipio and Diagnostico and indexes three
 * record tables, all of which must already exist. semillasSalud then loads the catalogues and
 * classifies each diagnosis, and corregirGrupos298 later brings an already seeded database to the
 * revised list. Diagnostico.Grupo17 holds the chapter from 1 to 21 and Grupo183 the number of the
 * 298 list, whatever their names suggest.
 */
#include "db/schema/Esquema.h"

namespace norvane::esquema {

namespace {

QString n(const char *s)
{
    return QString::fromLatin1(s);
}

// Cells of a seed row as integers: "001" is group 1, an empty cell stays NULL.
void comoEntero(QStringList &valores, int i)
{
    // Text that is no number becomes "0", because toInt returns 0 on failure; only an empty cell
    // is passed over. The index is the position of the column's pair in the seed.
    if (!valores[i].isEmpty())
        valores[i] = QString::number(valores[i].toInt());
}

// The four frequency work tables share their layout: the age tables add the
// range number as third column, the counters say zone and sex or user type.
Tabla tablaFrecuencia(const char *nombre, bool conRango, std::initializer_list<const char *> contadores)
{
    Tabla t(n(nombre));
    t.texto(n("Cod_Municipio"), 5).texto(n("Cod_EAS"), 10);
    // The range moves the later columns by one: Total is the fifth column without it and the sixth
    // with it. Code that writes or reads by position has to tell the two layouts apart.
    if (conRango)
        t.entero(n("Rango_Edad"));
    t.texto(n("Cod_Dx_Principal"), 50).texto(n("Descripcion"), 125).entero(n("Total"));
    for (const char *c : contadores)
        t.entero(n(c));
    // The operator column closes every variant, after however many counters were passed. No key or
    // index is declared on these work tables.
    return t.texto(n("Usuario"), 16);
}

// The 298 groups of a list file: number and name, cut to the width of
// Dx298Grupos.Descripcion.
Semilla semillaGrupos298(const QString &tabla, const QString &archivo, const QString &columnaNombre)
{
    // The target table is a parameter so that the same reading and cutting serves Dx298Grupos and
    // the staging tables of corregirGrupos298, which later compares the names.
    return Semilla{archivo,
                   tabla,
                   {{n("Cod298"), n("grupo")}, {n("Descripcion"), columnaNombre}},
                   [](QStringList &v, const QStringList &, const QHash<QString, int> &) {
                       comoEntero(v, 0);
                       // A name of 130 characters loses its last five; a shorter one stays whole.
                       // Changing this width would make the comparison of stored and earlier names
                       // in corregirGrupos298 fail for long names.
                       v[1] = v[1].left(125);
                       return true;
                   }};
}

} // namespace

QList<Tabla> tablasSalud()
{
    QList<Tabla> t;
    t << Tabla(n("Regional"))
             .entero(n("Cod_Regional"), true)
             .texto(n("Descripcion_Regional"), 60)
             .clave({n("Cod_Regional")});
    t << Tabla(n("Departamento"))
             .texto(n("Cod_Departamento"), 2, true)
             .texto(n("Nombre_Departamento"), 60)
             .clave({n("Cod_Departamento")});
    t << Tabla(n("Dx21Grupos")).entero(n("Cod21gg"), true).texto(n("Descripcion"), 125).clave({n("Cod21gg")});
    t << Tabla(n("Dx298Grupos")).entero(n("Cod298"), true).texto(n("Descripcion"), 125).clave({n("Cod298")});
    // One row per municipality and year, enforced by the key.
    t << Tabla(n("PoblacionDANE"))
             .texto(n("Cod_Municipio"), 5, true)
             .entero(n("Ano"), true)
             .entero(n("Hombre_Urbana"))
             .entero(n("Hombre_Rural"))
             .entero(n("Mujer_Urbana"))
             .entero(n("Mujer_Rural"))
             .clave({n("Cod_Municipio"), n("Ano")});
    t << Tabla(n("Tipo_CupsRips"))
             .texto(n("Cod_Cups"), 8, true)
             .texto(n("Tipo_Parametro"), 2)
             .indice(n("IX_Tipo_CupsRips_Cups"), {n("Cod_Cups")});
    // Links a diagnosis to a group of Tipo_GrupoDxRips through Tipo_Grupo, 4 characters in both.
    // There is an index but no key, so the definition does not limit a diagnosis to one group.
    t << Tabla(n("Tipo_DxRips"))
             .texto(n("Cod_Dx"), 6, true)
             .texto(n("Tipo_Grupo"), 4)
             .indice(n("IX_Tipo_DxRips_Dx"), {n("Cod_Dx")});
    t << Tabla(n("Tipo_GrupoDxRips"))
             .texto(n("Tipo_Grupo"), 4, true)
             .texto(n("Descripcion"), 125)
             .texto(n("Tipo_Parametro"), 2)
             .clave({n("Tipo_Grupo")});
    // Saved combinations: diagnosis codes (kind 0) or 298-group numbers as
    // text (kind 1), per operator and name.
    t << Tabla(n("Rips_Seleccion_Diagnosticos"))
             .texto(n("Cod_Usuario"), 16)
             .texto(n("Cod_EAS"), 10)
             .texto(n("Cod_Dx"), 6)
             .texto(n("Nombre_Combinacion"), 50)
             .entero(n("Tipo_Combinacion"))
             .indice(n("IX_Rips_Seleccion_Diagnosticos"),
                     {n("Cod_Usuario"), n("Tipo_Combinacion"), n("Nombre_Combinacion")});
    // The flag has to agree with the table's name: the variants ending in _Edad take true and get
    // the range column. Counters are created in the order listed.
    t << tablaFrecuencia("Rpt_Frecuencia_Sexo_Zona", false, {"Zona_U", "Zona_R", "Zona_M", "Zona_F"});
    t << tablaFrecuencia("Rpt_Frecuencia_Sexo_Zona_Edad", true, {"Zona_U", "Zona_R", "Zona_M", "Zona_F"});
    t << tablaFrecuencia("Rpt_Frecuencia_Tipo_Usuario", false,
                         {"Usr_Cont", "Usr_Subs", "Usr_Vinc", "Usr_Otro", "Usr_Dez"});
    t << tablaFrecuencia("Rpt_Frecuencia_Tipo_Usuario_Edad", true,
                         {"Usr_Cont", "Usr_Subs", "Usr_Vinc", "Usr_Otro", "Usr_Dez"});
    return t;
}

void estructuraSalud(ContextoMigracion &ctx)
{
    // Creates the new tables first; the columns and indexes that follow belong to tables defined
    // elsewhere.
    for (const Tabla &t : tablasSalud())
        ctx.crearTabla(t);
    ctx.agregarColumna(n("Municipio"), Columna{n("Num_Regional"), TipoColumna::Entero});
    // Filled by semillasSalud with the chapter, while Grupo183 below takes the number of the 298
    // list.
    ctx.agregarColumna(n("Diagnostico"), Columna{n("Grupo17"), TipoColumna::Entero});
    ctx.agregarColumna(n("Diagnostico"), Columna{n("Grupo183"), TipoColumna::Entero});
    ctx.agregarColumna(n("Diagnostico"), Columna{n("Nombre125_Dx"), TipoColumna::Texto, 125});

    // The frequency builder joins a service to its user on remission and
    // document; the user index also carries every user column it counts.
    ctx.crearIndice(n("Rips_Procedimiento"),
                    Indice{n("IDX_Rips_procedimiento_Rem"),
                           {n("Num_Documento"), n("Tipo_Documento"), n("Remision"), n("Fecha_Procedimiento"),
                            n("Cod_Procedimiento")}});
    // Same shape as the procedure index: the three join columns in the same order, then the date
    // and the code of the service.
    ctx.crearIndice(n("Rips_Consulta"), Indice{n("IDX_Rips_Consulta_Rem"),
                                               {n("Num_Documento"), n("Tipo_Documento"), n("Remision"),
                                                n("Fecha_Consulta"), n("Cod_Consulta")}});
    ctx.crearIndice(n("Rips_Usuario"),
                    Indice{n("IDX_Rips_Usuario_Rem"),
                           {n("Num_Documento"), n("Tipo_Documento"), n("Remision"), n("Edad"), n("Tipo_Edad"),
                            n("Sexo"), n("Cod_Departamento"), n("Cod_Municipio"), n("Zona"), n("Tipo_Usuario")}});
}

void semillasSalud(ContextoMigracion &ctx)
{
    // The last member is left empty because the rows need no editing or filtering.
    cargarSemilla(ctx, Semilla{n("departamentos.csv"),
                               n("Departamento"),
                               {{n("Cod_Departamento"), n("cod_departamento")}, {n("Nombre_Departamento"), n("nombre")}},
                               {}});
    // Chapters 1 to 21 are the 21 groups; chapter 22 (U codes) is none of them.
    cargarSemilla(ctx, Semilla{n("cie10_capitulos.csv"),
                               n("Dx21Grupos"),
                               {{n("Cod21gg"), n("capitulo")}, {n("Descripcion"), n("nombre")}},
                               [](QStringList &v, const QStringList &, const QHash<QString, int> &) {
                                   comoEntero(v, 0);
                                   v[1] = v[1].left(125);
                                   // "05" has become "5" by now and is kept, while "22" is
                                   // dropped. An empty or unreadable chapter counts as 0 and is
                                   // dropped too.
                                   return v[0].toInt() >= 1 && v[0].toInt() <= 21;
                               }});
    cargarSemilla(ctx, semillaGrupos298(n("Dx298Grupos"), n("lista_morbilidad_298.csv"), n("nombre_es")));
    // The reports read the sum of the four columns; the public series gives
    // sex without area, so each sex's total stands in its urban column.
    cargarSemilla(ctx, Semilla{n("poblacion_dane_municipio.csv"),
                               n("PoblacionDANE"),
                               {{n("Cod_Municipio"), n("cod_municipio")},
                                {n("Ano"), n("anio")},
                                {n("Hombre_Urbana"), n("hombres")},
                                {n("Hombre_Rural"), n("=0")},
                                {n("Mujer_Urbana"), n("mujeres")},
                                {n("Mujer_Rural"), n("=0")}},
                               {}});

    // Chapter and 298 group of each diagnosis, through a staging table.
    const Tabla grupos = Tabla(n("Tmp_Cie10_Grupos"))
                             .texto(n("Cod_Dx"), 6, true)
                             .entero(n("Capitulo"))
                             .entero(n("Grupo298"))
                             .clave({n("Cod_Dx")});
    // The table has to exist before its seed is loaded. Its key on Cod_Dx guarantees that the
    // subqueries of the update below find at most one row for a diagnosis.
    ctx.crearTabla(grupos);
    cargarSemilla(ctx, Semilla{n("cie10_listas_oms.csv"),
                               grupos.nombre(),
                               {{n("Cod_Dx"), n("codigo")},
                                {n("Capitulo"), n("capitulo")},
                                {n("Grupo298"), n("grupo_morbilidad_298")}},
                               [](QStringList &v, const QStringList &, const QHash<QString, int> &) {
                                   comoEntero(v, 1);
                                   comoEntero(v, 2);
                                   // Only the chapter is emptied, so it ends up NULL. The row
                                   // itself stays, since its 298 group is still wanted, which is
                                   // why this function returns true where the chapter seed above
                                   // returns false.
                                   if (v[1].toInt() > 21)
                                       v[1].clear();
                                   return true;
                               }});
    // There is no WHERE, so every diagnosis is written: one that is absent from the staging table
    // gets NULL in both columns.
    ctx.ejecutar(QStringLiteral("UPDATE Diagnostico SET "
                                "Grupo17 = (SELECT G.Capitulo FROM Tmp_Cie10_Grupos G WHERE G.Cod_Dx = Diagnostico.Cod_Dx), "
                                "Grupo183 = (SELECT G.Grupo298 FROM Tmp_Cie10_Grupos G WHERE G.Cod_Dx = Diagnostico.Cod_Dx)"));
    // The substring expression comes from the dialect because its SQL differs between databases.
    // It takes 125 characters from position 1, so a name of 200 keeps its first 125 and a shorter
    // one is copied whole.
    ctx.ejecutar(QStringLiteral("UPDATE Diagnostico SET Nombre125_Dx = ")
                 + ctx.dialecto().subcadena(n("Nombre_Dx"), n("1"), n("125")));
    // Must stay after the update that reads the staging table; nothing uses it beyond this
    // function.
    ctx.ejecutar(QStringLiteral("DROP TABLE Tmp_Cie10_Grupos"));
}

// The revised 298 list brought into a database seeded from the earlier one.
// A group name or a diagnosis's group changes only where the database still
// holds what the earlier list gave it; what an office changed stays.
void corregirGrupos298(ContextoMigracion &ctx)
{
    // Three staging tables drive the correction: the revised names, the earlier names and the
    // diagnoses that change group. Their keys keep each subquery below to one row at most.
    const Tabla nuevos = Tabla(n("Tmp_Grupos298_Nuevos"))
                             .entero(n("Cod298"), true)
                             .texto(n("Descripcion"), 125)
                             .clave({n("Cod298")});
    const Tabla anteriores = Tabla(n("Tmp_Grupos298_Anteriores"))
                                 .entero(n("Cod298"), true)
                                 .texto(n("Descripcion"), 125)
                                 .clave({n("Cod298")});
    const Tabla cambios = Tabla(n("Tmp_Grupos298_Cambios"))
                              .texto(n("Cod_Dx"), 6, true)
                              .entero(n("Anterior"))
                              .entero(n("Nuevo"))
                              .clave({n("Cod_Dx")});
    for (const Tabla &t : {nuevos, anteriores, cambios})
        ctx.crearTabla(t);
    cargarSemilla(ctx, semillaGrupos298(nuevos.nombre(), n("lista_morbilidad_298.csv"), n("nombre_es")));
    // Goes through the same seed function as the first load, so the earlier names are cut at 125
    // characters like the stored ones and can be compared for equality.
    cargarSemilla(ctx, semillaGrupos298(anteriores.nombre(), n("nombres_298_anteriores.csv"),
                                        n("descripcion_anterior")));
    cargarSemilla(ctx, Semilla{n("cie10_grupo_298_cambios.csv"),
                               cambios.nombre(),
                               {{n("Cod_Dx"), n("codigo")},
                                {n("Anterior"), n("grupo_anterior")},
                                {n("Nuevo"), n("grupo_nuevo")}},
                               [](QStringList &v, const QStringList &, const QHash<QString, int> &) {
                                   // An empty group stays empty and is stored as NULL. The last
                                   // update depends on that to recognise diagnoses that had no
                                   // group before.
                                   comoEntero(v, 1);
                                   comoEntero(v, 2);
                                   return true;
                               }});

    // A condition on a row of Dx298Grupos: number and name are both as the earlier list gave them.
    // A renamed group fails it, and so does one whose name is NULL, since NULL equals nothing in
    // SQL.
    const QString anterior =
        n("EXISTS (SELECT 1 FROM Tmp_Grupos298_Anteriores A WHERE A.Cod298 = Dx298Grupos.Cod298 "
          "AND A.Descripcion = Dx298Grupos.Descripcion)");
    // A condition on the number alone. Together the two decide the case: an untouched group in the
    // revised list takes its new name, an untouched one outside it may be deleted.
    const QString enLista =
        n("EXISTS (SELECT 1 FROM Tmp_Grupos298_Nuevos N WHERE N.Cod298 = Dx298Grupos.Cod298)");
    // Without the second condition, a group missing from the revised list would have its name set
    // to NULL, because the subquery would find no row.
    ctx.ejecutar(n("UPDATE Dx298Grupos SET Descripcion = (SELECT N.Descripcion FROM Tmp_Grupos298_Nuevos N "
                   "WHERE N.Cod298 = Dx298Grupos.Cod298) WHERE ") +
                 anterior + n(" AND ") + enLista);
    // Groups the earlier list lacked (163).
    ctx.ejecutar(n("INSERT INTO Dx298Grupos (Cod298, Descripcion) SELECT N.Cod298, N.Descripcion "
                   "FROM Tmp_Grupos298_Nuevos N WHERE NOT EXISTS (SELECT 1 FROM Dx298Grupos G WHERE G.Cod298 "
                   "= N.Cod298) "
                   "AND NOT EXISTS (SELECT 1 FROM Tmp_Grupos298_Anteriores A WHERE A.Cod298 = N.Cod298)"));
    // Groups that are no part of the list (901), unless an office renamed
    // one or files diagnoses under it.
    ctx.ejecutar(n("DELETE FROM Dx298Grupos WHERE ") + anterior + n(" AND NOT ") + enLista +
                 n(" AND NOT EXISTS (SELECT 1 FROM Diagnostico D WHERE D.Grupo183 = Dx298Grupos.Cod298)"));

    // With Anterior 10 and Nuevo 12, a diagnosis still in group 10 moves to 12, while one that an
    // office put in 11 stays there. The IS NULL branch is needed because comparing NULL with NULL
    // by "=" is not true, and diagnoses without a group would be passed over. An empty Nuevo
    // clears the group.
    ctx.ejecutar(n("UPDATE Diagnostico SET Grupo183 = (SELECT C.Nuevo FROM Tmp_Grupos298_Cambios C "
                   "WHERE C.Cod_Dx = Diagnostico.Cod_Dx) WHERE EXISTS (SELECT 1 FROM Tmp_Grupos298_Cambios C "
                   "WHERE C.Cod_Dx = Diagnostico.Cod_Dx AND (C.Anterior = Diagnostico.Grupo183 "
                   "OR (C.Anterior IS NULL AND Diagnostico.Grupo183 IS NULL)))"));
    // Dropped last, since each of the statements above reads at least one of them.
    for (const Tabla &t : {nuevos, anteriores, cambios})
        ctx.ejecutar(n("DROP TABLE ") + t.nombre());
}

} // namespace norvane::esquema
