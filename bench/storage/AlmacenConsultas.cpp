// Stores N accepted consultation records through the storage frame (checks
// already done: the record results are built beforehand), with and without
// the duplicate control, and the same rows through one plain prepared
// insert, in the same run, and prints the rates.
//
//   bench_almacen_consultas [N] [sqlite|postgresql]
//
// PostgreSQL uses NORVANE_TEST_PG_HOST / _PORT / _USER (defaults 127.0.0.1,
// 5432, postgres) and a throwaway database of its own.

#include "common/MonitorProceso.h"
#include "DestinoBench.h"
#include "db/Database.h"
#include "db/Migraciones.h"
#include "db/SqlQuery.h"
#include "load/checks/LoadContext.h"
#include "load/checks/ResultadoRegistro.h"
#include "load/storage/AlmacenRegistros.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTextStream>

#include <ctime>
#include <vector>

using namespace norvane;

namespace {

QTextStream salida(stdout);

// Wall and processor seconds of one pass. The processor time does not count
// the waits of a busy machine.
struct Tiempo
{
    // The starting value is far above any real pass, so the first measurement replaces it.
    double pared = 1e9;
    double cpu = 1e9;
};

// Both clocks start when the object is created, and fin() reads them without stopping them.
// std::clock counts the processor time of this process, so with PostgreSQL the work done by the
// server appears only in the wall time.
class Cronometro
{
public:
    Cronometro() : m_cpu(std::clock()) { m_pared.start(); }
    Tiempo fin() const
    {
        return {double(m_pared.nsecsElapsed()) / 1e9, double(std::clock() - m_cpu) / CLOCKS_PER_SEC};
    }

private:
    QElapsedTimer m_pared;
    std::clock_t m_cpu;
};

// Each minimum is kept on its own, so the wall and processor times that are printed may come from
// different passes.
void mejor(Tiempo &t, const Tiempo &nuevo)
{
    t.pared = qMin(t.pared, nuevo.pared);
    t.cpu = qMin(t.cpu, nuevo.cpu);
}

const QString kRemision = QStringLiteral("050010000101000123");

// The record results of the consultations, as the check leaves them.
std::vector<ResultadoRegistro> consultas(int n)
{
    std::vector<ResultadoRegistro> v;
    v.reserve(size_t(n));
    for (int i = 0; i < n; ++i) {
        // Twenty records share an invoice and four in a row share a patient. Record 45 gets
        // invoice F000002 (45 / 20), document 1000000011 (45 / 4), date 18/03/2008 (1 + 45 % 28)
        // and, being odd, code 890201. The day stays between 1 and 28, so it is a valid date.
        const QString factura = QStringLiteral("F%1").arg(i / 20, 6, 10, QLatin1Char('0'));
        const QString documento = QString::number(1000000000 + i / 4);
        const QString fecha = QStringLiteral("%1/03/2008").arg(1 + i % 28, 2, 10, QLatin1Char('0'));
        const QString codigo = i % 2 ? QStringLiteral("890201") : QStringLiteral("010101");
        // Seventeen comma-separated fields, the number given to iniciar() below; the two empty
        // ones are related diagnoses. Adding or removing a field here also means changing that
        // number and the indexes in filasPlanas.
        const QString linea = factura + QStringLiteral(",050010000101,CC,") + documento + u',' + fecha + u',' +
                              QStringLiteral("AUT%1").arg(i) + u',' + codigo +
                              QStringLiteral(",10,13,J069,R509,,,1,25000,3000,22000");
        ResultadoRegistro r;
        r.iniciar(TipoArchivo::AC, Estructura::IPS, 17, linea, i + 1);
        r.remision = kRemision;
        qsizetype inicio = 0;
        // Marks where each field lies in the line, counting fields from 1: F000000 is field 1 at
        // position 0 with length 7, and the institution is field 2 at position 8 with length 12.
        // An empty field gets length 0, and the last one, with no comma after it, runs to the end
        // of the line.
        for (int k = 1;; ++k) {
            const qsizetype coma = linea.indexOf(u',', inicio);
            const qsizetype fin = coma < 0 ? linea.size() : coma;
            r.fijarTramo(k, inicio, fin - inicio);
            if (coma < 0)
                break;
            inicio = coma + 1;
        }
        // No two records built here share this key: those of one patient are at most three apart
        // in i, so their days differ. The duplicate control therefore does its work without a
        // repeated record in the batch.
        r.clave = {{QLatin1String("Cod_IPS"), QStringLiteral("050010000101")},
                   {QLatin1String("Num_Factura"), factura},
                   {QLatin1String("Tipo_Documento"), QStringLiteral("CC")},
                   {QLatin1String("Num_Documento"), documento},
                   {QLatin1String("Fecha_Consulta"), fecha, TipoTermino::Fecha},
                   {QLatin1String("Cod_Consulta"), codigo}};
        v.push_back(std::move(r));
    }
    return v;
}

// The same rows as plain values, ready to bind.
std::vector<QVariantList> filasPlanas(const std::vector<ResultadoRegistro> &rs, const Dialect &d)
{
    std::vector<QVariantList> filas;
    filas.reserve(rs.size());
    // The same day that marco() gives its context as the start date of the invoice file, converted
    // once because it is equal for all the rows.
    const QVariant fechaFactura = d.valorFecha(QDate(2008, 3, 1));
    for (const ResultadoRegistro &r : rs) {
        // The list counts from 0, so f[4] is field 5, the date. Parsing and conversion happen
        // here, outside the clock of plano(), which is left with binding and inserting.
        const QStringList f = r.valores();
        const QDate fecha = QDate::fromString(f[4], QStringLiteral("dd/MM/yyyy"));
        // The 23 values follow the order of the placeholders in the INSERT of plano(). Its other
        // two columns, Cod_EAS and Fecha_Sistema, are written in the statement itself, so a change
        // in one place needs the same change in the other.
        filas.push_back({r.remision, QStringLiteral("I"), f[0], f[1], f[2], f[3], d.valorFecha(fecha), f[5], f[6],
                         f[7].toLongLong(), f[8].toLongLong(), f[9], f[10], f[11], f[12], f[13].toLongLong(),
                         f[14].toDouble(), f[15].toDouble(), f[16].toDouble(), QStringLiteral("ADMIN"), 0,
                         QStringLiteral("G"), fechaFactura});
    }
    return filas;
}

Tiempo plano(const Database &db, const std::vector<QVariantList> &filas)
{
    // Emptied before the clock starts: every pass inserts into an empty table and the deletion is
    // not measured.
    db.ejecutar(QStringLiteral("DELETE FROM Rips_Consulta"));
    const Cronometro t;
    // One transaction holds all the rows, and it is confirmed before the clock is read, so the
    // cost of the commit is included.
    Transaccion tx(db);
    // Prepared once and bound again for each row; building the query inside the loop would measure
    // preparation as well.
    SqlQuery q(db,
               QStringLiteral("INSERT INTO Rips_Consulta (Remision, Origen_Rips, Cod_EAS, Num_Factura, Cod_IPS, "
                              "Tipo_Documento, Num_Documento, Fecha_Consulta, Num_Autorizacion, Cod_Consulta, "
                              "Finalidad_Consulta, Causa_Externa, Cod_Dx_Principal, Cod_Dx_Relacionado1, "
                              "Cod_Dx_Relacionado2, Cod_Dx_Relacionado3, Tipo_Dx_Principal, Valor_Consulta, "
                              "Valor_Copago, Neto_Pagar, Fecha_Sistema, Cod_Usuario, Aceptado, Tipo_RIPS, "
                              "Fecha_Factura) VALUES (?, ?, NULL, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                              "?, ") + db.dialecto().fechaHoraActual() + QStringLiteral(", ?, ?, ?, ?)"));
    for (const QVariantList &f : filas)
        q.bindTodos(f).exec();
    tx.confirmar();
    return t.fin();
}

Tiempo marco(const Database &db, const std::vector<ResultadoRegistro> &rs, const LoadVariant &variante,
             qint64 &insertados)
{
    db.ejecutar(QStringLiteral("DELETE FROM Rips_Consulta"));
    MonitorSinVentanas monitor;
    ParametrosCarga p;
    p.CodUsuarioActual = QStringLiteral("ADMIN");
    p.FechaSistema = QDate(2008, 6, 15);
    LoadContext ctx(variante, p, &db, monitor);
    ctx.FechaInicioAF = QStringLiteral("01/03/2008");
    // Started after the context is ready but before the store exists, so whatever the store
    // prepares or closes is part of its time.
    const Cronometro t;
    AlmacenRegistros almacen(ctx);
    // The store is driven in the order of a load: open the file, then open, add and close each
    // record, then close the file.
    almacen.iniciarArchivo();
    for (const ResultadoRegistro &r : rs) {
        almacen.iniciarRegistro();
        almacen.AdicionaAceptados(r);
        almacen.terminarRegistro();
    }
    almacen.terminarArchivo();
    // Read after the file is closed, and assigned rather than added, so the caller ends up with
    // the count of the last pass.
    insertados = monitor.contador(MonitorProceso::Insertados);
    return t.fin();
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int n = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 200000;
    // Only the first letter matters: anything starting with p, in either case, selects PostgreSQL,
    // and any other text SQLite.
    const bool pg = argc > 2 && QString::fromLocal8Bit(argv[2]).startsWith(u'p', Qt::CaseInsensitive);

    QTemporaryDir dir;
    ParametrosConexion p;
    QString basePg;
    if (pg) {
        // A new database has to be created from a connection to another one, here postgres. The
        // process number in the name keeps two benchmarks running at once from using the same
        // database.
        p = bench::servidorBench(QStringLiteral("postgres"));
        basePg = QStringLiteral("norvane_bench_%1").arg(QCoreApplication::applicationPid());
        auto admin = Database::abrir(p);
        if (!admin.db) {
            salida << "Sin servidor PostgreSQL: " << admin.detalle << Qt::endl;
            return 1;
        }
        admin.db->ejecutar(QStringLiteral("CREATE DATABASE ") + basePg);
        p.baseDatos = basePg;
    } else {
        p.motor = Motor::SQLite;
        p.baseDatos = dir.filePath(QStringLiteral("bench.db"));
        p.crearArchivo = true;
    }
    // A database error in the passes sets this code instead of returning, so that the program
    // still reaches the removal of the PostgreSQL database.
    int codigo = 0;
    {
        // Opened in a block of its own: the connection has to be closed before the DROP DATABASE
        // below, which PostgreSQL refuses while somebody is connected.
        auto abierta = Database::abrir(p);
        if (!abierta.db) {
            salida << "No se pudo abrir la base: " << abierta.detalle << Qt::endl;
            return 1;
        }
        const Database &db = *abierta.db;
        OpcionesMigracion op;
        op.omitirSemillas = true;
        const ResultadoMigracion m = ActualizarEsquema(db, migracionesDelSistema(), op);
        if (!m.ok) {
            salida << m.error << Qt::endl;
            return 1;
        }
        // Built once, before any clock starts, and shared by all the passes, so both ways of
        // storing work on the same records.
        const std::vector<ResultadoRegistro> rs = consultas(n);
        const std::vector<QVariantList> filas = filasPlanas(rs, db.dialecto());
        try {
            // Three times each, alternating; the best time of each counts.
            Tiempo tPlano, tMarco, tSinControl;
            qint64 insertados = 0, insertadosSinControl = 0;
            // Taking turns spreads a slow spell of the machine over the three variants instead of
            // loading it all on one.
            for (int vuelta = 0; vuelta < 3; ++vuelta) {
                mejor(tPlano, plano(db, filas));
                mejor(tMarco, marco(db, rs, LoadVariant::General(), insertados));
                mejor(tSinControl, marco(db, rs, LoadVariant::SinControlDuplicados(), insertadosSinControl));
            }
            auto linea = [&](const char *que, const Tiempo &t) {
                // Records over seconds: 200000 records in 4 s print 50000 registros/s.
                salida << que << qRound64(n / t.pared) << " registros/s (" << t.pared << " s; procesador "
                       << qRound64(n / t.cpu) << " registros/s)" << Qt::endl;
            };
            salida << db.dialecto().nombre() << ": " << n << " consultas, " << insertados
                   << " insertadas por el marco, " << insertadosSinControl << " sin control de duplicados"
                   << Qt::endl;
            linea("  inserciones planas:      ", tPlano);
            linea("  marco de almacenamiento: ", tMarco);
            linea("  marco sin control:       ", tSinControl);
            // Times are divided the other way round to give a ratio of rates: 2 s for the plain
            // insert and 4 s for the frame print 0.50, half the speed.
            salida << "  razón marco/plano:       " << QString::number(tPlano.pared / tMarco.pared, 'f', 2)
                   << " (procesador " << QString::number(tPlano.cpu / tMarco.cpu, 'f', 2) << ")" << Qt::endl;
            // Above 1, this is what the duplicate control costs: 4 s with it and 3 s without print
            // 1.33.
            salida << "  razón sin control/marco: " << QString::number(tMarco.pared / tSinControl.pared, 'f', 2)
                   << " (procesador " << QString::number(tMarco.cpu / tSinControl.cpu, 'f', 2) << ")" << Qt::endl;
        } catch (const DbError &e) {
            salida << e.detalle() << Qt::endl;
            codigo = 1;
        }
    }
    if (pg) {
        // Back to the postgres database, because the one being dropped cannot be the one connected
        // to.
        p.baseDatos = QStringLiteral("postgres");
        if (auto admin = Database::abrir(p); admin.db)
            admin.db->ejecutar(QStringLiteral("DROP DATABASE IF EXISTS ") + basePg);
    }
    return codigo;
}
