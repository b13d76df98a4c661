/*
 * Runs statistics 3 and 4 over an invoice stored in several remissions and checks that the printed
 * counts follow the copy loaded last. Each case stores remission 7 afresh, changes the tables in
 * one way, prints both kinds for two periods and compares the figures with a separate query over
 * the same stored rows. The report side (impreso) and the query side (contar, then proyectar) both
 * end as sorted "key|sum" lines, so one string comparison shows which figure differs. The cases
 * share one database, so remision7 has to run before a case's own changes, and those before the
 * reports.
 */
#include "FixtureEstadistica.h"
#include "db/Dialect.h"
#include "db/SqlQuery.h"
#include "reporting/DocumentoReporte.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QMap>
#include <functional>
#include <span>

using namespace norvane;
using namespace norvane::prueba;
using namespace norvane::estadistica;

namespace {

// An invoice of IPS1 re-sent in later remissions, each case one kind of
// correction of remission 7, which (loaded 01/06/2014 08:00) stores:
//   HSD1 dated 12/05/2014, starting 02/05/2014: CC 1 (user type 1) a
//        consultation, a procedure and a stay, CC 2 (type 2) a
//        consultation, an emergency and a birth;
//   HSD2 dated 10/06/2014: CC 3 a consultation;
//   a consultation of CC 3 on HSD9, an invoice stored nowhere.
class ReenviosBalance : public PruebaEstadistica
{
protected:
    // The invoices, the users and then the service records.
    static constexpr const char *kTablas[] = {"Rips_Servicios_Facturados", "Rips_Usuario", "Rips_Consulta",
                                              "Rips_Hospitalizacion", "Rips_Urgencia", "Rips_Procedimiento",
                                              "Rips_Recien_Nacido"};
    // Drops the first two entries, so the order of kTablas matters: invoices and users have to
    // stay ahead of the five service tables.
    static constexpr std::span<const char *const> kRegistros = std::span(kTablas).subspan(2);

    // Every record stored gone, and remission 7 stored again.
    void remision7()
    {
        // The tables are emptied whole, not just for remission 7, because an earlier case may have
        // left rows under 8, 9, 009 or 10 and the fixture loads records of its own.
        for (const char *t : kTablas)
            db().ejecutar(QStringLiteral("DELETE FROM ") + QLatin1String(t));
        // This load time is earlier than the one the cases give to a re-sent copy, so remission 7
        // loses to a timed copy but wins over one without a time.
        const QDateTime carga(QDate(2014, 6, 1), QTime(8, 0));
        factura("7", "IPS1", "HSD1", QDate(2014, 5, 12), QDate(2014, 5, 2), carga);
        // HSD2 and its consultation both fall in June, so the May period leaves them out while the
        // whole year counts them.
        factura("7", "IPS1", "HSD2", QDate(2014, 6, 10), QDate(2014, 6, 1), carga);
        // A service record carries no user type. It comes from the user row with the same
        // remission and document, so a person without a row here would drop out of the balance.
        for (const auto &[doc, tipo, nombre] : {std::tuple{"1", "1", "ANA"}, {"2", "2", "LUIS"}, {"3", "1", "EVA"}})
            insertar("Rips_Usuario (Remision, Tipo_Documento, Num_Documento, Tipo_Usuario, Primer_Nombre)",
                     {QStringLiteral("7"), QStringLiteral("CC"), QString::fromLatin1(doc), QString::fromLatin1(tipo),
                      QString::fromLatin1(nombre)});
        servicio("C", "7", "IPS1", "HSD1", "1", QDate(2014, 5, 2));
        servicio("P", "7", "IPS1", "HSD1", "1", QDate(2014, 5, 4));
        servicio("H", "7", "IPS1", "HSD1", "1", QDate(2014, 5, 5));
        servicio("C", "7", "IPS1", "HSD1", "2", QDate(2014, 5, 3));
        servicio("U", "7", "IPS1", "HSD1", "2", QDate(2014, 5, 6));
        servicio("N", "7", "IPS1", "HSD1", "2", QDate(2014, 5, 7));
        servicio("C", "7", "IPS1", "HSD2", "3", QDate(2014, 6, 1));
        // No remission stores HSD9, so no copy can replace this record and it counts on its own
        // date. It adds a consultation but no invoice.
        servicio("C", "7", "IPS1", "HSD9", "3", QDate(2014, 5, 20));
    }

