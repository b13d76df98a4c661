/*
 * Builds and runs a parameterised search for active institutions in one municipality. Optional
 * conditions add their SQL and their bound value together, and the rows are read up to a fixed
 * limit, with a flag telling the caller that more matched.
 */
#include "institutions/BusquedaInstituciones.h"

#include "db/SqlQuery.h"

namespace norvane::instituciones {

const QString kMsgSinInstituciones = QStringLiteral("No se han Habilitado Instituciones en este Municipio");
const QString kTituloDemasiadas = QStringLiteral("Consulta De Instituciones Prestadoras");

QString mensajeDemasiadas()
{
    return QStringLiteral("Demasiadas Instituciones. Puede Utilizar los Filtros para Precisar su Consulta. Se Cargaron ")
           + QString::number(kMaxInstituciones) + QStringLiteral(" Prestadores");
}

QString InstitucionListada::texto() const
{
    // A code ending in 07 with the name Central gives "07-Central"; a code shorter than two
    // characters is used whole.
    return codigo.right(2) + u'-' + nombre;
}

QString codigoMunicipio(qint64 municipio)
{
    // 5001 becomes "05001", restoring the zero lost when the code was held as a number. Longer
    // numbers are not cut.
    return QString::number(municipio).rightJustified(5, u'0');
}

namespace {

// A LIKE pattern that finds the text anywhere, its wildcards taken literally.
QString patronContiene(const QString &texto)
{
    QString t = texto;
    // The escape character is doubled first; done last, it would also double the marks just placed
    // before the wildcards. "50%_a" becomes "%50!%!_a%".
    t.replace(u'!', QStringLiteral("!!")).replace(u'%', QStringLiteral("!%")).replace(u'_', QStringLiteral("!_"));
    return u'%' + t + u'%';
}

} // namespace

ResultadoBusqueda ConsultaIPS(const Database &db, const FiltroInstituciones &filtro)
{
    QString sql = QStringLiteral("SELECT Nombre_Institucion, Cod_Institucion FROM Institucion "
                                 "WHERE Cod_Municipio = ? AND Estado = 'AC'");
    // Values are bound by position, so each must be appended in the order of its placeholder in
    // the SQL.
    QVariantList valores{codigoMunicipio(filtro.municipio)};
    if (filtro.excluirCodigoCeros)
        sql += QStringLiteral(" AND Cod_Institucion <> '000000'");
    if (!filtro.nombre.trimmed().isEmpty()) {
        sql += QStringLiteral(" AND ") + db.dialecto().coincidePatron(QStringLiteral("Nombre_Institucion"), u'!');
        valores << patronContiene(filtro.nombre);
    }
    if (!filtro.codigo.trimmed().isEmpty()) {
        sql += QStringLiteral(" AND ") + db.dialecto().coincidePatron(QStringLiteral("Cod_Institucion"), u'!');
        valores << patronContiene(filtro.codigo);
    }
    sql += QStringLiteral(" ORDER BY Nombre_Institucion, Cod_Institucion");

    ResultadoBusqueda r;
    SqlQuery q(db, sql, "búsqueda de instituciones");
    q.bindTodos(valores).exec();
    while (q.next()) {
        // Tested before adding, so exactly 80 matches leave the flag false and the 81st row sets
        // it.
        if (r.filas.size() == kMaxInstituciones) {
            r.demasiadas = true;
            break;
        }
        r.filas << InstitucionListada{q.value(1).toString(), q.value(0).toString()};
    }
    return r;
}

} // namespace norvane::instituciones
