#include "db/CerrojosPostgres.h"
#include "db/CopiaVigente.h"
#include "db/Database.h"
#include "db/Dialect.h"
#include "db/MarcaCopias.h"
#include "db/SqlQuery.h"

#include "BaseDePrueba.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>
#include <cstdio>

using namespace norvane;
using namespace norvane::prueba;

namespace {

// One stored copy of invoice FV1 of provider 050010000101.
struct Copia
{
    const char *remision;
    const char *carga; // "" for none
    const char *tipo = "I";
    const char *factura = "FV1";
    // The flag the write brings (a restore from a backup); 0 as a load
    // writes it.
    int marca = 0;
};

// What is done to the stored copies after they are written.
struct Accion
{
    enum Tipo { Nada, Borrar, Letra, Carga, Factura, Restaurar } tipo = Nada;
    const char *remision = "";
    const char *valor = "";
};

struct Caso
{
    const char *nombre;
    QList<Copia> copias;
    Accion accion;
    // The rule's answer: the current copy's remission ("" for none), the
    // replaced ones in order, and the replaced ones that share the current
    // copy's remission (its records still count).
    const char *vigente;
    QStringList reemplazadas;
    QStringList gemelas = {};
    // Where the copies end as several invoices: every current copy's
    // remission, in order (`vigente` then stays empty).
    QStringList vigentes = {};
    // Written by a session that set, for itself, the setting by which a
    // load's insert says it brings its flags (PostgreSQL).
    bool sesionDiceTraerMarcas = false;
};

const QString kIps = QStringLiteral("050010000101");

// The other load's connection (lineasDeConexion), the remission and the
// load time it stores, one per line, for the child.
const char kVariableOtraCarga[] = "NORVANE_PRUEBA_OTRA_CARGA";
// The tool's connection (lineasDeConexion) and the invoice it changes.
const char kVariableEscritura[] = "NORVANE_PRUEBA_ESCRITURA_EXTERNA";

// A copy of invoice `factura` of provider kIps; `carga` empty for none.
void guardarCopia(const Database &db, const QString &remision, const QString &carga,
                  const QString &tipo = QStringLiteral("I"), const QString &factura = QStringLiteral("FV1"),
                  int marca = 0)
{
    const Dialect &d = db.dialecto();
    db.ejecutar(QStringLiteral("INSERT INTO Rips_Servicios_Facturados (Remision, Cod_IPS, Num_Factura, Fecha_Factura, "
                               "Tipo_RIPS, Fecha_Sistema, Copia_Reemplazada) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                {remision, kIps, factura, d.valorFecha(QDate(2024, 1, 5)), tipo,
                 carga.isEmpty() ? QVariant(QMetaType(QMetaType::QDateTime))
                                 : d.valorFechaHora(QDateTime::fromString(carga, Qt::ISODate)),
                 marca});
}

QList<Caso> casos()
{
    const char *r1 = "050010000101000001", *r2 = "050010000101000002", *r3 = "050010000101000003";
    const char *t1 = "2024-01-10T08:00:00", *t2 = "2024-01-11T08:00:00", *t3 = "2024-01-12T08:00:00";
    return {
        {"UnaSolaCopia", {{r1, t1}}, {}, r1, {}},
        {"ReenvioPosterior", {{r1, t1}, {r2, t2}}, {}, r2, {QString::fromLatin1(r1)}},
        {"ReenvioGuardadoAntesQueLaPrimera", {{r2, t2}, {r1, t1}}, {}, r2, {QString::fromLatin1(r1)}},
        {"MismoSegundoPorNumeroDeRemision",
         {{"050010000101000010", t1}, {"050010000101000009", t1}},
         {},
         "050010000101000010",
         {QStringLiteral("050010000101000009")}},
        {"SinHoraDeCargaAlFinal", {{r2, ""}, {r1, t1}}, {}, r1, {QString::fromLatin1(r2)}},
        {"LaFacturaSinDistinguirMayusculas",
         {{r1, t1, "I", "fv1"}, {r2, t2}},
         {},
         r2,
         {QString::fromLatin1(r1)}},
        {"BorrarLaVigenteDevuelveLaAnterior", {{r1, t1}, {r2, t2}}, {Accion::Borrar, r2}, r1, {}},
        {"BorrarUnaReemplazada",
         {{r1, t1}, {r2, t2}, {r3, t3}},
         {Accion::Borrar, r1},
         r3,
         {QString::fromLatin1(r2)}},
        {"ValidacionPosteriorNoEsCopia", {{r1, t1}, {r2, t2, "V"}}, {}, r1, {}},
        {"VigenteQuePasaAValidacion", {{r1, t1}, {r2, t2}}, {Accion::Letra, r2, "V"}, r1, {}},
        {"ValidacionQuePasaACargada",
         {{r1, t1}, {r2, t2, "V"}},
         {Accion::Letra, r2, "I"},
         r2,
         {QString::fromLatin1(r1)}},
        {"HoraDeCargaCambiada", {{r1, t1}, {r2, t2}}, {Accion::Carga, r1, t3}, r1, {QString::fromLatin1(r2)}},
        {"SoloValidacion", {{r1, t1, "V"}, {r2, t2, "V"}}, {}, "", {}},
        {"UnicaCopiaJuntoAValidaciones", {{r1, t1, "V"}, {r2, t3, "V"}, {r3, t2}}, {}, r3, {}},
        {"DosVecesEnLaRemisionVigente",
         {{r1, t1}, {r2, t2}, {r2, t2}},
         {},
         r2,
         {QString::fromLatin1(r1)},
         {QString::fromLatin1(r2)}},
        {"BorrarLaVigenteConSuGemela", {{r1, t1}, {r2, t2}, {r2, t2}}, {Accion::Borrar, r2}, r1, {}},
        {"GemelasEnLaRemisionQuePierde",
         {{r1, t1}, {r1, t1}, {r2, t2}},
         {},
         r2,
         {QString::fromLatin1(r1), QString::fromLatin1(r1)}},
        {"GemelasEnLaRemisionQuePierdeConOtraAntes",
         {{r3, t1}, {r1, t2}, {r1, t2}, {r2, t3}},
         {},
         r2,
         {QString::fromLatin1(r1), QString::fromLatin1(r1), QString::fromLatin1(r3)}},
        // Written from an SQL tool.
        {"UnicaCopiaEscritaComoReemplazada", {{r1, t1, "I", "FV1", 1}}, {}, r1, {}},
        {"UnicaCopiaEscritaComoVigenteDeVarias", {{r1, t1, "I", "FV1", 3}}, {}, r1, {}},
        {"CopiaEscritaComoVigenteQueNoLoEs", {{r2, t2}, {r1, t1, "I", "FV1", 3}}, {}, r2, {QString::fromLatin1(r1)}},
        {"ValidacionEscritaComoReemplazada", {{r1, t1}, {r2, t2, "V", "FV1", 1}}, {}, r1, {}},
        {"NumeroCambiadoALaUnicaCopia",
         {{r1, t1}, {r2, t2}},
         {Accion::Factura, r1, "FV2"},
         "",
         {},
         {},
         {QString::fromLatin1(r1), QString::fromLatin1(r2)}},
        {"NumeroCambiadoDeLaVigente",
         {{r1, t1}, {r2, t2}, {r3, t3}},
         {Accion::Factura, r3, "FV2"},
         "",
         {QString::fromLatin1(r1)},
         {},
         {QString::fromLatin1(r2), QString::fromLatin1(r3)}},
        {"SesionQueDiceTraerMarcas",
         {{r1, t1}, {r2, t2}, {r3, t3}},
         {},
         r3,
         {QString::fromLatin1(r1), QString::fromLatin1(r2)},
         {},
         {},
         true},
        {"RestauradasConSusMarcas",
         {{r1, t1}, {r2, t2}, {r2, t2}, {r3, t1}},
         {Accion::Restaurar},
         r2,
         {QString::fromLatin1(r1), QString::fromLatin1(r3)},
         {QString::fromLatin1(r2)}},
    };
}

} // namespace

