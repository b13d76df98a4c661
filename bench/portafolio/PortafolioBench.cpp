// A contract's portfolio over the whole shipped CUPS catalogue: filling the
// grid against a plain SELECT of the catalogue, and saving N contracted rows
// against plain prepared inserts of the same rows, in the same run.
//
//   bench_portafolio [N] [sqlite|postgresql]
//
// PostgreSQL uses NORVANE_TEST_PG_HOST / _PORT / _USER (defaults 127.0.0.1,
// 5432, postgres) and a throwaway database of its own.

#include "contracts/Portafolio.h"
#include "contracts/ui/ModeloCatalogo.h"
#include "DestinoBench.h"
#include "db/Database.h"
#include "db/Migraciones.h"
#include "db/SqlQuery.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTableView>
#include <QTemporaryDir>
#include <QTextStream>

using namespace norvane;
using namespace norvane::contratos;

namespace {

QTextStream salida(stdout);
// Both ways of saving write under this one contract, so they store rows with the same key values.
const QString kContrato = QStringLiteral("00050010000101BENCH");

double segundos(const QElapsedTimer &t)
{
    return double(t.nsecsElapsed()) / 1e9;
}

// Baseline for the grid. Adding up lengths and prices makes the loop read all three columns of
// each row; a total of zero also reveals an empty catalogue.
double seleccionPlana(const Database &db)
{
    QElapsedTimer t;
    t.start();
    SqlQuery q(db, QStringLiteral("SELECT Cod_Cups, Nombre_Cups, Valor_Cups FROM Cups ORDER BY Cod_Cups"));
    q.exec();
    qint64 largo = 0;
    while (q.next())
        largo += q.value(0).toString().size() + q.value(1).toString().size() + qint64(q.value(2).toDouble());
    if (largo == 0)
        salida << "catálogo vacío" << Qt::endl;
    return segundos(t);
}

// The catalogue into the grid, as the window's opening does, including the
// first screen the view paints.
double llenadoGrilla(const Database &db, Portafolio &p, QTableView &vista)
{
    QElapsedTimer t;
    t.start();
    p.catalogo(Tarifa::Cups).cargar(db, Tarifa::Cups);
    // The cast is unchecked: the view passed in must already carry a ModeloCatalogo. The refresh
    // follows the load so that the model shows the rows just read.
    auto *m = static_cast<ui::ModeloCatalogo *>(vista.model());
    m->refrescar();
    // Asks for the cells of up to 20 rows directly, which stands in for painting; a shorter
    // catalogue ends the loop earlier.
    for (int f = 0; f < 20 && f < m->rowCount(); ++f)
        for (int c = 0; c < m->columnCount(); ++c)
            m->index(f, c).data();
    return segundos(t);
}

double insercionesPlanas(const Database &db, const Catalogo &cat, int n)
{
    // Runs before the clock starts and empties the whole table, so rows left by the previous
    // round's save neither collide with these inserts nor count in their time.
    db.ejecutar(QStringLiteral("DELETE FROM Portafolio_Servicios_V"));
    QElapsedTimer t;
    t.start();
    // One transaction covers all the rows, and its commit is inside the measured time. Without it
    // each insert would commit on its own and the baseline would be far slower.
    Transaccion tx(db);
    SqlQuery ins(db, QStringLiteral("INSERT INTO Portafolio_Servicios_V (Num_Contrato, Cod_Servicio, Cod_Cups, "
                                    "Nombre_Servicio, Tipo_Tarifa, Valor_Tarifa, Descuento) VALUES (?, ?, ?, ?, ?, ?, ?)"));
    for (int i = 0; i < n && i < cat.filas(); ++i) {
        const FilaPortafolio &f = cat.fila(i);
        // The discount is stored as a fraction: a porcentaje of 15 is bound as 0.15.
        ins.bind(kContrato).bind(QStringLiteral("0999")).bind(f.codigo).bind(QStringLiteral(" "))
            .bind(QStringLiteral("CU")).bind(f.pactado).bind(f.porcentaje / 100.0).exec();
    }
    tx.confirmar();
    return segundos(t);
}

double guardado(const Database &db, const Portafolio &p)
{
    QElapsedTimer t;
    t.start();
    p.registrar(db);
    return segundos(t);
}

} // namespace

