/*
 * Keeps failed provider records as text rows in a table named after the accepted one plus _CM.
 * guardar asks aplica first, then uses the column map twice: to build the insert the first time a
 * file type is seen, and to bind the values of each record. Both passes must skip the same columns
 * and agree on which of them take a placeholder, because values are bound by position. The text
 * from errores is bound last, to match the extra column at the end.
 */
#include "load/storage/AlmacenFallidos.h"

#include "common/MonitorProceso.h"
#include "db/Database.h"
#include "db/DbError.h"
#include "db/SqlQuery.h"
#include "load/checks/LoadContext.h"
#include "load/checks/ReglasTexto.h"
#include "load/storage/ColumnasAlmacen.h"
#include "load/storage/TransaccionArchivo.h"
#include "load/storage/ValoresAlmacen.h"

#include <QDateTime>

namespace norvane {

const QString kMsgEstructuraAM = QStringLiteral("Error de Estructura, Numero de Campos mayor al esperado");

namespace {

// The twin keeps the columns of the accepted provider row, but for the
// medicines' age and age unit, which the failed row never had.
bool enGemela(TipoArchivo tipo, const char *columna)
{
    // A failed record is no copy of an invoice.
    if (qstrcmp(columna, "Copia_Reemplazada") == 0)
        return false;
    return !(tipo == TipoArchivo::AM
             && (qstrcmp(columna, "Edad") == 0 || qstrcmp(columna, "Tipo_Edad") == 0));
}

bool tieneGemela(TipoArchivo t)
{
    switch (t) {
    case TipoArchivo::AF:
    case TipoArchivo::US:
    case TipoArchivo::AC:
    case TipoArchivo::AP:
    case TipoArchivo::AU:
    case TipoArchivo::AH:
    case TipoArchivo::AM:
    case TipoArchivo::AT:
        return true;
    default:
        return false;
    }
}

const QString kTextoFecha = QStringLiteral("yyyy-MM-dd");
const QString kTextoFechaHora = QStringLiteral("yyyy-MM-dd HH:mm:ss");

} // namespace

AlmacenFallidos::AlmacenFallidos(LoadContext &ctx) : m_ctx(ctx) {}

AlmacenFallidos::~AlmacenFallidos() = default;

bool AlmacenFallidos::aplica(const ResultadoRegistro &r) const
{
    const int tipoCargue = m_ctx.TipoCargue();
    return m_ctx.db && m_ctx.variante.guardarFallidos && (tipoCargue == 3 || tipoCargue == 4)
           && r.estructura == Estructura::IPS && tieneGemela(r.tipo);
}

QString AlmacenFallidos::errores(const ResultadoRegistro &r, int campos)
{
    QString e = r.ErroresRegistro();
    const int sobran = r.camposEnLinea() - campos;
    if (sobran <= 0)
        return e;
    // With a layout of 14 fields and a line of 16, sobran is 2: a blank text first becomes the
    // message, and the second pass adds && and the message again.
    if (r.tipo == TipoArchivo::AM) {
        for (int i = 0; i < sobran; ++i) {
            if (e.trimmed().isEmpty())
                e = kMsgEstructuraAM;
            else
                e += QStringLiteral("&&") + kMsgEstructuraAM;
        }
        return e;
    }
    // The separator goes in even when the record has no messages of its own, so the text then
    // begins with &&.
    return e + QStringLiteral("&&") + kMsgCamposExcede;
}

bool AlmacenFallidos::guardar(const ResultadoRegistro &r, TransaccionArchivo *tx)
{
    if (!aplica(r))
        return false;
    const MapaTabla *mapa = mapaTabla(r.tipo, Estructura::IPS);
    if (!mapa)
        return false;
    const Database &db = *m_ctx.db;
    try {
        auto it = m_inserciones.find(int(r.tipo));
        if (it == m_inserciones.end()) {
            QStringList columnas, marcas;
            for (const ColumnaMapa &c : mapa->columnas) {
                if (!enGemela(r.tipo, c.columna))
                    continue;
                columnas << QString::fromLatin1(c.columna);
                // NULL is written into the SQL itself, so the Nulo case of the bind loop binds
                // nothing. A placeholder here without a bind there would shift the values after
                // it.
                marcas << (c.fuente == Fuente::Nulo ? QStringLiteral("NULL") : QStringLiteral("?"));
            }
            columnas << QStringLiteral("Errores_Registro");
            marcas << QStringLiteral("?");
            const QString sql = QStringLiteral("INSERT INTO ") + QString::fromLatin1(mapa->tabla)
                                + QStringLiteral("_CM (") + columnas.join(QLatin1String(", "))
                                + QStringLiteral(") VALUES (") + marcas.join(QLatin1String(", ")) + u')';
            it = m_inserciones.insert(int(r.tipo), std::make_shared<SqlQuery>(db, sql, "registros fallidos"));
        }
        // Read once per record, so the date columns of a row agree. The workstation's clock serves
        // only when the server gives no time.
        const QDateTime ahora = db.FechaServidor().value_or(QDateTime::currentDateTime());
        const QDate inicio = fechaDiaPrimero(m_ctx.FechaInicioAF.trimmed());
        SqlQuery &q = **it;
        for (const ColumnaMapa &c : mapa->columnas) {
            if (!enGemela(r.tipo, c.columna))
                continue;
            switch (c.fuente) {
            case Fuente::Campo:
                // A field the short line lacks is an empty text, not NULL.
                q.bind(textoCampo(c.campo <= mapa->campos ? r.original(c.campo) : QStringView()));
                break;
            case Fuente::Constante:
                q.bind(QString::fromLatin1(c.constante));
                break;
            case Fuente::Nulo:
                break;
            case Fuente::FechaSistema:
                q.bind(ahora.toString(kTextoFechaHora));
                break;
            case Fuente::FechaFactura:
                // Without a valid start date the column gets the current moment, time included,
                // and so a longer text than the usual yyyy-MM-dd.
                q.bind(inicio.isValid() ? inicio.toString(kTextoFecha) : ahora.toString(kTextoFechaHora));
                break;
            default:
                // The result is dereferenced at once, so a source added to the maps needs either a
                // value from valorDeCarga or a case of its own above.
                q.bind(*valorDeCarga(c.fuente, r, m_ctx));
                break;
            }
        }
        q.bind(errores(r, mapa->campos));
        if (tx)
            tx->protegido([&q] { q.exec(); });
        else
            q.exec();
        return true;
    } catch (const DbError &e) {
        if (tx && e.deServidor())
            tx->fallaRegistro(e);
        m_ctx.monitor.lineaPaso(QStringLiteral("      Error En Proceso: ") + e.mensaje());
        return false;
    }
}

} // namespace norvane
