/*
 * Runs the SQL that each engine's Dialect builds on real tables, and checks that SQLite and
 * PostgreSQL give the same answers or differ only where the tests say so. The fixture creates a
 * two-row table with dialect types, and the tests then take the dialect from db(), put its
 * fragments into statements and compare what comes back. One plain test works only when this same
 * executable is started again as a child process, to play a second writer. The tests of table
 * statistics read PostgreSQL's catalogue, so on SQLite they skip or stop early.
 */
#include "db/Database.h"
#include "db/SqlQuery.h"
#include "db/TransaccionEscritura.h"

#include "BaseDePrueba.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>
#include <QThread>

#include <cstdio>

using namespace norvane;
using namespace norvane::prueba;

class Dialecto : public PruebaBD
{
protected:
    // The tests read only tables they create themselves and PostgreSQL's catalogue, so no seed
    // rows are asked for.
    bool conSemillas() const override { return false; }

    // The base SetUp has to run first, because db() is used right after it. A skip or a fatal
    // failure in there only returns from that function, so both are checked here before touching
    // the database.
    void SetUp() override
    {
        PruebaBD::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        const Dialect &d = db().dialecto();
        // The column types come from the dialect, so one CREATE TABLE text serves both engines.
        db().ejecutar(QStringLiteral("CREATE TABLE Prueba_Fechas (Id %1, Codigo %2, Fecha %3, Momento %4, Hora %5)")
                          .arg(d.tipoEntero(), d.tipoTexto(10), d.tipoFecha(), d.tipoFechaHora(), d.tipoHora()));
        // One statement is bound and run twice. Row 1 holds "Abc" in mixed case, which later tests
        // look up as "ABC".
        SqlQuery ins(db(), QStringLiteral("INSERT INTO Prueba_Fechas VALUES (?, ?, ?, ?, ?)"));
        ins.bindTodos({1, QStringLiteral("Abc"), d.valorFecha(QDate(2004, 3, 15)),
                       d.valorFechaHora(QDateTime(QDate(2004, 3, 15), QTime(8, 30))), QStringLiteral("08:30")})
            .exec();
        // Row 2 falls on the last second of a year's last day, so an upper bound of 23:00 on that
        // same day leaves it out.
        ins.bindTodos({2, QStringLiteral("xyz"), d.valorFecha(QDate(2011, 12, 31)),
                       d.valorFechaHora(QDateTime(QDate(2011, 12, 31), QTime(23, 59, 59))), QStringLiteral("23:59")})
            .exec();
    }
};

TEST_P(Dialecto, FechasSeGuardanYSeLeenIgual)
{
    const Dialect &d = db().dialecto();
    // Reads row 1 back through the dialect's readers, the counterparts of valorFecha and
    // valorFechaHora used when it was written.
    SqlQuery q(db(), QStringLiteral("SELECT Fecha, Momento, Hora FROM Prueba_Fechas WHERE Id = ?"));
    q.bind(1).exec();
    ASSERT_TRUE(q.next());
    EXPECT_EQ(d.leerFecha(q.value(0)), QDate(2004, 3, 15));
    EXPECT_EQ(d.leerFechaHora(q.value(1)), QDateTime(QDate(2004, 3, 15), QTime(8, 30)));
    // The hour is compared as plain text: its leading zero must survive and no seconds may be
    // added.
    EXPECT_EQ(q.value(2).toString(), QStringLiteral("08:30"));
}

TEST_P(Dialecto, FechaGuardadaComoTexto)
{
    // Dates that come back as text: the stored form, a time after it, blanks
    // around it, impossible days, and forms the stored one never has.
    const struct
    {
        const char *texto;
        QDate fecha;
    } casos[] = {
        {"2004-03-15", QDate(2004, 3, 15)},     {"2004-03-15 08:30:00", QDate(2004, 3, 15)},
        {" 2000-02-29 ", QDate(2000, 2, 29)},   {"2001-02-29", QDate()},
        {"2004-13-01", QDate()},
        {"15/03/2004", QDate()},                {"20x4-03-15", QDate()},
        {"", QDate()},
    };
    // Two invalid QDate values compare equal, so the same check covers the refused texts. The year
    // 2000 was a leap year, so its 29 February is read even with blanks around it, while that of
    // 2001 gives an invalid date.
    for (const auto &c : casos)
        EXPECT_EQ(db().dialecto().leerFecha(QString::fromLatin1(c.texto)), c.fecha) << c.texto;
}

