#pragma once

#include "reports/health/ListasSalud.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace norvane {
class Database;
}

namespace norvane::control {

using salud::EntradaLista;
using salud::ListaFiltro;

// The institution list and its hidden twin: names and codes at the same
// positions, position 0 the "no criterion" entry of each.
struct ListaInstituciones
{
    QStringList nombres;
    QStringList codigos;
};

inline const QString kTodasInstituciones = QStringLiteral("(Todas)");

// The criteria lists of the report consoles (control reports, RIPS
// statistics, alarms): institutions, municipalities of the installation's
// department and regionals. Each loader writes its status text first;
// database failures pass to the caller as DbError.
class ListasCriterios
{
public:
    using Estado = std::function<void(const QString &)>;

    // municipioUso: the installation's municipality (its first two digits
    // are the department); municipioUsuario: the operator's, which
    // pre-selects the municipality and regional lists.
    ListasCriterios(const Database &db, QString municipioUso, QString municipioUsuario, Estado estado = {});

    // "Cargando Instituciones...", the institutions by name after
    // `primero` (name) and an empty code, then "Listo". Rows whose code is
    // `excluido` are left out when it is given (the alarm window leaves out
    // "0000000000" and starts with an empty name).
    ListaInstituciones CargaInstituciones(const QString &primero = kTodasInstituciones,
                                          const QString &excluido = {}) const;
    // "Cargando Municipios...", an empty entry, then the department's
    // municipalities by name with their code as a whole number.
    ListaFiltro CargarCmbMunicipios() const;
    // "Cargando Regionales...", an empty entry, then the regionals by
    // description with their code as a whole number.
    ListaFiltro CargarCmbRegional() const;

    // The position a list opens on: the entry whose code equals the
    // operator's municipality as a whole number; -1 (no selection) when
    // none does or the operator's code is not a number.
    int preseleccion(const ListaFiltro &lista) const;

private:
    void estado(const QString &texto) const;

    const Database &m_db;
    QString m_municipioUso;
    QString m_municipioUsuario;
    Estado m_estado;
};

} // namespace norvane::control
