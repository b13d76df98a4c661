#pragma once

#include <QString>
#include <QStringList>

namespace norvane {

// True when the text is a plain identifier: letters, digits and "_". Names
// built at run time (a table from a file type, an operator suffix) must pass
// this before they enter SQL.
bool esIdentificadorSeguro(const QString &nombre);

// Throws DbError, said under `contexto`, unless every name passes
// esIdentificadorSeguro.
void exigirIdentificadores(const QStringList &nombres, const char *contexto);

} // namespace norvane
