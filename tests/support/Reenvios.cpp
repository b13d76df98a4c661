/*
 * Writes sample copies of re-sent invoices straight into the tables, deletes them by remission,
 * and builds SELECT texts that work out which copy and which records count. A test stores its
 * copies first, then can set the program's results against these queries. The two halves share one
 * rule: rows marked "V" are stored like the others, but the queries leave them out.
 */
#include "Reenvios.h"

#include <QSet>

namespace norvane::prueba {

namespace {

const char *const kContexto = "datos de prueba";

// Reads the samples' C strings as UTF-8, so accented text reaches the database intact.
QString t(const char *s)
{
    return QString::fromUtf8(s);
}

} // namespace

void guardarCopias(const Database &db, const QList<CopiaFactura> &copias)
{
    const Dialect &d = db.dialecto();
    QSet<QString> usuarios;
    for (const CopiaFactura &c : copias) {
        const QString tipo = t(c.tipoRips);
        // A copy without load time binds a null that still carries the date-time type.
        const QVariant carga =
            c.carga.isValid() ? d.valorFechaHora(c.carga) : QVariant(QMetaType(QMetaType::QDateTime));
        // With no type there is no invoice row, yet the users and records below are still written,
        // under type "G".
        if (!tipo.isEmpty())
            db.ejecutar(
                QStringLiteral("INSERT INTO Rips_Servicios_Facturados (Remision, Origen_Rips, Cod_IPS, "
                               "Num_Factura, Fecha_Factura, Nombre_EAS, Copago, Neto_Pagar_Contratante, "
                               "Tipo_RIPS, Fecha_Sistema) VALUES (?, 'I', ?, ?, ?, 'EPS UNO', ?, ?, ?, ?)"),
                {t(c.remision), t(c.ips), t(c.factura), d.valorFecha(c.fecha), c.copago, c.neto, tipo, carga},
                kContexto);
        // Cod_Remision is the key without its provider prefix: remission "0500112" of provider
        // "05001" gives "12". The cut is by length alone, so the remission must start with the
        // provider's code.
        if (c.recibida)
            db.ejecutar(QStringLiteral("INSERT INTO Rips_Remision (Remision, Cod_Remision, Cod_Ips, Estado) VALUES "
                                       "(?, ?, ?, 'OK')"),
                        {t(c.remision), t(c.remision).mid(t(c.ips).size()), t(c.ips)}, kContexto);
        const QString tipoRegistro = tipo.isEmpty() ? QStringLiteral("G") : tipo;
        for (const RegistroCopia &r : c.registros) {
            // The set spans every copy of the call, so two invoices in one remission that share a
            // person store that person once, with the surname of the first copy.
            if (!usuarios.contains(t(c.remision) + u'|' + t(r.numDoc))) {
                usuarios << t(c.remision) + u'|' + t(r.numDoc);
                db.ejecutar(QStringLiteral(
                                "INSERT INTO Rips_Usuario (Remision, Origen_Rips, Tipo_Documento, "
                                "Num_Documento, Tipo_Usuario, Primer_Apellido, Primer_Nombre, Edad, "
                                "Tipo_Edad, Sexo, Cod_Departamento, Cod_Municipio, Zona, Tipo_RIPS) "
                                "VALUES (?, 'I', 'CC', ?, '4', ?, 'ANA', 30, 1, 'F', '05', '001', 'U', ?)"),
                            {t(c.remision), t(r.numDoc), t(c.apellido), tipoRegistro}, kContexto);
            }
            // Skipped only after the user row is in, so users remain without their records.
            if ((tipo == QLatin1String("V") && !c.registrosValidacion) || c.registrosRechazados)
                continue;
            // Both statements take the same eight values in the same order, so one binding list
            // serves either; keep them aligned when adding a column.
            const QString sql =
                r.procedimiento
                    ? QStringLiteral(
                          "INSERT INTO Rips_Procedimiento (Remision, Origen_Rips, Cod_IPS, Num_Factura, "
                          "Tipo_Documento, Num_Documento, Fecha_Procedimiento, Cod_Procedimiento, "
                          "Cod_Dx_Principal, Valor_Procedimiento, Tipo_RIPS) VALUES (?, 'I', ?, ?, 'CC', ?, "
                          "?, "
                          "'890201', ?, ?, ?)")
                    : QStringLiteral(
                          "INSERT INTO Rips_Consulta (Remision, Origen_Rips, Cod_IPS, Num_Factura, "
                          "Tipo_Documento, Num_Documento, Fecha_Consulta, Cod_Consulta, Cod_Dx_Principal, "
                          "Neto_Pagar, Tipo_RIPS) VALUES (?, 'I', ?, ?, 'CC', ?, ?, '890201', ?, ?, ?)");
            db.ejecutar(sql,
                        {t(c.remision), t(c.ips), t(c.factura), t(r.numDoc), d.valorFecha(r.fecha), t(r.dx),
                         r.valor, tipoRegistro},
                        kContexto);
        }
    }
}

void borrarCopias(const Database &db, const QList<CopiaFactura> &copias)
{
    for (const CopiaFactura &c : copias) {
        for (const char *tabla :
             {"Rips_Servicios_Facturados", "Rips_Usuario", "Rips_Consulta", "Rips_Procedimiento", "Rips_Remision"})
            db.ejecutar(QStringLiteral("DELETE FROM %1 WHERE Remision = ?").arg(QLatin1String(tabla)),
                        {t(c.remision)}, kContexto);
    }
}

QString copiasVigentesPorVentana()
{
    // The CASE puts null load times last whatever the database's own null order. The number is
    // compared as BIGINT because as text "9" would beat "10"; what follows the provider's code
    // must therefore be all digits. A null type needs its own test, since NULL <> 'V' is not true.
    return QStringLiteral(
        "(SELECT * FROM (SELECT S.*, ROW_NUMBER() OVER (PARTITION BY S.Cod_IPS, S.Num_Factura ORDER BY CASE "
        "WHEN S.Fecha_Sistema IS NULL THEN 1 ELSE 0 END, S.Fecha_Sistema DESC, CAST(CASE WHEN "
        "SUBSTR(S.Remision, 1, LENGTH(S.Cod_IPS)) = S.Cod_IPS THEN SUBSTR(S.Remision, LENGTH(S.Cod_IPS) + 1) "
        "ELSE S.Remision END AS BIGINT) DESC, S.Neto_Pagar_Contratante DESC, S.Copago DESC) AS Orden FROM "
        "Rips_Servicios_Facturados S WHERE S.Tipo_RIPS IS NULL OR S.Tipo_RIPS <> 'V') O WHERE O.Orden = "
        "1)");
}

QString registrosVigentesPorVentana(const QString &tabla)
{
    // W holds at most one row per invoice, so the join never repeats a record. If remissions 1 and
    // 2 both store an invoice and 2 is current, a record of 1 is dropped: W names 2 and M finds
    // 1's own copy. Were 1's copy row absent or "V", M would find nothing and the record would
    // count.
    return QStringLiteral(
               "(SELECT R.* FROM %1 R LEFT JOIN %2 W ON W.Cod_IPS = R.Cod_IPS AND W.Num_Factura = "
               "R.Num_Factura WHERE (R.Tipo_RIPS IS NULL OR R.Tipo_RIPS <> 'V') AND (W.Remision IS NULL "
               "OR W.Remision = R.Remision OR NOT EXISTS (SELECT 1 FROM Rips_Servicios_Facturados M WHERE "
               "M.Cod_IPS = R.Cod_IPS AND M.Num_Factura = R.Num_Factura AND M.Remision = R.Remision AND "
               "(M.Tipo_RIPS IS NULL OR M.Tipo_RIPS <> 'V'))))")
        .arg(tabla, copiasVigentesPorVentana());
}

} // namespace norvane::prueba
