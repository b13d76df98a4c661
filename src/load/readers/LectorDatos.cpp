#include "load/readers/LectorDatos.h"

#include "common/LecturaAdelantada.h"
#include "common/LectorLineas.h"
#include "common/MonitorProceso.h"
#include "db/Database.h"
#include "db/FilasValidacion.h"
#include "db/SqlQuery.h"
#include "db/TransaccionEscritura.h"
#include "load/checks/ChequeoRegistro.h"
#include "load/checks/Chequeos.h"
#include "load/checks/EstadisticasCalidad.h"
#include "load/checks/EtiquetasError.h"
#include "load/checks/LoadContext.h"
#include "load/checks/Rechazos.h"
#include "load/readers/ArchivosDatos.h"
#include "load/readers/PrelecturaFactura.h"
#include "load/readers/TablaLectura.h"
#include "load/readers/TurnoArchivo.h"
#include "load/storage/AlmacenRegistros.h"
#include "load/storage/ConsolidacionAgrupada.h"

#include <array>

namespace norvane {

namespace {

const QString kErrorEnProceso = QStringLiteral("      Error En Proceso: ");

// The data file type of an entry; none for a type no reader knows (the
// control file's own "CT" among them).
std::optional<TipoArchivo> tipoDatos(const EntradaControl &e)
{
    const std::optional<TipoArchivo> t = tipoDesdeCodigo(e.tipo);
    if (t == TipoArchivo::CT)
        return std::nullopt;
    return t;
}

// The reader ends after a file of the bulk path failed.
struct FinLector
{
};

// The detail tables the post-invoice deletes empty for a remission: the
// medicines and other services of its invoices of 2011 or later, its
// procedures and consultations of 2011 or later.
struct BorradoDetalle
{
    TipoArchivo tipo;
    const char *tabla;
    bool porFactura;
};
constexpr BorradoDetalle kBorrados[] = {{TipoArchivo::AM, "Rips_Medicamentos", true},
                                        {TipoArchivo::AT, "Rips_Otros_Servicios", true},
                                        {TipoArchivo::AP, "Rips_Procedimiento", false},
                                        {TipoArchivo::AC, "Rips_Consulta", false}};

// The rows of remission `clave` that the delete of b empties, as the
// condition that follows the table's name and its values.
std::pair<QString, QVariantList> condicionBorrado(const Database &db, const BorradoDetalle &b, const QString &clave)
{
    const QString anio = db.dialecto().anio(QStringLiteral("Fecha_Factura"));
    if (b.porFactura)
        return {QStringLiteral(" WHERE Remision = ? AND Num_Factura IN (SELECT Num_Factura FROM "
                               "Rips_Servicios_Facturados WHERE Remision = ? AND ") +
                    sinFilasValidacion() + QStringLiteral(" AND ") + anio + QStringLiteral(" >= 2011)"),
                {clave, clave}};
    return {QStringLiteral(" WHERE Remision = ? AND ") + anio + QStringLiteral(" >= 2011"), {clave}};
}

// In an open transaction. The invoices were stored by this run, and the
// detail rows of a reload by a run the statistics may never have seen:
// neither side is read again for each row of the other.
void borrarDetalle(const Database &db, const BorradoDetalle &b, const QString &clave)
{
    const auto [condicion, valores] = condicionBorrado(db, b, clave);
    db.dialecto().sinBuclesPorFila(db, [&] {
        db.ejecutar(QStringLiteral("DELETE FROM ") + QLatin1String(b.tabla) + condicion, valores,
                    "borrado de la remisión tras sus facturas");
    });
}

// The deletes of one table that wait for the first accepted record of its
// file: a file that gives no record to replace the stored ones keeps them.
struct BorradoPendiente
{
    QStringList claves;
    // Why the stored rows stayed, while they stay.
    QString motivo;
};

class Lector
{
public:
    Lector(LoadContext &ctx, AlmacenRegistros &almacen, const QString &carpeta, RutaArchivo *ruta, bool enHilos)
        : m_ctx(ctx), m_almacen(almacen), m_carpeta(carpeta), m_enHilos(enHilos),
          m_tabla(tablaLectura(ctx.RipsIPS ? Estructura::IPS : Estructura::EAS)), m_prelectura(ctx),
          m_ruta(ruta && ruta->aplica(ctx, m_tabla.estructura) ? ruta : nullptr),
          m_etiqueta(etiquetaLector(ctx, m_tabla.estructura)), m_turno(ctx)
    {
    }

