/*
 * Runs the queries behind the contract window's lists and turns rows into entries or ready-to-show
 * text cells. Simple catalogues share one reader, while the movements grid is put together from
 * three queries because its columns depend on the data. There the funding types found first fix
 * the column positions, the reports then fill the rows, and the funding amounts are added last
 * into cells found through both. Null database values become empty cells, which keeps them apart
 * from a real zero.
 */
#include "contracts/ListasContrato.h"

#include "common/LocaleColombia.h"
#include "contracts/Montos.h"
#include "db/Database.h"
#include "db/SqlQuery.h"

#include <QHash>

namespace norvane::contratos {

namespace {

QString dinero(const QVariant &v)
{
    return v.isNull() ? QString() : FormatoMoneda(v.toDouble());
}

QString numero(const QVariant &v)
{
    return v.isNull() ? QString() : QString::number(v.toDouble());
}

// The dialect turns the raw column value into a date; a value that gives no valid date leaves the
// cell empty.
QString textoFecha(const Dialect &d, const QVariant &v)
{
    const QDate f = d.leerFecha(v);
    return f.isValid() ? f.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

// The query must select the name first and the code second, as columns are read by position;
// further columns are ignored.
QList<EntradaCatalogo> catalogo(const Database &db, const QString &sql, const char *contexto)
{
    QList<EntradaCatalogo> l;
    SqlQuery q(db, sql, contexto);
    q.exec();
    while (q.next())
        l << EntradaCatalogo{q.value(0).toString(), q.value(1).toLongLong()};
    return l;
}

} // namespace

QList<EntradaInterventor> CargaInterventor(const Database &db)
{
    QList<EntradaInterventor> l;
    // The outer join keeps auditors without an operator, and one whose operator code matches no
    // Usuario row sorts with them. A null operator state counts as 0 in the order.
    SqlQuery q(db,
               QStringLiteral("SELECT I.Nombre_Interventor, I.Cod_Interventor, I.Tipo_Interventor FROM Interventor I "
                              "LEFT JOIN Usuario U ON U.Cod_Usuario = I.Cod_Usuario "
                              "ORDER BY CASE WHEN U.Cod_Usuario IS NULL THEN 1 ELSE 0 END, "
                              "COALESCE(U.Estado_Usuario, 0), I.Nombre_Interventor, I.Tipo_Interventor"),
               "auditores");
    q.exec();
    while (q.next())
        l << EntradaInterventor{q.value(0).toString(), ClaveInterventor{q.value(2).toInt(), q.value(1).toLongLong()}};
    return l;
}

QList<EntradaCatalogo> CargaClausulas(const Database &db)
{
    return catalogo(db,
                    QStringLiteral("SELECT Nombre_Clausula, Cod_Clausula FROM Clausula WHERE Tipo_Clausula = 'E' "
                                   "ORDER BY Nombre_Clausula"),
                    "cláusulas");
}

QList<EntradaCatalogo> TiposRecurso(const Database &db)
{
    return catalogo(db,
                    QStringLiteral("SELECT Nombre_Recurso, Cod_Tipo_Recurso, Marca FROM Tipo_Recurso_Vinculado "
                                   "ORDER BY Nombre_Recurso"),
                    "fuentes de financiación");
}

QList<qint64> CargarObjetos(const Database &db)
{
    QList<qint64> l;
    SqlQuery q(db,
               QStringLiteral("SELECT Cod_Objeto FROM CM_Objeto_Contrato WHERE Tipo_Contrato = 1 AND "
                              "Tipo_descripcion = 0 ORDER BY Cod_Objeto"),
               "objetos de contrato");
    q.exec();
    while (q.next())
        l << q.value(0).toLongLong();
    return l;
}

std::optional<QString> DefinicionObjeto(const Database &db, qint64 codigo)
{
    SqlQuery q(db, QStringLiteral("SELECT Definicion FROM CM_Objeto_Contrato WHERE Cod_Objeto = ?"),
               "objeto de contrato");
    q.bind(codigo).exec();
    // No row gives no value, while a row with a null text gives an empty string, so a caller can
    // tell the two apart.
    if (!q.next())
        return std::nullopt;
    return q.value(0).toString();
}

// A code ending in 02 with the name Norte gives "02-Norte"; a code shorter than two characters is
// used whole.
QString TextoInstitucion(const QString &codigo, const QString &nombre)
{
    return codigo.right(2) + u'-' + nombre;
}

QList<EntradaInstitucion> CargarInstituciones(const Database &db)
{
    QList<EntradaInstitucion> l;
    SqlQuery q(db,
               QStringLiteral("SELECT Nombre_Institucion, Cod_Institucion FROM Institucion WHERE Estado = 'AC' "
                              "ORDER BY Nombre_Institucion, Cod_Institucion"),
               "instituciones");
    q.exec();
    while (q.next())
        l << EntradaInstitucion{TextoInstitucion(q.value(1).toString(), q.value(0).toString()), q.value(1).toString()};
    return l;
}

// CargarMovimientos places its funding columns from index 12 on, so adding or removing a heading
// here means changing that offset and the cells of each row too.
QStringList EncabezadosMovimiento()
{
    return QStringList{QStringLiteral("Nº del Reporte"), QStringLiteral("Valor Facturado"),
                                QStringLiteral("Valor Descuento"), QStringLiteral("Valor Avalado"),
                                QStringLiteral("Rec. SubFactur"), QStringLiteral("Valor Glosas"),
                                QStringLiteral("Porcentaje"), QStringLiteral("Reconocimiento de Glosas"),
                                QStringLiteral("Amortización"), QStringLiteral("Porcentaje"),
                                QStringLiteral("Pago del Mes"), QStringLiteral("Fecha de Pago")};
}

// Every row has the same width as the headings: cells 0 to 11 are fixed, the funding types start
// at 12 and two execution cells close the row. With two funding types, those take 12 and 13 and
// the closing pair 14 and 15.
VistaMovimientos CargarMovimientos(const Database &db, const QString &llave)
{
    VistaMovimientos v;
    v.encabezados = EncabezadosMovimiento();
    {
        // Finds the funding types this contract's movements use, each once. The heading and the
        // code are appended together, so the type at index k of codigosFuente owns column 12 + k.
        // A type missing from the catalogue does not pass the join and gets no column.
        SqlQuery q(db,
                   QStringLiteral("SELECT DISTINCT T.Nombre_Recurso, T.Cod_Tipo_Recurso FROM Movimiento_Financiacion_IPS "
                                  "M, Tipo_Recurso_Vinculado T WHERE M.Num_Contrato = ? AND "
                                  "T.Cod_Tipo_Recurso = M.Cod_Tipo_Recurso ORDER BY T.Nombre_Recurso"),
                   "movimientos del contrato");
        q.bind(llave).exec();
        while (q.next()) {
            v.encabezados << q.value(0).toString();
            v.codigosFuente << q.value(1).toInt();
        }
    }
    v.encabezados << QStringLiteral("Valor Ejecución") << QStringLiteral("Porcentaje");
    QHash<qint64, int> fila; // report number -> row
    {
        SqlQuery q(db,
                   QStringLiteral("SELECT Mes_Movimiento, Valor_Facturado, Total_Descuento, Valor_Aval, "
                                  "R_Subfacturacion, Valor_Glosas, Porcentaje_Glosas, R_Respuesta_Glosas, "
                                  "Valor_Amortizacion, Porcentaje_Amortizacion, PAGOS_MES, Fecha_Pago, Valor_Ejecucion, "
                                  "Porcentaje_Ejecucion FROM Movimiento_Contrato_IPS WHERE Num_Contrato = ? "
                                  "ORDER BY Mes_Movimiento"),
                   "movimientos del contrato");
        q.bind(llave).exec();
        while (q.next()) {
            QStringList c;
            c << numero(q.value(0));
            for (int i = 1; i <= 5; ++i)
                c << dinero(q.value(i));
            c << numero(q.value(6)) << dinero(q.value(7)) << dinero(q.value(8)) << numero(q.value(9))
              << dinero(q.value(10)) << textoFecha(db.dialecto(), q.value(11));
            // Holds the place of each funding column with a zero amount, so the closing cells land
            // under their headings and a report without funding of a type shows zero.
            for (int k = 0; k < v.codigosFuente.size(); ++k)
                c << FormatoMoneda(0);
            c << dinero(q.value(12)) << numero(q.value(13));
            // Must come before the append, while the size of the list is still the index this row
            // will get. If a report number repeats, the later row takes its place in the map and
            // receives the funding.
            fila.insert(q.value(0).toLongLong(), int(v.filas.size()));
            v.filas << c;
        }
    }
    // The funding of each report, several rows of one type adding up.
    QHash<QPair<int, int>, double> sumas;
    SqlQuery q(db,
               QStringLiteral("SELECT Mes_Movimiento, Cod_Tipo_Recurso, Valor_Recurso FROM Movimiento_Financiacion_IPS "
                              "WHERE Num_Contrato = ?"),
               "movimientos del contrato");
    q.bind(llave).exec();
    while (q.next()) {
        const auto f = fila.constFind(q.value(0).toLongLong());
        const int k = int(v.codigosFuente.indexOf(q.value(1).toInt()));
        // Funding whose report has no execution row, or whose type has no column, has no cell to
        // go to and is left out.
        if (f == fila.constEnd() || k < 0)
            continue;
        sumas[{f.value(), k}] += q.value(2).toDouble();
    }
    // Amounts are formatted only once summed: 100 and 50 of the type at index 1 for the first
    // report put 150 in row 0, column 13. The map's order does not matter, since each key writes
    // its own cell.
    for (auto it = sumas.cbegin(); it != sumas.cend(); ++it)
        v.filas[it.key().first][12 + it.key().second] = FormatoMoneda(it.value());
    return v;
}

VistaRadicados CargarRadicados(const Database &db, const QString &llave)
{
    VistaRadicados v;
    SqlQuery q(db,
               QStringLiteral("SELECT Num_Paquete, Periodo, Fecha_Radicacion, Valor_Paquete FROM Contrato_V_Paquete "
                              "WHERE Num_Contrato = ? ORDER BY Num_Paquete"),
               "radicados del contrato");
    q.bind(llave).exec();
    while (q.next()) {
        const QDate periodo = db.dialecto().leerFecha(q.value(1));
        v.filas << QStringList{q.value(0).toString(),
                               periodo.isValid() ? localeCO().toString(periodo, QStringLiteral("MMMM-yyyy")) : QString(),
                               textoFecha(db.dialecto(), q.value(2)), dinero(q.value(3)), QString()};
        // The total stays unset until a package with a value turns up, so a contract with no
        // packages, or only null values, has no total rather than zero. Values 100, null and 50
        // give 150.
        if (!q.value(3).isNull())
            v.total = v.total.value_or(0.0) + q.value(3).toDouble();
    }
    return v;
}

} // namespace norvane::contratos