class CopiasMarcadas : public PruebaBD
{
protected:
    bool conSemillas() const override { return false; }

    void guardar(const Caso &c)
    {
        const Dialect &d = db().dialecto();
        const bool diceTraerMarcas = c.sesionDiceTraerMarcas && GetParam() == MotorPrueba::PostgreSQL;
        if (diceTraerMarcas)
            db().ejecutar(QStringLiteral("SET norvane.marcas_supuestas = 'on'"));
        for (const Copia &k : c.copias)
            guardarCopia(db(), QString::fromLatin1(k.remision), QString::fromLatin1(k.carga),
                         QString::fromLatin1(k.tipo), QString::fromLatin1(k.factura), k.marca);
        if (diceTraerMarcas)
            db().ejecutar(QStringLiteral("RESET norvane.marcas_supuestas"));
        const Accion &a = c.accion;
        const QString remision = QString::fromLatin1(a.remision);
        switch (a.tipo) {
        case Accion::Nada:
            break;
        case Accion::Borrar:
            db().ejecutar(QStringLiteral("DELETE FROM Rips_Servicios_Facturados WHERE Remision = ?"), {remision});
            break;
        case Accion::Letra:
            db().ejecutar(QStringLiteral("UPDATE Rips_Servicios_Facturados SET Tipo_RIPS = ? WHERE Remision = ?"),
                          {QString::fromLatin1(a.valor), remision});
            break;
        case Accion::Carga:
            db().ejecutar(QStringLiteral("UPDATE Rips_Servicios_Facturados SET Fecha_Sistema = ? WHERE Remision = ?"),
                          {d.valorFechaHora(QDateTime::fromString(QString::fromLatin1(a.valor), Qt::ISODate)),
                           remision});
            break;
        case Accion::Factura:
            db().ejecutar(QStringLiteral("UPDATE Rips_Servicios_Facturados SET Num_Factura = ? WHERE Remision = ?"),
                          {QString::fromLatin1(a.valor), remision});
            break;
        case Accion::Restaurar:
            // Every row back, flags and all, in one statement (as an SQL
            // tool restores a backup), the current copy last.
            db().ejecutar(d.borrarTablaSiExiste(QStringLiteral("Respaldo_Facturas")));
            d.ejecutarCrearTablaComo(db(), QStringLiteral("Respaldo_Facturas"),
                                     QStringLiteral("SELECT * FROM Rips_Servicios_Facturados"), {}, true);
            db().ejecutar(QStringLiteral("DELETE FROM Rips_Servicios_Facturados"));
            db().ejecutar(QStringLiteral("INSERT INTO Rips_Servicios_Facturados SELECT * FROM Respaldo_Facturas ORDER "
                                         "BY Copia_Reemplazada"));
            break;
        }
    }

