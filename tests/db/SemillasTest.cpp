/*
 * Loads seed files into database tables through migration steps and checks both the failures and
 * the merging with existing rows. One test writes broken CSV files and expects the step to fail
 * with an exact message and be undone. The other runs the real reference step over rows entered
 * beforehand, then removes its record from Version_Esquema and runs it again to show that the
 * result does not change.
 */
#include "db/Semillas.h"
#include "db/DbError.h"
#include "db/Migraciones.h"
#include "db/SqlQuery.h"

#include "BaseDePrueba.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

using namespace norvane;
using namespace norvane::prueba;

class Semillas : public PruebaBD
{
protected:
    // The tables must start empty: the counts of 0 identification types and 5 diagnoses below hold
    // only for rows the tests put in.
    bool conSemillas() const override { return false; }
};

// A malformed seed file stops the creation with its name and line, and
// leaves nothing of the failed step behind.
TEST_P(Semillas, ArchivoMalFormadoNombraArchivoYLinea)
{
    struct Caso
    {
        const char *contenido;
        const char *mensaje;
    };
    const Caso casos[] = {
        {"codigo,nombre\nA1,Uno\nA2,Dos,de mas\n", "malo.csv, línea 3: se esperaban 2 columnas y hay 3"},
        {"codigo,nombre\nA1,Uno\nA2\n", "malo.csv, línea 3: se esperaban 2 columnas y hay 1"},
        {"codigo,nombre\nA1,\"Uno\nA2,Dos\n", "malo.csv, línea 2: comillas sin cerrar"},
        {"codigo,otra\nA1,Uno\n", "malo.csv, línea 1: falta la columna «nombre»"},
    };
    for (const Caso &c : casos) {
        QTemporaryDir dir;
        const QString ruta = dir.filePath(QStringLiteral("malo.csv"));
        QFile f(ruta);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.contenido);
        // Closing writes out what QFile still buffers; the loader opens the file by its path and
        // would otherwise find it incomplete.
        f.close();

        const QList<Migracion> lista{Migracion{
            QStringLiteral("9999_semilla"), QStringLiteral("semilla de prueba"),
            [ruta](ContextoMigracion &ctx) {
                // A valid insert ahead of the failing load. The count of 0 afterwards proves that
                // the whole step is rolled back, not just the rows of the file.
                ctx.ejecutar(QStringLiteral("INSERT INTO Tipo_Documento (Cod_Tipo_Documento) VALUES ('ZZ')"));
                // Each pair gives the table column first and the file's header second; the last
                // broken file lacks the header 'nombre' asked for here.
                cargarSemilla(ctx,
                              Semilla{ruta,
                                      QStringLiteral("Tipo_Documento"),
                                      {{QStringLiteral("Cod_Tipo_Documento"), QStringLiteral("codigo")},
                                       {QStringLiteral("Nombre_Tipo_Documento"), QStringLiteral("nombre")}},
                                      {}});
            }}};
        const ResultadoMigracion r = ActualizarEsquema(db(), lista);
        EXPECT_FALSE(r.ok);
        EXPECT_TRUE(r.error.contains(QString::fromUtf8(c.mensaje))) << r.error.toStdString();
        EXPECT_EQ(db().escalar(QStringLiteral("SELECT COUNT(*) FROM Tipo_Documento")).toInt(), 0)
            << c.mensaje;
    }
}