    // Dates go through the dialect so that the same statements can be bound on either database
    // engine.
    QVariant fecha(const QDate &d) { return db().dialecto().valorFecha(d); }

    // The net value is the same for each invoice stored here, 908115, which leaves load time and
    // remission to rank the copies. Only gemelaEnJunio needs the value to break a tie. The default
    // type "G" is not the "V" that takes a row out of the count.
    void factura(const char *remision, const char *ips, const char *numero, const QDate &fechaFactura, const QDate &inicio,
                 const QDateTime &carga, const char *tipo = "G")
    {
        insertar("Rips_Servicios_Facturados (Remision, Cod_IPS, Num_Factura, Fecha_Factura, Fecha_Inicio, Fecha_Sistema, "
                 "Tipo_RIPS, Neto_Pagar_Contratante)",
                 {QString::fromLatin1(remision), QString::fromLatin1(ips), QString::fromLatin1(numero), fecha(fechaFactura),
                  fecha(inicio), db().dialecto().valorFechaHora(carga), QString::fromLatin1(tipo), 908115.0});
    }

    // The letter picks the table, its two document columns and its date column; a birth is stored
    // under the mother's document. The letter must be one of C, P, H, U or N, since the lookup
    // gives an empty list for another and the list is indexed right after. Tipo_RIPS is not named
    // in the insert.
    void servicio(const char *letra, const char *remision, const char *ips, const char *numero, const char *doc,
                  const QDate &dia)
    {
        // Table and column names cannot be bound as parameters, so they are put into the text,
        // while the values stay bound.
        const QString sql = QStringLiteral("INSERT INTO %1 (Remision, Cod_IPS, Num_Factura, %2, %3, %4) VALUES (?, ?, ?, 'CC', ?, ?)");
        const QMap<QString, QStringList> tablas{
            {QStringLiteral("C"), {"Rips_Consulta", "Tipo_Documento", "Num_Documento", "Fecha_Consulta"}},
            {QStringLiteral("P"), {"Rips_Procedimiento", "Tipo_Documento", "Num_Documento", "Fecha_Procedimiento"}},
            {QStringLiteral("H"), {"Rips_Hospitalizacion", "Tipo_Documento", "Num_Documento", "Fecha_Ingreso"}},
            {QStringLiteral("U"), {"Rips_Urgencia", "Tipo_Documento", "Num_Documento", "Fecha_Ingreso"}},
            {QStringLiteral("N"), {"Rips_Recien_Nacido", "Tipo_Documento_Madre", "Num_Documento_Madre", "Fecha_Nacimiento"}},
        };
        const QStringList t = tablas.value(QString::fromLatin1(letra));
        db().ejecutar(sql.arg(t[0], t[1], t[2], t[3]), {QString::fromLatin1(remision), QString::fromLatin1(ips),
                                                        QString::fromLatin1(numero), QString::fromLatin1(doc), fecha(dia)});
    }

    // Remission 7's HSD1 stored again under `remision`, loaded at `carga`
    // (a load without duplicate control): its invoice row, the users and the
    // invoice's records.
    void reenviar(const char *remision, const QDateTime &carga)
    {
        // Each table goes through a temporary copy: whole rows are taken without naming their
        // columns, the remission is changed in the copy, and the result is added back. Remission
        // 7's own rows stay as they were, so both copies exist afterwards.
        for (const char *t : kTablas) {
            // User rows belong to a remission and not to an invoice, so all three persons are
            // copied, CC 3 included, although CC 3 has no record on HSD1.
            const bool usuarios = qstrcmp(t, "Rips_Usuario") == 0;
            db().ejecutar(QStringLiteral("CREATE TEMP TABLE Copia_Reenvio AS SELECT * FROM %1 WHERE Remision = '7'%2")
                              .arg(QLatin1String(t), usuarios ? QString() : QStringLiteral(" AND Num_Factura = 'HSD1'")));
            db().ejecutar(QStringLiteral("UPDATE Copia_Reenvio SET Remision = ?"), {QString::fromLatin1(remision)});
            // Only the invoice row holds the load time that ranks the copies. A case passes a null
            // QDateTime for a copy without one.
            if (qstrcmp(t, "Rips_Servicios_Facturados") == 0)
                db().ejecutar(QStringLiteral("UPDATE Copia_Reenvio SET Fecha_Sistema = ?"),
                              {db().dialecto().valorFechaHora(carga)});
            db().ejecutar(QStringLiteral("INSERT INTO %1 SELECT * FROM Copia_Reenvio").arg(QLatin1String(t)));
            // The name has to be free again before the next table of the loop is copied under it.
            db().ejecutar(QStringLiteral("DROP TABLE Copia_Reenvio"));
        }
    }

