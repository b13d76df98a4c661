/*
 * Fills a test database with a small set of health-service records whose totals can be worked out
 * by hand, and supplies the context that statistics reports run against. SetUp inserts the
 * catalogue rows, the service rows and the remission and quality rows, then creates the report
 * control. contexto() needs that control, so it must be called after SetUp. The callbacks it
 * installs write to fixture members, which lets a test check what a report announced.
 */
#include "FixtureEstadistica.h"

#include "ReportesDePrueba.h"

#include <QDate>

namespace norvane::prueba {

namespace {

// Dates go through the connection's dialect, so the bound value has the form that the database
// under test expects. The arguments are year, month, day.
QVariant f(const Database &db, int a, int m, int d)
{
    return db.dialecto().valorFecha(QDate(a, m, d));
}

} // namespace

void PruebaEstadistica::SetUp()
{
    PruebaBD::SetUp();
    // A fatal failure or a skip inside the base SetUp only returns from that function, so it has
    // to be checked here before db() is used.
    if (HasFatalFailure() || IsSkipped())
        return;
    const Database &b = db();
    insertar("Regional (Cod_Regional, Descripcion_Regional)", {1, QStringLiteral("NORTE")});
    insertar("Regional (Cod_Regional, Descripcion_Regional)", {2, QStringLiteral("SUR")});
    insertar("Departamento (Cod_Departamento, Nombre_Departamento)", {QStringLiteral("05"), QStringLiteral("ANTIOQUIA")});
    // The two municipalities share department 05 but belong to different regionals. IPS1 therefore
    // resolves through 05001 to NORTE, and IPS2 through 05002 to SUR.
    insertar("Municipio (Cod_Municipio, Nombre_Municipio, Cod_Departamento, Num_Regional)",
             {QStringLiteral("05001"), QStringLiteral("MEDELLIN"), QStringLiteral("05"), 1});
    insertar("Municipio (Cod_Municipio, Nombre_Municipio, Cod_Departamento, Num_Regional)",
             {QStringLiteral("05002"), QStringLiteral("ABEJORRAL"), QStringLiteral("05"), 2});
    insertar("Institucion (Cod_Institucion, Nombre_Institucion, Cod_Municipio)",
             {QStringLiteral("IPS1"), QStringLiteral("HOSPITAL NORTE"), QStringLiteral("05001")});
    insertar("Institucion (Cod_Institucion, Nombre_Institucion, Cod_Municipio)",
             {QStringLiteral("IPS2"), QStringLiteral("CLINICA SUR"), QStringLiteral("05002")});
    // Gives users 1 and 3 type 1 and user 2 type 2, so a count by user type yields 2 and 1.
    for (const auto &[num, tipo] : {std::pair{"1", "1"}, std::pair{"2", "2"}, std::pair{"3", "1"}})
        insertar("Rips_Usuario (Remision, Tipo_Documento, Num_Documento, Tipo_Usuario)",
                 {QStringLiteral("R1"), QStringLiteral("CC"), QString::fromLatin1(num), QString::fromLatin1(tipo)});
    const char *consulta = "Rips_Consulta (Remision, Cod_IPS, Num_Factura, Tipo_Documento, Num_Documento, Fecha_Consulta)";
    insertar(consulta, {QStringLiteral("R1"), QStringLiteral("IPS1"), QStringLiteral("F1"), QStringLiteral("CC"),
                        QStringLiteral("1"), f(b, 2004, 3, 10)});
    // Document 9 has no row in Rips_Usuario, so an inner join with users drops this consultation
    // and leaves one of the two.
    insertar(consulta, {QStringLiteral("R1"), QStringLiteral("IPS1"), QStringLiteral("F1"), QStringLiteral("CC"),
                        QStringLiteral("9"), f(b, 2004, 3, 11)});
    insertar("Rips_Hospitalizacion (Remision, Cod_IPS, Num_Factura, Tipo_Documento, Num_Documento, Fecha_Ingreso)",
             {QStringLiteral("R1"), QStringLiteral("IPS1"), QStringLiteral("F7"), QStringLiteral("CC"), QStringLiteral("1"),
              f(b, 2004, 3, 12)});
    insertar("Rips_Urgencia (Remision, Cod_IPS, Num_Factura, Tipo_Documento, Num_Documento, Fecha_Ingreso)",
             {QStringLiteral("R1"), QStringLiteral("IPS2"), QStringLiteral("F8"), QStringLiteral("CC"), QStringLiteral("2"),
              f(b, 2004, 3, 12)});
    const char *proc = "Rips_Procedimiento (Remision, Cod_IPS, Num_Factura, Tipo_Documento, Num_Documento, Fecha_Procedimiento)";
    insertar(proc, {QStringLiteral("R1"), QStringLiteral("IPS1"), QStringLiteral("F1"), QStringLiteral("CC"),
                    QStringLiteral("3"), f(b, 2004, 3, 15)});
    // Falls in March 2005, a year after the other procedure but inside the context's period.
    // Grouping by month number alone would merge the two.
    insertar(proc, {QStringLiteral("R1"), QStringLiteral("IPS1"), QStringLiteral("F9"), QStringLiteral("CC"),
                    QStringLiteral("2"), f(b, 2005, 3, 5)});
    insertar("Rips_Recien_Nacido (Remision, Cod_IPS, Num_Factura, Tipo_Documento_Madre, Num_Documento_Madre, "
             "Fecha_Nacimiento)",
             {QStringLiteral("R1"), QStringLiteral("IPS2"), QStringLiteral("F8"), QStringLiteral("CC"), QStringLiteral("2"),
              f(b, 2004, 4, 1)});
    // The invoice date lies inside the period that starts on 2004-03-01, but the start date,
    // 2004-02-25, lies before it. The result depends on which column a query filters.
    insertar("Rips_Servicios_Facturados (Remision, Cod_IPS, Num_Factura, Fecha_Factura, Fecha_Inicio)",
             {QStringLiteral("R1"), QStringLiteral("IPS1"), QStringLiteral("F1"), f(b, 2004, 3, 20), f(b, 2004, 2, 25)});

    // Two remissions received in March 2004.
    const char *remision = "Rips_Remision (Remision, Cod_Remision, Cod_Ips, Fecha_Remision)";
    insertar(remision, {QStringLiteral("R1"), QStringLiteral("1"), QStringLiteral("IPS1"), f(b, 2004, 3, 2)});
    insertar(remision, {QStringLiteral("R2"), QStringLiteral("2"), QStringLiteral("IPS2"), f(b, 2004, 3, 20)});
    const char *archivo = "Rips_Remision_Archivos (Remision, Cod_Remision, Cod_Tabla, Archivo, Registros_Control, "
                          "Registros_Leidos, Registros_Buenos, Registros_Rechazados)";
    insertar(archivo, {QStringLiteral("R1"), QStringLiteral("1"), QStringLiteral("AC"), QStringLiteral("AC000001"), 10, 10, 8, 2});
    // Control count and records read differ here, 5 against 4, while in both AC files they agree.
    insertar(archivo, {QStringLiteral("R1"), QStringLiteral("1"), QStringLiteral("US"), QStringLiteral("US000001"), 5, 4, 4, 0});
    insertar(archivo, {QStringLiteral("R2"), QStringLiteral("2"), QStringLiteral("AC"), QStringLiteral("AC000002"), 6, 6, 6, 0});
    const char *calidad = "Rips_Calidad (Remision_Calidad, Cod_IPS, Cod_Tabla, Cod_Variable, Total_Validos, "
                          "Total_Invalidos, Total_Vacios)";
    insertar(calidad, {QStringLiteral("R1"), QStringLiteral("IPS1"), QStringLiteral("AC"), QStringLiteral("1"), 10, 0, 0});
    // Valid, invalid and empty add up to the records read from the same remission's AC file: 7 + 2
    // + 1 = 10 here, and 3 + 1 + 2 = 6 for R2. Keep both tables in step when changing either.
    insertar(calidad, {QStringLiteral("R1"), QStringLiteral("IPS1"), QStringLiteral("AC"), QStringLiteral("2"), 7, 2, 1});
    insertar(calidad, {QStringLiteral("R2"), QStringLiteral("IPS2"), QStringLiteral("AC"), QStringLiteral("2"), 3, 1, 2});

    control = prueba::ControlQueRecogeFallas(db(), base().carpeta(), fallas);
}

estadistica::ContextoEstadistica &PruebaEstadistica::contexto()
{
    // Built on the first call and reused afterwards, so changes a test makes to the context
    // persist across later calls.
    if (!ctx) {
        ctx.reset(new estadistica::ContextoEstadistica{db(), *control});
        ctx->TituloEntidad = QStringLiteral("SECRETARÍA DE SALUD DE PRUEBA");
        ctx->criterios.inicio = QDate(2004, 3, 1);
        ctx->criterios.fin = QDate(2005, 3, 31);
        // These texts are computed once from the dates above. A test that changes criterios
        // afterwards must also refresh them.
        ctx->TextoFechaInicial = estadistica::textoFecha(ctx->criterios.inicio);
        ctx->TextoFechaFinal = estadistica::textoFecha(ctx->criterios.fin);
        // Counts viewer requests instead of opening anything. The callbacks capture this, so the
        // context must not be used after the fixture is gone.
        ctx->mostrarVisor = [this](reporte::ControlReportes &) { ++visores; };
        ctx->estado = [this](const QString &t) { estados << t; };
        ctx->advertir = [this](const QString &t) { avisos << t; };
    }
    return *ctx;
}

} // namespace norvane::prueba
