#pragma once

// What the public-health benchmarks share: the best of three runs, the
// database named on the command line and a report context over it.

#include "DestinoBench.h"
#include "common/Mensajes.h"
#include "db/Database.h"
#include "db/Migraciones.h"
#include "reporting/ControlReportes.h"
#include "reports/health/ContextoReporteSalud.h"

#include <QDate>
#include <QElapsedTimer>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>
#include <functional>
#include <memory>
#include <utility>

namespace norvane::bench {

// Milliseconds of the fastest of three runs.
inline double mejor(const std::function<void()> &f)
{
    double m = 1e18;
    for (int i = 0; i < 3; ++i) {
        QElapsedTimer t;
        t.start();
        f();
        m = std::min(m, t.nsecsElapsed() / 1e6);
    }
    return m;
}

// The database of the command line, its schema brought up to date; null
// (after saying why) when there is none.
inline std::unique_ptr<Database> abrirBench(const QStringList &argumentos, const char *programa)
{
    QTextStream salida(stdout);
    if (argumentos.size() < 2) {
        salida << "Uso: " << programa << " <sqlite:archivo | postgresql:base>\n";
        return nullptr;
    }
    auto abierta = Database::abrir(parametrosBench(argumentos[1]));
    if (!abierta.db) {
        salida << "No se abre la base: " << abierta.detalle << '\n';
        return nullptr;
    }
    ActualizarEsquema(*abierta.db);
    return std::move(abierta.db);
}

// First and last date of the stored consultations: the period the reports run over.
inline std::pair<QDate, QDate> periodoConsultas(const Database &db)
{
    const auto fecha = [&](const char *funcion) {
        return db.dialecto().leerFecha(
            db.escalar(QStringLiteral("SELECT %1(Fecha_Consulta) FROM Rips_Consulta").arg(QLatin1String(funcion))));
    };
    return {fecha("MIN"), fecha("MAX")};
}

// The report context of the operator "BENCH" over db, with the viewer's
// slots and the messages kept off screen.
struct EntornoSalud
{
    explicit EntornoSalud(const Database &db)
        : control(db, dir.path()), ctx{db, QStringLiteral("BENCH"), control, mensajes, rangos}
    {
    }

    MensajesSinInterfaz mensajes;
    salud::ModeloRangos rangos;
    QTemporaryDir dir;
    reporte::ControlReportes control;
    salud::ContextoReporteSalud ctx;
};

} // namespace norvane::bench
