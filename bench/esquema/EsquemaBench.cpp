// The first start's schema creation on the embedded database: every shipped
// migration on a new SQLite file, with and without the reference-table step,
// best of a few passes each.
//
//   bench_esquema [passes]

#include "db/Database.h"
#include "db/Migraciones.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTextStream>

#include <ctime>

using namespace norvane;

namespace {

// Both values are seconds. The huge defaults also mark a failed pass, which therefore never wins
// against a measured one when the minimum is taken.
struct Tiempo
{
    double pared = 1e9;
    double cpu = 1e9;
};

// Every pass works in a temporary folder of its own, so no pass finds a schema already made. The
// connection is declared after the folder and is closed before the folder is removed.
Tiempo crear(const QList<Migracion> &lista)
{
    QTemporaryDir dir;
    ParametrosConexion p;
    p.motor = Motor::SQLite;
    p.baseDatos = dir.filePath(QStringLiteral("norvane.db"));
    p.crearArchivo = true;
    // Both clocks start before the opening, so creating the file is part of the measurement.
    const std::clock_t cpu = std::clock();
    QElapsedTimer reloj;
    reloj.start();
    auto ap = Database::abrir(p);
    if (!ap.db || !ActualizarEsquema(*ap.db, lista).ok)
        return {};
    return {double(reloj.nsecsElapsed()) / 1e9, double(std::clock() - cpu) / CLOCKS_PER_SEC};
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Text that is not a number reads as 0 and is raised to one pass.
    const int pasadas = argc > 1 ? qMax(1, atoi(argv[1])) : 3;
    QList<Migracion> sinReferencia;
    for (const Migracion &m : migracionesDelSistema())
        if (m.id != QLatin1String("0015_referencia"))
            sinReferencia << m;
    QTextStream salida(stdout);
    for (const auto &[nombre, lista] : {std::pair{QStringLiteral("sin tablas de referencia"), sinReferencia},
                                        std::pair{QStringLiteral("con tablas de referencia"), migracionesDelSistema()}}) {
        Tiempo mejor;
        for (int i = 0; i < pasadas; ++i) {
            const Tiempo t = crear(lista);
            // The two minima are taken separately, so the wall time and the processor time shown
            // may come from different passes.
            mejor.pared = qMin(mejor.pared, t.pared);
            mejor.cpu = qMin(mejor.cpu, t.cpu);
        }
        salida << nombre << ": " << QString::number(mejor.pared, 'f', 2) << " s (procesador "
               << QString::number(mejor.cpu, 'f', 2) << " s)\n";
    }
    return 0;
}
