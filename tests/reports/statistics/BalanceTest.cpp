/*
 * Checks the statistics built from stored health-service records: the balance and its
 * consolidation, the quality and concordance reports, and the selection formulas they use.
 * ProcesaBalance and ProcesaConsolidado fill tables private to a connection for one period, and
 * the reports then read those tables through a formula made from the criteria. The tests compare
 * the tables as text, then the loaded reports and, where its text can be extracted, the printed
 * PDF. Several tests add rows to the fixture's small data set to check double storage,
 * validation-only rows and the number of rows read. The final test checks formulas without a
 * database.
 */
#include "ComunReporte.h"
#include "FixtureEstadistica.h"
#include "db/Dialect.h"
#include "db/SqlQuery.h"
#include "reporting/DocumentoReporte.h"
#include "reports/statistics/TablasBalance.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QTemporaryDir>

using namespace norvane;
using namespace norvane::prueba;
using namespace norvane::estadistica;

namespace {

// Adds two helpers that turn query results into lists of text, so that a whole table is compared
// in one check and a failure prints all its rows.
class Balance : public PruebaEstadistica
{
protected:
    // "letter:count" of the table's rows, summed per letter, in letter order.
    QStringList porLetra(const QString &tabla, const QString &letra, const QString &cuenta)
    {
        // The three names go in with a single arg call, which fills the repeated %1 in the column
        // list, the grouping and the order at once.
        SqlQuery q(db(), QStringLiteral("SELECT %1, SUM(%2) FROM %3 GROUP BY %1 ORDER BY %1").arg(letra, cuenta, tabla));
        q.exec();
        QStringList out;
        while (q.next())
            out << q.value(0).toString() + u':' + QString::number(q.value(1).toLongLong());
        return out;
    }

