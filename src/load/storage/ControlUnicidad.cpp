#include "load/storage/ControlUnicidad.h"

#include "common/ClaveTexto.h"
#include "common/MonitorProceso.h"
#include "db/Database.h"
#include "db/DbError.h"
#include "db/SqlQuery.h"
#include "db/TransaccionEscritura.h"
#include "load/checks/LoadContext.h"
#include "load/checks/Rechazos.h"
#include "load/storage/ColumnasAlmacen.h"
#include "load/storage/TransaccionArchivo.h"

#include <algorithm>
#include <array>
#include <utility>

namespace norvane {

const QString kMsgRegistroYaReportado = QStringLiteral("Registro Ya Reportado");

namespace {

const QString kConsulta = QStringLiteral("Rips_Consulta");
const QString kTotales = QStringLiteral("Rips_Totales");
const QString kFacturas = QStringLiteral("Rips_Servicios_Facturados");

// Never looked up: every accepted line of these tables is inserted.
bool exenta(const QString &tabla)
{
    return tabla == QLatin1String("Rips_Descripcion_Agrupada") || tabla == QLatin1String("Rips_Medicamentos")
           || tabla == QLatin1String("Rips_Otros_Servicios") || tabla == QLatin1String("Rips_Procedimiento");
}

// The letter a stored row takes when the run's letter meets it (null: no
// update), and whether the record then counts as inserted.
struct Decision
{
    QChar letra; // null: no update
    bool insertado = false;
};

// The columns that gather the records of one group within a file.
struct ColumnasGrupo
{
    std::array<QLatin1String, 2> columnas;
    int cuantas;
};

ColumnasGrupo columnasGrupo(QStringView tabla)
{
    if (tabla == QLatin1String("Rips_Usuario"))
        return {{QLatin1String("Remision"), QLatin1String()}, 1};
    if (tabla == kTotales)
        return {{QLatin1String("Cod_EAS"), QLatin1String()}, 1};
    return {{QLatin1String("Cod_IPS"), QLatin1String("Num_Factura")}, 2};
}

// Letter case folded as both engines fold it (ASCII letters only), so that
// two keys equal here are equal in the database too.
QString plegar(QString s)
{
    const auto minuscula = [](QChar c) { return c >= u'a' && c <= u'z'; };
    if (std::none_of(s.cbegin(), s.cend(), minuscula))
        return s;
    for (QChar &c : s)
        if (minuscula(c))
            c = QChar(c.unicode() - (u'a' - u'A'));
    return s;
}

// A key term as text: texts and hours folded (both columns compare
// case-insensitively), dates and numbers as the driver gives them.
QString textoTermino(TipoTermino tipo, const QVariant &v)
{
    return tipo == TipoTermino::Texto || tipo == TipoTermino::Hora ? plegar(v.toString()) : v.toString();
}

const QString kCondicionConsulta = QStringLiteral(
    " NOT IN ('23', '24', '87', '88', '89', '90', '91', '92', '93', '94', '95', '96', '97', '99')");

Decision decidir(QChar almacenada, QChar entrante)
{
    const QChar S = almacenada.toUpper();
    const QChar T = entrante.toUpper();
    if (S == u'G' && T == u'C')
        return {u'C', true};
    if (S == u'G' && T == u'U')
        return {u'U', true};
    if (S == u'C' && (T == u'C' || T == u'G'))
        return {u'C', false};
    if (S == u'C' && T == u'U')
        return {u'U', true};
    if (S == u'U' && T == u'C')
        return {u'C', true};
    return {QChar(), false};
}

} // namespace

struct ControlUnicidad::Sentencias
{
    std::unique_ptr<SqlQuery> busqueda;
    std::unique_ptr<SqlQuery> actualizacion;
    // The same without waiting for rows another session holds.
    std::unique_ptr<SqlQuery> sinEsperar;
    QString tabla;
    QString condicion;
};

struct ControlUnicidad::Facturas
{
    bool valida = false;
    bool completa = false;       // every stored invoice of the provider is listed
    QHash<QString, bool> llenas; // folded Num_Factura -> the group holds rows
};

ControlUnicidad::ControlUnicidad(LoadContext &ctx) : m_ctx(ctx) {}

void ControlUnicidad::olvidarFacturas()
{
    m_facturas.clear();
    m_llenaConsultada = nullptr;
}

ControlUnicidad::Facturas &ControlUnicidad::facturasLeidas(const QString &clave, const QString &tabla,
                                                           const QString &remision, const QVariant &codIps)
{
    std::shared_ptr<Facturas> &f = m_facturas[clave];
    if (f)
        return *f;
    f = std::make_shared<Facturas>();
    const bool delPrestador = remision.isEmpty();
    std::shared_ptr<SqlQuery> &q = m_lecturasFacturas[delPrestador ? QString() : tabla];
    if (!q) {
        const QString sql =
            delPrestador
                ? QStringLiteral("SELECT Num_Factura, 1 FROM Rips_Servicios_Facturados "
                                 "WHERE Cod_IPS = ? AND (Tipo_RIPS IS NULL OR Tipo_RIPS <> 'V')")
                : QStringLiteral("SELECT F.Num_Factura, CASE WHEN EXISTS (SELECT 1 FROM ") + tabla +
                      QStringLiteral(" D WHERE D.Cod_IPS = F.Cod_IPS AND D.Num_Factura = F.Num_Factura "
                                     "AND (D.Tipo_RIPS IS NULL OR D.Tipo_RIPS <> 'V')") +
                      exclusionConsultas(tabla, QStringLiteral("D.")) +
                      QStringLiteral(") THEN 1 ELSE 0 END FROM Rips_Servicios_Facturados F "
                                     "WHERE F.Remision = ? AND F.Cod_IPS = ?");
        q = std::make_shared<SqlQuery>(*m_ctx.db, m_ctx.db->dialecto().limitar(sql, int(kTopeFacturas) + 1),
                                       "control de duplicados");
    }
    // Rows still waiting are not in the database yet.
    escribirSi(sinClaveEnEspera() || gruposEnEspera());
    ++m_sentencias;
    if (!delPrestador)
        q->bind(remision);
    q->bind(codIps).exec();
    bool ascii = true;
    while (q->next() && f->llenas.size() <= kTopeFacturas) {
        const QString numero = q->value(0).toString();
        ascii = ascii && esAscii(numero);
        f->llenas.insert(plegar(numero), q->value(1).toInt() != 0);
    }
    q->terminar();
    // Too many to hold: the groups are probed one by one.
    f->valida = f->llenas.size() <= kTopeFacturas;
    // The database may fold letters outside ASCII otherwise: an invoice
    // absent from the read could still match one of them.
    f->completa = delPrestador && ascii;
    if (!f->valida)
        f->llenas.clear();
    return *f;
}

bool *ControlUnicidad::facturaLlena(const QString &tabla, const QString &textoGrupo,
                                    const QVariantList &valoresGrupo, const QString &remision)
{
    if (columnasGrupo(tabla).cuantas != 2)
        return nullptr;
    // textoGrupo: the table, Cod_IPS and Num_Factura folded, between 0x1e.
    const qsizetype a = textoGrupo.indexOf(QChar(0x1e));
    const qsizetype b = textoGrupo.indexOf(QChar(0x1e), a + 1);
    if (a < 0 || b < 0)
        return nullptr;
    const QStringView prestador = QStringView(textoGrupo).left(b);
    const QString numero = textoGrupo.sliced(b + 1);
    if (!remision.isEmpty()) {
        Facturas &f = facturasLeidas(prestador + QChar(0x1e) + plegar(remision), tabla, remision, valoresGrupo.value(0));
        const auto it = f.valida ? f.llenas.find(numero) : f.llenas.end();
        if (it != f.llenas.end())
            return &it.value();
    }
    // The invoices file: an invoice the remission does not list may be
    // stored under another remission of the provider.
    if (tabla != kFacturas || !esAscii(textoGrupo))
        return nullptr;
    Facturas &f = facturasLeidas(prestador.toString(), tabla, QString(), valoresGrupo.value(0));
    if (!f.valida || !f.completa)
        return nullptr;
    auto it = f.llenas.find(numero);
    if (it == f.llenas.end()) {
        if (f.llenas.size() >= kTopeFacturas) {
            f.valida = false;
            f.llenas.clear();
            return nullptr;
        }
        it = f.llenas.insert(numero, false);
    }
    return &it.value();
}

QString ControlUnicidad::lecturaDe(const QString &tabla, const QString &textoGrupo, const QString &remision) const
{
    // The invoices file reads its provider's invoices, the users and totals
    // their group of one remission or administrator, the other detail files
    // the invoices of the record's remission, when the remission's read
    // listed the record's invoice (every stored row of those invoices, under
    // any remission).
    const ColumnasGrupo g = columnasGrupo(tabla);
    if (g.cuantas == 1)
        return textoGrupo;
    const QString prestador = textoGrupo.left(textoGrupo.lastIndexOf(QChar(0x1e)));
    if (tabla == kFacturas)
        return prestador;
    if (m_llenaConsultada && !remision.isEmpty())
        return prestador + QChar(0x1d) + plegar(remision);
    return {};
}

ControlUnicidad::Leida ControlUnicidad::letraLeida(const QString &tabla, const QList<TerminoClave> &clave,
                                                   const QVariantList &valoresGrupo, const QString &textoClave,
                                                   const QString &remision, QString &letra)
{
    if (m_lecturaConsultada.isEmpty() || !esAscii(textoClave) || textoClave.contains(QStringLiteral(" \x1f")))
        return Leida::NoSabe;
    for (const TerminoClave &t : clave)
        if (t.tipo == TipoTermino::Numero)
            return Leida::NoSabe;
    const bool deRemision = columnasGrupo(tabla).cuantas == 2 && tabla != kFacturas;
    auto grupo = m_filasGrupos.constFind(m_lecturaConsultada);
    if (grupo == m_filasGrupos.cend()) {
        QString firma = (deRemision ? QStringLiteral("remision|") : QStringLiteral("grupo|")) + tabla;
        QStringList columnas;
        for (const TerminoClave &t : clave) {
            if (!esIdentificadorSeguro(t.columna))
                return Leida::NoSabe;
            firma += u'|';
            firma += t.columna;
            columnas << QStringLiteral("D.") + t.columna;
        }
        std::shared_ptr<SqlQuery> &q = m_lecturasFacturas[firma];
        if (!q) {
            const QString filtro = QStringLiteral(" AND (D.Tipo_RIPS IS NULL OR D.Tipo_RIPS <> 'V')") +
                                   exclusionConsultas(tabla, QStringLiteral("D."));
            const QString sql =
                QStringLiteral("SELECT ") + columnas.join(QLatin1String(", ")) + QStringLiteral(", D.Tipo_RIPS FROM ") +
                (deRemision ? QString(QStringLiteral("Rips_Servicios_Facturados F") +
                                      m_ctx.db->dialecto().unirPorFila(
                                          tabla, QStringLiteral("D"),
                                          QStringLiteral("D.Cod_IPS = F.Cod_IPS AND D.Num_Factura = F.Num_Factura")) +
                                      QStringLiteral(" WHERE F.Remision = ? AND F.Cod_IPS = ?"))
                            : QString(tabla + QStringLiteral(" D WHERE D.") + columnasGrupo(tabla).columnas[0] +
                                      QStringLiteral(" = ?"))) +
                filtro;
            q = std::make_shared<SqlQuery>(*m_ctx.db, m_ctx.db->dialecto().limitar(sql, int(kTopeFilasGrupo) + 1),
                                           "control de duplicados");
        }
        // Rows still waiting are not in the database yet.
        escribirSi(sinClaveEnEspera() || gruposEnEspera());
        ++m_sentencias;
        if (deRemision)
            q->bind(remision);
        q->bind(valoresGrupo.value(0)).exec();
        FilasGrupo leidas;
        bool valida = true;
        qsizetype cuantas = 0;
        while (valida && q->next()) {
            valida = ++cuantas <= kTopeFilasGrupo;
            QString k;
            bool nula = false;
            for (qsizetype i = 0; i < clave.size(); ++i) {
                const QVariant v = q->value(int(i));
                // NULL matches no key; outside ASCII the database may fold
                // letters otherwise, and one that pads texts ignores
                // trailing blanks: another row could match the key.
                nula = nula || v.isNull();
                const QString texto = textoTermino(clave[i].tipo, v);
                valida = valida && esAscii(texto) && !texto.endsWith(u' ');
                k += clave[i].columna;
                k += u'=';
                k += texto;
                k += QChar(0x1f);
            }
            if (nula)
                continue;
            const QVariant l = q->value(int(clave.size()));
            const QString letraFila = l.isNull() ? QString() : l.toString().trimmed();
            const auto it = leidas.filas.find(k);
            if (it == leidas.filas.end())
                leidas.filas.insert(k, letraFila);
            else if (*it && **it != letraFila)
                *it = std::nullopt;
        }
        q->terminar();
        leidas.completa = valida;
        if (!valida)
            leidas.filas.clear();
        if (m_filasLeidas + leidas.filas.size() > kTopeFilasGrupo) {
            m_filasGrupos.clear();
            m_filasLeidas = 0;
        }
        m_filasLeidas += leidas.filas.size();
        grupo = m_filasGrupos.insert(m_lecturaConsultada, std::move(leidas));
    }
    if (!grupo->completa)
        return Leida::NoSabe;
    // Every stored row of the group is in the read or was stored by the
    // file since (registrar()).
    const auto it = grupo->filas.constFind(textoClave);
    if (it == grupo->filas.cend()) {
        const auto f = m_lecturaDeFactura.constFind(m_grupoConsultado);
        return f == m_lecturaDeFactura.cend() || *f == m_lecturaConsultada ? Leida::Ausente : Leida::NoSabe;
    }
    if (!*it)
        return Leida::NoSabe;
    letra = **it;
    return Leida::Hallada;
}

ControlUnicidad::~ControlUnicidad() = default;

bool ControlUnicidad::controlada(const LoadContext &ctx, const QString &tabla)
{
    switch (ctx.variante.duplicados) {
    case ControlDuplicados::Ninguno:
        return false;
    case ControlDuplicados::Consolidado:
        if (tabla == kConsulta)
            return false;
        break;
    case ControlDuplicados::Completo:
        break;
    }
    return !exenta(tabla) && !ctx.soloValidar();
}

ControlUnicidad::Sentencias &ControlUnicidad::sentencias(const QString &tabla, const QList<TerminoClave> &clave)
{
    QString firma = tabla;
    for (const TerminoClave &t : clave) {
        firma += u'|';
        firma += t.columna;
        firma += QChar(u'0' + int(t.tipo));
    }
    auto it = m_cache.find(firma);
    if (it != m_cache.end())
        return **it;

    const Database &db = *m_ctx.db;
    auto s = std::make_shared<Sentencias>();
    s->tabla = tabla;
    QStringList terminos;
    for (const TerminoClave &t : clave) {
        const QString columna = t.columna;
        if (!esIdentificadorSeguro(columna))
            throw DbError(QStringLiteral("control de duplicados"),
                          QStringLiteral("columna de clave no válida: ") + columna);
        terminos << columna + QStringLiteral(" = ?");
    }
    // An empty key matches every stored row.
    s->condicion = terminos.isEmpty() ? QStringLiteral("1 = 1") : terminos.join(QLatin1String(" AND "));
    // Rows of a validate-only run in progress are not stored records.
    s->condicion += QStringLiteral(" AND (Tipo_RIPS IS NULL OR Tipo_RIPS <> 'V')");
    QString busqueda = QStringLiteral("SELECT Tipo_RIPS FROM ") + tabla + QStringLiteral(" WHERE ") + s->condicion
                       + exclusionConsultas(tabla);
    s->busqueda = std::make_unique<SqlQuery>(db, db.dialecto().limitar(busqueda, 1), "control de duplicados");
    it = m_cache.insert(firma, s);
    return **it;
}

QString ControlUnicidad::exclusionConsultas(const QString &tabla, const QString &prefijo) const
{
    if (tabla != kConsulta || m_ctx.variante.duplicados != ControlDuplicados::Completo)
        return {};
    return QStringLiteral(" AND ") +
           m_ctx.db->dialecto().subcadena(prefijo + QStringLiteral("Cod_Consulta"), QStringLiteral("1"),
                                          QStringLiteral("2")) +
           kCondicionConsulta;
}

bool ControlUnicidad::consultaExcluida(QStringView codigo)
{
    static const QStringList prefijos = {u"23"_qs, u"24"_qs, u"87"_qs, u"88"_qs, u"89"_qs, u"90"_qs, u"91"_qs,
                                         u"92"_qs, u"93"_qs, u"94"_qs, u"95"_qs, u"96"_qs, u"97"_qs, u"99"_qs};
    const QStringView p = codigo.left(2);
    for (const QString &x : prefijos)
        if (p == x)
            return true;
    return false;
}

bool ControlUnicidad::textosClave(const QString &tabla, const QList<TerminoClave> &clave, QString &grupo,
                                  QVariantList &valoresGrupo, QString &completa) const
{
    const ColumnasGrupo g = columnasGrupo(tabla);
    const Dialect &d = m_ctx.db->dialecto();
    std::array<QString, 2> textos;
    valoresGrupo.resize(g.cuantas);
    int hallados = 0;
    completa.clear();
    completa.reserve(160);
    for (const TerminoClave &t : clave) {
        const QVariant v = t.valorEnlazable(d);
        // NULL matches no stored row: leave it to the database.
        if (v.isNull())
            return false;
        const QString texto = textoTermino(t.tipo, v);
        completa += t.columna;
        completa += u'=';
        completa += texto;
        completa += QChar(0x1f);
        for (int i = 0; i < g.cuantas; ++i) {
            if (t.columna == g.columnas[size_t(i)] && textos[size_t(i)].isNull()) {
                textos[size_t(i)] = texto;
                valoresGrupo[i] = v;
                ++hallados;
            }
        }
    }
    if (hallados != g.cuantas)
        return false;
    grupo = tabla;
    for (int i = 0; i < g.cuantas; ++i) {
        grupo += QChar(0x1e);
        grupo += textos[size_t(i)];
    }
    return true;
}

bool ControlUnicidad::grupoVacio(const QString &tabla, const QString &textoGrupo,
                                 const QVariantList &valoresGrupo, const bool *llena)
{
    auto it = m_grupos.constFind(textoGrupo);
    if (it != m_grupos.cend())
        return *it;
    const bool vacio = llena ? !*llena : sondaVacia(tabla, valoresGrupo);
    if (m_grupos.size() + m_claves.size() >= kTopeMemoria)
        olvidarGrupos();
    m_grupos.insert(textoGrupo, vacio);
    return vacio;
}

bool ControlUnicidad::sondaVacia(const QString &tabla, const QVariantList &valoresGrupo)
{
    std::shared_ptr<SqlQuery> &sonda = m_sondas[tabla];
    if (!sonda) {
        QStringList terminos;
        const ColumnasGrupo g = columnasGrupo(tabla);
        for (int i = 0; i < g.cuantas; ++i)
            terminos << g.columnas[size_t(i)] + QStringLiteral(" = ?");
        const QString sql = QStringLiteral("SELECT 1 FROM ") + tabla + QStringLiteral(" WHERE ")
                            + terminos.join(QLatin1String(" AND "))
                            + QStringLiteral(" AND (Tipo_RIPS IS NULL OR Tipo_RIPS <> 'V')") + exclusionConsultas(tabla);
        sonda = std::make_shared<SqlQuery>(*m_ctx.db, m_ctx.db->dialecto().limitar(sql, 1), "control de duplicados");
    }
    ++m_sentencias;
    sonda->bindTodos(valoresGrupo).exec();
    const bool vacio = !sonda->next();
    sonda->terminar();
    return vacio;
}

void ControlUnicidad::pendientesEnviados()
{
    if (m_enviada.grupos.isEmpty() && m_enviada.claves.isEmpty() && !m_enviada.sinClave) {
        m_enviada = std::exchange(m_espera, {});
        return;
    }
    m_enviada.grupos.unite(m_espera.grupos);
    m_enviada.claves.unite(m_espera.claves);
    m_enviada.sinClave = m_enviada.sinClave || m_espera.sinClave;
    m_espera = {};
}

void ControlUnicidad::pendientesEscritos(bool conRechazo)
{
    m_enviada = {};
    if (conRechazo) {
        olvidarGrupos();
        olvidarLecturas();
    }
}

void ControlUnicidad::registrar(bool consultaExcluida)
{
    // The group of the remission's invoice holds a row now; a row of an
    // unknown group could be in any of them.
    if (m_consultado && !consultaExcluida) {
        if (m_llenaConsultada)
            *m_llenaConsultada = true;
        else if (!m_claveConocida)
            for (auto it = m_facturas.begin(); it != m_facturas.end(); ++it)
                if (it.key().startsWith(m_tablaConsultada + QChar(0x1e)))
                    (*it)->valida = false;
    }
    m_llenaConsultada = nullptr;
    // A stored consultation of an excluded code is never found again.
    if (m_escribirPendientes && m_consultado && !consultaExcluida) {
        if (m_claveConocida) {
            m_espera.grupos.insert(m_grupoConsultado);
            m_espera.claves.insert(m_claveConsultada);
        } else {
            m_espera.sinClave = true;
        }
    }
    // Other remissions' reads may list the row's invoice and not hold it.
    if (m_consultado && !consultaExcluida && m_claveConocida && columnasGrupo(m_tablaConsultada).cuantas == 2 &&
        m_tablaConsultada != kFacturas) {
        const auto it = m_lecturaDeFactura.find(m_grupoConsultado);
        if (it == m_lecturaDeFactura.end()) {
            if (m_lecturaDeFactura.size() >= kTopeFilasGrupo)
                olvidarLecturas();
            m_lecturaDeFactura.insert(m_grupoConsultado, m_lecturaConsultada);
        } else if (*it && **it != m_lecturaConsultada) {
            *it = std::nullopt;
        }
    }
    // A read group that the row belongs to holds it now.
    if (m_consultado && !consultaExcluida && m_claveConocida && !m_lecturaConsultada.isEmpty()) {
        const auto grupo = m_filasGrupos.find(m_lecturaConsultada);
        if (grupo != m_filasGrupos.end()) {
            if (!m_letraAlmacenada || m_filasLeidas >= kTopeFilasGrupo) {
                m_filasLeidas -= grupo->filas.size();
                m_filasGrupos.erase(grupo);
            } else {
                const QString letra = m_ctx.TipoRipsCargue().trimmed();
                const auto it = grupo->filas.find(m_claveConsultada);
                if (it == grupo->filas.end()) {
                    grupo->filas.insert(m_claveConsultada, letra);
                    ++m_filasLeidas;
                } else if (*it && **it != letra) {
                    *it = std::nullopt;
                }
            }
        }
    }
    m_consultado = false;
    if (m_grupoPendiente.isEmpty())
        return;
    if (!consultaExcluida && m_grupos.contains(m_grupoPendiente)) {
        if (m_grupos.size() + m_claves.size() >= kTopeMemoria)
            olvidarGrupos();
        else
            m_claves.insert(m_clavePendiente);
    }
    m_grupoPendiente.clear();
}

Unicidad ControlUnicidad::ControlaUnicidad(const MapaTabla &mapa, const QList<TerminoClave> &clave,
                                           const ResultadoRegistro &r, TransaccionArchivo *tx)
{
    m_grupoPendiente.clear();
    m_consultado = false;
    m_llenaConsultada = nullptr;
    const QString tabla = QLatin1String(mapa.tabla);
    if (!m_ctx.db || !controlada(tabla))
        return Unicidad::NoAlmacenado;

    const Dialect &d = m_ctx.db->dialecto();
    auto fallar = [&](const DbError &e) {
        // What the file stored may have been undone with the statement.
        olvidarLecturas();
        if (tx)
            tx->fallaRegistro(e);
        m_ctx.monitor.lineaPaso(QStringLiteral("      Error En Proceso: ") + e.mensaje());
    };

    auto hallada = [&](bool insertado) {
        m_ctx.monitor.sumarContador(insertado ? MonitorProceso::Insertados : MonitorProceso::Repetidos);
        if (m_ctx.rechazos && tabla != kTotales)
            m_ctx.rechazos->rechazar(m_ctx, Rechazo{mapa.tipoRechazo, r.estructura, r.numLinea,
                                                    kMsgRegistroYaReportado, r.linea});
        return insertado ? Unicidad::Actualizado : Unicidad::Repetido;
    };

    // A group that was empty when the file met it holds only what the file
    // stored since, under the run's own letter: such a copy is repeated.
    QString textoGrupo, textoClave;
    QVariantList valoresGrupo;
    m_consultado = true;
    m_tablaConsultada = tabla;
    m_lecturaConsultada.clear();
    m_letraAlmacenada = std::any_of(mapa.columnas.begin(), mapa.columnas.end(),
                                    [](const ColumnaMapa &c) { return c.fuente == Fuente::TipoRips; });
    m_claveConocida = textosClave(tabla, clave, textoGrupo, valoresGrupo, textoClave);
    // Outside ASCII the database may fold letters as memory does not: such
    // a key is looked up, once every waiting row is written.
    const bool ascii = m_claveConocida && esAscii(textoClave);
    if (m_claveConocida) {
        m_grupoConsultado = textoGrupo;
        m_claveConsultada = textoClave;
    }
    if (ascii) {
        try {
            // A waiting row of the same key may yet be refused: memory and
            // reads answer for it only once it is written.
            escribirSi(claveEnEspera(textoClave));
            m_llenaConsultada = facturaLlena(tabla, textoGrupo, valoresGrupo, r.remision);
            m_lecturaConsultada = lecturaDe(tabla, textoGrupo, r.remision);
            // A group the memory forgot may hold rows still waiting.
            escribirSi(!m_llenaConsultada && !m_grupos.contains(textoGrupo) &&
                       (sinClaveEnEspera() || grupoEnEspera(textoGrupo)));
            if (grupoVacio(tabla, textoGrupo, valoresGrupo, m_llenaConsultada)) {
                if (m_claves.contains(textoClave))
                    return hallada(false);
                // registrar() adds it once the insert is made.
                m_grupoPendiente = textoGrupo;
                m_clavePendiente = textoClave;
                return Unicidad::NoAlmacenado;
            }
            // A key the group's read does not hold is not stored; a stored
            // copy whose letter the run leaves as it is needs no look-up.
            QString letra;
            switch (letraLeida(tabla, clave, valoresGrupo, textoClave, r.remision, letra)) {
            case Leida::Ausente:
                return Unicidad::NoAlmacenado;
            case Leida::Hallada: {
                if (m_ctx.variante.duplicados != ControlDuplicados::Completo)
                    return hallada(false);
                const QString entrante = m_ctx.TipoRipsCargue();
                if (decidir(letra.size() == 1 ? letra.at(0) : QChar(), entrante.size() == 1 ? entrante.at(0) : QChar())
                        .letra.isNull())
                    return hallada(false);
                // The update below changes it.
                for (FilasGrupo &g : m_filasGrupos)
                    if (const auto it = g.filas.find(textoClave); it != g.filas.end())
                        *it = std::nullopt;
                break;
            }
            case Leida::NoSabe:
                break;
            }
        } catch (const DbError &e) {
            fallar(e);
            return Unicidad::Fallo;
        }
    }

    Sentencias *s = nullptr;
    QVariant almacenada;
    bool hallado = false;
    try {
        if (ascii)
            escribirSi(sinClaveEnEspera() || claveEnEspera(textoClave));
        else
            escribirSi(sinClaveEnEspera() || clavesEnEspera());
        s = &sentencias(tabla, clave);
        SqlQuery &q = *s->busqueda;
        for (const TerminoClave &t : clave)
            q.bind(t.valorEnlazable(d));
        ++m_sentencias;
        q.exec();
        hallado = q.next();
        if (hallado)
            almacenada = q.value(0);
        q.terminar();
    } catch (const DbError &e) {
        fallar(e);
        return Unicidad::Fallo;
    }
    if (!hallado)
        return Unicidad::NoAlmacenado;

    bool insertado = false;
    if (m_ctx.variante.duplicados == ControlDuplicados::Completo) {
        const QString letra = almacenada.isNull() ? QString() : almacenada.toString().trimmed();
        const QString entrante = m_ctx.TipoRipsCargue();
        const Decision dec = decidir(letra.size() == 1 ? letra.at(0) : QChar(),
                                     entrante.size() == 1 ? entrante.at(0) : QChar());
        insertado = dec.insertado;
        if (!dec.letra.isNull()) {
            try {
                if (!s->actualizacion)
                    s->actualizacion = std::make_unique<SqlQuery>(
                        *m_ctx.db,
                        QStringLiteral("UPDATE ") + tabla + QStringLiteral(" SET Tipo_RIPS = ? WHERE ") + s->condicion,
                        "control de duplicados");
                SqlQuery &u = *s->actualizacion;
                const auto actualizar = [&] {
                    u.descartarEnlaces();
                    u.bind(QString(dec.letra));
                    for (const TerminoClave &t : clave)
                        u.bind(t.valorEnlazable(d));
                    ++m_sentencias;
                    u.exec();
                };
                // The stored copy may belong to another remission whose
                // load changed it and has not committed: what that load
                // holds is waited for, and said so. The rows no one holds
                // are changed first in one statement, so that the usual
                // case costs no more than the plain update.
                const QString sinEsperar =
                    d.actualizarSinEsperar(tabla, QStringLiteral("Tipo_RIPS = ?"), s->condicion);
                if (tx && tx->abierta() && !sinEsperar.isEmpty()) {
                    if (!s->sinEsperar)
                        s->sinEsperar = std::make_unique<SqlQuery>(*m_ctx.db, sinEsperar, "control de duplicados");
                    SqlQuery &q = *s->sinEsperar;
                    q.descartarEnlaces();
                    q.bind(QString(dec.letra));
                    for (int vez = 0; vez < 2; ++vez)
                        for (const TerminoClave &t : clave)
                            q.bind(t.valorEnlazable(d));
                    ++m_sentencias;
                    q.exec();
                    const qint64 retenidas = q.next() ? q.value(0).toLongLong() : 0;
                    q.terminar();
                    if (retenidas > 0)
                        enTransaccionConEspera(*m_ctx.db, m_ctx.avisoEspera(QStringLiteral("control de duplicados")),
                                               actualizar);
                } else {
                    actualizar();
                }
            } catch (const DbError &e) {
                // The record is still counted and reported below.
                fallar(e);
            }
        }
    }
    return hallada(insertado);
}

} // namespace norvane
