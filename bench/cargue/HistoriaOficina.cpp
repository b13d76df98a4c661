/*
 * Multiplies the rows of one model remission into many providers and months. copiarHistoria reads
 * each table into memory, where clasificar decides once per cell what has to change, and then
 * writes the rows again for each month and provider, building the new values with the small
 * functions for codes, numbers, invoices and persons. Those functions depend only on the provider
 * and month numbers and the model's value, so the same invoice or person gets the same new value
 * in every table and the copies still refer to one another.
 */
#include "bench/cargue/HistoriaOficina.h"

#include "db/Database.h"
#include "db/DbError.h"
#include "db/SqlQuery.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QSqlField>
#include <QSqlRecord>

namespace norvane::bench {

namespace {

// What a cell of the model becomes in a copy.
enum class Clase { Igual, Ips, Clave, Numero, Archivo, Factura, Documento, Fecha, FechaHora, Sesion };

// One cell of the model with its parsing already done, so the copy loops only switch on clase.
// Just the fields that the class needs are filled, besides valor.
struct Celda
{
    Clase clase = Clase::Igual;
    QVariant valor;
    QDate fecha;
    QDateTime fechaHora;
    QString resto; // what follows the remission key or the file's number
};

// Goes by the value's type and shape, and by the column name where the shape alone could mislead.
// The first match wins, and whatever matches nothing is copied unchanged.
Celda clasificar(const QVariant &v, const QString &columna, const OpcionesHistoria &o)
{
    static const QRegularExpression factura(QStringLiteral("^F\\d{7}$"));
    static const QRegularExpression documento(QStringLiteral("^1\\d{9}$"));
    static const QRegularExpression fecha(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}$"));
    static const QRegularExpression fechaHora(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}[ T]\\d{2}:\\d{2}(:\\d{2}(\\.\\d+)?)?$"));
    Celda c;
    c.valor = v;
    // A null stays null in each copy, even in a date or session column.
    if (v.isNull())
        return c;
    if (columna.compare(QLatin1String("Sesion_Cargue"), Qt::CaseInsensitive) == 0) {
        c.clase = Clase::Sesion;
        return c;
    }
    if (v.metaType().id() == QMetaType::QDate) {
        c.clase = Clase::Fecha;
        c.fecha = v.toDate();
        return c;
    }
    if (v.metaType().id() == QMetaType::QDateTime) {
        c.clase = Clase::FechaHora;
        c.fechaHora = v.toDateTime();
        return c;
    }
    // From here on only text is examined; numbers other than the session are copied as they are.
    if (v.metaType().id() != QMetaType::QString)
        return c;
    const QString t = v.toString();
    const QString clave = o.ipsModelo + o.numeroModelo;
    if (t == o.ipsModelo) {
        c.clase = Clase::Ips;
    } else if (t.startsWith(clave)) {
        c.clase = Clase::Clave;
        c.resto = t.mid(clave.size());
    } else if (t == o.numeroModelo && columna.contains(QLatin1String("remision"), Qt::CaseInsensitive)) {
        // The bare number counts only in a column named for the remission, since the same digits
        // elsewhere may mean something else.
        c.clase = Clase::Numero;
    } else if (t.size() >= 8 && t.mid(2, o.numeroModelo.size()) == o.numeroModelo && t.at(0).isLetter() &&
               t.at(1).isLetter() && (t.size() == 8 || t.at(8) == u'.')) {
        // Two letters and the number, alone or before a dot: AF000001.txt becomes AF000005.txt in
        // month 5. The fixed 8 relies on a six-digit remission number.
        c.clase = Clase::Archivo;
        c.resto = t.mid(8);
    } else if (factura.match(t).hasMatch()) {
        c.clase = Clase::Factura;
    } else if (documento.match(t).hasMatch() && columna.contains(QLatin1String("documento"), Qt::CaseInsensitive)) {
        c.clase = Clase::Documento;
    } else if (fecha.match(t).hasMatch()) {
        c.clase = Clase::Fecha;
        c.fecha = QDate::fromString(t, Qt::ISODate);
    } else if (fechaHora.match(t).hasMatch()) {
        c.clase = Clase::FechaHora;
        c.fechaHora = QDateTime::fromString(QString(t).replace(u' ', u'T'), Qt::ISODateWithMs);
    }
    return c;
}

} // namespace

// The final 01 is joined separately because arg() would read "%101" as marker 10 followed by a 1.
// Provider 12 gives 050010001201.
QString codigoPrestador(int k)
{
    return QStringLiteral("0500100%1").arg(k, 3, 10, QChar(u'0')) + QStringLiteral("01");
}

QString numeroMes(int m)
{
    return QStringLiteral("%1").arg(m, 6, 10, QChar(u'0'));
}

// Provider and month go in front of the model's digits: F0000003 for provider 12 in month 5
// becomes F012050000003. The fixed widths keep the results distinct up to provider 999 and month
// 99.
QString facturaDe(const QString &modelo, int k, int m)
{
    return QStringLiteral("F%1%2%3").arg(k, 3, 10, QChar(u'0')).arg(m, 2, 10, QChar(u'0')).arg(modelo.mid(1));
}

// Each provider's persons are shifted by 1000 more: 1000000003 becomes 1000012003 for provider 12.
// The model's persons must therefore span fewer than 1001 consecutive numbers, or two providers
// would share some.
QString documentoDe(const QString &modelo, int k)
{
    return QString::number(modelo.toLongLong() + qint64(k) * 1000);
}

// Each table has a transaction of its own, confirmed before the next table starts, so a result of
// -1 can follow tables that were already written.
qint64 copiarHistoria(const Database &modelo, const Database &destino, const QStringList &tablas,
                      const OpcionesHistoria &o, QString *error)
{
    // Row limits and date values follow the destination's dialect, whatever the model's database
    // is.
    const Dialect &d = destino.dialecto();
    qint64 total = 0;
    try {
        for (const QString &tabla : tablas) {
            QElapsedTimer t;
            t.start();
            QStringList columnas;
            QList<QList<Celda>> filas;
            {
                SqlQuery q(modelo, QStringLiteral("SELECT * FROM ") + tabla);
                q.exec();
                const QSqlRecord r = q.record();
                for (int i = 0; i < r.count(); ++i)
                    columnas << r.fieldName(i);
                while (q.next()) {
                    QList<Celda> fila;
                    for (int i = 0; i < columnas.size(); ++i)
                        fila << clasificar(q.value(i), columnas[i], o);
                    filas << fila;
                }
            }
            // A date of the model's month or the next moves to month m; a
            // later one is the day the model was stored, and becomes the
            // fifth of the month after m.
            const auto fecha = [&o](const QDate &f, int m) {
                // With a model month of January 2008 and m = 3, 28 January 2008 becomes 28 March,
                // and any date from 1 March 2008 on becomes 5 April. Dates before the model's
                // month also move by m - 1 months.
                return f < o.mesModelo.addMonths(2) ? f.addMonths(m - 1) : o.mesModelo.addMonths(m).addDays(4);
            };
            QList<int> copiadas;
            for (int i = 0; i < columnas.size(); ++i)
                copiadas << i;
            const QStringList &nombres = columnas;
            if (filas.isEmpty() || copiadas.isEmpty())
                continue;
            // When the dialect gives no more than one row, the statement is sized to stay within
            // 900 parameters: 40 columns make 22 rows. A very wide table still gets one.
            const int porSentencia = qMax(1, d.filasPorInsercion(int(copiadas.size())) > 1
                                                 ? d.filasPorInsercion(int(copiadas.size()))
                                                 : 900 / int(copiadas.size()));
            const QString marcas = u'(' + QStringList(int(copiadas.size()), QStringLiteral("?")).join(u',') + u')';
            const QString cabeza = QStringLiteral("INSERT INTO ") + tabla + QStringLiteral(" (") + nombres.join(u',') +
                                   QStringLiteral(") VALUES ");
            // Prepared once per table for exactly porSentencia rows and run again for each full
            // batch.
            SqlQuery lote(destino, cabeza + QStringList(porSentencia, marcas).join(u','));
            QVariantList valores;
            int enLote = 0;
            qint64 escritas = 0;
            Transaccion tx(destino);
            // Month by month, every provider's remission of the month before
            // the next month's: the order an office receives and stores them,
            // so that a month's rows lie together as they do in its tables.
            for (int m = o.primerMes; m <= o.ultimoMes; ++m) {
                const QString numero = numeroMes(m);
                for (int k = 1; k <= o.prestadores; ++k) {
                    const QString ips = codigoPrestador(k);
                    for (const QList<Celda> &fila : std::as_const(filas)) {
                        for (int i : std::as_const(copiadas)) {
                            const Celda &c = fila[i];
                            // Each class must add exactly one value, in column order; a class
                            // without a case here would shift all the values after it.
                            switch (c.clase) {
                            case Clase::Igual: valores << c.valor; break;
                            case Clase::Ips: valores << ips; break;
                            case Clase::Clave: valores << QString(ips + numero + c.resto); break;
                            case Clase::Numero: valores << numero; break;
                            case Clase::Archivo: valores << QString(c.valor.toString().left(2) + numero + c.resto); break;
                            case Clase::Factura: valores << facturaDe(c.valor.toString(), k, m); break;
                            case Clase::Documento: valores << documentoDe(c.valor.toString(), k); break;
                            case Clase::Fecha: valores << d.valorFecha(fecha(c.fecha, m)); break;
                            case Clase::FechaHora:
                                valores << d.valorFechaHora(QDateTime(fecha(c.fechaHora.date(), m), c.fechaHora.time()));
                                break;
                            // Each load's session of its own, below the counter's numbers.
                            case Clase::Sesion: valores << -(qint64(k) * 1000 + m); break;
                            }
                        }
                        if (++enLote == porSentencia) {
                            lote.bindTodos(valores).exec();
                            valores.clear();
                            enLote = 0;
                        }
                        ++escritas;
                    }
                }
            }
            // The rows left over need a shorter statement, as lote accepts only full batches. For
            // 54000 rows at 22 each, that is the last 12.
            if (enLote > 0)
                destino.ejecutar(cabeza + QStringList(enLote, marcas).join(u','), valores);
            tx.confirmar();
            total += escritas;
            if (o.avance)
                o.avance(QStringLiteral("%1: %2 filas en %3 s")
                             .arg(tabla, -36)
                             .arg(escritas)
                             .arg(t.elapsed() / 1000.0, 0, 'f', 1));
        }
        // Runs after all the tables are filled, and is given the empty ones too.
        d.analizarTablas(destino, tablas);
    } catch (const DbError &e) {
        if (error)
            *error = e.detalle();
        return -1;
    }
    return total;
}

} // namespace norvane::bench
