#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace norvane {
class Database;
}

namespace norvane::salud {

// Saved diagnosis combinations of an operator, per kind: 0 diagnosis codes,
// 1 298-group numbers. Names are kept in upper case.
enum class TipoCombinacion { Diagnosticos = 0, Grupos298 = 1 };

// The operator's names of that kind, in the order the database gives them.
QStringList nombresCombinacion(const Database &db, const QString &operador, TipoCombinacion tipo);

// The codes of a saved combination that still stand in the kind's own table
// (Diagnostico or Dx298Grupos); a name is matched without regard to case.
QStringList codigosCombinacion(const Database &db, const QString &operador, TipoCombinacion tipo,
                               const QString &nombre);

// The first of the panel's rules that the name and selection break, as the
// operator reads it; nullopt when both are acceptable.
std::optional<QString> validarCombinacion(const QString &nombre, const QStringList &codigos);

// Replaces the operator's combination of that name and kind with the codes,
// in one transaction; the name is stored in upper case. Throws DbError.
void guardarCombinacion(const Database &db, const QString &operador, TipoCombinacion tipo, const QString &nombre,
                        const QStringList &codigos);

} // namespace norvane::salud
