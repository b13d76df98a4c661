#pragma once

#include <QSet>
#include <QString>

namespace norvane {

class AlmacenRegistros;
class LoadContext;

// What a reading of a set leaves for run control besides the stored rows,
// the rejections, the counters and the logs.
struct ResumenLectura
{
    // The operator cancelled: the file in hand was finished, the later ones
    // not opened, and the set's closing steps did not run.
    bool cancelado = false;
    // Remissions under which the run stored rows (kept for a load whose
    // rows are purged at its end).
    QSet<QString> remisiones;
};

// The readers of a set (LeerArchivosDescipcionRipsIPS and
// LeerArchivosDescipcionRipsEAS): the data files that ctx.MatrizControl
// lists, found in `carpeta` (the control file's folder) without regard to
// letter case, read in the passes of the layout's table (TablaLectura.h),
// every line through its record check and into the store:
//
// - each file: its section of a mass run's report, its two window texts,
//   the lines (counted in "Registros Leídos"), then, in the provider layout,
//   the post-invoice deletes (invoice files), the quality statistics
//   (RegistraStatErr) and in both layouts the file's totals
//   (TotalizaRegistros);
// - the remission key of every line is the control file's code followed by
//   the number in the data file's name (AF000123.txt: 000123), or the code
//   followed by ctx.RemisionCorreccion in a provider set whose reception is
//   a correction;
// - a missing file (or one that cannot be read) writes "      Error En
//   Proceso: " and why to the step log: in the passes of the invoices, the
//   users (and in the administrator layout the consultations and
//   emergencies) it ends its pass, in the last pass it skips its entry;
// - the operator's cancel is seen before every line and at every entry: the
//   file in hand is closed and totalled, no later file is opened;
// - after a provider set that was not cancelled, repeated grouped
//   descriptions are collapsed.
//
// The layout is the provider one when ctx.RipsIPS is set, else the
// administrator one. ctx.ResultadoCargue starts at "OK" (provider layout)
// and becomes "RE" after a file with rejections. Interface events are let
// run after every line (MonitorProceso::cederInterfaz).
ResumenLectura LeerArchivosDescipcionRips(LoadContext &ctx, AlmacenRegistros &almacen, const QString &carpeta);

// The four post-invoice deletes of remission `clave` (rows of 2011 or
// later of medicines and other services of its invoices, of procedures
// and consultations); each failure is logged and the next runs. Nothing
// for an empty key.
void BorradosPostFactura(LoadContext &ctx, const QString &clave);

} // namespace norvane
