#pragma once

#include <QString>

namespace norvane {

class Database;

// Statements written for SQL Server that must also run on other products:
// the server-date read and a few report statements. With `baseOracle` the
// statement goes through ConvertirSQLOracle; Access databases are not
// supported, so `baseAccess` (tested first) leaves the statement as it is.
// The statement is rewritten in place and also returned.
QString AdaptarSQL(QString &sentencia, bool baseAccess, bool baseOracle);
QString AdaptarSQL(QString &sentencia, const Database &db);

// Textual rewriting of SQL Server constructs into Oracle ones (NULL
// comparisons, types, quotes, GETDATE, index hints, AS, CONVERT dates,
// DATEDIFF, DATEADD, DATEPART, YEAR/MONTH/DAY, INSERT without INTO,
// DELETE * FROM, SELECT without FROM). Not a parser: rules apply in a fixed
// order on the text, keywords matched in any letter case.
QString ConvertirSQLOracle(QString &sentencia);

// For a text that starts just after an opening parenthesis, the 1-based
// position of the parenthesis that closes it; the length plus 1 when none.
int CerrarParentesis(const QString &texto);

} // namespace norvane