    QStringList leer(const QString &sql)
    {
        QStringList r;
        SqlQuery q(db(), sql);
        q.exec();
        while (q.next())
            r << q.value(0).toString();
        return r;
    }

    void comprobar(const Caso &c)
    {
        const QStringList vigentes =
            leer(QStringLiteral("SELECT Remision FROM Rips_Facturas_Vigentes ORDER BY Remision"));
        EXPECT_EQ(vigentes, *c.vigente ? QStringList{QString::fromLatin1(c.vigente)} : c.vigentes) << c.nombre;
        EXPECT_EQ(leer(QStringLiteral("SELECT Remision FROM Rips_Servicios_Facturados WHERE Copia_Reemplazada = 1 "
                                      "ORDER BY Remision")),
                  c.reemplazadas)
            << c.nombre;
        EXPECT_EQ(leer(QStringLiteral("SELECT Remision FROM Rips_Servicios_Facturados WHERE Copia_Reemplazada = 2")),
                  c.gemelas)
            << c.nombre;
        // 3 on the current copy of an invoice stored more than once, 0 on
        // one stored once and on a validate-only row.
        EXPECT_EQ(leer(QStringLiteral("SELECT S.Remision FROM Rips_Servicios_Facturados S WHERE S.Copia_Reemplazada IN "
                                      "(0, 3) AND CASE WHEN S.Tipo_RIPS = 'V' THEN 0 WHEN (SELECT COUNT(*) FROM "
                                      "Rips_Servicios_Facturados O WHERE O.Cod_IPS = S.Cod_IPS AND O.Num_Factura = "
                                      "S.Num_Factura AND (O.Tipo_RIPS IS NULL OR O.Tipo_RIPS <> 'V')) > 1 THEN 3 ELSE "
                                      "0 END <> S.Copia_Reemplazada")),
                  QStringList{})
            << c.nombre;
    }
};

// Every write of a copy, as a load, a reception or an SQL tool makes it,
// leaves the current copy marked as the rule of copies says.
TEST_P(CopiasMarcadas, CadaEscrituraDejaMarcadaLaCopiaVigente)
{
    for (const Caso &c : casos()) {
        db().ejecutar(QStringLiteral("DELETE FROM Rips_Servicios_Facturados"));
        guardar(c);
        comprobar(c);
    }
}

// Copies stored before the flag existed are marked by the upgrade alike.
TEST_P(CopiasMarcadas, LaActualizacionMarcaLasCopiasYaGuardadas)
{
    for (const Caso &c : casos()) {
        db().ejecutar(QStringLiteral("DELETE FROM Rips_Servicios_Facturados"));
        guardar(c);
        // Not a column the triggers watch: the flags are simply lost.
        db().ejecutar(QStringLiteral("UPDATE Rips_Servicios_Facturados SET Copia_Reemplazada = 0"));
        for (const QString &s : sentenciasMarcarCopias(db().dialecto()))
            db().ejecutar(s);
        comprobar(c);
    }
}

