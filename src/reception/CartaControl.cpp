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

} // namespace

int ConstruirCartaControl(const Database &db, const QString &operador, const AlcanceCarta &alcance)
{
    const Dialect &d = db.dialecto();
    // The remissions of the scope, as a condition on a work table's key.
    QString condicion;
    QVariantList valoresCondicion;
    if (!alcance.clave.isEmpty()) {
        condicion = QStringLiteral("Remision = ?");
        valoresCondicion << alcance.clave;
    } else {
        // The work tables' key is the institution and the remission number;
        // a pre-validation's reception row is found under the same pair.
        condicion = QStringLiteral("Remision IN (SELECT ") +
                    d.concatenar({QStringLiteral("R.Cod_Ips"), QStringLiteral("R.Cod_Remision")}) +
                    QStringLiteral(" FROM Rips_Remision R WHERE R.Fecha_Reporte BETWEEN ? AND ?");
        valoresCondicion << d.valorFecha(alcance.desde) << d.valorFecha(alcance.hasta);
        // The institution the remission was received for, not the code its
        // invoice lines carry.
        if (!alcance.codInstitucion.isEmpty()) {
            condicion += QStringLiteral(" AND R.Cod_Ips = ?");
            valoresCondicion << alcance.codInstitucion;
        }
        condicion += u')';
    }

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

    Transaccion t(db, "carta de control de facturación");
    db.ejecutar(QStringLiteral("DELETE FROM Rpt_RipsControl WHERE Cod_Usuario = ?"), {operador},
                "carta de control de facturación");
    SqlQuery q(db, sql, "carta de control de facturación");
    q.bindTodos(valores).exec();
    const int filas = q.filasAfectadas();
    t.confirmar();
    db.dialecto().analizarTabla(db, QStringLiteral("Rpt_RipsControl"));
    return filas;
}

} // namespace norvane
