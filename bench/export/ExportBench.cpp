// Every writer of the consolidated export over a loaded database, against a
// plain SELECT of the same rows written as comma lines, in the same run.
//
//   bench_export <sqlite:archivo | postgresql:base> [carpeta]
//   bench_export <sqlite:archivo | postgresql:base> <carpeta> <opción 0-3> [entidad] [aaaa-mm] [institución]
//   bench_export <sqlite:archivo | postgresql:base> <carpeta> sondeo <opción 0-3> [entidad] [aaaa-mm] [institución]
//
// "sondeo" times, under the option, the look for remissions under load
// (the one state opened and closed again) and the look for remissions
// whose lines may lack their invoice, with the statements each ran.
//
// With an option, the whole export runs as the dialog's accept runs it
// (0: the insurer structure of general RIPS): the look for remissions under
// load and the one state it reads, every file the option admits (US first,
// CT last) into <carpeta> as USBENCH.txt, ACBENCH.txt ... Prints the time
// before the first writer, each writer's time (its start text to its
// totals) with its lines, and the whole export's time: the measure of an
// export right after a load. A month and an institution narrow it as the
// dialog's period and institution do; the step log goes to PASOS.log. The entity code (default 12345) is the one
// option 1 selects on.
//
// Load the database first with bench_cargue ("cargar"). The provider
// writers run under option 3 (every RIPS type, remission last), the totals
// under option 0. The plain path of the invoices and medicines builds their
// work tables too. Prints, per writer: rows, seconds, rows per second of the
// writer and of the plain SELECT, their ratio, and the peak resident memory
// of the writer's phase (Linux). PostgreSQL uses NORVANE_TEST_PG_HOST /
// _PORT / _USER.

#include "common/Mensajes.h"
#include "common/MonitorProceso.h"
#include "DestinoBench.h"
#include "db/Database.h"
#include "db/Migraciones.h"
#include "db/SqlQuery.h"
#include "export/DescripcionArchivo.h"
#include "export/ExportacionRips.h"
#include "export/MotorExportacion.h"
#include "export/RemisionesEnCargue.h"
#include "export/RemisionesSinFactura.h"
#include "db/LecturaConsistente.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

using namespace norvane;

namespace {

QTextStream salida(stdout);

void reiniciarPico()
{
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly))
        f.write("5");
}

double picoMB()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &l : f.readAll().split('\n'))
        if (l.startsWith("VmHWM:"))
            return l.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    return 0;
}

std::unique_ptr<Database> abrir(const QString &destino)
{
    const ParametrosConexion p = bench::parametrosBench(destino);
    auto a = Database::abrir(p);
    if (!a.db) {
        salida << a.detalle << Qt::endl;
        return {};
    }
    if (const ResultadoMigracion m = ActualizarEsquema(*a.db); !m.ok) {
        salida << m.error << Qt::endl;
        return {};
    }
    return std::move(a.db);
}

// The same rows, every value in its driver text, joined by commas.
qint64 planos(const Database &db, const Sentencia &s, const QString &ruta)
{
    QFile f(ruta);
    if (!f.open(QIODevice::WriteOnly))
        return -1;
    SqlQuery q(db, s.sql(), "plano");
    q.bindTodos(s.valores()).exec();
    QByteArray buffer;
    qint64 n = 0;
    int columnas = -1;
    while (q.next()) {
        if (columnas < 0)
            columnas = q.record().count();
        QString linea;
        for (int i = 0; i < columnas; ++i) {
            if (i)
                linea += u',';
            linea += q.value(i).toString();
        }
        buffer += linea.toLatin1();
        buffer += "\r\n";
        if (buffer.size() > 256 * 1024) {
            f.write(buffer);
            buffer.clear();
        }
        ++n;
    }
    f.write(buffer);
    return n;
}

// A monitor that prints, per writer, the time from its start text to its
// totals and the lines it exported; the logs go nowhere else.
class Cronometro final : public MonitorProceso
{
public:
    Cronometro() { m_total.start(); }

