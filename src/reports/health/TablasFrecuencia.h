#pragma once

#include "reporting/Formula.h"
#include "reports/health/RangosEdad.h"

#include <QList>
#include <QString>

namespace norvane {
class Database;
}

namespace norvane::salud {

// Which service records a frequency table counts, and their diagnosis.
enum class ServicioFrecuencia { Consulta = 1, Urgencia = 2, Hospitalizacion = 3 };
// The four per-operator work tables (BorraDatosTemporal's cases 1 to 4).
enum class TablaFrecuencia { SexoZona = 1, TipoUsuario = 2, SexoZonaEdad = 3, TipoUsuarioEdad = 4 };
// The key of a row: the diagnosis code, its 21 group or its 298 group.
enum class ClaveFrecuencia { Diagnostico = 1, Grupo21 = 2, Grupo298 = 3 };

QString nombreTabla(TablaFrecuencia t);
bool porRango(TablaFrecuencia t);
bool porTipoUsuario(TablaFrecuencia t);
QString nombreTablaServicio(ServicioFrecuencia s);
QString columnaDiagnostico(ServicioFrecuencia s);

// The window's load step: the work tables, with their administrator column,
// come from the schema's migrations; this only checks that they are there.
// Throws DbError when one is missing or has the older form.
void ActualizaEstructura(const Database &db);

// Empties the operator's rows of one frequency table (cases 1 to 4).
// Throws DbError; another case throws std::invalid_argument.
void BorraDatosTemporal(const Database &db, const QString &operador, int caso);
void BorraDatosTemporal(const Database &db, const QString &operador, TablaFrecuencia t);

// Empties the operator's rows of a report table keyed by Cod_Usuario_Rpt.
void EliminarReporte(const Database &db, const QString &operador, const QString &tabla);

// The temporary table Tmp_Rangos_Edad (Rango, Desde, Hasta, Titulo) of the
// ranges in days, each with its caption when titulos gives one: the table
// a count joins to put every service under each range that holds its age.
void CrearTablaRangos(const Database &db, const QList<RangoDias> &rangos, const QStringList &titulos = {});

// One build of a frequency table.
struct PeticionFrecuencia
{
    ServicioFrecuencia servicio = ServicioFrecuencia::Consulta;
    TablaFrecuencia tabla = TablaFrecuencia::SexoZona;
    ClaveFrecuencia clave = ClaveFrecuencia::Diagnostico;
    // Split by the service's administrator (chkSelecionaEPS).
    bool porAdministradora = false;
    // Conditions over the aliases C (service), U (Rips_Usuario),
    // D (Diagnostico), M (Municipio) and R (Regional); no WHERE.
    reporte::ExpresionSql criterio;
    // The age tables: every range counted in the same statement, each
    // person under every range that holds their age in days.
    QList<RangoDias> rangos;
};

// Appends the operator's rows of one frequency table: one per municipality
// of the user, administrator (when split) and key, with the counters of the
// table, then names the keys and tidies the administrator codes of the
// operator's rows. Any failure throws DbError; nothing is swallowed.
void CreaTablaReporte(const Database &db, const QString &operador, const PeticionFrecuencia &p);

// The per-connection table a count joins to put each user under every
// range that holds their age, for the ranges given; where the engine does
// not remember a per-row look-up (Dialect::recuerdaUnirPorFila), indexed by
// each range's start. Returns the name of the table the count joins.
QString PrepararRangosEdad(const Database &db, const QList<RangoDias> &rangos);
// The join, after the user row named `usuario` in a FROM clause, of the
// ranges (under E, with their Rango) that hold the user's age, through the
// table PrepararRangosEdad made. The ranges stay after the user.
QString unirRangosEdad(const Database &db, const QString &usuario);

// Fills Descripcion of the operator's rows from the key's name table.
void NombrarClaves(const Database &db, const QString &operador, TablaFrecuencia t, ClaveFrecuencia clave);

// The SELECT that CreaTablaReporte inserts, on its own (what the reports
// would count without a work table).
reporte::ExpresionSql consultaFrecuencia(const Database &db, const QString &operador, const PeticionFrecuencia &p);

} // namespace norvane::salud