TEST_P(Dialecto, ComparacionYOrdenPorFechaLigada)
{
    // Both rows pass the first condition, row 1 by being equal to the bound. Row 2's moment,
    // 23:59:59, is not below 23:00, so one row is left. This holds only if bound values take the
    // same form as the stored ones.
    const auto n = db().escalar(QStringLiteral("SELECT COUNT(*) FROM Prueba_Fechas WHERE Fecha >= ? AND Momento < ?"),
                                {db().dialecto().valorFecha(QDate(2004, 3, 15)),
                                 db().dialecto().valorFechaHora(QDateTime(QDate(2011, 12, 31), QTime(23, 0)))});
    EXPECT_EQ(n.toInt(), 1);
}

TEST_P(Dialecto, FuncionesDeFechaYTexto)
{
    const Dialect &d = db().dialecto();
    // The arguments are SQL fragments, not values: the '-' literal brings its own quotes, and a
    // placeholder can stand where a date is expected. The results are read by position, 0 to 5, in
    // the order of the arg() call.
    const QString sql = QStringLiteral("SELECT %1, %2, %3, %4, %5, %6 FROM Prueba_Fechas WHERE Id = 2")
                            .arg(d.anio(QStringLiteral("Fecha")), d.mes(QStringLiteral("Fecha")),
                                 d.subcadena(QStringLiteral("Codigo"), QStringLiteral("2"), QStringLiteral("2")),
                                 d.concatenar({QStringLiteral("Codigo"), QStringLiteral("'-'"), QStringLiteral("Hora")}),
                                 d.fechaComoTexto(QStringLiteral("Fecha")),
                                 d.diasEntre(QStringLiteral("?"), QStringLiteral("Fecha")));
    SqlQuery q(db(), sql);
    q.bind(d.valorFecha(QDate(2011, 12, 1))).exec();
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 2011);
    EXPECT_EQ(q.value(1).toInt(), 12);
    // Positions count from 1: two characters of "xyz" starting at the second give "yz".
    EXPECT_EQ(q.value(2).toString(), QStringLiteral("yz"));
    EXPECT_EQ(q.value(3).toString(), QStringLiteral("xyz-23:59"));
    EXPECT_EQ(q.value(4).toString(), QStringLiteral("31/12/2011"));
    // The earlier date goes first: from 1 December, the bound value, to 31 December there are 30
    // days, without counting both ends.
    EXPECT_EQ(q.value(5).toInt(), 30);
}

TEST_P(Dialecto, FechaActualEsLaDelServidor)
{
    // The current date is asked of the server and compared with this machine's clock. One day of
    // difference is allowed in either direction, because the two may be in different time zones or
    // midnight may pass between the two readings.
    const QDate hoy = db().dialecto().leerFecha(db().escalar(QStringLiteral("SELECT ") + db().dialecto().fechaActual()));
    EXPECT_LE(qAbs(hoy.daysTo(QDate::currentDate())), 1);
}

TEST_P(Dialecto, LimitarYTablaTemporal)
{
    const Dialect &d = db().dialecto();
    // The table has two rows, so counting a single one shows that the limit was applied to a
    // SELECT that already carries its own ORDER BY.
    SqlQuery q(db(), d.limitar(QStringLiteral("SELECT Id FROM Prueba_Fechas ORDER BY Id DESC"), 1));
    q.exec();
    int filas = 0;
    while (q.next())
        ++filas;
    EXPECT_EQ(filas, 1);
    // The bound 5 lets both rows through. The count that follows finds "Abc" when asked for "ABC",
    // so the column of a table created from a SELECT must still ignore letter case.
    d.ejecutarCrearTablaComo(db(), QStringLiteral("Tmp_Copia"), QStringLiteral("SELECT Id, Codigo FROM Prueba_Fechas WHERE Id < ?"),
                             {5}, true);
    EXPECT_EQ(db().escalar(QStringLiteral("SELECT COUNT(*) FROM Tmp_Copia WHERE Codigo = ?"), {QStringLiteral("ABC")}).toInt(), 1);
    // The second call runs when the table is already gone, and it has to pass without an
    // exception.
    db().ejecutar(d.borrarTablaSiExiste(QStringLiteral("Tmp_Copia")));
    db().ejecutar(d.borrarTablaSiExiste(QStringLiteral("Tmp_Copia")));
}

