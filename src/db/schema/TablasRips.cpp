/*
 * Builds the definitions of the tables that hold loaded service records, without touching the
 * database. Small helpers append shared runs of columns to a table passed by reference and return
 * that same table, so a chain can go on from them; each table function mixes them with columns of
 * its own. Since columns are appended as the calls run, the order of the calls is the stored
 * column order, and moving one changes the layout. tablasRips gathers the results and derives from
 * eight of them a "_CM" twin for failed records.
 */
#include "db/schema/Esquema.h"
#include "db/schema/Nombres.h"

namespace norvane::esquema {

namespace {

// Column order is that of the stored records: the writers, exports and
// reports rely on it.

constexpr int kRemision = 30;
// This width and those of remission, invoice and document are repeated as plain numbers in
// controlRecepcion, whose tables copy these columns. A change here has to be made there too.
constexpr int kCodIps = 15;
constexpr int kFactura = 20;
constexpr int kDocumento = 20;
constexpr int kAutorizacion = 20;
// Six characters, as in the diagnosis columns of Tipo_DxRips and Rips_Seleccion_Diagnosticos.
constexpr int kDx = 6;

// Opens a record table with its first two columns. The argument has to be a named table, since a
// temporary cannot bind to the reference, and the caller's own object is what changes.
Tabla &inicio(Tabla &t)
{
    return t.texto(n("Remision"), kRemision).texto(n("Origen_Rips"), 1);
}

// Administrator code, invoice, provider and person of a detail record.
Tabla &detalle(Tabla &t, const char *tipoDoc = "Tipo_Documento", const char *numDoc = "Num_Documento")
{
    // The two name parameters exist for the newborn record, which carries the mother's document. A
    // caller that passes its own names here has to pass the same ones to finDetalle, or the
    // invoice index would name columns the table does not have.
    return inicio(t)
        .texto(n("Cod_EAS"), 10)
        .texto(n("Num_Factura"), kFactura)
        .texto(n("Cod_IPS"), kCodIps)
        .texto(n(tipoDoc), 2)
        .texto(n(numDoc), kDocumento);
}

// serviciosFacturados does not use this helper, because it needs one more flag in the middle of
// the run.
Tabla &sistema(Tabla &t)
{
    return t.fechaHora(n("Fecha_Sistema"))
        .texto(n("Cod_Usuario"), 10)
        .entero(n("Aceptado"))
        .texto(n("Tipo_RIPS"), 1);
}

// Start date of the submission's first invoice (the server date when none).
Tabla &fechaFactura(Tabla &t)
{
    // Not for Rips_Servicios_Facturados, which already has a Fecha_Factura among its invoice
    // columns; a second one would repeat the name.
    return t.fecha(n("Fecha_Factura"));
}

Tabla &dx(Tabla &t, std::initializer_list<const char *> nombres)
{
    // One column per name, in the order given. urgencia and hospitalizacion call this twice,
    // because other columns stand between their discharge diagnoses and the cause of death.
    for (const char *c : nombres)
        t.texto(n(c), kDx);
    return t;
}

// Look-ups of the invoice cross-checks and of the duplicate control, and the
// per-remission deletes and purges.
Tabla &indicesDetalle(Tabla &t, const char *tipoDoc = "Tipo_Documento", const char *numDoc = "Num_Documento")
{
    // Index names are derived from the table's own name, so Rips_Consulta gets
    // IX_Rips_Consulta_Factura and IX_Rips_Consulta_Remision. The table needs Cod_IPS,
    // Num_Factura, Remision and both document columns for this to work.
    return t
        .indice(QStringLiteral("IX_%1_Factura").arg(t.nombre()),
                {n("Cod_IPS"), n("Num_Factura"), n(tipoDoc), n(numDoc)})
        .indice(QStringLiteral("IX_%1_Remision").arg(t.nombre()), {n("Remision")});
}

// The end every detail record shares: system columns, invoice date and
// look-up indexes.
Tabla &finDetalle(Tabla &t, const char *tipoDoc = "Tipo_Documento", const char *numDoc = "Num_Documento")
{
    // The returned references can be ignored, as the calls change t itself. A table with columns
    // between the system run and the invoice date cannot use this function and calls the three
    // parts on its own, as procedimiento does.
    sistema(t);
    fechaFactura(t);
    return indicesDetalle(t, tipoDoc, numDoc);
}

Tabla serviciosFacturados()
{
    Tabla t(n("Rips_Servicios_Facturados"));
    // The invoice starts from inicio and not from detalle because its order differs: the provider
    // comes first, and the administrator code only after the dates.
    inicio(t)
        .texto(n("Cod_IPS"), kCodIps)
        .texto(n("Nombre_IPS"), 60)
        .texto(n("Tipo_Identificacion"), 2)
        .texto(n("Num_Identificacion"), kDocumento)
        .texto(n("Num_Factura"), kFactura)
        .fecha(n("Fecha_Factura"))
        .fecha(n("Fecha_Inicio"))
        .fecha(n("Fecha_Final"))
        .texto(n("Cod_EAS"), 10)
        .texto(n("Nombre_EAS"), 60)
        .texto(n("Num_Contrato"), 20)
        .texto(n("Plan_Beneficios"), 30)
        .texto(n("Num_Poliza"), 20)
        .real(n("Copago"))
        .real(n("Comision"))
        .real(n("Descuentos"))
        .real(n("Neto_Pagar_Contratante"));
    // The invoice has a second reserved flag between Aceptado and Tipo_RIPS.
    t.fechaHora(n("Fecha_Sistema"))
        .texto(n("Cod_Usuario"), 10)
        .entero(n("Aceptado"))
        .entero(n("Reservado_AF"))
        .texto(n("Tipo_RIPS"), 1)
        .indice(n("IX_Rips_Servicios_Facturados_Factura"), {n("Cod_IPS"), n("Num_Factura")})
        .indice(n("IX_Rips_Servicios_Facturados_Remision"), {n("Remision"), n("Cod_IPS")});
    return t;
}

Tabla totales()
{
    Tabla t(n("Rips_Totales"));
    // Totals carry no Origen_Rips, so inicio does not fit and the remission column is added
    // directly.
    t.texto(n("Remision"), kRemision).texto(n("Cod_EAS"), 10).entero(n("Ano")).entero(n("Mes"));
    for (const char *c :
         {"Total_Consultas", "Total_Proc_Diagnosticos", "Total_Proc_Quirurgicos", "Total_Proc_No_Quirurgicos",
          "Total_PyP", "Total_Estancia", "Total_Honorarios", "Total_Derechos_Salas", "Total_Materiales",
          "Total_Banco_Sangre", "Total_Protesis_Ortesis", "Total_Medicamentos_POS",
          "Total_Medicamentos_No_POS", "Total_Traslado"})
        t.real(n(c));
    // The look-up is by administrator, year and month; a search by remission has no index on this
    // table.
    sistema(t).indice(n("IX_Rips_Totales_Clave"), {n("Cod_EAS"), n("Ano"), n("Mes")});
    return t;
}

Tabla descripcionAgrupada()
{
    Tabla t(n("Rips_Descripcion_Agrupada"));
    inicio(t)
        .texto(n("Num_Factura"), kFactura)
        .texto(n("Cod_IPS"), kCodIps)
        .texto(n("Cod_Concepto"), 2)
        .real(n("Cantidad"))
        .real(n("Valor_Unitario"))
        .real(n("Valor_Total_Concepto"));
    sistema(t);
    // Verificacion follows the invoice date and so ends the record. The index holds the five
    // columns that identify a group and then Cantidad, so the quantity can be read from the index
    // itself.
    fechaFactura(t)
        .texto(n("Verificacion"), 3)
        .indice(n("IX_Rips_Descripcion_Agrupada_Grupo"),
                {n("Cod_IPS"), n("Num_Factura"), n("Remision"), n("Cod_Concepto"), n("Origen_Rips"),
                 n("Cantidad")});
    return t;
}

Tabla usuario()
{
    Tabla t(n("Rips_Usuario"));
    // Department and municipality are kept apart here, with 2 and 3 characters, where other tables
    // hold them as one code of 5: "05" and "001" here are "05001" there.
    inicio(t)
        .texto(n("Tipo_Documento"), 2)
        .texto(n("Num_Documento"), kDocumento)
        .texto(n("Cod_EAS"), 10)
        // A number in the provider layout, a text in the administrator's.
        .texto(n("Tipo_Usuario"), 2)
        .texto(n("Primer_Apellido"), 30)
        .texto(n("Segundo_Apellido"), 30)
        .texto(n("Primer_Nombre"), 20)
        .texto(n("Segundo_Nombre"), 20)
        .entero(n("Edad"))
        .entero(n("Tipo_Edad"))
        .texto(n("Sexo"), 1)
        .texto(n("Cod_Departamento"), 2)
        .texto(n("Cod_Municipio"), 3)
        .texto(n("Zona"), 1)
        .entero(n("Tipo_Afiliado"))
        .texto(n("Cod_Ocupacion"), 10);
    // A person's row has neither invoice number nor provider code, so indicesDetalle cannot be
    // applied and the table declares its own two indexes.
    sistema(t);
    fechaFactura(t)
        .indice(n("IX_Rips_Usuario_Persona"), {n("Tipo_Documento"), n("Num_Documento"), n("Remision")})
        .indice(n("IX_Rips_Usuario_Remision"), {n("Remision")});
    return t;
}

Tabla consulta()
{
    Tabla t(n("Rips_Consulta"));
    detalle(t)
        .fecha(n("Fecha_Consulta"))
        .texto(n("Num_Autorizacion"), kAutorizacion)
        .texto(n("Cod_Consulta"), 8)
        .entero(n("Finalidad_Consulta"))
        .entero(n("Causa_Externa"));
    // dx is a free function and cannot continue a chain of member calls, so the chain above ends
    // and a new one starts on the same t.
    dx(t, {"Cod_Dx_Principal", "Cod_Dx_Relacionado1", "Cod_Dx_Relacionado2", "Cod_Dx_Relacionado3"})
        .entero(n("Tipo_Dx_Principal"))
        .real(n("Valor_Consulta"))
        .real(n("Valor_Copago"))
        .real(n("Neto_Pagar"));
    return finDetalle(t);
}

Tabla procedimiento()
{
    Tabla t(n("Rips_Procedimiento"));
    detalle(t)
        .fecha(n("Fecha_Procedimiento"))
        .texto(n("Num_Autorizacion"), kAutorizacion)
        .texto(n("Cod_Procedimiento"), 8)
        .entero(n("Ambito_Realizacion"))
        .entero(n("Finalidad_Procedimiento"))
        .entero(n("Personal_Atiende"));
    dx(t, {"Cod_Dx_Principal", "Cod_Dx_Relacionado", "Complicacion"})
        .entero(n("Forma_Realiza_AQ"))
        .real(n("Valor_Procedimiento"));
    // Two columns stand between Tipo_RIPS and the invoice date, which is why finDetalle is taken
    // apart here. Calling it instead would put them after Fecha_Factura and shift the layout.
    sistema(t).texto(n("Marca_Origen_AP"), 2).texto(n("Reservado_AP"), 10);
    fechaFactura(t);
    return indicesDetalle(t);
}

Tabla urgencia()
{
    Tabla t(n("Rips_Urgencia"));
    detalle(t)
        .fecha(n("Fecha_Ingreso"))
        .hora(n("Hora_Ingreso"))
        .texto(n("Num_Autorizacion"), kAutorizacion)
        .entero(n("Causa_Externa"));
    dx(t, {"Cod_Dx_Salida", "Cod_Dx_Relacionado_S1", "Cod_Dx_Relacionado_S2", "Cod_Dx_Relacionado_S3"})
        .entero(n("Destino_Salida"))
        .entero(n("Estado_Salida"));
    // Keeps the cause of death after Estado_Salida and before the date and time of leaving
    // observation.
    dx(t, {"Causa_Muerte_U"}).fecha(n("Fecha_Salida_Obs")).hora(n("Hora_Salida_Obs"));
    return finDetalle(t);
}

Tabla hospitalizacion()
{
    Tabla t(n("Rips_Hospitalizacion"));
    detalle(t)
        .entero(n("Via_Ingreso"))
        .fecha(n("Fecha_Ingreso"))
        .hora(n("Hora_Ingreso"))
        .texto(n("Num_Autorizacion"), kAutorizacion)
        .entero(n("Causa_Externa"));
    dx(t, {"Cod_Dx_Ppal_In", "Cod_Dx_Ppal_Egreso", "Cod_Dx_Relacionado_E1", "Cod_Dx_Relacionado_E2",
           "Cod_Dx_Relacionado_E3", "Cod_Dx_Complicacion"})
        .entero(n("Estado_Salida"));
    dx(t, {"Cod_Dx_Causa_Muerte_U"}).fecha(n("Fecha_Egreso")).hora(n("Hora_Egreso"));
    return finDetalle(t);
}

Tabla recienNacido()
{
    Tabla t(n("Rips_Recien_Nacido"));
    detalle(t, "Tipo_Documento_Madre", "Num_Documento_Madre")
        .fecha(n("Fecha_Nacimiento"))
        .hora(n("Hora_Nacimiento"))
        .entero(n("Edad_Gestacional"))
        .entero(n("Control_Prenatal"))
        .texto(n("Sexo"), 1)
        .real(n("Peso"));
    dx(t, {"Cod_Dx_RN", "Cod_Dx_Causa_Muerte"}).fecha(n("Fecha_Muerte_RN")).hora(n("Hora_Muerte_RN"));
    // The mother's column names are repeated because the defaults would index Tipo_Documento and
    // Num_Documento, which this table lacks.
    return finDetalle(t, "Tipo_Documento_Madre", "Num_Documento_Madre");
}

Tabla medicamentos()
{
    Tabla t(n("Rips_Medicamentos"));
    detalle(t)
        .entero(n("Edad"))
        .entero(n("Tipo_Edad"))
        .texto(n("Num_Autorizacion"), kAutorizacion)
        .texto(n("Cod_Medicamento"), 20)
        .entero(n("Tipo_Medicamento"))
        .texto(n("Nombre_Generico"), 60)
        .texto(n("Forma_Farmaceutica"), 30)
        .texto(n("Concentracion_Med"), 30)
        .texto(n("Unidad_Medida"), 30)
        .real(n("Num_Unidades"))
        .real(n("Valor_Unitario"))
        .real(n("Valor_Total"));
    return finDetalle(t);
}

Tabla otrosServicios()
{
    Tabla t(n("Rips_Otros_Servicios"));
    // This record has no administrator code, so detalle does not fit. The columns the invoice
    // index needs are all present, and finDetalle can still close the table.
    inicio(t)
        .texto(n("Num_Factura"), kFactura)
        .texto(n("Cod_IPS"), kCodIps)
        .texto(n("Tipo_Documento"), 2)
        .texto(n("Num_Documento"), kDocumento)
        .texto(n("Num_Autorizacion"), kAutorizacion)
        .entero(n("Tipo_Servicio"))
        .texto(n("Cod_Servicio"), 20)
        .texto(n("Nombre_Servicio"), 60)
        .real(n("Cantidad"))
        .real(n("Valor_Unitario"))
        .real(n("Valor_Total"));
    return finDetalle(t);
}

// Failed record of a contracted load: the storage table's columns in its
// order, every value kept as the text read, and the record's messages.
Tabla gemela(const Tabla &origen, const QStringList &sin = {})
{
    // A new table that takes over only column names. Types and widths are dropped so that a value
    // that failed, such as letters in a number or an impossible date, can still be stored; the
    // source's keys and indexes are not copied either.
    Tabla t(origen.nombre() + QStringLiteral("_CM"));
    for (const Columna &c : origen.columnas()) {
        if (!sin.contains(c.nombre))
            t.texto(c.nombre, 0);
    }
    t.texto(n("Errores_Registro"), 0);
    // Relies on Remision being among the copied columns, so it must not be put in the list of
    // omitted ones.
    t.indice(QStringLiteral("IX_%1_CM_Remision").arg(origen.nombre()), {n("Remision")});
    return t;
}

} // namespace

QList<Tabla> tablasRips()
{
    // These eight are kept in variables because each is used twice, as a table of its own and as
    // the source of its twin. Deriving the twin from the finished definition means a column added
    // above reaches both.
    const Tabla af = serviciosFacturados();
    const Tabla us = usuario();
    const Tabla ac = consulta();
    const Tabla ap = procedimiento();
    const Tabla au = urgencia();
    const Tabla ah = hospitalizacion();
    const Tabla am = medicamentos();
    const Tabla at = otrosServicios();

    QList<Tabla> t;
    t << af << totales() << descripcionAgrupada() << us << ac << ap << au << ah << recienNacido() << am << at;
    // Totals, grouped descriptions and newborns get no twin. The one for medicines leaves out the
    // two age columns of the stored table.
    t << gemela(af) << gemela(us) << gemela(ac) << gemela(ap) << gemela(au) << gemela(ah)
      << gemela(am, {n("Edad"), n("Tipo_Edad")}) << gemela(at);

    // Data quality of each loaded file, one row per quality variable.
    t << Tabla(n("Rips_Calidad"))
             .texto(n("Remision_Calidad"), kRemision)
             .texto(n("Cod_IPS"), kCodIps)
             .texto(n("Cod_Tabla"), 2)
             .texto(n("Cod_Variable"), 3)
             .entero(n("Total_Validos"))
             .entero(n("Total_Invalidos"))
             .entero(n("Total_Vacios"))
             .indice(n("IX_Rips_Calidad_Remision"), {n("Remision_Calidad"), n("Cod_Tabla")});
    return t;
}

} // namespace norvane::esquema
