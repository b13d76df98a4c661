// The affiliation export's writers against a plain SELECT-and-write of the
// same rows in the same run.
//
//   bench_exportacion_afiliacion acuerdo217 [N] [sqlite|postgresql]
//       N medicine and procedure records (half each, default 1,000,000) of
//       the month, for affiliates in Contributivo, codes under alarm; the
//       notification file written by the export, then the same grouped rows
//       selected and written as comma lines
//   bench_exportacion_afiliacion maestro [N] [sqlite|postgresql]
//       N affiliates of one contract in Subsidiado_Vigente (a quarter heads,
//       one in a thousand without document number), the ARS master file
//       written by the export, then the same rows selected and written as
//       comma lines
//
// PostgreSQL uses NORVANE_TEST_PG_HOST / _PORT / _USER (defaults 127.0.0.1,
// 5432, postgres) and a database created for the run.

#include "common/MonitorProceso.h"
#include "db/Database.h"
#include "db/Migraciones.h"
#include "db/SqlQuery.h"
#include "export/ArchivoExportacion.h"
#include "export/FormasCampo.h"
#include "export/afiliacion/CargueExportacion.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextStream>
#include <functional>

using namespace norvane;
using namespace norvane::afiliacion;

namespace {

// Sets up a fresh database of synthetic rows, times the export over it, then times a hand-written
// SELECT that should yield the same number of lines. main picks one of two scenarios and hands
// comparar a filler, the export criteria and the matching plain writer; comparar does the opening,
// filling, timing and printing. The fillers, the criteria and the plain SELECTs repeat the same
// codes and dates as literals, so they have to change together. Results go to standard output, and
// the exit code tells whether both line counts agreed.
QTextStream salida(stdout);

// Returns an open database with the schema applied, or null when connecting or upgrading fails;
// comparar turns null into its error message. With SQLite the file lives inside dir, so dir must
// outlive the returned object.
std::unique_ptr<Database> abrirBase(const QString &motor, const QTemporaryDir &dir, QString &nombrePg)
{
    ParametrosConexion p;
    // Only the exact word postgresql selects the server; other text falls through to the SQLite
    // branch.
    if (motor == QStringLiteral("postgresql")) {
        p.motor = Motor::PostgreSQL;
        p.servidor = qEnvironmentVariable("NORVANE_TEST_PG_HOST", QStringLiteral("127.0.0.1"));
        p.puerto = qEnvironmentVariable("NORVANE_TEST_PG_PORT", QStringLiteral("5432")).toInt();
        p.usuario = qEnvironmentVariable("NORVANE_TEST_PG_USER", QStringLiteral("postgres"));
        // The first connection goes to the postgres database because PostgreSQL cannot drop the
        // database a session is connected to, and the bench database may not exist yet.
        p.baseDatos = QStringLiteral("postgres");
        auto admin = Database::abrir(p);
        if (!admin.db)
            return nullptr;
        nombrePg = QStringLiteral("norvane_bench_afiliacion");
        // The database name is fixed, so what an earlier run left behind is removed here; IF
        // EXISTS lets the first run pass.
        admin.db->ejecutar(QStringLiteral("DROP DATABASE IF EXISTS ") + nombrePg);
        admin.db->ejecutar(QStringLiteral("CREATE DATABASE ") + nombrePg);
        // The same parameters serve the second connection, with just the database name changed.
        p.baseDatos = nombrePg;
    } else {
        p.motor = Motor::SQLite;
        p.baseDatos = dir.filePath(QStringLiteral("bench.db"));
        p.crearArchivo = true;
    }
    auto a = Database::abrir(p);
    if (!a.db)
        return nullptr;
    OpcionesMigracion o;
    o.omitirSemillas = true;
    if (!ActualizarEsquema(*a.db, migracionesDelSistema(), o).ok)
        return nullptr;
    // a.db is a member of a local, which a return statement does not move by itself, and a
    // unique_ptr cannot be copied, hence the explicit move.
    return std::move(a.db);
}

// Affiliates 1..P, each with medicine and procedure records spread over
// ten codes under alarm and a few that are not; one in fifty died.
void llenar(const Database &db, qint64 n)
{
    // One affiliate per 20 records: the default 1,000,000 gives 50,000 affiliates with ten
    // medicine and ten procedure records each. The minimum of 1 also keeps the modulo in the
    // record loop from dividing by zero when n is below 20.
    const qint64 personas = qMax<qint64>(1, n / 20);
    // One transaction spans the whole fill; otherwise each INSERT would commit on its own and the
    // fill would take far longer.
    Transaccion t(db);
    {
        SqlQuery q(db, QStringLiteral("INSERT INTO Contributivo (Consecutivo_Contributivo, Tipo_Documento, "
                                      "Num_Documento, Primer_Apellido, Segundo_Apellido, Primer_Nombre, Segundo_Nombre, "
                                      "Fecha_Nac, Tipo_Sexo, Cod_Municipio, Fecha_Afiliacion_SGSSS, "
                                      "Fecha_Afiliacion_EPS, Codigo_EPS) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?)"));
        // Binds follow the order of the column list. Document numbers run from 1000001 to 1000000
        // + personas, the range the record loop below cycles through, and the empty QVariant
        // leaves Segundo_Nombre null.
        for (qint64 i = 1; i <= personas; ++i)
            q.bind(i).bind(QStringLiteral("CC")).bind(QString::number(1000000 + i)).bind(QStringLiteral("perez"))
                .bind(QStringLiteral("gomez")).bind(QStringLiteral("ana")).bind(QVariant())
                .bind(QStringLiteral("1970-01-02")).bind(QStringLiteral("F")).bind(QStringLiteral("05001"))
                .bind(QStringLiteral("2001-04-15")).bind(QStringLiteral("2005-01-31")).bind(QStringLiteral("EPS001"))
                .exec();
    }
    {
        SqlQuery a(db, QStringLiteral("INSERT INTO Tipo_Alarma_Med (Cod_Medicamento) VALUES (?)"));
        SqlQuery b(db, QStringLiteral("INSERT INTO Tipo_Alarma (Cod_CUPS, Cantidad) VALUES (?, 1)"));
        // Puts M0 to M9 and 890000 to 890009 under alarm; the number is padded to four digits, so
        // 7 becomes 890007.
        for (int i = 0; i < 10; ++i) {
            a.bind(QStringLiteral("M%1").arg(i)).exec();
            b.bind(QStringLiteral("89%1").arg(i, 4, 10, QChar(u'0'))).exec();
        }
    }
    {
        SqlQuery m(db, QStringLiteral("INSERT INTO Rips_Medicamentos (Tipo_Documento, Num_Documento, Cod_Medicamento, "
                                      "Num_Unidades, Valor_Total, Fecha_Sistema) VALUES (?,?,?,?,?,?)"));
        SqlQuery p(db, QStringLiteral("INSERT INTO Rips_Procedimiento (Tipo_Documento, Num_Documento, "
                                      "Cod_Procedimiento, Valor_Procedimiento, Cod_Dx_Principal, Fecha_Sistema) "
                                      "VALUES (?,?,?,?,?,?)"));
        // A date in the middle of March 2006, inside the range that seleccionPlana binds.
        const QString fecha = QStringLiteral("2006-03-15 10:00:00");
        // Each pass writes one medicine and one procedure record, so n / 2 passes give n rows, or
        // n - 1 when n is odd.
        for (qint64 i = 0; i < n / 2; ++i) {
            // Cycles through the affiliates' document numbers, so every record joins to a row of
            // Contributivo.
            const QString doc = QString::number(1000000 + 1 + i % personas);
            // Codes cycle through twelve values of which ten are under alarm, so M10 and M11 drop
            // out in the join. With the default size, the first affiliate gets passes 0, 50000,
            // 100000, 150000 and so on, whose codes are M0, M8, M4, M0: its ten records collapse
            // into three groups.
            m.bind(QStringLiteral("CC")).bind(doc).bind(QStringLiteral("M%1").arg(i % 12)).bind(2.0).bind(1500.5)
                .bind(fecha).exec();
            p.bind(QStringLiteral("CC")).bind(doc).bind(QStringLiteral("89%1").arg(i % 12, 4, 10, QChar(u'0')))
                .bind(100.25).bind(QStringLiteral("A0%1").arg(i % 10)).bind(fecha).exec();
        }
    }
    {
        SqlQuery u(db, QStringLiteral("INSERT INTO Rips_Urgencia (Tipo_Documento, Num_Documento, Estado_Salida) "
                                      "VALUES (?,?,?)"));
        // Affiliates 1, 11, 21 and so on get an emergency record; among them 1, 51, 101 get exit
        // state 2, which makes one affiliate in fifty.
        for (qint64 i = 1; i <= personas; i += 10)
            u.bind(QStringLiteral("CC")).bind(QString::number(1000000 + i)).bind(i % 50 == 1 ? 2 : 1).exec();
    }
    t.confirmar();
}

// The same grouped rows, selected and written as comma lines.
qint64 seleccionPlana(const Database &db, const QString &ruta)
{
    // Used both as select list and in GROUP BY, because each selected column that is not
    // aggregated must also be grouped. Its twelve columns follow three leading ones in each
    // statement.
    const QString comunes = QStringLiteral(
        "C.Tipo_Documento, C.Num_Documento, C.Primer_Apellido, C.Segundo_Apellido, C.Primer_Nombre, "
        "C.Segundo_Nombre, C.Fecha_Nac, C.Tipo_Sexo, C.Cod_Municipio, C.Fecha_Afiliacion_SGSSS, "
        "C.Fecha_Afiliacion_EPS, C.Codigo_EPS");
    // Both statements return code, quantity, value and the shared columns, and take the same two
    // date parameters, so one loop can run and write either. Medicines sum their units, while
    // procedures count their records.
    const QStringList sentencias{
        QStringLiteral("SELECT M.Cod_Medicamento, sum(M.Num_Unidades), sum(M.Valor_Total), ") + comunes +
            QStringLiteral(" FROM Contributivo C, Tipo_Alarma_Med A, Rips_Medicamentos M WHERE A.Cod_Medicamento = "
                           "M.Cod_Medicamento AND M.Tipo_Documento = C.Tipo_Documento AND M.Num_Documento = "
                           "C.Num_Documento AND M.Fecha_Sistema >= ? AND M.Fecha_Sistema < ? GROUP BY ") +
            comunes + QStringLiteral(", M.Cod_Medicamento"),
        QStringLiteral("SELECT P.Cod_Procedimiento, count(1), sum(P.Valor_Procedimiento), ") + comunes +
            QStringLiteral(" FROM Contributivo C, Tipo_Alarma A, Rips_Procedimiento P WHERE A.Cod_CUPS = "
                           "P.Cod_Procedimiento AND P.Tipo_Documento = C.Tipo_Documento AND P.Num_Documento = "
                           "C.Num_Documento AND P.Fecha_Sistema >= ? AND P.Fecha_Sistema < ? GROUP BY ") +
            comunes + QStringLiteral(", P.Cod_Procedimiento")};
    ArchivoExportacion archivo(ruta);
    // -1 cannot equal a real line count, so a file that does not open ends as a mismatch in
    // comparar.
    if (!archivo.abrir())
        return -1;
    qint64 lineas = 0;
    for (const QString &s : sentencias) {
        SqlQuery q(db, s);
        // The range is half open, from midnight of 1 March up to but excluding midnight of 1
        // April, so the last day counts whole. An invalid QTime with a valid date makes QDateTime
        // use midnight.
        q.bind(db.dialecto().valorFechaHora(QDateTime(QDate(2006, 3, 1), QTime())))
            .bind(db.dialecto().valorFechaHora(QDateTime(QDate(2006, 4, 1), QTime())))
            .exec();
        while (q.next()) {
            QStringList campos;
            // Fifteen is the three leading columns plus the twelve in comunes; adding a column
            // there means raising this limit.
            for (int i = 0; i < 15; ++i)
                campos << q.value(i).toString();
            // Fields are joined without quoting, which works because none of the filled values
            // contains a comma.
            archivo.escribirLinea(campos.join(u','));
            ++lineas;
        }
    }
    archivo.cerrar();
    return lineas;
}

// Writes affiliates in families of four that share a Num_Ficha and the head's document. For i = 6
// the ficha is 1, the head's document is 2000004 and the relation is H; i = 4 is that head, with
// relation F. The affiliates without document number are 7, 1007, 2007 and so on, which are never
// heads, so each head document named here belongs to a stored row.
void llenarSubsidiados(const Database &db, qint64 n)
{
    Transaccion t(db);
    SqlQuery q(db, QStringLiteral("INSERT INTO Subsidiado_Vigente (Consecutivo_Subsidiado, Cod_ARS, Tipo_Documento, "
                                  "Num_Documento, Num_Ficha, Cod_Municipio, TIPO_DOCUMENTO_CABEZA, NUM_DOCUMENTO_CABEZA, "
                                  "Primer_Apellido, Segundo_Apellido, Primer_Nombre, Segundo_Nombre, Fecha_Nac, "
                                  "Tipo_Sexo, Grupo_Etnico, Zona, FECHA_AFILIACION_SGSSS, FECHA_AFILIACION_ARS, "
                                  "RELACION_CABEZA, Nivel_Sisben, Tipo_Discapacidad, CLASE_AFILIACION, Num_Contrato) "
                                  "VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"));
    for (qint64 i = 0; i < n; ++i) {
        const bool cabeza = i % 4 == 0;
        q.bind(i).bind(QStringLiteral("EPS001")).bind(QStringLiteral("CC"))
            .bind(i % 1000 == 7 ? QString() : QString::number(2000000 + i)).bind(QString::number(i / 4))
            .bind(QStringLiteral("25001")).bind(QStringLiteral("CC")).bind(QString::number(2000000 + i - i % 4))
            .bind(QStringLiteral("PEREZ")).bind(QStringLiteral("GOMEZ")).bind(QStringLiteral("ANA"))
            .bind(QStringLiteral("MARIA")).bind(QStringLiteral("1980-05-06")).bind(QStringLiteral("F"))
            .bind(QStringLiteral("N")).bind(QStringLiteral("1")).bind(QStringLiteral("2001-01-01"))
            .bind(QStringLiteral("2002-02-02")).bind(cabeza ? QStringLiteral("F") : QStringLiteral("H"))
            .bind(QStringLiteral("2")).bind(QStringLiteral("N")).bind(QStringLiteral("SC")).bind(QStringLiteral("12"))
            .exec();
    }
    SqlQuery s(db, QStringLiteral("INSERT INTO SISBEN (Num_Ficha, Num_Orden, Primer_Nombre, Segundo_Nombre, "
                                  "Primer_Apellido, Segundo_Apellido, Nivel_Sisben) VALUES (?,?,?,?,?,?,2)"));
    for (qint64 i = 0; i < n / 4; i += 250)
        s.bind(QString::number(i)).bind(2).bind(QStringLiteral("ANA")).bind(QStringLiteral("MARIA"))
            .bind(QStringLiteral("PEREZ")).bind(QStringLiteral("GOMEZ")).exec();
    t.confirmar();
}

// The same rows, selected and written as comma lines.
qint64 subsidiadosPlanos(const Database &db, const QString &ruta)
{
    ArchivoExportacion archivo(ruta);
    if (!archivo.abrir())
        return -1;
    // These three values are the constants that llenarSubsidiados gives every row, so the
    // selection returns all n affiliates.
    SqlQuery q(db, QStringLiteral("Select * from Subsidiado_Vigente WHERE Cod_ARS=? AND Cod_Municipio=? AND "
                                  "Num_Contrato=?"));
    q.bind(QStringLiteral("EPS001")).bind(QStringLiteral("25001")).bind(QStringLiteral("12")).exec();
    qint64 lineas = 0;
    while (q.next()) {
        QStringList campos;
        // Reads by position in the table's own column order; 23 matches the number of columns the
        // filler sets.
        for (int i = 0; i < 23; ++i)
            campos << q.value(i).toString();
        archivo.escribirLinea(campos.join(u','));
        ++lineas;
    }
    archivo.cerrar();
    return lineas;
}

// Fills a fresh database, runs the export of the criteria, then the plain
// selection, and prints both rates (rows of the source per second).
int comparar(const QString &motor, qint64 filas, const std::function<void(const Database &)> &llenarBase,
             const CriteriosExportacion &c, const std::function<qint64(const Database &, const QString &)> &plana)
{
    // Declared before the database so that it is destroyed after it: the SQLite file is closed
    // before its folder is removed.
    QTemporaryDir dir;
    QString nombrePg;
    auto db = abrirBase(motor, dir, nombrePg);
    if (!db) {
        salida << "no se pudo preparar la base\n";
        return 1;
    }
    QElapsedTimer reloj;
    reloj.start();
    llenarBase(*db);
    // Flushed so that the fill time shows before the long export starts. Filling is timed apart
    // and enters neither rate.
    salida << "llenado: " << filas << " filas en " << reloj.elapsed() / 1000.0 << " s\n" << Qt::flush;

    MonitorSinVentanas monitor;
    monitor.fijarRotulos(MonitorProceso::Rotulos::Exportacion);
    CargueExportacion run(*db, monitor, {QStringLiteral("25000"), QDate(2006, 3, 31), QDate(2006, 3, 31)});
    const QString ruta = dir.filePath(QStringLiteral("exportado.txt"));
    // Restarted after the export object is built, so the figure covers the Cargue call alone.
    reloj.restart();
    const auto r = run.Cargue(c, ruta);
    const double tExport = reloj.elapsed() / 1000.0;
    // An empty file counts as a failure too, even if the export reports success, since its rate
    // would say nothing.
    if (r.fin != CargueExportacion::Fin::Exportado || QFileInfo(ruta).size() == 0) {
        salida << "la exportación falló o el archivo quedó vacío: " << r.mensaje << "\n";
        return 1;
    }
    // The export's line count comes from the monitor's counter, not from reading the file back.
    const qint64 lineas = monitor.contador(kExportados);
    reloj.restart();
    const qint64 planas = plana(*db, dir.filePath(QStringLiteral("plano.txt")));
    const double tPlano = reloj.elapsed() / 1000.0;
    // Both rates divide the requested source rows, not the lines written, so grouping does not
    // distort them: 1,000,000 records in 5 s print as 200000 filas/s however few lines result.
    salida << "exportación tipo " << c.tipo << ": " << lineas << " líneas en " << tExport << " s ("
           << qRound64(filas / tExport) << " filas/s)\n";
    salida << "selección plana:   " << planas << " líneas en " << tPlano << " s (" << qRound64(filas / tPlano)
           << " filas/s)\n";
    // Plain time over export time: 4 s against 5 s prints 0.80, meaning the export reaches 80 % of
    // the plain rate; above 1 it is the faster one.
    salida << "razón exportación/plana: " << QString::number(tPlano / tExport, 'f', 2) << "\n";
    // Only the number of lines is compared, not their content.
    return lineas == planas ? 0 : 1;
}

} // namespace