TEST_P(Dialecto, TextosSinDistinguirMayusculas)
{
    EXPECT_EQ(db().escalar(QStringLiteral("SELECT Id FROM Prueba_Fechas WHERE Codigo = ?"), {QStringLiteral("ABC")}).toInt(), 1);
    // The condition built by coincidePatron brings its own placeholder, to which the pattern is
    // bound. "X%" has to find "xyz".
    EXPECT_EQ(db().escalar(QStringLiteral("SELECT COUNT(*) FROM Prueba_Fechas WHERE ") +
                               db().dialecto().coincidePatron(QStringLiteral("Codigo"), u'!'),
                           {QStringLiteral("X%")})
                  .toInt(),
              1);
    // Both spellings select the same stored row, so the distinct count is 1 and not 2.
    EXPECT_EQ(db().escalar(QStringLiteral("SELECT COUNT(DISTINCT Codigo) FROM Prueba_Fechas WHERE Codigo IN (?, ?)"),
                           {QStringLiteral("abc"), QStringLiteral("ABC")})
                  .toInt(),
              1);
}

// Byte order on the case-insensitive text type and on the hour type, NULLs
// first: the order of exported lines must not hang on the engine, on its
// collation or on letter case.
TEST_P(Dialecto, OrdenBinarioConNulosPrimero)
{
    const Dialect &d = db().dialecto();
    // Both columns receive the same ten values, so one expected order serves for the two types.
    db().ejecutar(QStringLiteral("CREATE TABLE Prueba_Orden (Texto %1, Hora %2)").arg(d.tipoTexto(10), d.tipoHora()));
    const QStringList textos = {QStringLiteral("b"),   QStringLiteral("a1"), QStringLiteral("Ñ"),
                                QStringLiteral("A"),   QStringLiteral("ñ"),  QStringLiteral("a-2"),
                                QStringLiteral("B"),   QString(),            QStringLiteral("N"),
                                QStringLiteral("a")};
    for (const QString &t : textos) {
        // Builds a null QVariant that still has the string type, so the row gets an SQL NULL
        // instead of depending on how a null QString is bound.
        const QVariant v = t.isNull() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(t);
        db().ejecutar(QStringLiteral("INSERT INTO Prueba_Orden VALUES (?, ?)"), {v, v});
    }
    for (const char *columna : {"Texto", "Hora"}) {
        // The two helpers are nested: ordenBinario makes the sort key of the column, and
        // nulosPrimero wraps it to settle where NULL goes.
        SqlQuery q(db(), QStringLiteral("SELECT %1 FROM Prueba_Orden ORDER BY %2")
                             .arg(QLatin1String(columna), d.nulosPrimero(d.ordenBinario(QLatin1String(columna)))));
        q.exec();
        QStringList orden;
        while (q.next())
            orden << (q.value(0).isNull() ? QStringLiteral("<nulo>") : q.value(0).toString());
        // The order follows the UTF-8 bytes: capitals (A is 41 hex) come before small letters (a
        // is 61), "a" before the longer texts it begins, "a-2" before "a1" because the hyphen is
        // 2D and the digit 31, and Ñ (C3 91) before ñ (C3 B1), both after all ASCII.
        EXPECT_EQ(orden.join(u' '), QStringLiteral("<nulo> A B N a a-2 a1 b Ñ ñ")) << columna;
    }
}

