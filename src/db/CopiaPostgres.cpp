#include "db/CopiaPostgres.h"

#include "db/Database.h"
#include "db/DbError.h"

#include <QAtomicInteger>
#include <QDate>
#include <QLocale>
#include <QSqlDriver>
#include <QSqlError>

#include <charconv>

#ifdef NORVANE_CON_LIBPQ
#include <libpq-fe.h>
#endif

namespace norvane {

namespace {
QAtomicInteger<qint64> g_lotesEnviados;
QAtomicInteger<qint64> g_lotesSinEspera;
} // namespace

qint64 CopiaPostgres::lotesEnviados()
{
    return g_lotesEnviados.loadRelaxed();
}

qint64 CopiaPostgres::lotesSinEspera()
{
    return g_lotesSinEspera.loadRelaxed();
}

QString CopiaPostgres::tablaTemporal(const QString &tabla)
{
    return QStringLiteral("copia_") + tabla.toLower();
}

bool CopiaPostgres::disponible()
{
#ifdef NORVANE_CON_LIBPQ
    return true;
#else
    return false;
#endif
}

#ifndef NORVANE_CON_LIBPQ

struct CopiaPostgres::Estado
{
};

std::unique_ptr<CopiaPostgres> CopiaPostgres::crear(const Database &, const QString &, const QStringList &,
                                                    const QStringList &, const QStringList &, const QString &,
                                                    const QString &, const QString &)
{
    return nullptr;
}

bool CopiaPostgres::escribir(std::span<const QVariantList *const>)
{
    return false;
}

bool CopiaPostgres::enviar(std::span<const QVariantList *const>)
{
    return false;
}

void CopiaPostgres::terminar() {}

void CopiaPostgres::descartar() noexcept {}

bool CopiaPostgres::enviado() const
{
    return false;
}

#else

namespace {

const QString kContexto = QStringLiteral("almacenamiento de registros");

// A value in COPY's text format, as the server would read it bound: the
// driver's own text of numbers and dates, text escaped (backslash, tab,
// newline, carriage return), NULL as \N. False for a kind of value the
// driver would send otherwise (times, date-times).
bool agregarValor(QByteArray &b, const QVariant &v)
{
    const int tipo = v.metaType().id();
    if (v.isNull() || (tipo == QMetaType::QString && static_cast<const QString *>(v.constData())->isNull()) ||
        (tipo == QMetaType::QDate && !static_cast<const QDate *>(v.constData())->isValid())) {
        b.append("\\N", 2);
        return true;
    }
    switch (tipo) {
    case QMetaType::QString: {
        const QString &texto = *static_cast<const QString *>(v.constData());
        // Most values are ASCII: written straight into the buffer (at most
        // two bytes a character), with no UTF-8 copy.
        const qsizetype inicio = b.size();
        const qsizetype n = texto.size();
        b.resize(inicio + 2 * n);
        char *const base = b.data();
        char *o = base + inicio;
        const char16_t *s = reinterpret_cast<const char16_t *>(texto.constData());
        const char16_t *const fin = s + n;
        for (; s < fin; ++s) {
            const char16_t c = *s;
            if (c >= 0x80)
                break;
            if (c == u'\\' || c == u'\t' || c == u'\n' || c == u'\r') {
                *o++ = '\\';
                *o++ = c == u'\\' ? '\\' : c == u'\t' ? 't' : c == u'\n' ? 'n' : 'r';
            } else {
                *o++ = char(c);
            }
        }
        if (s == fin) {
            b.resize(o - base);
            return true;
        }
        b.resize(inicio);
        const QByteArray t = texto.toUtf8();
        const char *p = t.constData();
        const char *const finUtf8 = p + t.size();
        const char *tramo = p;
        for (; p < finUtf8; ++p) {
            const char c = *p;
            if (c != '\\' && c != '\t' && c != '\n' && c != '\r')
                continue;
            b.append(tramo, p - tramo);
            b.append(c == '\\' ? "\\\\" : c == '\t' ? "\\t" : c == '\n' ? "\\n" : "\\r", 2);
            tramo = p + 1;
        }
        b.append(tramo, finUtf8 - tramo);
        return true;
    }
    case QMetaType::LongLong: {
        char cifras[24];
        const auto r = std::to_chars(cifras, cifras + sizeof cifras, v.toLongLong());
        b.append(cifras, r.ptr - cifras);
        return true;
    }
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        b.append(v.toString().toLatin1());
        return true;
    case QMetaType::Double: {
        const double d = v.toDouble();
        if (!qIsFinite(d))
            return false;
        static const QLocale c = QLocale::c();
        b.append(c.toString(d, 'g', QLocale::FloatingPointShortest).toLatin1());
        return true;
    }
    case QMetaType::QDate: {
        const QDate &f = *static_cast<const QDate *>(v.constData());
        int a = 0, m = 0, d = 0;
        f.getDate(&a, &m, &d);
        if (a < 1 || a > 9999) {
            b.append(f.toString(Qt::ISODate).toLatin1());
            return true;
        }
        // yyyy-mm-dd, as ISO text.
        const char t[10] = {char('0' + a / 1000),     char('0' + a / 100 % 10), char('0' + a / 10 % 10),
                            char('0' + a % 10),       '-',                      char('0' + m / 10),
                            char('0' + m % 10),       '-',                      char('0' + d / 10),
                            char('0' + d % 10)};
        b.append(t, 10);
        return true;
    }
    default:
        return false;
    }
}

struct Resultado
{
    PGresult *r = nullptr;
    explicit Resultado(PGresult *p) : r(p) {}
    ~Resultado() { PQclear(r); }
    Resultado(const Resultado &) = delete;
    Resultado &operator=(const Resultado &) = delete;
    ExecStatusType estado() const { return PQresultStatus(r); }
};

} // namespace

struct CopiaPostgres::Estado
{
    const Database *db = nullptr;
    PGconn *conn = nullptr;
    QString nombreTemporal; // as the catalog keeps it (lower case)
    QByteArray crearSql, copiarSql, insertarSql, existeSql;
    int columnas = 0;
    bool creada = false;
    bool enviado = false; // an insert sent whose end is not read yet
    QByteArray datos;

