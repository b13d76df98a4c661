#include "FixtureSalud.h"
#include "db/Database.h"
#include "db/Dialect.h"
#include "db/SqlQuery.h"
#include "reports/health/FrecuenciaCie9.h"
#include "reports/health/ReportesDistribucion.h"
#include "reports/health/ReportesEspeciales.h"
#include "reports/health/ReportesFrecuencia.h"

#include <gtest/gtest.h>

#include <QSqlRecord>
#include <functional>

using namespace norvane;
using namespace norvane::prueba;
using namespace norvane::salud;

namespace {

// The reports over 2024 on a database that also holds the users and
// services of other years: their work tables come out as before, and the
// user rows they read are those of the period's services, not every user
// stored.
class LecturasDelPeriodo : public PruebaSalud
{
protected:
    void SetUp() override
    {
        PruebaSalud::SetUp();
        // The attention table counts the institution's own records only.
        for (const char *t : {"Rips_Consulta", "Rips_Urgencia", "Rips_Hospitalizacion"})
            db().ejecutar(QStringLiteral("UPDATE %1 SET Origen_Rips = 'I'").arg(QLatin1String(t)));
        // More persons of the period, enough for a plan to weigh reading
        // every user against looking the period's ones up.
        guardarPersonas(QStringLiteral("P"), kDelPeriodo, {QDate(2024, 2, 1), QDate(2024, 6, 1), QDate(2024, 10, 1)});
    }

    static constexpr int kDelPeriodo = 300;

    // `personas` persons, each the user of a remission of its own (keys
    // starting with `clave`), of every age from 0 to 119 years, with a
    // consultation on each of the dates and an emergency on the last one.
    void guardarPersonas(const QString &clave, int personas, const QList<QDate> &fechas)
    {
        const Dialect &d = db().dialecto();
        const QString n = QStringLiteral("CAST(N.n AS VARCHAR(10))");
        const QString serie = QStringLiteral("WITH RECURSIVE N(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM N WHERE n < %1) ")
                                  .arg(personas);
        const QString remision = d.concatenar({u'\'' + clave + u'\'', n});
        db().ejecutar(serie
                      + QStringLiteral("INSERT INTO Rips_Usuario (Remision, Origen_Rips, Tipo_Documento, Num_Documento, "
                                       "Tipo_Usuario, Edad, Tipo_Edad, Sexo, Cod_Departamento, Cod_Municipio, Zona) SELECT ")
                      + remision + QStringLiteral(", 'I', 'CC', ") + remision
                      + QStringLiteral(", '1', N.n % 120, 1, 'F', '05', '001', 'U' FROM N"));
        for (const QDate &fecha : fechas)
            db().ejecutar(serie
                              + QStringLiteral("INSERT INTO Rips_Consulta (Remision, Origen_Rips, Tipo_Documento, "
                                               "Num_Documento, Cod_IPS, Fecha_Consulta, Cod_Dx_Principal) SELECT ")
                              + remision + QStringLiteral(", 'I', 'CC', ") + remision
                              + QStringLiteral(", '050010000101', ?, 'J189' FROM N"),
                          {d.valorFecha(fecha)});
        db().ejecutar(serie
                          + QStringLiteral("INSERT INTO Rips_Urgencia (Remision, Origen_Rips, Tipo_Documento, Num_Documento, "
                                           "Cod_IPS, Fecha_Ingreso, Cod_Dx_Salida) SELECT ")
                          + remision + QStringLiteral(", 'I', 'CC', ") + remision
                          + QStringLiteral(", '050010000101', ?, 'A000' FROM N"),
                      {d.valorFecha(fechas.last())});
        for (const char *t : {"Rips_Usuario", "Rips_Consulta", "Rips_Urgencia"})
            d.analizarTabla(db(), QLatin1String(t));
    }