// Joins, groups, look-ups and patterns fold letter case over texts stored as
// typed; letters outside ASCII fold on PostgreSQL only (SQLite's NOCASE and
// LIKE fold ASCII alone), and accents always count.
TEST_P(Dialecto, TextosQueDifierenEnMayusculas)
{
    const Dialect &d = db().dialecto();
    // Selects which of the two expected results applies wherever the engines differ.
    const bool pg = GetParam() != MotorPrueba::SQLite;
    db().ejecutar(QStringLiteral("CREATE TABLE Prueba_Claves (Codigo %1)").arg(d.tipoTexto(10)));
    db().ejecutar(QStringLiteral("CREATE TABLE Prueba_Valores (Codigo %1, Valor %2)").arg(d.tipoTexto(10), d.tipoEntero()));
    for (const QString &c : {u"abc"_qs, u"Ñandú"_qs})
        db().ejecutar(QStringLiteral("INSERT INTO Prueba_Claves VALUES (?)"), {c});
    // Each text gets its position plus one as Valor, so the results below read as: 1 is ABC, 2 is
    // aBc, 3 is ÑANDÚ and 4 is ñandu, the one without an accent on its u.
    const QStringList valores{u"ABC"_qs, u"aBc"_qs, u"ÑANDÚ"_qs, u"ñandu"_qs};
    for (int i = 0; i < valores.size(); ++i)
        db().ejecutar(QStringLiteral("INSERT INTO Prueba_Valores VALUES (?, ?)"), {valores[i], i + 1});

    // Returns the first column of every row as integers, in the order received. The lists are
    // compared in order, so the queries passed here need an ORDER BY.
    auto enteros = [this](const QString &sql, const QVariantList &v = {}) {
        SqlQuery q(db(), sql);
        q.bindTodos(v).exec();
        QList<int> r;
        while (q.next())
            r << q.value(0).toInt();
        return r;
    };
    // "abc" joins 1 and 2 on both engines. "Ñandú" joins 3 only where Ú and ú are the same letter,
    // and never 4, whose last letter has no accent.
    EXPECT_EQ(enteros(QStringLiteral("SELECT V.Valor FROM Prueba_Claves C JOIN Prueba_Valores V ON V.Codigo = C.Codigo "
                                     "ORDER BY V.Valor")),
              pg ? QList<int>({1, 2, 3}) : QList<int>({1, 2}));
    // ABC and aBc form one group of two. ÑANDÚ and ñandu differ in an accent, so they stay apart
    // on both engines.
    EXPECT_EQ(enteros(QStringLiteral("SELECT COUNT(*) FROM Prueba_Valores GROUP BY Codigo ORDER BY COUNT(*) DESC")),
              QList<int>({2, 1, 1}));
    {
        // Case is ignored when comparing, not when storing: the texts must come back exactly as
        // they were inserted.
        SqlQuery q(db(), QStringLiteral("SELECT Codigo FROM Prueba_Valores ORDER BY Valor"));
        q.exec();
        QStringList guardados;
        while (q.next())
            guardados << q.value(0).toString();
        EXPECT_EQ(guardados, valores);
    }
    // Expected Valor lists per engine; an empty sql asks for the dialect's pattern condition.
    // "ÑaNdÚ" differs from "ÑANDÚ" in ASCII letters only, so SQLite finds it too, whereas "%dú"
    // needs ú to equal Ú and finds row 3 on PostgreSQL alone.
    const struct
    {
        const char *sql;
        const char16_t *valor;
        QList<int> pg, sqlite;
    } casos[] = {
        {"Codigo = ?", u"abc", {1, 2}, {1, 2}},
        {"Codigo = ?", u"ñandú", {3}, {}},
        {"Codigo = ?", u"ÑANDU", {4}, {}},
        {"Codigo IN (?)", u"ÑaNdÚ", {3}, {3}},
        {"", u"ÑAN%", {3, 4}, {3}},
        {"", u"ñan%", {3, 4}, {4}},
        {"", u"%dú", {3}, {}},
        {"", u"%DU", {4}, {4}},
        {"", u"_b_", {1, 2}, {1, 2}},
    };
    for (const auto &c : casos) {
        const QString condicion = *c.sql ? QString::fromLatin1(c.sql) : d.coincidePatron(QStringLiteral("Codigo"), u'!');
        SCOPED_TRACE(condicion.toStdString() + " " + QString::fromUtf16(c.valor).toStdString());
        // The condition comes from the fixed cases above or from the dialect; the text looked for
        // is always bound, never joined into the statement.
        EXPECT_EQ(enteros(QStringLiteral("SELECT Valor FROM Prueba_Valores WHERE ") + condicion +
                              QStringLiteral(" ORDER BY Valor"),
                          {QString::fromUtf16(c.valor)}),
                  pg ? c.pg : c.sqlite);
    }
}

