/*
 * Sets up the ground shared by the affiliation export tests: a database fixture whose methods
 * insert rows on both sides of the exports' filters, a temporary folder for the files written and
 * the path to the expected ones. A test that wants rows calls one data method first, then runs the
 * export with the environment and monitor held here and compares the result byte by byte. The
 * totals asserted by the tests follow from these rows, so a row added or changed here can shift
 * counts and expected files together.
 */
#pragma once

#include "BaseDePrueba.h"
#include "common/MonitorProceso.h"
#include "export/afiliacion/CargueExportacion.h"

#include <QDir>
#include <QTemporaryDir>

namespace norvane::afiliacion::fixtura {

// The source root comes from the environment, so it must be set before the tests run. If it is
// unset, Qt gives an empty string and the path starts at /tests, outside the source tree.
inline QString rutaEsperada(const char *nombre)
{
    return qEnvironmentVariable("NORVANE_SOURCE_DIR") + QStringLiteral("/tests/fixtures/afiliacion/") +
           QString::fromLatin1(nombre);
}

// The affiliation export's tables filled with the cases of its files: three
// affiliates with medicines and procedures under alarm in March 2006,
// indicator results of the second quarter of 2005, and three EPS with their
// contribution bases. Today is 5 March 2006, the entity 25000.
class PruebaExportacion : public norvane::prueba::PruebaBD
{
protected:
    bool revisaEstadisticas() const override { return true; }
    bool conSemillas() const override { return false; }

    // The two dates differ on purpose of the checks: a name holding 05032006 was built from the
    // last one. The code has five digits, so the names show it filled to 025000.
    EntornoExportacion entorno{QStringLiteral("25000"), QDate(2006, 3, 1), QDate(2006, 3, 5)};
    // Removed with its contents when the fixture object goes, and gtest builds a new one for each
    // test, so no file is left over for the next.
    QTemporaryDir carpeta;
    // One monitor serves several runs inside a test, which is why the runner calls reiniciar and
    // sets the labels before each export.
    MonitorSinVentanas monitor;

    // Builds the path without creating anything, so a name such as no/existe/FF.txt gives a path
    // whose folder is missing.
    QString ruta(const char *nombre) const { return carpeta.filePath(QString::fromLatin1(nombre)); }

    // Gives three lines for March 2006: CC 0123 with M1, TI 123 with M1 and CC 999 with 890201.
    // The two March rows of M1 for CC 0123 make one line, as do the two procedures of CC 999,
    // hence 3 read and 3 exported. March 2005 must stay without events, because the empty month is
    // tested with it.
    void afiliados()
    {
        const QVariant nulo;
        insertar("Contributivo (Consecutivo_Contributivo, Tipo_Documento, Num_Documento, Primer_Apellido, "
                 "Segundo_Apellido, Primer_Nombre, Segundo_Nombre, Fecha_Nac, Tipo_Sexo, Cod_Municipio, "
                 "Fecha_Afiliacion_SGSSS, Fecha_Afiliacion_EPS, Codigo_EPS)",
                 {1, "CC", "0123", "pérez", "gómez", "ana", nulo, "1970-01-02", "f", "05001", "2001-04-15",
                  "2005-01-31", "EPS001"});
        // As a number, 123 equals the 0123 used below, so the TI 0123 rows would fall to this
        // affiliate if documents were compared by value.
        insertar("Contributivo (Consecutivo_Contributivo, Tipo_Documento, Num_Documento, Primer_Apellido, "
                 "Segundo_Apellido, Primer_Nombre, Segundo_Nombre, Fecha_Nac, Tipo_Sexo, Cod_Municipio, "
                 "Fecha_Afiliacion_SGSSS, Fecha_Afiliacion_EPS, Codigo_EPS)",
                 {2, "TI", "123", "Lopez", nulo, "Juan", "Carlos", "1995-12-31", "M", "25001", "2005-02-10",
                  "2005-03-01", "EPS002"});
        // The SGSSS date lies after the fixture's today, and the birth and EPS dates are null, so
        // the writer meets a negative time span and missing dates.
        insertar("Contributivo (Consecutivo_Contributivo, Tipo_Documento, Num_Documento, Primer_Apellido, "
                 "Segundo_Apellido, Primer_Nombre, Segundo_Nombre, Fecha_Nac, Tipo_Sexo, Cod_Municipio, "
                 "Fecha_Afiliacion_SGSSS, Fecha_Afiliacion_EPS, Codigo_EPS)",
                 {3, "CC", "999", "Ruiz", "Diaz", "Eva", nulo, nulo, "F", "25001", "2006-08-01", nulo, "EPS001"});
        insertar("Tipo_Alarma_Med (Cod_Medicamento)", {"M1"});
        insertar("Tipo_Alarma (Cod_CUPS, Cantidad)", {"890201", 3});
        const auto med = [this](const char *tipo, const char *num, const char *cod, double unidades, double valor,
                                const char *fecha) {
            insertar("Rips_Medicamentos (Tipo_Documento, Num_Documento, Cod_Medicamento, Num_Unidades, Valor_Total, "
                     "Fecha_Sistema)",
                     {tipo, num, cod, unidades, valor, fecha});
        };
        med("CC", "0123", "M1", 2, 1000.5, "2006-03-10 10:00:00");
        med("CC", "0123", "M1", 3, 2000, "2006-03-20 08:30:00");
        med("CC", "0123", "M2", 1, 5, "2006-03-20 08:30:00");     // not under alarm
        med("CC", "0123", "M1", 1, 5, "2006-04-01 00:00:00");     // April
        // The first instant of March counts and the first instant of April does not: the month
        // includes its start and stops before the next one.
        med("TI", "123", "M1", 1, 10.25, "2006-03-01 00:00:00");
        med("TI", "0123", "M1", 7, 70, "2006-03-02 00:00:00");    // nobody's: documents compare as text
        const auto proc = [this](const char *num, double valor, const char *dx, const char *fecha) {
            insertar("Rips_Procedimiento (Tipo_Documento, Num_Documento, Cod_Procedimiento, Valor_Procedimiento, "
                     "Cod_Dx_Principal, Fecha_Sistema)",
                     {"CC", num, "890201", valor, dx, fecha});
        };
        proc("999", 100, "A00", "2006-03-05 09:00:00");
        // The last second of the month still belongs to it; an upper limit of 31 March at midnight
        // would lose this row. It differs from the previous one in value and diagnosis, yet both
        // end in the same line.
        proc("999", 50.5, "B20", "2006-03-31 23:59:59");
        proc("999", 1, "C00", "2006-02-28 23:59:59");             // February
        insertar("Rips_Urgencia (Tipo_Documento, Num_Documento, Estado_Salida)", {"CC", "0123", 2});
        // Matches no affiliate on type and number together. A match on the number alone would give
        // it to CC 0123.
        insertar("Rips_Urgencia (Tipo_Documento, Num_Documento, Estado_Salida)", {"TI", "0123", 2});
        insertar("Rips_Urgencia (Tipo_Documento, Num_Documento, Estado_Salida)", {"TI", "123", 1});
        // CC 999 has its exit state only here and CC 0123 only in Rips_Urgencia, so each table is
        // exercised alone.
        insertar("Rips_Hospitalizacion (Tipo_Documento, Num_Documento, Estado_Salida)", {"CC", "999", 2});
    }

