#pragma once

#include "load/checks/Rechazos.h"
#include "load/checks/ResultadoRegistro.h"
#include "load/storage/TransaccionArchivo.h"

#include <QSet>
#include <QStringList>
#include <array>
#include <functional>
#include <memory>
#include <vector>

namespace norvane {

class Dialect;
class LoadContext;
class ControlUnicidad;
class AlmacenFallidos;
struct MapaTabla;

extern const QString kMsgErrorAlmacen; // "Error de base de datos al almacenar el registro"
extern const QString kMsgFacturaImportada;  // "Factura ya importada"
extern const QString kMsgTotalesImportados; // "Totales ya importados"

// What became of a record handed to the store.
enum class Almacenamiento : quint8 {
    Insertado,   // one row stored (counter 1)
    Actualizado, // a stored copy took the run's letter (counter 1, rejected "Registro Ya Reportado")
    Repetido,    // a stored copy exists (counter 2, rejected "Registro Ya Reportado")
    Contado,     // a validate-only run: counted in counter 1, nothing stored
    Rechazado,   // the insert could not be made: rejected, counter 3 where the writer counts
};

// The storage frame of a run: the writers of the eleven loaded-record tables
// (AdicionaAceptados<XX>) as column maps over one insert each, the duplicate
// control and the failed records of contracted loads, inside the data
// file's transaction.
//
// The reader drives it, for each data file:
//
//   AlmacenRegistros almacen(ctx);              // once per run (after ctx.db is open)
//   almacen.iniciarArchivo();                   // opens the file's transaction
//   for each line:
//       almacen.iniciarRegistro();              // the record's savepoint
//       CheckRips(ctx, tabla, linea, n, clave, r);
//       if (r.aceptado) almacen.AdicionaAceptados(r);
//       else if (contracted provider load) almacen.AdicionaNoAceptados(r);
//       almacen.terminarRegistro();
//   almacen.terminarArchivo();                  // commits the file
//
// Cancel: terminarArchivo() commits what was read. A lock, a busy database
// or a lost connection is no record's fault: the store throws FallaArchivo
// with the file rolled back.
//
// In batches (porLotes, where the engine takes several rows in one
// statement) the accepted records wait in memory and are written together,
// many rows per statement (on PostgreSQL one bulk copy), when enough have
// gathered, before a look-up of the duplicate control or of the checks that
// could miss them, and at the file's end. Until then the file's rejections wait too, so that they come
// out in line order with those of a row the database refuses: such a row
// is written again alone, so that it loses only itself, and is reported
// and counted as in the record-by-record path. On PostgreSQL a full batch
// is sent without waiting for the server to store it: the lines go on
// while it does, and its end is read before anything else uses the
// connection (Database::completarEnCurso); a refusal there undoes that
// batch alone, which is written again as above. One batch at a time.
// While a file is open the store answers ctx.recuperarTrasErrorBD, so
// that a validator's failed statement undoes only its own record's work. Every value is bound; each statement is prepared once per run and
// reused. Nothing here shows a window: counters, step-log lines and
// rejections go to ctx.monitor and ctx.rechazos.
class AlmacenRegistros
{
public:
    explicit AlmacenRegistros(LoadContext &ctx, bool porLotes = true);
    ~AlmacenRegistros();
    AlmacenRegistros(const AlmacenRegistros &) = delete;
    AlmacenRegistros &operator=(const AlmacenRegistros &) = delete;

    // facturas: the file stores invoices.
    void iniciarArchivo(bool facturas = false);
    void iniciarRegistro();
    void terminarRegistro();
    // Marks the invoice copies the file stored (MarcaCopias.h) and commits
    // the file. Throws FallaArchivo.
    void terminarArchivo();
    // Rolls the file back (the run stops on a lock or a lost connection).
    void abandonarArchivo();
    // Writes the rows waiting for their batch, and reports what the lines
    // left, when one of them is of `tabla` (any table when null). Throws
    // FallaArchivo.
    void escribirPendientes(const char *tabla = nullptr);
    bool porLotes() const { return m_porLotes; }
    // Runs f, a write of the file's own (not of the record in hand), inside
    // the file's transaction: a later undo of the record keeps it, and the
    // file's rollback takes it back. A lock or a lost connection throws
    // FallaArchivo (the file rolled back); any other failure of f undoes f
    // alone and is rethrown. Call it between iniciarRegistro() and
    // terminarRegistro().
    void escrituraDelArchivo(const std::function<void()> &f);
    // The open file transaction (nullptr between files or without a database).
    TransaccionArchivo *transaccion() { return m_tx.get(); }

