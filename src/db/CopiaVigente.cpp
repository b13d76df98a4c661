#include "db/CopiaVigente.h"

#include "db/Database.h"
#include "db/Dialect.h"
#include "db/FilasValidacion.h"

#include <QStringList>

namespace norvane {

namespace {

const char *const kContexto = "copia vigente de las facturas";
const QString kTabla = QStringLiteral("Rips_Servicios_Facturados");

// The remission's number: the key's digits after the provider's code (the
// whole key where it does not start with it), leading zeros left out.
QString numeroRemision(const Dialect &d, const QString &remision, const QString &ips)
{
    const QString largo = d.longitud(ips);
    return d.sinCerosIzquierda(QStringLiteral("CASE WHEN ") +
                               d.subcadena(remision, QStringLiteral("1"), largo) + QStringLiteral(" = ") +
                               ips + QStringLiteral(" THEN ") +
                               d.subcadena(remision, largo + QStringLiteral(" + 1"), d.longitud(remision)) +
                               QStringLiteral(" ELSE ") + remision + QStringLiteral(" END"));
}

// The keys of the order of copies under `alias`, each descending: the
// load time, the remission's number (its length, then itself, then the
// key), the value, the copay, the engine's row. `nulos`: the key may be
// NULL, which comes after every value.
struct ClaveOrden
{
    QString expr;
    bool nulos;
};

QList<ClaveOrden> clavesOrden(const Dialect &d, const QString &alias)
{
    const QString a = alias + u'.';
    const QString numero = numeroRemision(d, a + QStringLiteral("Remision"), a + QStringLiteral("Cod_IPS"));
    return {{a + QStringLiteral("Fecha_Sistema"), true},
            {d.longitud(numero), false},
            {numero, false},
            {a + QStringLiteral("Remision"), false},
            {a + QStringLiteral("Neto_Pagar_Contratante"), true},
            {a + QStringLiteral("Copago"), true},
            {d.idFila(alias), false}};
}

// The key of a copy or record under `alias` (empty: unqualified) as one
// text compared without case byte by byte: hashed by the engine cheaply,
// where the columns' own comparison would fold each text again.
QString claveCopia(const Dialect &d, const QString &alias)
{
    const QString a = alias.isEmpty() ? QString() : alias + u'.';
    QStringList partes;
    for (const char *c : {"Remision", "Cod_IPS", "Num_Factura"}) {
        if (!partes.isEmpty())
            partes << QStringLiteral("'|'");
        partes << QStringLiteral("COALESCE(") + a + QLatin1String(c) + QStringLiteral(", '')");
    }
    return d.ordenSinMayusculas(d.concatenar(partes));
}

// A text of the remission number `n` that sorts as the numbers' order
// does: its length in two digits, then itself.
QString claveNumero(const Dialect &d, const QString &n)
{
    return d.concatenar({QStringLiteral("CAST(") + d.longitud(n) + QStringLiteral(" + 10 AS VARCHAR(3))"), n});
}

// The number of the remission key `remision` after its own provider's
// code, the remission's provider as the remission itself tells it: the
// provider of its invoice rows, else of its reception, else of its service
// records (each one look-up in an index by remission, asked only where the
// one before found none). NULL where none tells it: a remission a load
// stored users of and no line that names a provider has no number, rather
// than its whole key for one.
QString numeroPropio(const Dialect &d, const QString &remision)
{
    QStringList prestadores{QStringLiteral("SELECT FN.Cod_IPS AS Cod FROM Rips_Servicios_Facturados FN WHERE "
                                           "FN.Remision = ") +
                                remision,
                            // A reception "Para Pre-Validar" keys it with a "V" after it.
                            QStringLiteral("SELECT RN.Cod_Ips FROM Rips_Remision RN WHERE RN.Remision IN (%1, %2)")
                                .arg(remision, d.concatenar({remision, QStringLiteral("'V'")}))};
    for (const char *t : {"Rips_Consulta", "Rips_Procedimiento", "Rips_Urgencia", "Rips_Hospitalizacion"})
        prestadores << QStringLiteral("SELECT RN.Cod_IPS FROM %1 RN WHERE RN.Remision = ").arg(QLatin1String(t)) +
                           remision;
    return u'(' +
           d.limitar(QStringLiteral("SELECT ") + numeroRemision(d, remision, QStringLiteral("P.Cod")) +
                         QStringLiteral(" FROM (") + prestadores.join(QStringLiteral(" UNION ALL ")) +
                         QStringLiteral(") P"),
                     1) +
           u')';
}

// The replaced copies under alias M, read through their own index.
QString copiasReemplazadas(const Dialect &d)
{
    return d.leidaPorIndice(kTabla, QStringLiteral("M"), QStringLiteral("IX_Rips_Facturas_Reemplazadas"));
}

} // namespace

QString ultimaRemisionPersona(const Dialect &d, const QString &tipoDoc, const QString &numDoc)
{
    const auto persona = [&](const QString &u) -> QString {
        return QStringLiteral("FROM Rips_Usuario %1 WHERE %1.Num_Documento = %2 AND %1.Tipo_Documento = %3 AND ")
                   .arg(u, numDoc, tipoDoc)
               + sinFilasValidacion(u);
    };
    // Each row's number found once: the highest, then its rows. Where no
    // remission of the person tells its provider, the highest key.
    const auto clave = [&](const QString &u) { return claveNumero(d, numeroPropio(d, u + QStringLiteral(".Remision"))); };
    return QStringLiteral("COALESCE((SELECT MAX(UA.Remision) ") + persona(QStringLiteral("UA")) + QStringLiteral(" AND ")
           + clave(QStringLiteral("UA")) + QStringLiteral(" = (SELECT MAX(") + clave(QStringLiteral("UB"))
           + QStringLiteral(") ") + persona(QStringLiteral("UB")) + QStringLiteral(")), (SELECT MAX(UC.Remision) ")
           + persona(QStringLiteral("UC")) + QStringLiteral("))");
}

QString remisionNombresPersona(const Dialect &d, const QString &tipoDoc, const QString &numDoc,
                               const QString &vigente)
{
    const QString v = vigente + u'.';
    return QStringLiteral("CASE WHEN EXISTS (SELECT 1 FROM Rips_Usuario UN WHERE UN.Num_Documento = %1 AND "
                          "UN.Tipo_Documento = %2 AND UN.Remision = %3Remision AND ")
               .arg(numDoc, tipoDoc, v)
           + sinFilasValidacion(QStringLiteral("UN")) + QStringLiteral(") THEN ") + v
           + QStringLiteral("Remision ELSE ") + ultimaRemisionPersona(d, tipoDoc, numDoc)
           + QStringLiteral(" END");
}

QString ordenCopias(const Dialect &d, const QString &alias)
{
    QStringList items;
    for (const ClaveOrden &c : clavesOrden(d, alias))
        items << (c.nulos ? d.nulosAlFinal(c.expr + QStringLiteral(" DESC")) : c.expr + QStringLiteral(" DESC"));
    return items.join(QStringLiteral(", "));
}

namespace {

// The fold of copiaAntes over the keys `ca` against `cb`, from the last one
// in: `condicion` is what holds where every key ties (empty: the last key
// decides alone).
QString antesPorClaves(const QList<ClaveOrden> &ca, const QList<ClaveOrden> &cb, QString condicion)
{
    for (qsizetype i = ca.size() - 1; i >= 0; --i) {
        const QString &x = ca[i].expr, &y = cb[i].expr;
        const QString mayor = ca[i].nulos ? QStringLiteral("(%1 IS NOT NULL AND (%2 IS NULL OR %1 > %2))").arg(x, y)
                                          : QStringLiteral("%1 > %2").arg(x, y);
        if (condicion.isEmpty()) {
            condicion = mayor;
            continue;
        }
        // Never NULL: callers negate it.
        const QString igual = ca[i].nulos ? QStringLiteral("((%1 IS NULL AND %2 IS NULL) OR (%1 IS NOT NULL AND %2 IS "
                                                           "NOT NULL AND %1 = %2))")
                                                .arg(x, y)
                                          : QStringLiteral("%1 = %2").arg(x, y);
        condicion = QStringLiteral("(%1 OR (%2 AND %3))").arg(mayor, igual, condicion);
    }
    return condicion;
}

} // namespace

QString copiaAntes(const Dialect &d, const QString &a, const QString &b)
{
    return antesPorClaves(clavesOrden(d, a), clavesOrden(d, b), QString());
}

namespace {

// The keys of `a` loaded at `fechaA` against those of `b`, the engine's
// row left out; `empate`: what holds where they all tie.
QString antesSinFila(const Dialect &d, const QString &a, const QString &fechaA, const QString &b, const QString &empate)
{
    QList<ClaveOrden> ca = clavesOrden(d, a), cb = clavesOrden(d, b);
    ca.first().expr = fechaA;
    ca.removeLast();
    cb.removeLast();
    return antesPorClaves(ca, cb, empate);
}

} // namespace

QString copiaNoDespues(const Dialect &d, const QString &a, const QString &fechaA, const QString &b)
{
    return antesSinFila(d, a, fechaA, b, QStringLiteral("1 = 1"));
}

QString copiaAntesSinEmpate(const Dialect &d, const QString &a, const QString &fechaA, const QString &b)
{
    return antesSinFila(d, a, fechaA, b, QStringLiteral("1 = 0"));
}

QString consultaFacturasVigentesOrdenadas(const Dialect &d)
{
    return QStringLiteral("SELECT S.* FROM Rips_Servicios_Facturados S WHERE ") +
           sinFilasValidacion(QStringLiteral("S")) +
           QStringLiteral(
               " AND NOT ((SELECT COUNT(*) FROM Rips_Servicios_Facturados O WHERE O.Cod_IPS = S.Cod_IPS AND "
               "O.Num_Factura = S.Num_Factura) > 1 AND ") +
           d.idFila(QStringLiteral("S")) + QStringLiteral(" <> (") +
           d.limitar(QStringLiteral("SELECT ") + d.idFila(QStringLiteral("L")) +
                         QStringLiteral(" FROM Rips_Servicios_Facturados L WHERE L.Cod_IPS = S.Cod_IPS AND "
                                        "L.Num_Factura = S.Num_Factura AND ") +
                         sinFilasValidacion(QStringLiteral("L")) + QStringLiteral(" ORDER BY ") +
                         ordenCopias(d, QStringLiteral("L")),
                     1) +
           QStringLiteral("))");
}

QString consultaFacturasVigentes()
{
    return QStringLiteral("SELECT S.* FROM Rips_Servicios_Facturados S WHERE ") + copiaQueCuenta(QStringLiteral("S"));
}

QString copiaQueCuenta(const QString &alias)
{
    const QString a = alias.isEmpty() ? QString() : alias + u'.';
    return sinFilasValidacion(alias) + QStringLiteral(" AND ") + a + QStringLiteral("Copia_Reemplazada IN (0, 3)");
}

QString registroDeLaCopia(const Dialect &d, const QString &registro, const QString &vigente)
{
    // Only a record of an invoice stored again, outside its current copy's
    // remission, is looked up among the replaced copies (a count, so that
    // no engine reads them all to join them).
    return QStringLiteral("(%2.Copia_Reemplazada = 0 OR %1.Remision = %2.Remision OR (SELECT COUNT(*) FROM %3 WHERE "
                          "M.Copia_Reemplazada = 1 AND M.Remision = %1.Remision AND M.Cod_IPS = %1.Cod_IPS AND "
                          "M.Num_Factura = %1.Num_Factura) = 0)")
        .arg(registro, vigente, copiasReemplazadas(d));
}

QString registrosGuardados(const Database &db, const QString &tabla, const QString &alias)
{
    const Dialect &d = db.dialecto();
    if (!db.escalar(
               d.limitar(QStringLiteral("SELECT 1 FROM ") + tabla + QStringLiteral(" WHERE Tipo_RIPS = 'V'"),
                         1),
               {}, kContexto)
             .isValid())
        return {};
    return QStringLiteral(" AND ") + sinFilasValidacion(alias);
}

bool hayCopiasReemplazadas(const Database &db)
{
    // A database where no copy was ever replaced, most, is told by their
    // index at once.
    return db
        .escalar(db.dialecto().limitar(
                     QStringLiteral("SELECT 1 FROM Rips_Servicios_Facturados WHERE Copia_Reemplazada = 1"), 1),
                 {}, kContexto)
        .isValid();
}

bool construirCopiasReemplazadas(const Database &db, const QString &remisiones, const QVariantList &valores)
{
    const Dialect &d = db.dialecto();
    if (!hayCopiasReemplazadas(db))
        return false;
    const QString tabla = QStringLiteral("Copias_Reemplazadas");
    db.ejecutar(d.borrarTablaSiExiste(tabla), {}, kContexto);
    db.ejecutar(d.crearTablaTemporal(tabla, QStringLiteral("Remision %1, Cod_IPS %2, Num_Factura %3")
                                                .arg(d.tipoTexto(30), d.tipoTexto(15), d.tipoTexto(20))),
                {}, kContexto);
    // Each remission looked up among the replaced copies, by their index.
    db.ejecutar(QStringLiteral("INSERT INTO Copias_Reemplazadas (Remision, Cod_IPS, Num_Factura) SELECT "
                               "DISTINCT S.Remision, S.Cod_IPS, S.Num_Factura FROM (") +
                    remisiones + QStringLiteral(") X") +
                    d.unirPorFila(kTabla, QStringLiteral("S"),
                                  QStringLiteral("S.Copia_Reemplazada = 1 AND S.Remision = X.Remision"), true),
                valores, kContexto);
    if (!db.escalar(d.limitar(QStringLiteral("SELECT 1 FROM Copias_Reemplazadas"), 1), {}, kContexto).isValid())
        return false;
    // Without statistics SQLite reads a stored table whole into a Bloom
    // filter to join it.
    d.analizarTablaTemporal(db, tabla);
    return true;
}

QString desdeRegistrosReemplazados(const Dialect &d, const QString &tabla, const QString &alias)
{
    return QStringLiteral(" FROM Copias_Reemplazadas CR")
           + d.unirPorFila(tabla, alias,
                           QStringLiteral("%1.Cod_IPS = CR.Cod_IPS AND %1.Num_Factura = CR.Num_Factura AND %1.Remision = "
                                          "CR.Remision")
                               .arg(alias),
                           true);
}

QString remisionConCopiaReemplazada(const Dialect &d, const QString &alias)
{
    return QStringLiteral("EXISTS (SELECT 1 FROM %2 WHERE M.Copia_Reemplazada = 1 AND M.Remision = %1.Remision)")
        .arg(alias, copiasReemplazadas(d));
}

bool prepararRegistrosNoReemplazados(const Database &db, const QString &remisiones, const QVariantList &valores)
{
    if (db.dialecto().guardaIndicesDeLectura())
        return hayCopiasReemplazadas(db);
    return construirCopiasReemplazadas(db, remisiones, valores);
}

QString registroNoReemplazado(const Dialect &d, const QString &alias)
{
    // Where a record's look-up in a small index costs about what it reads
    // (SQLite), each record asks the replaced copies' own index; elsewhere
    // the work table's few keys are hashed once, and each record's key.
    if (d.guardaIndicesDeLectura())
        return QStringLiteral("NOT EXISTS (SELECT 1 FROM %2 WHERE M.Copia_Reemplazada = 1 AND M.Remision = %1.Remision "
                              "AND M.Cod_IPS = %1.Cod_IPS AND M.Num_Factura = %1.Num_Factura)")
            .arg(alias, copiasReemplazadas(d));
    return claveCopia(d, alias) + QStringLiteral(" NOT IN (SELECT ") + claveCopia(d, QString()) +
           QStringLiteral(" FROM Copias_Reemplazadas)");
}

QString copiaNoReemplazada(const QString &alias)
{
    return alias + QStringLiteral(".Copia_Reemplazada <> 1");
}

} // namespace norvane
