// The morbidity frequencies by age range on the older coding (CIE 9) against
// the plain aggregate of the same counts:
//
//   bench_cie9 <sqlite:archivo | postgresql:base> [servicios]
//
// Fills a fresh database with consultations and emergencies coded in CIE 9
// (default 1,000,000 between the two), then runs 0103052 (consultations and
// emergencies, 17 groups, the 131 single-year ranges): its work table, its
// first view's data and pages. Times are the best of three runs.

#include "MedicionSalud.h"
#include "common/Mensajes.h"
#include "db/Database.h"
#include "db/Migraciones.h"
#include "db/SqlQuery.h"
#include "reporting/ControlReportes.h"
#include "reporting/DocumentoReporte.h"
#include "reports/health/FrecuenciaCie9.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTextStream>
#include <functional>

using namespace norvane;
using namespace norvane::salud;
using norvane::bench::mejor;

namespace {

QTextStream salida(stdout);

// Inserts rows many at a time inside one transaction.
void insertarLotes(const Database &db, const QString &tablaYColumnas, int columnas, qint64 filas,
                   const std::function<void(qint64, QVariantList &)> &fila)
{
    constexpr int kLote = 50;
    const QString valores = u'(' + QStringList(columnas, QStringLiteral("?")).join(u',') + u')';
    Transaccion t(db);
    QVariantList v;
    for (qint64 i = 0; i < filas; i += kLote) {
        const qint64 n = std::min<qint64>(kLote, filas - i);
        v.clear();
        for (qint64 j = i; j < i + n; ++j)
            fila(j, v);
        SqlQuery(db, QStringLiteral("INSERT INTO ") + tablaYColumnas + QStringLiteral(" VALUES ")
                         + QStringList(int(n), valores).join(u','))
            .bindTodos(v)
            .exec();
    }
    t.confirmar();
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    const QStringList a = app.arguments();
    if (a.size() < 2) {
        salida << "Uso: bench_cie9 <sqlite:archivo | postgresql:base> [servicios]\n";
        return 2;
    }
    // A fresh file is created for the run.
    ParametrosConexion p = bench::parametrosBench(a[1]);
    p.crearArchivo = p.motor == Motor::SQLite;
    auto abierta = Database::abrir(p);
    if (!abierta.db) {
        salida << "No se abre la base: " << abierta.detalle << '\n';
        return 1;
    }
    const Database &db = *abierta.db;
    ActualizarEsquema(db);
    const qint64 servicios = a.size() > 2 ? a[2].toLongLong() : 1000000;

    // Every municipality in one regional; 300 institutions, 100,000 persons.
    QElapsedTimer preparacion;
    preparacion.start();
    if (!db.escalar(QStringLiteral("SELECT 1 FROM Regional WHERE Cod_Regional = 1")).isValid())
        db.ejecutar(QStringLiteral("INSERT INTO Regional (Cod_Regional, Descripcion_Regional) VALUES (1, 'UNICA')"));
    db.ejecutar(QStringLiteral("UPDATE Municipio SET Num_Regional = 1"));
    QStringList municipios;
    {
        SqlQuery q(db, QStringLiteral("SELECT Cod_Municipio FROM Municipio ORDER BY Cod_Municipio"));
        q.exec();
        while (q.next())
            municipios << q.value(0).toString();
    }
    QStringList codigos;
    {
        SqlQuery q(db, QStringLiteral("SELECT Cod_Dx FROM DiagnosticoCIE9 WHERE Grupo17 IS NOT NULL ORDER BY Cod_Dx"));
        q.exec();
        while (q.next())
            codigos << q.value(0).toString();
    }
    QRandomGenerator azar(20261214);
    constexpr int kInstituciones = 300;
    constexpr int kPersonas = 100000;
    db.ejecutar(QStringLiteral("DELETE FROM Institucion WHERE Cod_Institucion LIKE 'B%'"));
    insertarLotes(db, QStringLiteral("Institucion (Cod_Institucion, Nombre_Institucion, Cod_Municipio, Estado)"), 4,
                  kInstituciones, [&](qint64 i, QVariantList &v) {
                      v << QStringLiteral("B%1").arg(i, 11, 10, QLatin1Char('0')) << QStringLiteral("IPS %1").arg(i)
                        << municipios[azar.bounded(int(municipios.size()))] << QStringLiteral("AC");
                  });
    db.ejecutar(QStringLiteral("DELETE FROM Rips_Usuario"));
    db.ejecutar(QStringLiteral("DELETE FROM Rips_Consulta"));
    db.ejecutar(QStringLiteral("DELETE FROM Rips_Urgencia"));
    insertarLotes(db,
                  QStringLiteral("Rips_Usuario (Remision, Origen_Rips, Tipo_Documento, Num_Documento, Tipo_Usuario, "
                                 "Edad, Tipo_Edad, Sexo, Cod_Departamento, Cod_Municipio, Zona)"),
                  11, kPersonas, [&](qint64 i, QVariantList &v) {
                      const int tipoEdad = azar.bounded(10) == 0 ? 2 : 1;
                      v << QStringLiteral("R%1").arg(i % 50) << QStringLiteral("I") << QStringLiteral("CC")
                        << QString::number(1000000 + i) << QString::number(1 + azar.bounded(8))
                        << (tipoEdad == 1 ? azar.bounded(100) : azar.bounded(12)) << tipoEdad
                        << (azar.bounded(2) ? QStringLiteral("M") : QStringLiteral("F")) << QStringLiteral("05")
                        << QStringLiteral("001") << (azar.bounded(3) ? QStringLiteral("U") : QStringLiteral("R"));
                  });
    const Dialect &d = db.dialecto();
    const auto servicio = [&](qint64, QVariantList &v) {
        const qint64 persona = azar.bounded(kPersonas);
        v << QStringLiteral("R%1").arg(persona % 50) << QStringLiteral("CC") << QString::number(1000000 + persona)
          << QStringLiteral("B%1").arg(azar.bounded(kInstituciones), 11, 10, QLatin1Char('0'))
          << d.valorFecha(QDate(2024, 1, 1).addDays(azar.bounded(366)))
          << codigos[azar.bounded(int(codigos.size()))];
    };
    insertarLotes(db,
                  QStringLiteral("Rips_Consulta (Remision, Tipo_Documento, Num_Documento, Cod_IPS, Fecha_Consulta, "
                                 "Cod_Dx_Principal)"),
                  6, servicios * 7 / 10, servicio);
    insertarLotes(db,
                  QStringLiteral("Rips_Urgencia (Remision, Tipo_Documento, Num_Documento, Cod_IPS, Fecha_Ingreso, "
                                 "Cod_Dx_Salida)"),
                  6, servicios - servicios * 7 / 10, servicio);
    salida << QStringLiteral("Preparación: %1 servicios en %2 s\n").arg(servicios).arg(preparacion.elapsed() / 1000.0, 0, 'f', 1);

    MensajesSinInterfaz mensajes;
    QTemporaryDir dir;
    reporte::ControlReportes control(db, dir.path());
    ModeloRangos rangos;
    rangos.cargarPredefinido(ModeloRangos::Predefinido::EdadesSimples);
    ContextoReporteSalud ctx{db, QStringLiteral("BENCH"), control, mensajes, rangos};
    ctx.form.FechaInicioReporte = QDate(2024, 1, 1);
    ctx.form.FechaFinReporte = QDate(2024, 12, 31);
    const MiembroCie9 &m = *miembroCie9(71); // 0103052
    int paginas = 0;
    qint64 filas = 0;
    ctx.mostrarVisor = [&](reporte::ControlReportes &c) {
        paginas = c.reporte(1).documento().paginas();
        filas = c.reporte(1).documento().datos().numeroFilas();
    };
    const double reporte = mejor([&] {
        if (!EjecutarReporteCie9(ctx, m))
            qFatal("el reporte no se construyó");
    });
    if (filas == 0)
        qFatal("el reporte está vacío");

    // The same counts by regional, group and range, straight from the records.
    const double plano = mejor([&] {
        for (ServicioFrecuencia s : m.fuentes) {
            reporte::ExpresionSql q = consultaCie9(ctx, m, s);
            q.sql = QStringLiteral("SELECT Cod_Regional, Cod17GG, Rango, COUNT(*), SUM(CASE WHEN Sexo = 'M' THEN 1 ELSE 0 "
                                   "END), SUM(CASE WHEN Zona = 'U' THEN 1 ELSE 0 END) FROM (")
                    + q.sql + QStringLiteral(") X GROUP BY Cod_Regional, Cod17GG, Rango");
            SqlQuery c(db, q.sql);
            c.bindTodos(q.valores).exec();
            while (c.next()) {
            }
        }
    });
    salida << QStringLiteral("0103052, 131 rangos (tabla de trabajo, datos y %1 páginas de la primera vista, %2 filas): "
                             "%3 ms; agregado plano: %4 ms (%5x)\n")
                  .arg(paginas)
                  .arg(filas)
                  .arg(reporte, 0, 'f', 1)
                  .arg(plano, 0, 'f', 1)
                  .arg(reporte / plano, 0, 'f', 2);
    return 0;
}
