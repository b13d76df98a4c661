/*
 * Runs a load from start to finish, either for one control file or for each entry of a mass-load
 * list. The constructor wires context, query cache and record store together; iniciar then loads
 * the code tables and takes the session number, and must succeed before Cargue or CargueRipsMasivo
 * is called. Both go through leerControl, which hands the control file to the reader and turns its
 * exceptions into step-log lines. A single load collects rejections in the grids and holds
 * remission locks, while a mass load sends them to one report per entry. m_detenido is the shared
 * stop flag: once set, no further list entry is read.
 */
#include "load/control/CargueRips.h"

#include "common/LectorLineas.h"
#include "common/MonitorProceso.h"
#include "db/Database.h"
#include "db/DbError.h"
#include "db/Numeracion.h"
#include "db/TransaccionEscritura.h"
#include "load/checks/GrillaRechazos.h"
#include "load/checks/LoadContext.h"
#include "load/checks/RechazosIndividual.h"
#include "load/checks/ReporteErr.h"
#include "load/checks/TablasCodigo.h"
#include "load/control/BloqueoCargue.h"
#include "load/readers/ArchivosDatos.h"
#include "load/readers/ConsultasEnMemoria.h"
#include "load/readers/LectorDatos.h"
#include "load/storage/AlmacenRegistros.h"
#include "load/storage/GrillasResultado.h"
#include "load/storage/ListadoRechazos.h"
#include "load/storage/TransaccionArchivo.h"

#include <QDir>

