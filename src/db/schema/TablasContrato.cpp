#include "db/schema/Esquema.h"

namespace norvane::esquema {

namespace {

QString n(const char *s)
{
    return QString::fromLatin1(s);
}

Tabla &dinero(Tabla &t, const char *columna)
{
    return t.numerico(n(columna), 18, 2);
}

// Child rows of a contract: the key first, indexed.
Tabla hijaDeContrato(const char *tabla)
{
    Tabla t(n(tabla));
    t.texto(n("Num_Contrato"), 20, true);
    t.indice(QStringLiteral("IX_%1_Contrato").arg(n(tabla)), {n("Num_Contrato")});
    return t;
}

} // namespace

QList<Tabla> tablasContrato()
{
    QList<Tabla> t;

    // One row per contract. The key is the institution code padded to twelve
    // digits followed by the number the operator typed (at most 8).
    Tabla contrato(n("Contrato_Institucion_V"));
    contrato.texto(n("Num_Contrato"), 20, true)
        .texto(n("Estado"), 2)
        .entero(n("Comprobante_Pago"))
        .texto(n("Cod_Institucion"), 12)
        .fecha(n("Fecha_Contrato"))
        .fecha(n("Fecha_Inicio"))
        .fecha(n("Fecha_Final"))
        .fecha(n("Fecha_Liquidacion"))
        .entero(n("Cod_Interventor"))
        .entero(n("Tipo_Interventor"))
        .texto(n("Nivel_Contrato"), 1);
    dinero(contrato, "Valor_Contrato");
    dinero(contrato, "Total_Disponible");
    dinero(contrato, "Aprox_Disponible");
    // Rows written before the payment terms existed read as "no cap".
    contrato.numerico(n("Tipo_Pago"), 1, 0)
        .porDefecto(n("4"))
        // Percent numbers (10 for 10 %), two decimals as the window shows them.
        .numerico(n("Porc_Tope"), 5, 2)
        .porDefecto(n("0"))
        .numerico(n("Porc_Fact"), 5, 2)
        .porDefecto(n("0"))
        .numerico(n("Porc_Anticipo"), 5, 2)
        .porDefecto(n("0"));
    dinero(contrato, "Valor_Anticipo").porDefecto(n("0"));
    dinero(contrato, "Valor_Tope").porDefecto(n("0"));
    contrato.texto(n("Objeto"), 7800)
        .texto(n("Observaciones"), 255)
        .texto(n("Forma_Pago"), 499)
        .numerico(n("Tipo_Red_Prestadora"), 1, 0)
        .numerico(n("Union_Temporal"), 1, 0)
        .texto(n("Cod_IPS_UT1"), 15)
        .numerico(n("Tipo_Red_UT1"), 1, 0)
        .texto(n("Cod_IPS_UT2"), 15)
        .numerico(n("Tipo_Red_UT2"), 1, 0)
        // Older databases carry it; nothing reads it.
        .numerico(n("Porc_Anti"), 5, 0)
        .porDefecto(n("0"))
        .clave({n("Num_Contrato")})
        .indice(n("IX_Contrato_Institucion"), {n("Cod_Institucion")});
    t << contrato;

    // Funding of a contract by source; written positionally in this order.
    Tabla financiacion = hijaDeContrato("Contrato_V_Financiacion");
    financiacion.entero(n("Cod_Tipo_Recurso"));
    dinero(financiacion, "Valor_Recurso");
    t << financiacion;

    t << hijaDeContrato("Clausula_Contrato").entero(n("Cod_Clausula")).texto(n("Tipo_Clausula"), 1);

    Tabla modificacion = hijaDeContrato("Modificacion_Contrato_IPS");
    modificacion.fecha(n("Fecha_Otrosi")).entero(n("Numero_Otrosi")).entero(n("Adicion_tiempo"));
    dinero(modificacion, "Adicion_Valor");
    modificacion.texto(n("Adicion_Otros"), 255);
    t << modificacion;

    // Execution reports of a contract, filled from outside the program.
    Tabla movimiento = hijaDeContrato("Movimiento_Contrato_IPS");
    movimiento.entero(n("Mes_Movimiento"));
    for (const char *c : {"Valor_Facturado", "Total_Descuento", "Valor_Aval", "R_Subfacturacion", "Valor_Glosas"})
        dinero(movimiento, c);
    movimiento.numerico(n("Porcentaje_Glosas"), 9, 2);
    dinero(movimiento, "R_Respuesta_Glosas");
    dinero(movimiento, "Valor_Amortizacion");
    movimiento.numerico(n("Porcentaje_Amortizacion"), 9, 2);
    dinero(movimiento, "PAGOS_MES");
    movimiento.fecha(n("Fecha_Pago"));
    dinero(movimiento, "Valor_Ejecucion");
    movimiento.numerico(n("Porcentaje_Ejecucion"), 9, 2);
    t << movimiento;

    Tabla movFinanciacion = hijaDeContrato("Movimiento_Financiacion_IPS");
    movFinanciacion.entero(n("Mes_Movimiento")).entero(n("Cod_Tipo_Recurso"));
    dinero(movFinanciacion, "Valor_Recurso");
    t << movFinanciacion;

    // Invoice packages filed against a contract, filled from outside the program.
    Tabla paquete = hijaDeContrato("Contrato_V_Paquete");
    paquete.enteroLargo(n("Num_Paquete")).fecha(n("Periodo")).fecha(n("Fecha_Radicacion"));
    dinero(paquete, "Valor_Paquete");
    paquete.texto(n("Cod_IPS"), 12);
    t << paquete;

    // Catalogues an office keeps.
    t << Tabla(n("Tipo_Recurso_Vinculado"))
             .entero(n("Cod_Tipo_Recurso"), true)
             .texto(n("Nombre_Recurso"), 120)
             .texto(n("Marca"), 1)
             .clave({n("Cod_Tipo_Recurso")});
    t << Tabla(n("Clausula"))
             .entero(n("Cod_Clausula"), true)
             .texto(n("Nombre_Clausula"), 255)
             .texto(n("Tipo_Clausula"), 1, true)
             .clave({n("Cod_Clausula"), n("Tipo_Clausula")});
    t << Tabla(n("CM_Objeto_Contrato"))
             .entero(n("Cod_Objeto"), true)
             .entero(n("Tipo_Contrato"))
             .entero(n("Tipo_descripcion"))
             .texto(n("Definicion"), 7800)
             .clave({n("Cod_Objeto")});

    // Auditors: one row per code and type (0 internal, 1 external).
    t << Tabla(n("Interventor"))
             .entero(n("Cod_Interventor"), true)
             .entero(n("Tipo_Interventor"), true)
             .texto(n("Nombre_Interventor"), 50)
             .texto(n("Cod_Usuario"), 8)
             .clave({n("Cod_Interventor"), n("Tipo_Interventor")});

    // Procedures a contract covers, with the agreed value and the discount
    // as a fraction of 1.
    Tabla portafolio = hijaDeContrato("Portafolio_Servicios_V");
    portafolio.texto(n("Cod_Servicio"), 4)
        .texto(n("Cod_Cups"), 10)
        .texto(n("Nombre_Servicio"), 255)
        .texto(n("Tipo_Tarifa"), 2);
    dinero(portafolio, "Valor_Tarifa");
    portafolio.numerico(n("Descuento"), 9, 6);
    t << portafolio;
    return t;
}

void agregarTarifasCatalogos(const ContextoMigracion &ctx)
{
    // The tariff of each procedure catalogue the portfolio prices from; an
    // office fills them from its tariff manuals.
    const char *pares[][2] = {{"Cups", "Valor_Cups"}, {"Soat", "Valor_Soat"}, {"TarifaISS", "Valor_ISS"}};
    for (const auto &p : pares)
        ctx.agregarColumna(n(p[0]), Columna{n(p[1]), TipoColumna::Numerico, 18, 2});
}

Semilla semillaTiposRecurso()
{
    return Semilla{n("tipos_recurso_vinculado.csv"),
                   n("Tipo_Recurso_Vinculado"),
                   {{n("Cod_Tipo_Recurso"), n("codigo")}, {n("Nombre_Recurso"), n("nombre")}},
                   {}};
}

} // namespace norvane::esquema