// A copy left marked as the current one of several beside validate-only
// rows alone (as an older build's trigger left it) is cleared; a current
// copy with others keeps its mark.
TEST_P(CopiasMarcadas, LaActualizacionLimpiaLaVigenteSinOtraCopia)
{
    const char *r1 = "050010000101000001", *r2 = "050010000101000002", *r3 = "050010000101000003";
    guardarCopia(db(), QString::fromLatin1(r1), u"2024-01-10T08:00:00"_qs, u"V"_qs);
    guardarCopia(db(), QString::fromLatin1(r2), u"2024-01-11T08:00:00"_qs);
    guardarCopia(db(), QString::fromLatin1(r1), u"2024-01-10T08:00:00"_qs, u"I"_qs, u"FV2"_qs);
    guardarCopia(db(), QString::fromLatin1(r3), u"2024-01-12T08:00:00"_qs, u"I"_qs, u"FV2"_qs);
    guardarCopia(db(), QString::fromLatin1(r1), u"2024-01-10T08:00:00"_qs, u"I"_qs, u"FV3"_qs);
    // Not a column the triggers watch.
    db().ejecutar(QStringLiteral("UPDATE Rips_Servicios_Facturados SET Copia_Reemplazada = 3 WHERE (Num_Factura = "
                                 "'FV1' AND Remision = ?) OR Num_Factura = 'FV3'"),
                  {QString::fromLatin1(r2)});
    db().ejecutar(sentenciaVigentesSinOtraCopia(db().dialecto()));
    EXPECT_EQ(leer(QStringLiteral("SELECT Num_Factura || ' ' || Remision || ' ' || CAST(Copia_Reemplazada AS "
                                  "VARCHAR(2)) FROM Rips_Servicios_Facturados ORDER BY Num_Factura, Remision")),
              (QStringList{u"FV1 050010000101000001 0"_qs, u"FV1 050010000101000002 0"_qs,
                           u"FV2 050010000101000001 1"_qs, u"FV2 050010000101000003 3"_qs,
                           u"FV3 050010000101000001 0"_qs}));
}

// A copy is compared with its invoice's current copy alone: one statement
// storing many copies of one invoice costs about what one storing a second
// copy of as many invoices does, not a reading of every copy per row.
TEST_P(CopiasMarcadas, MuchasCopiasDeUnaFacturaCuestanComoCopiasDeMuchas)
{
    const Dialect &d = db().dialecto();
    const int n = 2000;
    // n rows from one statement: remission and invoice from the row's number.
    const auto guardarFilas = [&](const QString &remision, const QString &factura, const QString &carga) {
        QElapsedTimer reloj;
        reloj.start();
        db().ejecutar(QStringLiteral("INSERT INTO Rips_Servicios_Facturados (Remision, Cod_IPS, Num_Factura, "
                                     "Neto_Pagar_Contratante, Copago, Fecha_Sistema, Tipo_RIPS) WITH RECURSIVE "
                                     "N (I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < %1) SELECT %2, ?, "
                                     "%3, 1000 + I, 0, ?, 'G' FROM N")
                          .arg(n)
                          .arg(remision, factura),
                      {kIps, d.valorFechaHora(QDateTime::fromString(carga, Qt::ISODate))});
        return reloj.elapsed();
    };
    const QString numero = d.concatenar({QStringLiteral("'D'"), QStringLiteral("CAST(I AS VARCHAR(10))")});
    guardarFilas(QStringLiteral("'050010000101000001'"), numero, u"2024-12-01T10:00:00"_qs);
    guardarCopia(db(), QStringLiteral("050010000101000001"), QStringLiteral("2024-12-01T10:00:00"));
    qint64 segundas = 0, deUna = 0;
    // The better of two tries each: the machine may be busy for one.
    for (int intento = 0; intento < 2; ++intento) {
        const qint64 a = guardarFilas(QStringLiteral("'05001000010100000%1'").arg(2 + intento), numero,
                                      QStringLiteral("2024-12-0%1T10:00:00").arg(2 + intento));
        const qint64 b = guardarFilas(d.concatenar({QStringLiteral("'0500100001010%1'").arg(1 + intento),
                                                    QStringLiteral("CAST(10000 + I AS VARCHAR(10))")}),
                                      QStringLiteral("'FV1'"), QStringLiteral("2024-12-0%1T10:00:00").arg(2 + intento));
        segundas = intento ? qMin(segundas, a) : a;
        deUna = intento ? qMin(deUna, b) : b;
    }
    EXPECT_LE(deUna, 3 * segundas + 50) << "copias de una factura " << deUna << " ms, segundas copias " << segundas
                                        << " ms";
    EXPECT_EQ(leer(QStringLiteral("SELECT COUNT(*) FROM Rips_Facturas_Vigentes WHERE Num_Factura = 'FV1'")),
              QStringList{u"1"_qs});
}

