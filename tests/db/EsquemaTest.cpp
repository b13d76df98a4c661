/*
 * Checks, against live test databases, the schema that ActualizarEsquema builds from a list of
 * migrations: its structure, its seeded rows and the way upgrades behave. Tests that need a
 * pending step either append one to migracionesDelSistema() or delete its row from
 * Version_Esquema. What the run reports in ResultadoMigracion is then compared with what the
 * database itself holds. One test starts this same program as a child process to play a second
 * workstation, so the progress text and the environment variable used by both sides have to agree.
 */
#include "db/Database.h"
#include "db/DbError.h"
#include "db/Migraciones.h"
#include "db/SqlQuery.h"

#include "BaseDePrueba.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QSqlRecord>
#include <cstdio>
#include <mutex>
#include <thread>

using namespace norvane;
using namespace norvane::prueba;

namespace {

// Names are lower-cased because PostgreSQL folds unquoted identifiers while SQLite keeps them as
// declared. The order of the columns is kept, so comparing two of these lists also compares
// positions.
QStringList nombresDe(const QSqlRecord &r)
{
    QStringList cols;
    for (int i = 0; i < r.count(); ++i)
        cols << r.fieldName(i).toLower();
    return cols;
}

// Table -> ordered column names, as the engine reports them.
QMap<QString, QStringList> estructura(Database &db)
{
    QMap<QString, QStringList> out;
    for (const QString &t : db.qsql().tables(QSql::Tables)) {
        // SQLite's own bookkeeping tables, such as sqlite_sequence, have no counterpart in
        // PostgreSQL and would make the comparison fail.
        if (t.startsWith(QLatin1String("sqlite_")))
            continue;
        out.insert(t.toLower(), nombresDe(db.qsql().record(t)));
    }
    return out;
}

} // namespace

// Needs a database of each engine at the same time, so it is not parameterised. Without a server
// it is skipped, unless NORVANE_REQUIRE_PG is set: a run meant to cover PostgreSQL then fails
// instead of passing by skipping.
TEST(Esquema, IgualEnSqliteYPostgres)
{
    if (!postgresDisponible()) {
        if (qEnvironmentVariableIsSet("NORVANE_REQUIRE_PG"))
            FAIL() << "El servidor PostgreSQL de pruebas no responde";
        GTEST_SKIP() << "Sin servidor PostgreSQL de pruebas";
    }
    auto sqlite = BaseTemporal::crear(MotorPrueba::SQLite, false);
    auto pg = BaseTemporal::crear(MotorPrueba::PostgreSQL, false);
    const auto a = estructura(sqlite->db());
    const auto b = estructura(pg->db());
    EXPECT_EQ(a.keys(), b.keys());
    // value() gives an empty list for a table that b lacks. A table found only in b is caught by
    // the comparison of keys above.
    for (auto it = a.begin(); it != a.end(); ++it)
        EXPECT_EQ(it.value(), b.value(it.key())) << it.key().toStdString();
    // Two empty maps would also be equal; this keeps the test from passing when no tables were
    // read.
    EXPECT_GT(a.size(), 1);
}

class EsquemaMotores : public PruebaBD
{
};

// The fixture's database has already been through the system's migrations, so a second run must
// find nothing pending, must not take the database for a new one, and must leave as many recorded
// steps as the list has.
TEST_P(EsquemaMotores, MigracionesRepetidasNoHacenNada)
{
    const ResultadoMigracion r = ActualizarEsquema(db());
    EXPECT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_TRUE(r.aplicadas.isEmpty());
    EXPECT_FALSE(r.baseNueva);
    EXPECT_EQ(migracionesAplicadas(db()).size(), migracionesDelSistema().size());
}