    // The invoice row of HSD1 stored a second time in the same remission.
    void duplicarFactura(const char *remision)
    {
        // The two rows are equal in load time, remission, value and dates, so it does not matter
        // which one ranks first. The figures must still count the invoice once.
        db().ejecutar(QStringLiteral("INSERT INTO Rips_Servicios_Facturados SELECT * FROM Rips_Servicios_Facturados WHERE "
                                     "Remision = ? AND Num_Factura = 'HSD1'"),
                      {QString::fromLatin1(remision)});
    }

    // A second copy of HSD1 in remission 7, in the same load, with a
    // higher value (so the copy loaded last) and dated in June.
    void gemelaEnJunio()
    {
        // The twin is changed in a temporary table because an update in place by remission and
        // number would change both rows.
        db().ejecutar(QStringLiteral("CREATE TEMP TABLE Copia_Gemela AS SELECT * FROM Rips_Servicios_Facturados WHERE "
                                     "Remision = '7' AND Num_Factura = 'HSD1'"));
        // Load time and remission tie, so the value decides: 1000000 ranks above 908115 and the
        // June dates become the current ones.
        db().ejecutar(QStringLiteral("UPDATE Copia_Gemela SET Neto_Pagar_Contratante = 1000000, Fecha_Factura = ?, "
                                     "Fecha_Inicio = ?"),
                      {fecha(QDate(2014, 6, 12)), fecha(QDate(2014, 6, 2))});
        db().ejecutar(QStringLiteral("INSERT INTO Rips_Servicios_Facturados SELECT * FROM Copia_Gemela"));
        db().ejecutar(QStringLiteral("DROP TABLE Copia_Gemela"));
    }

    // Moves the remission's invoices to 12/06/2014, starting 02/06/2014, and leaves its service
    // dates alone. This makes the choice of copy visible: in the May period HSD1 counts as an
    // invoice only if a copy that kept its May dates is the current one.
    void alJunio(const char *remision)
    {
        db().ejecutar(QStringLiteral("UPDATE Rips_Servicios_Facturados SET Fecha_Factura = ?, Fecha_Inicio = ? "
                                     "WHERE Remision = ?"),
                      {fecha(QDate(2014, 6, 12)), fecha(QDate(2014, 6, 2)), QString::fromLatin1(remision)});
    }

