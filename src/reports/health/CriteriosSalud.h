#pragma once

#include "reporting/Formula.h"
#include "reports/health/ContextoReporteSalud.h"

#include <QString>
#include <QStringList>
#include <QVariantList>

namespace norvane {
class Dialect;
}

namespace norvane::salud {

using reporte::ExpresionSql;

// Conditions joined with " AND ", each with its bound values.
class CriterioSql
{
public:
    CriterioSql &agregar(const QString &sql, const QVariantList &valores = {});
    CriterioSql &agregar(const ExpresionSql &e);
    bool vacio() const { return m_partes.isEmpty(); }
    ExpresionSql expresion() const;

private:
    QStringList m_partes;
    QVariantList m_valores;
};

// "columna IN (?, ?, ...)" over the values; an empty list selects nothing.
ExpresionSql criterioLista(const QString &columna, const QStringList &valores, bool numeros = false);

// The user-type options of the window (optRips 0 to 5).
struct OpcionTipoUsuario
{
    QString titulo;    // "Contributivo"
    QString formula;   // SeleccionTipoUsuario
    QString criterio;  // CriterioTipoUsuario, as shown
    QString texto;     // TextoSeleccion
    QString conector;  // ConectorSeleccion
    QStringList codigos; // the stored Tipo_Usuario values it takes
};
inline constexpr int kTodosLosTiposUsuario = 4;
const OpcionTipoUsuario &opcionTipoUsuario(int indice);

// The user type as a bound condition on a column holding Tipo_Usuario
// ("U.Tipo_Usuario"); empty for all user types.
ExpresionSql criterioTipoUsuario(int indice, const QString &columna);

// The user-type choice: the form's four variables and IndiceTipoUsuario.
void ElegirTipoUsuario(EstadoFormularioSalud &form, FiltrosSalud &filtros, int indice);

// The names under which a statement exposes the tables the criterion
// names. An empty registro means the record table's own name.
struct CalificadoresCriterio
{
    QString registro;
    QString usuario = QStringLiteral("Rips_Usuario");
    QString municipio = QStringLiteral("Municipio");
    QString institucion = QStringLiteral("Institucion");
};

// The window's filters and period as one condition over a record table: 1
// consultations (Fecha_Consulta), 2 hospitalisations and 3 emergencies
// (Fecha_Ingreso). In order: user type, municipality or regional,
// institution (current or former code), sex, start and end of the period,
// both included. Writes CodigoFiltro and CodIpsFiltro. Another table number
// throws std::invalid_argument.
ExpresionSql EncontrarCriterioSeleccion(ContextoReporteSalud &ctx, int tabla, const CalificadoresCriterio &q = {});

// The join, right after the service table named `servicio` in a FROM
// clause, of the user row that the service's own remission stored for its
// person (a stored record, not a row of a validate-only run), under the
// name `usuario`; `ademas` adds conditions over both. Each service row
// looks its user up by key: the rows read follow the services that the
// period selects, not the users stored for every other period.
QString unirUsuarioDelServicio(const Dialect &d, const QString &servicio, const QString &usuario,
                               const QString &tipo = QStringLiteral("Tipo_Documento"),
                               const QString &numero = QStringLiteral("Num_Documento"), const QString &ademas = {});

// True when the operator has at least one row in the work table. The table
// and its operator column must be plain identifiers. Throws DbError.
bool HallarNumeroRegistros(const Database &db, const QString &tabla, const QString &operador,
                           const QString &columnaOperador = QStringLiteral("Usuario"));

} // namespace norvane::salud