// Each step stands or falls alone: the good step before the failing one stays applied, while the
// failing one leaves neither its table nor its record. Being unrecorded, it stays pending for a
// later run.
TEST_P(EsquemaMotores, MigracionFallidaDejaLaBaseComoEstaba)
{
    QList<Migracion> lista = migracionesDelSistema();
    lista << Migracion{QStringLiteral("9998_buena"), QStringLiteral("crea"), [](ContextoMigracion &ctx) {
                           ctx.crearTabla(
                               Tabla(QStringLiteral("Prueba_Buena")).texto(QStringLiteral("A"), 5));
                       }};
    lista << Migracion{QStringLiteral("9999_mala"), QStringLiteral("falla a medias"),
                       [](ContextoMigracion &ctx) {
                           ctx.crearTabla(Tabla(QStringLiteral("Prueba_Mala")).texto(QStringLiteral("A"), 5));
                           // Fails after the table has been created, so there is something to
                           // undo; a step failing on its first statement would not show that the
                           // creation of a table is rolled back.
                           ctx.ejecutar(QStringLiteral("INSERT INTO NoExiste VALUES (1)"));
                       }};
    const ResultadoMigracion r = ActualizarEsquema(db(), lista);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.error.contains(QLatin1String("9999_mala"))) << r.error.toStdString();
    EXPECT_EQ(r.aplicadas, QStringList{QStringLiteral("9998_buena")});
    EXPECT_TRUE(db().existeTabla(QStringLiteral("Prueba_Buena")));
    EXPECT_FALSE(db().existeTabla(QStringLiteral("Prueba_Mala")));
    EXPECT_FALSE(migracionesAplicadas(db()).contains(QStringLiteral("9999_mala")));
}

TEST_P(EsquemaMotores, CodigosSinDistinguirMayusculas)
{
    db().ejecutar(QStringLiteral("INSERT INTO Usuario (Cod_Usuario, Nombre_Usuario) VALUES (?, ?)"),
                  {QStringLiteral("Oper1"), QStringLiteral("Operador Uno")});
    EXPECT_EQ(db().escalar(QStringLiteral("SELECT Nombre_Usuario FROM Usuario WHERE Cod_Usuario = ?"),
                           {QStringLiteral("OPER1")})
                  .toString(),
              QStringLiteral("Operador Uno"));
    EXPECT_THROW(db().ejecutar(QStringLiteral("INSERT INTO Usuario (Cod_Usuario) VALUES (?)"),
                               {QStringLiteral("OPER1")}),
                 DbError);
}

TEST_P(EsquemaMotores, SemillasCompletas)
{
    EXPECT_EQ(db().escalar(QStringLiteral("SELECT COUNT(*) FROM Municipio")).toInt(), 1122);
    EXPECT_EQ(db().escalar(QStringLiteral("SELECT Nombre_Municipio FROM Municipio WHERE Cod_Municipio = ?"),
                           {QStringLiteral("11001")})
                  .toString(),
              QStringLiteral("BOGOTÁ, D.C."));
}

// Workstations starting at once after an upgrade apply each step once.
TEST_P(EsquemaMotores, ActualizacionesSimultaneasAplicanCadaPasoUnaVez)
{
    QList<Migracion> lista = migracionesDelSistema();
    for (const char *tabla : {"Prueba_A", "Prueba_B"}) {
        const QString nombre = QLatin1String(tabla);
        // The step runs after this iteration has ended, on another thread, so the lambda keeps its
        // own copy of nombre. The identifiers come out as 999_Prueba_A and 999_Prueba_B.
        lista << Migracion{QStringLiteral("999_") + nombre, nombre, [nombre](ContextoMigracion &ctx) {
                               ctx.crearTabla(Tabla(nombre).texto(QStringLiteral("A"), 5));
                           }};
    }
    // Guards errores and aplicadas, which the three threads share. It is taken only once the
    // upgrade has returned; locking earlier would put the threads in single file and the upgrades
    // would not overlap.
    std::mutex m;
    QStringList errores;
    int aplicadas = 0;
    std::vector<std::thread> hilos;
    const ParametrosConexion p = base().parametros();
    for (int h = 0; h < 3; ++h) {
        hilos.emplace_back([&]() {
            // Each thread opens its own connection, because a Qt SQL connection may only be used
            // from the thread that created it.
            auto ap = Database::abrir(p);
            const ResultadoMigracion r =
                ap.db ? ActualizarEsquema(*ap.db, lista) : ResultadoMigracion{false, ap.detalle};
            std::lock_guard<std::mutex> l(m);
            if (!r.ok)
                errores << r.error;
            aplicadas += int(r.aplicadas.size());
        });
    }
    for (auto &h : hilos)
        h.join();
    EXPECT_TRUE(errores.isEmpty()) << errores.join(u'\n').toStdString();
    // The sum over the three threads: 2 whether one thread applied both steps or two shared them.
    // If each thread had applied both it would be 6.
    EXPECT_EQ(aplicadas, 2);
    EXPECT_TRUE(db().existeTabla(QStringLiteral("Prueba_B")));
}

