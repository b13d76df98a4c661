/*
 * Reads stored remissions from the database with two queries: a list of an institution's
 * remissions by filter and code fragment, and the detail of one remission joined to its file rows.
 * Both assemble the statement from fixed and dialect-made pieces, bind the caller's values to the
 * placeholders in order, and turn the rows into plain structs through TextoDe and the dialect's
 * date reader. Nothing is kept between calls.
 */
#include "reception/Remisiones.h"

#include "db/SqlQuery.h"

namespace norvane {

namespace {

// Must begin with the bare column name: ConsultaDetalleRemision glues the alias "R." directly in
// front of it.
const QString kProcesadas = QStringLiteral("Estado IN ('OK', 'RE', 'OV', 'RV')");

// "%", "_" and the escape character itself match only themselves.
QString patronLike(const QString &fragmento)
{
    // Escapes with "!", the same character BuscarRemisiones passes to coincidePatron; the two must
    // change together. "A_1%" becomes "%A!_1!%%".
    QString p;
    for (QChar c : fragmento) {
        if (c == u'%' || c == u'_' || c == u'!')
            p += u'!';
        p += c;
    }
    return u'%' + p + u'%';
}

} // namespace

QList<RemisionListada> BuscarRemisiones(const Database &db, FiltroRemisiones filtro, const QString &codInstitucion,
                                        const QString &fragmento)
{
    QList<RemisionListada> lista;
    // A blank institution code returns before any query runs.
    if (codInstitucion.trimmed().isEmpty())
        return lista;
    const Dialect &d = db.dialecto();
    QString sql = QStringLiteral("SELECT Remision, Cod_Remision, Tipo_Remision, Fecha_Reporte, Estado FROM Rips_Remision "
                                 "WHERE Cod_Ips = ? AND ");
    // The state's second character tells the kinds apart: "PV", "OV" and "RV" give "V", while
    // "RD", "OK" and "RE" give another letter. A null state satisfies neither comparison, so its
    // row is in neither list.
    const QString segunda = d.subcadena(QStringLiteral("Estado"), QStringLiteral("2"), QStringLiteral("1"));
    switch (filtro) {
    case FiltroRemisiones::Procesadas:
        sql += kProcesadas;
        break;
    case FiltroRemisiones::Prevalidacion:
        sql += segunda + QStringLiteral(" = 'V'");
        break;
    case FiltroRemisiones::Contrato:
        sql += segunda + QStringLiteral(" <> 'V'");
        break;
    }
    // The values follow the order of the placeholders, so the pattern is added under the same
    // condition as its clause.
    QVariantList valores{codInstitucion.trimmed()};
    if (!fragmento.isEmpty()) {
        sql += QStringLiteral(" AND ") + db.dialecto().coincidePatron(QStringLiteral("Cod_Remision"), u'!');
        valores << patronLike(fragmento);
    }
    // The key comes last to fix the order of remissions that share date and code.
    sql += QStringLiteral(" ORDER BY Fecha_Reporte, Cod_Remision, Remision");
    SqlQuery q(db, sql, "búsqueda de remisiones");
    q.bindTodos(valores).exec();
    while (q.next())
        lista.append({TextoDe(q.value(0)), TextoDe(q.value(1)), q.value(2).toInt(), d.leerFecha(q.value(3)),
                      TextoDe(q.value(4))});
    return lista;
}

std::optional<DetalleRemision> ConsultaDetalleRemision(const Database &db, const QString &codInstitucion,
                                                       const QString &codRemision, bool soloProcesadas)
{
    const Dialect &d = db.dialecto();
    QString sql = QStringLiteral(
        "SELECT R.Remision, R.Cod_Remision, R.Cod_Ips, R.Fecha_Recepcion, R.Fecha_Remision, R.Fecha_Reporte, "
        "R.Fecha_Proceso, R.Id_Volumen, R.Formato, R.Responsable, R.Telefono, R.Tipo_Remision, "
        "R.Remision_Correccion, R.Estado, A.Archivo, A.Cod_Prestador, A.Fecha_Remision, A.Registros_Control, "
        "A.Registros_Leidos, A.Registros_Buenos, A.Registros_Rechazados, A.Observacion "
        "FROM Rips_Remision R LEFT JOIN Rips_Remision_Archivos A "
        "ON A.Remision = R.Remision AND A.Cod_Remision = R.Cod_Remision "
        "WHERE R.Cod_Remision = ? AND R.Cod_Ips = ?");
    if (soloProcesadas)
        sql += QStringLiteral(" AND R.") + kProcesadas;
    // Ordering by key keeps the rows of one remission together, which the reading loop relies on.
    sql += QStringLiteral(" ORDER BY R.Remision, A.Archivo");
    SqlQuery q(db, sql, "remisión recibida");
    q.bind(codRemision.trimmed()).bind(codInstitucion.trimmed()).exec();
    std::optional<DetalleRemision> r;
    // A null count stays an empty text, distinct from a stored "0".
    const auto numero = [&](int i) { return q.value(i).isNull() ? QString() : QString::number(q.value(i).toLongLong()); };
    while (q.next()) {
        // The join repeats the remission's columns on each file row, so they are read from the
        // first row alone.
        if (!r) {
            r.emplace();
            r->remision = TextoDe(q.value(0));
            r->codRemision = TextoDe(q.value(1));
            r->codIps = TextoDe(q.value(2));
            r->fechaRecepcion = d.leerFecha(q.value(3));
            r->fechaRemision = d.leerFecha(q.value(4));
            r->fechaReporte = d.leerFecha(q.value(5));
            r->fechaProceso = d.leerFecha(q.value(6));
            r->idVolumen = TextoDe(q.value(7));
            r->formato = q.value(8).toInt();
            r->responsable = TextoDe(q.value(9));
            r->telefono = TextoDe(q.value(10));
            r->tipoRemision = q.value(11).toInt();
            r->remisionCorreccion = TextoDe(q.value(12));
            r->estado = TextoDe(q.value(13));
        } else if (TextoDe(q.value(0)) != r->remision) {
            // Another key with the same code: with rows for 12 and 12V, those of 12 are read and
            // the first one of 12V ends the loop.
            break;
        }
        // The left join gives a remission without files one row with a null file name; skipping it
        // keeps the remission with an empty list.
        if (q.value(14).isNull())
            continue;
        r->archivos.append({TextoDe(q.value(14)), TextoDe(q.value(15)), d.leerFecha(q.value(16)), numero(17),
                            numero(18), numero(19), numero(20), TextoDe(q.value(21))});
    }
    return r;
}

QString TextoDe(const QVariant &v)
{
    return v.isNull() ? QString() : v.toString().trimmed();
}

QString ClaveSinPrevalidacion(const QString &remision)
{
    // Drops one final letter in either case: "123V" and "123v" give "123", and "123" stays as it
    // is.
    return remision.endsWith(u'V', Qt::CaseInsensitive) ? remision.chopped(1) : remision;
}

} // namespace norvane
