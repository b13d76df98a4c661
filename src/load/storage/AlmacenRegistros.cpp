/*
 * Stores the accepted records of a file inside one transaction, either row by row or gathered into
 * batches. iniciarArchivo opens it, AdicionaAceptados checks a record and runs or queues its
 * insert, terminarRegistro sends a batch that has grown large enough, and terminarArchivo or
 * abandonarArchivo ends the file. In batch mode rows wait in m_pendientes and m_eventos keeps them
 * in line order with the rejections, so a refusal found late is still reported in its place. A
 * batch goes by COPY where possible, perhaps still in flight while the next one is gathered, and
 * falls back to inserts of many rows, then of one.
 */
#include "load/storage/AlmacenRegistros.h"

#include "common/MonitorProceso.h"
#include "db/CopiaPostgres.h"
#include "db/Database.h"
#include "db/MarcaCopias.h"
#include "db/DbError.h"
#include "db/ErroresBD.h"
#include "db/SqlQuery.h"
#include "db/schema/Esquema.h"
#include "load/checks/ChequeoRegistro.h"
#include "load/checks/LoadContext.h"
#include "load/checks/Rechazos.h"
#include "load/checks/ReglasTexto.h"
#include "load/storage/AlmacenFallidos.h"
#include "load/storage/ColumnasAlmacen.h"
#include "load/storage/ControlUnicidad.h"
#include "load/storage/ValoresAlmacen.h"

#include <algorithm>
#include <utility>


namespace norvane {

const QString kMsgErrorAlmacen = QStringLiteral("Error de base de datos al almacenar el registro");
const QString kMsgFacturaImportada = QStringLiteral("Factura ya importada");
const QString kMsgTotalesImportados = QStringLiteral("Totales ya importados");

namespace {

// The rejection of a row the database refused: an invoice or a totals row
// whose key the table already holds says so; anything else is a database
// error (its text goes to the step log).
const QString &mensajeRechazoBD(const Dialect &d, const MapaTabla &mapa, const DbError &e)
{
    if (mapa.tipo == TipoArchivo::AF && claveRepetida(d, e))
        return mapa.estructura == Estructura::IPS ? kMsgFacturaImportada : kMsgTotalesImportados;
    return kMsgErrorAlmacen;
}

// The declared type of every column of the loaded-record tables.
TipoColumna tipoDe(const QString &tabla, const char *columna)
{
    // Built on the first call and kept for the rest of the run, keyed by table name, a dot and
    // column name. A column the schema does not list counts as text.
    static const QHash<QString, TipoColumna> tipos = [] {
        QHash<QString, TipoColumna> h;
        for (const Tabla &t : esquema::tablasRips())
            for (const Columna &c : t.columnas())
                h.insert(t.nombre() + u'.' + c.nombre, c.tipo);
        return h;
    }();
    return tipos.value(tabla + u'.' + QLatin1String(columna), TipoColumna::Texto);
}

// A constant of the maps as an SQL literal: a number, or a code of letters
// and digits between apostrophes.
QString literal(const char *constante, TipoColumna tipo)
{
    const QString texto = QString::fromLatin1(constante);
    const QVariant v = valorConstante(texto, tipo);
    if (v.metaType().id() != QMetaType::QString)
        return v.toString();
    // The text goes between apostrophes without escaping, so the constants of the maps must stay
    // plain codes.
    Q_ASSERT(esIdentificadorSeguro(texto));
    return u'\'' + texto + u'\'';
}

} // namespace

// The statements of one table, built once by insercion and reused from file to file. lote appears
// only when a group of exactly porSentencia rows is first written, and copia is null when the
// table cannot go through COPY.
struct AlmacenRegistros::Insercion
{
    std::unique_ptr<SqlQuery> q;
    QList<TipoColumna> tipos;
    QString cabecera; // INSERT INTO ... VALUES
    QString fila;     // one row's values
    int marcas = 0;   // values bound per row
    int porSentencia = 1;
    std::unique_ptr<SqlQuery> lote; // porSentencia rows
    std::unique_ptr<CopiaPostgres> copia; // the batch through COPY, where the connection takes it
    bool porMarcar = false; // its rows carry the flag the load marks itself
};

// The rejections of a file's lines wait with its rows.
class AlmacenRegistros::Diferido : public SumideroRechazos
{
public:
    explicit Diferido(AlmacenRegistros &a) : m_a(a) {}
    // A row of -1 marks a rejection, while the event of a queued row carries its index in
    // m_pendientes. One list for both is what keeps the line order.
    void rechazar(LoadContext &, const Rechazo &r) override { m_a.m_eventos.push_back(Evento{-1, r}); }
    QString rechazarControl(LoadContext &ctx, qint64 numLinea, const QString &mensaje,
                            const QString &registro) override
    {
        // Not deferred, because the caller needs the resulting text at once. With no real sink the
        // message comes back unchanged.
        return m_a.m_destino ? m_a.m_destino->rechazarControl(ctx, numLinea, mensaje, registro) : mensaje;
    }
    void iniciarArchivo(LoadContext &ctx, TipoArchivo tipo) override
    {
        if (m_a.m_destino)
            m_a.m_destino->iniciarArchivo(ctx, tipo);
    }

private:
    AlmacenRegistros &m_a;
};

// A batch sent whose end the server has not told yet.
class AlmacenRegistros::EnVuelo : public TrabajoEnCurso
{
public:
    EnVuelo(AlmacenRegistros &a, Insercion &i) : almacen(a), ins(i) {}
    void completar() override { almacen.completarVuelo(); }
    void descartar() noexcept override { almacen.descartarVuelo(); }

