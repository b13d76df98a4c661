#pragma once

#include "load/checks/TiposRips.h"

#include <QList>
#include <QString>

namespace norvane {

class LoadContext;

// One rejection of a line of a data file.
struct Rechazo
{
    TipoArchivo tipo = TipoArchivo::CT;
    Estructura estructura = Estructura::IPS;
    qint64 numLinea = 0;   // NumRegistro
    QString mensaje;       // strError, as the system words it
    QString registro;      // RegistroActual, the line as read
};

// Where the rejections of a run go. Every failure becomes one call:
// - rechazar: a data line (AdicionaGrillaRechazos<XX>): the record checks
//   once per message, the duplicate control ("Registro Ya Reportado") and
//   the writers whose insert failed;
// - rechazarControl: a control-file line (AdicionaGrillaRech);
// - iniciarArchivo: before the lines of each data file (the section header
//   of a mass run's report).
// Implementations: RechazosIndividual (result grids and Rpt_Rechazos, a run
// of one control file), RechazosReporteErr (the .Err report of a mass run).
// Run control picks one per control file from the variant's
// DestinoRechazos and the mass flag. The callers do all the counting in the
// process window; a sink changes no counter, except rechazarControl in a
// run of one control file (one count per control-file line).
class SumideroRechazos
{
public:
    virtual ~SumideroRechazos() = default;

    virtual void rechazar(LoadContext &ctx, const Rechazo &r) = 0;
    // Several data lines' rejections at once, in their order.
    virtual void rechazarVarios(LoadContext &ctx, const QList<Rechazo> &l)
    {
        for (const Rechazo &r : l)
            rechazar(ctx, r);
    }
    // Returns the message as it was shown (a run of one control file drops
    // a database driver's prefix up to "Server]").
    virtual QString rechazarControl(LoadContext &ctx, qint64 numLinea, const QString &mensaje,
                                    const QString &registro) = 0;
    virtual void iniciarArchivo(LoadContext &ctx, TipoArchivo tipo)
    {
        Q_UNUSED(ctx);
        Q_UNUSED(tipo);
    }
};

} // namespace norvane
