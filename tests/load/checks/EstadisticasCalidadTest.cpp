// The close of a data file: Rips_Calidad rows, the file's results and the
// totals of the process window.

#include "BaseDePrueba.h"
#include "common/MonitorProceso.h"
#include "db/SqlQuery.h"
#include "load/checks/Calidad.h"
#include "load/checks/EstadisticasCalidad.h"
#include "load/checks/LoadContext.h"

#include <gtest/gtest.h>

#include <QSet>

using namespace norvane;
using namespace norvane::prueba;

namespace {

// The 12-digit institution code 050010000101 followed by the six digits 000123, the same two parts
// that remision() stores in Cod_Ips and Cod_Remision. The tests derive the other keys from it: K
// plus "V" for a pre-validated set, K plus ".txt" for a key still carrying its extension.
const QString K = QStringLiteral("050010000101000123");

// Fixture that plays the end of a file load. contexto() builds the load, remision() registers the
// set in the database, archivoLeido() leaves the counters as a finished read would, and
// filasCalidad() and resultado() read back what RegistraStatErr stored. The monitor belongs to the
// fixture, so the contexts built within one test share its counters and its log text.
class Estadisticas : public PruebaBD
{
protected:
    // The RIPS type follows from the load type: 3 and above give "C", 0 gives "V", the rest "G".
    // Type 0 also takes the SoloValidar variant, so the two settings never disagree.
    std::unique_ptr<LoadContext> contexto(int tipoCargue)
    {
        ParametrosCarga p;
        p.TipoCargue = tipoCargue;
        p.TipoRipsCargue = tipoCargue >= 3 ? QStringLiteral("C") : tipoCargue == 0 ? QStringLiteral("V") : QStringLiteral("G");
        auto c = std::make_unique<LoadContext>(tipoCargue == 0 ? LoadVariant::SoloValidar() : LoadVariant::General(), p,
                                               &db(), monitor);
        c->CodInstitucion = QStringLiteral("050010000101");
        return c;
    }
    // Registers a set in both tables with one AC file. The result columns are left out of the
    // INSERT, so they stay null until a close fills them; resultado() relies on that to report
    // "sin resultado".
    void remision(const QString &clave)
    {
        db().ejecutar(QStringLiteral("INSERT INTO Rips_Remision (Remision, Cod_Remision, Cod_Ips) VALUES (?, ?, ?)"),
                      {clave, QStringLiteral("000123"), QStringLiteral("050010000101")});
        db().ejecutar(QStringLiteral("INSERT INTO Rips_Remision_Archivos (Remision, Cod_Tabla) VALUES (?, 'AC')"), {clave});
    }
    // 200 read, 180 inserted, 17 repeated, 3 rejected; Valor_Consulta (28)
    // with 3 invalid and 2 empty values.
    void archivoLeido(LoadContext &c)
    {
        // The counters add up: 180 + 17 + 3 = 200. Repeated records are not rejected, which is why
        // the good ones come to 197 further down.
        monitor.fijarContador(MonitorProceso::Leidos, 200);
        monitor.fijarContador(MonitorProceso::Insertados, 180);
        monitor.fijarContador(MonitorProceso::Repetidos, 17);
        monitor.fijarContador(MonitorProceso::Rechazados, 3);
        c.calidad.reiniciar();
        // The 15 is a zero-based index into variablesArchivo(AC), whose entry 15 is variable 28.
        // With 3 invalid and 2 empty values, 200 records leave 195 valid.
        for (int i = 0; i < 3; ++i)
            c.calidad.cuentaErroresNVal(TipoArchivo::AC, 15);
        for (int i = 0; i < 2; ++i)
            c.calidad.cuentaErroresNul(TipoArchivo::AC, 15);
    }
    // One comma-joined string per row, in the column order of the SELECT, so that a whole row can
    // be compared at once.
    QStringList filasCalidad()
    {
        SqlQuery q(db(), QStringLiteral("SELECT Remision_Calidad, Cod_IPS, Cod_Tabla, Cod_Variable, Total_Validos, "
                                        "Total_Invalidos, Total_Vacios FROM Rips_Calidad"));
        q.exec();
        QStringList l;
        while (q.next()) {
            QStringList f;
            for (int i = 0; i < 7; ++i)
                f << q.value(i).toString();
            l << f.join(u',');
        }
        return l;
    }
    QString resultado(const QString &clave)
    {
        SqlQuery q(db(), QStringLiteral("SELECT Registros_Buenos, Registros_Rechazados, Calidad FROM "
                                        "Rips_Remision_Archivos WHERE Remision = ?"));
        q.bind(clave).exec();
        if (!q.next())
            return QStringLiteral("sin fila");
        if (q.value(0).isNull())
            return QStringLiteral("sin resultado");
        return QStringLiteral("%1,%2,%3").arg(q.value(0).toInt()).arg(q.value(1).toInt()).arg(q.value(2).toDouble());
    }

