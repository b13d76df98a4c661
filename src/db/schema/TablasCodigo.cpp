#include "db/schema/Esquema.h"

namespace norvane::esquema {

namespace {

const QString kCodigo = QStringLiteral("codigo");
const QString kNombre = QStringLiteral("nombre");

// A two-column code table: code (key) and name.
Tabla tablaSimple(const QString &tabla, const QString &codigo, int largo, const QString &nombre,
                  int largoNombre = 100)
{
    return Tabla(tabla).texto(codigo, largo, true).texto(nombre, largoNombre).clave({codigo});
}

Semilla semillaSimple(const QString &archivo, const QString &tabla, const QString &codigo,
                      const QString &nombre)
{
    return Semilla{archivo, tabla, {{codigo, kCodigo}, {nombre, kNombre}}, {}};
}

} // namespace

QList<Tabla> tablasCodigo()
{
    QList<Tabla> t;
    t << Tabla(QStringLiteral("Municipio"))
             .texto(QStringLiteral("Cod_Municipio"), 5, true)
             .texto(QStringLiteral("Nombre_Municipio"), 60)
             .texto(QStringLiteral("Cod_Departamento"), 2)
             .clave({QStringLiteral("Cod_Municipio")});
    t << tablaSimple(QStringLiteral("Tipo_Documento"), QStringLiteral("Cod_Tipo_Documento"), 2,
                     QStringLiteral("Nombre_Tipo_Documento"));
    t << tablaSimple(QStringLiteral("Tipo_Causa_Externa"), QStringLiteral("Cod_Causa_Externa"), 2,
                     QStringLiteral("Nombre_Causa_Externa"));
    // Holds the purposes of a consultation: the purpose check asks this set.
    t << tablaSimple(QStringLiteral("Tipo_Consulta"), QStringLiteral("Cod_Consulta"), 2,
                     QStringLiteral("Nombre_Consulta"));
    // The same code may come from two lists; readers ask with DISTINCT.
    t << Tabla(QStringLiteral("Administradoras_Salud"))
             .texto(QStringLiteral("Cod_EAS"), 10, true)
             .texto(QStringLiteral("Nombre_EAS"), 200)
             .indice(QStringLiteral("IX_Administradoras_Salud_Cod"), {QStringLiteral("Cod_EAS")});

    // Diagnoses. NULL in a limit or in Sexo means the diagnosis has no such
    // limit: the shipped lists carry none, and a validator must let the
    // diagnosis pass that rule rather than fail on the missing value.
    // Units of Tipo_Edad_*: 1 hours, 2 days, 3 months, 4 years. Sexo: 0 male
    // only, 1 female only, anything else either.
    t << Tabla(QStringLiteral("Diagnostico"))
             .texto(QStringLiteral("Cod_Dx"), 6, true)
             .texto(QStringLiteral("Nombre_Dx"), 255)
             .entero(QStringLiteral("Tipo_Edad_Inicial"))
             .real(QStringLiteral("Edad_Inicial"))
             .entero(QStringLiteral("Tipo_Edad_Final"))
             .real(QStringLiteral("Edad_Final"))
             .entero(QStringLiteral("Sexo"))
             .clave({QStringLiteral("Cod_Dx")});
    // Older coding; limits in years, NULL meaning no limit as above.
    t << Tabla(QStringLiteral("DiagnosticoCIE9"))
             .texto(QStringLiteral("Cod_Dx"), 6, true)
             .texto(QStringLiteral("Nombre_Dx"), 255)
             .real(QStringLiteral("Edad_Inicial"))
             .real(QStringLiteral("Edad_Final"))
             .entero(QStringLiteral("Sexo"))
             .clave({QStringLiteral("Cod_Dx")});

    // Procedure codes. A NULL section never refuses the form of a surgical act.
    t << Tabla(QStringLiteral("Cups"))
             .texto(QStringLiteral("Cod_Cups"), 8, true)
             .texto(QStringLiteral("Nombre_Cups"), 255)
             .texto(QStringLiteral("Cod_seccion"), 2)
             .clave({QStringLiteral("Cod_Cups")});
    // Tariff manuals: codes kept as their integer digits ("345").
    t << tablaSimple(QStringLiteral("Soat"), QStringLiteral("Cod_Soat"), 10, QStringLiteral("Nombre_Coat"),
                     255);
    t << tablaSimple(QStringLiteral("Mapipos"), QStringLiteral("Cod_Mapipos"), 10,
                     QStringLiteral("Nombre_Mapipos"), 255);
    t << tablaSimple(QStringLiteral("TarifaISS"), QStringLiteral("Cod_Iss"), 10, QStringLiteral("Nombre_ISS"),
                     255);

    t << tablaSimple(QStringLiteral("Medicamento"), QStringLiteral("Cod_Medicamento"), 20,
                     QStringLiteral("Nombre_Medicamento"), 255);
    // Older medicine codes and the code that replaces each.
    t << Tabla(QStringLiteral("Medicamento1830"))
             .texto(QStringLiteral("Cod_Medicamento"), 20, true)
             .texto(QStringLiteral("Cod_Medicamento228"), 20)
             .clave({QStringLiteral("Cod_Medicamento")});
    return t;
}

QList<Semilla> semillasCodigo()
{
    QList<Semilla> s;
    s << Semilla{QStringLiteral("municipios.csv"),
                 QStringLiteral("Municipio"),
                 {{QStringLiteral("Cod_Municipio"), QStringLiteral("cod_municipio")},
                  {QStringLiteral("Nombre_Municipio"), QStringLiteral("nombre_municipio")},
                  {QStringLiteral("Cod_Departamento"), QStringLiteral("cod_departamento")}},
                 {}};
    s << semillaSimple(QStringLiteral("tipos_documento.csv"), QStringLiteral("Tipo_Documento"),
                       QStringLiteral("Cod_Tipo_Documento"), QStringLiteral("Nombre_Tipo_Documento"));
    s << semillaSimple(QStringLiteral("causas_externas.csv"), QStringLiteral("Tipo_Causa_Externa"),
                       QStringLiteral("Cod_Causa_Externa"), QStringLiteral("Nombre_Causa_Externa"));
    s << semillaSimple(QStringLiteral("finalidades_consulta.csv"), QStringLiteral("Tipo_Consulta"),
                       QStringLiteral("Cod_Consulta"), QStringLiteral("Nombre_Consulta"));
    s << semillaSimple(QStringLiteral("eapb.csv"), QStringLiteral("Administradoras_Salud"),
                       QStringLiteral("Cod_EAS"), QStringLiteral("Nombre_EAS"));
    s << semillaSimple(QStringLiteral("eapb_complemento.csv"), QStringLiteral("Administradoras_Salud"),
                       QStringLiteral("Cod_EAS"), QStringLiteral("Nombre_EAS"));

    // The upper-case SISPRO text is what searches by name expect; the few
    // codes without it take the PAHO text.
    s << Semilla{QStringLiteral("cie10.csv"),
                 QStringLiteral("Diagnostico"),
                 {{QStringLiteral("Cod_Dx"), kCodigo},
                  {QStringLiteral("Nombre_Dx"), QStringLiteral("descripcion_sispro")}},
                 [](QStringList &valores, const QStringList &fila, const QHash<QString, int> &columnas) {
                     if (valores[1].isEmpty())
                         valores[1] = fila.value(columnas.value(QStringLiteral("descripcion"), -1)).trimmed();
                     return true;
                 }};
    // RIPS diagnosis fields hold at most four characters.
    s << Semilla{QStringLiteral("cie9.csv"),
                 QStringLiteral("DiagnosticoCIE9"),
                 {{QStringLiteral("Cod_Dx"), kCodigo},
                  {QStringLiteral("Nombre_Dx"), QStringLiteral("descripcion_en")}},
                 [](QStringList &valores, const QStringList &, const QHash<QString, int> &) {
                     return valores[0].size() <= 4;
                 }};
    s << Semilla{QStringLiteral("cups.csv"),
                 QStringLiteral("Cups"),
                 {{QStringLiteral("Cod_Cups"), kCodigo},
                  {QStringLiteral("Nombre_Cups"), QStringLiteral("descripcion")}},
                 {}};
    return s;
}

} // namespace norvane::esquema