// The copies a load stored are marked at its file's end in a few
// statements; each reads from the file's own copies outward, whatever the
// table holds and whatever statistics an earlier load left, never the
// whole table or a whole flag's index (neither scanned nor read into a
// Bloom filter before the first row).
TEST_P(CopiasMarcadas, LaMarcaDelArchivoLeeDesdeSusCopias)
{
    if (GetParam() != MotorPrueba::SQLite)
        GTEST_SKIP() << "solo SQLite marca al final del archivo";
    const Dialect &d = db().dialecto();
    const auto guardarFilas = [&](const QString &remision, int marca, const QString &carga) {
        db().ejecutar(QStringLiteral("INSERT INTO Rips_Servicios_Facturados (Remision, Cod_IPS, Num_Factura, "
                                     "Neto_Pagar_Contratante, Copago, Fecha_Sistema, Tipo_RIPS, Copia_Reemplazada) "
                                     "WITH RECURSIVE N (I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < 300) "
                                     "SELECT ?, ?, 'F' || I, 1000 + I, 0, ?, 'G', ? FROM N"),
                      {remision, kIps, d.valorFechaHora(QDateTime::fromString(carga, Qt::ISODate)), marca});
    };
    // A first load and its statistics, then the re-send's copies.
    guardarFilas(QStringLiteral("050010000101000001"), 0, u"2024-12-01T10:00:00"_qs);
    db().ejecutar(QStringLiteral("ANALYZE"));
    guardarFilas(QStringLiteral("050010000101000003"), kCopiaPorMarcar, u"2024-12-03T10:00:00"_qs);
    // The table under its own name or an alias; the sets the statements
    // gather (P, X, Y, K) are read whole by design.
    const QRegularExpression recorrido(
        QStringLiteral("^SCAN (Rips_Servicios_Facturados|[SNCOVGRL])( |$)|^BLOOM FILTER"));
    for (const QString &sql : sentenciasMarcarCopiasNuevas(d, QStringLiteral("(?)"))) {
        SqlQuery q(db(), QStringLiteral("EXPLAIN QUERY PLAN ") + sql);
        for (int i = 0; i < sql.count(u'?'); ++i)
            q.bind(u"050010000101000003"_qs);
        q.exec();
        while (q.next()) {
            const QString paso = q.value(3).toString();
            EXPECT_FALSE(recorrido.match(paso).hasMatch())
                << paso.toStdString() << "\n" << sql.left(200).toStdString();
        }
    }
    for (const QString &sql : sentenciasMarcarCopiasNuevas(d, QStringLiteral("(?)")))
        db().ejecutar(sql, {u"050010000101000003"_qs});
    EXPECT_EQ(leer(QStringLiteral("SELECT COUNT(*) FROM Rips_Facturas_Vigentes WHERE Remision = "
                                  "'050010000101000003' AND Copia_Reemplazada = 3")),
              QStringList{u"300"_qs});
}

// A load's copies of invoices stored many times are marked at the file's
// end at what second copies cost: each is compared with its invoice's
// current copy, not with every copy stored, whatever statistics were taken
// before those copies.
TEST_P(CopiasMarcadas, LaMarcaDelArchivoCuestaLoMismoConMuchasCopiasGuardadas)
{
    if (GetParam() != MotorPrueba::SQLite)
        GTEST_SKIP() << "solo SQLite marca al final del archivo";
    const Dialect &d = db().dialecto();
    const int facturas = 500, copias = 400;
    // `hasta` rows loaded at `carga`, the I-th of remission `remisiones`
    // (an expression of I) and invoice `prefijo` followed by I modulo
    // `facturas`.
    const auto guardarFilas = [&](const QString &remisiones, const QString &prefijo, int hasta, int marca,
                                  const QString &carga) {
        db().ejecutar(QStringLiteral("INSERT INTO Rips_Servicios_Facturados (Remision, Cod_IPS, Num_Factura, "
                                     "Neto_Pagar_Contratante, Copago, Fecha_Sistema, Tipo_RIPS, Copia_Reemplazada) "
                                     "WITH RECURSIVE N (I) AS (SELECT 0 UNION ALL SELECT I + 1 FROM N WHERE I < %1) "
                                     "SELECT %2, ?, ? || (I % %3), 1000, 0, ?, 'G', ? FROM N")
                          .arg(hasta - 1)
                          .arg(remisiones)
                          .arg(facturas),
                      {kIps, prefijo, d.valorFechaHora(QDateTime::fromString(carga, Qt::ISODate)), marca});
    };
    const auto marcar = [&](const QString &remision) {
        QElapsedTimer reloj;
        reloj.start();
        for (const QString &sql : sentenciasMarcarCopiasNuevas(d, QStringLiteral("(?)")))
            db().ejecutar(sql, {remision});
        return reloj.elapsed();
    };
    // Invoices stored once, and the statistics of that table.
    guardarFilas(QStringLiteral("'050010000101000001'"), QStringLiteral("U"), facturas, 0, u"2024-12-01T10:00:00"_qs);
    db().ejecutar(QStringLiteral("ANALYZE"));
    // The better of two tries each: the machine may be busy for one.
    const auto copiasNuevas = [&](const QString &prefijo, int desde) {
        qint64 mejor = 0;
        for (int intento = 0; intento < 2; ++intento) {
            const QString remision = QStringLiteral("0500100001010000%1").arg(desde + intento);
            guardarFilas(u'\'' + remision + u'\'', prefijo, facturas, kCopiaPorMarcar,
                         QStringLiteral("2024-12-%1T10:00:00").arg(desde + intento));
            const qint64 t = marcar(remision);
            mejor = intento ? qMin(mejor, t) : t;
        }
        return mejor;
    };
    const qint64 segundas = copiasNuevas(QStringLiteral("U"), 10);
    // Then invoices stored `copias` times, each time in a remission of its
    // own, the last one current (not a column the triggers watch).
    const QString remisionDeCopia = QStringLiteral("'0500100001019' || substr('00000' || (%1), -5)");
    guardarFilas(remisionDeCopia.arg(QStringLiteral("I / %1").arg(facturas)), QStringLiteral("M"),
                 facturas * copias, kCopiaPorMarcar, u"2024-12-01T10:00:00"_qs);
    db().ejecutar(QStringLiteral("UPDATE Rips_Servicios_Facturados SET Copia_Reemplazada = CASE WHEN Remision = %1 "
                                 "THEN 3 ELSE 1 END WHERE Num_Factura LIKE 'M%'")
                      .arg(remisionDeCopia.arg(copias - 1)));
    const qint64 deMuchas = copiasNuevas(QStringLiteral("M"), 20);
    EXPECT_LE(deMuchas, 3 * segundas + 50) << "copias de facturas guardadas " << copias << " veces " << deMuchas
                                           << " ms, segundas copias antes de ellas " << segundas << " ms";
    // Each invoice keeps one current copy, the one loaded last.
    EXPECT_EQ(leer(QStringLiteral("SELECT COUNT(*) || ' ' || COUNT(DISTINCT Num_Factura) || ' ' || MIN(Remision) || "
                                  "' ' || MAX(Remision) FROM Rips_Servicios_Facturados WHERE Copia_Reemplazada IN "
                                  "(0, 3)")),
              QStringList{QStringLiteral("%1 %1 050010000101000011 050010000101000021").arg(2 * facturas)});
}

