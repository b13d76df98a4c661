/*
 * Declares the tables behind the affiliation export and the affiliation and contract files, and
 * brings a database in line with one such declaration. The two list functions only describe tables
 * in memory; crearOCompletar is what touches the database, creating a table or adding its missing
 * columns. Contrato_ARS and Acuerdo are declared in both lists with different columns, the first
 * list holding the ones that identify a row. Their full shape therefore exists only once both
 * declarations have been applied to the same table.
 */
#include "db/schema/Esquema.h"

#include <QSqlRecord>

namespace norvane::esquema {

namespace {

// Reads each byte as one character, so names have to stay ASCII: an accented letter saved as UTF-8
// would turn into two characters and name a different column.
QString n(const char *s)
{
    return QString::fromLatin1(s);
}

} // namespace

// Can be repeated for the same declaration, since columns already present are skipped. On an
// existing table only column names are compared: a differing type or length stays as it is, and
// the indices declared in t are not looked at.
void crearOCompletar(ContextoMigracion &ctx, const Tabla &t)
{
    if (!ctx.db().existeTabla(t.nombre())) {
        // A new table takes the whole declaration, so there is nothing left to compare.
        ctx.crearTabla(t);
        return;
    }
    // Another area may have created the table first with its own columns.
    QSqlRecord actuales = ctx.db().qsql().record(t.nombre());
    // A server such as PostgreSQL folds unquoted names to lower case, and the driver's lookup may
    // then find nothing under the mixed-case name. Without this second try every column would look
    // missing and be added again.
    if (actuales.isEmpty())
        actuales = ctx.db().qsql().record(t.nombre().toLower());
    for (const Columna &c : t.columnas()) {
        bool existe = false;
        // Case is ignored for the same reason: a stored "cod_municipio" has to count as the
        // declared "Cod_Municipio". The loop ends at the first match.
        for (int i = 0; i < actuales.count() && !existe; ++i)
            existe = actuales.fieldName(i).compare(c.nombre, Qt::CaseInsensitive) == 0;
        if (!existe) {
            // Works on a copy because t is constant and its own declaration must keep the flag.
            Columna sinRequerir = c;
            // Rows already in the table have no value for a new column, and a database refuses to
            // add a required one without a default to a table with rows. Code that reads a
            // completed table must therefore expect nulls even where the declaration says
            // required.
            sinRequerir.requerida = false;
            ctx.agregarColumna(t.nombre(), sinRequerir);
        }
    }
}

// Contrato_ARS and Acuerdo get their identifying columns here; tablasArchivosAfiliacion declares
// further columns for both and does not repeat these.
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
    // Consecutivo_Contributivo links this table and the next to Contributivo. No foreign key is
    // declared, so whatever loads the three tables has to keep the numbers in step.
    t << Tabla(n("Contributivo_Dependiente"))
             .enteroLargo(n("Consecutivo_Contributivo"))
             .real(n("Ingreso_Base_Cot"))
             .indice(n("IX_Contributivo_Dependiente"), {n("Consecutivo_Contributivo")});
    // The contribution base has another column name here than in Contributivo_Dependiente, so a
    // query covering both kinds of affiliate must map Valor_Base_Cotizacion and Ingreso_Base_Cot
    // to one result.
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
    // An agreement is identified by its number together with the municipality, the pair that
    // Poblacion_Acuerdo, Financiacion_Acuerdo and Giro_Municipio carry as well.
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

// The Contrato_ARS and Acuerdo entries are supplements, meant to go through crearOCompletar over
// the tables of tablasExportacionAfiliacion. Created from these entries alone, both would lack
// their municipality and number columns.
QList<Tabla> tablasArchivosAfiliacion()
{
    // Columns of like meaning differ between these tables: Nivel_Sisben is text in
    // Subsidiado_Vigente but an integer in SISBEN, and the municipality is Cod_Municipio in one
    // and Codigo_Municipio in the other. Joins have to convert and rename accordingly.
    QList<Tabla> t;
    // Affiliates of the subsidised regime.
    t << Tabla(n("Subsidiado_Vigente"))
             .enteroLargo(n("Consecutivo_Subsidiado"))
             .texto(n("Tipo_Documento"), 3)
             .texto(n("Num_Documento"), 20)
             .texto(n("Primer_Apellido"), 50)
             .texto(n("Segundo_Apellido"), 50)
             .texto(n("Primer_Nombre"), 30)
             .texto(n("Segundo_Nombre"), 30)
             .fecha(n("Fecha_Nac"))
             .texto(n("Tipo_Sexo"), 1)
             .texto(n("Grupo_Etnico"), 2)
             .texto(n("Nivel_Sisben"), 2)
             .texto(n("Puntaje_Sisben"), 6)
             .texto(n("Num_Ficha"), 10)
             .fecha(n("Fecha_Ficha"))
             .texto(n("Tipo_Discapacidad"), 1)
             .texto(n("Cod_Municipio"), 5)
             .texto(n("Nombre_Localidad"), 50)
             .texto(n("Zona"), 1)
             .texto(n("Direccion"), 50)
             .texto(n("TELEFONO"), 15)
             .fecha(n("FECHA_AFILIACION_SGSSS"))
             .fecha(n("FECHA_AFILIACION_ARS"))
             .texto(n("Carnetizado"), 1)
             .fecha(n("Fecha_Carnetizado"))
             .texto(n("CLASE_AFILIACION"), 2)
             .texto(n("CODIGO_ENTIDAD_ANTERIOR"), 6)
             .texto(n("TIPO_DOCUMENTO_CABEZA"), 3)
             .texto(n("NUM_DOCUMENTO_CABEZA"), 20)
             .texto(n("RELACION_CABEZA"), 1)
             .texto(n("Estado"), 2)
             .fecha(n("Inicio_Periodo"))
             .fecha(n("Fin_Periodo"))
             .texto(n("Num_Contrato"), 20)
             .texto(n("Cod_Nva_EAS"), 6)
             .texto(n("Num_Radicado"), 5)
             .texto(n("Cod_Nvo_Municipio"), 5)
             .texto(n("Cod_ARS"), 10)
             .fecha(n("Fecha_Actualizacion"))
             .indice(n("IX_Subsidiado_Vigente_Contrato"), {n("Cod_Municipio"), n("Cod_ARS"), n("Num_Contrato")});
    // Novelties of the subsidised affiliates.
    t << Tabla(n("Subsidiado_No_Vigente"))
             .enteroLargo(n("Consecutivo_Subsidiado"))
             .texto(n("Cod_Municipio"), 5)
             .texto(n("Cod_ARS"), 10)
             .texto(n("Num_Contrato"), 20)
             .fecha(n("Fecha_Actualizacion"))
             .texto(n("Estado"), 2)
             .texto(n("Tipo_Documento"), 3)
             .texto(n("Num_Documento"), 20);
    // The SISBEN survey.
    t << Tabla(n("SISBEN"))
             .texto(n("Num_Ficha"), 10)
             .entero(n("Num_Nucleo"))
             .entero(n("Num_Orden"))
             .texto(n("Tipo_Doc"), 3)
             .texto(n("Num_Doc"), 20)
             .texto(n("Primer_Nombre"), 30)
             .texto(n("Segundo_Nombre"), 30)
             .texto(n("Primer_Apellido"), 50)
             .texto(n("Segundo_Apellido"), 50)
             .fecha(n("Fecha_Nac"))
             .texto(n("Tipo_Sexo"), 1)
             .fecha(n("Fecha_Ficha"))
             .texto(n("Tipo_Discapacidad"), 1)
             .texto(n("Codigo_Municipio"), 5)
             .texto(n("Area"), 1)
             .texto(n("Direccion"), 50)
             .texto(n("Tipo_Afiliacion"), 2)
             .entero(n("Nivel_Sisben"))
             .indice(n("IX_SISBEN_Ficha"), {n("Num_Ficha")});
    // Policy and promotion-and-prevention data of the ARS contracts.
    Tabla contrato(n("Contrato_ARS"));
    contrato.entero(n("Ano_Afiliacion"))
             .entero(n("Pagos_Efectuados"))
             .entero(n("Pagos_Pendientes"))
             .real(n("Saldo_Seguro"))
             .fecha(n("Fecha_Corte_Poliza"))
             .texto(n("Informes_Pyp"), 1)
             .texto(n("Parametros_3997"), 1)
             .entero(n("Total_Cupo"))
             .entero(n("Cupos_Recien_Nacidos"))
             .entero(n("Afiliados_Actuales"))
             .texto(n("Tipo_Contrato"), 1)
             .texto(n("Clase_Contrato"), 1)
             .fecha(n("Fecha_Inicio"))
             .fecha(n("Fecha_final"))
             .texto(n("Forma_Pago"), 1)
             .entero(n("Duracion_Contrato"))
             .texto(n("Tipo_Interventor"), 1)
             .texto(n("Tipo_Persona_Interv"), 1)
             .texto(n("Tipo_Doc_Interv"), 1)
             .texto(n("Num_Doc_Interv"), 12);
    // Repeats the same eight columns for each of the three signing parties, 24 in all. "Depto"
    // gives Num_Doc_Por_Depto through Telefono_Depto; changing a suffix renames eight columns, and
    // an existing table would then gain new empty ones beside the old.
    for (const char *parte : {"Depto", "Mpio", "ARS"}) {
        const QString p = QString::fromLatin1(parte);
        contrato.texto(QStringLiteral("Num_Doc_Por_") + p, 12)
            .texto(QStringLiteral("Lugar_Doc_") + p, 20)
            .texto(QStringLiteral("SApellido_Por_") + p, 50)
            .texto(QStringLiteral("PApellido_Por_") + p, 50)
            .texto(QStringLiteral("Nom_Por_") + p, 50)
            .texto(QStringLiteral("Direccion_") + p, 30)
            .texto(QStringLiteral("Domicilio_") + p, 30)
            .texto(QStringLiteral("Telefono_") + p, 12);
    }
    contrato.texto(n("Periodo_Afiliacion"), 30)
        .texto(n("Reg_Presupuesto_Depto"), 10)
        .fecha(n("Fecha_Reg_Depto"))
        .texto(n("Reg_Presupuesto_Municipio"), 18)
        .fecha(n("Fecha_Reg_Municipio"))
        .real(n("Valor_Inicial_Cto"))
        .texto(n("Nombre_Interv"), 45)
        .texto(n("Telefono_Interv"), 10);
    // The list keeps its own copy, so the table is appended only after its last column; anything
    // added to contrato below this line would not reach the schema.
    t << contrato;
    // Municipality, ARS and contract number together point to the contract, with the same lengths
    // as in Contrato_ARS, so a key that fits there fits here too.
    t << Tabla(n("Contrato_ARS_Financiacion"))
             .texto(n("Cod_Municipio"), 5)
             .texto(n("Cod_ARS"), 10)
             .texto(n("Num_Contrato"), 20)
             .texto(n("Tipo_Origen"), 1)
             .texto(n("Cod_Tipo_Recurso"), 18)
             .real(n("Valor_Financiacion"))
             .texto(n("CDP"), 10)
             .fecha(n("Fecha_CDP"))
             .texto(n("RP"), 10)
             .fecha(n("Fecha_RP"));
    // Start and end carry a time of day here but are plain dates in Contrato_ARS, so comparing the
    // two for equality can fail on the same day.
    t << Tabla(n("Contrato_ARS_Seguimiento"))
             .texto(n("Cod_Municipio"), 5)
             .texto(n("Cod_ARS"), 10)
             .texto(n("Num_Contrato"), 20)
             .texto(n("Cod_IPs"), 12)
             .texto(n("Nivel_Atencion"), 1)
             .texto(n("Num_Contrato_IPS"), 20)
             .real(n("Valor_Contrato_IPS"))
             .fechaHora(n("Fecha_Inicio"))
             .fechaHora(n("Fecha_final"))
             .entero(n("Cubrimiento"));
    Tabla formato2(n("Contrato_ARS_formato2"));
    // The contract's three identifying columns are split in this table: Cod_ARS comes near the
    // end, among the amounts.
    formato2.texto(n("Cod_Municipio"), 5).texto(n("Num_Contrato"), 20).texto(n("Periodo"), 2).texto(n("Grupo_Etareo"), 2);
    formato2.entero(n("Carnetizados_30")).real(n("Costo_Bimestre")).entero(n("Carnetizados_Periodos"))
        .real(n("Valor_Carnetizados")).entero(n("Nacimientos")).real(n("Valor_Nacimientos")).entero(n("Muertes"))
        .real(n("Valor_Muertes")).entero(n("Perdida_Calidad")).real(n("Valor_Perdida")).entero(n("Total_Novedades"))
        .real(n("Valor_Novedades")).entero(n("Afiliados_Totales")).fecha(n("Fecha_Desde")).fecha(n("Fecha_Hasta"))
        .real(n("Valor_Pagado")).fecha(n("Fecha_Pago")).entero(n("Afiliados_Anterior")).texto(n("Cod_ARS"), 10)
        .real(n("Saldo_Anticipo")).real(n("Pago_Acumulado"));
    t << formato2;
    // Agreements of the municipalities, their population and financing.
    t << Tabla(n("Acuerdo"))
             .fecha(n("Fecha_Acuerdo"))
             .texto(n("Tipo_Acuerdo"), 2)
             .texto(n("Origen_Acuerdo"), 2)
             .texto(n("Periodo_Contratacion"), 60)
             .entero(n("Ano_Periodo"))
             .entero(n("Duracion"))
             .texto(n("Priorizar"), 1)
             .real(n("Valor_UPC"))
             .texto(n("Cod_CCF"), 10);
    t << Tabla(n("Poblacion_Acuerdo"))
             .texto(n("Num_Acuerdo"), 20)
             .texto(n("Cod_Municipio"), 5)
             .entero(n("Cod_Poblacion"))
             .entero(n("Num_Afiliados"))
             .texto(n("Priorizar"), 1)
             .entero(n("Embarazadas"));
    // Tipo_Origen is an integer here but one character of text in Contrato_ARS_Financiacion and
    // Giro_Municipio, so matching sources across them needs a conversion.
    t << Tabla(n("Financiacion_Acuerdo"))
             .texto(n("Num_Acuerdo"), 20)
             .texto(n("Cod_Municipio"), 5)
             .entero(n("Tipo_Origen"))
             .texto(n("Cod_Tipo_Recurso"), 18)
             .real(n("Valor_Financiacion"));
    // Num_Pago is text, so sorting on it puts payment "10" before "2" unless the numbers are
    // stored with a leading zero.
    t << Tabla(n("Giro_Municipio"))
             .texto(n("Cod_Municipio"), 5)
             .texto(n("Num_Acuerdo"), 20)
             .texto(n("Tipo_Origen"), 1)
             .texto(n("Cod_Tipo_Recurso"), 18)
             .texto(n("Num_Pago"), 2)
             .real(n("Valor_Financiacion"))
             .real(n("Valor_Consignacion"))
             .fecha(n("Fecha_Consignacion"));
    return t;
}

} // namespace norvane::esquema
