#pragma once

#include "../checks/ContextoPrueba.h"

#include "BaseDePrueba.h"
#include "db/SqlQuery.h"
#include "db/schema/Esquema.h"
#include "load/checks/LoadContext.h"
#include "load/checks/ResultadoRegistro.h"
#include "load/storage/AlmacenRegistros.h"
#include "load/storage/ValoresAlmacen.h"

#include <QDateTime>

namespace norvane::prueba {

inline const QString kRemIps = QStringLiteral("050010000101000123");

// A record as its check would leave it when it accepted the line: fields
// cut at commas and trimmed, the remission, no message. Tests rewrite what
// a validator rewrites (provider code, medicine code) and add key terms.
inline ResultadoRegistro resultadoDe(TipoArchivo tipo, Estructura e, int campos, const QString &linea,
                                     const QString &remision = kRemIps, qint64 numLinea = 1)
{
    ResultadoRegistro r;
    r.iniciar(tipo, e, campos, linea, numLinea);
    r.remision = remision;
    qsizetype inicio = 0;
    for (int k = 1;; ++k) {
        const qsizetype coma = linea.indexOf(u',', inicio);
        qsizetype a = inicio, b = coma < 0 ? linea.size() : coma;
        while (a < b && linea[a].isSpace())
            ++a;
        while (b > a && linea[b - 1].isSpace())
            --b;
        r.fijarTramo(k, a, b - a);
        if (coma < 0)
            break;
        inicio = coma + 1;
    }
    return r;
}

// A database test with a load context on it.
class PruebaAlmacen : public PruebaBD
{
protected:
    static ParametrosCarga parametros(int tipoCargue = 1, const QString &letra = QStringLiteral("G"))
    {
        ParametrosCarga p;
        p.TipoCargue = tipoCargue;
        p.TipoRipsCargue = letra;
        p.CodUsuarioActual = QStringLiteral("ADMIN");
        p.FechaSistema = QDate(2008, 6, 15);
        p.MunicipioUso = QStringLiteral("05001");
        return p;
    }

    LoadContext &contexto(ParametrosCarga p = parametros(), LoadVariant v = LoadVariant::General())
    {
        m_ctx = std::make_unique<LoadContext>(v, p, &db(), monitor);
        m_ctx->rechazos = &rechazos;
        m_ctx->RipsIPS = true;
        m_ctx->FechaInicioAF = QStringLiteral("01/03/2008");
        return *m_ctx;
    }

    // Every column of the rows of a table, in order, as "Columna=valor":
    // NULL as "NULL", dates dd/MM/yyyy, date-times "*", numbers in plain
    // decimal form. Whether an invoice's copy was replaced is the
    // database's own, not what the load stored: left out.
    QList<QStringList> filas(const QString &tabla, const QString &orden = QStringLiteral("Remision"))
    {
        QHash<QString, TipoColumna> tipos;
        for (const QList<Tabla> &grupo : {esquema::tablasRips(), esquema::tablasTrabajo()})
            for (const Tabla &t : grupo)
                if (t.nombre() == tabla)
                    for (const Columna &c : t.columnas())
                        tipos.insert(c.nombre.toLower(), c.tipo);
        QList<QStringList> l;
        SqlQuery q(db(), QStringLiteral("SELECT * FROM ") + tabla + QStringLiteral(" ORDER BY ") + orden);
        q.exec();
        while (q.next()) {
            const QSqlRecord rec = q.record();
            QStringList fila;
            for (int i = 0; i < rec.count(); ++i) {
                if (rec.fieldName(i).compare(QLatin1String("Copia_Reemplazada"), Qt::CaseInsensitive) == 0)
                    continue;
                const QVariant v = rec.value(i);
                QString texto;
                const TipoColumna t = tipos.value(rec.fieldName(i).toLower(), TipoColumna::Texto);
                if (v.isNull())
                    texto = QStringLiteral("NULL");
                else if (t == TipoColumna::Fecha)
                    texto = db().dialecto().leerFecha(v).toString(QStringLiteral("dd/MM/yyyy"));
                else if (t == TipoColumna::FechaHora)
                    texto = db().dialecto().leerFechaHora(v).isValid() ? QStringLiteral("*") : QStringLiteral("?");
                else if (t == TipoColumna::Real || t == TipoColumna::Numerico)
                    texto = textoNumero(v.toDouble());
                else if (t == TipoColumna::Entero)
                    texto = QString::number(v.toLongLong());
                else
                    texto = v.toString();
                fila << rec.fieldName(i).toLower() + u'=' + texto;
            }
            l << fila;
        }
        return l;
    }

    // Runs f(almacen) as the one record of a file of its own.
    template <typename F>
    auto unRegistro(LoadContext &ctx, F f)
    {
        AlmacenRegistros almacen(ctx);
        almacen.iniciarArchivo();
        almacen.iniciarRegistro();
        const auto resultado = f(almacen);
        almacen.terminarRegistro();
        almacen.terminarArchivo();
        return resultado;
    }

    qint64 contar(const QString &tabla)
    {
        return db().escalar(QStringLiteral("SELECT COUNT(*) FROM ") + tabla).toLongLong();
    }

    MonitorSinVentanas monitor;
    RechazosCapturados rechazos;

private:
    std::unique_ptr<LoadContext> m_ctx;
};

} // namespace norvane::prueba