// The other load: stores its copy of FV1, says so, and commits a moment
// later.
TEST(CopiasOtraCarga, GuardaSuCopiaYConfirmaDespues)
{
    const QStringList v = qEnvironmentVariable(kVariableOtraCarga).split(u'\n');
    if (v.size() < 8)
        GTEST_SKIP() << "solo como proceso hijo";
    auto ap = Database::abrir(conexionDeLineas(v.mid(0, v.size() - 2)));
    ASSERT_TRUE(ap.db) << ap.detalle.toStdString();
    Transaccion t(*ap.db, "otra carga");
    guardarCopia(*ap.db, v.at(v.size() - 2), v.at(v.size() - 1));
    std::puts("guardada");
    std::fflush(stdout);
    QThread::msleep(1500);
    t.confirmar();
}

// The word of a load's insert that it brings its copies' flags names the
// message it is sent in: an insert sent with it keeps the flags it brings
// (a flag no rule gives shows it), while a copy of the next message that
// brings a flag of its own has its invoice ranked afresh. (A session's own
// SET of the setting is a case of CadaEscrituraDejaMarcadaLaCopiaVigente.)
TEST_P(CopiasMarcadas, LaMarcaTraidaValeSoloParaSuMensaje)
{
    if (GetParam() != MotorPrueba::PostgreSQL)
        GTEST_SKIP() << "solo la carga por copia masiva de PostgreSQL trae las marcas";
    const QString r1 = QStringLiteral("050010000101000001"), r2 = QStringLiteral("050010000101000002"),
                  r3 = QStringLiteral("050010000101000003");
    guardarCopia(db(), r1, QStringLiteral("2024-01-10T08:00:00"));
    db().ejecutar(sentenciaMarcasSupuestas() +
                  QStringLiteral("; INSERT INTO Rips_Servicios_Facturados (Remision, Cod_IPS, Num_Factura, Tipo_RIPS, "
                                 "Fecha_Sistema, Copia_Reemplazada) VALUES ('%1', '%2', 'FV1', 'I', '2024-01-11 "
                                 "08:00:00', 5)")
                      .arg(r2, kIps));
    const QString marcas = QStringLiteral("SELECT Remision || ' ' || CAST(Copia_Reemplazada AS VARCHAR(2)) FROM "
                                          "Rips_Servicios_Facturados ORDER BY Remision");
    EXPECT_EQ(leer(marcas), (QStringList{r1 + QStringLiteral(" 0"), r2 + QStringLiteral(" 5")}));
    guardarCopia(db(), r3, QStringLiteral("2024-01-12T08:00:00"), QStringLiteral("I"), QStringLiteral("FV1"), 5);
    EXPECT_EQ(leer(marcas),
              (QStringList{r1 + QStringLiteral(" 1"), r2 + QStringLiteral(" 1"), r3 + QStringLiteral(" 3")}));
}

