/*
 * Extends the base health database with the rows that indicator reports read, and gives tests a
 * way to read back the text a report drew. SetUp lets the base fixture build its persons, services
 * and context, then completes the stored services through UPDATE statements and inserts rows of
 * its own. Those UPDATEs find their rows by document number, and mostly by remission or date too,
 * repeating values from the base lists; a key changed there would leave an UPDATE matching no row.
 * textos works on a slot whose report a test has already run.
 */
#include "FixtureIndicadores.h"

#include "ComunReporte.h"
#include "reporting/DocumentoReporte.h"

#include <QTemporaryDir>

namespace norvane::prueba {

namespace {

QString s(const char *t)
{
    return QString::fromUtf8(t);
}

} // namespace

void PruebaIndicadores::SetUp()
{
    // Must come first: the UPDATEs below need its rows, and contexto() dereferences a pointer that
    // is set only at its end.
    PruebaSalud::SetUp();
    const Dialect &d = db().dialecto();
    // The base inserts its services without Origen_Rips, while its person rows carry 'I'; this
    // gives both sides the same origin, as the inserts below do. A table name cannot be a bound
    // parameter, hence the %1.
    for (const char *t : {"Rips_Consulta", "Rips_Urgencia", "Rips_Hospitalizacion"})
        db().ejecutar(QStringLiteral("UPDATE %1 SET Origen_Rips = 'I'").arg(QString::fromLatin1(t)));
    insertar("Institucion (Cod_Institucion, Nombre_Institucion, Cod_Municipio, Estado)",
             {kIps3, s("IPS BELLO"), s("05088"), s("AC")});

    // Diagnosis types of the stored consultations, by person and date.
    const QList<std::tuple<const char *, const char *, QDate, int>> tipos{
        {"R1", "1", QDate(2024, 3, 10), 2}, {"R1", "1", QDate(2024, 5, 1), 3},  {"R1", "2", QDate(2024, 6, 1), 1},
        {"R1", "3", QDate(2024, 7, 1), 2},  {"R1", "4", QDate(2024, 8, 1), 3},  {"R1", "5", QDate(2024, 8, 2), 2},
        {"R2", "1", QDate(2024, 12, 31), 2}, {"R2", "1", QDate(2025, 1, 10), 2}, {"R1", "3", QDate(2024, 9, 1), 1},
        {"R2", "6", QDate(2024, 1, 1), 2}};
    // The ten entries cover the ten base consultations: six of type 2, two of type 3 and two of
    // type 1. Tipo_Documento can stay out of the condition because no number is shared by two
    // document types.
    for (const auto &[rem, num, fecha, tipo] : tipos)
        db().ejecutar(QStringLiteral("UPDATE Rips_Consulta SET Tipo_Dx_Principal = ? WHERE Remision = ? AND Num_Documento = ? "
                                     "AND Fecha_Consulta = ?"),
                      {tipo, s(rem), s(num), d.valorFecha(fecha)});
    // The same group on another date, and a case in Bello.
    const QString consulta = QStringLiteral(
        "Rips_Consulta (Remision, Origen_Rips, Tipo_Documento, Num_Documento, Cod_EAS, Cod_IPS, Fecha_Consulta, "
        "Cod_Dx_Principal, Tipo_Dx_Principal)");
    // Person 5 already has an A000 consultation at kIps1 on 2 August, so this repeats person,
    // diagnosis and institution on a new date. The temporary from toUtf8() lives until the
    // statement ends, which keeps the pointer valid during the call.
    insertar(consulta.toUtf8().constData(),
             {s("R1"), s("I"), s("CC"), s("5"), s("EPS001"), kIps1, d.valorFecha(QDate(2024, 10, 2)), s("A000"), 2});
    insertar(consulta.toUtf8().constData(),
             {s("R2"), s("I"), s("CC"), s("6"), s("EPS002"), kIps3, d.valorFecha(QDate(2024, 11, 20)), s("J189"), 2});

    // Procedures: two 'P' among eleven, and births of groups 5, 6 and 7.
    for (auto [cod, tipo] : {std::pair{"890201", "P"}, {"890301", "C"}})
        insertar("Tipo_CupsRips (Cod_Cups, Tipo_Parametro)", {s(cod), s(tipo)});
    for (auto [cod, grupo] : {std::pair{"735100", "5"}, {"740001", "6"}, {"735910", "7"}})
        insertar("Tipo_DxRips (Cod_Dx, Tipo_Grupo)", {s(cod), s(grupo)});
    // The eleven are those of 2024: four at kIps1, six at kIps2 and one at kIps3. The twelfth, a
    // 'P' of 1 February 2025, falls outside the context's period. Births of 2024 are one of group
    // 5, two of group 6 and two of group 7.
    const QList<std::tuple<const char *, const char *, QString, const char *, QDate>> procedimientos{
        {"R1", "1", kIps1, "890201", QDate(2024, 3, 1)}, {"R1", "1", kIps1, "890301", QDate(2024, 3, 2)},
        {"R1", "3", kIps2, "890201", QDate(2024, 4, 1)}, {"R1", "3", kIps2, "890301", QDate(2024, 4, 2)},
        {"R1", "3", kIps2, "890301", QDate(2024, 4, 3)}, {"R2", "6", kIps1, "735910", QDate(2024, 5, 1)},
        {"R1", "1", kIps1, "735100", QDate(2024, 5, 2)}, {"R2", "1", kIps2, "735910", QDate(2024, 6, 1)},
        {"R2", "1", kIps2, "740001", QDate(2024, 6, 2)}, {"R1", "4", kIps2, "740001", QDate(2024, 6, 3)},
        {"R1", "2", kIps3, "890301", QDate(2024, 7, 7)}, {"R1", "1", kIps1, "890201", QDate(2025, 2, 1)}};
    // Person 4 is the only one stored with TI, so the document type is derived from the number to
    // match the person's row.
    for (const auto &[rem, num, ips, cod, fecha] : procedimientos)
        insertar("Rips_Procedimiento (Remision, Origen_Rips, Tipo_Documento, Num_Documento, Cod_IPS, Fecha_Procedimiento, "
                 "Cod_Procedimiento)",
                 {s(rem), s("I"), s(num) == s("4") ? s("TI") : s("CC"), s(num), ips, d.valorFecha(fecha), s(cod)});

    // Exits and discharges: two in Medellín, two in Abejorral, one in Bello
    // (an institution whose one consultation is elsewhere in the year).
    const QList<std::tuple<const char *, const char *, QDate>> salidas{
        {"R1", "1", QDate(2024, 4, 1)}, {"R1", "2", QDate(2024, 4, 3)}, {"R2", "6", QDate(2025, 1, 2)}};
    // Each of these persons has one emergency row per remission, so no admission date is needed.
    // Person 6 enters on 5 November 2024 and leaves on 2 January 2025: inside the period by
    // admission, outside it by exit.
    for (const auto &[rem, num, fecha] : salidas)
        db().ejecutar(QStringLiteral("UPDATE Rips_Urgencia SET Fecha_Salida_Obs = ? WHERE Remision = ? AND Num_Documento = ?"),
                      {d.valorFecha(fecha), s(rem), s(num)});
    // The number alone is enough, since persons 3 and 4 have one hospitalisation each. Person 3
    // enters on 9 September and leaves on the 15th, six days later.
    db().ejecutar(QStringLiteral("UPDATE Rips_Hospitalizacion SET Fecha_Egreso = ? WHERE Num_Documento = '3'"),
                  {d.valorFecha(QDate(2024, 9, 15))});
    db().ejecutar(QStringLiteral("UPDATE Rips_Hospitalizacion SET Fecha_Egreso = ? WHERE Num_Documento = '4'"),
                  {d.valorFecha(QDate(2024, 10, 15))});
    insertar("Rips_Hospitalizacion (Remision, Origen_Rips, Tipo_Documento, Num_Documento, Cod_IPS, Fecha_Ingreso, "
             "Fecha_Egreso, Cod_Dx_Ppal_In)",
             {s("R1"), s("I"), s("CC"), s("2"), kIps3, d.valorFecha(QDate(2024, 7, 1)), d.valorFecha(QDate(2024, 7, 5)),
              s("J189")});

    // Population: men and women, urban and rural.
    const QList<std::tuple<const char *, int, int>> poblacion{{"05001", 2024, 1000}, {"05001", 2025, 2000},
                                                              {"05002", 2024, 500},  {"05002", 2025, 600},
                                                              {"05088", 2024, 300},  {"68001", 2024, 10000},
                                                              {"68001", 2025, 10000}};
    // A total of 1000 becomes 400 urban and 100 rural for each sex. The totals are multiples of
    // 10, so the integer divisions lose nothing and the four columns add up to the total.
    for (const auto &[mun, ano, total] : poblacion)
        insertar("PoblacionDANE (Cod_Municipio, Ano, Hombre_Urbana, Hombre_Rural, Mujer_Urbana, Mujer_Rural)",
                 {s(mun), ano, total * 4 / 10, total / 10, total * 4 / 10, total / 10});

    // Indicator rows of another operator, with totals of their own.
    for (int codigo : {1, 2})
        insertar("Rpt_Rips_Indicadores (Cod_Reporte, Cod_Usuario, Cod_Municipio, Numerador, Poblacion, Cod_Dx, TotalReg, "
                 "TotalDepto, Cod_IPS)",
                 {codigo, kOtroOperador, s("05001"), 9, 77, s("A000"), 77, 77, kIps1});
    contexto().municipioUso = QStringLiteral("05001");
}

// The slot must already hold a report. The PDF goes to a temporary directory that is deleted on
// return, so guardarSalida has to run before that.
QStringList PruebaIndicadores::textos(int ranura, const QString &pdf)
{
    const reporte::DocumentoReporte &doc = control->reporte(ranura).documento();
    QTemporaryDir dir;
    const QString ruta = dir.filePath(pdf);
    // EXPECT rather than ASSERT: a fatal assertion returns without a value, which does not compile
    // in a function that returns a list. A failed export is recorded and the texts are still
    // collected.
    EXPECT_TRUE(doc.exportarPdf(ruta));
    guardarSalida(ruta, pdf);
    QStringList t;
    for (int i = 0; i < doc.paginas(); ++i)
        t += doc.textosPagina(i);
    return t;
}

} // namespace norvane::prueba
