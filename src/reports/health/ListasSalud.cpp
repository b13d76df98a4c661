/*
 * Loads the filter lists of the public-health reports from the database and offers them to Qt
 * views. The municipality loader converts the rows of LeerMunicipios; the others hand a SELECT and
 * a row-to-entry function to leer. Lists for selectors start with an empty entry, and preseleccion
 * relies on that by skipping position 0. ModeloLista holds one list and serves its texts, with the
 * codes under a role of their own.
 */
#include "reports/health/ListasSalud.h"

#include "db/Database.h"
#include "db/ListaMunicipios.h"
#include "db/SqlQuery.h"

namespace norvane::salud {

namespace {

// The rows are appended to inicio, so the fixed entries a caller passes stay in front and the
// query's ORDER BY rules only what follows. A query without rows gives back inicio alone.
ListaFiltro leer(const Database &db, const QString &sql, const QVariantList &valores, ListaFiltro inicio,
                 const std::function<EntradaLista(const SqlQuery &)> &entrada)
{
    SqlQuery q(db, sql, "listas de salud pública");
    q.bindTodos(valores).exec();
    while (q.next())
        inicio << entrada(q);
    return inicio;
}

const EntradaLista kVacia{QString(), QVariant()};

} // namespace

ListaFiltro CargarCmbMunicipios(const Database &db, const QString &municipioUso)
{
    ListaFiltro lista{kVacia};
    // The whole-number conversion drops leading zeros: "05001" becomes 5001, the same form
    // preseleccion gives the operator's code. Text that is not a number becomes 0.
    for (const MunicipioEnLista &m : LeerMunicipios(db, municipioUso.left(2)))
        lista << EntradaLista{m.texto, m.codigo.trimmed().toInt()};
    return lista;
}

ListaFiltro CargarCmbRegional(const Database &db)
{
    return leer(db, QStringLiteral("SELECT Cod_Regional, Descripcion_Regional FROM Regional ORDER BY Descripcion_Regional"),
                {}, {kVacia}, [](const SqlQuery &q) { return EntradaLista{q.value(1).toString(), q.value(0).toInt()}; });
}

ListaFiltro CargarcmbIPS(const Database &db)
{
    // The inner join leaves out an institution whose municipality code has no row in Municipio.
    return leer(db,
                QStringLiteral("SELECT I.Cod_Institucion, I.Nombre_Institucion, M.Nombre_Municipio FROM Institucion I "
                               "INNER JOIN Municipio M ON M.Cod_Municipio = I.Cod_Municipio ORDER BY I.Nombre_Institucion"),
                {}, {kVacia}, [](const SqlQuery &q) {
                    return EntradaLista{q.value(1).toString() + QStringLiteral(" (") + q.value(2).toString() + u')',
                                        q.value(0).toString()};
                });
}

ListaFiltro CargarcmbEAS(const Database &db)
{
    return leer(db, QStringLiteral("SELECT DISTINCT Cod_EAS, Nombre_EAS FROM Administradoras_Salud ORDER BY Nombre_EAS"),
                {}, {kVacia},
                [](const SqlQuery &q) { return EntradaLista{q.value(1).toString(), q.value(0).toString()}; });
}

int preseleccion(const ListaFiltro &lista, const QString &municipioUsuario)
{
    bool ok = false;
    const int codigo = municipioUsuario.trimmed().toInt(&ok);
    if (!ok)
        return -1;
    // Starts at 1 because the empty entry's invalid QVariant also converts to 0 and would match an
    // operator code of "0".
    for (int i = 1; i < lista.size(); ++i)
        if (lista[i].codigo.toInt() == codigo)
            return i;
    return -1;
}

ListaFiltro CargarDiagnosticos(const Database &db)
{
    return leer(db, QStringLiteral("SELECT Cod_Dx, Nombre_Dx FROM Diagnostico ORDER BY Cod_Dx"), {},
                {kVacia, {kSeleccionarDiagnosticos, QString()}}, [](const SqlQuery &q) {
                    const QString codigo = q.value(0).toString();
                    return EntradaLista{codigo + QStringLiteral(" - ") + q.value(1).toString(), codigo};
                });
}

ListaFiltro CargarGrupos21(const Database &db)
{
    return leer(db, QStringLiteral("SELECT Cod21gg, Descripcion FROM Dx21Grupos ORDER BY Descripcion"), {}, {kVacia},
                [](const SqlQuery &q) { return EntradaLista{q.value(1).toString(), q.value(0).toString()}; });
}

ListaFiltro CargarGrupos298(const Database &db)
{
    return leer(db, QStringLiteral("SELECT Cod298, Descripcion FROM Dx298Grupos ORDER BY Descripcion"), {},
                {kVacia, {kSeleccionarCausas, QString()}},
                [](const SqlQuery &q) { return EntradaLista{q.value(1).toString(), q.value(0).toString()}; });
}

ListaFiltro BuscarDiagnosticos(const Database &db, const QString &texto)
{
    // The operator's "%" stays a wildcard; "_" and "\" are matched as they are.
    QString patron = texto.trimmed().toUpper();
    // Backslashes are doubled first; done afterwards, the replacement would also double the ones
    // just put before each underscore. "a_b" becomes A\_B and is bound as %A\_B%. An empty text
    // gives %%, which matches every name that is not null.
    patron.replace(u'\\', QStringLiteral("\\\\")).replace(u'_', QStringLiteral("\\_"));
    return leer(db,
                QStringLiteral("SELECT Cod_Dx, Nombre_Dx FROM Diagnostico WHERE ") +
                    db.dialecto().coincidePatron(QStringLiteral("UPPER(Nombre_Dx)"), u'\\') +
                    QStringLiteral(" ORDER BY Nombre_Dx"),
                {QString(u'%' + patron + u'%')}, {},
                [](const SqlQuery &q) { return EntradaLista{q.value(1).toString(), q.value(0).toString()}; });
}

void ModeloLista::setEntradas(ListaFiltro entradas)
{
    // The reset pair brackets the swap so that attached views drop their indexes and read the row
    // count again; changing m_entradas outside it would leave them on old rows.
    beginResetModel();
    m_entradas = std::move(entradas);
    endResetModel();
}

int ModeloLista::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_entradas.size());
}

QVariant ModeloLista::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_entradas.size())
        return {};
    const EntradaLista &e = m_entradas.at(index.row());
    if (role == Qt::DisplayRole || role == Qt::EditRole || role == Qt::ToolTipRole)
        return e.texto;
    if (role == RolCodigo)
        return e.codigo;
    return {};
}

int ModeloLista::buscarCodigo(const QString &codigo) const
{
    // Codes are compared as text, so a numeric code 5001 is found by "5001" and not by "05001".
    for (int i = 0; i < m_entradas.size(); ++i)
        if (m_entradas[i].codigo.toString() == codigo)
            return i;
    return -1;
}

} // namespace norvane::salud