// Two loads of re-sends of one invoice at the same time, in separate
// processes: whichever commits first, the copy loaded last is the only
// current one once both are in.
TEST_P(CopiasMarcadas, DosCargasALaVezDejanUnaSolaVigente)
{
    if (GetParam() != MotorPrueba::PostgreSQL)
        GTEST_SKIP() << "SQLite escribe una carga a la vez";
    const QString r1 = QStringLiteral("050010000101000001"), r2 = QStringLiteral("050010000101000002"),
                  r3 = QStringLiteral("050010000101000003");
    const struct
    {
        const char *nombre;
        QString otra, cargaOtra, propia, cargaPropia, vigente;
        QStringList reemplazadas;
    } casos[] = {
        {"LaOtraEsLaUltima", r3, u"2024-01-12T08:00:00"_qs, r2, u"2024-01-11T08:00:00"_qs, r3, {r1, r2}},
        {"LaPropiaEsLaUltima", r2, u"2024-01-11T08:00:00"_qs, r3, u"2024-01-12T08:00:00"_qs, r3, {r1, r2}},
    };
    for (const auto &c : casos) {
        db().ejecutar(QStringLiteral("DELETE FROM Rips_Servicios_Facturados"));
        guardarCopia(db(), r1, QStringLiteral("2024-01-10T08:00:00"));
        QProcess otra;
        QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
        entorno.insert(QLatin1String(kVariableOtraCarga),
                       (lineasDeConexion(base().parametros()) << c.otra << c.cargaOtra).join(u'\n'));
        otra.setProcessEnvironment(entorno);
        otra.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=CopiasOtraCarga.*")});
        QByteArray salida;
        while (!salida.contains("guardada") && otra.waitForReadyRead(30000))
            salida += otra.readAllStandardOutput();
        ASSERT_TRUE(salida.contains("guardada")) << salida.toStdString();
        // Written while the other load holds its copy uncommitted.
        guardarCopia(db(), c.propia, c.cargaPropia);
        ASSERT_TRUE(otra.waitForFinished(30000));
        EXPECT_EQ(otra.exitCode(), 0) << QByteArray(salida + otra.readAllStandardOutput()).toStdString();
        EXPECT_EQ(leer(QStringLiteral("SELECT Remision FROM Rips_Facturas_Vigentes")), QStringList{c.vigente}) << c.nombre;
        EXPECT_EQ(leer(QStringLiteral("SELECT Remision FROM Rips_Servicios_Facturados WHERE Copia_Reemplazada = 1 "
                                      "ORDER BY Remision")),
                  c.reemplazadas)
            << c.nombre;
    }
}

// An SQL tool in a process of its own: changes the value of the invoice it
// is given and says how that ended.
TEST(CopiasEscrituraExterna, CambiaElValorDeUnaFactura)
{
    const QStringList v = qEnvironmentVariable(kVariableEscritura).split(u'\n');
    if (v.size() < 7)
        GTEST_SKIP() << "solo como proceso hijo";
    auto ap = Database::abrir(conexionDeLineas(v.mid(0, v.size() - 1)));
    ASSERT_TRUE(ap.db) << ap.detalle.toStdString();
    try {
        ap.db->ejecutar(QStringLiteral("UPDATE Rips_Servicios_Facturados SET Neto_Pagar_Contratante = 7 WHERE "
                                       "Num_Factura = ?"),
                        {v.last()});
        std::puts("hecha");
    } catch (const DbError &e) {
        std::puts(qPrintable(QStringLiteral("cedida ") + e.codigoNativo()));
    }
    std::fflush(stdout);
}