    // AdicionaAceptados<XX>: stores a record its check accepted, from the
    // values the check left (never from the line again):
    // 1. a validate-only run, or a load that stores no detail, only counts
    //    the detail files (AD, AC, AP, AU, AH, AN, AM, AT) in counter 1;
    // 2. the duplicate control (the user key takes the remission);
    // 3. a line with a field more than its layout admits, or one that falls
    //    short, or a value the column cannot take, stores nothing and is
    //    rejected with "Número de campos excede el esperado " ("Número de
    //    Campos Excede el Esperado " for other services), or "Número de
    //    campos menor al esperado" when it falls short;
    // 4. one insert; counter 1 + 1. A database error undoes the record's
    //    statements, goes to the step log and rejects the record with
    //    kMsgErrorAlmacen. In batches the row is only handed to the batch
    //    (Insertado), and a refusal is reported when the batch is written.
    // Rejections go to the file's rejection writer (the administrator totals
    // to the invoices'); counter 3 grows with each.
    Almacenamiento AdicionaAceptados(const ResultadoRegistro &r);

    // AdicionaNoAceptados<XX>: in a contracted load (TipoCargue 3 or 4, when
    // the load keeps them), keeps a provider-layout record that failed its
    // check in its table's _CM twin; no AD or AN record, nor any of the
    // administrator layout. True when a row was stored.
    bool AdicionaNoAceptados(const ResultadoRegistro &r);

    // The remissions of the grouped descriptions stored since the last call
    // (what ConstruyeRipsAgrupado cleans after a provider set).
    QStringList tomarRemisionesAgrupadas();

private:
    struct Insercion;
    // A row waiting for its batch.
    struct Pendiente
    {
        const MapaTabla *mapa = nullptr;
        QVariantList valores;
        Estructura estructura = Estructura::IPS;
        qint64 numLinea = 0;
        QString linea;
        QString remisionAgrupada;
        bool fallida = false;
        QString mensaje; // of a refused row
    };
    // What a line left while rows wait: a row (fila >= 0) or a rejection.
    struct Evento
    {
        int fila = -1;
        Rechazo rechazo;
    };
    class Diferido;
    class EnVuelo;
    Insercion &insercion(const MapaTabla &mapa);
    SqlQuery &sentenciaLote(Insercion &ins, int filas, std::unique_ptr<SqlQuery> &suelta);
    void escribirLote(std::vector<Pendiente> &pendientes, const MapaTabla &mapa, const std::vector<int> &filas);
    // The rows as inserts of many rows, and those of a refused insert row
    // by row.
    void escribirInserciones(Insercion &ins, std::vector<Pendiente> &pendientes, const std::vector<int> &filas);
    // The batch through the connection's bulk copy; false (nothing written)
    // when it cannot take these rows or the database refused one of them.
    bool escribirCopia(Insercion &ins, std::vector<Pendiente> &pendientes, const std::vector<int> &filas);
    // One row alone; false (logged) when the database refuses it.
    bool escribirFila(Insercion &ins, Pendiente &p);
    // What the lines of a written batch left, in line order.
    void informar(const std::vector<Pendiente> &pendientes, const std::vector<Evento> &eventos);
    // Sends the rows in hand as a batch the server stores while the lines
    // go on; false (nothing sent) where the connection cannot.
    bool enviarLote();
    // Reads the end of the batch in flight and reports it.
    void completarVuelo();
    void descartarVuelo() noexcept;
    void descartarPendientes();
    Almacenamiento rechazar(const MapaTabla &mapa, const ResultadoRegistro &r, const QString &mensaje);
    // Fecha_Factura: FechaInicioAF read day first; NULL (the server's date)
    // when there is none or it is no date.
    QVariant fechaFactura(const Dialect &d);

    LoadContext &m_ctx;
    const bool m_porLotes;
    std::unique_ptr<TransaccionArchivo> m_tx;
    std::vector<Pendiente> m_pendientes;
    std::vector<Evento> m_eventos;
    std::unique_ptr<EnVuelo> m_vuelo;
    std::unique_ptr<Diferido> m_diferido;
    // Where the file's rejections go once their rows are written.
    SumideroRechazos *m_destino = nullptr;
    std::unique_ptr<ControlUnicidad> m_unicidad;
    std::unique_ptr<AlmacenFallidos> m_fallidos;
    std::array<std::unique_ptr<Insercion>, 18> m_inserciones;
    std::function<void()> m_recuperarAnterior;
    QSet<QString> m_remisionesAgrupadas;
    // The flag the run stores its invoice copies with, and the remissions
    // of the file's copies stored with one that the load marks itself
    // (MarcaCopias.h) before the file commits.
    int m_marcaCopia = 0;
    QSet<QString> m_remisionesPorMarcar;
    void marcarCopias();
    // The insert triggers of the invoices, which leave such copies alone,
    // are out of the file's transaction from its first insert of them to
    // its marking (MarcaCopias.h).
    bool m_altasRetiradas = false;
    void retirarAltas(const Insercion &ins);
    void reponerAltas();
    // Statements of the file's transaction; a failure fails the file.
    void ejecutarEnArchivo(const QStringList &sentencias);
    QString m_fechaTexto;
    QVariant m_fechaValor;
    bool m_fechaLista = false;
};

} // namespace norvane
