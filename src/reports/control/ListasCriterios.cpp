/*
 * Loads the lists from which the report windows take their criteria, writing a status text before
 * each read. The institutions are read here with a query of their own, while municipalities,
 * regionals and the opening position are left to the salud functions, which receive the two
 * municipality codes stored at construction.
 */
#include "reports/control/ListasCriterios.h"

#include "db/Database.h"
#include "db/SqlQuery.h"

namespace norvane::control {

ListasCriterios::ListasCriterios(const Database &db, QString municipioUso, QString municipioUsuario, Estado estado)
    : m_db(db), m_municipioUso(std::move(municipioUso)), m_municipioUsuario(std::move(municipioUsuario)),
      m_estado(std::move(estado))
{
}

void ListasCriterios::estado(const QString &texto) const
{
    if (m_estado)
        m_estado(texto);
}

ListaInstituciones ListasCriterios::CargaInstituciones(const QString &primero, const QString &excluido) const
{
    estado(QStringLiteral("Cargando Instituciones..."));
    // Both lists start with one entry, so a position chosen among the names finds its code at the
    // same position.
    ListaInstituciones r{{primero}, {QString()}};
    SqlQuery q(m_db,
               QStringLiteral("SELECT Nombre_Institucion, Cod_Institucion FROM Institucion ORDER BY Nombre_Institucion"),
               "lista de instituciones");
    q.exec();
    while (q.next()) {
        const QString codigo = q.value(1).toString();
        // Skipping comes before either append; dropping a row from one list alone would shift
        // every later code.
        if (!excluido.isEmpty() && codigo == excluido)
            continue;
        r.nombres << q.value(0).toString();
        r.codigos << codigo;
    }
    // Reached only when the whole read succeeds; an exception leaves the loading text standing.
    estado(QStringLiteral("Listo"));
    return r;
}

ListaFiltro ListasCriterios::CargarCmbMunicipios() const
{
    estado(QStringLiteral("Cargando Municipios..."));
    return salud::CargarCmbMunicipios(m_db, m_municipioUso);
}

ListaFiltro ListasCriterios::CargarCmbRegional() const
{
    estado(QStringLiteral("Cargando Regionales..."));
    return salud::CargarCmbRegional(m_db);
}

int ListasCriterios::preseleccion(const ListaFiltro &lista) const
{
    return salud::preseleccion(lista, m_municipioUsuario);
}

} // namespace norvane::control
