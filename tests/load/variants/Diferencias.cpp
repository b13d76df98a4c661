/*
 * Runs a fixture set through the load on a fresh test database and reduces what it leaves to rows
 * of text that two runs can be compared by. correr prepares the database, copies the set to a
 * temporary folder, drives the load and gathers tables, logs, counters and reports into an
 * Aspectos map. diferencias takes two such maps and keeps the rows that one side holds and the
 * other lacks, and inesperadas pairs those with the entries a test expects. Values that vary
 * between runs or engines, such as clock times and column name case, are evened out while the rows
 * are gathered.
 */
#include "Diferencias.h"

#include "common/MonitorProceso.h"
#include "db/SqlQuery.h"
#include "db/schema/Esquema.h"
#include "load/control/CargueRips.h"
#include "load/variants/RutaMasiva.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSqlRecord>
#include <QTemporaryDir>

namespace norvane::prueba {

namespace {

// Times and run numbers change from run to run.
QString sinHoras(QString s)
{
    // The seconds and the a.m./p.m. mark are optional, so "7:05:09 p.m." and "19:05" both become
    // "hh:mm".
    static const QRegularExpression hora(QStringLiteral("\\d{1,2}:\\d{2}(:\\d{2})?( ?[ap]\\.? ?m\\.?)?"));
    return s.replace(hora, QStringLiteral("hh:mm"));
}

QStringList lineas(const QString &texto)
{
    QStringList l;
    // trimmed() only decides whether a line is blank; the line is kept with its leading spaces, so
    // expected entries must spell those out.
    for (const QString &x : texto.split(u'\n', Qt::SkipEmptyParts))
        if (!x.trimmed().isEmpty())
            l << sinHoras(x);
    return l;
}

QString valorTexto(const QVariant &v)
{
    // Tested first, so that a NULL and an empty string give different rows.
    if (v.isNull())
        return QStringLiteral("NULL");
    if (v.typeId() == QMetaType::QDate)
        return v.toDate().toString(Qt::ISODate);
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().toString(Qt::ISODate);
    // Fifteen significant digits hide binary rounding noise: 0.1 + 0.2 gives "0.3".
    if (v.typeId() == QMetaType::Double)
        return QString::number(v.toDouble(), 'g', 15);
    return v.toString();
}

QStringList filas(Database &db, const QString &tabla, const QStringList &fuera = {})
{
    QStringList l;
    // No ORDER BY is needed, because diferencias pairs rows wherever they stand in the list.
    SqlQuery q(db, QStringLiteral("SELECT * FROM ") + tabla);
    q.exec();
    while (q.next()) {
        const QSqlRecord r = q.record();
        // The table name leads the row, so rows of several tables can share one aspect and an
        // entry can name its table before a "*".
        QStringList celdas{tabla};
        for (int i = 0; i < r.count(); ++i)
            if (!fuera.contains(r.fieldName(i), Qt::CaseInsensitive))
                celdas << r.fieldName(i).toLower() + u'=' + valorTexto(r.value(i));
        l << celdas.join(u'|');
    }
    return l;
}

void copiarConjunto(const QString &conjunto, const QString &destino)
{
    const QDir origen(qEnvironmentVariable("NORVANE_SOURCE_DIR") + QStringLiteral("/tests/fixtures/variantes/") + conjunto);
    for (const QString &n : origen.entryList(QDir::Files))
        QFile::copy(origen.filePath(n), QDir(destino).filePath(n));
}

// The mass-load list entry of a control file: its first line's code and
// remission date, and its path.
QString entradaLista(const QString &ruta)
{
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    // trimmed() drops the line end, and value() yields an empty string for a field that a short
    // line lacks. A first line "A,31/05/2008,X" gives "A, 31/05/2008, " and then the path.
    const QStringList campos = QString::fromLatin1(f.readLine()).trimmed().split(u',');
    return campos.value(0) + QStringLiteral(", ") + campos.value(1) + QStringLiteral(", ") + QDir::toNativeSeparators(ruta);
}

} // namespace

void PruebaVariante::SetUp()
{
    // Only the PostgreSQL instance can be skipped. GoogleTest does not run the test body after a
    // skip or a fatal failure in SetUp.
    if (GetParam() != MotorPrueba::SQLite && !postgresDisponible()) {
        if (qEnvironmentVariableIsSet("NORVANE_REQUIRE_PG"))
            FAIL() << "El servidor PostgreSQL de pruebas no responde";
        GTEST_SKIP() << "Sin servidor PostgreSQL de pruebas";
    }
}

void prepararConjuntos(Database &db)
{
    db.ejecutar(QStringLiteral("INSERT INTO Institucion (Cod_Institucion, Nombre_Institucion, Cod_Municipio) "
                               "VALUES (?, ?, ?)"),
                {QStringLiteral("050010000101"), QStringLiteral("IPS PRUEBA"), QStringLiteral("05001")});
    db.ejecutar(QStringLiteral("INSERT INTO Medicamento (Cod_Medicamento) VALUES (?)"), {QStringLiteral("19812345")});
    // The provider set's remission was received: the general load keeps
    // quality counts for it.
    for (const char *remision : {"000123", "000321"})
        db.ejecutar(QStringLiteral("INSERT INTO Rips_Remision (Remision, Cod_Remision, Cod_Ips) VALUES (?, ?, ?)"),
                    {QString(QStringLiteral("050010000101") + QLatin1String(remision)), QString(QLatin1String(remision)),
                     QStringLiteral("050010000101")});
}

Aspectos correr(MotorPrueba m, const Corrida &c, const std::function<void(Database &)> &preparar)
{
    auto base = BaseTemporal::crear(m);
    Database &db = base->db();
    if (preparar)
        preparar(db);
    // Both folders vanish when correr returns, so everything a test needs from them must be in the
    // result as text by then.
    QTemporaryDir envio;
    QTemporaryDir datos;
    copiarConjunto(c.conjunto, envio.path());
    // A copy, since dirDatos and CargueRipsMasivo are overwritten here; the caller's value of
    // either has no effect. A control file listed twice counts as two and makes a mass run.
    ParametrosCarga p = c.parametros;
    p.dirDatos = datos.path();
    p.CargueRipsMasivo = c.controles.size() > 1;

    MonitorSinVentanas monitor;
    {
        CargueRips carga(db, monitor, p, c.variante);
        if (c.rutaMasiva)
            carga.usarRutaArchivo(std::make_unique<RutaMasiva>());
        QString error;
        // A load that does not start leaves one aspect, "error", whose message shows up as a
        // difference against a run that did start.
        if (!carga.iniciar(&error))
            return {{QStringLiteral("error"), {error}}};
        if (p.CargueRipsMasivo) {
            QFile lista(QDir(datos.path()).filePath(kListaMasiva.toString()));
            lista.open(QIODevice::WriteOnly);
            for (const QString &ct : c.controles)
                lista.write((entradaLista(QDir(envio.path()).filePath(ct)) + QStringLiteral("\r\n")).toLocal8Bit());
            // Closing writes out the buffered lines before the load looks for the list.
            lista.close();
            carga.CargueRipsMasivo();
        } else {
            carga.Cargue(QDir(envio.path()).filePath(c.controles.value(0)));
        }
    }

    Aspectos a;
    SqlQuery r(db, QStringLiteral("SELECT Cod_Reporte, Num_Linea, Causa_Rechazo FROM Rpt_Rechazos"));
    r.exec();
    while (r.next())
        a[QStringLiteral("rechazo")] << r.value(0).toString() + u'|' + QString::number(r.value(1).toLongLong()) + u'|' +
                                            r.value(2).toString();
    r.terminar();
    QStringList &contador = a[QStringLiteral("contador")];
    for (int i = 0; i < 4; ++i)
        contador << QStringLiteral("contador %1=%2").arg(i).arg(monitor.contador(MonitorProceso::Contador(i)));
    contador << QStringLiteral("rotulos=%1").arg(int(monitor.rotulos()));
    a[QStringLiteral("proceso")] = lineas(monitor.textoProceso());
    a[QStringLiteral("paso")] = lineas(monitor.textoPasos());
    a[QStringLiteral("calidad")] = filas(db, QStringLiteral("Rips_Calidad"));
    a[QStringLiteral("remision")] =
        filas(db, QStringLiteral("Rips_Remision")) + filas(db, QStringLiteral("Rips_Remision_Archivos"));
    // Rips_Calidad has its own aspect; listed here too, one changed row would need two expected
    // entries.
    for (const Tabla &t : esquema::tablasRips())
        if (t.nombre().compare(QLatin1String("Rips_Calidad"), Qt::CaseInsensitive) != 0)
            // Whether a copy was replaced follows from the rows, kept by the
            // database itself.
            a[QStringLiteral("fila")] << filas(db, t.nombre(),
                                               {QStringLiteral("Fecha_Sistema"), QStringLiteral("Copia_Reemplazada")});

    const QDir dir(datos.path());
    for (const auto &[carpeta, aspecto] : {std::pair{QStringLiteral("Rechazos"), QStringLiteral("err")},
                                           std::pair{QStringLiteral("InformesRIPS"), QStringLiteral("archivo")}}) {
        QDirIterator it(dir.filePath(carpeta), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString ruta = it.next();
            const QString nombre = dir.relativeFilePath(ruta);
            // Archive copies are compared by relative name alone, reports line by line.
            if (aspecto == QLatin1String("archivo")) {
                a[aspecto] << nombre;
                continue;
            }
            QFile f(ruta);
            f.open(QIODevice::ReadOnly);
            for (const QString &l : lineas(QString::fromLatin1(f.readAll()).remove(u'\r')))
                a[aspecto] << nombre + QStringLiteral(": ") + l;
        }
    }
    return a;
}

QStringList diferencias(const Aspectos &base, const Aspectos &variante, const QStringList &aspectos)
{
    QStringList nombres = aspectos;
    if (nombres.isEmpty()) {
        // An aspect found on one side only is compared with an empty list, so all its rows are
        // reported.
        nombres = base.keys() + variante.keys();
        nombres.removeDuplicates();
    }
    QStringList d;
    for (const QString &n : nombres) {
        QStringList b = base.value(n);
        QStringList v = variante.value(n);
        // Rows common to both sides go, each once.
        for (qsizetype i = b.size() - 1; i >= 0; --i) {
            // Rows pair off one for one, so repeats count: base x, x, y against variante x, z
            // leaves -x, -y and +z. Going backwards, removeAt(i) does not shift the rows still to
            // be visited.
            const qsizetype j = v.indexOf(b[i]);
            if (j >= 0) {
                v.removeAt(j);
                b.removeAt(i);
            }
        }
        for (const QString &x : b)
            d << u'-' + n + QStringLiteral(": ") + x;
        for (const QString &x : v)
            d << u'+' + n + QStringLiteral(": ") + x;
    }
    d.sort();
    return d;
}

namespace {

// Whether d matches e, where each "*" of e stands for any text.
bool coincide(const QString &d, const QString &e)
{
    const QStringList partes = e.split(u'*');
    if (partes.size() == 1)
        return d == e;
    if (!d.startsWith(partes.first()))
        return false;
    qsizetype desde = partes.first().size();
    for (qsizetype i = 1; i + 1 < partes.size(); ++i) {
        // Taking the earliest occurrence leaves the most text for the parts that follow.
        const qsizetype j = d.indexOf(partes[i], desde);
        if (j < 0)
            return false;
        desde = j + partes[i].size();
    }
    // The length test keeps the last part from reusing text already matched: "ab" does not match
    // "ab*b".
    return d.size() - desde >= partes.last().size() && d.endsWith(partes.last());
}

} // namespace

QStringList inesperadas(const QStringList &diferencias, const QStringList &esperadas)
{
    // Each entry pairs with one difference at most; the pairing that leaves
    // the fewest out (augmenting paths), so that a wildcard entry does not
    // take the difference that only a narrower one matches.
    QList<QList<qsizetype>> candidatas(diferencias.size());
    for (qsizetype d = 0; d < diferencias.size(); ++d)
        for (qsizetype e = 0; e < esperadas.size(); ++e)
            if (coincide(diferencias[d], esperadas[e]))
                candidatas[d] << e;
    // Index of the difference that holds each entry, -1 while it is free.
    QList<qsizetype> deEntrada(esperadas.size(), -1);
    // Finds an entry for d, moving earlier holders if needed. With entries "x*" and "xy",
    // difference xy first takes "x*"; when xz comes and matches only "x*", xy moves to "xy" and
    // both are paired.
    std::function<bool(qsizetype, QList<bool> &)> emparejar = [&](qsizetype d, QList<bool> &vista) {
        for (qsizetype e : std::as_const(candidatas[d])) {
            if (vista[e])
                continue;
            // Marked before the recursion, so a chain of moves cannot come back to the same entry
            // and loop.
            vista[e] = true;
            if (deEntrada[e] < 0 || emparejar(deEntrada[e], vista)) {
                deEntrada[e] = d;
                return true;
            }
        }
        return false;
    };
    QStringList fuera;
    for (qsizetype d = 0; d < diferencias.size(); ++d) {
        // Fresh for each difference, as an entry tried in vain for one may be reachable for the
        // next.
        QList<bool> vista(esperadas.size(), false);
        if (!emparejar(d, vista))
            fuera << QStringLiteral("no esperada: ") + diferencias[d];
    }
    for (qsizetype e = 0; e < esperadas.size(); ++e)
        if (deEntrada[e] < 0)
            fuera << QStringLiteral("no ocurrió: ") + esperadas[e];
    return fuera;
}

QStringList veces(qsizetype n, const QString &esperada)
{
    QStringList l;
    for (qsizetype i = 0; i < n; ++i)
        l << esperada;
    return l;
}

} // namespace norvane::prueba
