#pragma once

#include "load/checks/ResultadoRegistro.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

namespace norvane {

class LoadContext;
class SqlQuery;
class TransaccionArchivo;
struct MapaTabla;

extern const QString kMsgRegistroYaReportado; // "Registro Ya Reportado"

// What the duplicate control found for a record.
enum class Unicidad : quint8 {
    NoAlmacenado, // no copy stored, an exempt table, or no control in this load: insert it
    Repetido,     // a copy is stored; counted as repeated and rejected
    Actualizado,  // a copy is stored and took the run's letter; counted as inserted and rejected
    Fallo,        // the look-up itself failed (logged); the caller refuses the record
};

// The duplicate-record control of the writers (ControlaUnicidad): before an
// accepted record is inserted, is a row with the same key already stored?
// The key is the record's terms, bound; the statements are prepared once
// per table and key shape and reused for the run.
//
// The load's policy decides how it looks (LoadVariant::duplicados):
// - Completo: grouped descriptions, medicines, other services and
//   procedures are never looked up; a stored consultation whose code starts
//   with 23, 24, 87 to 97 or 99 is no earlier copy; a stored G, C or U row
//   takes the run's letter by the upgrade table (U over G and C, C over G
//   and U, G over nothing).
// - Consolidado: consultations are not looked up either, and a found copy
//   is only counted as repeated.
// - Ninguno: nothing is looked up.
// A validate-only run (TipoCargue 0) looks nothing up. Rows of a
// validate-only run ('V') in progress are no earlier copy.
//
// A found copy: the record is counted (repeated or inserted), reported as
// "Registro Ya Reportado" through the file's rejection writer (none for the
// administrator totals) and not inserted.
//
// Within one data file, a group of records (an invoice of a provider, the
// users of a remission, the totals of an administrator) that had no stored
// row when the file first met it is looked up in memory: the keys the file
// itself stored in that group since. Whether an invoice group holds rows is
// read at once for the invoices of the record's remission, and for the
// invoices file also for every stored invoice of the provider, so that a
// first load probes no group. A group of one remission or administrator
// that holds rows (the users) has its stored keys and letters read at once,
// and so do the invoices of the provider for the invoices file and, for the
// other files, the invoices of the record's remission: a key found there
// whose letter the run leaves as it is, or a key absent from a read that
// could hold every row, is answered without a look-up; the rows the file
// stores in a read group join the read. Call iniciarArchivo() before each
// file and registrar() after each insert of a record it answered
// NoAlmacenado.
// What is held in memory is bounded: past kTopeMemoria groups and keys the
// file's groups are forgotten and probed again, and the file's own rows are
// then found in the database.
class ControlUnicidad
{
public:
    explicit ControlUnicidad(LoadContext &ctx);
    ~ControlUnicidad();

    // tx: the file's transaction, to undo a failed statement (may be null).
    Unicidad ControlaUnicidad(const MapaTabla &mapa, const QList<TerminoClave> &clave, const ResultadoRegistro &r,
                              TransaccionArchivo *tx);

    // The record last answered NoAlmacenado was inserted (a consultation
    // whose code never counts as an earlier copy is not kept).
    void registrar(bool consultaExcluida);
    // Forgets what the previous file stored.
    void iniciarArchivo()
    {
        olvidarGrupos();
        m_espera = {};
        pendientesEscritos(false);
        olvidarFacturas();
        olvidarLecturas();
    }

    // Rows the store keeps for a later batch are not in the database yet:
    // before a look-up that could find one of them, f writes them.
    void alEscribirPendientes(std::function<void()> f) { m_escribirPendientes = std::move(f); }
    // The waiting rows went to the database as one batch, which may still
    // be refused there (the server stores it while the lines go on).
    void pendientesEnviados();
    // The batch sent last is stored; when a row of it was refused, what the
    // file stored is forgotten and asked of the database again.
    void pendientesEscritos(bool conRechazo);

    static constexpr qsizetype kTopeMemoria = 20000;
    // Invoices of one remission (or of one provider, for the invoices
    // file) read at once; past it, groups are probed.
    static constexpr qsizetype kTopeFacturas = 100000;
    // Stored keys of the groups read at once in one file; past it, the keys
    // are looked up one by one.
    static constexpr qsizetype kTopeFilasGrupo = 100000;

    // The statements the control sent to the database so far.
    qint64 sentencias() const { return m_sentencias; }

