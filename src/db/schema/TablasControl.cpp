#include "db/schema/Esquema.h"
#include "db/schema/Nombres.h"

namespace norvane::esquema {

namespace {

// Document, place, names, age in days, sex, zone and RIPS type of a person,
// the head of the linked-users tables.
Tabla persona(const char *nombre)
{
    Tabla t(n(nombre));
    t.texto(n("TIPO_DOC"), 3)
        .texto(n("NUM_DOC"), 20)
        .texto(n("MUNICIPIO"), 5)
        .texto(n("PRIMER_NOMBRE"), 30)
        .texto(n("SEGUNDO_NOMBRE"), 30)
        .texto(n("PRIMER_APELLIDO"), 30)
        .texto(n("SEGUNDO_APELLIDO"), 30)
        .numerico(n("EDAD"), 10, 0)
        .texto(n("SEXO"), 1)
        .texto(n("ZONA"), 1)
        .texto(n("TIPO_RIPS"), 1);
    return t;
}

Tabla facturas(const char *nombre)
{
    Tabla t(n(nombre));
    t.texto(n("TIPO_DOC"), 3)
        .texto(n("NUM_DOC"), 20)
        .texto(n("NUM_FAC"), 20)
        .fecha(n("FECHA_FAC"))
        .texto(n("IPS"), 15);
    return t;
}

} // namespace

QList<Tabla> tablasControl()
{
    QList<Tabla> t;
    // The identification of linked users: shared by every workstation and
    // kept between runs; the control reports read them.
    t << persona("RIPS_USUARIOS_VINCULADOS")
             .entero(n("NIVEL_SISBEN"))
             .indice(n("IX_Rips_Usuarios_Vinculados_Doc"), {n("NUM_DOC"), n("TIPO_DOC")});
    t << persona("RIPS_TEMP").entero(n("NIVEL_SISBEN"));
    t << persona("RIPS_USUARIOS_SGSS")
             .texto(n("EAS"), 10)
             .texto(n("USUARIO"), 1)
             .fecha(n("FECHA_AFILIACION"))
             .indice(n("IX_Rips_Usuarios_SGSS_Doc"), {n("NUM_DOC"), n("TIPO_DOC")});
    t << facturas("RIPS_USUARIOS_FACTURAS").indice(n("IX_Rips_Usuarios_Facturas_Doc"), {n("NUM_DOC"), n("TIPO_DOC")});
    t << facturas("RIPS_TEMP_FACTURAS");
    // Beneficiaries of the contributory regime (outside data, read only).
    t << Tabla(n("Contributivo_Beneficiario"))
             .texto(n("Tipo_Documento"), 3)
             .texto(n("Num_Documento"), 20)
             .texto(n("Num_Documento_Cotiz"), 20)
             .texto(n("Primer_Apellido"), 30)
             .texto(n("Segundo_Apellido"), 30)
             .texto(n("Primer_Nombre"), 30)
             .texto(n("Segundo_Nombre"), 30)
             .fecha(n("Fecha_Nac"))
             .texto(n("Cod_Municipio"), 5)
             .fecha(n("Fecha_Afiliacion_EPS"))
             .indice(n("IX_Contributivo_Beneficiario_Doc"), {n("Num_Documento")})
             .indice(n("IX_Contributivo_Beneficiario_Cotiz"), {n("Num_Documento_Cotiz")});
    // The billing consolidation, one row per operator, institution and month.
    t << Tabla(n("Rpt_Servicios_Facturados"))
             .texto(n("Cod_IPS"), 15)
             .numerico(n("Valor_Factura"), 20, 2)
             .enteroLargo(n("Num_Usuarios"))
             .entero(n("Mes"))
             .entero(n("Ano"))
             .texto(n("Cod_Usuario"), 8)
             .enteroLargo(n("Num_Facturas"))
             .indice(n("IX_Rpt_Servicios_Facturados_Usuario"), {n("Cod_Usuario")});
    return t;
}

} // namespace norvane::esquema