// Where PostgreSQL's fold departs from lower(), which CITEXT compared: the
// collation takes compatibility forms (full-width letters, ligatures, final
// sigma), canonically equivalent spellings and ignorable characters as the
// same text, and no longer takes the dotted capital I for "i".
TEST_P(Dialecto, PlegadoDeLetrasFueraDeAscii)
{
    if (GetParam() == MotorPrueba::SQLite)
        GTEST_SKIP() << "SQLite pliega solo ASCII";
    const struct
    {
        const char16_t *a, *b;
        bool iguales;
    } casos[] = {
        {u"ñ", u"Ñ", true},         {u"é", u"É", true},       {u"e", u"É", false},
        {u"straße", u"STRASSE", false}, {u"Ａ", u"a", true},   {u"ﬁ", u"FI", true},
        {u"ς", u"Σ", true},         {u"Å", u"A\u030A", true}, {u"a\u00ADb", u"ab", true},
        {u"i", u"İ", false},
    };
    db().ejecutar(QStringLiteral("CREATE TABLE Prueba_Plegado (A %1, B %1)").arg(db().dialecto().tipoTexto(10)));
    for (const auto &c : casos) {
        const QString a = QString::fromUtf16(c.a), b = QString::fromUtf16(c.b);
        SCOPED_TRACE(a.toStdString() + " / " + b.toStdString());
        // The table is emptied for each pair, so the counts below can only be 0 or 1 and speak of
        // this pair alone.
        db().ejecutar(QStringLiteral("DELETE FROM Prueba_Plegado"));
        db().ejecutar(QStringLiteral("INSERT INTO Prueba_Plegado VALUES (?, ?)"), {a, b});
        EXPECT_EQ(db().escalar(QStringLiteral("SELECT COUNT(*) FROM Prueba_Plegado WHERE A = B")).toInt(), c.iguales ? 1 : 0);
        // The first check compares two columns of the same type. This one compares a column with a
        // bound value, whose type is settled separately, and the folding has to hold there as
        // well.
        EXPECT_EQ(db().escalar(QStringLiteral("SELECT COUNT(*) FROM Prueba_Plegado WHERE A = ?"), {b}).toInt(), c.iguales ? 1 : 0);
    }
}

namespace {

// The other workstation's connection (lineasDeConexion), for the child.
const char kVariableEscritor[] = "NORVANE_PRUEBA_ESCRITOR_UN_INSTANTE";

} // namespace

// The other workstation: holds the write lock of the table for 0.7 s.
TEST(EscritorUnInstante, RetieneLaEscritura)
{
    // In an ordinary run the variable is not set, the split gives a list with a single empty text,
    // and the test skips. Only the parent test below sets it, with one connection field per line.
    const QStringList v = qEnvironmentVariable(kVariableEscritor).split(u'\n');
    if (v.size() < 6)
        GTEST_SKIP() << "solo como proceso hijo";
    auto ap = Database::abrir(conexionDeLineas(v));
    ASSERT_TRUE(ap.db) << ap.detalle.toStdString();
    const Database &otro = *ap.db;
    // BEGIN IMMEDIATE takes SQLite's write lock at once. On PostgreSQL a plain BEGIN locks
    // nothing, and it is the UPDATE that follows which locks the row.
    otro.ejecutar(otro.producto() == Producto::SQLite ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("BEGIN"));
    otro.ejecutar(QStringLiteral("UPDATE Prueba_Fechas SET Codigo = 'Otro' WHERE Id = 1"));
    // The parent waits for this word, so it may be printed only once the UPDATE has returned and
    // the lock is held.
    std::puts("tomado");
    // Standard output is buffered when it goes to a pipe. Without the flush the word could reach
    // the parent only at exit, when the lock has already been released.
    std::fflush(stdout);
    QThread::msleep(700);
    otro.ejecutar(QStringLiteral("COMMIT"));
}