    // The period's persons (those guardarPersonas stored under `clave`) as
    // users of `remisiones` earlier remissions each too, without services:
    // a person who comes back month after month.
    void guardarRemisionesAnteriores(const QString &clave, int personas, int remisiones)
    {
        const Dialect &d = db().dialecto();
        const QString persona = d.concatenar({u'\'' + clave + u'\'', QStringLiteral("CAST(P.n AS VARCHAR(10))")});
        db().ejecutar(QStringLiteral("WITH RECURSIVE P(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM P WHERE n < %1), "
                                     "R(k) AS (SELECT 1 UNION ALL SELECT k + 1 FROM R WHERE k < %2) "
                                     "INSERT INTO Rips_Usuario (Remision, Origen_Rips, Tipo_Documento, Num_Documento, "
                                     "Tipo_Usuario, Edad, Tipo_Edad, Sexo, Cod_Departamento, Cod_Municipio, Zona) SELECT ")
                          .arg(personas)
                          .arg(remisiones)
                      + d.concatenar({QStringLiteral("'A'"), QStringLiteral("CAST(R.k AS VARCHAR(10))"),
                                      QStringLiteral("'-'"), persona})
                      + QStringLiteral(", 'I', 'CC', ") + persona
                      + QStringLiteral(", '1', P.n % 120, 1, 'F', '05', '001', 'U' FROM P CROSS JOIN R"));
        d.analizarTabla(db(), QStringLiteral("Rips_Usuario"));
    }

    // The period's persons' consultations (those guardarPersonas stored
    // under `clave` on `fechas`) stored again, each followed by `anteriores`
    // visits of the same person in 2021: a period's services lying among
    // those of other months in the table, as loads of years leave them.
    void intercalarConsultasAnteriores(const QString &clave, int personas, const QList<QDate> &fechas,
                                       int anteriores)
    {
        const Dialect &d = db().dialecto();
        const QString remision = d.concatenar({u'\'' + clave + u'\'', QStringLiteral("CAST(N.n AS VARCHAR(10))")});
        db().ejecutar(QStringLiteral("DELETE FROM Rips_Consulta WHERE ")
                          + d.subcadena(QStringLiteral("Remision"), QStringLiteral("1"), QString::number(clave.size()))
                          + QStringLiteral(" = ?"),
                      {clave});
        const int porFecha = anteriores + 1;
        const QString valor = QStringLiteral("CAST(? AS %1)").arg(d.tipoFecha());
        QString fecha = QStringLiteral("CASE WHEN F.f % %1 <> 0 THEN ").arg(porFecha) + valor;
        QVariantList valores{d.valorFecha(QDate(2021, 3, 1))};
        for (qsizetype i = 0; i < fechas.size(); ++i) {
            fecha += QStringLiteral(" WHEN F.f / %1 = %2 THEN ").arg(porFecha).arg(i) + valor;
            valores << d.valorFecha(fechas[i]);
        }
        db().ejecutar(QStringLiteral("WITH RECURSIVE N(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM N WHERE n < %1), "
                                     "F(f) AS (SELECT 0 UNION ALL SELECT f + 1 FROM F WHERE f < %2) "
                                     "INSERT INTO Rips_Consulta (Remision, Origen_Rips, Tipo_Documento, Num_Documento, "
                                     "Cod_IPS, Fecha_Consulta, Cod_Dx_Principal) SELECT ")
                              .arg(personas)
                              .arg(porFecha * fechas.size() - 1)
                          + remision + QStringLiteral(", 'I', 'CC', ") + remision + QStringLiteral(", '050010000101', ")
                          + fecha + QStringLiteral(" END, 'J189' FROM N CROSS JOIN F ORDER BY N.n, F.f"),
                      valores);
        d.analizarTabla(db(), QStringLiteral("Rips_Consulta"));
    }

    // PostgreSQL: the rows and index entries the server has returned from
    // Rips_Usuario so far.
    qint64 usuariosLeidos() { return filasDevueltas(db(), {QStringLiteral("rips_usuario")}); }

    struct Caso
    {
        const char *nombre;
        std::function<bool()> ejecutar;
        QString tabla; // its rows, as the templates read them
    };
    QList<Caso> reportes()
    {
        return {
            {"frecuencia por rango de edad",
             [&] { return EjecutarReporteFrecuencia(contexto(), *miembroFrecuencia(108)); },
             QStringLiteral("SELECT * FROM Rpt_Frecuencia_Tipo_Usuario_Edad WHERE Usuario = 'OPA'")},
            {"frecuencia CIE por rango de edad", [&] { return RptFrecMorbilidadProc_Edad(contexto()); },
             QStringLiteral("SELECT * FROM ") + kTablaFrecuenciaEdad},
            {"distribución por tipo de usuario", [&] { return RptDistTipoAtencion(contexto(), false); },
             QStringLiteral("SELECT * FROM Rpt_Rips_Tablas")},
            {"demanda de servicios", [&] { return RptDemandaServicios(contexto()); },
             QStringLiteral("SELECT * FROM ") + kTablaDemanda},
        };
    }

