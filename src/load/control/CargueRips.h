#pragma once

#include "load/checks/LoadVariant.h"
#include "load/control/LectorControl.h"

#include <QDateTime>
#include <QString>
#include <memory>

namespace norvane {

class AlmacenRegistros;
class BloqueoCargue;
class ConsultasEnMemoria;
class Database;
class GrillasRechazos;
class LoadContext;
class MonitorProceso;
class RutaArchivo;
class TablaRechazos;
struct ParametrosCarga;

// The name of the mass-load list in the data directory.
inline constexpr QStringView kListaMasiva = u"CargueIps.Brv";

// The load run driver: one run of the load window, without any window.
// Everything the run tells goes through the MonitorProceso (step log,
// process log, the four counters, cancel and print buttons, animation) and
// the status callback of the context (contexto().estado); the rejections of
// a run of one control file go to grillas() and Rpt_Rechazos, those of a
// mass run to one .Err report per control file below
// <dirDatos>/Rechazos.
//
//   CargueRips carga(db, monitor, parametros);  // TipoCargue, TipoRipsCargue,
//                                               // CargueRipsMasivo, operator,
//                                               // FechaSistema, dirDatos ...
//   if (!carga.iniciar(&error))                 // code tables unreadable:
//       show error and stop;                    // nothing may be loaded
//   if (parametros.CargueRipsMasivo)
//       carga.CargueRipsMasivo();               // the list in dirDatos
//   else
//       carga.Cargue(rutaDelArchivoDeControl);
//   show carga.grillas() and carga.resultado() (single runs).
//
// The run stays on the calling thread; it calls monitor.cederInterfaz()
// after every line it reads, which is where the interface takes the
// operator's cancel (MonitorProceso::cancelado()). A cancel takes effect
// between records: the data file in hand is closed, committed and
// totalled, nothing later is read, and the run ends with "   Importación
// Cancelada Por el Usuario"; what was stored stays stored. A mass run ends
// before its next entry.
//
// Each data file is stored in one transaction, whole or not at all. A lock
// held past the wait, a busy database or a lost connection rolls the file
// back and stops the run ("   Proceso Detenido", naming the file); no
// record is rejected for it.
class CargueRips
{
public:
    CargueRips(const Database &db, MonitorProceso &monitor, const ParametrosCarga &parametros,
               LoadVariant variante = LoadVariant::General());
    ~CargueRips();
    CargueRips(const CargueRips &) = delete;
    CargueRips &operator=(const CargueRips &) = delete;

    // The start of the run: cancel flag off and both logs emptied, the
    // title "Aplicación de Importación de Datos", the opening lines of the
    // load kind, for a run of one control file the counters
    // (IniciaProceso) and an empty control-file grid (the operator's
    // earlier rows of Rpt_Rechazos deleted), the code tables of the checks
    // and the load number SesionCargue. False when the code tables or the
    // load number cannot be read (error says why, also in the step log).
    bool iniciar(QString *error = nullptr);

    // Cargue: one control file. Load kinds 0 to 4 read it; any other kind
    // reads nothing and only closes. In a run of one control file the run
    // closes with "   Generando Estadistica Final", "   Proceso Finalizado",
    // the counters hidden, the print button shown, and the control-file
    // grid finished and stored in Rpt_Rechazos.
    void Cargue(const QString &archivoControl);

    // CargueRipsMasivo: every entry of the mass-load list (by default
    // <dirDatos>/CargueIps.Brv: code, ", ", remission date, ", ", control
    // file path per line), in its order, each with its own .Err report
    // Rechazos/<code>/<MM>_<YYYY>/<code>_<control file name>.Err below the
    // data directory. An entry whose folder does not exist is skipped with
    // a line in the step log. Ends with the closing lines and "Busque los
    // Archivos de Rechazos en el" / "directorio \Rechazos con extensión
    // *.Err". Needs parametros.CargueRipsMasivo.
    void CargueRipsMasivo(const QString &rutaLista = {});

    LoadContext &contexto() { return *m_ctx; }
    // The result grids and the control-file grid of a run of one control
    // file (empty after a mass run).
    GrillasRechazos &grillas() { return *m_grillas; }
    // What the last control file left (which pane the window shows).
    const ResultadoControl &resultado() const { return m_resultado; }
    qint64 SesionCargue() const { return m_sesion; }
    // Stores every record with its own statement instead of in batches
    // (before iniciar(); the results are the same).
    void almacenarRegistroPorRegistro();
    // Reads, checks and stores every line on the caller's thread alone
    // (the results are the same).
    void sinHilos() { m_enHilos = false; }
    // The data files of the sets go through `ruta` where it applies (the
    // consolidated load's bulk path).
    void usarRutaArchivo(std::unique_ptr<RutaArchivo> ruta);
    // A data file could not be stored (a lock, a busy database, a lost
    // connection): it was rolled back and the run stopped there.
    bool detenido() const { return m_detenido; }

private:
    void iniciaProceso();
    // The operator's earlier rejections, once the set's remissions are held.
    void borrarListado();
    // False when the reading stopped on an error (already in the step log).
    bool leerControl(const QString &archivo);
    void cierre();

    const Database &m_db;
    MonitorProceso &m_monitor;
    std::unique_ptr<LoadContext> m_ctx;
    std::unique_ptr<AlmacenRegistros> m_almacen;
    std::unique_ptr<GrillasRechazos> m_grillas;
    std::unique_ptr<TablaRechazos> m_tablaRechazos;
    std::unique_ptr<RutaArchivo> m_ruta;
    // The run's cross-checks (owned by the context).
    ConsultasEnMemoria *m_consultas = nullptr;
    ResultadoControl m_resultado;
    qint64 m_sesion = 0;
    bool m_detenido = false;
    bool m_enHilos = true;
    // The set's remission locks, kept until its listing is written.
    std::unique_ptr<BloqueoCargue> m_bloqueo;
};

} // namespace norvane
