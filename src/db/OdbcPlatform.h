#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace norvane {

// What the ODBC driver manager and its installer tell (unixODBC here, the
// system's ODBC on Windows). Empty answers when ODBC is not available.

// The database product an open ODBC connection reports ("PostgreSQL",
// "Microsoft SQL Server", "Oracle", ...).
QString nombreDbmsOdbc(const QSqlDatabase &db);

// The driver description of a data source in the "ODBC Data Sources" list.
QString descripcionDriverOdbc(const QString &dsn);

// Installed drivers and the data sources defined (user and system).
QStringList driversOdbc();
QStringList fuentesDatosOdbc();

// Adds a data source with the given driver and "key=value" attributes (DSN
// among them). False with the installer's message in error when it fails.
bool crearFuenteDatosOdbc(const QString &driver, const QStringList &atributos, bool deSistema, QString *error);

} // namespace norvane
