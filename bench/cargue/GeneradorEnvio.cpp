/*
 * Writes a synthetic submission as comma-separated text files that come out the same for the same
 * options and seed tables. generarEnvio takes small pools of codes from the seed tables through
 * codigos, works out how many lines each data file gets, writes the files one after another
 * through Archivo, and ends with a control file built from the counts they returned. Field values
 * follow from the line index; random draws only choose which detail lines are spoilt. The control
 * file has to come last, because a file's count is taken when it is closed.
 */
#include "bench/cargue/GeneradorEnvio.h"

#include "common/CsvReader.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>

namespace norvane::bench {

namespace {

// The first column of a seed file, filtered.
QStringList codigos(const QString &datos, const char *archivo, const std::function<bool(const QString &)> &filtro,
                    int maximo)
{
    QStringList l;
    QFile f(QDir(datos).filePath(QString::fromLatin1(archivo)));
    // A table that can't be opened gives an empty list, which generarEnvio turns into its error
    // text.
    if (!f.open(QIODevice::ReadOnly))
        return l;
    CsvReader csv(&f);
    QStringList campos;
    csv.next(campos); // header
    // The size is tested before the read, so reading stops at the last code wanted. Codes keep the
    // table's order, on which the picks by line index depend.
    while (l.size() < maximo && csv.next(campos))
        if (!campos.isEmpty() && filtro(campos.first()))
            l << campos.first();
    return l;
}

// A file of lines written as the submissions are: Windows-1252, CR LF.
class Archivo
{
public:
    // Opens the file at once and replaces what it held; ok() tells whether that worked.
    explicit Archivo(const QString &ruta, QString cola = {}) : m_f(ruta), m_cola(std::move(cola))
    {
        m_ok = m_f.open(QIODevice::WriteOnly);
    }
    void linea(const QString &l)
    {
        m_buffer += l.toLatin1();
        m_buffer += m_cola.toLatin1();
        m_buffer += "\r\n";
        ++m_lineas;
        // Lines gather in memory and go out in blocks of just over 1 MiB, so a large file needs
        // neither a write per line nor its whole size in memory.
        if (m_buffer.size() > (1 << 20)) {
            m_f.write(m_buffer);
            m_buffer.clear();
        }
    }
    // Must be called at the end: no destructor writes m_buffer, so the lines since the last block
    // would be lost. The count it returns goes into the control file.
    qint64 cerrar()
    {
        m_f.write(m_buffer);
        m_f.close();
        return m_lineas;
    }
    bool ok() const { return m_ok; }

private:
    QFile m_f;
    // Text every line ends with (a consolidated line's remission).
    QString m_cola;
    QByteArray m_buffer;
    qint64 m_lineas = 0;
    bool m_ok = false;
};

} // namespace

QStringList codigosMedicamento()
{
    QStringList l;
    for (int i = 0; i < 20; ++i)
        l << QString::number(19812300 + i);
    return l;
}

// An empty code pool ends the run before anything is written. A data file that can't be opened
// ends it too, but leaves the files already written in the folder.
QString generarEnvio(const OpcionesEnvio &o, QString *error)
{
    const QStringList dx = codigos(o.datos, "cie10.csv", [](const QString &c) {
        return c.size() == 4 && (c.startsWith(u'J') || c.startsWith(u'R') || c.startsWith(u'K'));
    }, 200);
    const QStringList consultas =
        o.consultasControladas
            ? codigos(o.datos, "cups.csv", [](const QString &c) { return c.size() == 6 && c.startsWith(QLatin1String("86")); }, 20)
            : codigos(o.datos, "cups.csv", [](const QString &c) { return c.startsWith(QLatin1String("8902")); }, 20);
    const QStringList procedimientos = codigos(o.datos, "cups.csv", [](const QString &c) {
        return c.size() == 6 && c.startsWith(QLatin1String("901"));
    }, 50);
    const QStringList eas = codigos(o.datos, "eapb.csv", [](const QString &c) { return c.startsWith(QLatin1String("EPS")); }, 20);
    const QStringList medicamentos = codigosMedicamento();
    // The lines below index these lists modulo their size, so an empty one would mean a division
    // by zero.
    if (dx.isEmpty() || consultas.isEmpty() || procedimientos.isEmpty() || eas.isEmpty()) {
        if (error)
            *error = QStringLiteral("no se pudieron leer las tablas de códigos de ") + o.datos;
        return {};
    }
    QDir().mkpath(o.carpeta);
    const QDir dir(o.carpeta);
    // The fixed seed repeats the same spoilt lines on each run. malo() draws once per detail line
    // from this one sequence, so a change in one file's length or in the order of files moves the
    // spoilt lines of the files after it.
    QRandomGenerator azar(20080531);
    auto malo = [&]() { return azar.generateDouble() < o.invalidos; };
    const qint64 n = qMax<qint64>(o.registros, 100);
    // The floors matter in small runs: 100 records would give 8 users and 4 invoices by share, and
    // get 10 of each.
    const qint64 nUS = qMax<qint64>(n * 8 / 100, 10);
    const qint64 nAF = qMax<qint64>(n * 4 / 100, 10);
    struct Parte
    {
        const char *tipo;
        qint64 lineas;
    };
    // The shares add up to 100 per cent of n: 100000 records give 4000 invoices, 8000 users and
    // 30000 AC lines.
    const Parte partes[] = {{"AF", nAF},          {"US", nUS},          {"AD", n * 8 / 100},  {"AC", n * 30 / 100},
                            {"AP", n * 20 / 100}, {"AU", n * 2 / 100},  {"AH", n * 2 / 100},  {"AN", n / 100},
                            {"AM", n * 20 / 100}, {"AT", n * 5 / 100}};
    const QString ips = o.codigoIps;
    // The shape, F and seven digits, is one that clasificar in HistoriaOficina.cpp recognises, as
    // is the ten-digit number starting with 1 made below. A change of either shape has to be made
    // there too.
    auto factura = [&o](qint64 i) { return QStringLiteral("F%1").arg(o.primeraFactura + i, 7, 10, QChar(u'0')); };
    auto documento = [&o](qint64 i) { return QString::number(1000000000 + o.primerDocumento + i); };
    // Takes an invoice index, not a line index, so that a service falls in the month of its
    // invoice. With o.mes at 0, invoice 14 belongs to month 3.
    auto mes = [&o](qint64 i) { return o.mes > 0 ? o.mes : int(i % 12) + 1; };
    auto fecha = [&o](int dia, int m) {
        return QStringLiteral("%1/%2/%3").arg(dia, 2, 10, QChar(u'0')).arg(m, 2, 10, QChar(u'0')).arg(o.anio);
    };
    QStringList control;
    for (Parte p : partes) {
        const QString tipo = QString::fromLatin1(p.tipo);
        p.lineas = o.lineas.value(tipo, p.lineas);
        const QString nombre = tipo + o.numero + QStringLiteral(".txt");
        Archivo a(dir.filePath(nombre), o.consolidado ? u',' + o.numero : QString());
        if (!a.ok()) {
            if (error)
                *error = QStringLiteral("no se puede escribir ") + dir.filePath(nombre);
            return {};
        }
        // Users and invoices that detail lines name are all valid; their
        // spoilt lines come as extra lines.
        const bool base = tipo == u"AF" || tipo == u"US";
        // With 8000 users and a fraction of 0.02, 160 spoilt lines follow the 8000 valid ones.
        const qint64 total = base ? p.lineas + qRound64(p.lineas * o.invalidos) : p.lineas;
        for (qint64 i = 0; i < total; ++i) {
            const bool estropear = base ? i >= p.lineas : malo();
            // Detail lines come in invoice order, as billing systems write
            // them: each invoice and each user in one run of lines.
            const qint64 u = i * nUS / qMax<qint64>(p.lineas, 1) % nUS;
            const qint64 f = i * nAF / qMax<qint64>(p.lineas, 1) % nAF;
            const int m = mes(f);
            const QString doc = documento(u);
            const QString fac = estropear ? QString() : factura(f);
            const QString d1 = dx.at(int(i % dx.size()));
            const QString d2 = dx.at(int((i / 7) % dx.size()));
            if (tipo == u"AF") {
                // The invoice covers days 1 to 28 of its month. Service dates stop at day 27, so
                // they lie inside that period.
                const int mf = mes(i);
                a.linea(ips + QStringLiteral(",IPS SINTETICA,NI,890900123,") + (estropear ? QString() : factura(i)) +
                        u',' + fecha(28, mf) + u',' + fecha(1, mf) + u',' + fecha(28, mf) + u',' +
                        eas.at(int(i % eas.size())) +
                        QStringLiteral(",EPS,C01,POS,P01,0,0,0,") + QString::number(100000 + i % 900000));
            } else if (tipo == u"US") {
                const int edad = 18 + int(i % 70);
                // The document number runs on through the extra lines, so a spoilt user doesn't
                // repeat the number of a valid one.
                a.linea((estropear ? QStringLiteral("XX") : QStringLiteral("CC")) + u',' + documento(i) + u',' +
                        eas.at(int(i % eas.size())) + u',' + QString::number(1 + i % 5) +
                        QStringLiteral(",APELLIDO,SEGUNDO,NOMBRE,,") + QString::number(edad) +
                        (i % 2 ? QStringLiteral(",1,F,05,001,U") : QStringLiteral(",1,M,05,001,R")));
            } else if (tipo == u"AD") {
                a.linea(fac + u',' + ips + u',' + QString::number(1 + i % 14).rightJustified(2, u'0') +
                        QStringLiteral(",1,25000,25000"));
            } else if (tipo == u"AC") {
                a.linea(fac + u',' + ips + QStringLiteral(",CC,") + doc + u',' + fecha(1 + int(i % 27), m) +
                        QStringLiteral(",,") + consultas.at(int(i % consultas.size())) + QStringLiteral(",10,13,") +
                        d1 + QStringLiteral(",,,,1,25000,0,25000"));
            } else if (tipo == u"AP") {
                a.linea(fac + u',' + ips + QStringLiteral(",CC,") + doc + u',' + fecha(1 + int(i % 27), m) +
                        QStringLiteral(",,") + procedimientos.at(int(i % procedimientos.size())) +
                        QStringLiteral(",1,1,,") + d1 + QStringLiteral(",,,,") + QString::number(10000 + i % 90000));
            } else if (tipo == u"AU") {
                const QString dia = fecha(1 + int(i % 27), m);
                a.linea(fac + u',' + ips + QStringLiteral(",CC,") + doc + u',' + dia + QStringLiteral(",08:30,,13,") +
                        d1 + QStringLiteral(",,,,1,1,,") + dia + QStringLiteral(",10:00"));
            } else if (tipo == u"AH") {
                // Stops at 26 because the stay ends on the following day, which must still exist
                // in the same month.
                const int dia = 1 + int(i % 26);
                a.linea(fac + u',' + ips + QStringLiteral(",CC,") + doc + QStringLiteral(",1,") + fecha(dia, m) +
                        QStringLiteral(",14:30,,13,") + d1 + u',' + d2 + QStringLiteral(",,,,,1,,") +
                        fecha(dia + 1, m) + QStringLiteral(",09:00"));
            } else if (tipo == u"AN") {
                a.linea(fac + u',' + ips + QStringLiteral(",CC,") + doc + u',' + fecha(1 + int(i % 27), m) +
                        QStringLiteral(",07:30,38,1,") + (i % 2 ? QStringLiteral("F") : QStringLiteral("M")) +
                        QStringLiteral(",3200,Z380,,,"));
            } else if (tipo == u"AM") {
                a.linea(fac + u',' + ips + QStringLiteral(",CC,") + doc + QStringLiteral(",,") +
                        medicamentos.at(int(i % medicamentos.size())) + QStringLiteral(",1,,,,,10,500,5000"));
            } else if (tipo == u"AT") {
                a.linea(fac + u',' + ips + QStringLiteral(",CC,") + doc + QStringLiteral(",,1,S") +
                        QString::number(i % 1000).rightJustified(3, u'0') +
                        QStringLiteral(",TRASLADO EN AMBULANCIA,1,50000,50000"));
            }
        }
        // cerrar() writes the rest of the file here, and its count includes the spoilt lines. The
        // date, the 28th of the set month or 31 December, is not earlier than any date in the data
        // files.
        control << (o.consolidado ? QStringLiteral("9999999999") : ips) + u',' + (o.mes > 0 ? fecha(28, o.mes) : fecha(31, 12)) + u',' + tipo + o.numero + u',' + QString::number(a.cerrar());
    }
    // Opened without a tail: in the consolidated form only the data lines carry the submission's
    // number.
    Archivo ct(dir.filePath(QStringLiteral("CT") + o.numero + QStringLiteral(".txt")));
    for (const QString &l : control)
        ct.linea(l);
    ct.cerrar();
    return dir.filePath(QStringLiteral("CT") + o.numero + QStringLiteral(".txt"));
}

} // namespace norvane::bench