    // The figures a report printed: "key|letter|sum" of its columns of
    // each letter (CuentaC ... CuentaF), or "key|sum" of the field `suma`,
    // over its rows by the key fields, in key order; zero sums left out.
    std::string impreso(int ranura, const QStringList &claves, const QString &suma = {})
    {
        const reporte::DatosReporte &d = control->reporte(ranura).documento().datos();
        // With `suma` given, the single empty letter makes the loops below run once and adds no
        // letter to the key.
        const QStringList letras = suma.isEmpty() ? QStringList{"C", "H", "U", "P", "N", "F"} : QStringList{QString()};
        QList<int> c;
        for (const QString &campo : claves)
            c << d.indiceCampo(campo);
        // The key columns come first in `c` and the summed columns after them, which is why the
        // sums are read at claves.size() + i.
        for (const QString &l : letras)
            c << d.indiceCampo(suma.isEmpty() ? QStringLiteral("Cuenta") + l : suma);
        // A field missing from the template returns a text that no expected figure can equal, so
        // the comparison fails with the names in view and column -1 is never read.
        if (c.contains(-1))
            return "campos de la plantilla: " + (claves + QStringList{suma}).join(u',').toStdString();
        QMap<QString, qint64> m;
        for (int f = 0; f < d.numeroFilas(); ++f) {
            QStringList k;
            for (int i = 0; i < claves.size(); ++i)
                k << d.valor(f, c[i]).toString().trimmed();
            // Rows with the same key add up, since a report may split it over several rows. Zeros
            // are skipped because the expected side comes from counting rows and so has no zero
            // entries.
            for (int i = 0; i < letras.size(); ++i)
                if (const qint64 n = d.valor(f, c[claves.size() + i]).toLongLong())
                    m[(k + (letras[i].isEmpty() ? QStringList{} : QStringList{letras[i]})).join(u'|')] += n;
        }
        return sumados(m);
    }

    // Expected counts by whole key, summed by the key's columns at `pos`;
    // with `letra`, of that letter (column 2) alone.
    static std::string proyectar(const QMap<QString, qint64> &m, const QList<int> &pos, const QString &letra = {})
    {
        // A balance key looks like "IPS1|1|C|2014|5". With `pos` {1, 2} it becomes "1|C", which
        // adds up the institutions and months; with {0, 3, 4} and letter F, "IPS1|1|F|2014|5"
        // becomes "IPS1|2014|5".
        QMap<QString, qint64> r;
        for (auto it = m.cbegin(); it != m.cend(); ++it) {
            const QStringList k = it.key().split(u'|');
            // The letter is in column 2 of balance keys only. Consolidated keys have it in column
            // 1, so `letra` does not apply to them.
            if (!letra.isEmpty() && k[2] != letra)
                continue;
            QStringList p;
            for (int i : pos)
                p << k[i];
            r[p.join(u'|')] += it.value();
        }
        return sumados(r);
    }

    // QMap iterates in key order, so equal figures give equal text whatever order the rows came
    // in.
    static std::string sumados(const QMap<QString, qint64> &m)
    {
        QStringList out;
        for (auto it = m.cbegin(); it != m.cend(); ++it)
            out << it.key() + u'|' + QString::number(it.value());
        return out.join(u'\n').toStdString();
    }

    // The same figures from the stored copies alone: each invoice's copy
    // loaded last by a window over its copies (load time, remission, then
    // value); a stored record (not left by a validate-only run) counts
    // unless its remission stores a copy of its invoice that is not that
    // one.
    static constexpr const char *kCopias =
        "WITH Copia AS (SELECT Cod_IPS, Num_Factura, Remision, Fecha_Factura, Fecha_Inicio, "
        "ROW_NUMBER() OVER (PARTITION BY Cod_IPS, Num_Factura ORDER BY CASE WHEN Fecha_Sistema IS NULL THEN 0 ELSE 1 END DESC, "
        "Fecha_Sistema DESC, CAST(Remision AS INTEGER) DESC, Neto_Pagar_Contratante DESC) AS Orden "
        "FROM Rips_Servicios_Facturados WHERE Tipo_RIPS IS NULL OR Tipo_RIPS <> 'V'), "
        "Vigente AS (SELECT * FROM Copia WHERE Orden = 1), "
        "Servicio AS (SELECT 'C' AS Letra, Remision, Cod_IPS, Num_Factura, Tipo_Documento AS TD, Num_Documento AS ND, "
        "Fecha_Consulta AS Dia, Tipo_RIPS FROM Rips_Consulta UNION ALL SELECT 'P', Remision, Cod_IPS, Num_Factura, "
        "Tipo_Documento, Num_Documento, Fecha_Procedimiento, Tipo_RIPS FROM Rips_Procedimiento UNION ALL SELECT 'H', "
        "Remision, Cod_IPS, Num_Factura, Tipo_Documento, Num_Documento, Fecha_Ingreso, Tipo_RIPS FROM "
        "Rips_Hospitalizacion UNION ALL SELECT 'U', Remision, Cod_IPS, Num_Factura, Tipo_Documento, Num_Documento, "
        "Fecha_Ingreso, Tipo_RIPS FROM Rips_Urgencia UNION ALL SELECT 'N', Remision, Cod_IPS, Num_Factura, "
        "Tipo_Documento_Madre, Num_Documento_Madre, Fecha_Nacimiento, Tipo_RIPS FROM Rips_Recien_Nacido), "
        "Contado AS (SELECT S.* FROM Servicio S WHERE (S.Tipo_RIPS IS NULL OR S.Tipo_RIPS <> 'V') AND (NOT EXISTS "
        "(SELECT 1 FROM Copia C WHERE C.Cod_IPS = S.Cod_IPS AND C.Num_Factura = S.Num_Factura AND C.Remision = "
        "S.Remision) OR EXISTS (SELECT 1 FROM Vigente V WHERE V.Cod_IPS = S.Cod_IPS AND V.Num_Factura = S.Num_Factura "
        "AND V.Remision = S.Remision))), "
        "Usuario AS (SELECT * FROM Rips_Usuario WHERE Tipo_RIPS IS NULL OR Tipo_RIPS <> 'V') ";