// Returns 2 for a wrong command line, 1 when the run fails or the counts differ, and 0 otherwise.
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const bool esMaestro = args.size() >= 2 && args.at(1) == QStringLiteral("maestro");
    if (args.size() < 2 || (args.at(1) != QStringLiteral("acuerdo217") && !esMaestro)) {
        salida << "uso: bench_exportacion_afiliacion acuerdo217|maestro [N] [sqlite|postgresql]\n";
        return 2;
    }
    // Text that is not a number converts to 0, which fills no records.
    const qint64 n = args.size() > 2 ? args.at(2).toLongLong() : 1000000;
    const QString motor = args.size() > 3 ? args.at(3) : QStringLiteral("sqlite");
    if (esMaestro) {
        CriteriosExportacion c;
        c.tipo = 54;
        c.posMunicipio = c.posARS = c.posContrato = 2;
        // Municipality, ARS and contract repeat the constants of llenarSubsidiados and of the
        // WHERE in subsidiadosPlanos; here the municipality is a number, there the text 25001.
        c.codMunicipio = 25001;
        c.codARS = QStringLiteral("EPS001");
        c.textoContrato = QStringLiteral("12");
        // The lambda fixes n, giving the filler the one-argument form comparar calls.
        return comparar(motor, n, [n](const Database &db) { llenarSubsidiados(db, n); }, c, subsidiadosPlanos);
    }
    CriteriosExportacion c;
    c.tipo = 100;
    c.fechaInicialElegida = true;
    // The same first day that seleccionPlana binds as its lower bound.
    c.fechaInicial = QDate(2006, 3, 1);
    return comparar(motor, n, [n](const Database &db) { llenar(db, n); }, c, seleccionPlana);
}