namespace {

// The other workstation's connection (lineasDeConexion), for the child.
const char kVariableOtroEquipo[] = "NORVANE_PRUEBA_ESQUEMA_OTRO_EQUIPO";

// Connections below bound each statement to a second; this step takes three.
QList<Migracion> conPasoLargo()
{
    QList<Migracion> lista = migracionesDelSistema();
    // The title shows up in the progress line that PasoLargoYOtroEquipoSinTiempoDeEspera waits
    // for, so the two texts must change together. pg_sleep ties this list to PostgreSQL.
    lista << Migracion{QStringLiteral("9990_paso_largo"), QStringLiteral("Paso largo de prueba"),
                       [](ContextoMigracion &ctx) { ctx.ejecutar(QStringLiteral("SELECT pg_sleep(3)")); }};
    return lista;
}

// Tells whether the connection's statement time-out is in force by asking for a two-second sleep,
// longer than the 1 s limit its callers set. A cut statement arrives as DbError and gives true;
// without a limit the call takes the full two seconds and gives false.
bool cortaSentenciaLarga(const Database &db)
{
    try {
        db.escalar(QStringLiteral("SELECT pg_sleep(2)"));
        return false;
    } catch (const DbError &) {
        return true;
    }
}

} // namespace

// The other workstation: upgrades under a 1 s time-out, printing what its
// start-up window would show.
TEST(EsquemaOtroEquipo, ActualizaConPasoLargo)
{
    // An unset variable gives an empty text, which split turns into a single empty element. The
    // size is then 1, below 6, and an ordinary run of the whole program skips this test.
    const QStringList v = qEnvironmentVariable(kVariableOtroEquipo).split(u'\n');
    if (v.size() < 6)
        GTEST_SKIP() << "solo como proceso hijo";
    ParametrosConexion p = conexionDeLineas(v);
    p.tiempoEspera = 1;
    auto ap = Database::abrir(p);
    ASSERT_TRUE(ap.db) << ap.detalle.toStdString();
    OpcionesMigracion o;
    o.avance = [](const QString &texto) {
        // puts adds the line end that the parent looks for. The flush matters because stdout is a
        // pipe here and would be buffered: without it the parent might see the line only after the
        // step had finished.
        std::puts(texto.toUtf8().constData());
        std::fflush(stdout);
    };
    const ResultadoMigracion r = ActualizarEsquema(*ap.db, conPasoLargo(), o);
    EXPECT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(r.aplicadas, QStringList{QStringLiteral("9990_paso_largo")});
    EXPECT_TRUE(cortaSentenciaLarga(*ap.db));
}

// A schema step longer than the statement time-out completes, and the start
// says which step runs; another workstation starting meanwhile says it waits
// for that upgrade and waits past its own time-out. Ordinary statements of
// both are cut again afterwards.
TEST_P(EsquemaMotores, PasoLargoYOtroEquipoSinTiempoDeEspera)
{
    if (GetParam() != MotorPrueba::PostgreSQL)
        GTEST_SKIP() << "SQLite no corta sentencias por tiempo";
    QProcess otroEquipo;
    QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
    entorno.insert(QLatin1String(kVariableOtroEquipo), lineasDeConexion(base().parametros()).join(u'\n'));
    otroEquipo.setProcessEnvironment(entorno);
    otroEquipo.start(QCoreApplication::applicationFilePath(),
                     {QStringLiteral("--gtest_filter=EsquemaOtroEquipo.*")});
    // Seeing this line means that the child has reached the long step. Starting before that could
    // let this process apply the step itself, and the expectations below about waiting would fail.
    const QByteArray paso = QStringLiteral("Actualizando la estructura de la base de datos: Paso largo de prueba...\n")
                                .toUtf8();
    QByteArray salida;
    // Output may arrive in pieces, so it is gathered until the whole line is there. The loop also
    // ends when waitForReadyRead gives up, after 60 s without output or when the child has ended;
    // the assertion then shows what was received.
    while (!salida.contains(paso) && otroEquipo.waitForReadyRead(60000))
        salida += otroEquipo.readAllStandardOutput();
    ASSERT_TRUE(salida.contains(paso)) << salida.toStdString();

    ParametrosConexion p = base().parametros();
    p.tiempoEspera = 1;
    auto ap = Database::abrir(p);
    ASSERT_TRUE(ap.db) << ap.detalle.toStdString();
    QStringList oido;
    OpcionesMigracion o;
    o.avance = [&oido](const QString &texto) { oido << texto; };
    QElapsedTimer reloj;
    reloj.start();
    const ResultadoMigracion r = ActualizarEsquema(*ap.db, conPasoLargo(), o);
    EXPECT_TRUE(r.ok) << r.error.toStdString();
    // Longer than this connection's 1 s limit, so the wait was not cut by it. The child's step
    // sleeps 3 s and had only just been announced, which leaves a margin.
    EXPECT_GT(reloj.elapsed(), 1000);
    // By the time the wait ends the child has applied and recorded the step, so nothing is left to
    // do here.
    EXPECT_TRUE(r.aplicadas.isEmpty());
    EXPECT_EQ(oido, QStringList{QStringLiteral("Otro equipo está actualizando la estructura de la base de datos. "
                                               "Esperando a que termine...")});
    EXPECT_TRUE(cortaSentenciaLarga(*ap.db));

    ASSERT_TRUE(otroEquipo.waitForFinished(60000));
    salida += otroEquipo.readAllStandardOutput();
    EXPECT_EQ(otroEquipo.exitCode(), 0) << salida.toStdString();
    EXPECT_TRUE(migracionesAplicadas(db()).contains(QStringLiteral("9990_paso_largo")));
}