    AlmacenRegistros &almacen;
    // A reference is enough, since insercion keeps each object on the heap for as long as the
    // store lives.
    Insercion &ins;
    // The rows stay here until the result is known: a refused batch is written again from them,
    // and the indexes in eventos refer to this list.
    std::vector<Pendiente> pendientes;
    std::vector<Evento> eventos;
};

namespace {
// Rows gathered before they are written.
constexpr size_t kFilasPorLote = 2000;
} // namespace

// Batches need a dialect that takes more than one row per insert, tried here with 32 values a row;
// otherwise the store works row by row even when porLotes is true. m_marcaCopia is 0 when the load
// stores no records, and with 0 no remission is noted for marcarCopias.
AlmacenRegistros::AlmacenRegistros(LoadContext &ctx, bool porLotes)
    : m_ctx(ctx), m_porLotes(porLotes && ctx.db && ctx.db->dialecto().filasPorInsercion(32) > 1),
      m_unicidad(std::make_unique<ControlUnicidad>(ctx)), m_fallidos(std::make_unique<AlmacenFallidos>(ctx)),
      m_marcaCopia(ctx.db && ctx.almacenaRegistros() ? marcaAlGuardar(ctx.db->dialecto()) : 0)
{
    // A look-up in the database would miss rows that are still in memory, so the duplicate control
    // is given the means to have them written first.
    if (m_porLotes)
        m_unicidad->alEscribirPendientes([this] { escribirPendientes(); });
}

AlmacenRegistros::~AlmacenRegistros()
{
    // Dropped and not completed: a batch still out at this point belongs to a file that was never
    // finished.
    descartarVuelo();
    // An open transaction means the context still holds the recovery function that captures this
    // object, so the earlier one goes back before the object disappears.
    if (m_tx)
        m_ctx.recuperarTrasErrorBD = std::move(m_recuperarAnterior);
}

QStringList AlmacenRegistros::tomarRemisionesAgrupadas()
{
    // The set is emptied as it is read, so a remission is handed over again only if a later file
    // adds it.
    QStringList l(m_remisionesAgrupadas.cbegin(), m_remisionesAgrupadas.cend());
    m_remisionesAgrupadas.clear();
    l.sort();
    return l;
}

void AlmacenRegistros::iniciarArchivo(bool facturas)
{
    m_unicidad->iniciarArchivo();
    // Must not be entered twice for one file: m_destino would then point at the deferred sink
    // itself, and the saved recovery function would be lost.
    if (m_ctx.db && !m_tx) {
        m_altasRetiradas = false;
        m_tx = std::make_unique<TransaccionArchivo>(
            *m_ctx.db, [this](const QString &l) { m_ctx.monitor.lineaPaso(l); }, m_porLotes);
        if (facturas)
            m_tx->temporalesEnMemoria();
        if (m_porLotes) {
            if (!m_diferido)
                m_diferido = std::make_unique<Diferido>(*this);
            m_destino = m_ctx.rechazos;
            m_ctx.rechazos = m_diferido.get();
        }
        // A validator's failed statement spoils nothing else of the file.
        m_recuperarAnterior = std::exchange(m_ctx.recuperarTrasErrorBD, [this] {
            if (m_tx)
                m_tx->deshacerRegistro();
        });
    }
}

void AlmacenRegistros::iniciarRegistro()
{
    if (m_tx)
        m_tx->iniciarRegistro();
}

// Runs a write that belongs to the file and not to the current record. In row mode the record's
// savepoint is closed first and a new one opened afterwards, also when an error that leaves the
// file alive is passed on, so the caller can carry on with its record. FallaArchivo opens none, as
// the file is over.
void AlmacenRegistros::escrituraDelArchivo(const std::function<void()> &f)
{
    if (!m_tx) {
        f();
        return;
    }
    // Outside the record's savepoint, so that undoing the record keeps it.
    if (!m_porLotes)
        m_tx->terminarRegistro();
    try {
        m_tx->protegido(f);
    } catch (const FallaArchivo &) {
        throw;
    } catch (const DbError &e) {
        if (e.deServidor())
            m_tx->fallar(e);
        if (!m_porLotes)
            m_tx->iniciarRegistro();
        throw;
    }
    if (!m_porLotes)
        m_tx->iniciarRegistro();
}

void AlmacenRegistros::terminarRegistro()
{
    if (!m_tx)
        return;
    m_tx->terminarRegistro();
    // The limit on events covers files with many rejected lines: 500 rows and 3500 rejections make
    // 4000 events and are sent although the rows are few. When enviarLote returns false the queue
    // is still whole, and escribirPendientes writes it.
    if ((m_pendientes.size() >= kFilasPorLote || m_eventos.size() >= 2 * kFilasPorLote) && !enviarLote())
        escribirPendientes();
}

void AlmacenRegistros::descartarPendientes()
{
    descartarVuelo();
    m_pendientes.clear();
    m_eventos.clear();
    // Put back only while the context still points at the deferred sink, so that another one set
    // in the meantime is left in place.
    if (m_diferido && m_ctx.rechazos == m_diferido.get())
        m_ctx.rechazos = m_destino;
}

// Without a table everything is written. With one, nothing happens unless a waiting row or the
// batch in flight belongs to it; if only the batch in flight does, that is completed and the queue
// stays. When the queue is written it goes whole, since its events refer to rows by index.
void AlmacenRegistros::escribirPendientes(const char *tabla)
{
    if (!m_tx)
        return;
    bool hay = !tabla;
    for (size_t i = 0; i < m_pendientes.size() && !hay; ++i)
        hay = qstrcmp(m_pendientes[i].mapa->tabla, tabla) == 0;
    // The batch in flight first: the rows in hand go after it, and a look-up
    // of its table must find it stored.
    if (m_vuelo && (hay || qstrcmp(m_vuelo->pendientes.front().mapa->tabla, tabla) == 0))
        completarVuelo();
    // A queued row has its event, so an empty list means there are no rows either. Rejections
    // without rows still go on to be reported.
    if (m_eventos.empty() || !hay)
        return;
    m_unicidad->pendientesEnviados();
    // The rows, table by table (a file fills one), in their order.
    std::vector<const MapaTabla *> mapas;
    for (const Pendiente &p : m_pendientes)
        if (std::find(mapas.begin(), mapas.end(), p.mapa) == mapas.end())
            mapas.push_back(p.mapa);
    for (const MapaTabla *m : mapas) {
        std::vector<int> filas;
        for (size_t i = 0; i < m_pendientes.size(); ++i)
            if (m_pendientes[i].mapa == m)
                filas.push_back(int(i));
        escribirLote(m_pendientes, *m, filas);
    }
    informar(m_pendientes, m_eventos);
    m_pendientes.clear();
    m_eventos.clear();
}

void AlmacenRegistros::informar(const std::vector<Pendiente> &pendientes, const std::vector<Evento> &eventos)
{
    // What the lines left, in line order.
    bool fallo = false;
    QList<Rechazo> rechazos;
    for (const Evento &e : eventos) {
        if (e.fila < 0) {
            rechazos << e.rechazo;
            continue;
        }
        const Pendiente &p = pendientes[size_t(e.fila)];
        if (p.fallida) {
            fallo = true;
            // The row was counted as inserted when it was queued, so the refusal takes that back:
            // 10 inserted and 0 rejected become 9 and 1.
            m_ctx.monitor.sumarContador(MonitorProceso::Insertados, -1);
            m_ctx.monitor.sumarContador(MonitorProceso::Rechazados);
            rechazos << Rechazo{p.mapa->tipoRechazo, p.estructura, p.numLinea, p.mensaje, p.linea};
        } else if (!p.remisionAgrupada.isEmpty()) {
            // Noted only now that the row is known to be stored. Row mode does the same right
            // after its insert runs.
            m_remisionesAgrupadas.insert(p.remisionAgrupada);
        }
    }
    if (m_destino && !rechazos.isEmpty())
        m_destino->rechazarVarios(m_ctx, rechazos);
    // A refused row may sit in the duplicate control's memory: what the
    // file stored is asked of the database again.
    m_unicidad->pendientesEscritos(fallo);
    m_tx->escrituraHecha();
}

// Sends the queue by COPY without waiting for the outcome; false leaves the queue as it was. It
// takes at least two rows, all of one table, a transaction that uses savepoints and a table that
// has a copia. The earlier batch is completed first, so no more than one is out at a time.
bool AlmacenRegistros::enviarLote()
{
    completarVuelo();
    if (m_pendientes.size() < 2 || !m_tx->usaPuntos())
        return false;
    const MapaTabla *mapa = m_pendientes.front().mapa;
    for (const Pendiente &p : m_pendientes)
        if (p.mapa != mapa)
            return false;
    Insercion *ins = nullptr;
    try {
        ins = &insercion(*mapa);
    } catch (const DbError &e) {
        // fallar has to leave by an exception, because ins is used right after this block.
        m_tx->fallar(e);
    }
    if (!ins->copia)
        return false;
    std::vector<const QVariantList *> valores;
    valores.reserve(m_pendientes.size());
    for (const Pendiente &p : m_pendientes)
        valores.push_back(&p.valores);
    // Its own savepoint: a refusal read later undoes this batch alone.
    m_tx->iniciarEnvio();
    bool enviado = false;
    try {
        enviado = ins->copia->enviar(valores);
    } catch (const DbError &e) {
        if (e.deServidor())
            m_tx->fallar(e);
        // Only the savepoint of this batch is undone. The rows are still in m_pendientes, so the
        // caller writes them by the slower way, which finds the refused one.
        m_tx->terminarEnvio(false);
        return false;
    }
    // A plain false is no refusal: the values are of a kind COPY does not carry. The savepoint
    // closes as a success, and without copia this table goes by inserts from then on.
    if (!enviado) {
        m_tx->terminarEnvio(true);
        ins->copia.reset();
        return false;
    }
    m_vuelo = std::make_unique<EnVuelo>(*this, *ins);
    // Both lists move together and start again empty, so the next row queued has index 0 and
    // cannot be confused with those in flight.
    m_vuelo->pendientes = std::exchange(m_pendientes, {});
    m_vuelo->eventos = std::exchange(m_eventos, {});
    m_pendientes.reserve(kFilasPorLote);
    m_unicidad->pendientesEnviados();
    // Gives the connection the object through which the batch can be completed or dropped.
    m_ctx.db->ponerEnCurso(m_vuelo.get());
    return true;
}

void AlmacenRegistros::completarVuelo()
{
    if (!m_vuelo)
        return;
    // The batch is taken off the connection and out of m_vuelo before any work is done with it, so
    // a nested call to completarVuelo finds nothing and returns at once.
    if (m_ctx.db->enCurso() == m_vuelo.get())
        m_ctx.db->ponerEnCurso(nullptr);
    const std::unique_ptr<EnVuelo> v = std::move(m_vuelo);
    bool hecho = true;
    try {
        v->ins.copia->terminar();
    } catch (const DbError &e) {
        if (e.deServidor())
            m_tx->fallar(e);
        hecho = false;
    }
    // Must come before the inserts below: after an error PostgreSQL refuses further statements
    // until the transaction goes back to a savepoint.
    m_tx->terminarEnvio(hecho);
    if (!hecho) {
        // One row refused spoils the batch: it goes again as inserts.
        std::vector<int> filas(v->pendientes.size());
        for (size_t i = 0; i < filas.size(); ++i)
            filas[i] = int(i);
        escribirInserciones(v->ins, v->pendientes, filas);
    }
    informar(v->pendientes, v->eventos);
}

// Forgets the rows in flight without reporting them or writing them again. It fits only where the
// file is being given up, or where escribirPendientes has already completed the batch, as in
// terminarArchivo.
void AlmacenRegistros::descartarVuelo() noexcept
{
    if (!m_vuelo)
        return;
    if (m_ctx.db && m_ctx.db->enCurso() == m_vuelo.get())
        m_ctx.db->ponerEnCurso(nullptr);
    if (m_vuelo->ins.copia)
        m_vuelo->ins.copia->descartar();
    m_vuelo.reset();
}

SqlQuery &AlmacenRegistros::sentenciaLote(Insercion &ins, int filas, std::unique_ptr<SqlQuery> &suelta)
{
    if (filas == 1)
        return *ins.q;
    // Full groups share ins.lote, while a smaller group has its statement in the caller's suelta,
    // which must outlive the returned reference. With porSentencia at 500, 1200 rows run lote
    // twice and a loose statement of 200.
    std::unique_ptr<SqlQuery> &q = filas == ins.porSentencia ? ins.lote : suelta;
    if (!q) {
        QString sql = ins.cabecera;
        sql.reserve(sql.size() + filas * (ins.fila.size() + 2));
        for (int k = 0; k < filas; ++k) {
            if (k)
                sql += QLatin1String(", ");
            sql += ins.fila;
        }
        q = std::make_unique<SqlQuery>(*m_ctx.db, sql, "almacenamiento de registros");
    }
    return *q;
}

bool AlmacenRegistros::escribirFila(Insercion &ins, Pendiente &p)
{
    try {
        m_tx->protegido([&] { ins.q->bindTodos(p.valores).exec(); });
        return true;
    } catch (const DbError &e) {
        // The statement is shared by the rows of the table, so values left bound by this one would
        // be taken for the next one's.
        ins.q->descartarEnlaces();
        // For these errors the whole file is given up; otherwise only this row is.
        if (e.deServidor())
            m_tx->fallar(e);
        m_ctx.monitor.lineaPaso(QStringLiteral("      Error En Proceso: ") + e.mensaje());
        // The refusal is kept with the row, and informar turns it into a rejection at the row's
        // place among the lines.
        p.fallida = true;
        p.mensaje = mensajeRechazoBD(m_ctx.db->dialecto(), *p.mapa, e);
        return false;
    }
}

// Chooses the way for the rows of one table: COPY for two or more, inserts when there is no copia
// or it did not store them. filas holds indexes into pendientes, in the order of the file.
void AlmacenRegistros::escribirLote(std::vector<Pendiente> &pendientes, const MapaTabla &mapa,
                                    const std::vector<int> &filas)
{
    Insercion *p = nullptr;
    try {
        p = &insercion(mapa);
    } catch (const DbError &e) {
        m_tx->fallar(e);
    }
    Insercion &ins = *p;
    retirarAltas(ins);
    if (ins.copia && filas.size() > 1 && escribirCopia(ins, pendientes, filas))
        return;
    escribirInserciones(ins, pendientes, filas);
}

void AlmacenRegistros::escribirInserciones(Insercion &ins, std::vector<Pendiente> &pendientes,
                                           const std::vector<int> &filas)
{
    size_t k = 0;
    while (k < filas.size()) {
        // The last group may be smaller, and a group of one goes straight to the single-row
        // statement.
        const int n = int(qMin<size_t>(size_t(ins.porSentencia), filas.size() - k));
        if (n == 1) {
            escribirFila(ins, pendientes[size_t(filas[k])]);
            ++k;
            continue;
        }
        std::unique_ptr<SqlQuery> suelta;
        SqlQuery *q = nullptr;
        try {
            q = &sentenciaLote(ins, n, suelta);
            for (int j = 0; j < n; ++j)
                q->bindTodos(pendientes[size_t(filas[k + size_t(j)])].valores);
            m_tx->protegido([q] { q->exec(); });
        } catch (const DbError &e) {
            // q is still null when building the statement was what failed; the rows then go one by
            // one as well.
            if (q)
                q->descartarEnlaces();
            if (e.deServidor())
                m_tx->fallar(e);
            // One row refused spoils the statement: each row again alone.
            for (int j = 0; j < n; ++j)
                escribirFila(ins, pendientes[size_t(filas[k + size_t(j)])]);
        }
        k += size_t(n);
    }
}

bool AlmacenRegistros::escribirCopia(Insercion &ins, std::vector<Pendiente> &pendientes,
                                     const std::vector<int> &filas)
{
    std::vector<const QVariantList *> valores;
    valores.reserve(filas.size());
    for (const int f : filas)
        valores.push_back(&pendientes[size_t(f)].valores);
    bool hecho = false;
    try {
        m_tx->protegido([&] { hecho = ins.copia->escribir(valores); });
    } catch (const DbError &e) {
        if (e.deServidor())
            m_tx->fallar(e);
        // One row refused spoils the copy: the batch goes again as inserts of
        // many rows, and a refused one of those row by row.
        return false;
    }
    // The values of this table are of a kind the copy does not carry.
    if (!hecho)
        ins.copia.reset();
    return hecho;
}

// Takes the triggers away at most once per file, and only for a table whose copy flag is left for
// marcarCopias to settle. reponerAltas has to bring them back before the transaction is confirmed.
void AlmacenRegistros::retirarAltas(const Insercion &ins)
{
    if (!ins.porMarcar || m_altasRetiradas || !m_tx)
        return;
    ejecutarEnArchivo(sentenciasRetirarAltasDeCopias(m_ctx.db->dialecto()));
    m_altasRetiradas = true;
}

void AlmacenRegistros::reponerAltas()
{
    // The flag is cleared before the statements run. Should they fail, the file fails with them
    // and its rollback restores the triggers.
    if (std::exchange(m_altasRetiradas, false))
        ejecutarEnArchivo(sentenciasReponerAltasDeCopias(m_ctx.db->dialecto()));
}

void AlmacenRegistros::ejecutarEnArchivo(const QStringList &sentencias)
{
    try {
        for (const QString &sql : sentencias)
            m_ctx.db->ejecutar(sql, {}, "almacenamiento de registros");
    } catch (const DbError &e) {
        // No single row is to blame for a statement of this kind, so the whole file fails.
        m_tx->fallar(e);
    }
}

void AlmacenRegistros::marcarCopias()
{
    if (m_remisionesPorMarcar.isEmpty())
        return;
    QVariantList remisiones;
    QStringList marcas;
    for (const QString &r : std::as_const(m_remisionesPorMarcar)) {
        remisiones << r;
        // One placeholder per remission, in the order of the values: three remissions give
        // (?,?,?).
        marcas << QStringLiteral("?");
    }
    // Emptied before the statements run, so that a failure leaves no remission of this file for
    // the next one.
    m_remisionesPorMarcar.clear();
    const Database &db = *m_ctx.db;
    try {
        for (const QString &sql : sentenciasMarcarCopiasNuevas(db.dialecto(), u'(' + marcas.join(u',') + u')'))
            db.ejecutar(sql, remisiones, "marca de las copias de las facturas");
    } catch (const DbError &e) {
        m_tx->fallar(e);
    }
}

void AlmacenRegistros::terminarArchivo()
{
    if (!m_tx)
        return;
    // The order matters: the last rows must be in the table before the triggers return and the
    // copies are marked, and all of that must precede confirmar. The call also completes the batch
    // in flight, so descartarPendientes has no rows left to lose.
    escribirPendientes();
    descartarPendientes();
    // Under the file's transaction and turn, with the rows it stored.
    reponerAltas();
    marcarCopias();
    m_ctx.recuperarTrasErrorBD = std::move(m_recuperarAnterior);
    // Moved to a local so that no file stays open here whatever confirmar does; if it throws, the
    // transaction object goes as the exception leaves.
    std::unique_ptr<TransaccionArchivo> tx = std::move(m_tx);
    try {
        tx->confirmar();
    } catch (...) {
        // Nothing of the file was kept: the memory of what it stored goes too.
        m_unicidad->iniciarArchivo();
        throw;
    }
}

void AlmacenRegistros::abandonarArchivo()
{
    descartarPendientes();
    m_remisionesPorMarcar.clear();
    // The rollback takes the triggers back.
    m_altasRetiradas = false;
    // After a failed confirmar the transaction is already gone and terminarArchivo has restored
    // the recovery function, so nothing is left to undo.
    if (!m_tx)
        return;
    m_ctx.recuperarTrasErrorBD = std::move(m_recuperarAnterior);
    // Destroying the transaction without confirmar is what undoes the file. The duplicate control
    // then has to forget the rows that went with it.
    m_tx.reset();
    m_unicidad->iniciarArchivo();
}

namespace {

// The load time a row of `mapa` is stored with, for its bulk insert.
QString fechaCarga(const MapaTabla &mapa, const Dialect &d)
{
    // Gives an SQL expression and not a value: the server's clock, the column of the copied row
    // when the map takes the time from elsewhere, or NULL for a table without Fecha_Sistema.
    for (const ColumnaMapa &c : mapa.columnas) {
        if (qstrcmp(c.columna, "Fecha_Sistema") != 0)
            continue;
        if (c.fuente == Fuente::FechaSistema)
            return d.fechaHoraActual();
        return CopiaPostgres::kAliasCopiada + QStringLiteral(".Fecha_Sistema");
    }
    return QStringLiteral("NULL");
}

} // namespace

AlmacenRegistros::Insercion &AlmacenRegistros::insercion(const MapaTabla &mapa)
{
    const size_t i = size_t(&mapa - todosLosMapas().data());
    std::unique_ptr<Insercion> &p = m_inserciones.at(i);
    if (p)
        return *p;
    const Database &db = *m_ctx.db;
    const Dialect &d = db.dialecto();
    const QString tabla = QString::fromLatin1(mapa.tabla);
    // Filled apart and put in its slot only at the end, so a failure halfway leaves the slot empty
    // and a later call builds it afresh.
    auto ins = std::make_unique<Insercion>();
    // valores: the row of the insert; copiadas and seleccion: the same row
    // through a bulk copy, the bound values read from the copy's columns.
    QStringList columnas, valores, copiadas, seleccion;
    InsercionConMarcas conMarcas;
    for (const ColumnaMapa &c : mapa.columnas) {
        const QString columna = QString::fromLatin1(c.columna);
        columnas << columna;
        ins->tipos << tipoDe(tabla, c.columna);
        switch (c.fuente) {
        case Fuente::Nulo:
            valores << QStringLiteral("NULL");
            break;
        case Fuente::Constante:
            // The program's own codes ('I', 'A', 'IM', 0) go in as literals.
            valores << literal(c.constante, ins->tipos.last());
            break;
        case Fuente::FechaSistema:
            valores << d.fechaHoraActual();
            break;
        case Fuente::MarcaCopia:
            valores << QString::number(m_marcaCopia);
            ins->porMarcar = m_marcaCopia == kCopiaPorMarcar;
            // Through the bulk copy each copy takes its flag as it goes in,
            // where the engine's insert brings it.
            if (m_porLotes && m_ctx.almacenaRegistros()) {
                conMarcas = insercionConMarcas(d, CopiaPostgres::tablaTemporal(tabla), fechaCarga(mapa, d));
                // The bulk copy takes this expression while valores keeps the plain flag, so the
                // fallback to inserts still has a complete row. The continue avoids a second entry
                // in seleccion for the same column.
                if (!conMarcas.marca.isEmpty()) {
                    seleccion << conMarcas.marca;
                    continue;
                }
            }
            break;
        case Fuente::FechaFactura:
            // The first invoice's start date of the set, else the server's date.
            valores << QStringLiteral("COALESCE(?, ") + d.fechaActual() + u')';
            copiadas << columna;
            seleccion << QStringLiteral("COALESCE(") + columna + QStringLiteral(", ") + d.fechaActual() + u')';
            continue;
        default:
            valores << QStringLiteral("?");
            copiadas << columna;
            seleccion << columna;
            continue;
        }
        // Reached by columns that bind nothing: the copy selects the same literal or function as
        // the insert. The other cases have added their own entry, so seleccion keeps one per
        // column, in the order of columnas.
        seleccion << valores.last();
    }
    ins->cabecera = QStringLiteral("INSERT INTO ") + tabla + QStringLiteral(" (") + columnas.join(QLatin1String(", "))
                    + QStringLiteral(") VALUES ");
    ins->fila = u'(' + valores.join(QLatin1String(", ")) + u')';
    // Counted in the text of the row, so no literal may contain a question mark. A row such as (?,
    // 'I', NULL, ?) gives 2.
    ins->marcas = int(ins->fila.count(u'?'));
    // Within the engine's limit on bound values per statement.
    ins->porSentencia = m_porLotes ? qMax(1, d.filasPorInsercion(qMax(1, ins->marcas))) : 1;
    ins->q = std::make_unique<SqlQuery>(db, ins->cabecera + ins->fila, "almacenamiento de registros");
    if (m_porLotes)
        ins->copia = CopiaPostgres::crear(db, tabla, copiadas, columnas, seleccion, conMarcas.antes, conMarcas.con,
                                          conMarcas.orden);
    p = std::move(ins);
    return *p;
}

Almacenamiento AlmacenRegistros::rechazar(const MapaTabla &mapa, const ResultadoRegistro &r, const QString &mensaje)
{
    // In batch mode this is the deferred sink, so the rejection waits for its turn among the rows,
    // while the counter below rises at once.
    if (m_ctx.rechazos)
        m_ctx.rechazos->rechazar(m_ctx, Rechazo{mapa.tipoRechazo, r.estructura, r.numLinea, mensaje, r.linea});
    m_ctx.monitor.sumarContador(MonitorProceso::Rechazados);
    return Almacenamiento::Rechazado;
}

Almacenamiento AlmacenRegistros::AdicionaAceptados(const ResultadoRegistro &r)
{
    const MapaTabla *mapa = mapaTabla(r.tipo, r.estructura);
    if (!mapa)
        return Almacenamiento::Rechazado;
    if (mapa->soloContarAlValidar && (m_ctx.soloValidar() || !m_ctx.variante.almacenarDetalle)) {
        m_ctx.monitor.sumarContador(MonitorProceso::Insertados);
        return Almacenamiento::Contado;
    }
    if (!m_ctx.db) {
        m_ctx.monitor.sumarContador(MonitorProceso::Insertados);
        return Almacenamiento::Contado;
    }

    // A user is a copy only of a user of the same remission.
    const QList<TerminoClave> *clave = &r.clave;
    QList<TerminoClave> conRemision;
    if (mapa->claveConRemision) {
        conRemision = r.clave;
        conRemision.append(TerminoClave{QLatin1String("Remision"), r.remision, TipoTermino::Texto});
        clave = &conRemision;
    }
    // Comes before the checks on the number of fields, so a repeated line is answered as repeated
    // and not rejected for its shape.
    switch (m_unicidad->ControlaUnicidad(*mapa, *clave, r, m_tx.get())) {
    case Unicidad::NoAlmacenado:
        break;
    case Unicidad::Repetido:
        return Almacenamiento::Repetido;
    case Unicidad::Actualizado:
        return Almacenamiento::Actualizado;
    case Unicidad::Fallo:
        return rechazar(*mapa, r, kMsgErrorAlmacen);
    }

    // More values than the table's columns, or fewer: the insert cannot be made.
    if (r.camposEnLinea() > mapa->camposAdmitidos())
        return rechazar(*mapa, r, mapa->mensajeFallo());
    // With campos at 10 and camposAdmitidos at 11, lines of 10 or 11 fields go on, one of 9 is
    // rejected here and one of 12 by the check above.
    if (r.camposEnLinea() < mapa->campos)
        return rechazar(*mapa, r, kMsgCamposMenor);

    const Dialect &d = m_ctx.db->dialecto();
    try {
        Insercion &ins = insercion(*mapa);
        SqlQuery &q = *ins.q;
        QVariantList valores;
        if (m_porLotes)
            valores.reserve(ins.marcas);
        // Values go in by position, so the loop below must call this once for each placeholder
        // insercion wrote, in the same column order, and not at all for constants, nulls, the load
        // time or the copy flag.
        auto poner = [&](const QVariant &v) {
            if (m_porLotes)
                valores.append(v);
            else
                q.bind(v);
        };
        QString codigoConsulta;
        for (size_t i = 0; i < mapa->columnas.size(); ++i) {
            const ColumnaMapa &c = mapa->columnas[i];
            switch (c.fuente) {
            case Fuente::Campo: {
                std::optional<QVariant> v = valorColumna(c.forma, r.vista(c.campo), ins.tipos[qsizetype(i)], d);
                // A value the server would refuse: nothing is stored, as for
                // a line of the wrong shape.
                if (!v) {
                    // Earlier columns of this row may already be bound in the shared statement. In
                    // batch mode they are only in the local list, which goes away by itself.
                    if (!m_porLotes)
                        q.descartarEnlaces();
                    return rechazar(*mapa, r, mapa->mensajeFallo());
                }
                if (mapa->tipo == TipoArchivo::AC && qstrcmp(c.columna, "Cod_Consulta") == 0)
                    codigoConsulta = v->toString();
                poner(*v);
                break;
            }
            case Fuente::FechaFactura:
                poner(fechaFactura(d));
                break;
            case Fuente::Constante:
            case Fuente::Nulo:
            case Fuente::FechaSistema:
                break;
            case Fuente::MarcaCopia:
                // Noted before the row is known to be stored, so marcarCopias may also receive a
                // remission whose row was refused.
                if (m_marcaCopia != 0)
                    m_remisionesPorMarcar.insert(r.remision);
                break;
            default:
                poner(*valorDeCarga(c.fuente, r, m_ctx));
                break;
            }
        }
        if (m_porLotes) {
            // The event takes the index the row is about to get, so it has to be added before the
            // row is.
            m_eventos.push_back(Evento{int(m_pendientes.size()), {}});
            m_pendientes.push_back(Pendiente{mapa, std::move(valores), r.estructura, r.numLinea, r.linea,
                                             mapa->tipo == TipoArchivo::AD ? r.remision : QString(), false});
            // Registered before the database has seen the row, so that later lines are checked
            // against it. If the row is refused afterwards, informar tells the duplicate control.
            m_unicidad->registrar(ControlUnicidad::consultaExcluida(codigoConsulta));
            m_ctx.monitor.sumarContador(MonitorProceso::Insertados);
            return Almacenamiento::Insertado;
        }
        retirarAltas(ins);
        q.exec();
        if (mapa->tipo == TipoArchivo::AD)
            m_remisionesAgrupadas.insert(r.remision);
        m_unicidad->registrar(ControlUnicidad::consultaExcluida(codigoConsulta));
    } catch (const DbError &e) {
        if (m_tx)
            m_tx->fallaRegistro(e);
        m_ctx.monitor.lineaPaso(QStringLiteral("      Error En Proceso: ") + e.mensaje());
        return rechazar(*mapa, r, mensajeRechazoBD(d, *mapa, e));
    }
    m_ctx.monitor.sumarContador(MonitorProceso::Insertados);
    return Almacenamiento::Insertado;
}

QVariant AlmacenRegistros::fechaFactura(const Dialect &d)
{
    // The text is parsed again only when it changes. m_fechaLista makes the first call parse too,
    // even when the start date is empty and equals the initial m_fechaTexto.
    if (m_fechaTexto != m_ctx.FechaInicioAF || !m_fechaLista) {
        m_fechaTexto = m_ctx.FechaInicioAF;
        m_fechaLista = true;
        const QDate f = fechaDiaPrimero(m_fechaTexto.trimmed());
        // A date that cannot be read becomes a null, which the COALESCE in the insert replaces
        // with the server's date.
        m_fechaValor = f.isValid() ? d.valorFecha(f) : QVariant(QMetaType(QMetaType::QString));
    }
    return m_fechaValor;
}

bool AlmacenRegistros::AdicionaNoAceptados(const ResultadoRegistro &r)
{
    // With no file open the transaction is null, and the failed record is then inserted on its
    // own.
    return m_fallidos->guardar(r, m_tx.get());
}

} // namespace norvane
