// The per-person look-up over two databases loaded with bench_cargue, a small
// one and one ten times larger: with the document indexes the look-up should
// cost about the same on both.
//
//   bench_consulta <pequeña> <grande>     each sqlite:archivo | postgresql:base
//
// The person looked up is the one with most consultations in each database.
// Times are the best of five look-ups.

#include "DestinoBench.h"
#include "db/Database.h"
#include "db/DbError.h"
#include "db/Migraciones.h"
#include "db/SqlQuery.h"
#include "query/ConsultaInfFacturas.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTextStream>

#include <memory>

using namespace norvane;
using namespace norvane::consulta;

namespace {

QTextStream salida(stdout);

// Returns null after printing the reason when the connection fails, so a caller must test the
// pointer before using it. The explicit move is needed because the pointer is a member of a local
// object and is not moved out on its own.
std::unique_ptr<Database> abrir(const QString &destino)
{
    const ParametrosConexion p = bench::parametrosBench(destino);
    auto abierta = Database::abrir(p);
    if (!abierta.db)
        salida << "No se abre la base " << destino << ": " << abierta.detalle << Qt::endl;
    return std::move(abierta.db);
}

struct Medida
{
    qint64 registros = 0;
    int filas = 0;
    double ms = 0;
};

// Gives false when the database does not open, holds no consultations or does not return the
// chosen person. A DbError is not caught here and travels up to main, which prints its detail.
bool medir(const QString &destino, Medida &m)
{
    auto db = abrir(destino);
    if (!db)
        return false;
    ActualizarEsquema(*db);
    m.registros = db->escalar(QStringLiteral("SELECT (SELECT COUNT(*) FROM Rips_Consulta) + "
                                             "(SELECT COUNT(*) FROM Rips_Procedimiento) + "
                                             "(SELECT COUNT(*) FROM Rips_Usuario)"))
                      .toLongLong();
    // Only the first row is read, the person with the highest count. When several people tie, the
    // database decides which of them comes first.
    SqlQuery q(*db, QStringLiteral("SELECT Num_Documento, Tipo_Documento, COUNT(*) FROM Rips_Consulta "
                                   "GROUP BY Num_Documento, Tipo_Documento ORDER BY COUNT(*) DESC"));
    q.exec();
    if (!q.next()) {
        salida << destino << ": no hay consultas cargadas" << Qt::endl;
        return false;
    }
    const QString num = q.value(0).toString();
    const QString tipo = q.value(1).toString();
    const ConsultaInfFacturas consulta(*db);
    // Starts far above any real time, so the first look-up always replaces it.
    m.ms = 1e18;
    for (int i = 0; i < 5; ++i) {
        QElapsedTimer t;
        t.start();
        const ResultadoConsulta r = consulta.consultar(num, tipo);
        // The clock is read before the rows are added up, so that counting stays out of the time.
        // Nanoseconds become milliseconds: 2,500,000 ns gives 2.5.
        m.ms = std::min(m.ms, t.nsecsElapsed() / 1e6);
        if (!r.encontrado) {
            salida << destino << ": la persona " << tipo << ' ' << num << " no se encontró" << Qt::endl;
            return false;
        }
        // Cleared on each pass. Otherwise five look-ups of 40 rows would report 200 instead of 40.
        m.filas = 0;
        for (const auto &grilla : r.celdas)
            m.filas += int(grilla.size());
    }
    salida << destino << ": " << m.registros << " registros (consultas, procedimientos, usuarios); " << tipo << ' '
           << num << ", " << m.filas << " filas en las grillas; " << QString::number(m.ms, 'f', 2) << " ms"
           << Qt::endl;
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    if (a.size() < 3) {
        salida << "Uso: bench_consulta <pequeña> <grande>   (cada una sqlite:archivo | postgresql:base)" << Qt::endl;
        return 2;
    }
    try {
        Medida p, g;
        // The second database is not opened at all if the first one fails.
        if (!medir(a[1], p) || !medir(a[2], g))
            return 1;
        // The lower bound keeps a time of zero from dividing. With 2.0 ms on the small base and
        // 2.5 ms on the large one, the ratio printed is 1.25.
        salida << "Razón grande/pequeña: " << QString::number(g.ms / std::max(p.ms, 1e-6), 'f', 2) << Qt::endl;
    } catch (const DbError &e) {
        salida << e.detalle() << Qt::endl;
        return 1;
    }
    return 0;
}