TEST_P(EsquemaMotores, TablasDeCodigosSembradas)
{
    struct Caso
    {
        const char *tabla;
        int minimo;
        int maximo;
    };
    // Minimum and maximum are equal in every row, so these counts are exact.
    const Caso casos[] = {
        {"Municipio", 1122, 1122},       {"Diagnostico", 12653, 12653},
        {"DiagnosticoCIE9", 7460, 7460}, {"Cups", 13725, 13725},
        {"Tipo_Documento", 16, 16},      {"Tipo_Causa_Externa", 15, 15},
        {"Tipo_Consulta", 10, 10},       {"Administradoras_Salud", 167, 167},
    };
    for (const Caso &c : casos) {
        const int n = db().escalar(QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(c.tabla)).toInt();
        EXPECT_GE(n, c.minimo) << c.tabla;
        EXPECT_LE(n, c.maximo) << c.tabla;
    }
    // The current coding carries the public age and sex limits; the older
    // one none (NULL, no limit).
    EXPECT_EQ(
        db().escalar(QStringLiteral("SELECT COUNT(*) FROM Diagnostico WHERE Tipo_Edad_Inicial IS NOT NULL OR "
                                    "Edad_Inicial IS NOT NULL OR Tipo_Edad_Final IS NOT NULL OR "
                                    "Edad_Final IS NOT NULL OR Sexo IS NOT NULL"))
            .toInt(),
        2705);
    EXPECT_EQ(
        db().escalar(QStringLiteral("SELECT COUNT(*) FROM DiagnosticoCIE9 WHERE Edad_Inicial IS NOT NULL OR "
                                    "Edad_Final IS NOT NULL OR Sexo IS NOT NULL"))
            .toInt(),
        0);
}

// Seeded codes must be found in any case and come back in their stored spelling: asking for e812
// gives E812.
TEST_P(EsquemaMotores, CodigosSembradosSinDistinguirMayusculas)
{
    struct Caso
    {
        const char *consulta;
        const char *codigo;
        const char *esperado;
    };
    const Caso casos[] = {
        {"SELECT Nombre_Tipo_Documento FROM Tipo_Documento WHERE Cod_Tipo_Documento = ?", "cc",
         "Cédula de ciudadanía"},
        {"SELECT Nombre_Dx FROM Diagnostico WHERE Cod_Dx = ?", "r51x", "CEFALEA"},
        {"SELECT Cod_Dx FROM DiagnosticoCIE9 WHERE Cod_Dx = ?", "e812", "E812"},
        {"SELECT Cod_Cups FROM Cups WHERE Cod_Cups = ?", "5dsa01", "5DSA01"},
        {"SELECT DISTINCT Cod_EAS FROM Administradoras_Salud WHERE Cod_EAS = ?", "eps001", "EPS001"},
        {"SELECT Cod_Municipio FROM Municipio WHERE Nombre_Municipio = ?", "abejorral", "05002"},
    };
    for (const Caso &c : casos) {
        EXPECT_EQ(db().escalar(QString::fromUtf8(c.consulta), {QString::fromUtf8(c.codigo)}).toString(),
                  QString::fromUtf8(c.esperado))
            << c.consulta;
    }
}

