/*
 * Turns the sessions that block a statement into one sentence for the operator.
 * describirQuienRetiene gets the engine's query, reads from the failed statement the names it
 * mentions and whether it writes, and runs the query on a second connection. describirSesiones
 * then words each row and joins them. A DbError on the way ends in an empty text, so asking does
 * not replace the failure being explained with another.
 */
#include "db/QuienRetiene.h"

#include "db/AdministracionSesiones.h"
#include "db/Database.h"
#include "db/DbError.h"
#include "db/SqlQuery.h"

#include <QRegularExpression>
#include <QSet>
#include <QStringList>

namespace norvane {

namespace {

// Two units at most, the smaller padded to two digits: 45 gives "45 s", 125 gives "2 min 05 s",
// and 3725 gives "1 h 02 min", its last 5 seconds dropped.
QString duracion(qint64 segundos)
{
    if (segundos < 60)
        return QStringLiteral("%1 s").arg(segundos);
    if (segundos < 3600)
        return QStringLiteral("%1 min %2 s").arg(segundos / 60).arg(segundos % 60, 2, 10, QLatin1Char('0'));
    return QStringLiteral("%1 h %2 min")
        .arg(segundos / 3600)
        .arg(segundos / 60 % 60, 2, 10, QLatin1Char('0'));
}

} // namespace

QString describirSesiones(SqlQuery &q)
{
    QStringList sesiones;
    while (q.next()) {
        // Columns are read by position, so each engine's query must return these seven in this
        // order.
        const QString aplicacion = q.value(0).toString();
        const QString direccion = q.value(1).toString();
        const QString equipo = q.value(2).toString();
        const QString usuario = q.value(3).toString();
        const QString estado = q.value(4).toString();
        const qint64 segundos = q.value(5).toLongLong();
        QString t =
            aplicacion.isEmpty()
                ? QStringLiteral("la sesión del proceso %1").arg(q.value(6).toLongLong())
                : QStringLiteral("la sesión «%1» (proceso %2)").arg(aplicacion).arg(q.value(6).toLongLong());
        // The server shows another login's session without its address and
        // state to the program's login.
        if (estado.isEmpty()) {
            if (!usuario.isEmpty())
                t += QStringLiteral(", usuario ") + usuario;
            sesiones << t + QStringLiteral(" (desde dónde se conecta y qué hace no lo muestra el servidor al "
                                           "usuario de conexión del programa: el administrador del servidor "
                                           "de base de datos puede verlo)");
            continue;
        }
        if (!equipo.isEmpty())
            t += QStringLiteral(" del equipo ") + equipo;
        // Only a session with neither address nor host is said to be on the server itself.
        if (!direccion.isEmpty())
            t += QStringLiteral(" desde ") + direccion;
        else if (equipo.isEmpty())
            t += QStringLiteral(" conectada en el propio servidor");
        if (!usuario.isEmpty())
            t += QStringLiteral(", usuario ") + usuario;
        // A prefix, because PostgreSQL also reports "idle in transaction (aborted)". A state that
        // matches none of these adds nothing.
        if (estado.startsWith(QLatin1String("idle in transaction")))
            t += QStringLiteral(", con una transacción abierta e inactiva desde hace ") + duracion(segundos);
        else if (estado == QLatin1String("idle"))
            t += QStringLiteral(", inactiva desde hace ") + duracion(segundos);
        else if (estado == QLatin1String("active"))
            t += QStringLiteral(", ejecutando una sentencia desde hace ") + duracion(segundos);
        sesiones << t;
    }
    if (sesiones.isEmpty())
        return {};
    return QStringLiteral("Espera a ") + sesiones.join(QStringLiteral("; a ")) + u'.';
}

QString describirQuienRetiene(const Database &db, const QString &sentencia)
{
    const QString sql = AdministracionSesiones::de(db).consultaQuienRetiene();
    // Without a session number there is nothing to ask the holders of, and no second connection is
    // opened.
    if (sql.isEmpty() || db.idSesion() <= 0)
        return {};
    // The names the statement holds; a table's is among them.
    static const QRegularExpression nombre(QStringLiteral("[A-Za-z_][A-Za-z0-9_]*"));
    QSet<QString> nombres;
    // Keywords and words inside literals are collected too; lower case and the set leave each name
    // once.
    for (auto m = nombre.globalMatch(sentencia); m.hasNext();)
        nombres.insert(m.next().captured().toLower());
    // simplified() drops leading blanks and line breaks, so "  update Lotes set x = 1" gives
    // UPDATE and binds 1 below; a SELECT binds 0.
    const QString orden = sentencia.simplified().section(u' ', 0, 0).toUpper();
    const bool escribe = orden == QLatin1String("INSERT") || orden == QLatin1String("UPDATE") ||
                         orden == QLatin1String("DELETE");
    try {
        const Database::Apertura otra = Database::abrir(db.parametros());
        if (!otra.db)
            return {};
        // Declared after the connection, so the query is destroyed before the connection it runs
        // on.
        SqlQuery q(*otra.db, sql, "sesiones que retienen");
        // The order is that of the query's placeholders: waiting session, names joined by commas,
        // writes or not.
        q.bind(db.idSesion()).bind(QStringList(nombres.cbegin(), nombres.cend()).join(u',')).bind(escribe ? 1 : 0);
        q.exec();
        return describirSesiones(q);
    } catch (const DbError &) {
        // What the server would not tell is left unsaid.
        return {};
    }
}

} // namespace norvane