// A write from an SQL tool that changed a row a load holding the invoices'
// turn comes to later gives way to the load (its statement fails as a
// deadlock), however long after it the load comes; one that changed rows
// the load leaves alone waits for the load and is done after it.
TEST_P(CopiasMarcadas, LaEscrituraExternaCedeALaCargaQueEsperaSusFilas)
{
    if (GetParam() != MotorPrueba::PostgreSQL)
        GTEST_SKIP() << "SQLite escribe una carga a la vez";
    const QString r1 = QStringLiteral("050010000101000001"), r2 = QStringLiteral("050010000101000002");
    guardarCopia(db(), r1, QStringLiteral("2024-01-10T08:00:00"));
    guardarCopia(db(), r1, QStringLiteral("2024-01-10T08:00:00"), QStringLiteral("I"), QStringLiteral("FV2"));
    // The load's turn, as a load of this provider takes it.
    CerrojosPostgres cerrojos;
    const auto general = cerrojos.cerrojo(db(), claveTurnoFacturas(), EspacioCerrojo::Facturas, ModoCerrojo::Compartido);
    const auto propio = cerrojos.cerrojo(db(), claveTurnoPrestador(kIps), EspacioCerrojo::Facturas,
                                         ModoCerrojo::Exclusivo);
    ASSERT_TRUE(general->intentar() && propio->intentar());
    std::unique_ptr<QProcess> escrituras[2];
    for (int i = 0; i < 2; ++i) {
        escrituras[i] = std::make_unique<QProcess>();
        QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
        entorno.insert(QLatin1String(kVariableEscritura),
                       (lineasDeConexion(base().parametros()) << (i ? u"FV2"_qs : u"FV1"_qs)).join(u'\n'));
        escrituras[i]->setProcessEnvironment(entorno);
        escrituras[i]->start(QCoreApplication::applicationFilePath(),
                             {QStringLiteral("--gtest_filter=CopiasEscrituraExterna.*")});
    }
    // Both writes hold their rows and wait for the turn, past the server's
    // own look for a deadlock (a second).
    QElapsedTimer reloj;
    reloj.start();
    const QString esperando = QStringLiteral(
        "SELECT COUNT(*) FROM pg_stat_activity WHERE datname = current_database() AND pid <> pg_backend_pid() AND "
        "backend_type = 'client backend' AND state = 'active' AND clock_timestamp() - query_start > interval '1500 "
        "milliseconds'");
    while (leer(esperando) != QStringList{u"2"_qs} && reloj.elapsed() < 30000)
        QThread::msleep(50);
    ASSERT_EQ(leer(esperando), QStringList{u"2"_qs});
    {
        // The load's copy of FV1 turns the copy the first write holds.
        Transaccion t(db());
        EXPECT_NO_THROW(guardarCopia(db(), r2, QStringLiteral("2024-01-11T08:00:00")));
        t.confirmar();
    }
    propio->liberar();
    general->liberar();
    QByteArray salidas[2];
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(escrituras[i]->waitForFinished(30000));
        salidas[i] = escrituras[i]->readAllStandardOutput();
    }
    EXPECT_TRUE(salidas[0].contains("cedida 40P01")) << salidas[0].toStdString();
    EXPECT_TRUE(salidas[1].contains("hecha")) << salidas[1].toStdString();
    EXPECT_EQ(leer(QStringLiteral("SELECT Num_Factura || ' ' || Remision || ' ' || CAST(Copia_Reemplazada AS "
                                  "VARCHAR(2)) || ' ' || COALESCE(CAST(Neto_Pagar_Contratante AS VARCHAR(10)), '-') FROM "
                                  "Rips_Servicios_Facturados ORDER BY Num_Factura, Remision")),
              (QStringList{u"FV1 050010000101000001 1 -"_qs, u"FV1 050010000101000002 3 -"_qs,
                           u"FV2 050010000101000001 0 7"_qs}));
}

// A write waiting for the turn of a load that needs none of its rows is
// bound by its session's lock_timeout, as for any lock, and told as such.
TEST_P(CopiasMarcadas, LaEsperaDelTurnoTieneElLimiteDeLaSesion)
{
    if (GetParam() != MotorPrueba::PostgreSQL)
        GTEST_SKIP() << "SQLite escribe una carga a la vez";
    guardarCopia(db(), QStringLiteral("050010000101000001"), QStringLiteral("2024-01-10T08:00:00"));
    CerrojosPostgres cerrojos;
    const auto general = cerrojos.cerrojo(db(), claveTurnoFacturas(), EspacioCerrojo::Facturas, ModoCerrojo::Compartido);
    const auto propio = cerrojos.cerrojo(db(), claveTurnoPrestador(kIps), EspacioCerrojo::Facturas,
                                         ModoCerrojo::Exclusivo);
    ASSERT_TRUE(general->intentar() && propio->intentar());
    auto otra = Database::abrir(base().parametros());
    ASSERT_TRUE(otra.db) << otra.detalle.toStdString();
    otra.db->ejecutar(u"SET lock_timeout = '300ms'"_qs);
    // Without the bound the write would wait until this one cuts it.
    otra.db->ejecutar(u"SET statement_timeout = '5s'"_qs);
    const QString cambio = QStringLiteral("UPDATE Rips_Servicios_Facturados SET Neto_Pagar_Contratante = 7");
    QElapsedTimer reloj;
    reloj.start();
    try {
        otra.db->ejecutar(cambio);
        ADD_FAILURE() << "escribió sin el turno";
    } catch (const DbError &e) {
        EXPECT_EQ(e.codigoNativo(), u"55P03"_qs) << e.detalle().toStdString();
    }
    EXPECT_GE(reloj.elapsed(), 300);
    EXPECT_LT(reloj.elapsed(), 10000);
    propio->liberar();
    general->liberar();
    EXPECT_NO_THROW(otra.db->ejecutar(cambio));
    EXPECT_EQ(leer(QStringLiteral("SELECT CAST(Neto_Pagar_Contratante AS VARCHAR(10)) FROM Rips_Servicios_Facturados")),
              QStringList{u"7"_qs});
}

NORVANE_EN_AMBOS_MOTORES(CopiasMarcadas);