// A connection without a statement time-out (0) keeps none while a write
// waits for another writer: the short first wait bounds the lock, not a
// statement that runs longer than it; and a lock another workstation holds
// for an instant is waited for, not refused at once.
TEST_P(Dialecto, EsperaDeEscrituraSinTiempoDeSentencia)
{
    // Opens a second connection to the same database, alike in everything but the time-out; the
    // fixture's own connection is kept for checking the result.
    ParametrosConexion p = base().parametros();
    p.tiempoEspera = 0;
    auto ap = Database::abrir(p);
    ASSERT_TRUE(ap.db) << ap.detalle.toStdString();
    const Database &sin = *ap.db;
    {
        QProcess otroEquipo;
        QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
        // The connection travels in the environment as lines joined by a line feed, the same
        // separator the child splits on.
        entorno.insert(QLatin1String(kVariableEscritor), lineasDeConexion(base().parametros()).join(u'\n'));
        otroEquipo.setProcessEnvironment(entorno);
        // Starts this same executable, with the filter leaving only the test that holds the lock.
        otroEquipo.start(QCoreApplication::applicationFilePath(),
                         {QStringLiteral("--gtest_filter=EscritorUnInstante.*")});
        QByteArray salida;
        // The child also prints the test runner's own lines, and output arrives in pieces, so it
        // is gathered until the word appears. If the child ends or stays silent for 30 s, the wait
        // returns false, the loop stops and the ASSERT shows what was received.
        while (!salida.contains("tomado\n") && otroEquipo.waitForReadyRead(30000))
            salida += otroEquipo.readAllStandardOutput();
        ASSERT_TRUE(salida.contains("tomado\n")) << salida.toStdString();
        // Runs while the child still holds its lock. Both write row 1 on purpose: PostgreSQL locks
        // by row, and with different rows nobody would wait.
        EXPECT_NO_THROW(sin.ejecutar(QStringLiteral("UPDATE Prueba_Fechas SET Codigo = 'Sin' WHERE Id = 1")));
        ASSERT_TRUE(otroEquipo.waitForFinished(30000));
        // Takes what the child printed after the word, so that a failure message shows its whole
        // output.
        salida += otroEquipo.readAllStandardOutput();
        EXPECT_EQ(otroEquipo.exitCode(), 0) << salida.toStdString();
        // "Sin" rather than "Otro" shows that this write came after the child's COMMIT.
        EXPECT_EQ(db().escalar(QStringLiteral("SELECT Codigo FROM Prueba_Fechas WHERE Id = 1")).toString(),
                  QStringLiteral("Sin"));
    }
    // What follows depends on pg_sleep, which only PostgreSQL has.
    if (db().producto() != Producto::PostgreSQL)
        return;
    // A statement lasting half a second longer than the first wait. The sum is in milliseconds and
    // pg_sleep takes seconds; dividing by 1000.0 keeps the fraction.
    const QString larga = QStringLiteral("SELECT pg_sleep(%1)").arg((TransaccionEscritura::kPrimeraEspera + 500) / 1000.0);
    // The long statement must finish by both routes: escribirConEspera on its own, and
    // enTransaccionConEspera inside a TransaccionEscritura that is already open.
    EXPECT_NO_THROW(escribirConEspera(sin, {}, "prueba", [&] { sin.escalar(larga); }));
    EXPECT_NO_THROW({
        TransaccionEscritura t(sin, {}, "prueba");
        enTransaccionConEspera(sin, {}, [&] { sin.escalar(larga); });
        t.confirmar();
    });
}

