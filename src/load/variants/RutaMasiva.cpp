/*
 * Decides whether a set takes the bulk path and writes the log lines that frame each of its files.
 * The class keeps no state: counts come from the monitor, and the outcome goes into the
 * LoadContext. terminar depends on the counters holding one file's records only, which is why it
 * resets them at its end.
 */
#include "load/variants/RutaMasiva.h"

#include "common/MonitorProceso.h"
#include "load/checks/LoadContext.h"

namespace norvane {

namespace {

const QString kPrefijo = QStringLiteral("     Cargue Rips Masivo: ");

} // namespace

bool RutaMasiva::aplica(const LoadContext &ctx, Estructura estructura) const
{
    // The variant alone is not enough: the run's parameters must also agree, and sets of another
    // structure are refused.
    return estructura == Estructura::IPS && ctx.variante.rutaMasiva && ctx.parametros.CargueRipsConsolidado &&
           ctx.TipoRipsCargue() == QLatin1String("G") && ctx.TipoCargue() == 4;
}

void RutaMasiva::iniciar(LoadContext &ctx, TipoArchivo tipo)
{
    const QString xx = codigoTipo(tipo);
    ctx.monitor.lineaProceso(kPrefijo + QStringLiteral("Iniciando Carga Total ") + xx);
    ctx.monitor.lineaProceso(kPrefijo + QStringLiteral("Procesamiento de Datos ") + xx);
}

void RutaMasiva::terminar(LoadContext &ctx, TipoArchivo tipo)
{
    MonitorProceso &m = ctx.monitor;
    // Read before the counters are reset below, since it also decides the result.
    const qint64 rechazados = m.contador(MonitorProceso::Rechazados);
    m.lineaProceso(QStringLiteral("          Registros Insertados                           :") +
                   QString::number(m.contador(MonitorProceso::Insertados)));
    m.lineaProceso(QStringLiteral("          Registros Repetidos                            :") +
                   QString::number(m.contador(MonitorProceso::Repetidos)));
    m.lineaProceso(QStringLiteral("          Registros Rechazados Cargue                    :") +
                   QString::number(rechazados));
    m.lineaProceso(kPrefijo + QStringLiteral("Finalizado Procesamiento ") +
                   (tipo == TipoArchivo::US ? QStringLiteral("Usuarios") : codigoTipo(tipo)));
    // Only ever set here, not cleared: after a file with 2 rejections, one with 0 leaves the "RE"
    // standing.
    if (rechazados != 0)
        ctx.ResultadoCargue = QStringLiteral("RE");
    // Each file's counts are its own.
    m.reiniciarContadores();
}

void RutaMasiva::fallar(LoadContext &ctx, const QString &archivo)
{
    // Only logs: the counters and ResultadoCargue stay as they were.
    ctx.monitor.lineaPaso(QStringLiteral("      Error En Proceso: Error en Cargue Masivo del Archivo (") + archivo +
                          QStringLiteral(") "));
}

} // namespace norvane