    // Returns each row as its fields joined by "|". Dates are written in ISO form, so an expected
    // value such as 2004-02-25 does not depend on a locale. Row order is that of the query, so
    // queries with several rows need an ORDER BY.
    QStringList filas(const QString &sql)
    {
        SqlQuery q(db(), sql);
        q.exec();
        QStringList out;
        while (q.next()) {
            QStringList c;
            for (int i = 0; i < q.record().count(); ++i)
                c << (q.value(i).metaType().id() == QMetaType::QDate ? q.value(i).toDate().toString(Qt::ISODate)
                                                                     : q.value(i).toString());
            out << c.join(u'|');
        }
        return out;
    }
};

TEST_P(Balance, TablasDelPeriodo)
{
    // The first run on a fresh connection: nothing to drop yet.
    ProcesaBalance(db(), QDate(2004, 3, 1), QDate(2005, 3, 31));
    // CC 9 has no user row: not counted; the invoice of CC 1, CC 9 and CC 3
    // counts once per person with a user row.
    EXPECT_EQ(porLetra(QStringLiteral("Rips_Balance"), QStringLiteral("TipoRips"), QStringLiteral("CuentaDeCod_IPS")),
              (QStringList{"C:1", "F:2", "H:1", "N:1", "P:2", "U:1"}));
    // The two Marches stay apart; the invoice row is dated by its start.
    EXPECT_EQ(filas(QStringLiteral("SELECT Cod_IPS, Tipo_Usuario, Mes, Ano, CuentaDeCod_IPS, Cod_Municipio FROM Rips_Balance "
                                   "WHERE TipoRips = 'P' ORDER BY Ano")),
              (QStringList{"IPS1|1|3|2004|1|05001", "IPS1|2|3|2005|1|05001"}));
    // The row is there although 25 February lies before the period built: an invoice is not left
    // out of the table for its start date. The date clause of the report formula does that later.
    EXPECT_EQ(filas(QStringLiteral("SELECT Tipo_Usuario, Fecha_Atencion, Mes, Ano FROM Rips_Balance WHERE TipoRips = 'F'")),
              QStringList{"1|2004-02-25|2|2004"});
    EXPECT_EQ(filas(QStringLiteral("SELECT Tipo_Usuario, Cod_IPS FROM Rips_Balance WHERE TipoRips = 'N'")),
              QStringList{"2|IPS2"});
    // Tmp_Usuarios_Rips also lists CC 9, who has services but no user row, while the counts above
    // leave that person out.
    EXPECT_EQ(db().escalar(QStringLiteral("SELECT COUNT(*) FROM Usuarios_Rips")).toInt(), 3);
    EXPECT_EQ(filas(QStringLiteral("SELECT Num_Documento FROM Tmp_Usuarios_Rips ORDER BY Num_Documento")),
              (QStringList{"1", "3", "9"}));

    // A second build gives the same rows, not twice as many.
    ProcesaBalance(db(), QDate(2004, 3, 1), QDate(2005, 3, 31));
    // The counts per letter add up to 1 + 2 + 1 + 1 + 2 + 1 = 8; a build that did not clear the
    // earlier rows would give 16.
    EXPECT_EQ(db().escalar(QStringLiteral("SELECT SUM(CuentaDeCod_IPS) FROM Rips_Balance")).toInt(), 8);

    // The consolidation counts every record, merges the Marches and dates
    // the invoice by its invoice date.
    ProcesaConsolidado(db(), QDate(2004, 3, 1), QDate(2005, 3, 31));
    // The consolidation has no year column, so the procedures of March 2004 and March 2005 share
    // one row with total 2. Consultations are 2 here and 1 in the balance, since records without a
    // user row count too.
    EXPECT_EQ(filas(QStringLiteral("SELECT Cod_IPS, Tipo_Rips, Mes, Total FROM Rips_Balance_Consolidado "
                                   "ORDER BY Cod_IPS, Tipo_Rips, Mes")),
              (QStringList{"IPS1|C|3|2", "IPS1|F|3|1", "IPS1|H|3|1", "IPS1|P|3|2", "IPS2|N|4|1", "IPS2|U|3|1"}));

    // Another connection builds its own tables and sees none of these.
    Database::Apertura otra = Database::abrir(base().parametros());
    // The pointer is used right below, so a failed opening must stop the test here.
    ASSERT_TRUE(otra.db) << otra.detalle.toStdString();
    ProcesaBalance(*otra.db, QDate(2004, 4, 1), QDate(2004, 4, 30));
    // April 2004 holds a single service, the N of IPS2 that the consolidation showed in month 4.
    // The first connection still has its own 8 afterwards.
    EXPECT_EQ(otra.db->escalar(QStringLiteral("SELECT SUM(CuentaDeCod_IPS) FROM Rips_Balance")).toInt(), 1);
    EXPECT_EQ(db().escalar(QStringLiteral("SELECT SUM(CuentaDeCod_IPS) FROM Rips_Balance")).toInt(), 8);
}

// Earlier years' persons, services and invoices, many of them, and a
// period with many of its own: the balance reads the period's rows and
// looks their persons and services up by key (counted on the server, whose
// planner otherwise joins every person and service stored); the counts are
// the period's alone.
TEST_P(Balance, AniosAnterioresNoSeLeen)
{
    const Dialect &d = db().dialecto();
    // The difference in size is what makes the reading limit below meaningful: passing once over a
    // table of the earlier years already returns 8000 rows.
    const int antiguas = 8000, delPeriodo = 400;
    // Rows "<prefix>n" for n in 1..cuantas: a person with a consultation and
    // a procedure on one invoice of theirs, all on `dia`.
    const auto serie = [&](const char *prefijo, int cuantas, const QDate &dia) {
        const QString n = QStringLiteral("CAST(N.n AS VARCHAR(10))");
        // Builds the SQL for a key from a letter, the prefix of the series and the number: letter
        // R with prefix A gives RA1, RA2 and so on. The same n links a person, a remission and an
        // invoice, and the prefix keeps the two series apart.
        const auto clave = [&](const char *letra) {
            return d.concatenar({QStringLiteral("'%1%2'").arg(QLatin1String(letra), QLatin1String(prefijo)), n});
        };
        // Generates the numbers 1 to cuantas inside the database, so each table is filled with one
        // statement instead of thousands of inserts.
        const QString cte = QStringLiteral("WITH RECURSIVE N(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM N WHERE n < %1) ")
                                .arg(cuantas);
        const QVariant fecha = d.valorFecha(dia);
        db().ejecutar(cte + QStringLiteral("INSERT INTO Rips_Usuario (Remision, Tipo_Documento, Num_Documento, Tipo_Usuario) "
                                           "SELECT %1, 'CC', %2, '1' FROM N")
                                .arg(clave("R"), clave("D")));
        // Both column lists have the same order and end in the date, so one SELECT serves the two
        // tables.
        for (const char *t : {"Rips_Consulta (Remision, Cod_IPS, Num_Factura, Tipo_Documento, Num_Documento, Fecha_Consulta)",
                              "Rips_Procedimiento (Remision, Cod_IPS, Num_Factura, Tipo_Documento, Num_Documento, "
                              "Fecha_Procedimiento)"})
            db().ejecutar(cte + QStringLiteral("INSERT INTO %1 SELECT %2, 'IPS1', %3, 'CC', %4, ? FROM N")
                                    .arg(QLatin1String(t), clave("R"), clave("F"), clave("D")),
                          {fecha});
        db().ejecutar(cte + QStringLiteral("INSERT INTO Rips_Servicios_Facturados (Remision, Cod_IPS, Num_Factura, "
                                           "Fecha_Factura, Fecha_Inicio) SELECT %1, 'IPS1', %2, ?, ? FROM N")
                                .arg(clave("R"), clave("F")),
                      {fecha, fecha});
    };
    // The first series lies wholly before the period that is built and must add nothing to the
    // counts; the second lies inside it.
    serie("A", antiguas, QDate(2003, 6, 1));
    serie("P", delPeriodo, QDate(2004, 3, 20));
    const QStringList tablas{QStringLiteral("rips_usuario"), QStringLiteral("rips_consulta"),
                             QStringLiteral("rips_procedimiento"), QStringLiteral("rips_servicios_facturados")};
    // Refreshes the statistics after the bulk inserts, so that the planner chooses its path
    // knowing the real sizes of the tables.
    for (const QString &t : tablas)
        d.analizarTabla(db(), t);

    const bool postgres = db().producto() == Producto::PostgreSQL;
    // A running count over the four tables, so what one build reads is the difference between a
    // reading before and one after it.
    const auto leidas = [&] { return filasDevueltas(db(), tablas); };
    const qint64 antes = postgres ? leidas() : 0;
    ProcesaBalance(db(), QDate(2004, 3, 1), QDate(2005, 3, 31));
    const qint64 leidasAlConstruir = postgres ? leidas() - antes : 0;
    // Each of the 400 added persons brings one consultation, one procedure and one invoice, on top
    // of the fixture's own: C 401, F 402 and P 402. The other letters do not change.
    EXPECT_EQ(porLetra(QStringLiteral("Rips_Balance"), QStringLiteral("TipoRips"), QStringLiteral("CuentaDeCod_IPS")),
              (QStringList{QStringLiteral("C:%1").arg(1 + delPeriodo), QStringLiteral("F:%1").arg(2 + delPeriodo),
                           QStringLiteral("H:1"), QStringLiteral("N:1"), QStringLiteral("P:%1").arg(2 + delPeriodo),
                           QStringLiteral("U:1")}));
    // Each added person puts two rows in the table: 3 + 2 * 400 = 803.
    EXPECT_EQ(db().escalar(QStringLiteral("SELECT COUNT(*) FROM Usuarios_Rips")).toInt(), 3 + 2 * delPeriodo);
    // The period's rows, each read a few times; not the earlier years'.
    if (postgres)
        EXPECT_LT(leidasAlConstruir, antiguas) << leidasAlConstruir;
}

// Years of other remissions with their quality and file rows, and a month
// of many: the quality and concordance statistics read the month's
// remissions' rows (counted on the server, whose planner otherwise passes
// over every remission's rows); the rows they show are the month's.
TEST_P(Balance, CalidadYConcordanciaLeenSusRemisiones)
{
    const Dialect &d = db().dialecto();
    // The earlier remissions hold 2000 * 150 = 300000 quality rows and 2000 * 10 = 20000 file
    // rows, against 15000 and 1000 for the month.
    const int antiguas = 2000, delMes = 100, variables = 150, archivos = 10;
    // Remissions "<prefix>n" for n in 1..cuantas received on `dia`, each with
    // its quality variables and files.
    const auto remisiones = [&](const char *prefijo, int cuantas, const QDate &dia) {
        const QString n = QStringLiteral("CAST(N.n AS VARCHAR(10))");
        const QString clave = d.concatenar({QStringLiteral("'%1'").arg(QLatin1String(prefijo)), n});
        // Starts a statement with two number series: N for the remissions and M for the rows of
        // each one. Their cross join gives every remission its full set; the insert of the
        // remissions themselves reads N alone and passes 1 for the other.
        const auto serie = [&](int hasta) {
            return QStringLiteral("WITH RECURSIVE N(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM N WHERE n < %1), "
                                  "M(m) AS (SELECT 1 UNION ALL SELECT m + 1 FROM M WHERE m < %2) ")
                .arg(cuantas)
                .arg(hasta);
        };
        db().ejecutar(serie(1) + QStringLiteral("INSERT INTO Rips_Remision (Remision, Cod_Remision, Cod_Ips, Fecha_Remision) "
                                                "SELECT %1, %2, 'IPS1', ? FROM N")
                                     .arg(clave, n),
                      {d.valorFecha(dia)});
        // Cod_Variable takes the number from M, so the 150 quality rows of a remission differ from
        // one another.
        db().ejecutar(serie(variables) + QStringLiteral("INSERT INTO Rips_Calidad (Remision_Calidad, Cod_IPS, Cod_Tabla, "
                                                        "Cod_Variable, Total_Validos, Total_Invalidos, Total_Vacios) "
                                                        "SELECT %1, 'IPS1', 'AP', CAST(M.m AS VARCHAR(3)), 1, 0, 0 "
                                                        "FROM N CROSS JOIN M")
                                             .arg(clave));
        db().ejecutar(serie(archivos) + QStringLiteral("INSERT INTO Rips_Remision_Archivos (Remision, Cod_Remision, "
                                                       "Cod_Tabla, Archivo, Registros_Control, Registros_Leidos, "
                                                       "Registros_Buenos, Registros_Rechazados) "
                                                       "SELECT %1, %2, 'AP', CAST(M.m AS VARCHAR(3)), 1, 1, 1, 0 "
                                                       "FROM N CROSS JOIN M")
                                            .arg(clave, n));
    };
    remisiones("A", antiguas, QDate(2003, 6, 1));
    remisiones("P", delMes, QDate(2004, 3, 25));
    const bool postgres = db().producto() == Producto::PostgreSQL;
    const QStringList tablas{QStringLiteral("rips_remision"), QStringLiteral("rips_calidad"),
                             QStringLiteral("rips_remision_archivos")};
    // As an office's history: its statistics taken and, on the server,
    // its pages known to be visible to every transaction. Another session's
    // older snapshot on a shared server can keep vacuum from marking them;
    // then the server reads the table and the rows read say nothing.
    for (const QString &t : tablas)
        db().ejecutar((postgres ? QStringLiteral("VACUUM ANALYZE ") : QStringLiteral("ANALYZE ")) + t);
    // The reading limit applies only if both tables have all their pages marked visible, that is,
    // if no table with fewer visible pages than total pages is found. Otherwise, and on the other
    // engine, only the rows shown are checked. The names are in lower case because PostgreSQL
    // stores unquoted names that way.
    const bool visibles =
        postgres && db().escalar(QStringLiteral("SELECT COUNT(*) FROM pg_class WHERE relname IN ('rips_calidad', "
                                                "'rips_remision_archivos') AND relallvisible < relpages"))
                            .toInt() == 0;

    const auto leidas = [&] { return filasDevueltas(db(), tablas); };
    for (int tipo : {1, 2}) {
        const qint64 antes = postgres ? leidas() : 0;
        // Type 1 is the quality report and type 2 the concordance. The fixture gives 3 rows to
        // each, so the reports must show 3 + 100 * 150 = 15003 and 3 + 100 * 10 = 1003.
        ASSERT_TRUE(EjecutarEstadistica(contexto(), tipo));
        // The fixture's two remissions' rows and the month's.
        EXPECT_EQ(control->reporte(1).documento().datos().numeroFilas(),
                  tipo == 1 ? 3 + delMes * variables : 3 + delMes * archivos)
            << tipo;
        // The limit is a quarter of the earlier years' rows: 300000 / 4 = 75000 for quality and
        // 20000 / 4 = 5000 for files. That leaves room to read the month's rows several times, but
        // not to pass over the old ones.
        const qint64 leidasAlConstruir = postgres ? leidas() - antes : 0;
        // The month's rows, each read a few times; not the other years'.
        if (visibles)
            EXPECT_LT(leidasAlConstruir, antiguas * (tipo == 1 ? variables : archivos) / 4)
                << tipo << ": " << leidasAlConstruir;
    }
}

// Users and invoices that a validate-only run left marked "V" are no stored
// records: a copy of every one of them, and a user row for CC 9, change no
// count.
TEST_P(Balance, LasFilasDeUnaValidacionNoCuentan)
{
    // Rebuilds both tables and returns all their rows as one list. Ordering by every column makes
    // two runs comparable whatever order the rows were stored in.
    const auto construir = [&] {
        ProcesaBalance(db(), QDate(2004, 3, 1), QDate(2005, 3, 31));
        ProcesaConsolidado(db(), QDate(2004, 3, 1), QDate(2005, 3, 31));
        return filas(QStringLiteral("SELECT TipoRips, Cod_IPS, Tipo_Usuario, Mes, Ano, CuentaDeCod_IPS, Cod_Municipio "
                                    "FROM Rips_Balance ORDER BY 1, 2, 3, 4, 5, 6, 7")) +
               filas(QStringLiteral("SELECT Cod_IPS, Tipo_Rips, Mes, Total FROM Rips_Balance_Consolidado "
                                    "ORDER BY 1, 2, 3, 4"));
    };
    const QStringList antes = construir();
    // The copy goes through a temporary table so that it can be marked "V" without touching the
    // stored rows. It keeps the column order of its source, which the INSERT with SELECT * relies
    // on, and it is dropped so that the next pass can create it again.
    for (const char *t : {"Rips_Usuario", "Rips_Servicios_Facturados"}) {
        db().ejecutar(QStringLiteral("CREATE TEMP TABLE Copia_Validacion AS SELECT * FROM %1").arg(QLatin1String(t)));
        db().ejecutar(QStringLiteral("UPDATE Copia_Validacion SET Tipo_RIPS = 'V'"));
        db().ejecutar(QStringLiteral("INSERT INTO %1 SELECT * FROM Copia_Validacion").arg(QLatin1String(t)));
        db().ejecutar(QStringLiteral("DROP TABLE Copia_Validacion"));
    }
    // CC 9 is billed on the invoice but has no stored user row. If this one were taken as stored,
    // the invoice would count for three persons instead of two.
    insertar("Rips_Usuario (Remision, Tipo_Documento, Num_Documento, Tipo_Usuario, Tipo_RIPS)",
             {QStringLiteral("R1"), QStringLiteral("CC"), QStringLiteral("9"), QStringLiteral("1"), QStringLiteral("V")});
    EXPECT_EQ(construir(), antes);
}

// The invoice stored again under R2 with its services and users (a load
// without duplicate control), and a second row of CC 1 in R1: the invoice
// still counts once per person billed on it, and once in the consolidation.
TEST_P(Balance, FacturaGuardadaEnDosRemisiones)
{
    // Copies the R1 rows of the four tables and changes only their remission, so the same invoice,
    // services and persons exist under both R1 and R2.
    for (const char *t : {"Rips_Usuario", "Rips_Consulta", "Rips_Procedimiento", "Rips_Servicios_Facturados"}) {
        db().ejecutar(QStringLiteral("CREATE TEMP TABLE Copia_R2 AS SELECT * FROM %1 WHERE Remision = 'R1'").arg(QLatin1String(t)));
        db().ejecutar(QStringLiteral("UPDATE Copia_R2 SET Remision = 'R2'"));
        db().ejecutar(QStringLiteral("INSERT INTO %1 SELECT * FROM Copia_R2").arg(QLatin1String(t)));
        db().ejecutar(QStringLiteral("DROP TABLE Copia_R2"));
    }
    // A repeated user row multiplies the result of a plain join on the person, so the count has to
    // be of distinct persons.
    insertar("Rips_Usuario (Remision, Tipo_Documento, Num_Documento, Tipo_Usuario)",
             {QStringLiteral("R1"), QStringLiteral("CC"), QStringLiteral("1"), QStringLiteral("1")});
    // Expected is one row with count 2, for CC 1 and CC 3. Neither the second remission nor the
    // repeated user row may raise it.
    ProcesaBalance(db(), QDate(2004, 2, 1), QDate(2005, 3, 31));
    EXPECT_EQ(filas(QStringLiteral("SELECT Tipo_Usuario, Fecha_Atencion, CuentaDeCod_IPS FROM Rips_Balance WHERE TipoRips = 'F'")),
              QStringList{"1|2004-02-25|2"});
    ProcesaConsolidado(db(), QDate(2004, 3, 1), QDate(2005, 3, 31));
    // The consolidation counts the invoice itself and not its persons, so the two stored copies
    // give 1.
    EXPECT_EQ(filas(QStringLiteral("SELECT Cod_IPS, Mes, Total FROM Rips_Balance_Consolidado WHERE Tipo_Rips = 'F'")),
              QStringList{"IPS1|3|1"});
}

// The invoice stored again under R2 with other dates (a corrected re-send):
// it counts once, on the dates of the copy loaded last, whichever remission
// that is.
TEST_P(Balance, FacturaEnDosRemisionesCuentaConSuUltimaCarga)
{
    // Same copy of R1 under R2 as in the test before, but here the two copies of the invoice will
    // differ in their dates.
    const Dialect &d = db().dialecto();
    for (const char *t : {"Rips_Usuario", "Rips_Consulta", "Rips_Procedimiento", "Rips_Servicios_Facturados"}) {
        db().ejecutar(QStringLiteral("CREATE TEMP TABLE Copia_R2 AS SELECT * FROM %1 WHERE Remision = 'R1'").arg(QLatin1String(t)));
        db().ejecutar(QStringLiteral("UPDATE Copia_R2 SET Remision = 'R2'"));
        db().ejecutar(QStringLiteral("INSERT INTO %1 SELECT * FROM Copia_R2").arg(QLatin1String(t)));
        db().ejecutar(QStringLiteral("DROP TABLE Copia_R2"));
    }
    // The copy in R2 starts on 5 March and is invoiced on 2 April; the one in R1 keeps its start
    // on 25 February and its invoice date in March. The result therefore shows which copy was
    // used.
    db().ejecutar(QStringLiteral("UPDATE Rips_Servicios_Facturados SET Fecha_Inicio = ?, Fecha_Factura = ? WHERE Remision = 'R2'"),
                  {d.valorFecha(QDate(2004, 3, 5)), d.valorFecha(QDate(2004, 4, 2))});
    struct Caso
    {
        int cargaR1, cargaR2; // hour of 1 April 2004 each remission was loaded
        QStringList balance, consolidado;
    };
    // Loaded at 8 and 9, R2 is the later copy: the balance dates the invoice 5 March and the
    // consolidation puts it in month 4. Loaded at 10 and 9, R1 is the later one: 25 February and
    // month 3. The count of two persons is the same in both.
    const QList<Caso> casos{
        {8, 9, {"1|2004-03-05|3|2"}, {"IPS1|4|1"}},
        {10, 9, {"1|2004-02-25|2|2"}, {"IPS1|3|1"}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.cargaR1);
        // The load time is Fecha_Sistema. It is set on both remissions in each case, so nothing
        // remains from the case before.
        for (auto [remision, hora] : {std::pair{"R1", c.cargaR1}, {"R2", c.cargaR2}})
            db().ejecutar(QStringLiteral("UPDATE Rips_Servicios_Facturados SET Fecha_Sistema = ? WHERE Remision = ?"),
                          {d.valorFechaHora(QDateTime(QDate(2004, 4, 1), QTime(hora, 0))), QString::fromLatin1(remision)});
        // The balance is built from 1 February so that either start date falls inside the period.
        ProcesaBalance(db(), QDate(2004, 2, 1), QDate(2005, 3, 31));
        EXPECT_EQ(filas(QStringLiteral("SELECT Tipo_Usuario, Fecha_Atencion, Mes, CuentaDeCod_IPS FROM Rips_Balance "
                                       "WHERE TipoRips = 'F'")),
                  c.balance);
        ProcesaConsolidado(db(), QDate(2004, 3, 1), QDate(2005, 3, 31));
        EXPECT_EQ(filas(QStringLiteral("SELECT Cod_IPS, Mes, Total FROM Rips_Balance_Consolidado WHERE Tipo_Rips = 'F'")),
                  c.consolidado);
    }
}

// The concordance names the remission's date and the day it was received.
TEST_P(Balance, ConcordanciaConSuFechaDeRecepcion)
{
    // The reception date is set three days after the remission's own date, 2 March, so the two
    // cannot be mistaken for each other in the heading.
    db().ejecutar(QStringLiteral("UPDATE Rips_Remision SET Fecha_Recepcion = ? WHERE Remision = 'R1'"),
                  {db().dialecto().valorFecha(QDate(2004, 3, 5))});
    ASSERT_TRUE(RptConcordancia(contexto()));
    const QStringList t = control->reporte(1).documento().textosPagina(0);
    EXPECT_TRUE(t.contains(QStringLiteral("Remisión R1 · IPS1 HOSPITAL NORTE · fecha de remisión 02/03/2004 · recibida el 05/03/2004")))
        << t.join(u'|').toStdString();
}

// The four reports share one build and one viewer: type 3 fills slots 1 to 4 of the control and
// calls the viewer once. Templates, buttons, sums and printed lines are then checked slot by slot.
TEST_P(Balance, BalanceConSusCuatroReportes)
{
    ASSERT_TRUE(EjecutarEstadistica(contexto(), 3));
    EXPECT_EQ(visores, 1);
    EXPECT_TRUE(avisos.isEmpty()) << avisos.join(u'\n').toStdString();
    EXPECT_EQ(estados, QStringList{"Imprimiendo Reportes..."});
    const char *plantillas[] = {"balanceripsregional", "balanceripsregionalusuario", "balancerips", "balanceripsFacturas"};
    const char *botones[] = {"Consolidado", "Usuario", "General", "Facturas"};
    // Compared letter by letter, so the trailing blank and the months and days without a leading
    // zero are part of the expected text.
    const QString formula = QStringLiteral("{Rips_Balance.Fecha_Atencion} >= date(2004, 3, 1) And "
                                           "{Rips_Balance.Fecha_Atencion} <= date(2005, 3, 31) ");
    // Slots are numbered from 1 and buttons from 0, hence n - 1 for the button and the expected
    // names.
    for (int n = 1; n <= 4; ++n) {
        reporte::ReporteCargado &r = control->reporte(n);
        ASSERT_TRUE(r.abierto()) << n;
        EXPECT_EQ(r.plantilla()->nombre, QString::fromLatin1(plantillas[n - 1]));
        EXPECT_EQ(r.formulaSeleccion(), formula);
        EXPECT_EQ(r.campoFormula(QStringLiteral("@FechaIni")), QStringLiteral("01 de marzo de 2004"));
        EXPECT_EQ(control->textoBoton(n - 1), QString::fromLatin1(botones[n - 1]));
        EXPECT_TRUE(control->botonVisible(n - 1));
    }
    EXPECT_EQ(control->reporte(3).titulo(), QStringLiteral("Balance General de RIPS Procesados"));
    EXPECT_TRUE(fallas.isEmpty()) << fallas.join(u'\n').toStdString();

    // The invoice row starts before the period: the date clause leaves it out.
    const auto suma = [&](int ranura, const char *campo) {
        // Adds up one field of a loaded report. It gives -1 when the field has no aggregate, so a
        // wrong name cannot pass for the sum of 0 expected for CuentaF.
        const reporte::DatosReporte &d = control->reporte(ranura).documento().datos();
        const int i = d.agregado(d.indiceCampo(QString::fromLatin1(campo)));
        return i < 0 ? -1.0 : d.totales().at(i).suma;
    };
    // The table adds up to 8, and the 2 of the invoice dated in February fall out through the
    // formula, which leaves 6. The three reports group the same rows in different ways, so their
    // sums agree.
    for (int n = 1; n <= 3; ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(suma(n, "Rips_Balance.CuentaDeCod_IPS"), 6.0);
        EXPECT_EQ(suma(n, "CuentaP"), 2.0);
        EXPECT_EQ(suma(n, "CuentaF"), 0.0);
    }
    // The fourth report shows invoices alone, and the only one starts before the period, so it is
    // empty and prints its notice of no records.
    EXPECT_EQ(control->reporte(4).documento().datos().numeroFilas(), 0);

    QTemporaryDir dir;
    // The figures run in the order C, H, U, P, N, F and total. IPS1 has one C, one H and two P, so
    // its line ends in 1 1 0 2 0 0 4; IPS2 has one U and one N, which gives 0 0 1 0 1 0 2.
    const QStringList esperado[] = {
        {".*Balance Por Tipo de Regional de RIPS Procesados.*", ".*Regional: NORTE.*", ".*05001 MEDELLIN \\(ANTIOQUIA\\)\\s+1\\s+1\\s+0\\s+2\\s+0\\s+0\\s+4.*",
         ".*Regional: SUR.*", ".*05002 ABEJORRAL \\(ANTIOQUIA\\)\\s+0\\s+0\\s+1\\s+0\\s+1\\s+0\\s+2.*", ".*Total del reporte\\s+1\\s+1\\s+1\\s+2\\s+1\\s+0\\s+6.*"},
        {".*Balance por Usuario de RIPS Procesados.*", ".*1 Contributivo\\s+1\\s+1\\s+0\\s+1\\s+0\\s+0\\s+3.*",
         ".*2 Subsidiado\\s+0\\s+0\\s+0\\s+1\\s+0\\s+0\\s+1.*", ".*Regional: SUR.*",
         ".*2 Subsidiado\\s+0\\s+0\\s+1\\s+0\\s+1\\s+0\\s+2.*"},
        {".*Balance General de RIPS Procesados.*", ".*IPS1 HOSPITAL NORTE\\s+1\\s+1\\s+0\\s+2\\s+0\\s+0\\s+4.*",
         ".*IPS2 CLINICA SUR\\s+0\\s+0\\s+1\\s+0\\s+1\\s+0\\s+2.*"},
        {".*Balance de Facturas Recepcionadas por Mes.*", ".*No existen registros con los criterios seleccionados.*"}};
    for (int n = 1; n <= 4; ++n) {
        const QString ruta = dir.filePath(QStringLiteral("balance%1.pdf").arg(n));
        ASSERT_TRUE(control->reporte(n).documento().exportarPdf(ruta));
        guardarSalida(ruta, QStringLiteral("balance_%1.pdf").arg(n));
        const QStringList lineas = lineasPdf(ruta);
        if (lineas.isEmpty())
            continue; // no pdftotext here
        EXPECT_TRUE(enOrden(lineas, esperado[n - 1], true)) << n << "\n" << lineas.join(u'\n').toStdString();
    }

    // From February the invoice counts: twice, once per billed person.
    contexto().criterios.inicio = QDate(2004, 2, 1);
    // Run again on the same control with the new start date. The invoice's 25 February is now
    // inside the period, so the fourth report gets its row: month 2, count 2 and the whole of the
    // total.
    ASSERT_TRUE(RptBalanceImportacion(contexto()));
    EXPECT_EQ(suma(4, "Rips_Balance.CuentaDeCod_IPS"), 2.0);
    const QString ruta = dir.filePath(QStringLiteral("facturas.pdf"));
    ASSERT_TRUE(control->reporte(4).documento().exportarPdf(ruta));
    guardarSalida(ruta, QStringLiteral("balance_4_facturas.pdf"));
    const QStringList lineas = lineasPdf(ruta);
    if (!lineas.isEmpty()) {
        EXPECT_TRUE(enOrden(lineas, {QStringLiteral(".*IPS1 HOSPITAL NORTE.*"), QStringLiteral(".*Año 2004 mes 2\\s+2\\s+100,0 %.*")},
                            true))
            << lineas.join(u'\n').toStdString();
    }
}

// Each case runs the balance with other filters and checks the sum of the general report. The
// period starts in March, so the invoice counts in none of them.
TEST_P(Balance, CriteriosEnLosReportes)
{
    struct Caso
    {
        std::optional<int> municipio, regional;
        QString institucion;
        double total;
    };
    // The two regionals split the 6 services into 4 and 2. Criteria are joined with "and", which
    // is why municipality 5002 with regional 1 gives 0.
    const Caso casos[] = {
        {5002, {}, {}, 2},                  // U and N of ABEJORRAL
        {{}, 1, {}, 4},                     // the north regional
        {5002, 1, {}, 0},                   // a municipality outside the regional
        {{}, {}, QStringLiteral("IPS1"), 4},
        {{}, {}, QStringLiteral("O'X"), 0}, // a quote in a code stays inside its literal
    };
    // All three criteria are assigned in each pass, empty ones included, so a filter of one case
    // does not reach the next.
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.total);
        contexto().criterios.municipio = c.municipio;
        contexto().criterios.regional = c.regional;
        contexto().criterios.institucion = c.institucion;
        ASSERT_TRUE(RptBalanceImportacion(contexto()));
        const reporte::DatosReporte &d = control->reporte(3).documento().datos();
        const int i = d.agregado(d.indiceCampo(QStringLiteral("Rips_Balance.CuentaDeCod_IPS")));
        // The aggregate must exist even when no row passes the filter; its sum is then 0.
        ASSERT_GE(i, 0);
        EXPECT_EQ(d.totales().at(i).suma, c.total);
    }
    EXPECT_TRUE(fallas.isEmpty()) << fallas.join(u'\n').toStdString();
}

