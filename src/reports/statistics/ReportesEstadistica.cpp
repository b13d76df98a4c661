/*
 * Runs the statistics report picked in the window's list. EjecutarEstadistica turns the list
 * position into a kind; the balance and consolidated kinds first rebuild their work table through
 * construir, while the other two go straight to cargarYMostrar. That step loads the templates
 * given by cargasEstadistica into the viewer's slots, under one formula, and then shows the
 * viewer. Criteria, titles and callbacks travel in the ContextoEstadistica that the caller fills
 * beforehand.
 */
#include "reports/statistics/ReportesEstadistica.h"

#include "common/LocaleColombia.h"
#include "db/DbError.h"
#include "reporting/ControlReportes.h"
#include "reports/statistics/TablasBalance.h"

namespace norvane::estadistica {

namespace {

const QString kImprimiendo = QStringLiteral("Imprimiendo Reportes...");

QString plantilla(const char *nombre)
{
    return QStringLiteral("Reportes\\") + QString::fromLatin1(nombre) + QStringLiteral(".rpt");
}

void informar(ContextoEstadistica &ctx, const QString &texto)
{
    // The callbacks may be left unset; calling an empty std::function would throw.
    if (ctx.estado)
        ctx.estado(texto);
}

bool cargarYMostrar(ContextoEstadistica &ctx, TipoEstadistica tipo)
{
    // One formula serves every template of the kind, so the balance's four reports filter on the
    // same criteria and period.
    const QString formula = FormulaEstadistica(tipo, ctx.criterios);
    informar(ctx, kImprimiendo);
    for (const CargaEstadistica &c : cargasEstadistica(tipo)) {
        reporte::CargarReporteEnVisor(ctx.control, c.ranura, formula, c.plantilla, c.titulo, ctx.TituloEntidad, QString(),
                                      ctx.TextoFechaInicial, ctx.TextoFechaFinal, QString(), QString());
        // Slots count from 1 and buttons from 0: slot 2, "Usuario", names button 1. An empty
        // caption is skipped so that the button is not blanked.
        if (!c.boton.isEmpty())
            ctx.control.setTextoBoton(c.ranura - 1, c.boton);
    }
    if (ctx.mostrarVisor)
        ctx.mostrarVisor(ctx.control);
    return true;
}

// The builders' one error policy: the failure is shown and no report opens.
bool construir(ContextoEstadistica &ctx, void (*procesa)(const Database &, const QDate &, const QDate &))
{
    // Just DbError is handled here; another exception passes on to the caller.
    try {
        procesa(ctx.db, ctx.criterios.inicio, ctx.criterios.fin);
        return true;
    } catch (const DbError &e) {
        if (ctx.advertir)
            ctx.advertir(e.mensaje());
        return false;
    }
}

} // namespace

QList<CargaEstadistica> cargasEstadistica(TipoEstadistica tipo)
{
    switch (tipo) {
    case TipoEstadistica::Calidad:
        return {{1, plantilla("StatImport"), QStringLiteral("Estadísticos de Calidad de la Información Contenida en RIPS"), {}}};
    case TipoEstadistica::Concordancia:
        return {{1, plantilla("PreValida"), QStringLiteral("Concordancia en Archivos Recepcionados de RIPS"), {}}};
    // The one kind with several templates. Its slots are numbered without gaps from 1, and each
    // has its own caption so the reader can tell the four buttons apart.
    case TipoEstadistica::Balance:
        return {{1, plantilla("balanceripsregional"), QStringLiteral("Balance Por Tipo de Regional de RIPS Procesados"),
                 QStringLiteral("Consolidado")},
                {2, plantilla("balanceripsregionalusuario"), QStringLiteral("Balance por Usuario de RIPS Procesados"),
                 QStringLiteral("Usuario")},
                {3, plantilla("balancerips"), QStringLiteral("Balance General de RIPS Procesados"), QStringLiteral("General")},
                {4, plantilla("balanceripsFacturas"), QStringLiteral("Balance de Facturas Recepcionadas por Mes"),
                 QStringLiteral("Facturas")}};
    case TipoEstadistica::Consolidado:
        return {{1, plantilla("BalanceRipsConsolidado"),
                 QStringLiteral("Balance Consolidado de Rips de Instituciones Procesadas"), {}}};
    case TipoEstadistica::Ninguno:
        break;
    }
    return {};
}

bool RptBalanceCalidad(ContextoEstadistica &ctx)
{
    return cargarYMostrar(ctx, TipoEstadistica::Calidad);
}

bool RptConcordancia(ContextoEstadistica &ctx)
{
    return cargarYMostrar(ctx, TipoEstadistica::Concordancia);
}

bool RptBalanceImportacion(ContextoEstadistica &ctx)
{
    // The && matters: when the build fails, nothing is loaded, so no report opens on a work table
    // that was not rebuilt for this period.
    return construir(ctx, &ProcesaBalance) && cargarYMostrar(ctx, TipoEstadistica::Balance);
}

bool RptConsolidadoImportacion(ContextoEstadistica &ctx)
{
    return construir(ctx, &ProcesaConsolidado) && cargarYMostrar(ctx, TipoEstadistica::Consolidado);
}

bool EjecutarEstadistica(ContextoEstadistica &ctx, int indice)
{
    // The enum has int beneath it, so converting an unknown position is well defined; it matches
    // no case and ends in the false below.
    switch (TipoEstadistica(indice)) {
    case TipoEstadistica::Calidad:
        return RptBalanceCalidad(ctx);
    case TipoEstadistica::Concordancia:
        return RptConcordancia(ctx);
    case TipoEstadistica::Balance:
        return RptBalanceImportacion(ctx);
    case TipoEstadistica::Consolidado:
        return RptConsolidadoImportacion(ctx);
    case TipoEstadistica::Ninguno:
        break;
    }
    return false;
}

// The order must follow TipoEstadistica, because EjecutarEstadistica takes the position in this
// list as the kind.
QStringList tiposEstadistica()
{
    return {QString(), QStringLiteral("0301001-Estadístico de Calidad de RIPS"),
            QStringLiteral("0301002-Prevalidación Concordancia de Archivos RIPS"),
            QStringLiteral("0301003-Balance de RIPS Procesados"), QStringLiteral("0301004-Consolidado de RIPS Procesados")};
}

QString textoFecha(const QDate &d)
{
    // "de" is quoted because an unquoted d would be read as the day.
    return localeCO().toString(d, QStringLiteral("dd 'de' MMMM 'de' yyyy"));
}

} // namespace norvane::estadistica