// A database whose texts are CITEXT (PostgreSQL before collations) is brought
// to the collation in place: every row stays as typed, rows that differ only
// by case stay apart and still compare equal, views and unique indexes keep
// working, and each rewritten table is told. A new database has no CITEXT.
TEST_P(EsquemaMotores, TextosSinCitextConservanLasFilas)
{
    const bool pg = GetParam() != MotorPrueba::SQLite;
    const QString contarCitext = QStringLiteral(
        "SELECT COUNT(*) FROM pg_attribute a JOIN pg_class c ON c.oid = a.attrelid JOIN pg_namespace n "
        "ON n.oid = c.relnamespace JOIN pg_type t ON t.oid = a.atttypid WHERE n.nspname = current_schema() "
        "AND t.typname = 'citext'");
    // SQLite has no CITEXT, so there the old tables take the engine's usual text type and the step
    // must leave them working as they were.
    QString viejo = db().dialecto().tipoTexto(20);
    if (pg) {
        EXPECT_EQ(db().escalar(contarCitext).toInt(), 0);
        db().ejecutar(QStringLiteral("CREATE EXTENSION IF NOT EXISTS citext"));
        viejo = QStringLiteral("CITEXT");
    }
    db().ejecutar(QStringLiteral("CREATE TABLE Prueba_Vieja (Id INTEGER, Codigo %1, Nombre %1)").arg(viejo));
    db().ejecutar(QStringLiteral("CREATE INDEX IX_Prueba_Vieja ON Prueba_Vieja (Codigo)"));
    db().ejecutar(QStringLiteral("CREATE TABLE Prueba_Unica (Codigo %1 PRIMARY KEY)").arg(viejo));
    // PostgreSQL refuses to change the type of a column that a view uses, so this view makes the
    // step deal with dependent views. It joins both tables, which also checks that their columns
    // can still be compared with each other.
    db().ejecutar(QStringLiteral("CREATE VIEW Prueba_Vista AS SELECT V.Codigo, COUNT(*) AS N FROM Prueba_Vieja V "
                                 "JOIN Prueba_Unica U ON U.Codigo = V.Codigo GROUP BY V.Codigo"));
    const QStringList codigos{u"abc"_qs, u"ABC"_qs, u"Abc"_qs, u"Ñandú"_qs};
    for (int i = 0; i < codigos.size(); ++i)
        db().ejecutar(QStringLiteral("INSERT INTO Prueba_Vieja VALUES (?, ?, ?)"), {i, codigos[i], QString(codigos[i] + u" x")});
    // Spellings that differ from the ones in Prueba_Vieja, so the view's join finds rows only if
    // the comparison ignores case.
    for (const QString &c : {u"aBC"_qs, u"ñANDÚ"_qs})
        db().ejecutar(QStringLiteral("INSERT INTO Prueba_Unica VALUES (?)"), {c});
    // Forgetting the record makes this one step pending again; the others stay recorded, so
    // aplicadas is expected to hold just this one.
    db().ejecutar(QStringLiteral("DELETE FROM Version_Esquema WHERE Id = ?"), {u"0051_textos_sin_citext"_qs});

    OpcionesMigracion o;
    o.omitirSemillas = true;
    QStringList avisos;
    o.avance = [&avisos](const QString &t) { avisos << t; };
    const ResultadoMigracion r = ActualizarEsquema(db(), migracionesDelSistema(), o);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(r.aplicadas, QStringList{u"0051_textos_sin_citext"_qs});
    if (pg) {
        EXPECT_EQ(db().escalar(contarCitext).toInt(), 0);
        EXPECT_TRUE(avisos.filter(u"prueba_vieja"_qs).size() == 1) << avisos.join(u'\n').toStdString();
    }

    SqlQuery q(db(), QStringLiteral("SELECT Codigo, Nombre FROM Prueba_Vieja ORDER BY Id"));
    q.exec();
    QStringList guardados;
    while (q.next())
        guardados << q.value(0).toString() + u'|' + q.value(1).toString();
    EXPECT_EQ(guardados, QStringList({u"abc|abc x"_qs, u"ABC|ABC x"_qs, u"Abc|Abc x"_qs, u"Ñandú|Ñandú x"_qs}));
    EXPECT_EQ(db().escalar(QStringLiteral("SELECT COUNT(*) FROM Prueba_Vieja WHERE Codigo = ?"), {u"aBc"_qs}).toInt(), 3);
    EXPECT_EQ(db().escalar(QStringLiteral("SELECT N FROM Prueba_Vista WHERE Codigo = ?"), {u"ABC"_qs}).toInt(), 3);
    // PostgreSQL gives two groups, abc and ñandú. SQLite's built-in case folding covers only
    // ASCII, so Ñandú and ñANDÚ do not join there and one group remains.
    EXPECT_EQ(db().escalar(QStringLiteral("SELECT COUNT(*) FROM Prueba_Vista")).toInt(), pg ? 2 : 1);
    EXPECT_THROW(db().ejecutar(QStringLiteral("INSERT INTO Prueba_Unica VALUES (?)"), {u"ABC"_qs}), DbError);
}