    // The second quarter of 2005 holds 10 rows and gives 4 lines: one for 05001, two for 05002 and
    // one for 05003. Two rows are passed over, and the last two inserts must not be read at all.
    void indicadores()
    {
        const auto ind = [this](int anio, int periodo, QVariant codigo, QVariant municipio, QVariant numerador) {
            insertar("Indicador_Resultado (Ano, Periodo, Codigo_Ind, Municipio, Numerador)",
                     {anio, periodo, codigo, municipio, numerador});
        };
        const QVariant nulo;
        // Indicators 1, 3 and 5 leave gaps at 2 and 4, so a value placed by order of arrival
        // instead of by its code would land in the wrong column.
        ind(2005, 2, 1, "05001", 10);
        ind(2005, 2, 3, "05001", 2.5);
        ind(2005, 2, 5, "05001", 7);
        ind(2005, 2, 1, "05002", 1);
        ind(2005, 2, 2, "05002", 2);
        ind(2005, 2, 2, "05002", 3);      // the same indicator again: a second line
        // The highest code that still has a column, the upper edge of the 31.
        ind(2005, 2, 31, "05002", 4);
        ind(2005, 2, 2, "05003", nulo);   // Null numerator: empty field
        ind(2005, 2, 40, "05003", 9);     // no such indicator: passed over
        ind(2005, 2, 1, nulo, 5);         // no municipality: passed over
        ind(2005, 1, 1, "05001", 99);     // another quarter
        ind(2004, 2, 1, "05001", 98);     // another year
    }

    // Three entities have type 3 and reach the file. ZZ001 adds 100 + 250 from dependents and 123
    // from independents, the 473 that a test looks for; ZZ003 has no affiliates at all.
    void eps()
    {
        // Inserted ahead of ZZ001, so the order in the file has to come from the selection's order
        // by Cod_EAS. The name carries a comma inside.
        insertar("Administradoras_Salud (Cod_EAS, Nombre_EAS, Tipo_EAS)", {"ZZ002", "SALUD, TOTAL", 3});
        insertar("Administradoras_Salud (Cod_EAS, Nombre_EAS, Tipo_EAS)", {"ZZ001", "EPS UNO", 3});
        insertar("Administradoras_Salud (Cod_EAS, Nombre_EAS, Tipo_EAS)", {"ZZ003", "SIN APORTES", 3});
        insertar("Administradoras_Salud (Cod_EAS, Nombre_EAS, Tipo_EAS)", {"ZZ004", "ARS", 2});
        const QVariant nulo;
        insertar("Contributivo (Consecutivo_Contributivo, Codigo_EPS)", {11, "ZZ001"});
        insertar("Contributivo (Consecutivo_Contributivo, Codigo_EPS)", {12, "ZZ001"});
        insertar("Contributivo (Consecutivo_Contributivo, Codigo_EPS)", {13, "ZZ002"});
        insertar("Contributivo (Consecutivo_Contributivo, Codigo_EPS)", {14, "ZZ004"});
        insertar("Contributivo_Dependiente (Consecutivo_Contributivo, Ingreso_Base_Cot)", {11, 100});
        insertar("Contributivo_Dependiente (Consecutivo_Contributivo, Ingreso_Base_Cot)", {12, 250});
        insertar("Contributivo_Dependiente (Consecutivo_Contributivo, Ingreso_Base_Cot)", {13, 101});
        // Belongs to ZZ004, whose type is 2, so this 1000 must not show up in any sum.
        insertar("Contributivo_Dependiente (Consecutivo_Contributivo, Ingreso_Base_Cot)", {14, 1000});
        insertar("Contributivo_Independiente (Consecutivo_Contributivo, Valor_Base_Cotizacion)", {11, 123});
        // In SQL a Sum over nulls alone is null, not 0, so ZZ002 has 101 from dependents and a
        // null sum to add to it.
        insertar("Contributivo_Independiente (Consecutivo_Contributivo, Valor_Base_Cotizacion)", {13, nulo});
    }
};

} // namespace norvane::afiliacion::fixtura
