#include "db/CopiaVigente.h"

#include "db/Database.h"
#include "db/Dialect.h"
#include "db/FilasValidacion.h"

#include <QStringList>

namespace norvane {

namespace {

const char *const kContexto = "copia vigente de las facturas";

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

// ORDER BY items, the latest remission first.
QString ordenRemisiones(const Dialect &d, const QString &remision, const QString &ips)
{
    const QString numero = numeroRemision(d, remision, ips);
    return d.longitud(numero) + QStringLiteral(" DESC, ") + numero + QStringLiteral(" DESC, ") + remision +
           QStringLiteral(" DESC");
}

// A derived table `nombre` of one row, the remission of the current copy
// of the invoice under `alias` (its provider and number), or of none where
// every row of it is a validate-only one. For an invoice stored more than
// once it is the view's row, read without the view's count and its second
// look-up of the row.
QString remisionVigente(const Dialect &d, const QString &alias, const QString &nombre)
{
    return u'(' +
           d.limitar(QStringLiteral("SELECT L.Remision FROM Rips_Servicios_Facturados L WHERE L.Cod_IPS = "
                                    "%1.Cod_IPS AND L.Num_Factura = %1.Num_Factura AND ")
                             .arg(alias) +
                         sinFilasValidacion(QStringLiteral("L")) + QStringLiteral(" ORDER BY ") +
                         ordenCopias(d, QStringLiteral("L")),
                     1) +
           QStringLiteral(") ") + nombre;
}

} // namespace

QString remisionPosterior(const Dialect &d, const QString &posterior, const QString &anterior,
                          const QString &ips)
{
    const QString p = numeroRemision(d, posterior, ips);
    const QString a = numeroRemision(d, anterior, ips);
    return QStringLiteral("(%1 > %2 OR (%1 = %2 AND %3 > %4))").arg(d.longitud(p), d.longitud(a), p, a);
}

QString ordenCopias(const Dialect &d, const QString &alias)
{
    const QString a = alias + u'.';
    return QStringList{d.nulosAlFinal(a + QStringLiteral("Fecha_Sistema DESC")),
                       ordenRemisiones(d, a + QStringLiteral("Remision"), a + QStringLiteral("Cod_IPS")),
                       d.nulosAlFinal(a + QStringLiteral("Neto_Pagar_Contratante DESC")),
                       d.nulosAlFinal(a + QStringLiteral("Copago DESC")),
                       d.idFila(alias) + QStringLiteral(" DESC")}
        .join(QStringLiteral(", "));
}

QString consultaFacturasVigentes(const Dialect &d)
{
    // Asked as the exception (NOT), the planner expects most rows to pass.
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

QString copiaEnSuRemision(const QString &alias, const QString &factura)
{
    const QString f = factura.isEmpty() ? alias : factura;
    return QStringLiteral(
               "EXISTS (SELECT 1 FROM Rips_Servicios_Facturados M WHERE M.Cod_IPS = %2.Cod_IPS AND "
               "M.Num_Factura = %2.Num_Factura AND M.Remision = %1.Remision AND ")
               .arg(alias, f) +
           sinFilasValidacion(QStringLiteral("M")) + u')';
}

QString registroDeLaCopia(const QString &registro, const QString &vigente)
{
    // The remission's own look-up only for a record outside the current
    // copy's remission, the rare one.
    return QStringLiteral("(%1.Remision = %2.Remision OR NOT ").arg(registro, vigente) +
           copiaEnSuRemision(registro) + u')';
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

CopiaVigente deCopiaVigente(const Dialect &d, const QString &alias)
{
    // Another remission's copy is first looked for in the index of the
    // invoices' key alone: most invoices have none. A record whose own
    // remission holds no copy of its invoice is of no earlier copy.
    const QString otra =
        QStringLiteral("SELECT 1 FROM Rips_Servicios_Facturados L WHERE L.Cod_IPS = %1.Cod_IPS AND "
                       "L.Num_Factura = %1.Num_Factura AND L.Remision <> %1.Remision AND EXISTS "
                       "(SELECT 1 FROM Rips_Facturas_Vigentes V WHERE V.Cod_IPS = L.Cod_IPS AND "
                       "V.Num_Factura = L.Num_Factura AND V.Remision = L.Remision) AND ")
            .arg(alias) +
        copiaEnSuRemision(alias, QStringLiteral("L"));
    const QString nombre = alias + QStringLiteral("_Vigente");
    const QString union_ = d.unirConsultaPorFila(QStringLiteral("SELECT COUNT(*) AS Otras FROM (") +
                                                     d.limitar(otra, 1) + QStringLiteral(") X"),
                                                 nombre);
    if (!union_.isEmpty())
        return {union_, nombre + QStringLiteral(".Otras = 0")};
    // Per record, a count of the invoice's entries in the index led by its
    // number settles the invoices stored once; for the others the current
    // copy's remission is read once, not once per other copy through the
    // view.
    return {QString(),
            QStringLiteral("((SELECT COUNT(*) FROM Rips_Servicios_Facturados O WHERE O.Num_Factura = "
                           "%1.Num_Factura AND O.Cod_IPS = %1.Cod_IPS) < 2 OR NOT EXISTS (SELECT 1 FROM ")
                    .arg(alias) +
                remisionVigente(d, alias, QStringLiteral("F")) +
                QStringLiteral(" WHERE %1.Remision <> F.Remision) OR NOT ").arg(alias) +
                copiaEnSuRemision(alias) + u')'};
}

void construirCopiasReemplazadas(const Database &db, const QList<FuenteRegistros> &fuentes,
                                 const QVariantList &periodo)
{
    const Dialect &d = db.dialecto();
    const QString tabla = QStringLiteral("Copias_Reemplazadas");
    db.ejecutar(d.borrarTablaSiExiste(tabla), {}, kContexto);
    db.ejecutar(d.crearTablaTemporal(tabla, QStringLiteral("Remision %1, Cod_IPS %2, Num_Factura %3")
                                                .arg(d.tipoTexto(30), d.tipoTexto(15), d.tipoTexto(20))),
                {}, kContexto);
    const QString f = d.buscarPorFila();
    QStringList claves;
    QVariantList valores;
    // Where a record's invoice number is read through the table's b-tree,
    // past the date index that holds its remission (SQLite), the invoices
    // of the period's remissions are asked; elsewhere the invoices of the
    // period's records.
    if (d.guardaIndicesDeLectura()) {
        for (const FuenteRegistros &r : fuentes) {
            claves
                << QStringLiteral("SELECT Remision FROM %1 WHERE %2 >= ? AND %2 < ?").arg(r.tabla, r.fecha);
            valores << periodo;
        }
        db.ejecutar(QStringLiteral("INSERT INTO Copias_Reemplazadas (Remision, Cod_IPS, Num_Factura) "
                                   "SELECT DISTINCT S.Remision, S.Cod_IPS, S.Num_Factura FROM (") +
                        claves.join(QStringLiteral(" UNION ")) + QStringLiteral(") X") +
                        d.unirPorFila(QStringLiteral("Rips_Servicios_Facturados"), QStringLiteral("S"),
                                      QStringLiteral("S.Remision = X.Remision AND ") +
                                          sinFilasValidacion(QStringLiteral("S")),
                                      true) +
                        QStringLiteral(
                            " WHERE EXISTS (SELECT 1 FROM Rips_Servicios_Facturados O WHERE O.Cod_IPS = "
                            "S.Cod_IPS AND O.Num_Factura = S.Num_Factura AND O.Remision <> S.Remision) AND "
                            "EXISTS (SELECT 1 FROM ") +
                        remisionVigente(d, QStringLiteral("S"), QStringLiteral("F")) +
                        QStringLiteral(" WHERE S.Remision <> F.Remision)"),
                    valores, kContexto);
    } else {
        // The keys made distinct byte by byte, which costs little beside the
        // texts' own collation; then those of a copy not replaced go.
        for (const FuenteRegistros &r : fuentes) {
            claves << QStringLiteral("SELECT %1, %2, %3 FROM %4 WHERE %5 >= ? AND %5 < ?")
                          .arg(d.ordenBinario(QStringLiteral("Remision")),
                               d.ordenBinario(QStringLiteral("Cod_IPS")),
                               d.ordenBinario(QStringLiteral("Num_Factura")), r.tabla, r.fecha);
            valores << periodo;
        }
        db.ejecutar(QStringLiteral("INSERT INTO Copias_Reemplazadas (Remision, Cod_IPS, Num_Factura) ") +
                        claves.join(QStringLiteral(" UNION ")),
                    valores, kContexto);
        db.ejecutar(
            QStringLiteral(
                "DELETE FROM Copias_Reemplazadas WHERE NOT EXISTS (SELECT 1 FROM Rips_Servicios_Facturados "
                "O WHERE O.Cod_IPS = Copias_Reemplazadas.Cod_IPS AND O.Num_Factura = "
                "Copias_Reemplazadas.Num_Factura AND O.Remision <> Copias_Reemplazadas.Remision%1) OR NOT "
                "EXISTS (SELECT 1 FROM Rips_Servicios_Facturados S WHERE S.Cod_IPS = "
                "Copias_Reemplazadas.Cod_IPS AND S.Num_Factura = Copias_Reemplazadas.Num_Factura AND "
                "S.Remision = Copias_Reemplazadas.Remision AND %2%1) OR EXISTS (SELECT 1 FROM ")
                    .arg(f, sinFilasValidacion(QStringLiteral("S"))) +
                remisionVigente(d, QStringLiteral("Copias_Reemplazadas"), QStringLiteral("F")) +
                QStringLiteral(" WHERE F.Remision = Copias_Reemplazadas.Remision)"),
            {}, kContexto);
    }
    // Without statistics SQLite reads a stored table whole into a Bloom
    // filter to join it.
    d.analizarTablaTemporal(db, tabla);
}

QString registroNoReemplazado(const QString &alias)
{
    return QStringLiteral(
               "(%1.Remision NOT IN (SELECT Remision FROM Copias_Reemplazadas) OR NOT EXISTS (SELECT 1 "
               "FROM Copias_Reemplazadas C WHERE C.Remision = %1.Remision AND C.Cod_IPS = %1.Cod_IPS "
               "AND C.Num_Factura = %1.Num_Factura))")
        .arg(alias);
}

} // namespace norvane
