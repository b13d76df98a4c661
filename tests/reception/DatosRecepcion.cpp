/*
 * Fills the test database for the reception tests and reads tables back as comparable text.
 * Institutions, remissions and file rows are written by plain INSERT statements, while the work
 * rows go through EscritorTablasControl as raw comma-separated lines. Callers tie the pieces
 * together by the remission key they pass to each function, since nothing here checks that a key
 * exists elsewhere.
 */
#include "DatosRecepcion.h"

#include "db/SqlQuery.h"
#include "reception/TablasControl.h"

namespace norvane::prueba {

void insertarInstituciones(const Database &db)
{
    const QString sql = QStringLiteral("INSERT INTO Institucion (Cod_Institucion, Nombre_Institucion, Cod_Municipio, "
                                       "Estado, Cod_Institucion_Ant) VALUES (?, ?, ?, 'AC', ?)");
    // A null that still carries the string type, so that it is bound as a missing text. It stands
    // for no previous code in four rows and for the missing name in the last one.
    const QVariant nulo(QMetaType(QMetaType::QString));
    db.ejecutar(sql, {QStringLiteral("123450000101"), QStringLiteral("HOSPITAL A"), QStringLiteral("12345"), nulo});
    db.ejecutar(sql, {QStringLiteral("123450000102"), QStringLiteral("HOSPITAL A NORTE"), QStringLiteral("12345"), nulo});
    db.ejecutar(sql, {QStringLiteral("543210000101"), QStringLiteral("CLINICA B"), QStringLiteral("54321"), nulo});
    db.ejecutar(sql, {QStringLiteral("777770000101"), QStringLiteral("CENTRO C"), QStringLiteral("77777"),
                      QStringLiteral("888880000101")});
    db.ejecutar(sql, {QStringLiteral("999990000101"), nulo, QStringLiteral("99999"), nulo});
}

// All dates derive from the report month: for 2011-05-01 the remission is dated 15 May, received
// 21 May and, when processed, processed 10 June. The amounts are fixed whatever the caller passes;
// the net 26500 is the 8500 and 18000 of the small submission's two invoices.
void insertarRemision(const Database &db, const QString &remision, const QString &codRemision, const QString &codIps,
                      const QString &estado, const QDate &fechaReporte, int tipoRemision)
{
    const Dialect &d = db.dialecto();
    // Only these four states get a process date; any other state, such as RD or PV, passes an
    // invalid QDate to valorFecha.
    const bool procesada = QStringList{QStringLiteral("OK"), QStringLiteral("RE"), QStringLiteral("OV"),
                                       QStringLiteral("RV")}
                               .contains(estado);
    db.ejecutar(QStringLiteral("INSERT INTO Rips_Remision (Remision, Cod_Remision, Cod_Ips, Fecha_Recepcion, "
                               "Fecha_Remision, Id_Volumen, Fecha_Reporte, Formato, Responsable, Telefono, Tipo_Remision, "
                               "Remision_Correccion, Fecha_Proceso, Estado, Primera_Factura, Ultima_Factura, "
                               "Valor_Facturado, Valor_Coopago, Valor_Neto) "
                               "VALUES (?, ?, ?, ?, ?, '1A2B-3C4D', ?, 0, 'PEDRO PEREZ ', '3001234 ', ?, '', ?, ?, "
                               "'F001', 'F002', 30000, 3000, 26500)"),
                {remision, codRemision, codIps, d.valorFecha(fechaReporte.addDays(20)),
                 d.valorFecha(fechaReporte.addDays(14)), d.valorFecha(fechaReporte), tipoRemision,
                 d.valorFecha(procesada ? fechaReporte.addDays(40) : QDate()),
                 estado});
}

// The INSERT names no columns, so the values must follow the table's own column order. The type is
// the file name's first two letters (AF000123.TXT gives AF), and the last number is the share of
// good rows: 1 of 3 gives 0.33, and 0 read gives 0 instead of a division by zero.
void insertarArchivo(const Database &db, const QString &remision, const QString &codRemision, const QString &archivo,
                     int leidos, int buenos, int rechazados)
{
    db.ejecutar(QStringLiteral("INSERT INTO Rips_Remision_Archivos VALUES (?, ?, ?, ?, '123450000101', ?, ?, ?, ?, ?, "
                               "?, 'Registros Coinciden')"),
                {remision, codRemision, archivo.left(2), archivo, db.dialecto().valorFecha(QDate(2010, 3, 15)), leidos,
                 leidos, buenos, rechazados, leidos ? double(buenos) / leidos : 0.0});
}

void insertarTrabajoRecepcion(const Database &db, const QString &clave)
{
    EscritorTablasControl e(db, clave);
    // Pairs of file type and raw line. The empty fields matter, because values are found by their
    // position between commas.
    const char *lineas[][2] = {
        {"AF", "123450000101,HOSPITAL A,NI,800123456,F001,15/03/2010,01/03/2010,31/03/2010,EPS001,EPS UNO,C01,PB1,,"
               "1000,0,500,8500"},
        {"AF", "123450000101,HOSPITAL A,NI,800123456,F002,16/03/2010,01/03/2010,31/03/2010,EPS001,EPS UNO,C01,PB1,,"
               "2000,0,0,18000"},
        {"US", "CC,1001,EPS001,1,PEREZ,GOMEZ,JUAN,,35,1,M,12,345,U"},
        {"US", "CC,1002,EPS001,1,O'NEILL,RUIZ,ANA,MARIA,40,1,F,12,345,U"},
        {"AC", "F001,123450000101,CC,1001,15/03/2010,,890201,10,13,J00X,,,,1,15000,0,15000"},
        {"AP", "F002,123450000101,CC,1002,16/03/2010,,902210,1,1,,,,,,25000"},
        {"AP", "F002,123450000101,CC,1002,16/03/2010,,902211,1,1,,,,,,ABC"},
    };
    for (const auto &l : lineas)
        e.InsertaValoresControl(QLatin1String(l[0]), QLatin1String(l[1]));
}

QStringList filas(const Database &db, const QString &sql, const QVariantList &valores)
{
    SqlQuery q(db, sql, "prueba");
    q.bindTodos(valores).exec();
    QStringList r;
    while (q.next()) {
        QStringList c;
        for (int i = 0; i < q.record().count(); ++i) {
            const QVariant v = q.value(i);
            bool numero = false;
            const double x = v.toDouble(&numero);
            // Text that looks like a number stays text, so 000123 keeps its zeros; a numeric
            // 8500.0 becomes 8500 and 2.5 becomes 2.50.
            const bool esTexto = v.metaType().id() == QMetaType::QString;
            if (numero && !esTexto)
                c << QString::number(x, 'f', x == qint64(x) ? 0 : 2);
            else
                c << v.toString().trimmed();
        }
        r << c.join(u'|');
    }
    // Sorted by the whole joined row, so expectations do not depend on the order in which an
    // engine returns rows.
    r.sort();
    return r;
}

} // namespace norvane::prueba
