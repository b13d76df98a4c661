#pragma once

#include "BaseDePrueba.h"

#include "load/checks/LoadContext.h"
#include "load/checks/LoadVariant.h"

#include <QMap>
#include <QStringList>
#include <functional>

namespace norvane::prueba {

// One run of a fixture set through the load driver.
struct Corrida
{
    LoadVariant variante = LoadVariant::General();
    // dirDatos is set by the harness; the rest is the caller's.
    ParametrosCarga parametros;
    // Folder under tests/fixtures/variantes/ and the control files of the
    // run in it: one runs as a run of one control file, several as a mass
    // run (CargueIps.Brv written with their paths).
    QString conjunto;
    QStringList controles;
    // The consolidated load's bulk path goes with the variant.
    bool rutaMasiva = false;
};

// What a run leaves, as rows of text by aspect:
//   rechazo   Rpt_Rechazos: report code|line|message
//   contador  the four counters and the counter labels
//   proceso   the lines of the process log
//   paso      the lines of the step log
//   calidad   Rips_Calidad rows
//   remision  the received remissions and their files' results
//   fila      every loaded-record table, row by row, column=value but
//             Fecha_Sistema
//   err       the .Err reports, file name and line
//   archivo   the archive copies below InformesRIPS
using Aspectos = QMap<QString, QStringList>;

// A test over both engines that skips PostgreSQL when its test server does
// not answer (and fails then when NORVANE_REQUIRE_PG is set).
class PruebaVariante : public ::testing::TestWithParam<MotorPrueba>
{
protected:
    void SetUp() override;
};

// What the fixture sets need in a fresh database: the institution
// 050010000101, the medicine 19812345 and the received remission
// 050010000101000123.
void prepararConjuntos(Database &db);

// Runs c into a fresh database of engine m; preparar fills what the set
// needs (institutions, remissions) first.
Aspectos correr(MotorPrueba m, const Corrida &c, const std::function<void(Database &)> &preparar = {});

// The rows of the given aspects (all when empty) that only one side holds:
// "-aspect: row" only in base, "+aspect: row" only in variante. Sorted.
QStringList diferencias(const Aspectos &base, const Aspectos &variante, const QStringList &aspectos = {});

// The differences that the expected list does not name, and the expected
// entries that no difference matched. A "*" in an entry stands for any
// text ("+fila: Rips_Consulta|*" matches one added consultation row, any
// of them); each entry stands for exactly one difference, so an entry
// written twice expects two.
QStringList inesperadas(const QStringList &diferencias, const QStringList &esperadas);

// The entry n times: n differences that it matches.
QStringList veces(qsizetype n, const QString &esperada);

} // namespace norvane::prueba