TEST_P(Balance, UnaSentenciaFallidaNoAbreElReporte)
{
    // Takes away one of the source tables so that a statement fails in the middle of the build.
    // The caller must get false, one notice naming the table, no viewer and a free slot.
    db().ejecutar(QStringLiteral("DROP TABLE Rips_Urgencia"));
    EXPECT_FALSE(RptBalanceImportacion(contexto()));
    ASSERT_EQ(avisos.size(), 1);
    EXPECT_TRUE(avisos.first().contains(QStringLiteral("Rips_Urgencia"), Qt::CaseInsensitive)) << avisos.first().toStdString();
    EXPECT_EQ(visores, 0);
    EXPECT_FALSE(control->ocupada(1));
    // Nothing of the failed build is left behind to be reported.
    EXPECT_FALSE(db().existeTabla(QStringLiteral("Rips_Balance")));
}

TEST_P(Balance, CalidadConcordanciaYConsolidado)
{
    QTemporaryDir dir;
    // Exports the report in slot 1 and returns its lines of text. The list can be empty, so each
    // use asks for that before comparing.
    const auto pdf = [&](const QString &nombre) {
        const QString ruta = dir.filePath(nombre + QStringLiteral(".pdf"));
        EXPECT_TRUE(control->reporte(1).documento().exportarPdf(ruta));
        guardarSalida(ruta, nombre + QStringLiteral(".pdf"));
        return lineasPdf(ruta);
    };

    ASSERT_TRUE(EjecutarEstadistica(contexto(), 1));
    EXPECT_EQ(control->reporte(1).plantilla()->nombre, QStringLiteral("StatImport"));
    EXPECT_EQ(control->reporte(1).titulo(), QStringLiteral("Estadísticos de Calidad de la Información Contenida en RIPS"));
    EXPECT_EQ(control->reporte(1).formulaSeleccion(),
              QStringLiteral("{Rips_Remision.Fecha_Remision} >= date(2004, 3, 1) And "
                             "{Rips_Remision.Fecha_Remision} <= date(2005, 3, 31) "));
    QStringList lineas = pdf(QStringLiteral("StatImport"));
    if (!lineas.isEmpty()) {
        // Variable 2 has 10 valid, 3 invalid and 3 empty values, 16 in all: 10 / 16 is 62,5 % and
        // 3 / 16 is 18,75 %, printed as 18,8 %.
        EXPECT_TRUE(enOrden(lineas, {QStringLiteral(".*Archivo AC.*"), QStringLiteral(".*Variable 1\\s+10\\s+10\\s+100,0 %\\s+0\\s+0,0 %\\s+0\\s+0,0 %.*"),
                                     QStringLiteral(".*Variable 2\\s+16\\s+10\\s+62,5 %\\s+3\\s+18,8 %\\s+3\\s+18,8 %.*")},
                            true))
            << lineas.join(u'\n').toStdString();
    }

    ASSERT_TRUE(EjecutarEstadistica(contexto(), 2));
    EXPECT_EQ(control->reporte(1).plantilla()->nombre, QStringLiteral("PreValida"));
    lineas = pdf(QStringLiteral("PreValida"));
    if (!lineas.isEmpty()) {
        // The columns are control, read, match, good, rejected and the share of good ones. The US
        // file announces 5 records and has 4 read, so they do not match, yet its share is 100 %
        // because it is taken over the records read and not over those announced.
        EXPECT_TRUE(enOrden(lineas, {QStringLiteral(".*Remisión R1.*HOSPITAL NORTE.*02/03/2004.*"),
                                     QStringLiteral(".*AC\\s+AC000001\\s+10\\s+10\\s+Sí\\s+8\\s+2\\s+80,0 %.*"),
                                     QStringLiteral(".*US\\s+US000001\\s+5\\s+4\\s+No\\s+4\\s+0\\s+100,0 %.*"),
                                     QStringLiteral(".*Remisión R2.*")},
                            true))
            << lineas.join(u'\n').toStdString();
    }

    // An institution criterion names the kind's own field.
    contexto().criterios.institucion = QStringLiteral("IPS2");
    // Of the three file rows, two belong to R1 of IPS1, so the filter by IPS2 leaves one.
    ASSERT_TRUE(EjecutarEstadistica(contexto(), 2));
    EXPECT_EQ(control->reporte(1).documento().datos().numeroFilas(), 1);

    // The criteria live in the shared context, so the institution has to be cleared or the
    // consolidation would be limited to IPS2.
    contexto().criterios.institucion.clear();
    ASSERT_TRUE(EjecutarEstadistica(contexto(), 4));
    EXPECT_EQ(control->reporte(1).plantilla()->nombre, QStringLiteral("BalanceRipsConsolidado"));
    // The consolidation table has a month but no date to filter by; the period is applied when it
    // is built, so without other criteria the formula is empty.
    EXPECT_EQ(control->reporte(1).formulaSeleccion(), QString());
    lineas = pdf(QStringLiteral("BalanceRipsConsolidado"));
    if (!lineas.isEmpty()) {
        // Same column order as in the balance. IPS1 in month 3 has 2 C, 1 H, 2 P and 1 F, six in
        // all; with the two single records of IPS2 the report adds up to 8.
        EXPECT_TRUE(enOrden(lineas, {QStringLiteral(".*IPS1 HOSPITAL NORTE.*"), QStringLiteral(".*Mes 3\\s+2\\s+1\\s+0\\s+2\\s+0\\s+1\\s+6.*"),
                                     QStringLiteral(".*IPS2 CLINICA SUR.*"), QStringLiteral(".*Mes 3\\s+0\\s+0\\s+1\\s+0\\s+0\\s+0\\s+1.*"),
                                     QStringLiteral(".*Mes 4\\s+0\\s+0\\s+0\\s+0\\s+1\\s+0\\s+1.*"),
                                     QStringLiteral(".*Total del reporte\\s+2\\s+1\\s+1\\s+2\\s+1\\s+1\\s+8.*")},
                            true))
            << lineas.join(u'\n').toStdString();
    }
    // One viewer for each of the four runs above: type 1, type 2 twice and type 4.
    EXPECT_EQ(visores, 4);
    EXPECT_TRUE(fallas.isEmpty()) << fallas.join(u'\n').toStdString();
    // Position 0 runs nothing.
    EXPECT_FALSE(EjecutarEstadistica(contexto(), 0));
    EXPECT_EQ(visores, 4);
}