namespace norvane {

namespace {

const QString kErrorProceso = QStringLiteral("      Error Proceso: ");

// How long the run's statements wait for another writer (ms); 0 restores
// the connection's own wait.
void fijarEspera(const Database &db, int ms)
{
    // A dialect without such a statement gives an empty text, and nothing is run.
    const QString sql = db.dialecto().esperaBloqueo(ms > 0 ? ms : db.esperaBloqueoMs());
    if (sql.isEmpty())
        return;
    try {
        db.ejecutar(sql, {}, "espera de la base de datos");
    } catch (const DbError &) {
        // The connection's own wait stays.
    }
}

// One entry of the mass-load list: code, ", ", remission date, ", ", path.
struct EntradaLista
{
    QString codigo;  // before the first comma, as written
    QString fecha;   // between the first and second comma, trimmed
    QString carpeta; // after the second comma up to the last separator, trimmed
    QString nombre;  // after the last separator
    QString ruta() const { return QString(carpeta + nombre).trimmed(); }
};

// Splits at the first two commas and the last separator of either style.
// "110,01/02/2024,C:\rips\CT1.txt" gives the folder "C:\rips\", separator kept, and the name
// "CT1.txt". Later commas belong to the path.
std::optional<EntradaLista> leerEntrada(const QString &linea)
{
    const qsizetype c1 = linea.indexOf(u',');
    const qsizetype c2 = c1 < 0 ? -1 : linea.indexOf(u',', c1 + 1);
    const qsizetype barra = qMax(linea.lastIndexOf(u'/'), linea.lastIndexOf(u'\\'));
    // The last separator must come after the second comma, since the date may contain slashes too:
    // in "110,01/02/2024,CT1.txt" the last one is in the date, so the entry is refused. A path
    // that ends in a separator is accepted with an empty name, which the caller skips.
    if (c2 < 0 || barra <= c2)
        return std::nullopt;
    EntradaLista e;
    e.codigo = linea.left(c1);
    e.fecha = linea.mid(c1 + 1, c2 - c1 - 1).trimmed();
    e.carpeta = linea.mid(c2 + 1, barra - c2).trimmed();
    e.nombre = linea.mid(barra + 1);
    return e;
}

} // namespace

CargueRips::CargueRips(const Database &db, MonitorProceso &monitor, const ParametrosCarga &parametros,
                       LoadVariant variante)
    : m_db(db), m_monitor(monitor),
      m_ctx(std::make_unique<LoadContext>(std::move(variante), parametros, &db, monitor)),
      m_grillas(std::make_unique<GrillasRechazos>()), m_tablaRechazos(std::make_unique<TablaRechazos>(db))
{
    auto consultas = std::make_unique<ConsultasEnMemoria>(std::make_unique<ConsultasAlmacenBD>(db, m_ctx->corridaValidacion()));
    // The context takes ownership just below; this plain pointer stays valid as long as the
    // context keeps that store.
    m_consultas = consultas.get();
    m_ctx->usarAlmacen(std::move(consultas));
    m_almacen = std::make_unique<AlmacenRegistros>(*m_ctx);
    // Records may still be waiting to be written when a check queries their table, so they are
    // flushed first and the query can see them. The callback reads m_almacen at each call, so it
    // follows a replaced store and does nothing once the store is gone.
    m_consultas->antesDeConsultar([this](const char *tabla) {
        if (m_almacen)
            m_almacen->escribirPendientes(tabla);
    });
    // Another workstation's load holds the database for a whole data file:
    // every statement of this run waits for it rather than failing.
    fijarEspera(m_db, TransaccionArchivo::kEsperaBloqueo);
}

// Replaces the store built by the constructor. Call it before a control file is read, because the
// reader works with a reference to the current store.
void CargueRips::almacenarRegistroPorRegistro()
{
    m_almacen = std::make_unique<AlmacenRegistros>(*m_ctx, false);
}

// Takes ownership; leerControl lends the reader a plain pointer, null when no route was set.
void CargueRips::usarRutaArchivo(std::unique_ptr<RutaArchivo> ruta)
{
    m_ruta = std::move(ruta);
}

// Locks and store go first, while the context they work with still exists and the long wait is in
// force. The connection belongs to the caller, so its own wait is put back at the end.
CargueRips::~CargueRips()
{
    m_bloqueo.reset();
    m_almacen.reset();
    fijarEspera(m_db, 0);
}

// Prepares the monitor for one control file: iniciar calls it for a single load, and the list loop
// calls it for each entry.
void CargueRips::iniciaProceso()
{
    LoadContext &ctx = *m_ctx;
    m_monitor.fijarRotulos(ctx.soloValidar() ? MonitorProceso::Rotulos::Validacion : MonitorProceso::Rotulos::Cargue);
    m_monitor.mostrarContadores(true);
    m_monitor.iniciarAnimacion();
    m_monitor.lineaPaso(QStringLiteral("   Leyendo y Escribiendo Registros ..."));
    // The operator's earlier rejections go once the set's remissions are
    // held (borrarListado).
    if (!ctx.CargueRipsMasivo())
        m_grillas->control().limpiar();
}

// Handed to the control reader as a callback, so the reader picks the moment. A database error is
// logged and does not stop the load.
void CargueRips::borrarListado()
{
    LoadContext &ctx = *m_ctx;
    try {
        // Under the write lock, said so while another load holds it.
        escribirConEspera(m_db, ctx.avisoEspera(QStringLiteral("rechazos anteriores del operador")),
                          "borrado de rechazos", [&] { BorrarRechazos(m_db, ctx.parametros.CodUsuarioActual); });
    } catch (const DbError &e) {
        m_monitor.lineaPaso(kErrorProceso + e.mensaje());
    }
}

// Gives false, with the reason in error if the caller asked for it, when the code tables or the
// session number cannot be obtained. The animation is stopped on that path because Cargue, which
// normally stops it, will not run.
bool CargueRips::iniciar(QString *error)
{
    LoadContext &ctx = *m_ctx;
    ctx.mostrarEstado(QStringLiteral("Iniciando importación..."));
    m_monitor.reiniciar();
    m_monitor.mostrar();
    m_monitor.fijarTitulo(QStringLiteral("Aplicación de Importación de Datos"));
    // Type 0 validates without storing, 1 and 2 are general loads, 3 and 4 are loads by contract.
    // Higher types get just a heading here, and Cargue reads no file for them.
    const int tipo = ctx.TipoCargue();
    if (tipo > 4) {
        m_monitor.lineaPaso(QStringLiteral("Importación :"));
    } else {
        m_monitor.lineaPaso(tipo == 0   ? QStringLiteral("Proceso de Validación de RIPS Sin Alamacenar en Base de Datos:")
                            : tipo <= 2 ? QStringLiteral("Cargue de RIPS para Propósito General:")
                                        : QStringLiteral("Cargue de RIPS por Contratación:"));
        if (ctx.CargueRipsMasivo()) {
            m_monitor.lineaPaso(QStringLiteral("Importación Masiva de RIPS:"));
            m_monitor.lineaPaso(QStringLiteral("Cargue Masivo Por grupos de Rips"));
        } else {
            m_monitor.lineaPaso(QStringLiteral("Importación de RIPS:"));
            m_monitor.lineaPaso(QStringLiteral("Institución ") + ctx.NombreIPS);
        }
    }
    if (!ctx.CargueRipsMasivo())
        iniciaProceso();
    QString fallo = cargarCodigosCarga(ctx);
    // The number is drawn from the counter only after the code tables have loaded, so a failure
    // there does not use one up.
    if (fallo.isEmpty()) {
        try {
            m_sesion = siguienteNumero(m_db, kContadorSesionCargue, kPrimeraSesionCargue,
                                       ctx.avisoEspera(QStringLiteral("numeración del cargue")));
        } catch (const DbError &e) {
            fallo = e.mensaje();
        }
    }
    if (!fallo.isEmpty()) {
        m_monitor.lineaPaso(kErrorProceso + fallo);
        m_monitor.detenerAnimacion();
        if (error)
            *error = fallo;
        return false;
    }
    ctx.mostrarEstado(QStringLiteral("Realizando importación..."));
    return true;
}

// Reads one control file and gives true if the reader returned, even if it loaded nothing;
// m_resultado tells the difference. Grids, lock slot and listing callback are passed for a single
// load only.
bool CargueRips::leerControl(const QString &archivo)
{
    // Nothing a control file found in the database is reused for the next.
    m_consultas->olvidar();
    const bool individual = !m_ctx->CargueRipsMasivo();
    EntornoControl entorno{*m_almacen, m_sesion, individual ? &m_grillas->control() : nullptr,
                           individual ? m_grillas.get() : nullptr, m_ruta.get(), m_enHilos};
    if (individual) {
        entorno.nuevoListado = [this] { borrarListado(); };
        entorno.bloqueo = &m_bloqueo;
    }
    try {
        m_resultado = LeerArchivoRips(*m_ctx, archivo, entorno);
        // A step that failed on the database (already in the step log)
        // stops the run as a data file that could not be stored does.
        if (m_ctx->pasoFallido)
            m_detenido = true;
        return true;
    } catch (const FallaArchivo &e) {
        // Nothing of the file was kept; what follows would build on it.
        m_detenido = true;
        m_monitor.lineaPaso(QStringLiteral("   Proceso Detenido: el archivo ") + e.archivo +
                            QStringLiteral(" no fue almacenado. Cargue de nuevo el envío."));
    } catch (const DbError &e) {
        // Unlike the case above, these errors leave m_detenido alone, so a mass load goes on with
        // its next entry.
        m_monitor.lineaPaso(kErrorProceso + e.mensaje());
    } catch (const std::exception &e) {
        m_monitor.lineaPaso(kErrorProceso + QString::fromUtf8(e.what()));
    }
    return false;
}

// Loads one control file. In a single load it also installs the rejection sink, closes the run and
// stores the listing; in a mass load the caller has set the sink and closes once after the whole
// list.
void CargueRips::Cargue(const QString &archivoControl)
{
    LoadContext &ctx = *m_ctx;
    ctx.NumRegistro = 0;
    // Cleared first, so a read that throws cannot leave the previous entry's result to be taken
    // for this one's.
    m_resultado = ResultadoControl{};
    m_monitor.mostrarBotonCancelar(true);
    m_monitor.mostrarBotonImprimir(false);
    const bool individual = !ctx.CargueRipsMasivo();
    std::unique_ptr<RechazosIndividual> sumidero;
    if (individual) {
        sumidero = std::make_unique<RechazosIndividual>(*m_grillas, m_tablaRechazos.get());
        ctx.rechazos = sumidero.get();
    }
    bool leido = false;
    if (ctx.TipoCargue() >= 0 && ctx.TipoCargue() <= 4)
        leido = leerControl(archivoControl);
    m_monitor.lineaPaso(QStringLiteral("   Cerrando Archivo"));
    // A closed gate must not read as a finished load.
    if (leido && !m_resultado.cargado && !m_resultado.cancelado)
        m_monitor.lineaPaso(QStringLiteral("   No se cargó ningún archivo: el archivo de control fue rechazado"));
    if (individual) {
        cierre();
        try {
            AjustarGrilla(m_grillas->control());
            // The locks are still held here: released earlier, they would let a waiting load of
            // the same remission start before this listing is stored.
            RegistraRechazos(ctx, m_grillas->control());
        } catch (const DbError &e) {
            m_monitor.lineaPaso(kErrorProceso + e.mensaje());
        }
        // The sink is local to this call, so the context must not keep pointing to it.
        ctx.rechazos = nullptr;
    }
    // The listing is whole: the remissions go to the next load.
    m_bloqueo.reset();
    m_monitor.detenerAnimacion();
}

// Writes the closing lines and swaps the cancel button for the print button. It runs once per run,
// not once per list entry.
void CargueRips::cierre()
{
    m_monitor.lineaPaso(QStringLiteral("   Generando Estadistica Final"));
    m_monitor.lineaPaso(QString());
    m_monitor.lineaPaso(m_detenido ? QStringLiteral("   Proceso Detenido") : QStringLiteral("   Proceso Finalizado"));
    m_monitor.mostrarContadores(false);
    m_monitor.mostrarBotonCancelar(false);
    m_monitor.mostrarBotonImprimir(true);
}

// Reads the list line by line and loads each entry in turn. A bad line, a missing folder or an
// empty name skips that entry; a cancel or m_detenido ends the list. With no path given, the list
// is looked for in the data folder.
void CargueRips::CargueRipsMasivo(const QString &rutaLista)
{
    LoadContext &ctx = *m_ctx;
    const QString lista =
        rutaLista.isEmpty() ? QDir(ctx.parametros.dirDatos).filePath(kListaMasiva.toString()) : rutaLista;
    LectorLineas lector;
    if (!ctx.CargueRipsMasivo()) {
        m_monitor.lineaPaso(kErrorProceso + QStringLiteral("la carga masiva no fue preparada"));
    } else if (!lector.abrir(lista)) {
        m_monitor.lineaPaso(kErrorProceso + QStringLiteral("no se puede leer la lista ") + lista +
                            QStringLiteral(": ") + lector.error());
    } else {
        QString linea;
        // The stop conditions come before the read, so no further line is taken once the run is
        // cancelled or halted.
        while (!m_monitor.cancelado() && !m_detenido && lector.siguiente(linea)) {
            if (linea.trimmed().isEmpty())
                continue;
            iniciaProceso();
            const std::optional<EntradaLista> e = leerEntrada(linea);
            if (!e) {
                m_monitor.lineaPaso(QStringLiteral("      Entrada de la lista no válida: ") + linea);
                continue;
            }
            QString fallo;
            // The report is created before the folder is checked, so an entry whose folder is
            // missing can still leave a report with its header.
            ctx.ArchivoRechazos = ReporteErr::crear(ctx.parametros.dirDatos, e->codigo, e->fecha, e->nombre, &fallo);
            std::unique_ptr<ReporteErr> reporte;
            if (ctx.ArchivoRechazos.isEmpty()) {
                m_monitor.lineaPaso(QStringLiteral("      ") + fallo + QStringLiteral(": ") + linea);
            } else {
                reporte = std::make_unique<ReporteErr>(
                    ReporteErr::rutaCompleta(ctx.parametros.dirDatos, ctx.ArchivoRechazos));
                reporte->escribirEncabezado(ctx.parametros.NombreEntidad, linea, &m_db);
            }
            if (!QDir(e->carpeta).exists()) {
                m_monitor.lineaPaso(QStringLiteral("      No se encuentra la carpeta ") + e->carpeta +
                                    QStringLiteral(": ") + linea);
                continue;
            }
            if (e->nombre.trimmed().isEmpty())
                continue;
            // Declared after reporte, so it is destroyed before the report it writes to. If no
            // report could be created the sink stays null and the entry is loaded all the same.
            std::unique_ptr<RechazosReporteErr> sumidero;
            if (reporte)
                sumidero = std::make_unique<RechazosReporteErr>(*reporte);
            ctx.rechazos = sumidero.get();
            Cargue(e->ruta());
            ctx.rechazos = nullptr;
            if (reporte && !reporte->ok())
                m_monitor.lineaPaso(QStringLiteral("      No se pudo escribir el reporte de rechazos ") +
                                    reporte->ruta() + QStringLiteral(": ") + linea);
            m_monitor.lineaPaso(QString());
            m_monitor.lineaPaso(QString());
            m_monitor.detenerAnimacion();
        }
        // The loop ends in the same way at the end of the list and on a read error, so the error
        // has to be asked for here.
        if (!lector.error().isEmpty())
            m_monitor.lineaPaso(kErrorProceso + QStringLiteral("no se puede leer la lista ") + lista +
                                QStringLiteral(": ") + lector.error());
    }
    cierre();
    // Entries skipped with continue leave the animation running; this stops it if the last one
    // did.
    m_monitor.detenerAnimacion();
    m_monitor.lineaPaso(QString());
    m_monitor.lineaPaso(QString());
    m_monitor.lineaPaso(QStringLiteral("Busque los Archivos de Rechazos en el"));
    m_monitor.lineaPaso(QStringLiteral("directorio \\Rechazos con extensión *.Err"));
}

} // namespace norvane
