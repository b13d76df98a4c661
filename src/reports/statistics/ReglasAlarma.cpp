/*
 * Finds the billing records that raise an alarm for one institution and month, and supplies the
 * texts the alarm window shows for them. Every rule builds its SQL from the same pieces: periodo
 * gives the bound institution and month conditions, seleccion the columns, and listar runs the
 * statement and appends the rows. Statements, flags and bound values have to agree by position,
 * since columns are read by index and parameters are matched in the order of their marks.
 * CargarAlarmas, letraAlarma and estadoAlarma share one grid numbering, 0 to 4.
 */
#include "reports/statistics/ReglasAlarma.h"

#include "common/LocaleColombia.h"
#include "db/Database.h"
#include "db/SqlQuery.h"

namespace norvane::estadistica {

namespace {

constexpr const char *kContexto = "alarmas";

// Seven columns, read by listar as 0 to 6; a change here moves the code and the value that follow.
// The names have no alias, so a table joined to the listing must not bring in columns of the same
// name.
const QString kPersona = QStringLiteral("Primer_Nombre, Segundo_Nombre, Primer_Apellido, Segundo_Apellido, "
                                        "Tipo_Identificacion, Num_Identificacion, Num_Factura");

// A RIA table as the rules read it: its period column and its code column.
struct TablaRia
{
    QString tabla;
    QString fecha;
    // Empty for a table listed without a code; sobrePromedio tests this to leave the column out.
    QString codigo;
};

const TablaRia kConsulta{QStringLiteral("RIA_Consulta"), QStringLiteral("Fecha_Atencion"), QStringLiteral("Tipo_Consulta")};
const TablaRia kProcedimiento{QStringLiteral("RIA_Procedimiento"), QStringLiteral("Fecha_Procedimiento"),
                              QStringLiteral("Cod_Procedimiento")};
const TablaRia kHospitalizacion{QStringLiteral("RIA_Hospitalizacion"), QStringLiteral("Fecha_Hora_Ingreso"), {}};
const TablaRia kUrgencia{QStringLiteral("RIA_Urgencia"), QStringLiteral("Fecha_Hora_Ingreso"), {}};
const TablaRia kNacido{QStringLiteral("RIA_Recien_Nacido"), QStringLiteral("Fecha_Nacimiento"), {}};

// The institution and the month as bound conditions on the table (alias R):
// the month is the range [first day, first day of the next month), compared
// by date, since the office fills these tables with or without the time.
struct Periodo
{
    QString sql;
    QVariantList valores;
};

// Month 12 of 2004 gives 2004-12-01 up to but not including 2005-01-01. The three values go in the
// order of the marks in the text, so a caller adding a condition puts its own value before or
// after them, according to where its text stands.
Periodo periodo(const Database &db, const TablaRia &t, const CriteriosAlarma &c)
{
    const QDate desde(c.anio, c.mes, 1);
    const Dialect &d = db.dialecto();
    const QString fecha = d.soloFecha(QStringLiteral("R.") + t.fecha);
    return {QStringLiteral("R.Cod_Prestador = ? AND ") + fecha + QStringLiteral(" >= ? AND ") + fecha + QStringLiteral(" < ?"),
            {c.institucion, d.valorFecha(desde), d.valorFecha(desde.addMonths(1))}};
}

QString texto(const QVariant &v)
{
    return v.isNull() ? QString() : v.toString();
}

// Runs a listing whose columns are the person, the invoice and, after them,
// the code (when conCodigo) and the value (when conValor).
void listar(const Database &db, const QString &sql, const QVariantList &valores, bool conCodigo, bool conValor,
            QList<FilaAlarma> &filas)
{
    SqlQuery q(db, sql, kContexto);
    q.bindTodos(valores).exec();
    while (q.next()) {
        FilaAlarma f;
        // A NULL name part still leaves its blank: "Ana", NULL, "Ruiz", NULL becomes "Ana", two
        // blanks, "Ruiz" and a closing blank.
        f.nombre = texto(q.value(0)) + u' ' + texto(q.value(1)) + u' ' + texto(q.value(2)) + u' ' + texto(q.value(3));
        f.documento = texto(q.value(4)) + u' ' + texto(q.value(5));
        f.factura = texto(q.value(6));
        // First column after the person: with a code, the code is 7 and the value 8; without one,
        // the value is 7.
        int i = 7;
        if (conCodigo)
            f.cups = texto(q.value(i++));
        if (conValor) {
            const QVariant v = q.value(i);
            // A NULL amount in a listing with values counts as 0. The value stays unset just when
            // conValor is false, and that is what textoValor shows as "No aplica".
            f.valor = v.isNull() ? 0.0 : v.toDouble();
        }
        filas << f;
    }
}

// The two flags must be the ones passed to listar, which finds the code and value by them. The
// text ends in the alias R, ready for a join or a WHERE, and conCodigo needs a table with a code
// column.
QString seleccion(const TablaRia &t, bool conCodigo, bool conValor)
{
    return QStringLiteral("SELECT ") + kPersona + (conCodigo ? QStringLiteral(", R.") + t.codigo : QString())
           + (conValor ? QStringLiteral(", R.Valor_Facturado") : QString()) + QStringLiteral(" FROM ") + t.tabla
           + QStringLiteral(" R");
}

// Excluded codes of one table.
void excluidos(const Database &db, const TablaRia &t, const CriteriosAlarma &c, QList<FilaAlarma> &filas)
{
    const Periodo p = periodo(db, t, c);
    // The join lists a record once per matching row of Tipo_Alarma, so a code entered there twice
    // with Cantidad 1 would list its records twice.
    listar(db,
           seleccion(t, true, true) + QStringLiteral(" INNER JOIN Tipo_Alarma T ON R.%1 = T.Cod_CUPS WHERE T.Cantidad = 1 AND ")
                                          .arg(t.codigo)
               + p.sql,
           p.valores, true, true, filas);
}

// Limited codes of one table: each invoice and code whose records reach the
// code's limit is listed once, with all of its records.
void limitados(const Database &db, const TablaRia &t, const CriteriosAlarma &c, QList<FilaAlarma> &filas)
{
    // Works in two passes: the first counts the ordered records and notes the groups that reach
    // their limit, the second lists the records of each noted group.
    const Periodo p = periodo(db, t, c);
    struct Grupo
    {
        QString factura, codigo;
    };
    QList<Grupo> grupos;
    {
        SqlQuery q(db,
                   QStringLiteral("SELECT R.Num_Factura, R.%1, T.Cantidad FROM %2 R INNER JOIN Tipo_Alarma T "
                                  "ON R.%1 = T.Cod_CUPS WHERE T.Cantidad > 1 AND ")
                           .arg(t.codigo, t.tabla)
                       + p.sql + QStringLiteral(" ORDER BY R.Cod_Prestador, R.Num_Factura, R.%1").arg(t.codigo),
                   kContexto);
        q.bindTodos(p.valores).exec();
        QString factura, codigo;
        // Counts the run of equal invoice and code, which the ORDER BY keeps together. With a
        // limit of 3 and four records it goes 1, 2, 3, 4.
        int contador = 0;
        // Read to its end before the listings run: one open result per connection.
        while (q.next()) {
            const QString f = texto(q.value(0));
            const QString k = texto(q.value(1));
            if (contador > 0 && f == factura && k == codigo) {
                // Equality, not "at least", adds the group once: at limit 3 the third record adds
                // it and the fourth does not. The first record of a run needs no test, since the
                // query takes limits above 1.
                if (q.value(2).toInt() == ++contador)
                    grupos << Grupo{f, k};
            } else {
                factura = f;
                codigo = k;
                contador = 1;
            }
        }
    }
    for (const Grupo &g : grupos) {
        // Invoice and code come first because their marks stand before the period's in the
        // statement.
        QVariantList v{g.factura, g.codigo};
        v += p.valores;
        listar(db, seleccion(t, true, true) + QStringLiteral(" WHERE R.Num_Factura = ? AND R.%1 = ? AND ").arg(t.codigo) + p.sql,
               v, true, true, filas);
    }
}

// Records of one table whose column is strictly above the month's average.
void sobrePromedio(const Database &db, const TablaRia &t, const CriteriosAlarma &c, const QString &columna,
                   QList<FilaAlarma> &filas)
{
    const Periodo p = periodo(db, t, c);
    // The average is taken over the same institution and month as the listing. Stays of 2, 4 and 9
    // days average 5, so just the one of 9 is listed; equal values list nothing.
    const QVariant promedio =
        db.escalar(QStringLiteral("SELECT AVG(R.%1) FROM %2 R WHERE ").arg(columna, t.tabla) + p.sql, p.valores, kContexto);
    QVariantList v = p.valores;
    // AVG is NULL when there is nothing to average; 0 then stands in as the bound. It goes last,
    // as its mark closes the statement.
    v << (promedio.isNull() ? 0.0 : promedio.toDouble());
    const bool conCodigo = !t.codigo.isEmpty();
    listar(db, seleccion(t, conCodigo, true) + QStringLiteral(" WHERE ") + p.sql + QStringLiteral(" AND R.%1 > ?").arg(columna),
           v, conCodigo, true, filas);
}

} // namespace

QList<FilaAlarma> CargarCUPSE(const Database &db, const CriteriosAlarma &c)
{
    QList<FilaAlarma> filas;
    excluidos(db, kConsulta, c, filas);
    excluidos(db, kProcedimiento, c, filas);
    return filas;
}

QList<FilaAlarma> CargarCUPSL(const Database &db, const CriteriosAlarma &c)
{
    QList<FilaAlarma> filas;
    limitados(db, kConsulta, c, filas);
    limitados(db, kProcedimiento, c, filas);
    return filas;
}

QList<FilaAlarma> CargarEstancias(const Database &db, const CriteriosAlarma &c)
{
    QList<FilaAlarma> filas;
    sobrePromedio(db, kHospitalizacion, c, QStringLiteral("Dias_Estancia"), filas);
    return filas;
}

QList<FilaAlarma> CargarFacturas(const Database &db, const CriteriosAlarma &c)
{
    QList<FilaAlarma> filas;
    sobrePromedio(db, kConsulta, c, QStringLiteral("Valor_Facturado"), filas);
    sobrePromedio(db, kProcedimiento, c, QStringLiteral("Valor_Facturado"), filas);
    return filas;
}

QList<FilaAlarma> CargarMuertes(const Database &db, const CriteriosAlarma &c)
{
    QList<FilaAlarma> filas;
    // Rebuilt for each of the three tables, since the month is tested on a different date column
    // in the births than in the other two, and the values must go with their text.
    Periodo p = periodo(db, kHospitalizacion, c);
    listar(db, seleccion(kHospitalizacion, false, true) + QStringLiteral(" WHERE ") + p.sql + QStringLiteral(" AND R.Estado_Salida = 2"),
           p.valores, false, true, filas);
    p = periodo(db, kUrgencia, c);
    listar(db, seleccion(kUrgencia, false, false) + QStringLiteral(" WHERE ") + p.sql + QStringLiteral(" AND R.Estado_Salida = 2"),
           p.valores, false, false, filas);
    p = periodo(db, kNacido, c);
    // The parentheses keep the OR inside the institution and month conditions; without them a
    // new-born's death would be listed for any institution and month. The month is that of the
    // birth, so a death dated later still appears under it.
    listar(db,
           seleccion(kNacido, false, false) + QStringLiteral(" WHERE ") + p.sql
               + QStringLiteral(" AND (R.Fecha_Muerte_Madre IS NOT NULL OR R.Fecha_Muerte_Recien_Nacido IS NOT NULL)"),
           p.valores, false, false, filas);
    return filas;
}

// Grids run two behind the positions of TipoAlarma: "CUPS Limitados" is position 3 and grid 1. A
// number outside 0 to 4 gives an empty list without touching the database.
QList<FilaAlarma> CargarAlarmas(const Database &db, const CriteriosAlarma &c, int grilla)
{
    switch (grilla) {
    case 0:
        return CargarCUPSE(db, c);
    case 1:
        return CargarCUPSL(db, c);
    case 2:
        return CargarEstancias(db, c);
    case 3:
        return CargarFacturas(db, c);
    case 4:
        return CargarMuertes(db, c);
    default:
        return {};
    }
}

// The order must match the cases of CargarAlarmas, as the letter marks the stored rows and selects
// them for the print. Out of range gives a null character.
QChar letraAlarma(int grilla)
{
    static const char letras[kGrillasAlarma] = {'E', 'L', 'S', 'F', 'M'};
    return grilla >= 0 && grilla < kGrillasAlarma ? QChar::fromLatin1(letras[grilla]) : QChar();
}

QString estadoAlarma(int grilla)
{
    switch (grilla) {
    case 0:
        return QStringLiteral("Seleccionando Alarmas de CUPS Excluídos");
    case 1:
        return QStringLiteral("Seleccionando Alarmas de CUPS Limitados");
    case 2:
        return QStringLiteral("Seleccionando alarmas de estancias superiores al promedio");
    case 3:
        return QStringLiteral("Seleccionando alarmas de facturas superiores al promedio");
    case 4:
        return QStringLiteral("Seleccionando alarmas de muertes");
    default:
        return {};
    }
}

// Positions must stay equal to the values of TipoAlarma; the empty first entry is the "no choice"
// that ValidarCriteriosAlarma refuses.
QStringList tiposAlarma()
{
    return {QString(),
            QStringLiteral("(Todos)"),
            QStringLiteral("CUPs Excluídos"),
            QStringLiteral("CUPS Limitados"),
            QStringLiteral("Estancias superiores al promedio"),
            QStringLiteral("Facturas superiores al promedio"),
            QStringLiteral("Muertes")};
}

// The empty first entry makes the position the month number, Enero being 1 and Diciembre 12, as
// CriteriosAlarma expects it.
QStringList mesesAlarma()
{
    return {QString(),
            QStringLiteral("Enero"),
            QStringLiteral("Febrero"),
            QStringLiteral("Marzo"),
            QStringLiteral("Abril"),
            QStringLiteral("Mayo"),
            QStringLiteral("Junio"),
            QStringLiteral("Julio"),
            QStringLiteral("Agosto"),
            QStringLiteral("Septiembre"),
            QStringLiteral("Octubre"),
            QStringLiteral("Noviembre"),
            QStringLiteral("Diciembre")};
}

// A value of 0 is still shown as currency; just an unset one gives "No aplica".
QString textoValor(const std::optional<double> &valor)
{
    return valor ? FormatoMoneda(*valor) : kNoAplica;
}

} // namespace norvane::estadistica