    ResumenLectura leer();

private:
    ResumenLectura leerPasadas();
    bool cancelado() const { return m_ctx.monitor.cancelado(); }
    void error(const QString &texto) { m_ctx.monitor.lineaPaso(kErrorEnProceso + texto + m_etiqueta); }
    // Opens the entry's data file; false (after its error line) when it is
    // missing or cannot be read.
    bool abrir(const EntradaControl &e, LectorLineas &lector);
    QString clave(const EntradaControl &e) const;
    // Line numbers and quality counters of a file.
    void iniciarCuentas();
    void textos(const FilaLectura &f, const EntradaControl &e);
    void lineas(const FilaLectura &f, const EntradaControl &e, LectorLineas &lector);
    // A lock, a busy database or a lost connection: the file is rolled back
    // and the run stops (rethrows ex).
    [[noreturn]] void detener(FallaArchivo &ex, const EntradaControl &e);
    // The bulk path's file could not be loaded: rolled back, and the reader
    // ends (throws FinLector).
    [[noreturn]] void fallarRuta(const EntradaControl &e, const QString &causa);
    void cerrarCuentas(const FilaLectura &f, bool interrumpido);
    // The deletes of the file's table wait for its first accepted record.
    BorradoPendiente *pendiente(TipoArchivo t);
    void borrarPendientes(TipoArchivo t);
    // The stored rows that no file replaced, and why, in the step log.
    void conservados();
    // A pass before the last: the entries of its types, each in a block of
    // its own. False when it ended at a cancel.
    bool pasadaInicial(int pasada);
    bool pasadaFinal();
    void seccion(TipoArchivo t) const
    {
        if (m_ctx.rechazos)
            m_ctx.rechazos->iniciarArchivo(m_ctx, t);
    }

