/*
 * Builds the table definitions for the RIA service rows and the alarm tables and hands them back
 * as one list; nothing is created in a database here. Each RIA table starts from a shared set of
 * leading columns, gains the columns of its own service, and is then indexed by provider and
 * service date as it joins the list.
 */
#include "db/schema/Esquema.h"
#include "db/schema/Nombres.h"

namespace norvane::esquema {

namespace {

// Provider, person and invoice of every RIA service row.
Tabla ria(const char *nombre)
{
    Tabla t(n(nombre));
    // The chain's result is dropped because the calls change t itself; these columns therefore
    // come before those a caller adds.
    t.texto(n("Cod_Prestador"), 15)
        .texto(n("Primer_Nombre"), 30)
        .texto(n("Segundo_Nombre"), 30)
        .texto(n("Primer_Apellido"), 30)
        .texto(n("Segundo_Apellido"), 30)
        .texto(n("Tipo_Identificacion"), 2)
        .texto(n("Num_Identificacion"), 20)
        .texto(n("Num_Factura"), 20);
    return t;
}

Tabla &porPeriodo(Tabla &t, const char *columna)
{
    // The table's own name goes into the index name, so RIA_Consulta gets IX_RIA_Consulta_Periodo
    // and the names differ from table to table.
    return t.indice(QStringLiteral("IX_%1_Periodo").arg(t.nombre()), {n("Cod_Prestador"), n(columna)});
}

} // namespace

QList<Tabla> tablasAlarmas()
{
    QList<Tabla> t;
    Tabla consulta = ria("RIA_Consulta");
    consulta.fecha(n("Fecha_Atencion")).texto(n("Tipo_Consulta"), 10).numerico(n("Valor_Facturado"), 18, 2);
    t << porPeriodo(consulta, "Fecha_Atencion");
    Tabla procedimiento = ria("RIA_Procedimiento");
    procedimiento.fecha(n("Fecha_Procedimiento")).texto(n("Cod_Procedimiento"), 10).numerico(n("Valor_Facturado"), 18, 2);
    t << porPeriodo(procedimiento, "Fecha_Procedimiento");
    Tabla hospitalizacion = ria("RIA_Hospitalizacion");
    // Admission keeps the time as well as the day, and the period index below is built on that
    // combined column.
    hospitalizacion.fechaHora(n("Fecha_Hora_Ingreso"))
        .numerico(n("Valor_Facturado"), 18, 2)
        .entero(n("Dias_Estancia"))
        .entero(n("Estado_Salida"));
    t << porPeriodo(hospitalizacion, "Fecha_Hora_Ingreso");
    Tabla urgencia = ria("RIA_Urgencia");
    // Unlike the three tables above, this one and the newborn table carry no Valor_Facturado.
    urgencia.fechaHora(n("Fecha_Hora_Ingreso")).entero(n("Estado_Salida"));
    t << porPeriodo(urgencia, "Fecha_Hora_Ingreso");
    Tabla nacido = ria("RIA_Recien_Nacido");
    nacido.fecha(n("Fecha_Nacimiento")).fecha(n("Fecha_Muerte_Madre")).fecha(n("Fecha_Muerte_Recien_Nacido"));
    t << porPeriodo(nacido, "Fecha_Nacimiento");
    // 1 excluded, more than 1 the limit per invoice; the affiliation export
    // reads the same table.
    t << Tabla(n("Tipo_Alarma")).texto(n("Cod_CUPS"), 10).entero(n("Cantidad"));
    // The alarm print's rows, per operator, in the order the print writes them.
    t << Tabla(n("Rpt_Alarmas"))
             .texto(n("Nombre_Paciente"), 125)
             .texto(n("Nombre_Paciente2"), 125)
             .texto(n("Documento"), 25)
             .texto(n("Num_Factura"), 20)
             .texto(n("Cod_CUPS"), 10)
             .numerico(n("Valor_Facturado"), 18, 2)
             .texto(n("Cod_Usuario_Rpt"), 16)
             .texto(n("Tipo_Reporte"), 1)
             .indice(n("IX_Rpt_Alarmas_Usuario"), {n("Cod_Usuario_Rpt"), n("Tipo_Reporte")});
    return t;
}

} // namespace norvane::esquema
