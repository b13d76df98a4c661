/*
 * Extends the existing Institucion table and describes the tables and seeds around it.
 * ampliarInstitucion is the one function that acts on the database, through the migration context;
 * the other two return lists of table and seed definitions for a caller to apply. Institucion has
 * to exist before it is extended, and the tables from tablasPortafolioInstitucion before the seeds
 * of semillasInstitucion are loaded into them. The offering tables hang together by institution
 * code and six-character service code, so those widths have to agree across the definitions.
 */
#include "db/schema/Esquema.h"

namespace norvane::esquema {

namespace {

QString n(const char *s)
{
    // Latin-1 turns each byte into one character, so names passed here have to stay plain ASCII:
    // an accented letter in a UTF-8 source is two bytes and would come out as two wrong
    // characters.
    return QString::fromLatin1(s);
}

// Shared by the offering tables and their indexes, so that column and index cannot drift apart in
// spelling. It is built during static initialisation, so a static object of another source file
// must not call into these functions.
const QString kCodIns = QStringLiteral("Cod_Institucion");

} // namespace

// The rest of an institution's record, as the institution form saves it. The
// form's inserts name their columns, so these may follow the older ones.
void ampliarInstitucion(ContextoMigracion &ctx)
{
    // The four helpers below capture this name and ctx by reference, which holds because they are
    // called only inside this function. Each call adds one column, so the order of the calls is
    // the order in which the columns are added.
    const QString t = n("Institucion");
    auto texto = [&](const char *c, int largo) { ctx.agregarColumna(t, Columna{n(c), TipoColumna::Texto, largo}); };
    auto entero = [&](const char *c) { ctx.agregarColumna(t, Columna{n(c), TipoColumna::Entero}); };
    // Adds a long integer column. Inside the text helper above, the same word is the parameter for
    // the column's width.
    auto largo = [&](const char *c) { ctx.agregarColumna(t, Columna{n(c), TipoColumna::EnteroLargo}); };
    auto fechaHora = [&](const char *c) { ctx.agregarColumna(t, Columna{n(c), TipoColumna::FechaHora}); };

    entero("Tipo_Institucion");
    texto("Direccion", 30);
    texto("Jefe_Referencia", 40);
    largo("RadioFrecuencia");
    entero("Nivel_Atencion");
    entero("Naturaleza");
    entero("Linea");
    // Seven integer columns numbered from 0 to 6, one column each.
    for (const char *c : {"Num_Recursos0", "Num_Recursos1", "Num_Recursos2", "Num_Recursos3", "Num_Recursos4",
                          "Num_Recursos5", "Num_Recursos6"})
        entero(c);
    // 400 typed characters and the full stop a new record adds.
    for (const char *c : {"Horario_CExterna", "Horario_Curacion", "Horario_Vacuna", "Horario_Urgencia",
                          "Horario_CEspecialista"})
        texto(c, 401);
    texto("Cod_Usuario", 8);
    fechaHora("Fecha_Sistema");
    // This loop and the next two give each of the suffixes M, T and N the same trio: a name of 60
    // characters, a date with time and an operator code of 8. A further suffix has to go into all
    // three lists.
    for (const char *c : {"Informante_Camas_M", "Informante_Camas_T", "Informante_Camas_N"})
        texto(c, 60);
    for (const char *c : {"Fecha_Camas_M", "Fecha_Camas_T", "Fecha_Camas_N"})
        fechaHora(c);
    for (const char *c : {"Cod_Usuario_Camas_M", "Cod_Usuario_Camas_T", "Cod_Usuario_Camas_N"})
        texto(c, 8);
    largo("BarrioVereda");
    entero("Tipo_BarrioVereda");
    // Twelve characters, the width of Num_NIT in Hab_Institucion_Principal, so a number fits both
    // tables. The check digit is kept apart, here in the next column and there in DV_NIT.
    texto("Nit", 12);
    texto("Cod_Verificacion_Nit", 1);
    // Has to come after the Nit column is added, since an index cannot name a column the table
    // lacks.
    ctx.crearIndice(t, Indice{n("IX_Institucion_Nit"), {n("Nit")}});
}

QList<Tabla> tablasPortafolioInstitucion()
{
    QList<Tabla> t;
    // The enabling register, one row per tax number, shared by the sites of
    // one provider. Column order as the institution form's insert lists it.
    Tabla hab(n("Hab_Institucion_Principal"));
    // No key is declared on this table. Num_NIT gets an index for the look-up by tax number, while
    // Cod_Prestador, which Institucion also holds with 7 characters, has none here.
    hab.texto(n("Cod_Prestador"), 7)
        .texto(n("Cod_Municipio"), 5)
        .texto(n("Nombre_Institucion"), 200)
        .texto(n("Direccion"), 30)
        .texto(n("Estado"), 2)
        .fecha(n("Fecha_Liquid"))
        .texto(n("Num_Radicacion"), 20)
        .fecha(n("Fecha_Radicacion"))
        .fecha(n("Fecha_Vencimiento"))
        .texto(n("Cod_EntTerr"), 10)
        .texto(n("Num_NIT"), 12)
        .texto(n("Primer_Nombre_RL"), 30)
        .texto(n("Segundo_Nombre_RL"), 30)
        .texto(n("Primer_Apellido_RL"), 30)
        .texto(n("Segundo_Apellido_RL"), 30)
        .texto(n("Num_Documento_RL"), 20)
        .texto(n("Tipo_Documento_RL"), 2)
        .texto(n("Num_Fax"), 20)
        .texto(n("E_Mail"), 100)
        .texto(n("Tipo_Acto_Creacion"), 10)
        .texto(n("Tipo_Registro"), 10)
        .texto(n("Num_Acto_Creacion"), 20)
        .fecha(n("Fecha_Creacion"))
        .texto(n("Cod_Mpio_Expide"), 5)
        .texto(n("Cumple_Capa_Tecno"), 1)
        .texto(n("Cumple_Patrimonio"), 1)
        .texto(n("Cumple_Acumulado_Mercantil"), 1)
        .texto(n("Cumple_Acumulado_Laboral"), 1)
        .texto(n("Cumple_Naturaleza"), 1)
        .texto(n("Tipo_Sistema_Cont"), 10)
        .texto(n("Naturaleza"), 10)
        .entero(n("TipoIPS"))
        .texto(n("Cod_Vinculacion"), 10)
        .texto(n("Cod_Entidad"), 10)
        .texto(n("Observaciones"), 255)
        .texto(n("Tipo_Sistema_Sane"), 10)
        .texto(n("Tipo_Sistema_Rees"), 10)
        .texto(n("Anexa_Auditoria"), 1)
        .texto(n("Anexa_Autoeval"), 1)
        .texto(n("Primer_Nombre_Gte"), 30)
        .texto(n("Segundo_Nombre_Gte"), 30)
        .texto(n("Primer_Apellido_Gte"), 30)
        .texto(n("Segundo_Apellido_Gte"), 30)
        .texto(n("Tipo_Documento_Gte"), 2)
        .texto(n("Numero_Documento_Gte"), 20)
        .texto(n("Caracter_Territorial_P"), 10)
        .texto(n("Nivel_Atencion_P"), 10)
        .texto(n("Tipo_Acto_I"), 10)
        .texto(n("Num_Acto_I"), 20)
        .fecha(n("Fecha_Acto_I"))
        .texto(n("Entidad_Expide_I"), 100)
        .texto(n("DV_NIT"), 1)
        .texto(n("Sitio_Web"), 100)
        .texto(n("Tipo_Documento_Prof"), 2)
        .indice(n("IX_Hab_Institucion_Nit"), {n("Num_NIT")});
    t << hab;

    // The offering. No row depends on the service row: the save writes a
    // service's procedures and timetable before it.
    t << Tabla(n("Portafolio_Servicio"))
             .texto(kCodIns, 12, true)
             .texto(n("Cod_Servicio"), 6, true)
             .texto(n("Estado"), 2)
             .indice(n("IX_Portafolio_Servicio"), {kCodIns});
    // The index starts with the institution, so it serves both a search for all procedures of an
    // institution and one for a single service of it. The tables for Soat codes and timetables
    // repeat this pair.
    t << Tabla(n("Portafolio_Servicio_Cups"))
             .texto(kCodIns, 12, true)
             .texto(n("Cod_Servicio"), 6, true)
             .texto(n("Cod_Cups"), 8)
             .indice(n("IX_Portafolio_Servicio_Cups"), {kCodIns, n("Cod_Servicio")});
    t << Tabla(n("Portafolio_Servicio_Soat"))
             .texto(kCodIns, 12, true)
             .texto(n("Cod_Servicio"), 6, true)
             .texto(n("Cod_Soat"), 10)
             .indice(n("IX_Portafolio_Servicio_Soat"), {kCodIns, n("Cod_Servicio")});
    // Written by position: the order of the columns is fixed.
    t << Tabla(n("Portafolio_Servicio_Especialis"))
             .texto(kCodIns, 12, true)
             .texto(n("Cod_Servicio"), 6, true)
             .texto(n("Lunes"), 255)
             .texto(n("Martes"), 255)
             .texto(n("Miercoles"), 255)
             .texto(n("Jueves"), 255)
             .texto(n("Viernes"), 255)
             .texto(n("Sabado"), 255)
             .texto(n("Domingo"), 255)
             .entero(n("Hora"))
             .entero(n("Tipo_hora"))
             .indice(n("IX_Portafolio_Servicio_Especialis"), {kCodIns, n("Cod_Servicio")});
    // Medicines hang from the institution alone: there is no service code, and the index therefore
    // has a single column. The code is 20 wide, as in Rips_Medicamentos.
    t << Tabla(n("Portafolio_Medicamento"))
             .texto(kCodIns, 12, true)
             .texto(n("Cod_Medicamento"), 20, true)
             .indice(n("IX_Portafolio_Medicamento"), {kCodIns});
    // Written by position as well.
    t << Tabla(n("Cama"))
             .texto(kCodIns, 12, true)
             .entero(n("Tipo_Servicio_Cama"), true)
             .entero(n("Camas_Disponibles_Manana"))
             .entero(n("Camas_Disponibles_Tarde"))
             .entero(n("Camas_Disponibles_Noche"))
             .entero(n("Total_Camas"))
             .indice(n("IX_Cama"), {kCodIns});

    // Catalogues of the institution form.
    t << Tabla(n("Tipo_Institucion"))
             .entero(n("Cod_Tipo_Institucion"), true)
             .texto(n("Nombre_Tipo_Institucion"), 100)
             .clave({n("Cod_Tipo_Institucion")});
    // Cod_Servicio is an integer here, the type of Cama.Tipo_Servicio_Cama. It is not the
    // six-character text of the same name in Servicio and the offering tables, so the two must not
    // be joined.
    t << Tabla(n("Tipo_Servicio_Cama"))
             .entero(n("Cod_Servicio"), true)
             .texto(n("Nombre_Servicio"), 100)
             .clave({n("Cod_Servicio")});
    // Service codes as six digits, the form the offering tables hold them in.
    t << Tabla(n("Servicio"))
             .texto(n("Cod_Servicio"), 6, true)
             .texto(n("Nombre_Servicio"), 150)
             .clave({n("Cod_Servicio")});
    // The key is the pair: one procedure may stand under several services, but only once under
    // each.
    t << Tabla(n("Servicio_Cups"))
             .texto(n("Cod_Servicio"), 6, true)
             .texto(n("Cod_Cups"), 8, true)
             .clave({n("Cod_Servicio"), n("Cod_Cups")});
    t << Tabla(n("Servicio_Soat"))
             .texto(n("Cod_Servicio"), 6, true)
             .texto(n("Cod_Soat"), 10, true)
             .clave({n("Cod_Servicio"), n("Cod_Soat")});
    // Neighbourhoods ("B") and rural districts ("V") of a municipality.
    t << Tabla(n("Vereda"))
             .texto(n("Cod_Vereda"), 8, true)
             .texto(n("Vereda_Nombre"), 100)
             .texto(n("Cod_Municipio"), 5, true)
             .texto(n("Vereda_Tipo"), 1, true)
             .indice(n("IX_Vereda_Municipio"), {n("Cod_Municipio"), n("Vereda_Tipo")});
    return t;
}

// Each seed names a source file, a target table, pairs of table column and file column, and a
// function run on each row. A source starting with "=" is a constant instead of a file column, as
// "=V" below. The function edits the values in place, indexed by the position of their pair, and
// returns whether the row is kept.
QList<Semilla> semillasInstitucion()
{
    QList<Semilla> s;
    // The class of provider of the national register stands for the type.
    s << Semilla{n("reps_clase_prestador.csv"),
                 n("Tipo_Institucion"),
                 {{n("Cod_Tipo_Institucion"), n("codigo")}, {n("Nombre_Tipo_Institucion"), n("nombre")}},
                 [](QStringList &valores, const QStringList &, const QHash<QString, int> &) {
                     // Index 1 is the name because its pair is second in the list above;
                     // reordering the pairs would change what is put in capitals.
                     valores[1] = valores[1].toUpper();
                     return true;
                 }};
    s << Semilla{n("reps_servicios.csv"),
                 n("Servicio"),
                 {{n("Cod_Servicio"), n("codigo")}, {n("Nombre_Servicio"), n("nombre")}},
                 [](QStringList &valores, const QStringList &, const QHash<QString, int> &) {
                     // Pads on the left with zeros, so "328" becomes "000328" and matches the
                     // codes in the offering tables. A code of six or more characters is left as
                     // it is.
                     valores[0] = valores[0].rightJustified(6, u'0');
                     return true;
                 }};
    // Only the districts whose code belongs to their municipality.
    s << Semilla{n("veredas_dane_2017.csv"),
                 n("Vereda"),
                 {{n("Cod_Vereda"), n("cod_vereda")},
                  {n("Vereda_Nombre"), n("nombre")},
                  {n("Cod_Municipio"), n("cod_municipio")},
                  {n("Vereda_Tipo"), n("=V")}},
                 [](QStringList &valores, const QStringList &fila, const QHash<QString, int> &columnas) {
                     // A code of seven characters, such as one that lost its leading zero, is
                     // dropped before the flag is read. If the file has no codigo_coherente
                     // column, the position falls back to -1, the cell reads as empty and no row
                     // passes.
                     return valores[0].size() == 8
                            && fila.value(columnas.value(n("codigo_coherente"), -1)) == QLatin1String("S");
                 }};
    return s;
}

} // namespace norvane::esquema