    void reiniciar() override { m_m.reiniciar(); }
    void mostrar() override {}
    void cerrar() override { m_m.cerrar(); }
    void fijarTitulo(const QString &titulo) override { m_m.fijarTitulo(titulo); }
    void fijarRotulos(Rotulos r) override { m_m.fijarRotulos(r); }
    void mostrarContadores(bool visible) override { m_m.mostrarContadores(visible); }
    void lineaPaso(const QString &linea) override { m_m.lineaPaso(linea); }
    void lineaProceso(const QString &linea) override
    {
        m_m.lineaProceso(linea);
        if (linea.startsWith(QStringLiteral("Realizando Exportación de "))) {
            if (!m_antes)
                salida << QStringLiteral("%1 %2 %3")
                              .arg(QStringLiteral("(antes)"), -14)
                              .arg(QString(), 10)
                              .arg(double(m_total.nsecsElapsed()) / 1e9, 9, 'f', 2)
                       << Qt::endl;
            m_antes = true;
            m_nombre = linea.mid(26).remove(QStringLiteral(".")).trimmed();
            m_escritor.start();
        } else if (linea.startsWith(QLatin1String("   Total Registros Exportados"))) {
            salida << QStringLiteral("%1 %2 %3")
                          .arg(m_nombre.left(14), -14)
                          .arg(linea.section(u':', -1).trimmed(), 10)
                          .arg(double(m_escritor.nsecsElapsed()) / 1e9, 9, 'f', 2)
                   << Qt::endl;
        }
    }
    qint64 contador(Contador c) const override { return m_m.contador(c); }
    void fijarContador(Contador c, qint64 valor) override { m_m.fijarContador(c, valor); }
    bool cancelado() const override { return false; }
    void mostrarBotonCancelar(bool) override {}
    void mostrarBotonImprimir(bool) override {}
    void iniciarAnimacion() override {}
    void detenerAnimacion() override {}
    void cederInterfaz() override {}

    const QString &pasos() const { return m_m.textoPasos(); }
    double segundos() const { return double(m_total.nsecsElapsed()) / 1e9; }

private:
    MonitorSinVentanas m_m;
    QElapsedTimer m_total;
    QElapsedTimer m_escritor;
    QString m_nombre;
    bool m_antes = false;
};

// The whole export under one option, every file it admits selected.
int exportacionCompleta(const Database &db, const QString &carpeta, int opcion, const QString &entidad,
                        const QString &mes, const QString &institucion)
{
    ParametrosExportacion p;
    p.criterios.origen = OrigenExportacion(opcion);
    p.criterios.codEntidad = entidad;
    if (!mes.isEmpty()) {
        p.criterios.fechaInicio = QDate::fromString(mes + QStringLiteral("-01"), Qt::ISODate);
        p.criterios.fechaFin = p.criterios.fechaInicio.addMonths(1).addDays(-1);
    }
    p.criterios.codInstitucion = institucion;
    p.hoy = QDate::currentDate();
    SeleccionArchivos todos;
    todos.set();
    p.seleccion = RevisarSeleccion(p.criterios.origen, todos).seleccion;
    Cronometro monitor;
    MensajesSinInterfaz mensajes;
    ExportacionRips exportacion(db, monitor, mensajes, [&](const PeticionGuardar &) {
        return QDir(carpeta).filePath(QStringLiteral("USBENCH.txt"));
    });
    const ResultadoExportacion r = exportacion.ejecutar(p);
    const double total = monitor.segundos();
    // The whole step log beside the files, to compare runs by.
    QFile log(QDir(carpeta).filePath(QStringLiteral("PASOS.log")));
    if (log.open(QIODevice::WriteOnly))
        log.write(monitor.pasos().toUtf8());
    // The step log's lines of what was left out, as the operator reads them.
    for (const QString &l : monitor.pasos().split(u'\n'))
        if (l.contains(QLatin1String("No se exporta")) || l.contains(QLatin1String("no exportados")))
            salida << l << Qt::endl;
    if (!r.error.isEmpty()) {
        salida << r.error << Qt::endl;
        return 1;
    }
    salida << QStringLiteral("Exportación completa: %1 s").arg(total, 0, 'f', 2) << Qt::endl;
    return 0;
}