NORVANE_EN_AMBOS_MOTORES(Balance);

// Pure text checks of the formula for each kind of statistic, with no database or report involved.
TEST(FormulaEstadistica, CriteriosYPeriodoPorTipo)
{
    struct Caso
    {
        TipoEstadistica tipo;
        CriteriosEstadistica c;
        const char *formula;
    };
    // The start has a one-digit day and month, so the cases also show that dates go into the
    // formula without padding.
    const QDate ini(2004, 3, 5), fin(2004, 12, 31);
    // The criteria are municipality, regional, institution, start and end. Municipality 5001
    // becomes the five-digit text '05001', and its piece and the regional's begin with a blank,
    // which explains the double blanks. The institution and date fields change with the kind:
    // quality filters on Rips_Calidad.Cod_IPS and concordance on Rips_Remision.Cod_IPS.
    // Consolidado leaves the period out and must not end in "And". A quote is doubled, and Ninguno
    // gives an empty formula whatever the criteria.
    const Caso casos[] = {
        {TipoEstadistica::Calidad, {{}, {}, {}, ini, fin},
         "{Rips_Remision.Fecha_Remision} >= date(2004, 3, 5) And {Rips_Remision.Fecha_Remision} <= date(2004, 12, 31) "},
        {TipoEstadistica::Balance, {5001, {}, {}, ini, fin},
         " {Municipio.Cod_Municipio} = '05001' And {Rips_Balance.Fecha_Atencion} >= date(2004, 3, 5) And "
         "{Rips_Balance.Fecha_Atencion} <= date(2004, 12, 31) "},
        {TipoEstadistica::Concordancia, {5001, 2, QStringLiteral("IPS1"), ini, fin},
         " {Municipio.Cod_Municipio} = '05001' And  {Municipio.Num_Regional} = 2 And {Rips_Remision.Cod_IPS} = 'IPS1' And "
         "{Rips_Remision.Fecha_Remision} >= date(2004, 3, 5) And {Rips_Remision.Fecha_Remision} <= date(2004, 12, 31) "},
        {TipoEstadistica::Calidad, {{}, {}, QStringLiteral("IPS1"), ini, fin},
         "{Rips_Calidad.Cod_IPS} = 'IPS1' And {Rips_Remision.Fecha_Remision} >= date(2004, 3, 5) And "
         "{Rips_Remision.Fecha_Remision} <= date(2004, 12, 31) "},
        {TipoEstadistica::Consolidado, {{}, {}, {}, ini, fin}, ""},
        {TipoEstadistica::Consolidado, {{}, 1, QStringLiteral("O'X"), ini, fin},
         " {Municipio.Num_Regional} = 1 And {Rips_Balance_Consolidado.Cod_IPS} = 'O''X'"},
        {TipoEstadistica::Ninguno, {5001, 1, QStringLiteral("IPS1"), ini, fin}, ""},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(FormulaEstadistica(c.tipo, c.c), QString::fromUtf8(c.formula));
    // The long date pads the day to two digits and writes the month in Spanish, as the report
    // headings show it.
    EXPECT_EQ(textoFecha(QDate(2004, 1, 5)), QStringLiteral("05 de enero de 2004"));
}

} // namespace
