// The field checks of consultation lines alone: tokenizer, frame and
// validators, with the code tables in memory and the cross-checks against
// stored rows answered without a database. Run:
//   build/bench/load/bench_chequeo_consultas
// The counter "lineas/s" is the figure to watch (one core).

#include "common/MonitorProceso.h"
#include "load/checks/ChequeoRegistro.h"
#include "load/checks/Chequeos.h"
#include "load/checks/LoadContext.h"

#include <benchmark/benchmark.h>

#include <QStringList>

using namespace norvane;

namespace {

// Every invoice and person is stored; no invoice belongs to someone else.
class AlmacenSiempre : public ConsultasAlmacen
{
public:
    std::optional<PersonaAlmacenada> persona(QStringView, QStringView, QStringView) override
    {
        // One fixed person answers for each document number, so the lines meet the same stored
        // data and differ only in their own text.
        return PersonaAlmacenada{35, 1, QStringLiteral("F")};
    }
    bool facturaAlmacenada(QStringView, QStringView, QStringView) override { return true; }
    // The start date comes before the March 2008 dates that lineas writes, so the consultations
    // fall after their invoice begins.
    InicioFactura inicioFactura(QStringView, QStringView) override { return {true, QDate(2008, 1, 1)}; }
    std::optional<DocumentoAsociado> facturaAsociada(int, QStringView, QStringView, QStringView, QStringView,
                                                     const QDate &) override
    {
        return std::nullopt;
    }
};

// Must cover each code lineas can write: a code added there and not here could turn lines into
// rejected ones, and the run would end as an error.
void llenar(TablasCodigo &t)
{
    for (const char *c : {"CC", "TI", "CE", "RC", "PA", "AS", "MS", "NI"})
        t.tipoDocs.Add(QString::fromLatin1(c));
    // Codes are stored without padding, 1 to 15, while the lines carry two digits, 01 to 15. The
    // same holds for tipoConsulta below.
    for (int i = 1; i <= 15; ++i)
        t.causaExterna.Add(QString::number(i));
    for (int i = 1; i <= 10; ++i)
        t.tipoConsulta.Add(QString::number(i));
    // Code tables of realistic size.
    for (int i = 0; i < 12000; ++i)
        t.cups.agregar(QString::number(890000 + i).rightJustified(6, u'0'), QStringLiteral("00"));
    LimitesDiagnostico libre;
    for (char a = 'A'; a <= 'Z'; ++a)
        for (int i = 0; i < 500; ++i)
            t.cie10.agregar(QChar(QLatin1Char(a)) + QString::number(i).rightJustified(3, u'0'), libre);
}

QStringList lineas(int n)
{
    QStringList l;
    l.reserve(n);
    for (int i = 0; i < n; ++i) {
        l << QStringLiteral("F%1,050010000101,CC,%2,%3/03/2008,AUT%4,%5,%6,%7,J%8,K%9,,,1,%10,0,%10")
                 .arg(i % 5000, 6, 10, QLatin1Char('0'))
                 .arg(1000000000 + i)
                 .arg(1 + i % 28, 2, 10, QLatin1Char('0'))
                 .arg(i % 100000)
                 .arg(890000 + i % 12000)
                 .arg(1 + i % 10, 2, 10, QLatin1Char('0'))
                 .arg(1 + i % 15, 2, 10, QLatin1Char('0'))
                 .arg(i % 500, 3, 10, QLatin1Char('0'))
                 .arg((i + 7) % 500, 3, 10, QLatin1Char('0'))
                 .arg(10000 + i % 90000);
    }
    return l;
}

void BM_ChequeoConsultas(benchmark::State &state)
{
    const int n = int(state.range(0));
    // Built before the timed loop, so the cost of composing the text stays out of the figure.
    const QStringList datos = lineas(n);
    MonitorSinVentanas monitor;
    ParametrosCarga p;
    p.FechaSistema = QDate(2008, 6, 15);
    p.MunicipioUso = QStringLiteral("05001");
    LoadContext ctx(LoadVariant::General(), p, nullptr, monitor);
    // The context gets a null pointer above in place of a database, so this store must be set
    // before the first CheckRips.
    ctx.usarAlmacen(std::make_unique<AlmacenSiempre>());
    llenar(ctx.codigos);
    // The provider code and the number 000123 also appear in remision and in the lines; change
    // them together.
    ctx.MatrizControl << EntradaControl{QStringLiteral("050010000101"), QStringLiteral("AC"),
                                       QStringLiteral("AC000123.txt"), QStringLiteral("1"), QStringLiteral("31/05/2008")};
    ctx.matrizCodIps.cargar(QStringLiteral("050010000101"), QStringLiteral("050010000101"));
    const QString remision = QStringLiteral("050010000101000123");
    ResultadoRegistro r;
    qint64 aceptados = 0;
    for (auto _ : state) {
        for (int i = 0; i < n; ++i) {
            CheckRips(ctx, kCheckRipsAC, datos.at(i), i + 1, remision, r);
            aceptados += r.aceptado;
        }
    }
    // With a million lines and three iterations, 3,000,000 acceptances are expected. One rejection
    // marks the run as failed, because its speed would no longer be that of fully accepted lines.
    if (aceptados != qint64(n) * state.iterations())
        state.SkipWithError("hay líneas rechazadas");
    state.counters["lineas/s"] = benchmark::Counter(double(n) * state.iterations(), benchmark::Counter::kIsRate);
}

} // namespace

// The argument reaches the function as state.range(0); the fixed count keeps the library from
// choosing its own number of iterations.
BENCHMARK(BM_ChequeoConsultas)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(3);

BENCHMARK_MAIN();