    // Results the driver left unread (a statement's trailing end) go first:
    // the connection must be idle before it is used directly, as the driver
    // itself does before each statement.
    void vaciarPendientes() const
    {
        if (PQstatus(conn) != CONNECTION_OK)
            return;
        while (PGresult *r = PQgetResult(conn))
            PQclear(r);
    }

    [[noreturn]] void fallar(const QByteArray &sql, PGresult *r) const
    {
        QString texto = QString::fromUtf8(r ? PQresultErrorMessage(r) : PQerrorMessage(conn)).trimmed();
        if (texto.isEmpty())
            texto = QString::fromUtf8(PQerrorMessage(conn)).trimmed();
        const QString codigo = r ? QString::fromLatin1(PQresultErrorField(r, PG_DIAG_SQLSTATE)) : QString();
        if (!codigo.isEmpty())
            texto += u'(' + codigo + u')';
        const QSqlError::ErrorType tipo =
            PQstatus(conn) == CONNECTION_OK ? QSqlError::StatementError : QSqlError::ConnectionError;
        throw DbError(*db, kContexto, QString::fromUtf8(sql),
                      QSqlError(QStringLiteral("QPSQL: No se pudo copiar los registros"), texto, tipo, codigo));
    }

    void ejecutar(const QByteArray &sql) const
    {
        Resultado r(PQexec(conn, sql.constData()));
        if (r.estado() != PGRES_COMMAND_OK && r.estado() != PGRES_TUPLES_OK)
            fallar(sql, r.r);
    }

    // The staging table, once per connection: one left by an earlier run
    // of this connection is made again, in case its table changed.
    void preparar()
    {
        if (creada)
            return;
        const QByteArray nombre = nombreTemporal.toUtf8();
        const char *valores[] = {nombre.constData()};
        bool existe = false;
        {
            Resultado r(PQexecParams(conn, existeSql.constData(), 1, nullptr, valores, nullptr, nullptr, 0));
            if (r.estado() != PGRES_TUPLES_OK)
                fallar(existeSql, r.r);
            existe = PQntuples(r.r) > 0;
        }
        if (existe)
            ejecutar("DROP TABLE pg_temp." + nombre);
        ejecutar(crearSql);
        creada = true;
    }

    // The rows in COPY's text format, and the staging table ready; false
    // when a value is of a kind the copy does not carry.
    bool cargar(std::span<const QVariantList *const> filas)
    {
        // Emptied, not freed: the next batch reuses the space.
        datos.resize(0);
        for (const QVariantList *fila : filas) {
            if (fila->size() != columnas)
                return false;
            for (int i = 0; i < columnas; ++i) {
                if (i)
                    datos.append('\t');
                if (!agregarValor(datos, fila->at(i)))
                    return false;
            }
            datos.append('\n');
        }
        // Nothing may overtake work still in flight on the connection.
        db->completarEnCurso();
        vaciarPendientes();
        g_lotesEnviados.fetchAndAddRelaxed(1);
        try {
            preparar();
        } catch (...) {
            creada = false;
            throw;
        }
        return true;
    }

