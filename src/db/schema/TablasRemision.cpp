#include "db/schema/Esquema.h"

namespace norvane::esquema {

namespace {

QString n(const char *s)
{
    return QString::fromLatin1(s);
}

// Empty copies of columns of the loaded records, filled by the reception's
// pre-validation for its invoice-control letter; the same names and types as
// their source columns.
Tabla controlRecepcion(const char *tabla, const char *indice, const char *valor, bool conPersona = true)
{
    Tabla t(n(tabla));
    t.texto(n("Remision"), 30).texto(n("Cod_IPS"), 15).texto(n("Num_Factura"), 20);
    QStringList clave{n("Remision"), n("Cod_IPS"), n("Num_Factura")};
    if (conPersona) {
        t.texto(n("Tipo_Documento"), 2).texto(n("Num_Documento"), 20);
        clave << n("Tipo_Documento") << n("Num_Documento");
    }
    t.real(n(valor));
    t.indice(n(indice), clave);
    return t;
}

} // namespace

QList<Tabla> tablasRemision()
{
    QList<Tabla> t;
    // One row per received remission; the pre-validation's key ends in "V".
    t << Tabla(n("Rips_Remision"))
             .texto(n("Remision"), 30, true)
             .texto(n("Cod_Remision"), 10)
             .texto(n("Cod_Ips"), 15)
             .fecha(n("Fecha_Recepcion"))
             .fecha(n("Fecha_Remision"))
             .texto(n("Id_Volumen"), 20)
             .fecha(n("Fecha_Reporte"))
             .entero(n("Formato"))
             .texto(n("Responsable"), 60)
             .texto(n("Telefono"), 20)
             .entero(n("Tipo_Remision"))
             .texto(n("Remision_Correccion"), 30)
             .fecha(n("Fecha_Proceso"))
             .texto(n("Estado"), 2)
             .texto(n("Primera_Factura"), 20)
             .texto(n("Ultima_Factura"), 20)
             .numerico(n("Valor_Facturado"), 18, 2)
             .numerico(n("Valor_Coopago"), 18, 2)
             .numerico(n("Valor_Neto"), 18, 2)
             .indice(n("IX_Rips_Remision_Remision"), {n("Remision"), n("Cod_Remision")})
             .indice(n("IX_Rips_Remision_Ips"), {n("Cod_Ips"), n("Cod_Remision")});
    // One row per data file of a received remission.
    t << Tabla(n("Rips_Remision_Archivos"))
             .texto(n("Remision"), 30, true)
             .texto(n("Cod_Remision"), 10)
             .texto(n("Cod_Tabla"), 2)
             .texto(n("Archivo"), 20)
             .texto(n("Cod_Prestador"), 15)
             .fecha(n("Fecha_Remision"))
             .entero(n("Registros_Control"))
             .entero(n("Registros_Leidos"))
             .entero(n("Registros_Buenos"))
             .entero(n("Registros_Rechazados"))
             .real(n("Calidad"))
             .texto(n("Observacion"), 255)
             .indice(n("IX_Rips_Remision_Archivos_Tabla"), {n("Remision"), n("Cod_Tabla")});
    // One row per contracted institution and month ('0' while no remission came).
    t << Tabla(n("Rips_Remision_Control"))
             .texto(n("Cod_IPS"), 15, true)
             .fecha(n("Periodo"), true)
             .texto(n("Remision"), 30, true)
             .texto(n("Estado"), 2)
             .clave({n("Cod_IPS"), n("Periodo"), n("Remision")});

    Tabla usuarios(n("Rpt_RipsControl_Usuario"));
    usuarios.texto(n("Remision"), 30)
        .texto(n("Tipo_Documento"), 2)
        .texto(n("Num_Documento"), 20)
        // first name, second name, first surname and second surname with blanks
        .texto(n("Nombre_Usuario"), 103)
        .indice(n("IDX_tmp_RipsUsuario"), {n("Remision"), n("Tipo_Documento"), n("Num_Documento")});
    t << usuarios;
    t << controlRecepcion("Rpt_RipsControl_Servicios_Facturados", "IDX_tmp_RipsFacturas",
                          "Neto_Pagar_Contratante", false);
    t << controlRecepcion("Rpt_RipsControl_Procedimiento", "IDX_tmp_RipsProcedimiento",
                          "Valor_Procedimiento");
    t << controlRecepcion("Rpt_RipsControl_Consulta", "IDX_tmp_RipsConsulta", "Neto_Pagar");
    t << controlRecepcion("Rpt_RipsControl_Medicamentos", "IDX_tmp_RipsMedicamento", "Valor_Total");
    t << controlRecepcion("Rpt_RipsControl_Otros_Servicios", "IDX_tmp_RipsOtrosServicios", "Valor_Total");
    return t;
}

QList<Tabla> tablasCartaControl()
{
    // The invoice-control letter's rows, per operator: one per invoice and
    // person served under it, with that person's sums per kind of service.
    Tabla carta(n("Rpt_RipsControl"));
    carta.texto(n("Cod_Usuario"), 10, true)
        .texto(n("Remision"), 30)
        .texto(n("Num_Factura"), 20)
        .texto(n("Tipo_Documento"), 2)
        .texto(n("Num_Documento"), 20)
        .texto(n("Nombre_Usuario"), 103)
        .real(n("Neto_Pagar_Contratante"))
        .real(n("Valor_Procedimiento"))
        .real(n("Valor_Consulta"))
        .real(n("Valor_Medicamentos"))
        .real(n("Valor_Otros_Servicios"))
        .indice(n("IX_Rpt_RipsControl_Operador"), {n("Cod_Usuario"), n("Remision")});
    return {carta};
}

} // namespace norvane::esquema