    // Rows of `sql` over the copies: `claves` key columns, then a date
    // counted under its year and month (conAnio) or its month alone.
    QMap<QString, qint64> contar(const QString &sql, const QVariantList &valores, int claves, bool conAnio)
    {
        // kCopias goes in front of each query, so `sql` can select from Copia, Vigente, Contado
        // and Usuario. It has no parameters of its own, so the bound values belong to `sql` alone.
        SqlQuery q(db(), QLatin1String(kCopias) + sql);
        for (const QVariant &v : valores)
            q.bind(v);
        q.exec();
        QMap<QString, qint64> m;
        while (q.next()) {
            QStringList k;
            for (int i = 0; i < claves; ++i)
                k << q.value(i).toString().trimmed();
            // The date has to be the column right after the keys, at index `claves`.
            const QDate dia = db().dialecto().leerFecha(q.value(claves));
            if (conAnio)
                k << QString::number(dia.year());
            k << QString::number(dia.month());
            // Each row counts as one, so a query must return exactly one row for each thing to be
            // counted.
            m[k.join(u'|')] += 1;
        }
        return m;
    }

    // Institution, user type, letter, year and month.
    QMap<QString, qint64> balanceEsperado(const QDate &ini, const QDate &fin)
    {
        // The balance counts an invoice once per person. With remission 7 alone over the year,
        // HSD1 gives one F for CC 1 and one for CC 2, both in May, and HSD2 one for CC 3 in June.
        // CC 1's consultation and procedure are one person, so they do not make two. The invoice
        // date and the start date both have to fall in the period, which is why the dates are
        // bound twice.
        const QVariantList periodo{fecha(ini), fecha(fin)};
        // Service rows: one per record and user row of its remission.
        QMap<QString, qint64> m = contar(
            QStringLiteral("SELECT S.Cod_IPS, U.Tipo_Usuario, S.Letra, S.Dia FROM Contado S "
                           "JOIN Institucion I ON I.Cod_Institucion = S.Cod_IPS JOIN Usuario U ON U.Remision = S.Remision "
                           "AND U.Tipo_Documento = S.TD AND U.Num_Documento = S.ND WHERE S.Dia >= ? AND S.Dia <= ?"),
            periodo, 3, true);
        // Invoices dated in the period: one per person of the consultations
        // and procedures that count for the current copy (the user row of
        // the record's remission), on its start date.
        m.insert(contar(QStringLiteral("SELECT P.Cod_IPS, MIN(U.Tipo_Usuario), 'F', P.Fecha_Inicio FROM (SELECT DISTINCT "
                                       "V.Cod_IPS, V.Num_Factura, S.Remision, V.Fecha_Inicio, S.TD, S.ND FROM Vigente V "
                                       "JOIN Contado S ON S.Cod_IPS = V.Cod_IPS AND S.Num_Factura = V.Num_Factura AND "
                                       "S.Letra IN ('C', 'P') WHERE V.Fecha_Factura >= ? AND "
                                       "V.Fecha_Factura <= ?) P JOIN Institucion I ON I.Cod_Institucion = P.Cod_IPS "
                                       "JOIN Usuario U ON U.Remision = P.Remision AND U.Tipo_Documento = P.TD AND "
                                       "U.Num_Documento = P.ND WHERE P.Fecha_Inicio >= ? AND P.Fecha_Inicio <= ? "
                                       "GROUP BY P.Cod_IPS, P.Num_Factura, P.TD, P.ND, P.Fecha_Inicio"),
                        periodo + periodo, 3, true));
        // Inserting one map into another replaces equal keys and does not add them. That loses
        // nothing here, because no service row has the letter F.
        return m;
    }

