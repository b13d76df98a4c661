/*
 * Fills code tables from CSV files with multi-row statements. Both loaders read through
 * leerSemilla, which maps the header to the seed's fields and passes each row to a callback; the
 * callback queues it in a Lotes, which runs a statement once 100 rows have gathered. Lotes does
 * not flush on destruction, so a loader must call vaciar after reading or the last short batch is
 * lost. completarSemilla reads the table's keys first, then sends rows to an insert queue or an
 * update queue.
 */
#include "db/Semillas.h"

#include "common/CsvReader.h"
#include "db/DbError.h"
#include "db/SqlQuery.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QSet>

#include <memory>

namespace norvane {

namespace {
const QString kPrefijo = QStringLiteral(":/norvane/data/");
constexpr int kFilasPorLote = 100;

// An empty field becomes a null QVariant of string type, so the column receives SQL NULL and not
// an empty string.
QVariant valorSemilla(const QString &v)
{
    return v.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(v);
}

// Reads the file's rows mapped onto the seed's fields (and fixed up by its
// ajustar) and hands each one to fila.
void leerSemilla(const Semilla &s, const std::function<void(const QStringList &)> &fila)
{
    const QString ctxTexto = QStringLiteral("semilla ") + s.archivo;
    QFile f(QDir::isAbsolutePath(s.archivo) ? s.archivo : kPrefijo + s.archivo);
    if (!f.open(QIODevice::ReadOnly))
        throw DbError(ctxTexto, QStringLiteral("No se encuentra el archivo de datos %1").arg(s.archivo));
    CsvReader csv(&f);
    QStringList encabezado;
    if (!csv.next(encabezado))
        throw DbError(ctxTexto, QStringLiteral("El archivo %1 está vacío").arg(s.archivo));
    // Header names are keyed trimmed and in lower case. ajustar receives this same map, so it has
    // to look names up in lower case. For a repeated name the later position wins.
    QHash<QString, int> idx;
    for (int i = 0; i < encabezado.size(); ++i)
        idx.insert(encabezado[i].trimmed().toLower(), i);

    // origen and fijos grow together, one entry per field. With the header codigo,nombre, the
    // origins nombre and =N give positions 1 and -1, so the row 07,Norte yields Norte and N.
    QList<int> origen; // -1: fixed value
    QStringList fijos;
    for (const CampoSemilla &c : s.campos) {
        if (c.origen.startsWith(u'=')) {
            origen << -1;
            fijos << c.origen.mid(1);
        } else {
            const int i = idx.value(c.origen.toLower(), -1);
            if (i < 0)
                throw DbError(ctxTexto, QStringLiteral("%1, línea 1: falta la columna «%2»").arg(s.archivo, c.origen));
            origen << i;
            fijos << QString();
        }
    }

    QStringList campos;
    while (csv.next(campos)) {
        // A row of just one empty field is skipped before the count check, which would reject it
        // in a file of several columns.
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
        // ajustar may edit valores in place; campos still holds the untrimmed fields. A row it
        // refuses never reaches fila, so completarSemilla does not count its key as seen.
        if (s.ajustar && !s.ajustar(valores, campos, idx))
            continue;
        fila(valores);
    }
    if (csv.hasError())
        throw DbError(ctxTexto, QStringLiteral("%1, línea %2: %3").arg(s.archivo).arg(csv.line()).arg(csv.error()));
}

// Rows gathered into statements of kFilasPorLote rows each: the statement of
// a full batch is prepared once and reused, the last short one built apart.
class Lotes
{
public:
    using Sql = std::function<QString(int filas)>;
    using Valores = std::function<QVariantList(const QList<QStringList> &filas)>;

    // Keeps a reference to db, so the Database has to outlive the batches. For a given number of
    // rows, sql must write as many placeholders as valores returns values, in the same order.
    Lotes(const Database &db, Sql sql, Valores valores) : m_db(db), m_sql(std::move(sql)), m_valores(std::move(valores)) {}

    void agregar(const QStringList &fila)
    {
        m_filas << fila;
        if (m_filas.size() == kFilasPorLote)
            vaciar();
    }