    // Every row of a query, each as its fields joined, in order.
    QStringList filas(const QString &sql)
    {
        SqlQuery q(db(), sql);
        q.exec();
        QStringList r;
        while (q.next()) {
            QStringList campos;
            for (int i = 0; i < q.record().count(); ++i)
                campos << q.value(i).toString();
            r << campos.join(u'|');
        }
        r.sort();
        return r;
    }

    // Each report read alone, then after guardarMas() stored rows outside its
    // period: it prints the same rows and reads under 1.25 times as much.
    void loLeidoNoCrece(const QList<Caso> &casos, const std::function<qint64(const Caso &)> &lecturas,
                        const std::function<void()> &guardarMas)
    {
        QList<qint64> solos;
        QList<QStringList> filasSolas;
        for (const Caso &c : casos) {
            SCOPED_TRACE(c.nombre);
            solos << lecturas(c);
            filasSolas << filas(c.tabla);
            EXPECT_GT(solos.last(), 0);
        }

        guardarMas();
        for (qsizetype i = 0; i < casos.size(); ++i) {
            SCOPED_TRACE(casos[i].nombre);
            const qint64 leidas = lecturas(casos[i]);
            EXPECT_EQ(filas(casos[i].tabla), filasSolas[i]);
            EXPECT_LT(leidas, solos[i] * 5 / 4) << "antes " << solos[i];
        }
    }
};

TEST_P(LecturasDelPeriodo, SoloLosUsuariosDeLosServiciosDelPeriodo)
{
    rangos.cargarPredefinido(ModeloRangos::Predefinido::GrupoEstandar);
    const QList<Caso> casos = reportes();
    QList<QStringList> solos;
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        ASSERT_TRUE(c.ejecutar());
        solos << filas(c.tabla);
        EXPECT_FALSE(solos.last().isEmpty());
    }

    // Ten times as many persons of earlier years.
    const int otras = 10 * kDelPeriodo;
    guardarPersonas(QStringLiteral("H"), otras, {QDate(2021, 2, 1), QDate(2021, 6, 1), QDate(2022, 3, 1)});
    const bool postgres = db().producto() == Producto::PostgreSQL;
    for (qsizetype i = 0; i < casos.size(); ++i) {
        const Caso &c = casos[i];
        SCOPED_TRACE(c.nombre);
        const qint64 antes = postgres ? usuariosLeidos() : 0;
        ASSERT_TRUE(c.ejecutar());
        const qint64 leidos = postgres ? usuariosLeidos() - antes : 0;
        EXPECT_EQ(filas(c.tabla), solos[i]);
        // The users of the year's services, each looked up a few times;
        // never the other years' ones.
        if (postgres) {
            EXPECT_LT(leidos, otras / 2);
        }
    }
}

// What each report reads of the stored data (SQLite: cache pages; PostgreSQL:
// rows fetched) over a spring of a few services stays what those services
// cost when forty times the year's persons are stored with services of
// earlier years: no pass over every stored user or service, whatever plan
// the engine takes.
TEST_P(LecturasDelPeriodo, LoLeidoNoCreceConLosAniosGuardados)
{
    rangos.cargarPredefinido(ModeloRangos::Predefinido::EdadesQuinqueniales);
    contexto().form.FechaInicioReporte = QDate(2024, 3, 1);
    contexto().form.FechaFinReporte = QDate(2024, 5, 31);
    const QList<Caso> casos = reportes();
    // A run's reads, after a first run has made its work tables.
    const auto lecturas = [&](const Caso &c) {
        EXPECT_TRUE(c.ejecutar());
        const qint64 antes = lecturasDelMotor(db());
        EXPECT_TRUE(c.ejecutar());
        return lecturasDelMotor(db()) - antes;
    };
    QList<qint64> solos;
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        solos << lecturas(c);
    }

    guardarPersonas(QStringLiteral("H"), 40 * kDelPeriodo, {QDate(2021, 2, 1), QDate(2021, 6, 1), QDate(2022, 3, 1)});
    for (qsizetype i = 0; i < casos.size(); ++i) {
        SCOPED_TRACE(casos[i].nombre);
        const qint64 leidos = lecturas(casos[i]);
        EXPECT_LT(leidos, solos[i] * 3 / 2);
    }
}

