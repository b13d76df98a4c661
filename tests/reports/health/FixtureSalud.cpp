/*
 * Fills an empty database with a small set of health records whose totals can be worked out by
 * hand, and prepares the context in which report procedures run. Two constant lists hold the
 * persons and their services; SetUp writes the catalogues first, then those lists, then rows of
 * another operator in the work tables. It ends by creating the report control and the context that
 * refers to it, so derived fixtures can add rows or change filters only after calling it. Persons
 * and services are tied by remission, document type and number, and an edit to one list must keep
 * those three in step with the other.
 */
#include "FixtureSalud.h"

#include "ReportesDePrueba.h"

#include "reports/health/TablasFrecuencia.h"

namespace norvane::prueba {

namespace {

// Decodes UTF-8 literals such as MEDELLÍN. The unnamed namespace keeps it local, so other test
// files can define their own s.
QString s(const char *t)
{
    return QString::fromUtf8(t);
}

} // namespace

const QList<UsuarioSalud> &PruebaSalud::usuariosSalud()
{
    // Built once and shared by the tests, hence const. Values follow the member order of
    // UsuarioSalud. The municipality is only the three digits after the department: "05" and "001"
    // stand for 05001. Age needs its unit: person 2 is 12 months old and person 4 is 5 days old.
    static const QList<UsuarioSalud> u{
        {s("R1"), s("CC"), s("1"), s("1"), 30, 1, s("F"), s("05"), s("001"), s("U")},
        {s("R1"), s("CC"), s("2"), s("6"), 12, 2, s("M"), s("05"), s("001"), s("R")},
        {s("R1"), s("CC"), s("3"), s("2"), 70, 1, s("M"), s("05"), s("002"), s("U")},
        {s("R1"), s("TI"), s("4"), s("4"), 5, 3, s("F"), s("05"), s("088"), s("R")},
        {s("R1"), s("CC"), s("5"), s("3"), 40, 1, s("M"), s("68"), s("001"), s("U")},
        // The first person again, in another remission and another municipality.
        {s("R2"), s("CC"), s("1"), s("1"), 31, 1, s("F"), s("05"), s("002"), s("U")},
        {s("R2"), s("CC"), s("6"), s("5"), 1, 1, s("F"), s("05"), s("088"), s("U")},
    };
    return u;
}

const QList<ServicioSalud> &PruebaSalud::serviciosSalud()
{
    // Values follow the member order, with the diagnosis before the two provider codes. Several
    // rows are edge cases: 1 January and 31 December 2024 are the first and last days of the
    // period, 10 January 2025 is past it, and Z999 is absent from the diagnosis catalogue. Totals
    // expected in tests depend on these rows, so adding one can change them.
    static const QList<ServicioSalud> v{
        {1, s("R1"), s("CC"), s("1"), s("A000"), s("EPS001"), s("050010000101"), QDate(2024, 3, 10)},
        {1, s("R1"), s("CC"), s("1"), s("J189"), s("EPS001"), s("050010000101"), QDate(2024, 5, 1)},
        {1, s("R1"), s("CC"), s("2"), s("J189"), QString(), s("050010000101"), QDate(2024, 6, 1)},
        {1, s("R1"), s("CC"), s("3"), s("A000"), s("EPS002"), s("050020000201"), QDate(2024, 7, 1)},
        {1, s("R1"), s("TI"), s("4"), s("E440"), s("0000000"), s("050020000201"), QDate(2024, 8, 1)},
        {1, s("R1"), s("CC"), s("5"), s("A000"), s("EPS001"), s("050010000101"), QDate(2024, 8, 2)},
        {1, s("R2"), s("CC"), s("1"), s("A000"), s("EPS001"), s("050010000101"), QDate(2024, 12, 31)},
        {1, s("R2"), s("CC"), s("1"), s("A000"), s("EPS001"), s("050010000101"), QDate(2025, 1, 10)},
        {1, s("R1"), s("CC"), s("3"), s("Z999"), s("EPS002"), s("050020000201"), QDate(2024, 9, 1)},
        {1, s("R2"), s("CC"), s("6"), s("J189"), s("EPS002"), s("050020000201"), QDate(2024, 1, 1)},
        {2, s("R1"), s("CC"), s("1"), s("J189"), s("0000000"), s("050010000101"), QDate(2024, 4, 1)},
        {2, s("R1"), s("CC"), s("2"), s("A000"), QString(), s("050010000101"), QDate(2024, 4, 2)},
        {2, s("R2"), s("CC"), s("6"), s("J189"), s("EPS002"), s("050020000201"), QDate(2024, 11, 5)},
        {3, s("R1"), s("CC"), s("3"), s("J189"), s("EPS002"), s("050020000201"), QDate(2024, 9, 9)},
        {3, s("R1"), s("TI"), s("4"), s("A000"), QString(), s("050020000201"), QDate(2024, 10, 9)},
    };
    return v;
}

void PruebaSalud::SetUp()
{
    // Comes first because the inserts below go through db().
    PruebaBD::SetUp();
    // Only the first element spells out its type; the braces after it are converted to that same
    // pair.
    for (auto [cod, nombre] : {std::pair{1, "NORTE"}, {2, "SUR"}})
        insertar("Regional (Cod_Regional, Descripcion_Regional)", {cod, s(nombre)});
    for (auto [cod, nombre] : {std::pair{"05", "ANTIOQUIA"}, {"68", "SANTANDER"}})
        insertar("Departamento (Cod_Departamento, Nombre_Departamento)", {s(cod), s(nombre)});
    // A null that still carries the integer type, bound as NULL for Bucaramanga, the municipality
    // without a regional.
    const QVariant sinRegional(QMetaType(QMetaType::Int));
    for (auto [cod, nombre, regional] : {std::tuple{"05001", "MEDELLÍN", QVariant(1)},
                                         {"05002", "ABEJORRAL", QVariant(1)},
                                         {"05088", "BELLO", QVariant(2)},
                                         {"68001", "BUCARAMANGA", sinRegional}})
        insertar("Municipio (Cod_Municipio, Nombre_Municipio, Cod_Departamento, Num_Regional)",
                 {s(cod), s(nombre), s(cod).left(2), regional});
    // The 21-group and 298-group codes are stored in the columns Grupo17 and Grupo183. J189
    // carries 10 and 169, which are the respiratory and Neumonia rows of the two group tables
    // filled next.
    for (auto [cod, nombre, g21, g298] :
         {std::tuple{"A000", "COLERA DEBIDO A VIBRIO CHOLERAE 01, BIOTIPO CHOLERAE", 1, 1},
          {"J189", "NEUMONIA, NO ESPECIFICADA", 10, 169},
          {"E440", "DESNUTRICION PROTEICOCALORICA MODERADA", 4, 104}})
        insertar("Diagnostico (Cod_Dx, Nombre_Dx, Nombre125_Dx, Grupo17, Grupo183)",
                 {s(cod), s(nombre), s(nombre), g21, g298});
    for (auto [cod, nombre] : {std::pair{1, "Ciertas enfermedades infecciosas y parasitarias"},
                               {4, "Enfermedades endocrinas, nutricionales y metabolicas"},
                               {10, "Enfermedades del sistema respiratorio"}})
        insertar("Dx21Grupos (Cod21gg, Descripcion)", {cod, s(nombre)});
    for (auto [cod, nombre] : {std::pair{1, "Colera"}, {104, "Desnutricion"}, {169, "Neumonia"}})
        insertar("Dx298Grupos (Cod298, Descripcion)", {cod, s(nombre)});
    insertar("Institucion (Cod_Institucion, Nombre_Institucion, Cod_Municipio, Estado, Cod_Institucion_Ant)",
             {s("050010000101"), s("IPS NORTE"), s("05001"), s("AC"), s("0500100001")});
    // IPS SUR has no former code, so a lookup by former code can find only IPS NORTE among these
    // two.
    insertar("Institucion (Cod_Institucion, Nombre_Institucion, Cod_Municipio, Estado, Cod_Institucion_Ant)",
             {s("050020000201"), s("IPS SUR"), s("05002"), s("AC"), QVariant(QMetaType(QMetaType::QString))});

    for (const UsuarioSalud &u : usuariosSalud())
        insertar("Rips_Usuario (Remision, Origen_Rips, Tipo_Documento, Num_Documento, Tipo_Usuario, Edad, Tipo_Edad, "
                 "Sexo, Cod_Departamento, Cod_Municipio, Zona)",
                 {u.remision, s("I"), u.tipo, u.numero, u.tipoUsuario, u.edad, u.tipoEdad, u.sexo, u.departamento,
                  u.municipio, u.zona});
    const Dialect &d = db().dialecto();
    const QVariant nulo(QMetaType(QMetaType::QString));
    for (const ServicioSalud &v : serviciosSalud()) {
        // The column order of the three inserts below, not that of the struct: the diagnosis moves
        // to the end. A service without Cod_EAS is stored as NULL, which stays distinct from the
        // code 0000000.
        const QVariantList valores{v.remision, v.tipo, v.numero, v.eas.isEmpty() ? nulo : QVariant(v.eas), v.ips,
                                   d.valorFecha(v.fecha), v.dx};
        // The column lists differ only in the table, date and diagnosis names, so one value list
        // serves all three. Anything other than 1 or 2 is stored as a hospitalisation.
        if (v.servicio == 1)
            insertar("Rips_Consulta (Remision, Tipo_Documento, Num_Documento, Cod_EAS, Cod_IPS, Fecha_Consulta, "
                     "Cod_Dx_Principal)",
                     valores);
        else if (v.servicio == 2)
            insertar("Rips_Urgencia (Remision, Tipo_Documento, Num_Documento, Cod_EAS, Cod_IPS, Fecha_Ingreso, "
                     "Cod_Dx_Salida)",
                     valores);
        else
            insertar("Rips_Hospitalizacion (Remision, Tipo_Documento, Num_Documento, Cod_EAS, Cod_IPS, Fecha_Ingreso, "
                     "Cod_Dx_Ppal_In)",
                     valores);
    }

    // Rows of another operator that no statement of ours may touch.
    for (int caso = 1; caso <= 4; ++caso) {
        // The numbers 1 to 4 are cast to the enumeration, so this loop must follow any change in
        // its values.
        const auto t = salud::TablaFrecuencia(caso);
        const QString tabla = salud::nombreTabla(t);
        // Tables by age range take one more column, so the column name and its value 1 are added
        // together or both left out; otherwise the two lists would not match.
        const QString rango = salud::porRango(t) ? QStringLiteral("Rango_Edad, ") : QString();
        const QString valorRango = salud::porRango(t) ? QStringLiteral("1, ") : QString();
        // Two rows per table, one with a null Cod_EAS and one with 0000000, eight in all. A
        // statement that forgets to filter by Usuario would change or count them, and the total of
        // 7 would show up in its result.
        for (const QVariant &eas : {nulo, QVariant(s("0000000"))})
            db().ejecutar(QStringLiteral("INSERT INTO ") + tabla + QStringLiteral(" (Cod_Municipio, Cod_EAS, ") + rango
                              + QStringLiteral("Cod_Dx_Principal, Descripcion, Total, Usuario) VALUES ('05001', ?, ")
                              + valorRango + QStringLiteral("'A000', 'ajena', 7, ?)"),
                          {eas, kOtroOperador});
    }

    // Created before the context, which dereferences this pointer. Failures of the control are
    // gathered in fallas for the tests to check.
    control = prueba::ControlQueRecogeFallas(db(), base().carpeta(), fallas);
    // The context works on the fixture's own mensajes and rangos, so a test can change the ranges
    // after SetUp and the next report uses them. It is declared after control and is therefore
    // destroyed before it.
    m_contexto.reset(new salud::ContextoReporteSalud{db(), kOperador, *control, mensajes, rangos});
    m_contexto->form.FechaInicioReporte = QDate(2024, 1, 1);
    m_contexto->form.FechaFinReporte = QDate(2024, 12, 31);
    m_contexto->form.TituloEntidad = s("SECRETARÍA DE SALUD DE PRUEBA");
    // Counts the call instead of opening a window, so a test can tell whether a report got as far
    // as being shown.
    m_contexto->mostrarVisor = [this](reporte::ControlReportes &) { ++visores; };
}

} // namespace norvane::prueba