// A period of a service's own date is read through an index of that date:
// the rows read follow the period, not the years of records stored.
TEST_P(EsquemaMotores, PeriodoDeUnServicioSeLeePorSuIndice)
{
    // Each pair also gives the index name that is looked for: Rips_Consulta with Fecha_Consulta
    // requires IX_Rips_Consulta_Fecha_Consulta. A new pair needs an index named that way.
    const std::pair<const char *, const char *> casos[] = {
        {"Rips_Consulta", "Fecha_Consulta"},
        {"Rips_Procedimiento", "Fecha_Procedimiento"},
        {"Rips_Urgencia", "Fecha_Ingreso"},
        {"Rips_Hospitalizacion", "Fecha_Ingreso"},
        {"Rips_Hospitalizacion", "Fecha_Egreso"},
        {"Rips_Recien_Nacido", "Fecha_Nacimiento"},
        {"Rips_Servicios_Facturados", "Fecha_Factura"},
        {"Rips_Servicios_Facturados", "Fecha_Inicio"},
        {"Rips_Remision", "Fecha_Reporte"},
        {"Rips_Remision", "Fecha_Remision"},
        {"Rips_Descripcion_Agrupada", "Fecha_Sistema"},
    };
    const bool sqlite = GetParam() == MotorPrueba::SQLite;
    // Empty tables: the server is told to take any index there is.
    if (!sqlite)
        db().ejecutar(QStringLiteral("SET enable_seqscan = off"));
    for (const auto &[tabla, fecha] : casos) {
        SqlQuery q(db(), QStringLiteral("%1 SELECT COUNT(*) FROM %2 WHERE %3 >= '2024-12-01' AND %3 < '2025-01-01'")
                             .arg(sqlite ? QStringLiteral("EXPLAIN QUERY PLAN") : QStringLiteral("EXPLAIN"),
                                  QLatin1String(tabla), QLatin1String(fecha)));
        q.exec();
        QString plan;
        // SQLite's plan has its text in the fourth column, detail; PostgreSQL's has a single text
        // column.
        while (q.next())
            plan += q.value(sqlite ? 3 : 0).toString() + u'\n';
        EXPECT_TRUE(plan.contains(QStringLiteral("IX_%1_%2").arg(QLatin1String(tabla), QLatin1String(fecha)),
                                  Qt::CaseInsensitive))
            << tabla << "." << fecha << ":\n" << plan.toStdString();
    }
}