// The two looks an export makes before its first writer, each timed alone.
int sondeo(const Database &db, int opcion, const QString &entidad, const QString &mes, const QString &institucion)
{
    CriteriosExportacion c;
    c.origen = OrigenExportacion(opcion);
    c.codEntidad = entidad;
    if (!mes.isEmpty()) {
        c.fechaInicio = QDate::fromString(mes + QStringLiteral("-01"), Qt::ISODate);
        c.fechaFin = c.fechaInicio.addMonths(1).addDays(-1);
    }
    c.codInstitucion = institucion;
    SeleccionArchivos todos;
    todos.set();
    const SeleccionArchivos seleccion = RevisarSeleccion(c.origen, todos).seleccion;
    QElapsedTimer t;
    qint64 antes = db.sentenciasEjecutadas();
    t.start();
    {
        LecturaConsistente lectura(db);
        c.remisionesEnCargue = RemisionesEnCargue(db, lectura, c);
    }
    salida << QStringLiteral("RemisionesEnCargue   %1 s, %2 sentencias, %3 remisiones")
                  .arg(double(t.nsecsElapsed()) / 1e9, 0, 'f', 3)
                  .arg(db.sentenciasEjecutadas() - antes)
                  .arg(c.remisionesEnCargue.size())
           << Qt::endl;
    antes = db.sentenciasEjecutadas();
    t.restart();
    const std::optional<QStringList> sin = RemisionesSinFactura(db, c, seleccion);
    salida << QStringLiteral("RemisionesSinFactura %1 s, %2 sentencias, %3")
                  .arg(double(t.nsecsElapsed()) / 1e9, 0, 'f', 3)
                  .arg(db.sentenciasEjecutadas() - antes)
                  .arg(sin ? QString::number(sin->size()) : QStringLiteral("todas"))
           << Qt::endl;
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    if (a.size() < 2) {
        salida << "bench_export <sqlite:archivo | postgresql:base> [carpeta]" << Qt::endl;
        return 2;
    }
    auto db = abrir(a[1]);
    if (!db)
        return 1;
    QTemporaryDir temporal;
    const QString carpeta = a.size() > 2 ? a[2] : temporal.path();
    QDir().mkpath(carpeta);

    SeleccionArchivos todos;
    todos.set();
    MonitorSinVentanas monitor;
    salida << db->dialecto().nombre() << Qt::endl;
    if (a.size() > 4 && a[3] == QLatin1String("sondeo"))
        return sondeo(*db, qBound(0, a[4].toInt(), 3), a.size() > 5 ? a[5] : QStringLiteral("12345"), a.value(6),
                      a.value(7));
    if (a.size() > 3)
        return exportacionCompleta(*db, carpeta, qBound(0, a[3].toInt(), 3),
                                   a.size() > 4 ? a[4] : QStringLiteral("12345"), a.value(5), a.value(6));
    salida << QStringLiteral("%1 %2 %3 %4 %5 %6 %7")
                  .arg(QStringLiteral("archivo"), -8)
                  .arg(QStringLiteral("filas"), 10)
                  .arg(QStringLiteral("segundos"), 9)
                  .arg(QStringLiteral("filas/s"), 10)
                  .arg(QStringLiteral("plano f/s"), 10)
                  .arg(QStringLiteral("razón"), 6)
                  .arg(QStringLiteral("pico MB"), 8)
           << Qt::endl;
    try {
        for (ItemArchivo item : OrdenEjecucion()) {
            const DescripcionArchivo *d = Descripcion(item);
            CriteriosExportacion c;
            c.origen = d->puerta == DescripcionArchivo::Puerta::Asegurador ? OrigenExportacion::Generales
                                                                           : OrigenExportacion::Consolidado;
            c.codEntidad = QStringLiteral("12345");
            MotorExportacion motor(*db, monitor, c, QDate::currentDate());
            const QString ruta = QDir(carpeta).filePath(d->letras + QStringLiteral("BENCH.txt"));

            // The plain path does what the database must do for the same rows
            // (the work tables of invoices and medicines included) and writes
            // each value in its driver text. It runs once first, untimed, so
            // that both timed runs find the pages in memory.
            const Condiciones k(c, db->dialecto());
            const QString rutaPlano = QDir(carpeta).filePath(d->letras + QStringLiteral("PLANO.txt"));
            auto plano = [&] {
                if (d->preparar)
                    d->preparar(*db, k, todos);
                return planos(*db, d->sentencia(k, todos), rutaPlano);
            };
            plano();

            reiniciarPico();
            QElapsedTimer t;
            t.start();
            const ResultadoEscritor r = motor.ejecutar(*d, ruta, todos);
            const double segundos = double(t.nsecsElapsed()) / 1e9;
            const double pico = picoMB();

            t.restart();
            const qint64 n = plano();
            const double segundosPlano = double(t.nsecsElapsed()) / 1e9;
            const double tasa = r.leidos / qMax(segundos, 1e-9);
            const double tasaPlano = n / qMax(segundosPlano, 1e-9);
            salida << QStringLiteral("%1 %2 %3 %4 %5 %6 %7")
                          .arg(d->letras, -8)
                          .arg(r.exportados, 10)
                          .arg(segundos, 9, 'f', 2)
                          .arg(tasa, 10, 'f', 0)
                          .arg(tasaPlano, 10, 'f', 0)
                          .arg(tasaPlano > 0 ? tasa / tasaPlano : 0, 6, 'f', 2)
                          .arg(pico, 8, 'f', 1)
                   << Qt::endl;
        }
    } catch (const ErrorExportacion &e) {
        salida << e.mensaje() << Qt::endl;
        return 1;
    }
    return 0;
}