// The public lists go into tables an office may have filled: what it keeps
// stays, what is missing comes in, and a second run changes nothing.
TEST_P(Semillas, ReferenciaCompletaSinPisarLoDeLaOficina)
{
    const auto fila = [&](const QString &sql, const QVariantList &v) { db().ejecutar(sql, v, "datos de prueba"); };
    fila(QStringLiteral("INSERT INTO Medicamento (Cod_Medicamento, Nombre_Medicamento) VALUES (?, ?)"),
         {QStringLiteral("19940399-2"), QStringLiteral("NOMBRE PROPIO")});
    fila(QStringLiteral("INSERT INTO Cups (Cod_Cups, Nombre_Cups, Cod_seccion) VALUES (?, ?, ?)"),
         {QStringLiteral("890201"), QStringLiteral("CONSULTA PROPIA"), QStringLiteral("07")});
    // Leaves Cod_seccion empty, so the step should keep the name but fill in the section.
    fila(QStringLiteral("INSERT INTO Cups (Cod_Cups, Nombre_Cups) VALUES (?, ?)"),
         {QStringLiteral("965200"), QStringLiteral("LAVADO PROPIO")});
    // Own limits stay; a row without limits takes the list's; a row the
    // list lacks stays as it is.
    fila(QStringLiteral("INSERT INTO Diagnostico (Cod_Dx, Tipo_Edad_Inicial, Edad_Inicial) VALUES (?, ?, ?)"),
         {QStringLiteral("O800"), 4, 12});
    // Rows with nothing but the code. The list has limits for N40X and P073 and none for A000 and
    // R500, which must stay empty.
    for (const char *c : {"N40X", "P073", "A000", "R500"})
        fila(QStringLiteral("INSERT INTO Diagnostico (Cod_Dx) VALUES (?)"), {QString::fromLatin1(c)});

    QList<Migracion> referencia;
    for (const Migracion &m : migracionesDelSistema())
        if (m.id == QLatin1String("0015_referencia"))
            referencia << m;
    // Stops here if the id is no longer in the system list; with an empty list the update would
    // have nothing to run and first() below would be invalid.
    ASSERT_EQ(referencia.size(), 1);
    const ResultadoMigracion r = ActualizarEsquema(db(), referencia);
    ASSERT_TRUE(r.ok) << r.error.toStdString();

    const auto valor = [&](const char *sql, const QString &codigo) {
        return db().escalar(QString::fromLatin1(sql), {codigo}).toString();
    };
    EXPECT_EQ(valor("SELECT Nombre_Medicamento FROM Medicamento WHERE Cod_Medicamento = ?", QStringLiteral("19940399-2")),
              QStringLiteral("NOMBRE PROPIO"));
    EXPECT_EQ(valor("SELECT Nombre_Cups FROM Cups WHERE Cod_Cups = ?", QStringLiteral("890201")),
              QStringLiteral("CONSULTA PROPIA"));
    EXPECT_EQ(valor("SELECT Cod_seccion FROM Cups WHERE Cod_Cups = ?", QStringLiteral("890201")), QStringLiteral("07"));
    EXPECT_EQ(valor("SELECT Nombre_Cups FROM Cups WHERE Cod_Cups = ?", QStringLiteral("965200")),
              QStringLiteral("LAVADO PROPIO"));
    // Filled column by column: the section comes from the list even though the name in the same
    // row is the office's.
    EXPECT_EQ(valor("SELECT Cod_seccion FROM Cups WHERE Cod_Cups = ?", QStringLiteral("965200")), QStringLiteral("01"));
    // Tariff codes by their integer digits.
    EXPECT_EQ(valor("SELECT COUNT(*) FROM Soat WHERE Cod_Soat = ?", QStringLiteral("1101")), QStringLiteral("1"));
    EXPECT_EQ(valor("SELECT COUNT(*) FROM TarifaISS WHERE Cod_Iss = ?", QStringLiteral("20101")), QStringLiteral("1"));

    const auto limites = [&](const char *codigo) {
        SqlQuery q(db(), QStringLiteral("SELECT Tipo_Edad_Inicial, Edad_Inicial, Tipo_Edad_Final, Edad_Final, Sexo "
                                        "FROM Diagnostico WHERE Cod_Dx = ?"));
        q.bind(QString::fromLatin1(codigo)).exec();
        QStringList l;
        if (q.next())
            for (int i = 0; i < 5; ++i)
                l << (q.value(i).isNull() ? QStringLiteral("-") : QString::number(q.value(i).toDouble()));
        return l.join(u' ');
    };
    // The office set only the initial limit, and the other columns stay NULL: limits are taken
    // from the list only when the row has none at all, never mixed with its own.
    EXPECT_EQ(limites("O800"), QStringLiteral("4 12 - - -"));
    EXPECT_EQ(limites("N40X"), QStringLiteral("4 20 4 120 0"));
    EXPECT_EQ(limites("P073"), QStringLiteral("- - 2 364 -"));
    EXPECT_EQ(limites("A000"), QStringLiteral("- - - - -"));
    EXPECT_EQ(limites("R500"), QStringLiteral("- - - - -"));
    // Still the five rows entered above, so this step completes diagnoses but adds none.
    EXPECT_EQ(db().escalar(QStringLiteral("SELECT COUNT(*) FROM Diagnostico")).toInt(), 5);

    const auto cuentas = [&]() {
        QList<int> n;
        for (const char *t : {"Medicamento", "Cups", "Soat", "TarifaISS"})
            n << db().escalar(QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(t)).toInt();
        return n;
    };
    const QList<int> antes = cuentas();
    EXPECT_GE(antes[0], 35000);
    EXPECT_GE(antes[1], 13000);
    // Forgets that the step was applied, so that the next call really runs it again.
    db().ejecutar(QStringLiteral("DELETE FROM Version_Esquema WHERE Id = ?"), {referencia.first().id});
    ASSERT_TRUE(ActualizarEsquema(db(), referencia).ok);
    EXPECT_EQ(cuentas(), antes);
    EXPECT_EQ(limites("O800"), QStringLiteral("4 12 - - -"));
}

NORVANE_EN_AMBOS_MOTORES(Semillas);