    LoadContext &m_ctx;
    AlmacenRegistros &m_almacen;
    const QString m_carpeta;
    const bool m_enHilos;
    const TablaLectura &m_tabla;
    PrelecturaFactura m_prelectura;
    RutaArchivo *const m_ruta;
    const QString m_etiqueta;
    ResultadoRegistro m_resultado;
    ResumenLectura m_resumen;
    // The key of the last line read in this run (the post-invoice deletes).
    QString m_ultimaClave;
    // Per entry of kBorrados.
    std::array<BorradoPendiente, std::size(kBorrados)> m_borrados;
    TurnoArchivo m_turno;
    // The files found missing or unreadable so far.
    QHash<QString, bool> m_sinAbrir;
};

BorradoPendiente *Lector::pendiente(TipoArchivo t)
{
    for (size_t i = 0; i < std::size(kBorrados); ++i)
        if (kBorrados[i].tipo == t)
            return m_borrados[i].claves.isEmpty() ? nullptr : &m_borrados[i];
    return nullptr;
}

void Lector::borrarPendientes(TipoArchivo t)
{
    BorradoPendiente *p = pendiente(t);
    if (!p || !m_ctx.db)
        return;
    const QStringList claves = std::exchange(p->claves, {});
    const BorradoDetalle &b = kBorrados[size_t(p - m_borrados.data())];
    // In the file's transaction: the stored rows go only with the new ones
    // coming in, and a file rolled back brings them back.
    for (const QString &clave : claves) {
        try {
            // Another session may hold the rows: said so while waited for.
            m_almacen.escrituraDelArchivo([&] {
                enTransaccionConEspera(*m_ctx.db,
                                       m_ctx.avisoEspera(QStringLiteral("borrado de la remisión tras sus facturas")),
                                       [&] { borrarDetalle(*m_ctx.db, b, clave); });
            });
        } catch (const FallaArchivo &) {
            throw;
        } catch (const DbError &ex) {
            error(ex.mensaje());
        }
    }
}

void Lector::conservados()
{
    if (!m_ctx.db)
        return;
    for (size_t i = 0; i < std::size(kBorrados); ++i) {
        BorradoPendiente &p = m_borrados[i];
        for (const QString &clave : std::exchange(p.claves, {})) {
            try {
                const Database &db = *m_ctx.db;
                const auto [condicion, valores] = condicionBorrado(db, kBorrados[i], clave);
                qint64 n = 0;
                Transaccion tx(db, "registros conservados de la remisión");
                db.dialecto().sinBuclesPorFila(db, [&] {
                    n = db.escalar(QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(kBorrados[i].tabla) +
                                       condicion,
                                   valores, "registros conservados de la remisión")
                            .toLongLong();
                });
                tx.deshacer();
                if (n > 0)
                    m_ctx.monitor.lineaPaso(QStringLiteral("      Se conservan los %1 registros almacenados en %2 de la "
                                                           "remisión %3: %4")
                                                .arg(n)
                                                .arg(QLatin1String(kBorrados[i].tabla), clave, p.motivo));
            } catch (const DbError &ex) {
                error(ex.mensaje());
            }
        }
    }
}

bool Lector::abrir(const EntradaControl &e, LectorLineas &lector)
{
    const QString ruta = buscarArchivoDatos(m_carpeta, e.archivo);
    BorradoPendiente *p = pendiente(tipoDatos(e).value_or(TipoArchivo::CT));
    // Said once, however many passes look for it.
    const bool dicho = std::exchange(m_sinAbrir[e.archivo], true);
    if (ruta.isEmpty()) {
        // A folder of the file's name is no missing file either.
        const QString causa = causaSinArchivoDatos(m_carpeta, e.archivo);
        if (!dicho)
            error(causa.isEmpty() ? QString(QStringLiteral("No se encuentra el archivo ") + e.archivo)
                                  : QString(QStringLiteral("No se puede leer el archivo ") + e.archivo +
                                            QStringLiteral(": ") + causa));
        if (p)
            p->motivo = causa.isEmpty() ? QString(QStringLiteral("no se encuentra el archivo ") + e.archivo)
                                        : QString(QStringLiteral("no se puede leer el archivo ") + e.archivo);
        return false;
    }
    if (!lector.abrir(ruta)) {
        m_ctx.archivosIlegibles.insert(e.archivo);
        if (!dicho)
            error(QStringLiteral("No se puede leer el archivo ") + e.archivo + QStringLiteral(": ") + lector.error());
        if (p)
            p->motivo = QStringLiteral("no se puede leer el archivo ") + e.archivo;
        return false;
    }
    m_sinAbrir.remove(e.archivo);
    return true;
}

// The control file's code followed by the remission number of the data
// file's name, or by the correction remission of a provider set.
QString Lector::clave(const EntradaControl &e) const
{
    if (m_tabla.estructura == Estructura::IPS && !m_ctx.RemisionCorreccion.isEmpty())
        return e.codigo + m_ctx.RemisionCorreccion;
    return claveArchivo(e);
}

void Lector::iniciarCuentas()
{
    m_ctx.NumRegistro = 1;
    if (m_tabla.estadisticas)
        m_ctx.calidad.reiniciar();
}

void Lector::textos(const FilaLectura &f, const EntradaControl &e)
{
    m_ctx.monitor.lineaPaso(QString::fromUtf16(f.textoPaso) + e.archivo);
    m_ctx.monitor.lineaProceso(QString::fromUtf16(f.textoProceso));
}

void Lector::lineas(const FilaLectura &f, const EntradaControl &e, LectorLineas &lector)
{
    if (f.vaciarMatrizCodIps)
        m_ctx.matrizCodIps.vaciar();
    const TablaCampos *tabla = tablaCampos(f.tipo, m_tabla.estructura);
    if (!tabla) {
        error(QStringLiteral("No hay validación para los archivos ") + codigoTipo(f.tipo));
        return;
    }
    if (m_ruta)
        m_ruta->iniciar(m_ctx, f.tipo);
    const QString claveLinea = clave(e);
    const QString claveCheck = f.claveRecortada ? claveLinea.trimmed() : claveLinea;
    const bool fallidos = f.guardaFallidos && m_ctx.variante.guardarFallidos &&
                          (m_ctx.TipoCargue() == 3 || m_ctx.TipoCargue() == 4);
    MonitorProceso &monitor = m_ctx.monitor;
    QString linea;
    qint64 numero = 1;
    bool hayBorrados = pendiente(f.tipo) != nullptr;
    // The turn is given back once the file's transaction has ended, however
    // the file ends.
    struct FinTurno
    {
        Lector &l;
        ~FinTurno()
        {
            if (!l.m_almacen.transaccion())
                l.m_turno.liberar();
        }
    } finTurno{*this};
    try {
        // Before the file's first look-up: the rows another load is
        // storing in the table are committed by then.
        if (m_turno.necesario(f.tipo, m_tabla.estructura) && !m_turno.tomar(f.tipo, m_tabla.estructura))
            return;
        m_almacen.iniciarArchivo(f.tipo == TipoArchivo::AF);
    } catch (FallaArchivo &ex) {
        detener(ex, e);
    } catch (const DbError &ex) {
        error(ex.mensaje());
        return;
    }
    // The lines are read and decoded ahead on a thread of their own; what
    // is done with each stays here, in line order.
    std::optional<LecturaAdelantada> adelantada;
    if (m_enHilos)
        adelantada.emplace(lector);
    auto siguiente = [&] { return adelantada ? adelantada->siguiente(linea) : lector.siguiente(linea); };
    while (!cancelado() && siguiente()) {
        if (adelantada ? adelantada->cortada() : lector.cortada()) {
            // No record is that long: refused unchecked, the next line read.
            monitor.sumarContador(MonitorProceso::Leidos);
            if (m_ctx.rechazos)
                m_ctx.rechazos->rechazar(m_ctx, Rechazo{f.tipo, m_tabla.estructura, numero, kMsgLineaDemasiadoLarga,
                                                        linea});
            monitor.sumarContador(MonitorProceso::Rechazados);
            m_ctx.NumRegistro = ++numero;
            monitor.cederInterfaz();
            continue;
        }
        try {
            if (f.prelectura)
                m_prelectura.registrar(linea, m_tabla.estructura);
            monitor.sumarContador(MonitorProceso::Leidos);
            m_almacen.iniciarRegistro();
            CheckRips(m_ctx, *tabla, linea, numero, claveCheck, m_resultado);
            if (m_resultado.aceptado) {
                if (hayBorrados) {
                    hayBorrados = false;
                    borrarPendientes(f.tipo);
                }
                m_almacen.AdicionaAceptados(m_resultado);
            } else if (fallidos) {
                m_almacen.AdicionaNoAceptados(m_resultado);
            }
            m_almacen.terminarRegistro();
        } catch (FallaArchivo &ex) {
            detener(ex, e);
        } catch (const DbError &ex) {
            error(ex.mensaje());
        } catch (const std::exception &ex) {
            error(QString::fromUtf8(ex.what()));
        }
        m_ultimaClave = claveLinea;
        m_ctx.NumRegistro = ++numero;
        monitor.cederInterfaz();
    }
    const QString errorLectura = adelantada ? adelantada->error() : lector.error();
    adelantada.reset();
    if (BorradoPendiente *p = pendiente(f.tipo))
        p->motivo = !errorLectura.isEmpty()
                        ? QString(QStringLiteral("no se puede leer el archivo ") + e.archivo)
                    : numero == 1
                        ? QString(QStringLiteral("el archivo ") + e.archivo + QStringLiteral(" está vacío"))
                        : QString(QStringLiteral("ninguna línea del archivo ") + e.archivo + QStringLiteral(" fue aceptada"));
    if (!errorLectura.isEmpty()) {
        const QString causa = QStringLiteral("No se puede leer el archivo ") + e.archivo + QStringLiteral(": ") + errorLectura;
        m_ctx.archivosIlegibles.insert(e.archivo);
        if (m_ruta)
            fallarRuta(e, causa);
        error(causa);
    }
    try {
        m_almacen.terminarArchivo();
    } catch (FallaArchivo &ex) {
        detener(ex, e);
    } catch (const DbError &ex) {
        error(ex.mensaje());
    }
}

void Lector::fallarRuta(const EntradaControl &e, const QString &causa)
{
    m_almacen.abandonarArchivo();
    error(causa);
    m_ruta->fallar(m_ctx, e.archivo);
    throw FinLector{};
}

void Lector::detener(FallaArchivo &ex, const EntradaControl &e)
{
    if (m_ruta)
        fallarRuta(e, ex.mensaje());
    m_almacen.abandonarArchivo();
    error(QStringLiteral("El archivo ") + e.archivo + QStringLiteral(" no fue almacenado: ") + ex.mensaje());
    ex.archivo = e.archivo;
    throw;
}

void Lector::cerrarCuentas(const FilaLectura &f, bool interrumpido)
{
    // A cancelled invoice file keeps the remission's earlier detail rows:
    // its detail files will not be read in this run.
    // The deletes wait for their files: each table's stored rows go when
    // its file brings a record to replace them.
    if (f.borradosPostFactura && !interrumpido && m_ctx.variante.borradosPostFactura &&
        m_ctx.almacenaRegistros()) {
        const QString clave = m_ultimaClave.trimmed();
        if (!clave.isEmpty()) {
            for (BorradoPendiente &p : m_borrados) {
                if (!p.claves.contains(clave))
                    p.claves << clave;
                p.motivo = QStringLiteral("el envío no trae su archivo o no se leyó");
            }
        }
    }
    try {
        if (m_tabla.estadisticas)
            RegistraStatErr(m_ctx, f.tipo, m_ctx.ClaveRemision, m_ctx.monitor.contador(MonitorProceso::Leidos));
    } catch (const DbError &ex) {
        error(ex.mensaje());
    }
    if (m_ruta)
        m_ruta->terminar(m_ctx, f.tipo);
    else
        TotalizaRegistros(m_ctx);
}

bool Lector::pasadaInicial(int pasada)
{
    for (const EntradaControl &e : std::as_const(m_ctx.MatrizControl)) {
        if (cancelado())
            return false;
        const std::optional<TipoArchivo> t = tipoDatos(e);
        const FilaLectura *f = t ? m_tabla.fila(*t) : nullptr;
        if (!f || f->pasada != pasada)
            continue;
        seccion(f->tipo);
        textos(*f, e);
        LectorLineas lector;
        // A missing file ends the pass: later files of its type are not read.
        if (!abrir(e, lector))
            return true;
        iniciarCuentas();
        lineas(*f, e, lector);
        cerrarCuentas(*f, cancelado());
    }
    return true;
}

bool Lector::pasadaFinal()
{
    for (const EntradaControl &e : std::as_const(m_ctx.MatrizControl)) {
        if (cancelado())
            return false;
        // Every entry is opened again, of any type; a missing one says so.
        // An entry the control file refused names no file.
        if (e.archivo.isEmpty())
            continue;
        LectorLineas lector;
        if (!abrir(e, lector))
            continue;
        const std::optional<TipoArchivo> t = tipoDatos(e);
        if (t && m_tabla.deBloqueInicial(*t)) {
            m_ctx.NumRegistro = 1;
        } else {
            if (t)
                seccion(*t);
            iniciarCuentas();
        }
        const FilaLectura *f = t ? m_tabla.fila(*t) : nullptr;
        if (!f || f->pasada != m_tabla.pasadas)
            continue;
        textos(*f, e);
        lineas(*f, e, lector);
        cerrarCuentas(*f, cancelado());
    }
    return true;
}

ResumenLectura Lector::leer()
{
    try {
        leerPasadas();
    } catch (const FinLector &) {
        m_resumen.fallaRutaArchivo = true;
    }
    conservados();
    return m_resumen;
}

ResumenLectura Lector::leerPasadas()
{
    if (m_tabla.estructura == Estructura::IPS)
        m_ctx.ResultadoCargue = QStringLiteral("OK");
    m_ctx.monitor.reiniciarContadores();
    for (int p = 1; p < m_tabla.pasadas; ++p) {
        if (!pasadaInicial(p)) {
            m_resumen.cancelado = true;
            return m_resumen;
        }
    }
    if (!pasadaFinal()) {
        m_resumen.cancelado = true;
        return m_resumen;
    }
    if (m_tabla.estructura == Estructura::IPS && m_ctx.variante.consolidarAgrupados) {
        ConstruyeRipsAgrupado(m_ctx, m_almacen.tomarRemisionesAgrupadas());
    }
    return m_resumen;
}

} // namespace

ResumenLectura LeerArchivosDescipcionRips(LoadContext &ctx, AlmacenRegistros &almacen, const QString &carpeta,
                                          RutaArchivo *ruta, bool enHilos)
{
    // A validator's failed query undoes the record, so that the file's
    // transaction goes on.
    struct Recuperacion
    {
        LoadContext &ctx;
        std::function<void()> anterior;
        ~Recuperacion() { ctx.recuperarTrasErrorBD = std::move(anterior); }
    } recuperacion{ctx, std::exchange(ctx.recuperarTrasErrorBD, [&almacen] {
                       if (TransaccionArchivo *tx = almacen.transaccion())
                           tx->deshacerRegistro();
                   })};
    Lector l(ctx, almacen, carpeta, ruta, enHilos);
    return l.leer();
}

QString claveArchivo(const EntradaControl &e)
{
    const qsizetype punto = e.archivo.indexOf(u'.');
    const QString numero = e.archivo.mid(2, punto < 0 ? -1 : punto - 2).trimmed();
    return e.codigo.trimmed() + numero;
}

void BorradosPostFactura(LoadContext &ctx, const QString &clave)
{
    if (clave.isEmpty() || !ctx.db)
        return;
    for (const BorradoDetalle &b : kBorrados) {
        try {
            borrarDetalle(*ctx.db, b, clave);
        } catch (const DbError &ex) {
            ctx.monitor.lineaPaso(kErrorEnProceso + ex.mensaje());
        }
    }
}

} // namespace norvane