    void copiar()
    {
        {
            Resultado r(PQexec(conn, copiarSql.constData()));
            if (r.estado() != PGRES_COPY_IN)
                fallar(copiarSql, r.r);
        }
        // The data goes whole; the server's answer tells whether it took it.
        if (PQputCopyData(conn, datos.constData(), int(datos.size())) == 1)
            PQputCopyEnd(conn, nullptr);
        Resultado r(PQgetResult(conn));
        vaciarPendientes();
        if (r.estado() != PGRES_COMMAND_OK)
            fallar(copiarSql, r.r);
    }
};

CopiaPostgres::CopiaPostgres(std::unique_ptr<Estado> e) : d(std::move(e)) {}

std::unique_ptr<CopiaPostgres> CopiaPostgres::crear(const Database &db, const QString &tabla,
                                                    const QStringList &columnas, const QStringList &destino,
                                                    const QStringList &seleccion, const QString &antes,
                                                    const QString &con, const QString &orden)
{
    if (db.producto() != Producto::PostgreSQL || columnas.isEmpty() || destino.size() != seleccion.size())
        return nullptr;
    const QSqlDatabase q = db.qsql();
    if (!q.driver())
        return nullptr;
    const QVariant h = q.driver()->handle();
    // The driver names the handle by the struct's name or by libpq's typedef.
    if (!h.isValid() || (qstrcmp(h.typeName(), "PGconn*") != 0 && qstrcmp(h.typeName(), "pg_conn*") != 0))
        return nullptr;
    PGconn *conn = *static_cast<PGconn *const *>(h.constData());
    // Text goes as UTF-8, as the driver sends it (the driver names it UNICODE).
    if (!conn || qstrcmp(pg_encoding_to_char(PQclientEncoding(conn)), "UTF8") != 0)
        return nullptr;

    auto e = std::make_unique<Estado>();
    e->db = &db;
    e->conn = conn;
    e->columnas = int(columnas.size());
    const QString temporal = tablaTemporal(tabla);
    e->nombreTemporal = temporal;
    const QString lista = columnas.join(QLatin1String(", "));
    e->existeSql = "SELECT 1 FROM pg_class WHERE relname = $1 AND relnamespace = pg_my_temp_schema()";
    e->crearSql = QString(QStringLiteral("CREATE TEMP TABLE ") + temporal + QStringLiteral(" AS SELECT ") + lista +
                          QStringLiteral(" FROM ") + tabla + QStringLiteral(" WITH NO DATA"))
                      .toUtf8();
    e->copiarSql = QString(QStringLiteral("COPY ") + temporal + QStringLiteral(" (") + lista +
                           QStringLiteral(") FROM STDIN"))
                       .toUtf8();
    // A temporary table is read in the order it was written (local buffers
    // take no synchronized scans), so the rows keep their order. Emptied
    // with TRUNCATE: deleted rows would stay until the transaction ends.
    e->insertarSql = QString((antes.isEmpty() ? QString() : antes + QStringLiteral("; ")) +
                             (con.isEmpty() ? QString() : con + u' ') + QStringLiteral("INSERT INTO ") + tabla +
                             QStringLiteral(" (") + destino.join(QLatin1String(", ")) + QStringLiteral(") SELECT ") +
                             seleccion.join(QLatin1String(", ")) + QStringLiteral(" FROM ") +
                             (con.isEmpty() ? temporal + u' ' : QString()) + kAliasCopiada +
                             (orden.isEmpty() ? QString() : QStringLiteral(" ORDER BY ") + orden) +
                             QStringLiteral("; TRUNCATE ") + temporal)
                         .toUtf8();
    return std::unique_ptr<CopiaPostgres>(new CopiaPostgres(std::move(e)));
}

bool CopiaPostgres::escribir(std::span<const QVariantList *const> filas)
{
    if (filas.empty())
        return true;
    if (!d->cargar(filas))
        return false;
    try {
        d->copiar();
        d->ejecutar(d->insertarSql);
    } catch (...) {
        // A rollback to the caller's savepoint may take the staging table too.
        d->creada = false;
        throw;
    }
    return true;
}

bool CopiaPostgres::enviar(std::span<const QVariantList *const> filas)
{
    if (filas.empty())
        return true;
    if (!d->cargar(filas))
        return false;
    try {
        d->copiar();
        // Several statements in one string: the simple protocol, whose
        // results are read by terminar().
        if (PQsendQuery(d->conn, d->insertarSql.constData()) != 1)
            d->fallar(d->insertarSql, nullptr);
    } catch (...) {
        d->creada = false;
        throw;
    }
    d->enviado = true;
    g_lotesSinEspera.fetchAndAddRelaxed(1);
    return true;
}

void CopiaPostgres::terminar()
{
    if (!d->enviado)
        return;
    d->enviado = false;
    // Every result of the string is read; the first failure is the one
    // (the server skips what follows it).
    PGresult *falla = nullptr;
    while (PGresult *r = PQgetResult(d->conn)) {
        const ExecStatusType e = PQresultStatus(r);
        if (!falla && e != PGRES_COMMAND_OK && e != PGRES_TUPLES_OK)
            falla = r;
        else
            PQclear(r);
    }
    if (!falla && PQstatus(d->conn) == CONNECTION_OK)
        return;
    d->creada = false;
    Resultado r(falla);
    d->fallar(d->insertarSql, falla);
}

void CopiaPostgres::descartar() noexcept
{
    if (!d->enviado)
        return;
    d->enviado = false;
    d->creada = false;
    d->vaciarPendientes();
}

bool CopiaPostgres::enviado() const
{
    return d->enviado;
}

#endif

CopiaPostgres::~CopiaPostgres() = default;

} // namespace norvane