// A load's end samples a table it grew by a tenth or more, or one never
// sampled; a table of years of records that a month barely grew keeps its
// statistics (sampling it costs seconds). SQLite's own upkeep is bounded.
TEST_P(Dialecto, FinDeCargueAnalizaLasTablasQueCrecieron)
{
    if (db().producto() != Producto::PostgreSQL)
        GTEST_SKIP() << "SQLite limita su propia muestra";
    for (const char *t : {"Muestra_Historia", "Muestra_Nueva"})
        db().ejecutar(QStringLiteral("CREATE TABLE %1 (n INTEGER, t TEXT)").arg(QLatin1String(t)));
    // Adds the rows numbered desde to hasta, both included. The casts give the parameters a type,
    // since generate_series exists for several types and a bare placeholder would not say which
    // one is meant.
    const auto agregar = [&](const char *tabla, int desde, int hasta) {
        db().ejecutar(QStringLiteral("INSERT INTO %1 SELECT g, repeat('x', 60) FROM generate_series(CAST(? AS INTEGER), CAST(? AS INTEGER)) g")
                          .arg(QLatin1String(tabla)),
                      {desde, hasta});
    };
    // reltuples is the row count PostgreSQL keeps from its last sampling. It is an estimate, but
    // these tables are small enough for ANALYZE to read every page at the default statistics
    // target, so exact numbers can be expected. Names written without quotes are stored in lower
    // case, hence toLower().
    const auto muestreadas = [&](const char *tabla) {
        return db().escalar(QStringLiteral("SELECT reltuples FROM pg_class WHERE relname = ?"),
                            {QString::fromLatin1(tabla).toLower()})
            .toLongLong();
    };
    const QStringList ambas{QStringLiteral("Muestra_Historia"), QStringLiteral("Muestra_Nueva")};
    agregar("Muestra_Historia", 1, 20000);
    db().dialecto().analizarTablas(db(), {QStringLiteral("Muestra_Historia")}); // never sampled
    ASSERT_EQ(muestreadas("Muestra_Historia"), 20000);

    agregar("Muestra_Historia", 20001, 20400); // 2 %
    agregar("Muestra_Nueva", 1, 100);
    db().dialecto().analizarTablas(db(), ambas);
    // The table really holds 20400 rows by now, so reading 20000 shows that it was not sampled
    // again.
    EXPECT_EQ(muestreadas("Muestra_Historia"), 20000);
    EXPECT_EQ(muestreadas("Muestra_Nueva"), 100);

    agregar("Muestra_Historia", 20401, 24000); // 18 % more than sampled
    db().dialecto().analizarTablas(db(), ambas);
    // The table stands 4000 rows above the 20000 last sampled, the 400 left out before included,
    // which is well over a tenth.
    EXPECT_EQ(muestreadas("Muestra_Historia"), 24000);
    EXPECT_EQ(muestreadas("Muestra_Nueva"), 100);
}

// A load that refills the pages its deletes freed (a reload, a purge) grows
// no page, and statistics that counted the table emptied are taken again:
// what decides is the rows written and deleted, not the table's size.
TEST_P(Dialecto, FinDeCargueAnalizaLaTablaRellenada)
{
    if (db().producto() != Producto::PostgreSQL)
        GTEST_SKIP() << "SQLite limita su propia muestra";
    // Autovacuum is turned off so that no background ANALYZE changes the statistics between steps;
    // what estado() reads then comes from the statements of this test.
    db().ejecutar(QStringLiteral("CREATE TABLE Muestra_Recargada (n INTEGER, t TEXT) WITH (autovacuum_enabled = off)"));
    // Every fill writes the same 20000 rows, so a second one needs no more room than the first.
    const auto llenar = [&] {
        db().ejecutar(QStringLiteral("INSERT INTO Muestra_Recargada SELECT g, repeat('x', 60) FROM generate_series(1, 20000) g"));
    };
    // Returns the rows and pages PostgreSQL has on record for the table, which are not counted
    // afresh when asked.
    const auto estado = [&] {
        SqlQuery q(db(), QStringLiteral("SELECT reltuples, relpages FROM pg_class WHERE relname = 'muestra_recargada'"));
        q.exec();
        q.next();
        return std::pair{q.value(0).toLongLong(), q.value(1).toLongLong()};
    };
    llenar();
    db().dialecto().analizarTablas(db(), {QStringLiteral("Muestra_Recargada")}); // never sampled
    const auto [filas, paginas] = estado();
    ASSERT_EQ(filas, 20000);
    // The reload's delete, the space freed, and the statistics of the
    // emptied table.
    db().ejecutar(QStringLiteral("DELETE FROM Muestra_Recargada"));
    // VACUUM makes the space of the deleted rows reusable and ANALYZE records zero rows. TRUNCATE
    // false keeps the empty pages in the file; if they were cut off, the refill would grow the
    // table and the case under test would not arise.
    db().ejecutar(QStringLiteral("VACUUM (ANALYZE, TRUNCATE false) Muestra_Recargada"));
    ASSERT_EQ(estado(), (std::pair<qint64, qint64>{0, paginas}));
    llenar();
    db().dialecto().analizarTablas(db(), {QStringLiteral("Muestra_Recargada")});
    // The page count is the same as after the first fill, so only the row count, 20000 in place of
    // 0, tells that the table was sampled again.
    EXPECT_EQ(estado(), (std::pair<qint64, qint64>{20000, paginas}));
}