// The period's persons were users of forty earlier remissions each: what
// each report reads of the stored files, every page counted once (SQLite),
// or of the users' rows (PostgreSQL), stays what the period's own users
// cost. Looked up by person, a period's users lie among every earlier
// remission of the same persons, one or two to a page of the index, and
// the look-ups touch the whole of it.
TEST_P(LecturasDelPeriodo, LasRemisionesAnterioresDeLasPersonasNoSeLeen)
{
    rangos.cargarPredefinido(ModeloRangos::Predefinido::EdadesQuinqueniales);
    const QList<Caso> casos = reportes();
    const bool postgres = db().producto() == Producto::PostgreSQL;
    // A run's reads, after a first run has made its work tables.
    const auto lecturas = [&](const Caso &c) {
        EXPECT_TRUE(c.ejecutar());
        if (!postgres)
            return paginasLeidasEnFrio(db(), [&] { EXPECT_TRUE(c.ejecutar()); });
        const qint64 antes = usuariosLeidos();
        EXPECT_TRUE(c.ejecutar());
        return usuariosLeidos() - antes;
    };
    loLeidoNoCrece(casos, lecturas, [&] { guardarRemisionesAnteriores(QStringLiteral("P"), kDelPeriodo, 40); });
}

// The period's consultations lie among forty times as many of other months
// in the table: what each report reads of the stored files, every page
// counted once, stays what the period's own services cost. Reached through
// the date's index alone, each of them is then read from its own page of
// the table, whose other rows are the other months'.
TEST_P(LecturasDelPeriodo, LosServiciosDeOtrosMesesNoSeLeen)
{
    if (db().producto() == Producto::PostgreSQL)
        GTEST_SKIP() << "las páginas leídas en frío son las de la caché de SQLite";
    rangos.cargarPredefinido(ModeloRangos::Predefinido::EdadesQuinqueniales);
    const QList<Caso> casos = reportes();
    const auto lecturas = [&](const Caso &c) {
        EXPECT_TRUE(c.ejecutar());
        return paginasLeidasEnFrio(db(), [&] { EXPECT_TRUE(c.ejecutar()); });
    };
    const QList<QDate> fechas{QDate(2024, 2, 1), QDate(2024, 6, 1), QDate(2024, 10, 1)};
    intercalarConsultasAnteriores(QStringLiteral("P"), kDelPeriodo, fechas, 0);
    loLeidoNoCrece(casos, lecturas,
                   [&] { intercalarConsultasAnteriores(QStringLiteral("P"), kDelPeriodo, fechas, 40); });
}

// A CIE 9 catalogue over services coded in CIE 10 counts none of them: the
// report reads the period's services and their diagnoses, not the
// providers or the users of the services it drops. What it reads stays the
// same when three thousand providers more are stored.
TEST_P(LecturasDelPeriodo, ServiciosFueraDelCatalogoNoSeBuscanMas)
{
    if (db().producto() == Producto::PostgreSQL)
        GTEST_SKIP() << "PostgreSQL ordena estas uniones según sus estadísticas";
    rangos.cargarPredefinido(ModeloRangos::Predefinido::GrupoEstandar);
    const MiembroCie9 &cie9 = *miembroCie9(74);
    ASSERT_EQ(cie9.catalogo(), QStringLiteral("DiagnosticoCIE9"));
    ASSERT_FALSE(cie9.codigoAnterior);
    const auto lecturas = [&] {
        EXPECT_FALSE(EjecutarReporteCie9(contexto(), cie9));
        const qint64 antes = lecturasDelMotor(db());
        EXPECT_FALSE(EjecutarReporteCie9(contexto(), cie9));
        return lecturasDelMotor(db()) - antes;
    };
    const qint64 solos = lecturas();

    db().ejecutar(QStringLiteral("WITH RECURSIVE N(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM N WHERE n < 3000) "
                                 "INSERT INTO Institucion (Cod_Institucion, Nombre_Institucion, Cod_Municipio, Estado) "
                                 "SELECT ")
                  + db().dialecto().concatenar({QStringLiteral("'0800'"), QStringLiteral("CAST(100000 + N.n AS VARCHAR(10))")})
                  + QStringLiteral(", 'IPS', '05088', 'AC' FROM N"));
    db().dialecto().analizarTabla(db(), QStringLiteral("Institucion"));
    const qint64 leidas = lecturas();
    EXPECT_LT(leidas, solos * 5 / 4) << "antes " << solos;
}

NORVANE_EN_AMBOS_MOTORES(LecturasDelPeriodo);

} // namespace