    // Institution, letter and month.
    QMap<QString, qint64> consolidadoEsperado(const QDate &ini, const QDate &fin)
    {
        // The consolidation needs no user or institution row and counts an invoice once, on its
        // invoice date. With remission 7 alone over the year that is one F in May for HSD1 and one
        // in June for HSD2. The key has no year, so equal months of different years would add up.
        const QVariantList periodo{fecha(ini), fecha(fin)};
        QMap<QString, qint64> m =
            contar(QStringLiteral("SELECT Cod_IPS, Letra, Dia FROM Contado WHERE Dia >= ? AND Dia <= ?"), periodo, 2, false);
        m.insert(contar(QStringLiteral("SELECT Cod_IPS, 'F', Fecha_Factura FROM Vigente WHERE Fecha_Factura >= ? AND "
                                       "Fecha_Factura <= ?"),
                        periodo, 2, false));
        return m;
    }
};

// Each correction over the whole year and over May alone: the balance and
// the consolidation print what the stored copies say of each invoice's
// copy loaded last.
TEST_P(ReenviosBalance, CadaReenvioCuentaSuCopiaVigente)
{
    // Later than remission 7's load, so a copy stored at this time outranks it. Cases that store
    // two copies at this same time leave the choice to the remission number.
    const QDateTime despues(QDate(2014, 6, 5), QTime(10, 0));
    const auto sql = [&](const QString &s) { db().ejecutar(s); };
    struct Caso
    {
        // The name appears in the trace of a failure. `preparar` runs on a freshly stored
        // remission 7 and must not count on what another case left.
        const char *nombre;
        std::function<void()> preparar;
    };
    const QList<Caso> casos{
        {"enviada una vez", [] {}},
        {"valor cambiado",
         [&] {
             // HSD1's records are now stored twice, and only those of remission 8 count: there is
             // still one procedure, not two. The new value moves no figure.
             reenviar("8", despues);
             sql("UPDATE Rips_Servicios_Facturados SET Neto_Pagar_Contratante = 1000000 WHERE Remision = '8'");
         }},
        {"fecha movida a junio",
         [&] {
             // In the May period HSD1 no longer counts as an invoice, yet remission 8's services
             // still do, on their own May dates.
             reenviar("8", despues);
             alJunio("8");
         }},
        {"tipo cambiado",
         [&] {
             // CC 1 is type 2 in remission 8 only. The counted records are joined to the users of
             // their own remission, so the one procedure moves from type 1 to type 2.
             reenviar("8", despues);
             sql("UPDATE Rips_Servicios_Facturados SET Tipo_RIPS = 'C' WHERE Remision = '8'");
             sql("UPDATE Rips_Usuario SET Tipo_Usuario = '2' WHERE Remision = '8' AND Num_Documento = '1'");
         }},
        {"servicios cambiados y movidos a otra factura",
         [&] {
             // What remission 8 dropped or moved must not come back from remission 7, whose HSD1
             // is replaced: the procedure disappears and CC 2's records count once, under HSD3. CC
             // 3 then has a consultation on HSD2 in both remissions, and the grouping by person
             // still makes that one F.
             reenviar("8", despues);
             factura("8", "IPS1", "HSD3", QDate(2014, 5, 20), QDate(2014, 5, 20), despues);
             for (const char *t : {"Rips_Consulta", "Rips_Urgencia"})
                 sql(QStringLiteral("UPDATE %1 SET Num_Factura = 'HSD3' WHERE Remision = '8' AND Num_Documento = '2'")
                         .arg(QLatin1String(t)));
             sql("UPDATE Rips_Recien_Nacido SET Num_Factura = 'HSD3' WHERE Remision = '8'");
             sql("DELETE FROM Rips_Procedimiento WHERE Remision = '8'");
             // A record of an invoice another remission stores alone.
             servicio("C", "8", "IPS1", "HSD2", "3", QDate(2014, 5, 21));
         }},
        {"copias fechadas antes del mes de sus registros",
         [&] {
             reenviar("8", despues);
             // Both copies get the April date but keep their start on 2 May. Over the year the
             // balance puts the invoice in May and the consolidation in April; over May alone
             // neither counts it.
             db().ejecutar(QStringLiteral("UPDATE Rips_Servicios_Facturados SET Fecha_Factura = ? WHERE Num_Factura = 'HSD1'"),
                           {fecha(QDate(2014, 4, 30))});
         }},
        {"nombre corregido",
         [&] {
             // No key holds a name, so the figures must equal those of an invoice sent once.
             reenviar("8", despues);
             sql("UPDATE Rips_Usuario SET Primer_Nombre = 'ANNA' WHERE Remision = '8' AND Num_Documento = '1'");
         }},
        {"otro prestador con el mismo número",
         [&] {
             // Copies are grouped by institution and number together. Matched by number alone,
             // this later HSD1 of IPS2 would replace the one of IPS1 and take its records out.
             factura("8", "IPS2", "HSD1", QDate(2014, 6, 15), QDate(2014, 6, 15), despues);
             insertar("Rips_Usuario (Remision, Tipo_Documento, Num_Documento, Tipo_Usuario)",
                      {QStringLiteral("8"), QStringLiteral("CC"), QStringLiteral("4"), QStringLiteral("2")});
             servicio("C", "8", "IPS2", "HSD1", "4", QDate(2014, 6, 15));
         }},
        {"copia sin hora de carga",
         [&] {
             // A copy without a load time ranks below one that has it, so remission 7 stays
             // current although 8 is the higher number. The June dates would show the wrong
             // choice.
             reenviar("8", QDateTime());
             alJunio("8");
         }},
        {"ninguna copia con hora de carga",
         [&] {
             // The times are cleared before the copy is made, so neither remission has one and the
             // number decides: 8 over 7.
             sql("UPDATE Rips_Servicios_Facturados SET Fecha_Sistema = NULL");
             reenviar("8", QDateTime());
             alJunio("8");
         }},
        {"validación que quedó",
         [&] {
             // A validate-only run leaves its invoice and user rows marked "V" and no service
             // records. It is no copy at all, so remission 7 stays current in spite of the later
             // time.
             reenviar("8", despues);
             alJunio("8");
             sql("UPDATE Rips_Servicios_Facturados SET Tipo_RIPS = 'V' WHERE Remision = '8'");
             sql("UPDATE Rips_Usuario SET Tipo_RIPS = 'V' WHERE Remision = '8'");
             for (const char *t : kRegistros)
                 sql(QStringLiteral("DELETE FROM %1 WHERE Remision = '8'").arg(QLatin1String(t)));
         }},
        {"validación purgada",
         [&] {
             // Once every row of remission 8 is gone, the figures must be those of remission 7
             // alone.
             reenviar("8", despues);
             for (const char *t : kTablas)
                 sql(QStringLiteral("DELETE FROM %1 WHERE Remision = '8'").arg(QLatin1String(t)));
         }},
        {"empate en un segundo entre las remisiones 9 y 10",
         [&] {
             // The same second leaves the remission to decide, compared as a number: 10 is above
             // 9, whereas as text "10" sorts before "9". Only 10 is moved to June, so the May
             // period tells the two apart.
             reenviar("9", despues);
             reenviar("10", despues);
             alJunio("10");
         }},
        {"empate en un segundo entre las remisiones 009 y 10",
         [&] {
             // The leading zeros test the numeric comparison again: 009 is 9 and loses to 10,
             // although it is the longer text.
             reenviar("009", despues);
             reenviar("10", despues);
             alJunio("10");
         }},
        {"registro de una remisión posterior sobre una factura guardada una vez",
         [&] {
             insertar("Rips_Usuario (Remision, Tipo_Documento, Num_Documento, Tipo_Usuario)",
                      {QStringLiteral("8"), QStringLiteral("CC"), QStringLiteral("4"), QStringLiteral("2")});
             // Remission 8 stores neither invoice, so both records count beside those of remission
             // 7. CC 4 becomes one more person on each invoice, and type 2 goes from one F to
             // three over the year: CC 2 and CC 4 on HSD1, and CC 4 on HSD2.
             servicio("C", "8", "IPS1", "HSD2", "4", QDate(2014, 6, 2));
             servicio("P", "8", "IPS1", "HSD1", "4", QDate(2014, 5, 8));
         }},
        {"factura dos veces en su remisión", [&] { duplicarFactura("7"); }},
        {"factura dos veces en su remisión con dos fechas", [&] { gemelaEnJunio(); }},
        {"factura dos veces en la remisión reemplazada",
         [&] {
             // Both rows of remission 7 rank below the copy in 8, so neither the repeated row nor
             // its records may count.
             duplicarFactura("7");
             reenviar("8", despues);
             alJunio("8");
         }},
        {"registros de solo validación que quedaron",
         [&] {
             // Unlike the earlier validation case, the service records stay, marked "V" like the
             // rest. They have to be left out by their own mark.
             reenviar("8", despues);
             alJunio("8");
             for (const char *t : kTablas)
                 sql(QStringLiteral("UPDATE %1 SET Tipo_RIPS = 'V' WHERE Remision = '8'").arg(QLatin1String(t)));
         }},
    };
    // The whole year shows that nothing is lost or counted twice. May alone shows which copy's
    // dates were used.
    const std::pair<QDate, QDate> periodos[] = {{QDate(2014, 1, 1), QDate(2014, 12, 31)},
                                                {QDate(2014, 5, 1), QDate(2014, 5, 31)}};
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        remision7();
        c.preparar();
        for (const auto &[ini, fin] : periodos) {
            SCOPED_TRACE(QString(ini.toString(Qt::ISODate) + u' ' + fin.toString(Qt::ISODate)).toStdString());
            contexto().criterios.inicio = ini;
            contexto().criterios.fin = fin;
            // A failed run ends the test, since the slots read below would not hold this period's
            // figures.
            ASSERT_TRUE(EjecutarEstadistica(contexto(), 3));
            const QMap<QString, qint64> balance = balanceEsperado(ini, fin);
            const QString b = QStringLiteral("Rips_Balance.");
            EXPECT_EQ(impreso(2, {b + "Tipo_Usuario"}), proyectar(balance, {1, 2}));
            EXPECT_EQ(impreso(3, {b + "Cod_IPS"}), proyectar(balance, {0, 2}));
            // Slot 4 has one count field and no letters, so the expected side is cut down to F
            // before it is compared by institution, year and month.
            EXPECT_EQ(impreso(4, {b + "Cod_IPS", b + "Ano", b + "Mes"}, b + "CuentaDeCod_IPS"),
                      proyectar(balance, {0, 3, 4}, QStringLiteral("F")));
            // Kind 4 prints to slot 1 of the same control, so the slots of kind 3 are compared
            // before it runs. The expected keys are institution, letter and month; the order {0,
            // 2, 1} puts the letter last, where impreso writes it.
            ASSERT_TRUE(EjecutarEstadistica(contexto(), 4));
            EXPECT_EQ(impreso(1, {QStringLiteral("Rips_Balance_Consolidado.Cod_IPS"),
                                  QStringLiteral("Rips_Balance_Consolidado.Mes")}),
                      proyectar(consolidadoEsperado(ini, fin), {0, 2, 1}));
        }
    }
    // Launcher failures gather over all the cases, so one check at the end covers them.
    EXPECT_TRUE(fallas.isEmpty()) << fallas.join(u'\n').toStdString();
}

NORVANE_EN_AMBOS_MOTORES(ReenviosBalance);

} // namespace