    MonitorSinVentanas monitor;
};

// Checks which key receives the quality rows, which receives the results, and how RegistraStatErr
// rewrites the key it is given by reference. The two destinations are separate: a general load
// with plain K gets its rows but no results.
TEST_P(Estadisticas, FilasYResultadosSegunLaRemision)
{
    struct Caso
    {
        const char *nombre;
        int tipoCargue;
        QStringList registradas;
        QString claveFilas;     // "" when no quality rows
        QString resultadoEn;    // the row that gets the results, "" none
        QString claveDespues;
    };
    const QString KV = K + u'V';
    // When both K and KV are registered, the "V" key wins and K stays without results. An
    // unregistered set still loses the ".txt" from its key although nothing is stored, while a
    // validation-only load leaves the key untouched, extension included.
    const QList<Caso> casos = {
        {"contratado con K", 3, {K}, K, K, K},
        {"pre-validada", 1, {K, KV}, KV, KV, KV},
        {"contratado pre-validada", 4, {KV}, KV, KV, KV},
        {"general con K", 1, {K}, K, QString(), K},
        {"no registrada", 1, {}, QString(), QString(), K},
        {"solo validar", 0, {K, KV}, QString(), QString(), K + QStringLiteral(".txt")},
    };
    for (const Caso &c : casos) {
        // The cases share one database, so the three tables are emptied first; rows left by an
        // earlier case would change both the row count and the choice of key.
        db().ejecutar(QStringLiteral("DELETE FROM Rips_Calidad"));
        db().ejecutar(QStringLiteral("DELETE FROM Rips_Remision"));
        db().ejecutar(QStringLiteral("DELETE FROM Rips_Remision_Archivos"));
        for (const QString &r : c.registradas)
            remision(r);
        auto ctx = contexto(c.tipoCargue);
        archivoLeido(*ctx);
        QString clave = K + QStringLiteral(".txt");
        RegistraStatErr(*ctx, TipoArchivo::AC, clave, 200);
        EXPECT_EQ(clave, c.claveDespues) << c.nombre;
        const QStringList filas = filasCalidad();
        if (c.claveFilas.isEmpty()) {
            EXPECT_TRUE(filas.isEmpty()) << c.nombre;
        } else {
            // One row per variable of the AC list, 18 in all, including those without errors, such
            // as 1 and 29 with 200 valid values. It is an ASSERT because first() needs a non-empty
            // list.
            ASSERT_EQ(filas.size(), 18) << c.nombre;
            EXPECT_EQ(filas.first(), c.claveFilas + QStringLiteral(",050010000101,AC,1,200,0,0")) << c.nombre;
            EXPECT_TRUE(filas.contains(c.claveFilas + QStringLiteral(",050010000101,AC,28,195,3,2"))) << c.nombre;
            EXPECT_TRUE(filas.contains(c.claveFilas + QStringLiteral(",050010000101,AC,29,200,0,0"))) << c.nombre;
        }
        // 200 read less 3 rejected gives 197 good, and 197 / 200 = 0.985. Each registered set is
        // looked at, so a result written to the wrong one of K and KV fails too.
        for (const QString &r : c.registradas)
            EXPECT_EQ(resultado(r), r == c.resultadoEn ? QStringLiteral("197,3,0.985") : QStringLiteral("sin resultado"))
                << c.nombre << " " << r.toStdString();
    }
}

// The first round leaves 18 rows. The second starts with a new context and its first close
// replaces them; its second close, on that same context, adds 18 more, hence 36. Had the reload
// not replaced anything there would be 54, and had the last close replaced them again, 18.
TEST_P(Estadisticas, RecargarReemplazaLasFilas)
{
    remision(K);
    for (int vez = 0; vez < 2; ++vez) {
        auto ctx = contexto(3);
        archivoLeido(*ctx);
        QString clave = K;
        RegistraStatErr(*ctx, TipoArchivo::AC, clave, 200);
        // A second AC file of the same set keeps the first one's rows.
        if (vez == 1)
            RegistraStatErr(*ctx, TipoArchivo::AC, clave, 200);
    }
    EXPECT_EQ(filasCalidad().size(), 36);
}

// With zero records read there is nothing to divide by: the counts are stored as 0 and Calidad
// stays null. The separate query is needed because resultado() shows that null as 0. The empty
// step log shows that no error was reported on the way.
TEST_P(Estadisticas, SinRegistrosLeidosNoHayProporcion)
{
    remision(K);
    auto ctx = contexto(3);
    QString clave = K;
    RegistraStatErr(*ctx, TipoArchivo::AC, clave, 0);
    EXPECT_EQ(resultado(K), QStringLiteral("0,0,0"));
    SqlQuery q(db(), QStringLiteral("SELECT Calidad FROM Rips_Remision_Archivos"));
    q.exec();
    ASSERT_TRUE(q.next());
    EXPECT_TRUE(q.value(0).isNull());
    EXPECT_TRUE(monitor.textoPasos().isEmpty()) << monitor.textoPasos().toStdString();
}

NORVANE_EN_AMBOS_MOTORES(Estadisticas);

// The totals need no database, hence the null pointer. The step line gives the share of
// rejections, 3 / 200 = 1,50% with a decimal comma, and any rejection sets ResultadoCargue to
// "RE".
TEST(TotalizaRegistros, TotalesYVeredicto)
{
    MonitorSinVentanas m;
    ParametrosCarga p;
    LoadContext ctx(LoadVariant::General(), p, nullptr, m);
    m.fijarContador(MonitorProceso::Leidos, 200);
    m.fijarContador(MonitorProceso::Insertados, 180);
    m.fijarContador(MonitorProceso::Repetidos, 17);
    m.fijarContador(MonitorProceso::Rechazados, 3);
    TotalizaRegistros(ctx);
    EXPECT_EQ(m.textoProceso(), QStringLiteral("\n          Registros Leídos                           :200"
                                               "\n          Registros Insertados                      :180"
                                               "\n          Registros Repetidos                       :17"
                                               "\n          Registros Rechazados Cargue      :3"));
    EXPECT_EQ(m.textoPasos(), QStringLiteral("\n      NO OK. (1,50%)"));
    EXPECT_EQ(ctx.ResultadoCargue, QStringLiteral("RE"));
    // The totals are consumed: all four counters return to 0, so the next file starts its own
    // count.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(m.contador(MonitorProceso::Contador(i)), 0);
    // A later file without rejections: OK, and the set stays rejected.
    TotalizaRegistros(ctx);
    // All counters are now 0, so this also covers a file with no records, which gives 100% rather
    // than a division by zero. The step log accumulates, hence endsWith.
    EXPECT_TRUE(m.textoPasos().endsWith(QLatin1String("\n      OK. (100%)")));
    EXPECT_EQ(ctx.ResultadoCargue, QStringLiteral("RE"));

    MonitorSinVentanas v;
    p.TipoCargue = 0;
    LoadContext validar(LoadVariant::SoloValidar(), p, nullptr, v);
    // Validation uses other labels and has no line for repeated records. One error in four gives
    // 25,00%.
    v.fijarContador(MonitorProceso::Leidos, 4);
    v.fijarContador(MonitorProceso::Insertados, 3);
    v.fijarContador(MonitorProceso::Rechazados, 1);
    TotalizaRegistros(validar);
    EXPECT_EQ(v.textoProceso(), QStringLiteral("\n          Registros Validados                        :4"
                                               "\n          Registros Correctos                        :3"
                                               "\n          Registros Errados                           :1"));
    EXPECT_EQ(v.textoPasos(), QStringLiteral("\n      NO OK. (25,00%)"));
}

// The lists map a field's place in the record to its quality variable, so their order matters and
// is not numeric: AC ends in 30, 29. A file without variables, such as CT, gives an empty list.
TEST(VariablesCalidad, ListasPorArchivo)
{
    EXPECT_EQ(variablesArchivo(TipoArchivo::AC),
              (QList<int>{1, 16, 17, 2, 3, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 30, 29}));
    EXPECT_EQ(variablesArchivo(TipoArchivo::AP).value(8), 78);
    EXPECT_EQ(variablesArchivo(TipoArchivo::AD), (QList<int>{1, 16, 17, 77, 49, 31, 29}));
    EXPECT_TRUE(variablesArchivo(TipoArchivo::CT).isEmpty());
    // Within one file no two fields share a variable.
    for (int t = 1; t < kNumTiposArchivo; ++t) {
        // Errors are counted by variable, so two fields sharing one would have their figures added
        // together.
        const QList<int> l = variablesArchivo(TipoArchivo(t));
        EXPECT_EQ(QSet<int>(l.begin(), l.end()).size(), l.size()) << t;
    }
    ContadoresCalidad c;
    // Lower case "ac" is not recognised: index 5 of AC is variable 18, and its empty count stays
    // 0. The next call passes 18 as an index, one past the last entry (17), and must not be taken
    // for variable 18 either. The upper-case call at index 5 does count.
    c.cuentaErroresNul(u"ac", 5);
    c.cuentaErroresNul(u"AC", 18); // the consolidated remission: no variable
    c.cuentaErroresNVal(u"AC", 5);
    EXPECT_EQ(c.nulos(18), 0);
    EXPECT_EQ(c.invalidos(18), 1);
}

} // namespace