// An office's database upgraded to the index led by the invoice number:
// the count of an invoice's stored copies, asked for every invoice row a
// report lists, goes through it at once, not only after a later load has
// taken statistics. PostgreSQL weighs a new index by the statistics of its
// columns, which it already has.
TEST_P(EsquemaMotores, CopiasDeUnaFacturaContadasPorSuNumeroTrasActualizar)
{
    if (GetParam() != MotorPrueba::SQLite)
        GTEST_SKIP() << "PostgreSQL pesa un índice nuevo por las estadísticas de sus columnas";
    const QString paso = u"0090_indice_numero_factura"_qs;
    db().ejecutar(QStringLiteral("DROP INDEX IX_Rips_Servicios_Facturados_Numero"));
    db().ejecutar(QStringLiteral("DELETE FROM Version_Esquema WHERE Id = ?"), {paso});
    // One provider's invoices, with the statistics its loads left.
    for (int i = 0; i < 200; ++i)
        db().ejecutar(QStringLiteral("INSERT INTO Rips_Servicios_Facturados (Remision, Cod_IPS, Num_Factura) "
                                     "VALUES (?, ?, ?)"),
                      {u"R1"_qs, u"050010000101"_qs, QStringLiteral("F%1").arg(i, 7, 10, QChar(u'0'))});
    // SQLite keeps statistics per index, and the dropped index gets none here. The 200 rows share
    // one provider, so the provider's code alone narrows nothing, while the number leads to a
    // single row.
    db().ejecutar(QStringLiteral("ANALYZE"));

    OpcionesMigracion o;
    o.omitirSemillas = true;
    const ResultadoMigracion r = ActualizarEsquema(db(), migracionesDelSistema(), o);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(r.aplicadas, QStringList{paso});
    SqlQuery q(db(), QStringLiteral("EXPLAIN QUERY PLAN SELECT COUNT(*) FROM Rips_Servicios_Facturados O "
                                    "WHERE O.Cod_IPS = ? AND O.Num_Factura = ?"));
    q.bind(u"050010000101"_qs).bind(u"F0000100"_qs).exec();
    QString plan;
    while (q.next())
        plan += q.value(3).toString() + u'\n';
    EXPECT_TRUE(plan.contains(QLatin1String("IX_Rips_Servicios_Facturados_Numero"))) << plan.toStdString();
}

NORVANE_EN_AMBOS_MOTORES(EsquemaMotores);

// The positional writers of the loads fill these tables: their column counts
// are fixed, and each failed-record twin mirrors its table (the invoices'
// replaced-copy flag, which the database keeps, only in the invoices').
class EsquemaRegistros : public PruebaBD
{
protected:
    bool conSemillas() const override { return false; }
};

TEST_P(EsquemaRegistros, ColumnasDeLasTablasDeRegistros)
{
    const std::pair<const char *, int> casos[] = {
        {"Rips_Servicios_Facturados", 25},
        {"Rips_Totales", 22},
        {"Rips_Descripcion_Agrupada", 14},
        {"Rips_Usuario", 23},
        {"Rips_Consulta", 25},
        {"Rips_Procedimiento", 25},
        {"Rips_Urgencia", 25},
        {"Rips_Hospitalizacion", 27},
        {"Rips_Recien_Nacido", 22},
        {"Rips_Medicamentos", 24},
        {"Rips_Otros_Servicios", 18},
        {"Rpt_Rechazos", 17},
        {"Rips_Calidad", 7},
        {"Rips_Remision", 19},
        {"Rips_Remision_Archivos", 12},
        {"Rips_Remision_Control", 4},
        {"Tmp_RipsDesAgrupada", 13},
        {"Rips_MatArchivos", 4},
    };
    // A table that does not exist gives a record with no fields, so its count of 0 fails the
    // comparison.
    for (const auto &[tabla, n] : casos)
        EXPECT_EQ(db().qsql().record(QString::fromLatin1(tabla).toLower()).count(), n) << tabla;

    for (const char *tabla :
         {"Rips_Servicios_Facturados", "Rips_Usuario", "Rips_Consulta", "Rips_Procedimiento", "Rips_Urgencia",
          "Rips_Hospitalizacion", "Rips_Medicamentos", "Rips_Otros_Servicios"}) {
        const QString nombre = QString::fromLatin1(tabla).toLower();
        // Builds the twin's columns from the table's own, in order, with errores_registro last.
        // For instance, Rips_Servicios_Facturados has 25, loses copia_reemplazada and gains
        // errores_registro, so 25 remain; Rips_Usuario goes from 23 to 24.
        QStringList esperadas = nombresDe(db().qsql().record(nombre));
        esperadas.removeAll(QStringLiteral("copia_reemplazada"));
        // This twin goes without these two columns, so 24 becomes 24 - 2 + 1 = 23.
        if (nombre == QLatin1String("rips_medicamentos")) {
            esperadas.removeAll(QStringLiteral("edad"));
            esperadas.removeAll(QStringLiteral("tipo_edad"));
        }
        esperadas << QStringLiteral("errores_registro");
        EXPECT_EQ(nombresDe(db().qsql().record(nombre + QStringLiteral("_cm"))), esperadas) << tabla;
    }
}

NORVANE_EN_AMBOS_MOTORES(EsquemaRegistros);