int main(int argc, char **argv)
{
    // Must come before the QApplication, which picks its platform plugin when it is constructed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int n = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 10000;
    // Only the first letter counts, in either case; other words, or none, select SQLite.
    const bool pg = argc > 2 && QString::fromLocal8Bit(argv[2]).startsWith(u'p', Qt::CaseInsensitive);

    // Declared outside the block that holds the connection, so the SQLite file is closed before
    // its folder is removed.
    QTemporaryDir dir;
    ParametrosConexion par;
    QString basePg;
    if (pg) {
        // CREATE DATABASE has to be issued from a database that already exists, hence the first
        // connection to postgres. The process id in the new name keeps simultaneous runs apart.
        par = bench::servidorBench(QStringLiteral("postgres"));
        basePg = QStringLiteral("norvane_bench_portafolio_%1").arg(QCoreApplication::applicationPid());
        auto admin = Database::abrir(par);
        if (!admin.db) {
            salida << "Sin servidor PostgreSQL: " << admin.detalle << Qt::endl;
            return 1;
        }
        admin.db->ejecutar(QStringLiteral("CREATE DATABASE ") + basePg);
        par.baseDatos = basePg;
    } else {
        par.motor = Motor::SQLite;
        par.baseDatos = dir.filePath(QStringLiteral("bench.db"));
        par.crearArchivo = true;
    }
    int codigo = 0;
    {
        // The connection lives in this inner block so that it is closed before the DROP DATABASE
        // below; PostgreSQL refuses to drop a database that still has sessions.
        auto abierta = Database::abrir(par);
        if (!abierta.db) {
            salida << "No se pudo abrir la base: " << abierta.detalle << Qt::endl;
            return 1;
        }
        const Database &db = *abierta.db;
        const ResultadoMigracion m = ActualizarEsquema(db);
        if (!m.ok) {
            salida << m.error << Qt::endl;
            return 1;
        }
        try {
            // Prices vary with the length of the name: 20 characters give 1000 + 20 * 37.5 = 1750.
            // This must precede the first reading of the catalogue.
            db.ejecutar(QStringLiteral("UPDATE Cups SET Valor_Cups = 1000 + LENGTH(Nombre_Cups) * 37.5"));
            Portafolio p;
            QTableView vista;
            // The view owns the model and is declared after p, so both are destroyed before the
            // catalogue the model was built on.
            auto *modelo = new ui::ModeloCatalogo(p.catalogo(Tarifa::Cups), &vista);
            vista.setModel(modelo);
            double tSelect = 1e9, tGrilla = 1e9, tPlano = 1e9, tGuardado = 1e9;
            // The fastest of three rounds counts for each figure. The last round leaves the
            // catalogue loaded, and the rows are marked as contracted only after that.
            for (int vuelta = 0; vuelta < 3; ++vuelta) {
                tSelect = qMin(tSelect, seleccionPlana(db));
                tGrilla = qMin(tGrilla, llenadoGrilla(db, p, vista));
            }
            Catalogo &cat = p.catalogo(Tarifa::Cups);
            const int filas = qMin(n, cat.filas());
            p.consultar(db, kContrato); // sets the contract; nothing stored yet
            for (int i = 0; i < filas; ++i) {
                FilaPortafolio &f = cat.fila(i);
                f.contratado = true;
                // Discounts cycle from 0 to 19, so row 25 gets 5; the agreed value is then worked
                // out from the tariff and that discount.
                f.porcentaje = i % 20;
                f.pactado = ValorPactado(f.tarifa, f.porcentaje);
            }
            // The order matters: the plain inserts clear the table first, and the save then runs
            // with the same contract's rows already stored.
            for (int vuelta = 0; vuelta < 3; ++vuelta) {
                tPlano = qMin(tPlano, insercionesPlanas(db, cat, filas));
                tGuardado = qMin(tGuardado, guardado(db, p));
            }
            salida << db.dialecto().nombre() << ": catálogo CUPS de " << cat.filas() << " filas, " << filas
                   << " contratadas" << Qt::endl;
            salida << "  SELECT plano del catálogo:  " << tSelect << " s" << Qt::endl;
            salida << "  llenado de la grilla:       " << tGrilla << " s (razón "
                   << QString::number(tGrilla / tSelect, 'f', 2) << ")" << Qt::endl;
            salida << "  inserciones planas:         " << qRound64(filas / tPlano) << " filas/s" << Qt::endl;
            // This ratio is inverted with respect to the grid's: 0.20 s plain against 0.25 s saved
            // gives 0.80, so below 1 means slower than the baseline, while for the grid above 1
            // does.
            salida << "  guardado del portafolio:    " << qRound64(filas / tGuardado) << " filas/s (razón "
                   << QString::number(tPlano / tGuardado, 'f', 2) << ")" << Qt::endl;
        } catch (const DbError &e) {
            // Sets the exit code instead of returning, so a database error still reaches the
            // removal of the PostgreSQL database.
            salida << e.detalle() << Qt::endl;
            codigo = 1;
        }
    }
    if (pg) {
        // A database cannot be dropped from a connection to itself, so this goes back to postgres.
        par.baseDatos = QStringLiteral("postgres");
        if (auto admin = Database::abrir(par); admin.db)
            admin.db->ejecutar(QStringLiteral("DROP DATABASE IF EXISTS ") + basePg);
    }
    return codigo;
}
