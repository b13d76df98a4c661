#include "reception/CartaControl.h"

#include "db/Database.h"
#include "db/Dialect.h"
#include "db/SqlQuery.h"

namespace norvane {

namespace {

// The detail work tables and the value each adds to its own sum column.
struct Clase
{
    const char *tabla;
    const char *valor;
};
const Clase kClases[] = {
    {"Rpt_RipsControl_Procedimiento", "Valor_Procedimiento"},
    {"Rpt_RipsControl_Consulta", "Neto_Pagar"},
    {"Rpt_RipsControl_Medicamentos", "Valor_Total"},
    {"Rpt_RipsControl_Otros_Servicios", "Valor_Total"},
};

// The statement binds the operator and six look-up lists of the keys.
constexpr int kListasDeClaves = 6;
// At most this many keys a statement, fewer where the engine binds fewer
// values: longer lists cost more per key (SQLite: 12,000 remissions in
// 0.9 s by 500 keys, in 6 s by 5,461).
constexpr qsizetype kClavesPorSentencia = 500;

// The work tables' keys (institution and remission number) of the scope's
// remissions; a pre-validation's reception row is found under the same pair.
QStringList clavesDelAlcance(const Database &db, const AlcanceCarta &alcance)
{
    if (!alcance.clave.isEmpty())
        return {alcance.clave};
    const Dialect &d = db.dialecto();
    QString sql = QStringLiteral("SELECT DISTINCT ") +
                  d.concatenar({QStringLiteral("Cod_Ips"), QStringLiteral("Cod_Remision")}) +
                  QStringLiteral(" FROM Rips_Remision WHERE Fecha_Reporte BETWEEN ? AND ?");
    QVariantList valores{d.valorFecha(alcance.desde), d.valorFecha(alcance.hasta)};
    // The institution the remission was received for, not the code its
    // invoice lines carry.
    if (!alcance.codInstitucion.isEmpty()) {
        sql += QStringLiteral(" AND Cod_Ips = ?");
        valores << alcance.codInstitucion;
    }
    SqlQuery q(db, sql, "carta de control de facturación");
    q.bindTodos(valores).exec();
    QStringList claves;
    while (q.next())
        claves << q.value(0).toString();
    return claves;
}

// Writes the letter's rows of some remissions; returns the rows written.
int insertarCarta(const Database &db, const QString &operador, const QStringList &claves)
{
    // Each work table is read through its remission key's index: a join on
    // the remissions' table plans as a scan of every remission ever received.
    QStringList marcas;
    QVariantList valoresCondicion;
    for (const QString &c : claves) {
        marcas << QStringLiteral("?");
        valoresCondicion << c;
    }
    const QString condicion = QStringLiteral("Remision IN (") + marcas.join(QStringLiteral(", ")) + u')';

    QStringList partes;
    QVariantList valoresDetalle;
    const char *const sumas[4] = {"VP", "VC", "VM", "VS"};
    for (int i = 0; i < 4; ++i) {
        QStringList columnas;
        for (int j = 0; j < 4; ++j)
            columnas << (j == i ? QLatin1String(kClases[i].valor) : QLatin1String("0")) + QStringLiteral(" AS ") +
                            QLatin1String(sumas[j]);
        partes << QStringLiteral("SELECT Remision, Num_Factura, Tipo_Documento, Num_Documento, ") +
                      columnas.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") + QLatin1String(kClases[i].tabla) +
                      QStringLiteral(" WHERE ") + condicion;
        valoresDetalle << valoresCondicion;
    }

    const QString sql =
        QStringLiteral("INSERT INTO Rpt_RipsControl (Cod_Usuario, Remision, Num_Factura, Tipo_Documento, "
                       "Num_Documento, Nombre_Usuario, Neto_Pagar_Contratante, Valor_Procedimiento, Valor_Consulta, "
                       "Valor_Medicamentos, Valor_Otros_Servicios) "
                       "SELECT ?, F.Remision, F.Num_Factura, COALESCE(D.Tipo_Documento, ''), "
                       "COALESCE(D.Num_Documento, ''), COALESCE(U.Nombre_Usuario, ''), F.Neto_Pagar_Contratante, "
                       "COALESCE(D.VP, 0), COALESCE(D.VC, 0), COALESCE(D.VM, 0), COALESCE(D.VS, 0) "
                       "FROM (SELECT Remision, Num_Factura, Neto_Pagar_Contratante "
                       "FROM Rpt_RipsControl_Servicios_Facturados WHERE ") +
        condicion +
        QStringLiteral(" GROUP BY Remision, Num_Factura, Neto_Pagar_Contratante) F "
                       "LEFT JOIN (SELECT Remision, Num_Factura, Tipo_Documento, Num_Documento, SUM(VP) AS VP, "
                       "SUM(VC) AS VC, SUM(VM) AS VM, SUM(VS) AS VS FROM (") +
        partes.join(QStringLiteral(" UNION ALL ")) +
        QStringLiteral(") X GROUP BY Remision, Num_Factura, Tipo_Documento, Num_Documento) D "
                       "ON D.Remision = F.Remision AND D.Num_Factura = F.Num_Factura "
                       "LEFT JOIN (SELECT Remision, Tipo_Documento, Num_Documento, MIN(Nombre_Usuario) AS Nombre_Usuario "
                       "FROM Rpt_RipsControl_Usuario WHERE ") +
        condicion +
        QStringLiteral(" GROUP BY Remision, Tipo_Documento, Num_Documento) U "
                       "ON U.Remision = F.Remision AND U.Tipo_Documento = D.Tipo_Documento "
                       "AND U.Num_Documento = D.Num_Documento");

    QVariantList valores;
    valores << operador << valoresCondicion << valoresDetalle << valoresCondicion;
    SqlQuery q(db, sql, "carta de control de facturación");
    q.bindTodos(valores).exec();
    return q.filasAfectadas();
}

} // namespace

int ConstruirCartaControl(const Database &db, const QString &operador, const AlcanceCarta &alcance,
                          int valoresPorSentencia)
{
    Transaccion t(db, "carta de control de facturación");
    // A range's many remission keys make a scan of a small work table look
    // cheaper to the planner than their look-ups, but the scan compares
    // every remission ever received with each key.
    for (const QString &sql : db.dialecto().lecturasPorIndice())
        db.ejecutar(sql, {}, "carta de control de facturación");
    db.ejecutar(QStringLiteral("DELETE FROM Rpt_RipsControl WHERE Cod_Usuario = ?"), {operador},
                "carta de control de facturación");
    const QStringList claves = clavesDelAlcance(db, alcance);
    const int valores = valoresPorSentencia > 0 ? valoresPorSentencia : db.dialecto().valoresPorSentencia(db);
    const qsizetype porSentencia =
        qBound(qsizetype(1), qsizetype((valores - 1) / kListasDeClaves), kClavesPorSentencia);
    int filas = 0;
    for (qsizetype i = 0; i < claves.size(); i += porSentencia)
        filas += insertarCarta(db, operador, claves.mid(i, porSentencia));
    t.confirmar();
    db.dialecto().analizarTabla(db, QStringLiteral("Rpt_RipsControl"));
    return filas;
}

} // namespace norvane
