/*
 * Stores several copies of the same invoice, runs the identification of linked users and the
 * control reports over them, and compares the printed figures with totals computed here by
 * separate SQL. Each case goes through the same path: save its copies, identify, compare the
 * identified users, then print every tested report for two periods and remove the copies. The
 * expected figures come from queries built on the current copies and the records that count, so no
 * total is written by hand. Identification has to follow the saving of the copies, and each report
 * has to follow the setting of the period in the shared context.
 */
#include "FixtureControl.h"
#include "Reenvios.h"
#include "reporting/DocumentoReporte.h"
#include "reports/control/ReportesControl.h"

#include <gtest/gtest.h>

#include <QMap>

using namespace norvane;
using namespace norvane::control;
using namespace norvane::prueba;

namespace {

// Expected in place of a total when the period holds nothing for a report, so an empty result is
// checked as strictly as a full one.
const QString kSinDatos = QStringLiteral("No se encontraron registros con los criterios seleccionados.");

// Formats an amount the way the reports print it, so the expected totals can be compared as text.
QString pesos(double v)
{
    // Rounds to whole pesos, then puts a dot before every third digit from the right: 1234567
    // becomes 1234.567 and then 1.234.567. The condition i > 0 keeps a dot from landing in front
    // of a number such as 100000.
    QString n = QString::number(qRound64(v));
    for (qsizetype i = n.size() - 3; i > 0; i -= 3)
        n.insert(i, u'.');
    return QStringLiteral("$ ") + n;
}

// An invoice re-sent with changes, stored in every remission: each report
// prints the figures that SQL of its own, a window function over the
// stored copies, gives for the copy loaded last.
class ReenviosControl : public PruebaControl
{
protected:
    void SetUp() override
    {
        // The base set-up goes first because it prepares the database and context used below. The
        // tables are then emptied so that only the copies of the current case can add to a figure.
        PruebaControl::SetUp();
        for (const char *t : {"Rips_Servicios_Facturados", "Rips_Usuario", "Rips_Consulta",
                              "Rips_Procedimiento", "Rips_Urgencia", "Rips_Hospitalizacion"})
            db().ejecutar(QStringLiteral("DELETE FROM ") + QLatin1String(t));
        // General RIPS here matches the type 'G' written into the expected queries; changing one
        // without the other makes them count different rows.
        contexto().filtros.tipoRips = TipoRips::Generales;
    }
    // Every page's texts of a slot, joined with "|".
    QString textos(int ranura)
    {
        // The slot holds the document of the last report printed into it, so this is called right
        // after printing.
        const reporte::DocumentoReporte &doc = control->reporte(ranura).documento();
        QStringList t;
        for (int p = 0; p < doc.paginas(); ++p)
            t << doc.textosPagina(p);
        return t.join(u'|');
    }
    // The `n` texts a slot prints before `rotulo` (a total's figures).
    QString antesDe(int ranura, const QString &rotulo, int n)
    {
        // Looks for the label as a whole text, not as part of one, and takes the first match. A
        // missing label gives index -1, which is below n, so the result is empty, as it is when
        // fewer than n texts come before the label.
        const QStringList t = textos(ranura).split(u'|');
        const qsizetype i = t.indexOf(rotulo);
        return i < n ? QString() : t.mid(i - n, n).join(u'|');
    }
    QString imprimir(int indice, int ranura)
    {
        // Unloads the window of the previous report before dispatching the next, so the texts read
        // afterwards are not left over from an earlier period or index. A failed dispatch is
        // recorded but does not stop the test, and the texts are still returned.
        control->descargarVentana();
        EXPECT_TRUE(DespacharReporte(contexto(), indice));
        return textos(ranura);
    }
    QList<QVariantList> filas(const QString &sql, const QVariantList &valores)
    {
        // Keeps the values as variants, so callers can add up amounts as numbers. The values bind
        // to the question marks in order, which is why the period is passed as start and then end.
        QList<QVariantList> r;
        SqlQuery q(db(), sql);
        q.bindTodos(valores).exec();
        while (q.next()) {
            QVariantList f;
            for (int i = 0; i < q.record().count(); ++i)
                f << q.value(i);
            r << f;
        }
        return r;
    }
};

// Load time of a copy, in May 2025 at ten o'clock. Two copies given the same day share the very
// same second, which leaves the remission number to decide which is the later one.
QDateTime carga(int dia, int segundo = 0)
{
    return QDateTime(QDate(2025, 5, dia), QTime(10, 0, segundo));
}

// Runs every case against every period. The checks inside the loops are non-fatal, so one wrong
// report does not hide the results of the others.
TEST_P(ReenviosControl, CadaReporteLeeLaCopiaCargadaDeUltima)
{
    // The pointers i1 and i2 refer to the bytes of these arrays, so the arrays must stay alive and
    // unchanged while the cases are in use.
    const QByteArray ips1 = kIps1.toLatin1(), ips2 = kIps2.toLatin1();
    const char *i1 = ips1.constData(), *i2 = ips2.constData();
    // Remission keys as a load stores them: the provider's code, then the
    // number, padded by some providers and not by others.
    const QByteArray clave009 = ips1 + "009", clave10 = ips1 + "10", clave7 = ips2 + "7", clave500 = ips2 + "500";
    // The first two dates fall in the March period and the third outside it, so a copy that moves
    // to April must leave the March invoice totals.
    const QDate marzo(2025, 3, 10), finMarzo(2025, 3, 20), abril(2025, 4, 2);
    // The date of the record is its own and does not follow that of the invoice. By default it is
    // 15 March, even when the copy holding it is dated in April.
    const auto cons = [](const char *doc, double valor, QDate fecha = QDate(2025, 3, 15)) {
        return RegistroCopia{false, doc, "J189", valor, fecha};
    };
    // Same shape as a consultation but with the flag set, a diagnosis chosen by the case and a
    // fixed date of 16 March.
    const auto proc = [](const char *doc, const char *dx, double valor) {
        return RegistroCopia{true, doc, dx, valor, QDate(2025, 3, 16)};
    };
    struct Caso
    {
        // Shown in the trace of a failed check, since the cases share one test body.
        const char *nombre;
        // The order of the copies in a case does not decide which is current: load time does, then
        // the remission number. In the first case the copy of remission 101 wins, so the
        // consultations add up to 60000, not to the 100000 of both copies together.
        QList<CopiaFactura> copias;
    };
    // clang-format off
    const QList<Caso> casos{
        {"un valor cambiado",
         {{i1, "F1", "100", carga(1), marzo, "G", 0, 100000, "PEREZ", {cons("9001", 40000), proc("9001", "A09X", 20000)}},
          {i1, "F1", "101", carga(2), marzo, "G", 5000, 150000, "PEREZ", {cons("9001", 60000), proc("9001", "A09X", 30000)}}}},
        {"la fecha pasa a otro mes",
         {{i1, "F1", "100", carga(1), finMarzo, "G", 0, 100000, "PEREZ", {cons("9001", 40000)}},
          {i1, "F1", "101", carga(2), abril, "G", 0, 100000, "PEREZ", {cons("9001", 40000)}}}},
        {"cambia el tipo",
         {{i1, "F1", "100", carga(1), marzo, "G", 0, 100000, "PEREZ", {cons("9001", 40000)}},
          {i1, "F1", "101", carga(2), marzo, "C", 0, 100000, "PEREZ", {cons("9001", 40000)}}}},
        {"registros cambiados y movidos a otra factura",
         {{i1, "F1", "100", carga(1), marzo, "G", 0, 100000, "PEREZ", {cons("9001", 40000), proc("9002", "A09X", 80000)}},
          {i1, "F1", "101", carga(2), marzo, "G", 0, 45000, "PEREZ", {cons("9001", 45000)}},
          {i1, "F2", "101", carga(2), marzo, "G", 0, 80000, "GOMEZ", {proc("9002", "A09X", 80000)}}}},
        {"un nombre corregido",
         {{i1, "F1", "100", carga(1), marzo, "G", 0, 100000, "PERES", {cons("9001", 40000)}},
          {i1, "F1", "101", carga(2), marzo, "G", 0, 100000, "PEREZ", {cons("9001", 40000)}}}},
        {"otro prestador con el mismo número",
         {{i1, "F1", "100", carga(1), marzo, "G", 0, 100000, "PEREZ", {cons("9001", 40000)}},
          {i2, "F1", "200", carga(1), abril, "G", 0, 5000000, "GOMEZ", {cons("9002", 50000, abril)}}}},
        {"en un segundo, la remisión 10 después de la 9",
         {{i1, "F1", "9", carga(1), marzo, "G", 0, 100000, "PEREZ", {cons("9001", 30000)}},
          {i1, "F1", "10", carga(1), marzo, "G", 0, 120000, "PEREZ", {cons("9001", 35000)}}}},
        {"copias sin hora de carga",
         {{i1, "F1", "100", {}, marzo, "G", 0, 100000, "PEREZ", {cons("9001", 30000)}},
          {i1, "F1", "101", carga(1), marzo, "G", 0, 110000, "PEREZ", {cons("9001", 35000)}},
          {i1, "F2", "102", {}, marzo, "G", 0, 70000, "GOMEZ", {cons("9002", 20000)}},
          {i1, "F2", "103", {}, marzo, "G", 0, 75000, "GOMEZ", {cons("9002", 25000)}}}},
        {"dos copias de una remisión y un segundo",
         {{i1, "F1", "100", carga(1), marzo, "G", 9000, 100000, "PEREZ", {}},
          {i1, "F1", "100", carga(1), marzo, "G", 0, 110000, "PEREZ", {cons("9001", 30000)}}}},
        {"una copia de solo validación que quedó",
         {{i1, "F1", "100", carga(1), marzo, "G", 0, 100000, "PEREZ", {cons("9001", 30000)}},
          {i1, "F1", "101", carga(2), abril, "V", 0, 999000, "PERES", {cons("9001", 99000)}}}},
        {"registros de una remisión sin la factura, guardada una vez en otra",
         {{i1, "F1", "100", carga(1), marzo, "", 0, 0, "PEREZ", {cons("9001", 30000)}},
          {i1, "F1", "101", carga(2), marzo, "G", 0, 100000, "PEREZ", {cons("9001", 35000)}}}},
        {"una copia de solo validación purgada, y registros sin factura",
         {{i1, "F1", "100", carga(1), marzo, "G", 0, 100000, "PEREZ", {cons("9001", 30000)}},
          {i1, "F3", "100", carga(1), marzo, "", 0, 0, "PEREZ", {cons("9002", 12000)}}}},
        {"registros de una remisión posterior sobre una factura guardada una vez",
         {{i1, "F1", "100", carga(1), marzo, "G", 0, 100000, "PEREZ", {cons("9001", 30000)}},
          {i1, "F1", "101", carga(2), marzo, "", 0, 0, "GOMEZ", {cons("9002", 12000), proc("9002", "A09X", 8000)}}}},
        {"en un segundo, la remisión 10 después de la 009",
         {{i1, "F1", "009", carga(1), marzo, "G", 0, 100000, "PEREZ", {cons("9001", 30000)}},
          {i1, "F1", "10", carga(1), abril, "G", 0, 120000, "PERES", {cons("9001", 35000)}}}},
        {"en un segundo, tras el código del prestador, 10 después de 009",
         {{i1, "F1", clave009.constData(), carga(1), marzo, "G", 0, 100000, "PEREZ", {cons("9001", 30000)}},
          {i1, "F1", clave10.constData(), carga(1), marzo, "G", 0, 120000, "PERES", {cons("9001", 35000)}}}},
        {"nombres de la última remisión de la persona cuando la vigente no la tiene",
         {{i1, "F1", "100", carga(1), marzo, "G", 0, 100000, "GOMEZ", {cons("9001", 30000)}},
          {i1, "F9", "99", carga(1), marzo, "G", 0, 50000, "PERES", {cons("9002", 10000)}},
          {i1, "F1", "101", carga(2), marzo, "", 0, 0, "PEREZ", {cons("9002", 20000)}},
          // Another provider's remission of the person: a longer key, a
          // lower number after its own code.
          {i2, "F5", clave7.constData(), carga(1), marzo, "G", 0, 40000, "GOMEZ", {cons("9002", 15000)}}}},
        // Another provider's remission kept the person's user row and
        // refused its lines: nothing but its reception, where it was
        // received, tells its provider.
        {"usuario de otro prestador guardado sin sus líneas",
         {{i1, "F1", "100", carga(1), marzo, "G", 0, 100000, "GOMEZ", {cons("9001", 30000)}},
          {i1, "F1", "101", carga(2), marzo, "", 0, 0, "PEREZ", {cons("9002", 20000)}},
          {i2, "F7", clave500.constData(), carga(3), marzo, "", 0, 0, "RUIZ", {cons("9002", 15000)}, false, true}}},
        {"usuario de otro prestador guardado sin sus líneas, en una remisión recibida",
         {{i1, "F1", "100", carga(1), marzo, "G", 0, 100000, "GOMEZ", {cons("9001", 30000)}},
          {i1, "F1", "101", carga(2), marzo, "", 0, 0, "PEREZ", {cons("9002", 20000)}},
          {i2, "F7", clave500.constData(), carga(3), marzo, "", 0, 0, "RUIZ", {cons("9002", 15000)}, false, true,
           true}}},
        {"registros de solo validación que quedaron",
         {{i1, "F1", "100", carga(1), marzo, "G", 0, 100000, "PEREZ", {cons("9001", 30000)}},
          {i1, "F1", "101", carga(2), marzo, "V", 0, 999000, "GOMEZ", {cons("9002", 99000), proc("9002", "A09X", 5000)}, true}}},
    };
    // clang-format on
    struct Periodo
    {
        // The whole year takes in every invoice and record date of the cases; March alone leaves
        // out those of April. A case with a date change therefore gives different answers in the
        // two.
        const char *nombre;
        QDate desde, hasta;
    };
    const QList<Periodo> periodos{{"todo el año", QDate(2025, 1, 1), QDate(2025, 12, 31)},
                                  {"marzo", QDate(2025, 3, 1), QDate(2025, 3, 31)}};
    const Dialect &d = db().dialecto();
    // This is SQL text, not a result, so building it once is enough: it is placed in each query as
    // a table and reads whatever copies are stored at that moment.
    const QString vigentes = copiasVigentesPorVentana();
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        // The copies must be in place before the identification, which builds its tables from the
        // stored rows. It runs once per case, because the period only filters what the reports
        // print.
        guardarCopias(db(), c.copias);
        identificar();

        // The linked users' invoices: each person of a record that counts,
        // with the provider, number, date and value of its invoice's
        // current copy, and the surname of the current copy's remission,
        // or, where that one stored no user row of the person, of the
        // person's highest remission number (after the code of the
        // remission's provider: that of its invoice rows, else of its
        // reception, else of its records; a remission none names comes
        // last).
        const auto pares = [&](const QString &condicion, const QVariantList &valores) {
            // Gives one text per person and invoice, its fields separated by "|" in a fixed order:
            // person, provider, invoice, date, value and surname. Later checks pick fields out by
            // that position, so a new field belongs at the end, or the section numbers have to
            // change too.
            QStringList r;
            // Consultations and procedures are joined with UNION ALL, and the outer DISTINCT
            // reduces them to one row per person and invoice. The inner join drops records whose
            // invoice has no current copy. MAX over no user rows gives NULL, which lets COALESCE
            // go on to the highest remission. The cast makes that order numeric: after the
            // provider's code, 009 becomes 9 and ranks below 10, while as text 9 would rank above
            // 10.
            for (const QVariantList &f : filas(
                     QStringLiteral(
                         "SELECT DISTINCT R.Num_Documento, F.Cod_IPS, F.Num_Factura, F.Fecha_Factura, "
                         "F.Neto_Pagar_Contratante, COALESCE((SELECT MAX(U.Primer_Apellido) FROM Rips_Usuario U "
                         "WHERE U.Num_Documento = R.Num_Documento AND U.Remision = F.Remision AND (U.Tipo_RIPS "
                         "IS NULL OR U.Tipo_RIPS <> 'V')), (SELECT N.Primer_Apellido FROM (SELECT "
                         "U.Num_Documento, U.Primer_Apellido, ROW_NUMBER() OVER (PARTITION BY U.Num_Documento "
                         "ORDER BY CASE WHEN I.Cod_IPS IS NULL THEN 1 ELSE 0 END, CAST(CASE WHEN "
                         "SUBSTR(U.Remision, 1, LENGTH(I.Cod_IPS)) = I.Cod_IPS THEN SUBSTR(U.Remision, "
                         "LENGTH(I.Cod_IPS) + 1) ELSE U.Remision END AS BIGINT) DESC) AS Orden FROM Rips_Usuario U "
                         "LEFT JOIN (SELECT K.Remision, COALESCE((SELECT MIN(A.Cod_IPS) FROM "
                         "Rips_Servicios_Facturados A WHERE A.Remision = K.Remision), (SELECT MIN(B.Cod_Ips) FROM "
                         "Rips_Remision B WHERE B.Remision = K.Remision), (SELECT MIN(C.Cod_IPS) FROM (SELECT "
                         "Remision, Cod_IPS FROM Rips_Consulta UNION SELECT Remision, Cod_IPS FROM "
                         "Rips_Procedimiento) C WHERE C.Remision = K.Remision)) AS Cod_IPS FROM (SELECT DISTINCT "
                         "Remision FROM Rips_Usuario) K) I ON I.Remision = U.Remision WHERE "
                         "U.Tipo_RIPS IS NULL OR U.Tipo_RIPS <> 'V') N WHERE N.Num_Documento = R.Num_Documento "
                         "AND N.Orden = 1)) FROM (SELECT Num_Documento, Cod_IPS, Num_Factura FROM %1 C UNION "
                         "ALL SELECT Num_Documento, Cod_IPS, Num_Factura FROM %2 P) R INNER JOIN %3 F ON "
                         "F.Cod_IPS = R.Cod_IPS AND F.Num_Factura = R.Num_Factura")
                             .arg(registrosVigentesPorVentana(QStringLiteral("Rips_Consulta")),
                                  registrosVigentesPorVentana(QStringLiteral("Rips_Procedimiento")),
                                  vigentes) +
                         condicion,
                     valores))
                r << QStringLiteral("%1|%2|%3|%4|%5|%6")
                         .arg(f[0].toString(), f[1].toString(), f[2].toString(), f[3].toString().left(10))
                         .arg(f[4].toDouble())
                         .arg(f[5].toString());
            // Sorted here rather than in SQL, so the order does not depend on the collation of the
            // database engine.
            r.sort();
            return r;
        };
        // The same six fields, now taken from the tables the identification filled. The value
        // comes from the current copy of the invoice, and the surname from the linked user with
        // the same person and remission, so a user row tied to another remission shows up as a
        // missing surname.
        QStringList identificados;
        for (const QVariantList &f :
             filas(QStringLiteral("SELECT F.NUM_DOC, F.IPS, F.NUM_FAC, F.FECHA_FAC, "
                                  "S.Neto_Pagar_Contratante, (SELECT MAX(V.PRIMER_APELLIDO) FROM "
                                  "RIPS_USUARIOS_VINCULADOS V WHERE V.NUM_DOC = F.NUM_DOC AND "
                                  "V.REMISION = F.REMISION) FROM RIPS_USUARIOS_FACTURAS F "
                                  "INNER JOIN %1 S ON S.Cod_IPS = F.IPS AND S.Num_Factura = "
                                  "F.NUM_FAC")
                       .arg(vigentes),
                   {}))
            identificados << QStringLiteral("%1|%2|%3|%4|%5|%6")
                                 .arg(f[0].toString(), f[1].toString(), f[2].toString(),
                                      f[3].toString().left(10))
                                 .arg(f[4].toDouble())
                                 .arg(f[5].toString());
        identificados.sort();
        // Compared without a date condition, since the identification covers all stored dates.
        EXPECT_EQ(identificados, pares({}, {})) << "identificación de usuarios vinculados";

        for (const Periodo &p : periodos) {
            SCOPED_TRACE(p.nombre);
            // Both ends belong to the period, as in the >= and <= of the expected queries.
            contexto().filtros.inicio = p.desde;
            contexto().filtros.fin = p.hasta;
            const QVariantList periodo{d.valorFecha(p.desde), d.valorFecha(p.hasta)};

            // 0201012 and 0201017: the current copies of the period and type.
            qint64 numero = 0, atenciones = 0;
            // Copayment and net value are added once per invoice; the attentions of an invoice are
            // its consultations plus its procedures that count.
            double copago = 0, neto = 0;
            // The type is tested on the current copy alone. An invoice re-sent as 'C' therefore
            // drops out of the general RIPS totals, and its earlier 'G' copy does not take its
            // place.
            for (const QVariantList &f :
                 filas(QStringLiteral("SELECT F.Copago, F.Neto_Pagar_Contratante, (SELECT "
                                      "COUNT(*) FROM %2 C WHERE C.Cod_IPS = F.Cod_IPS AND C.Num_Factura = "
                                      "F.Num_Factura) + (SELECT COUNT(*) FROM %3 P WHERE P.Cod_IPS = "
                                      "F.Cod_IPS AND P.Num_Factura = F.Num_Factura) FROM %1 F WHERE "
                                      "F.Fecha_Factura >= ? AND F.Fecha_Factura <= ? AND "
                                      "F.Tipo_RIPS = 'G'")
                           .arg(vigentes, registrosVigentesPorVentana(QStringLiteral("Rips_Consulta")),
                                registrosVigentesPorVentana(QStringLiteral("Rips_Procedimiento"))),
                       periodo)) {
                ++numero;
                copago += f[0].toDouble();
                neto += f[1].toDouble();
                atenciones += f[2].toLongLong();
            }
            QString t = imprimir(12, 1);
            // Matching the figures and the label as one joined text also fixes their order. In the
            // first case it reads "$ 5.000|$ 150.000|Total del reporte (1 facturas)".
            EXPECT_TRUE(numero == 0
                            ? t.contains(kSinDatos)
                            : t.contains(pesos(copago) + u'|' + pesos(neto) +
                                         QStringLiteral("|Total del reporte (%1 facturas)").arg(numero)))
                << "0201012: " << t.toStdString();
            // Reads the attentions, the net value and the average per attention. In the first case
            // one consultation and one procedure share 150000, which gives 2, $ 150.000 and $
            // 75.000. The average divides by the attentions, so a period with invoices needs at
            // least one record that counts.
            t = imprimir(17, 1);
            if (numero == 0)
                EXPECT_TRUE(t.contains(kSinDatos)) << "0201017: " << t.toStdString();
            else
                EXPECT_EQ(
                    antesDe(1, QStringLiteral("Total a cargo del ente territorial"), 3),
                    QStringLiteral("%1|%2|%3").arg(atenciones).arg(pesos(neto), pesos(neto / atenciones)))
                    << "0201017: " << t.toStdString();

            // 0201002 and 0201001: each person once per invoice, with the
            // current copy's date in the period.
            const QStringList enPeriodo =
                pares(QStringLiteral(" WHERE F.Fecha_Factura >= ? AND F.Fecha_Factura <= ?"), periodo);
            // Keyed by provider and invoice number, because two providers can use the same number.
            // Two people on an invoice of 100000 give two entries in the list but one key here, so
            // its value is added only once.
            QMap<QString, double> valores;
            for (const QString &par : enPeriodo)
                valores[par.section(u'|', 1, 2)] = par.section(u'|', 4, 4).toDouble();
            double pagado = 0;
            for (double v : valores)
                pagado += v;
            // The total line carries both counts: invoices per user, where an invoice repeats for
            // each person on it, and distinct invoices.
            t = imprimir(2, 1);
            EXPECT_TRUE(
                enPeriodo.isEmpty()
                    ? t.contains(kSinDatos)
                    : t.contains(pesos(pagado) +
                                 QStringLiteral("|Total pagado por servicios a la población vinculada (%1 "
                                                "facturas de usuarios, %2 facturas)")
                                     .arg(enPeriodo.size())
                                     .arg(valores.size())))
                << "0201002: " << t.toStdString();
            // This report is read from slot 5, unlike the others, which are read from slot 1.
            t = imprimir(1, 5);
            EXPECT_TRUE(
                enPeriodo.isEmpty()
                    ? t.contains(kSinDatos)
                    : t.contains(QStringLiteral("Total del reporte: %1 registros").arg(enPeriodo.size())))
                << "0201001: " << t.toStdString();
            // Each person under the surname of the remission that names it.
            QStringList apellidos, impresos;
            // Takes everything from the sixth field on, which is the surname.
            for (const QString &par : enPeriodo)
                apellidos << par.section(u'|', 5);
            // Only these four surnames are looked for, so a case that uses another one has to add
            // it here. Whole texts are compared, which keeps PERES and PEREZ apart.
            for (const QString &a :
                 {QStringLiteral("PEREZ"), QStringLiteral("PERES"), QStringLiteral("GOMEZ"), QStringLiteral("RUIZ")})
                if (t.split(u'|').contains(a))
                    impresos << a;
            // The printed list holds each surname at most once, so repeats are removed from the
            // expected one, and both are sorted before comparing.
            apellidos.removeDuplicates();
            apellidos.sort();
            impresos.sort();
            // Equality works both ways: a missing surname fails, and so does one printed from a
            // copy that no longer counts.
            EXPECT_EQ(impresos, apellidos) << "0201001: " << t.toStdString();

            // 0201014 and 0201015: the period's records that count, of
            // general RIPS, by their own date.
            for (const auto &[indice, tabla, valor, fecha] :
                 {std::tuple{14, "Rips_Consulta", "Neto_Pagar", "Fecha_Consulta"},
                  {15, "Rips_Procedimiento", "Valor_Procedimiento", "Fecha_Procedimiento"}}) {
                // SUM over no rows gives NULL, which reads as 0. Records count by their own date:
                // when the invoice moves to April, its consultation of 15 March still adds 40000
                // to the March total, although the invoice reports have nothing to print.
                const double suma =
                    filas(
                        QStringLiteral(
                            "SELECT SUM(R.%2) FROM %1 R WHERE R.%3 >= ? AND R.%3 <= ? AND R.Tipo_RIPS = 'G'")
                            .arg(registrosVigentesPorVentana(QLatin1String(tabla)), QLatin1String(valor),
                                 QLatin1String(fecha)),
                        periodo)
                        .value(0)
                        .value(0)
                        .toDouble();
                t = imprimir(indice, 1);
                // Zero can stand for no records because every record in the cases has a positive
                // value.
                if (suma == 0)
                    EXPECT_TRUE(t.contains(kSinDatos)) << indice << ": " << t.toStdString();
                else
                    EXPECT_EQ(antesDe(1, QStringLiteral("Total del reporte"), 1), pesos(suma))
                        << indice << ": " << t.toStdString();
            }
        }
        // The next case uses the same invoice and remission numbers again, so copies left behind
        // would compete with its own for the current one.
        borrarCopias(db(), c.copias);
    }
}

} // namespace

// A TEST_P body runs only for a suite that is instantiated, which is what this line is for.
NORVANE_EN_AMBOS_MOTORES(ReenviosControl);