    void vaciar()
    {
        if (m_filas.isEmpty())
            return;
        const QVariantList valores = m_valores(m_filas);
        // The text of a full batch is the same each time, so its statement is kept: 250 rows take
        // two runs of m_completo and one separate statement of 50.
        if (m_filas.size() == kFilasPorLote) {
            if (!m_completo)
                m_completo = std::make_unique<SqlQuery>(m_db, m_sql(kFilasPorLote), "semilla");
            m_completo->bindTodos(valores).exec();
        } else {
            SqlQuery q(m_db, m_sql(int(m_filas.size())), "semilla");
            q.bindTodos(valores).exec();
        }
        m_filas.clear();
    }

private:
    const Database &m_db;
    Sql m_sql;
    Valores m_valores;
    QList<QStringList> m_filas;
    std::unique_ptr<SqlQuery> m_completo;
};

// INSERT INTO tabla (columnas) VALUES (...), (...) in batches.
Lotes insercion(const Database &db, const QString &tabla, const QStringList &columnas)
{
    Q_ASSERT(esIdentificadorSeguro(tabla));
    for (const QString &c : columnas)
        Q_ASSERT(esIdentificadorSeguro(c));
    const QString fila = u'(' + QStringList(columnas.size(), QStringLiteral("?")).join(u',') + u')';
    const QString cabeza = QStringLiteral("INSERT INTO ") + tabla + QStringLiteral(" (") + columnas.join(QLatin1String(", "))
                           + QStringLiteral(") VALUES ");
    // The first lambda copies cabeza and fila because it outlives this function. Two columns and n
    // = 3 give VALUES (?,?),(?,?),(?,?), filled row by row with six values.
    return Lotes(
        db, [=](int n) -> QString { return cabeza + QStringList(n, fila).join(u','); },
        [](const QList<QStringList> &filas) {
            QVariantList v;
            for (const QStringList &f : filas)
                for (const QString &x : f)
                    v << valorSemilla(x);
            return v;
        });
}

QStringList columnasDe(const Semilla &s)
{
    QStringList c;
    for (const CampoSemilla &campo : s.campos)
        c << campo.columna;
    return c;
}

} // namespace

void cargarSemilla(const ContextoMigracion &ctx, const Semilla &s)
{
    Lotes lotes = insercion(ctx.db(), s.tabla, columnasDe(s));
    leerSemilla(s, [&](const QStringList &valores) { lotes.agregar(valores); });
    lotes.vaciar();
}

void completarSemilla(const ContextoMigracion &ctx, const Semilla &s, const Tabla &tabla, const QStringList &completar,
                      bool agregarFaltantes)
{
    const QStringList columnas = columnasDe(s);
    Q_ASSERT(!columnas.isEmpty() && esIdentificadorSeguro(s.tabla));
    const QString clave = columnas.first();
    // Where each column to complete sits among the seed's fields, and the
    // type its value is cast to (a CASE of bound values is text otherwise).
    QList<int> posiciones;
    QStringList tipos;
    for (const QString &c : completar) {
        Q_ASSERT(esIdentificadorSeguro(c) && columnas.contains(c));
        posiciones << int(columnas.indexOf(c));
        QString tipo;
        for (const Columna &col : tabla.columnas())
            if (col.nombre.compare(c, Qt::CaseInsensitive) == 0 && col.tipo != TipoColumna::Texto)
                tipo = ddlTipo(col, ctx.dialecto());
        tipos << tipo;
    }

    // The keys the table holds, and whether their columns to complete are
    // all empty.
    QHash<QString, bool> existentes;
    {
        // Column 0 is the key and the columns to complete start at 1, hence the i + 1 below. The
        // enclosing block ends the query before writes to the same table begin.
        QString sql = QStringLiteral("SELECT ") + clave;
        for (const QString &c : completar)
            sql += QStringLiteral(", ") + c;
        SqlQuery q(ctx.db(), sql + QStringLiteral(" FROM ") + s.tabla, "semilla");
        q.exec();
        while (q.next()) {
            bool vacios = true;
            for (int i = 0; i < completar.size(); ++i)
                vacios = vacios && q.value(i + 1).isNull();
            existentes.insert(q.value(0).toString().toUpper(), vacios);
        }
    }

    Lotes inserciones = insercion(ctx.db(), s.tabla, columnas);
    // The lambdas capture locals by reference, so this object must not leave the function. Two
    // rows and one text column c give SET c = CASE k WHEN ? THEN ? WHEN ? THEN ? END WHERE k IN
    // (?,?) AND c IS NULL.
    Lotes actualizaciones(
        ctx.db(),
        [&](int n) -> QString {
            QStringList sets;
            for (int i = 0; i < completar.size(); ++i) {
                const QString valor = tipos[i].isEmpty() ? QStringLiteral("?")
                                                         : QStringLiteral("CAST(? AS ") + tipos[i] + u')';
                sets << completar[i] + QStringLiteral(" = CASE ") + clave
                            + QStringList(n, QStringLiteral(" WHEN ? THEN ") + valor).join(QString())
                            + QStringLiteral(" END");
            }
            QString sql = QStringLiteral("UPDATE ") + s.tabla + QStringLiteral(" SET ") + sets.join(QLatin1String(", "))
                          + QStringLiteral(" WHERE ") + clave + QStringLiteral(" IN (")
                          + QStringList(n, QStringLiteral("?")).join(u',') + u')';
            // Repeats the all-NULL test in the statement itself, so a row filled after the keys
            // were read is still left alone.
            for (const QString &c : completar)
                sql += QStringLiteral(" AND ") + c + QStringLiteral(" IS NULL");
            return sql;
        },
        [&](const QList<QStringList> &filas) {
            QVariantList v;
            // Follows the placeholders: for each column a key and a value per row, then the keys
            // again for IN. Three rows and two columns bind 2 * 3 * 2 + 3 = 15 values.
            for (const int p : posiciones)
                for (const QStringList &f : filas)
                    v << f.first() << valorSemilla(f[p]);
            for (const QStringList &f : filas)
                v << f.first();
            return v;
        });

    QSet<QString> vistas;
    leerSemilla(s, [&](const QStringList &valores) {
        const QString k = valores.first().toUpper();
        if (k.isEmpty() || vistas.contains(k))
            return;
        // Marked before deciding what to do, so a first row that changes nothing still shuts out
        // later rows with its key.
        vistas.insert(k);
        const auto it = existentes.constFind(k);
        if (it == existentes.cend()) {
            if (agregarFaltantes)
                inserciones.agregar(valores);
            return;
        }
        if (!*it || completar.isEmpty())
            return;
        // One non-empty value is enough to queue the row; its empty ones bind as NULL. The return
        // keeps a row with several values from being queued twice.
        for (const int p : posiciones)
            if (!valores[p].isEmpty()) {
                actualizaciones.agregar(valores);
                return;
            }
    });
    inserciones.vaciar();
    actualizaciones.vaciar();
}

QByteArray huellaSemillas()
{
    QCryptographicHash h(QCryptographicHash::Sha1);
    QStringList archivos;
    QDirIterator it(kPrefijo);
    while (it.hasNext())
        archivos << it.next();
    // The iterator promises no order, so sorting makes the hash repeatable. Path and content both
    // enter it, so renaming a file changes the result too.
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
