#pragma once

#include <QDateTime>
#include <QString>
#include <functional>
#include <memory>

namespace norvane {

class AlmacenRegistros;
class BloqueoCargue;
class GrillaRechazos;
class GrillasRechazos;
class LoadContext;
class RutaArchivo;

// The messages of the control-file checks.
extern const QString kMsgCodigoRequerido;    // "Código de Institución Debe ser Relacionado"
extern const QString kMsgCodigoLongitud;     // "Código Institución Excede Longitud Máxima"
extern const QString kMsgFechaRequerida;     // "Fecha Remisión es Requerida" (validate-only)
extern const QString kMsgFechaFormato;       // "Formato de Fecha No Válido"
extern const QString kMsgFechaLongitud;      // "Fecha Remisión Excede Longitud Máxima"
extern const QString kMsgFechaFutura;        // "Fecha De Remisión mayor a la Fecha Actual"
extern const QString kMsgArchivoLongitud;    // "Código Archivo Excede Longitud Máxima"
extern const QString kMsgArchivoRequerido;   // "Código Archivo es Requerido"
extern const QString kMsgArchivoNoReconocido; // "Código del Archivo No Reconocido"
extern const QString kMsgTotalRequerido;     // "Total de Registros Debe ser Relacionado"
extern const QString kMsgTotalLongitud;      // "Total de Registros Excede Longitud Máxima"
extern const QString kMsgTotalNumerico;      // "Campo 'Total de Registros' Debe ser Numérico"
extern const QString kMsgControlVacio;       // "Archivo de control vacío"

// Why a line of a control file is no control entry, or the empty text when it
// is one: a line cut at the reader's length limit (kMsgLineaDemasiadoLarga),
// one of fewer than four fields ("Línea con <n> campos: una línea de control
// tiene cuatro (...)"), or one whose data file code names no RIPS file (the
// code's own message: too long, empty, not letters and digits or of no RIPS
// file type). Such a line is a damaged or foreign line: it names no data
// file and tells nothing of the submission.
QString rechazoLineaControl(QStringView linea, bool cortada);

// What run control gives the control-file reader besides the run context.
struct EntornoControl
{
    AlmacenRegistros &almacen;
    // The load number keying the run's Rips_MatArchivos rows.
    qint64 SesionCargue = 0;
    // The control-file rejection grid of a run of one control file (nullptr
    // in mass runs).
    GrillaRechazos *control = nullptr;
    // The data files' result grids of a run of one control file (nullptr
    // in mass runs), laid out for the set's layout as its lines are read.
    GrillasRechazos *grillas = nullptr;
    // The bulk path of the data files, when the load has one.
    RutaArchivo *ruta = nullptr;
    // The data files' lines are read ahead on threads of their own
    // (LeerArchivosDescipcionRips).
    bool enHilos = true;
    // Called once before anything of the set is written, with its
    // remissions' locks held (so after another load of them has ended), or
    // when the set loads nothing; not when the operator cancelled while
    // waiting for them: the run's rejection listing starts afresh there.
    std::function<void()> nuevoListado;
    // Receives the locks of the set's remissions when the reading ends, so
    // that the run's last writes stay under them; null: given back then.
    std::unique_ptr<BloqueoCargue> *bloqueo = nullptr;
};

// What a control file left for the load window.
struct ResultadoControl
{
    // The pane of the per-file results is shown (the file was read, and
    // neither the remission check nor the control-file checks refused it).
    bool panelArchivos = false;
    // The gate was open, a layout recognised, and the layout's reader ran.
    bool cargado = false;
    // The operator cancelled while the control file or its set was read.
    bool cancelado = false;
};

// LeerArchivoRips: reads one control file and loads its submission.
//
// Every non-blank line (blank: empty or spaces only) that is a control entry
// (rechazoLineaControl) describes one data file in four comma-separated
// fields, each trimmed: the provider (7 to 12 characters) or administrator
// code (fewer than 7), the remission date (dd/mm/yyyy), the data file code
// (the type's two letters and the remission number; the file is the code
// followed by ".txt" in the control file's folder) and its record count;
// text after a fourth comma is ignored. A line that is no entry is refused
// with its reason and counts for nothing else: the set's layout, files,
// remission and gate come from its entries alone, and a control file
// without any loads nothing. Each refused field is a control-file
// rejection (kMsg... above, through ctx.rechazos) and leaves its cell of
// ctx.MatrizControl empty (the count: "0"); every accepted cell is also a
// row of Rips_MatArchivos under the load number. A data file named by an
// earlier line is refused ("Archivo <name> Repetido en el Control") and read
// once; a control file without a line is refused with kMsgControlVacio.
// Then, per entry: the data file is looked up ("Archivo <name> No se
// Encuentra") and its records counted against the declared count
// ("Registros En Archivo <name>: <n>. Registros en Control: <m>"); the
// layout is recognised from the code's length (the provider layout wins);
// the code is looked up among the institutions (by code, former code or its
// first 10 characters) or the administrators ("Codigo Prestador «<code>»
// No Existe", "Codigo Administrador «<code>» No Existe"; "9999999999", all
// institutions, is always found). After the first entry the remission
// check runs (VerificaRemision); a refusal ends the control file with its
// message as a rejection, nothing loaded.
//
// The submission is loaded only when the last entry's code was found (the
// gate): the reader of the layout, then for provider sets the remission's
// state, for validate-only runs the purge of their rows, and the archive
// copy. A data file that was missing makes the set's result "RE"; a
// cancelled set records no remission state. A cancel ends with
// CancelarCargue.
//
// Step-log lines as the load shows them; a failing step writes "      Error
// Proceso: " and the error and the next step runs.
ResultadoControl LeerArchivoRips(LoadContext &ctx, const QString &archivo, EntornoControl &entorno);

} // namespace norvane
