#include "db/Semillas.h"

#include "common/CsvReader.h"
#include "db/DbError.h"
#include "db/SqlQuery.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>

namespace norvane {

namespace {
const QString kPrefijo = QStringLiteral(":/norvane/data/");
constexpr int kFilasPorLote = 100;
} // namespace

void cargarSemilla(const ContextoMigracion &ctx, const Semilla &s)
{
    const QString ctxTexto = QStringLiteral("semilla ") + s.archivo;
    QFile f(QDir::isAbsolutePath(s.archivo) ? s.archivo : kPrefijo + s.archivo);
    if (!f.open(QIODevice::ReadOnly))
        throw DbError(ctxTexto, QStringLiteral("No se encuentra el archivo de datos %1").arg(s.archivo));
    CsvReader csv(&f);
    QStringList encabezado;
    if (!csv.next(encabezado))
        throw DbError(ctxTexto, QStringLiteral("El archivo %1 está vacío").arg(s.archivo));
    QHash<QString, int> idx;
    for (int i = 0; i < encabezado.size(); ++i)
        idx.insert(encabezado[i].trimmed().toLower(), i);

    QStringList columnas;
    QList<int> origen; // -1: fixed value
    QStringList fijos;
    for (const CampoSemilla &c : s.campos) {
        Q_ASSERT(esIdentificadorSeguro(c.columna));
        columnas << c.columna;
        if (c.origen.startsWith(u'=')) {
            origen << -1;
            fijos << c.origen.mid(1);
        } else {
            const int i = idx.value(c.origen.toLower(), -1);
            if (i < 0)
                throw DbError(ctxTexto, QStringLiteral("%1, línea 1: falta la columna '%2'").arg(s.archivo, c.origen));
            origen << i;
            fijos << QString();
        }
    }
    Q_ASSERT(esIdentificadorSeguro(s.tabla));
    const QString fila = u'(' + QStringList(columnas.size(), QStringLiteral("?")).join(u',') + u')';
    const QString cabeza = QStringLiteral("INSERT INTO ") + s.tabla + QStringLiteral(" (") + columnas.join(QLatin1String(", "))
                           + QStringLiteral(") VALUES ");

    QList<QVariant> lote;
    int filasLote = 0;
    std::unique_ptr<SqlQuery> completo;
    auto vaciar = [&]() {
        if (filasLote == 0)
            return;
        if (filasLote == kFilasPorLote) {
            if (!completo) {
                QStringList filas(kFilasPorLote, fila);
                completo = std::make_unique<SqlQuery>(ctx.db(), cabeza + filas.join(u','), "semilla");
            }
            completo->bindTodos(lote).exec();
        } else {
            QStringList filas(filasLote, fila);
            SqlQuery q(ctx.db(), cabeza + filas.join(u','), "semilla");
            q.bindTodos(lote).exec();
        }
        lote.clear();
        filasLote = 0;
    };

    QStringList campos;
    while (csv.next(campos)) {
        if (campos.size() == 1 && campos[0].isEmpty())
            continue;
        if (campos.size() != encabezado.size()) {
            throw DbError(ctxTexto, QStringLiteral("%1, línea %2: se esperaban %3 columnas y hay %4")
                                        .arg(s.archivo)
                                        .arg(csv.line())
                                        .arg(encabezado.size())
                                        .arg(campos.size()));
        }
        QStringList valores;
        for (int i = 0; i < origen.size(); ++i)
            valores << (origen[i] < 0 ? fijos[i] : campos[origen[i]].trimmed());
        if (s.ajustar && !s.ajustar(valores, campos, idx))
            continue;
        for (const QString &v : valores)
            lote << (v.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(v));
        if (++filasLote == kFilasPorLote)
            vaciar();
    }
    if (csv.hasError())
        throw DbError(ctxTexto, QStringLiteral("%1, línea %2: %3").arg(s.archivo).arg(csv.line()).arg(csv.error()));
    vaciar();
}

QByteArray huellaSemillas()
{
    QCryptographicHash h(QCryptographicHash::Sha1);
    QStringList archivos;
    QDirIterator it(kPrefijo);
    while (it.hasNext())
        archivos << it.next();
    archivos.sort();
    for (const QString &a : archivos) {
        QFile f(a);
        if (f.open(QIODevice::ReadOnly)) {
            h.addData(a.toUtf8());
            h.addData(f.readAll());
        }
    }
    return h.result();
}

} // namespace norvane