// A work table sampled on the columns its readers select on only: the
// planner knows its rows and those columns, the others keep no statistics.
// A name that is no identifier is refused, a column among them too.
TEST_P(Dialecto, MuestraDeColumnasNombradas)
{
    const Dialect &d = db().dialecto();
    db().ejecutar(d.crearTablaTemporal(QStringLiteral("Muestra_Columnas"),
                                       QStringLiteral("Fecha ") + d.tipoFecha() + QStringLiteral(", Codigo ") + d.tipoTexto(8)));
    db().ejecutar(QStringLiteral("INSERT INTO Muestra_Columnas (Fecha, Codigo) VALUES (?, ?), (?, ?), (?, ?)"),
                  {d.valorFecha(QDate(2024, 1, 1)), QStringLiteral("A1"), d.valorFecha(QDate(2024, 1, 2)),
                   QStringLiteral("b2"), d.valorFecha(QDate(2024, 1, 2)), QStringLiteral("B2")});
    d.analizarColumnas(db(), QStringLiteral("Muestra_Columnas"), {QStringLiteral("Fecha")});
    // The second list begins with a valid name: a single bad one among the columns is enough to
    // refuse the call.
    for (const QStringList &malos : {QStringList{QStringLiteral("Fecha; DROP TABLE Muestra_Columnas")},
                                     QStringList{QStringLiteral("Fecha"), QStringLiteral("a b")}})
        EXPECT_THROW(d.analizarColumnas(db(), QStringLiteral("Muestra_Columnas"), malos), DbError) << malos.join(u'|').toStdString();
    EXPECT_THROW(d.analizarColumnas(db(), QStringLiteral("Muestra Columnas"), {QStringLiteral("Fecha")}), DbError);
    // The three rows are still there, so the DROP TABLE hidden in a column name was never run.
    EXPECT_EQ(db().escalar(QStringLiteral("SELECT COUNT(*) FROM Muestra_Columnas")).toInt(), 3);
    if (db().producto() != Producto::PostgreSQL)
        return;
    // This connection's own table, whatever other sessions hold.
    EXPECT_EQ(db().escalar(QStringLiteral("SELECT reltuples FROM pg_class WHERE oid = 'muestra_columnas'::regclass")).toInt(), 3);
    // pg_statistic has a row for each column sampled, and the join turns its column number into a
    // name. Getting "fecha" alone shows that Codigo was left out. PostgreSQL does not open this
    // catalogue to ordinary roles, so the test's role needs the right to read it.
    EXPECT_EQ(db().escalar(QStringLiteral("SELECT string_agg(a.attname, ',') FROM pg_statistic s JOIN pg_attribute a ON "
                                          "a.attrelid = s.starelid AND a.attnum = s.staattnum WHERE s.starelid = "
                                          "'muestra_columnas'::regclass"))
                  .toString(),
              QStringLiteral("fecha"));
}

// A TEST_P runs only for the parameters its suite is instantiated with, so this line is what gives
// the tests above their engines.
NORVANE_EN_AMBOS_MOTORES(Dialecto);

// Needs no database. Letters, digits and underscores pass in either case; the empty text is
// refused, and so is a dotted name, so a table and its column cannot be passed together as one
// identifier.
TEST(Identificadores, SoloLetrasDigitosYRaya)
{
    EXPECT_TRUE(esIdentificadorSeguro(QStringLiteral("Tmp_RipsDesAgrupada_Del_OPER1")));
    for (const char *malo : {"", "a b", "x;DROP", "a-b", "a'b", "tabla.columna"})
        EXPECT_FALSE(esIdentificadorSeguro(QString::fromLatin1(malo))) << malo;
}
