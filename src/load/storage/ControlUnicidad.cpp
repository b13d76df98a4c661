#include "load/storage/ControlUnicidad.h"

#include "common/MonitorProceso.h"
#include "db/Database.h"
#include "db/DbError.h"
#include "db/SqlQuery.h"
#include "load/checks/LoadContext.h"
#include "load/checks/Rechazos.h"
#include "load/storage/ColumnasAlmacen.h"
#include "load/storage/TransaccionArchivo.h"

namespace norvane {

const QString kMsgRegistroYaReportado = QStringLiteral("Registro Ya Reportado");

namespace {

const QString kConsulta = QStringLiteral("Rips_Consulta");
const QString kTotales = QStringLiteral("Rips_Totales");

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
    QString tabla;
    QString condicion;
};

ControlUnicidad::ControlUnicidad(LoadContext &ctx) : m_ctx(ctx) {}

ControlUnicidad::~ControlUnicidad() = default;

bool ControlUnicidad::controlada(const QString &tabla) const
{
    switch (m_ctx.variante.duplicados) {
    case ControlDuplicados::Ninguno:
        return false;
    case ControlDuplicados::Consolidado:
        if (tabla == kConsulta)
            return false;
        break;
    case ControlDuplicados::Completo:
        break;
    }
    return !exenta(tabla) && !m_ctx.soloValidar();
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
    QString busqueda = QStringLiteral("SELECT Tipo_RIPS FROM ") + tabla + QStringLiteral(" WHERE ") + s->condicion;
    if (tabla == kConsulta && m_ctx.variante.duplicados == ControlDuplicados::Completo)
        busqueda += QStringLiteral(" AND ") + db.dialecto().subcadena(QStringLiteral("Cod_Consulta"), QStringLiteral("1"), QStringLiteral("2"))
                    + QStringLiteral(" NOT IN ('23', '24', '87', '88', '89', '90', '91', '92', '93', '94', '95', "
                                     "'96', '97', '99')");
    s->busqueda = std::make_unique<SqlQuery>(db, db.dialecto().limitar(busqueda, 1), "control de duplicados");
    it = m_cache.insert(firma, s);
    return **it;
}

Unicidad ControlUnicidad::ControlaUnicidad(const MapaTabla &mapa, const QList<TerminoClave> &clave,
                                           const ResultadoRegistro &r, TransaccionArchivo *tx)
{
    const QString tabla = QString::fromLatin1(mapa.tabla);
    if (!m_ctx.db || !controlada(tabla))
        return Unicidad::NoAlmacenado;

    const Dialect &d = m_ctx.db->dialecto();
    auto fallar = [&](const DbError &e) {
        m_ctx.monitor.lineaPaso(QStringLiteral("      Error En Proceso: ") + e.mensaje());
        if (tx)
            tx->deshacerRegistro();
    };

    Sentencias *s = nullptr;
    QVariant almacenada;
    bool hallado = false;
    try {
        s = &sentencias(tabla, clave);
        SqlQuery &q = *s->busqueda;
        for (const TerminoClave &t : clave)
            q.bind(t.valorEnlazable(d));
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
                u.bind(QString(dec.letra));
                for (const TerminoClave &t : clave)
                    u.bind(t.valorEnlazable(d));
                u.exec();
            } catch (const DbError &e) {
                // The record is still counted and reported below.
                fallar(e);
            }
        }
    }
    m_ctx.monitor.sumarContador(insertado ? MonitorProceso::Insertados : MonitorProceso::Repetidos);
    if (m_ctx.rechazos && tabla != kTotales)
        m_ctx.rechazos->rechazar(m_ctx, Rechazo{mapa.tipoRechazo, r.estructura, r.numLinea, kMsgRegistroYaReportado,
                                                r.linea});
    return insertado ? Unicidad::Actualizado : Unicidad::Repetido;
}

} // namespace norvane
