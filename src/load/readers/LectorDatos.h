#pragma once

#include "load/checks/TiposRips.h"

#include <QSet>
#include <QString>

namespace norvane {

class AlmacenRegistros;
class LoadContext;
struct EntradaControl;

// Another way of loading the data files of a set than the record path
// alone: the consolidated load's bulk path. Where it applies, the reader
// runs each file's lines through the record path all the same, inside the
// file's transaction, and calls it around them.
class RutaArchivo
{
public:
    virtual ~RutaArchivo() = default;
    // Whether the files of this layout go through it.
    virtual bool aplica(const LoadContext &ctx, Estructura estructura) const = 0;
    // After the file's section and texts, before its first line.
    virtual void iniciar(LoadContext &ctx, TipoArchivo tipo) = 0;
    // After its last line was stored and its quality rows written: in place
    // of the file's totals.
    virtual void terminar(LoadContext &ctx, TipoArchivo tipo) = 0;
    // The file could not be loaded and was rolled back; the reader ends
    // after this (no later file, no closing step).
    virtual void fallar(LoadContext &ctx, const QString &archivo) = 0;
};

// What a reading of a set leaves for run control besides the stored rows,
// the rejections, the counters and the logs.
struct ResumenLectura
{
    // The operator cancelled: the file in hand was finished, the later ones
    // not opened, and the set's closing steps did not run.
    bool cancelado = false;
    // A file of the bulk path could not be loaded: the reader ended there.
    bool fallaRutaArchivo = false;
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
//   Proceso: " and why to the step log, once in the run: in the passes of the invoices, the
//   users (and in the administrator layout the consultations and
//   emergencies) it ends its pass, in the last pass it skips its entry;
// - a file whose duplicate control looks beyond its own remission waits,
//   before its transaction opens, for its table's turn among the
//   workstations (TurnoArchivo.h), held until the file has committed or
//   rolled back;
// - the operator's cancel is seen before every line and at every entry: the
//   file in hand is closed and totalled, no later file is opened;
// - after a provider set that was not cancelled, repeated grouped
//   descriptions are collapsed.
//
// The layout is the provider one when ctx.RipsIPS is set, else the
// administrator one. ctx.ResultadoCargue starts at "OK" (provider layout)
// and becomes "RE" after a file with rejections. Interface events are let
// run after every line (MonitorProceso::cederInterfaz).
//
// With `ruta` (when it applies to the layout): each file is framed by its
// lines instead of the totals, a file that cannot be stored or read to its
// end is rolled back and ends the reader instead of stopping the run, and
// the error lines carry the load's reader tag.
//
// With `enHilos` the lines are read and decoded ahead on a thread of their
// own (LecturaAdelantada); without it everything runs on the caller's
// thread. The results are the same.
ResumenLectura LeerArchivosDescipcionRips(LoadContext &ctx, AlmacenRegistros &almacen, const QString &carpeta,
                                          RutaArchivo *ruta = nullptr, bool enHilos = true);

// The remission key of the lines of a control-file entry: the entry's code
// followed by the number in its data file's name (AF000123.txt: 000123).
QString claveArchivo(const EntradaControl &e);

// The four post-invoice deletes of remission `clave` (rows of 2011 or
// later of medicines and other services of its invoices, of procedures
// and consultations); each failure is logged and the next runs. Nothing
// for an empty key.
void BorradosPostFactura(LoadContext &ctx, const QString &clave);

} // namespace norvane