    // True when the table is looked up in this load.
    bool controlada(const QString &tabla) const { return controlada(m_ctx, tabla); }
    static bool controlada(const LoadContext &ctx, const QString &tabla);
    // A stored consultation with this code is never an earlier copy.
    static bool consultaExcluida(QStringView codigo);

private:
    struct Sentencias;
    struct Grupo
    {
        bool vacio = false;     // no stored row when the file first met the group
        QSet<QString> claves;   // keys the file stored in it since
    };
    Sentencias &sentencias(const QString &tabla, const QList<TerminoClave> &clave);
    // The group of a key and the key itself as texts; false when the key
    // has no group (or a value that matches nothing).
    bool textosClave(const QString &tabla, const QList<TerminoClave> &clave, QString &grupo,
                     QVariantList &valoresGrupo, QString &completa) const;
    // True when the group had no stored row the first time the file met it
    // (answered by the invoices of the record's remission, else probed in
    // the database then).
    bool grupoVacio(const QString &tabla, const QString &textoGrupo, const QVariantList &valoresGrupo,
                    const bool *llena);
    bool sondaVacia(const QString &tabla, const QVariantList &valoresGrupo);
    // The invoices of a remission, read once per file and table with
    // whether each held rows of the table then; for the invoices file also
    // those of the provider, where an invoice absent from the read holds
    // none. The file's own rows mark theirs. Null when the read cannot
    // tell.
    struct Facturas;
    bool *facturaLlena(const QString &tabla, const QString &textoGrupo, const QVariantList &valoresGrupo,
                       const QString &remision);
    // The read of clave, made on first use: the remission's invoices, or
    // with no remission every stored invoice of the provider.
    Facturas &facturasLeidas(const QString &clave, const QString &tabla, const QString &remision,
                             const QVariant &codIps);
    void olvidarFacturas();
    // The group's read that answers for the record last looked up (empty:
    // none).
    QString lecturaDe(const QString &tabla, const QString &textoGrupo, const QString &remision) const;
    // What the group's stored keys, read at once, say of the key: absent
    // (the read and the file's rows since hold every stored row of the
    // group), stored with one letter (trimmed, empty for NULL) or not known
    // (numeric keys are never read at once).
    enum class Leida : quint8 { NoSabe, Ausente, Hallada };
    Leida letraLeida(const QString &tabla, const QList<TerminoClave> &clave, const QVariantList &valoresGrupo,
                     const QString &textoClave, const QString &remision, QString &letra);
    void olvidarLecturas()
    {
        m_filasGrupos.clear();
        m_filasLeidas = 0;
        m_lecturaDeFactura.clear();
    }
    void olvidarGrupos()
    {
        m_grupos.clear();
        m_claves.clear();
    }
    // The consultation-code condition of the look-ups (" AND ..."), or empty.
    QString exclusionConsultas(const QString &tabla, const QString &prefijo = QString()) const;

    LoadContext &m_ctx;
    QHash<QString, std::shared_ptr<Sentencias>> m_cache;
    QHash<QString, std::shared_ptr<SqlQuery>> m_sondas;
    // Group -> it was empty; the keys (they hold their group's values) the
    // file stored in the empty groups since.
    QHash<QString, bool> m_grupos;
    QSet<QString> m_claves;
    // Per table, Cod_IPS and remission (folded).
    QHash<QString, std::shared_ptr<Facturas>> m_facturas;
    // Per read (a remission, a provider, the invoices of a remission):
    // folded key -> its stored letter (nullopt: rows of the key disagree, or
    // an update changed it); not complete when the read could not tell.
    struct FilasGrupo
    {
        bool completa = false;
        QHash<QString, std::optional<QString>> filas;
    };
    QHash<QString, FilasGrupo> m_filasGrupos;
    qsizetype m_filasLeidas = 0;
    // Invoice group -> the read the file's rows in it were stored under
    // (nullopt: several). A row stored under another remission's read, or
    // none, is not in the reads that list the invoice too.
    QHash<QString, std::optional<QString>> m_lecturaDeFactura;
    QHash<QString, std::shared_ptr<SqlQuery>> m_lecturasFacturas;
    qint64 m_sentencias = 0;
    bool *m_llenaConsultada = nullptr; // the invoice of the record last looked up
    QString m_grupoPendiente;
    QString m_clavePendiente;
    // The groups and keys of the rows waiting for their batch, and of those
    // of the batch sent and not known stored yet; a waiting row whose key
    // has no text makes every look-up write them first.
    std::function<void()> m_escribirPendientes;
    struct Espera
    {
        QSet<QString> grupos;
        QSet<QString> claves;
        bool sinClave = false;
    };
    Espera m_espera, m_enviada;
    bool sinClaveEnEspera() const { return m_espera.sinClave || m_enviada.sinClave; }
    bool gruposEnEspera() const { return !m_espera.grupos.isEmpty() || !m_enviada.grupos.isEmpty(); }
    bool clavesEnEspera() const { return !m_espera.claves.isEmpty() || !m_enviada.claves.isEmpty(); }
    bool grupoEnEspera(const QString &g) const { return m_espera.grupos.contains(g) || m_enviada.grupos.contains(g); }
    bool claveEnEspera(const QString &k) const { return m_espera.claves.contains(k) || m_enviada.claves.contains(k); }
    // The last record the control looked up: its key's texts, if any.
    bool m_consultado = false;
    bool m_claveConocida = false;
    QString m_tablaConsultada;
    QString m_grupoConsultado;
    QString m_claveConsultada;
    QString m_lecturaConsultada;
    bool m_letraAlmacenada = false; // the table stores the run's letter
    void escribirSi(bool hace)
    {
        if (hace && m_escribirPendientes)
            m_escribirPendientes();
    }
};

} // namespace norvane
