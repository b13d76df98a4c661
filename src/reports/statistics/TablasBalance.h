#pragma once

#include <QDate>
#include <QString>

namespace norvane {
class Database;
}

namespace norvane::estadistica {

// The balance work tables of the statistics window. They are temporary
// tables of the connection that builds them: each workstation reads its own
// build, and the report engine, on the same connection, reads them after it.
//
// Rips_Balance: records counted per record letter (C consultations, H
// hospital stays, U emergencies, P procedures, N births under the mother, F
// invoices), user type, municipality and code of the institution, and day of
// care; Mes and Ano repeat the day's month and year. Only records of an
// institution in Institucion and of a person with a user row in the same
// remission count. F rows: each invoice counts once per person of
// Tmp_Usuarios_Rips billed on it, dated by its start date; the period acts
// only through Tmp_Usuarios_Rips (invoice date).
// Usuarios_Rips / Tmp_Usuarios_Rips: the persons of the consultations and
// procedures of the invoices dated in the period (all and distinct).
// Rips_Balance_Consolidado: records per institution, letter and month
// number alone (the same month of two years is one row), no join.
// An invoice stored in several remissions (a corrected re-send) is its copy
// loaded last (Rips_Facturas_Vigentes) in both: that copy's dates, persons
// and service records; the records of its other copies count nowhere.
// Copias_Reemplazadas: those other copies (remission and invoice) held by
// the period's remissions, rebuilt with each table where the engine hashes
// keys.
// Consolidado_Remision: the period's records and current copies per
// remission first; where no remission holds a replaced copy, both tables
// skip the records' look-ups.
inline constexpr const char *kRipsBalance = "Rips_Balance";
inline constexpr const char *kRipsBalanceConsolidado = "Rips_Balance_Consolidado";

// Rebuilds Rips_Balance, Usuarios_Rips and Tmp_Usuarios_Rips for the days
// from inicio to fin, both included, in one transaction and without the
// connection's statement time-out. Throws DbError at the first failing
// statement; nothing of a failed build is left to report.
void ProcesaBalance(const Database &db, const QDate &inicio, const QDate &fin);

// Rebuilds Rips_Balance_Consolidado for the same period, the same way.
void ProcesaConsolidado(const Database &db, const QDate &inicio, const QDate &fin);

} // namespace norvane::estadistica
