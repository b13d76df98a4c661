/*
 * Builds the SQL conditions that the public-health reports share, keeping the text with ?
 * placeholders and the values to bind in step. The window's filters become separate parts that
 * CriterioSql collects and joins with AND. ElegirTipoUsuario sets the user type in both filters
 * and form, and EncontrarCriterioSeleccion later reads that filter along with the form's dates.
 * The remaining functions join a service to its user and test whether a table has rows for an
 * operator.
 */
#include "reports/health/CriteriosSalud.h"

#include "db/Database.h"
#include "db/DbError.h"
#include "db/FilasValidacion.h"

#include <stdexcept>

namespace norvane::salud {

// A blank condition is skipped together with its values, so an unused filter leaves neither a
// dangling AND nor a value without a placeholder. Values must be given in the order of their
// placeholders.
CriterioSql &CriterioSql::agregar(const QString &sql, const QVariantList &valores)
{
    if (!sql.trimmed().isEmpty()) {
        m_partes << sql;
        m_valores << valores;
    }
    return *this;
}

CriterioSql &CriterioSql::agregar(const ExpresionSql &e)
{
    return agregar(e.sql, e.valores);
}

// Parts are joined without added parentheses, so a part containing OR must bring its own. With no
// parts the text is empty, not a condition that is true.
ExpresionSql CriterioSql::expresion() const
{
    return {m_partes.join(QLatin1String(" AND ")), m_valores};
}

// An empty list yields a condition that matches no row, since IN () is not valid SQL. Three values
// give "columna IN (?,?,?)". With numeros set, each text is trimmed and converted, and text that
// is not a number becomes 0.
ExpresionSql criterioLista(const QString &columna, const QStringList &valores, bool numeros)
{
    if (valores.isEmpty())
        return {QStringLiteral("1 = 0"), {}};
    ExpresionSql e;
    e.sql = columna + QStringLiteral(" IN (") + QStringList(valores.size(), QStringLiteral("?")).join(u',') + u')';
    for (const QString &v : valores)
        e.valores << (numeros ? QVariant(v.trimmed().toLongLong()) : QVariant(v));
    return e;
}

// The list order is the option index itself, so entries cannot be reordered: index 0 is user type
// 1, while index 5 covers types 6 to 9. An index outside the list falls back to the entry for all
// types. The reference stays valid because the list is static.
const OpcionTipoUsuario &opcionTipoUsuario(int indice)
{
    // The stored user type is one digit (the load's rule), so "6 and above"
    // is the digits 6 to 9.
    static const QList<OpcionTipoUsuario> opciones{
        {QStringLiteral("Contributivo"), QStringLiteral("{Rips_Usuario.Tipo_Usuario} = 1"),
         QStringLiteral("Rips_Usuario.Tipo_Usuario = 1"), QStringLiteral("Para Régimen Contributivo"),
         QStringLiteral(" AND "), {QStringLiteral("1")}},
        {QStringLiteral("Subsidiado"), QStringLiteral("{Rips_Usuario.Tipo_Usuario} = 2"),
         QStringLiteral("Rips_Usuario.Tipo_Usuario = 2"), QStringLiteral("Para Régimen Subsidiado"),
         QStringLiteral(" AND "), {QStringLiteral("2")}},
        {QStringLiteral("Vinculados"), QStringLiteral("{Rips_Usuario.Tipo_Usuario} = 3"),
         QStringLiteral("Rips_Usuario.Tipo_Usuario = 3"), QStringLiteral("Para Población Vinculada"),
         QStringLiteral(" AND "), {QStringLiteral("3")}},
        {QStringLiteral("Particulares"), QStringLiteral("{Rips_Usuario.Tipo_Usuario} = 4"),
         QStringLiteral("Rips_Usuario.Tipo_Usuario = 4"), QStringLiteral("Para Particulares"),
         QStringLiteral(" AND "), {QStringLiteral("4")}},
        {QStringLiteral("Todos los Tipos de Usuario"), {}, {}, {}, {}, {}},
        {QStringLiteral("Desplazados"), QStringLiteral("{Rips_Usuario.Tipo_Usuario} >= 6"),
         QStringLiteral("Rips_Usuario.Tipo_Usuario >= 6"), QStringLiteral("Para Desplazados"),
         QStringLiteral(" AND "),
         {QStringLiteral("6"), QStringLiteral("7"), QStringLiteral("8"), QStringLiteral("9")}},
    };
    return opciones.at(indice >= 0 && indice < opciones.size() ? indice : kTodosLosTiposUsuario);
}

// The entry for all types has no codes and gives an empty expression, which CriterioSql::agregar
// drops. Index 5 gives IN (?,?,?,?) bound to "6" to "9", the listed equivalent of the >= 6 in the
// display criterion.
ExpresionSql criterioTipoUsuario(int indice, const QString &columna)
{
    const OpcionTipoUsuario &o = opcionTipoUsuario(indice);
    if (o.codigos.isEmpty())
        return {};
    return criterioLista(columna, o.codigos);
}

// The filter index and the form's texts change together, so that the bound SQL and the report
// formula select the same users.
void ElegirTipoUsuario(EstadoFormularioSalud &form, FiltrosSalud &filtros, int indice)
{
    const OpcionTipoUsuario &o = opcionTipoUsuario(indice);
    filtros.tipoUsuario = indice;
    form.IndiceTipoUsuario = QString::number(indice);
    form.SeleccionTipoUsuario = o.formula;
    form.CriterioTipoUsuario = o.criterio;
    form.TextoSeleccion = o.texto;
    form.ConectorSeleccion = o.conector;
}

// Besides returning the condition, this records the last codes used in ctx.form. The form's start
// and end dates must be set beforehand, as they are bound unconditionally.
ExpresionSql EncontrarCriterioSeleccion(ContextoReporteSalud &ctx, int tabla, const CalificadoresCriterio &q)
{
    QString nombre;
    QString columnaFecha;
    switch (tabla) {
    case 1:
        nombre = QStringLiteral("Rips_Consulta");
        columnaFecha = QStringLiteral("Fecha_Consulta");
        break;
    case 2:
        nombre = QStringLiteral("Rips_Hospitalizacion");
        columnaFecha = QStringLiteral("Fecha_Ingreso");
        break;
    case 3:
        nombre = QStringLiteral("Rips_Urgencia");
        columnaFecha = QStringLiteral("Fecha_Ingreso");
        break;
    default:
        throw std::invalid_argument("tabla de registros desconocida");
    }
    // A caller's alias replaces only the table name; the date column still follows from tabla.
    const QString registro = q.registro.isEmpty() ? nombre : q.registro;
    const FiltrosSalud &f = ctx.filtros;

    CriterioSql c;
    c.agregar(criterioTipoUsuario(f.tipoUsuario, q.usuario + QStringLiteral(".Tipo_Usuario")));
    if (f.municipio) {
        // The code is padded with zeros to five digits, so municipality 5001 is compared as
        // "05001".
        ctx.form.CodigoFiltro = QStringLiteral("%1").arg(*f.municipio, 5, 10, QLatin1Char('0'));
        c.agregar(q.municipio + QStringLiteral(".Cod_Municipio = ?"), {ctx.form.CodigoFiltro});
    }
    if (f.regional) {
        // When both filters are set, both conditions apply but CodigoFiltro ends up with the
        // regional code, so this order matters.
        ctx.form.CodigoFiltro = QString::number(*f.regional);
        c.agregar(q.municipio + QStringLiteral(".Num_Regional = ?"), {*f.regional});
    }
    if (!f.institucion.isEmpty()) {
        ctx.form.CodIpsFiltro = f.institucion;
        // The parentheses keep the OR from splitting the surrounding AND chain. The same code is
        // bound twice, once for each placeholder.
        c.agregar(u'(' + q.institucion + QStringLiteral(".Cod_Institucion = ? OR ") + q.institucion
                      + QStringLiteral(".Cod_Institucion_Ant = ?)"),
                  {f.institucion, f.institucion});
    }
    // Mixto and Ninguno add no condition, so both sexes are included.
    if (f.sexo == SexoFiltro::Masculino)
        c.agregar(q.usuario + QStringLiteral(".Sexo = ?"), {QStringLiteral("M")});
    else if (f.sexo == SexoFiltro::Femenino)
        c.agregar(q.usuario + QStringLiteral(".Sexo = ?"), {QStringLiteral("F")});
    const Dialect &d = ctx.db.dialecto();
    const QString fecha = registro + u'.' + columnaFecha;
    // Both limits are inclusive, and the dialect turns each date into the value to bind.
    c.agregar(fecha + QStringLiteral(" >= ?"), {d.valorFecha(ctx.form.FechaInicioReporte)});
    c.agregar(fecha + QStringLiteral(" <= ?"), {d.valorFecha(ctx.form.FechaFinReporte)});
    return c.expresion();
}

QString unirUsuarioDelServicio(const Dialect &d, const QString &servicio, const QString &usuario, const QString &tipo,
                               const QString &numero, const QString &ademas)
{
    // A user is matched by remission, document type and document number together; tipo and numero
    // name the service's columns. The condition also takes in sinFilasValidacion for the user
    // alias. All arguments enter the SQL as text, and ademas is appended bare, so an OR within it
    // needs its own parentheses.
    QString condicion = usuario + QStringLiteral(".Remision = ") + servicio + QStringLiteral(".Remision AND ") + usuario
                        + QStringLiteral(".Tipo_Documento = ") + servicio + u'.' + tipo + QStringLiteral(" AND ") + usuario
                        + QStringLiteral(".Num_Documento = ") + servicio + u'.' + numero + QStringLiteral(" AND ")
                        + sinFilasValidacion(usuario);
    if (!ademas.isEmpty())
        condicion += QStringLiteral(" AND ") + ademas;
    return d.unirPorFila(QStringLiteral("Rips_Usuario"), usuario, condicion);
}

bool HallarNumeroRegistros(const Database &db, const QString &tabla, const QString &operador,
                           const QString &columnaOperador)
{
    // Table and column names cannot be bound as placeholders, so they are checked before being
    // concatenated; the operator is bound.
    if (!esIdentificadorSeguro(tabla) || !esIdentificadorSeguro(columnaOperador))
        throw DbError(QStringLiteral("conteo de registros"), QStringLiteral("Nombre de tabla no válido: %1").arg(tabla));
    const QVariant n = db.escalar(QStringLiteral("SELECT COUNT(*) FROM ") + tabla + QStringLiteral(" WHERE ")
                                      + columnaOperador + QStringLiteral(" = ?"),
                                  {operador}, "conteo de registros");
    // The count is reduced to yes or no: 0 gives false, 250 gives true.
    return n.toLongLong() > 0;
}

} // namespace norvane::salud
