#include "load/storage/AlmacenRegistros.h"

#include "common/MonitorProceso.h"
#include "db/Database.h"
#include "db/DbError.h"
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

#include <utility>


namespace norvane {

const QString kMsgErrorAlmacen = QStringLiteral("Error de base de datos al almacenar el registro");

namespace {

// The declared type of every column of the loaded-record tables.
TipoColumna tipoDe(const QString &tabla, const char *columna)
{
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
    Q_ASSERT(esIdentificadorSeguro(texto));
    return u'\'' + texto + u'\'';
}

} // namespace

struct AlmacenRegistros::Insercion
{
    std::unique_ptr<SqlQuery> q;
    QList<TipoColumna> tipos;
};

AlmacenRegistros::AlmacenRegistros(LoadContext &ctx)
    : m_ctx(ctx), m_unicidad(std::make_unique<ControlUnicidad>(ctx)),
      m_fallidos(std::make_unique<AlmacenFallidos>(ctx))
{
}

AlmacenRegistros::~AlmacenRegistros()
{
    if (m_tx)
        m_ctx.recuperarTrasErrorBD = std::move(m_recuperarAnterior);
}

QStringList AlmacenRegistros::tomarRemisionesAgrupadas()
{
    QStringList l(m_remisionesAgrupadas.cbegin(), m_remisionesAgrupadas.cend());
    m_remisionesAgrupadas.clear();
    l.sort();
    return l;
}

void AlmacenRegistros::iniciarArchivo()
{
    m_unicidad->iniciarArchivo();
    if (m_ctx.db && !m_tx) {
        m_tx = std::make_unique<TransaccionArchivo>(*m_ctx.db,
                                                    [this](const QString &l) { m_ctx.monitor.lineaPaso(l); });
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

void AlmacenRegistros::terminarRegistro()
{
    if (!m_tx)
        return;
    m_tx->terminarRegistro();
}

void AlmacenRegistros::terminarArchivo()
{
    if (!m_tx)
        return;
    m_ctx.recuperarTrasErrorBD = std::move(m_recuperarAnterior);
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
    if (!m_tx)
        return;
    m_ctx.recuperarTrasErrorBD = std::move(m_recuperarAnterior);
    m_tx.reset();
    m_unicidad->iniciarArchivo();
}

AlmacenRegistros::Insercion &AlmacenRegistros::insercion(const MapaTabla &mapa)
{
    const size_t i = size_t(&mapa - todosLosMapas().data());
    std::unique_ptr<Insercion> &p = m_inserciones.at(i);
    if (p)
        return *p;
    const Database &db = *m_ctx.db;
    const Dialect &d = db.dialecto();
    const QString tabla = QString::fromLatin1(mapa.tabla);
    auto ins = std::make_unique<Insercion>();
    QStringList columnas, valores;
    for (const ColumnaMapa &c : mapa.columnas) {
        columnas << QString::fromLatin1(c.columna);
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
        case Fuente::FechaFactura:
            // The first invoice's start date of the set, else the server's date.
            valores << QStringLiteral("COALESCE(?, ") + d.fechaActual() + u')';
            break;
        default:
            valores << QStringLiteral("?");
            break;
        }
    }
    const QString sql = QStringLiteral("INSERT INTO ") + tabla + QStringLiteral(" (") + columnas.join(QLatin1String(", "))
                        + QStringLiteral(") VALUES (") + valores.join(QLatin1String(", ")) + u')';
    ins->q = std::make_unique<SqlQuery>(db, sql, "almacenamiento de registros");
    p = std::move(ins);
    return *p;
}

Almacenamiento AlmacenRegistros::rechazar(const MapaTabla &mapa, const ResultadoRegistro &r, const QString &mensaje)
{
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
    if (r.camposEnLinea() < mapa->campos)
        return rechazar(*mapa, r, kMsgCamposMenor);

    const Dialect &d = m_ctx.db->dialecto();
    try {
        Insercion &ins = insercion(*mapa);
        SqlQuery &q = *ins.q;
        QString codigoConsulta;
        for (size_t i = 0; i < mapa->columnas.size(); ++i) {
            const ColumnaMapa &c = mapa->columnas[i];
            switch (c.fuente) {
            case Fuente::Campo: {
                std::optional<QVariant> v = valorColumna(c.forma, r.vista(c.campo), ins.tipos[qsizetype(i)], d);
                // A value the server would refuse: nothing is stored, as for
                // a line of the wrong shape.
                if (!v) {
                    q.descartarEnlaces();
                    return rechazar(*mapa, r, mapa->mensajeFallo());
                }
                if (mapa->tipo == TipoArchivo::AC && qstrcmp(c.columna, "Cod_Consulta") == 0)
                    codigoConsulta = v->toString();
                q.bind(*v);
                break;
            }
            case Fuente::FechaFactura:
                q.bind(fechaFactura(d));
                break;
            case Fuente::Constante:
            case Fuente::Nulo:
            case Fuente::FechaSistema:
                break;
            default:
                q.bind(*valorDeCarga(c.fuente, r, m_ctx));
                break;
            }
        }
        q.exec();
        if (mapa->tipo == TipoArchivo::AD)
            m_remisionesAgrupadas.insert(r.remision);
        m_unicidad->registrar(ControlUnicidad::consultaExcluida(codigoConsulta));
    } catch (const DbError &e) {
        if (m_tx)
            m_tx->fallaRegistro(e);
        m_ctx.monitor.lineaPaso(QStringLiteral("      Error En Proceso: ") + e.mensaje());
        return rechazar(*mapa, r, kMsgErrorAlmacen);
    }
    m_ctx.monitor.sumarContador(MonitorProceso::Insertados);
    return Almacenamiento::Insertado;
}

QVariant AlmacenRegistros::fechaFactura(const Dialect &d)
{
    if (m_fechaTexto != m_ctx.FechaInicioAF || !m_fechaLista) {
        m_fechaTexto = m_ctx.FechaInicioAF;
        m_fechaLista = true;
        const QDate f = fechaDiaPrimero(m_fechaTexto.trimmed());
        m_fechaValor = f.isValid() ? d.valorFecha(f) : QVariant(QMetaType(QMetaType::QString));
    }
    return m_fechaValor;
}

bool AlmacenRegistros::AdicionaNoAceptados(const ResultadoRegistro &r)
{
    return m_fallidos->guardar(r, m_tx.get());
}

} // namespace norvane
