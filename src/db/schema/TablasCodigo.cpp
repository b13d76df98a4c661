#include "db/schema/Esquema.h"

#include <algorithm>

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

// Names longer than the table's 255 characters are cut.
constexpr int kLargoNombre = 255;

bool cortarNombre(QStringList &valores, const QStringList &, const QHash<QString, int> &)
{
    valores[1].truncate(kLargoNombre);
    return true;
}

// The tariff manuals are sought by a code's integer digits ("0345" as
// "345"): all-digit codes lose their leading zeros; codes with letters stay
// as written (no numeric code can reach them, the names still show).
bool formaTarifa(QStringList &valores, const QStringList &fila, const QHash<QString, int> &columnas)
{
    QString &codigo = valores[0];
    if (!codigo.isEmpty() && std::all_of(codigo.cbegin(), codigo.cend(), [](QChar c) { return c.isDigit(); })) {
        qsizetype i = 0;
        while (i < codigo.size() - 1 && codigo[i] == u'0')
            ++i;
        codigo.remove(0, i);
    }
    return cortarNombre(valores, fila, columnas);
}

// The diagnosis limits of the public list, in the units ValidaDiagnostico
// reads (1 hours, 2 days, 3 months, 4 years): a lower limit above 0 years;
// an upper limit below 999 years (999 is none), where 0 years means under
// one year and is kept as 364 days so that a baby of some months passes;
// sex M male only (0), F female only (1), A either (NULL).
bool limitesDiagnostico(QStringList &v, const QStringList &, const QHash<QString, int> &)
{
    enum { Codigo, TipoInicial, Inicial, TipoFinal, Final, Sexo };
    const int minima = v[Inicial].toInt();
    v[TipoInicial] = minima > 0 ? QStringLiteral("4") : QString();
    if (minima <= 0)
        v[Inicial].clear();
    bool hayMaxima = false;
    const int maxima = v[Final].toInt(&hayMaxima);
    if (!hayMaxima || maxima >= 999) {
        v[TipoFinal].clear();
        v[Final].clear();
    } else if (maxima == 0) {
        v[TipoFinal] = QStringLiteral("2");
        v[Final] = QStringLiteral("364");
    } else {
        v[TipoFinal] = QStringLiteral("4");
    }
    const QString sexo = v[Sexo].toUpper();
    v[Sexo] = sexo == u"M" ? QStringLiteral("0") : sexo == u"F" ? QStringLiteral("1") : QString();
    return true;
}

const Tabla &tablaCodigo(const QString &nombre)
{
    static const QList<Tabla> tablas = tablasCodigo();
    for (const Tabla &t : tablas)
        if (t.nombre() == nombre)
            return t;
    Q_ASSERT(false);
    return tablas.first();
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

void completarMedicamentos(const ContextoMigracion &ctx)
{
    // Every CUM code in the expediente-consecutivo form of the submissions.
    completarSemilla(ctx,
                     Semilla{QStringLiteral("cum.csv"),
                             QStringLiteral("Medicamento"),
                             {{QStringLiteral("Cod_Medicamento"), kCodigo},
                              {QStringLiteral("Nombre_Medicamento"), QStringLiteral("descripcion_comercial")}},
                             cortarNombre},
                     tablaCodigo(QStringLiteral("Medicamento")));
}

void completarTiposDocumento(const ContextoMigracion &ctx)
{
    // Identification types of later rules; an office's own row of the same
    // code stays as it is.
    completarSemilla(ctx,
                     semillaSimple(QStringLiteral("tipos_documento_posteriores.csv"), QStringLiteral("Tipo_Documento"),
                                   QStringLiteral("Cod_Tipo_Documento"), QStringLiteral("Nombre_Tipo_Documento")),
                     tablaCodigo(QStringLiteral("Tipo_Documento")));
}

void completarTablasReferencia(ContextoMigracion &ctx)
{
    const QString cod = QStringLiteral("codigo");
    const QString desc = QStringLiteral("descripcion");
    completarMedicamentos(ctx);
    // The CUPS editions together, with the section the surgical-act rule
    // reads.
    completarSemilla(ctx,
                     Semilla{QStringLiteral("cups_versiones.csv"),
                             QStringLiteral("Cups"),
                             {{QStringLiteral("Cod_Cups"), cod},
                              {QStringLiteral("Nombre_Cups"), desc},
                              {QStringLiteral("Cod_seccion"), QStringLiteral("seccion")}},
                             cortarNombre},
                     tablaCodigo(QStringLiteral("Cups")), {QStringLiteral("Cod_seccion")});
    completarSemilla(ctx,
                     Semilla{QStringLiteral("soat.csv"),
                             QStringLiteral("Soat"),
                             {{QStringLiteral("Cod_Soat"), cod}, {QStringLiteral("Nombre_Coat"), desc}},
                             formaTarifa},
                     tablaCodigo(QStringLiteral("Soat")));
    completarSemilla(ctx,
                     Semilla{QStringLiteral("iss2001.csv"),
                             QStringLiteral("TarifaISS"),
                             {{QStringLiteral("Cod_Iss"), cod}, {QStringLiteral("Nombre_ISS"), desc}},
                             formaTarifa},
                     tablaCodigo(QStringLiteral("TarifaISS")));
    const QStringList limites{QStringLiteral("Tipo_Edad_Inicial"), QStringLiteral("Edad_Inicial"),
                              QStringLiteral("Tipo_Edad_Final"), QStringLiteral("Edad_Final"), QStringLiteral("Sexo")};
    completarSemilla(ctx,
                     Semilla{QStringLiteral("cie10_limites.csv"),
                             QStringLiteral("Diagnostico"),
                             {{QStringLiteral("Cod_Dx"), cod},
                              {limites[0], QStringLiteral("=")},
                              {limites[1], QStringLiteral("edad_minima_anios")},
                              {limites[2], QStringLiteral("=")},
                              {limites[3], QStringLiteral("edad_maxima_anios")},
                              {limites[4], QStringLiteral("sexo")}},
                             limitesDiagnostico},
                     tablaCodigo(QStringLiteral("Diagnostico")), limites, false);
}

} // namespace norvane::esquema
