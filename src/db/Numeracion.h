#pragma once

#include "db/Database.h"

#include <QString>
#include <functional>

namespace norvane {

// The next number of the counter `nombre` (table Numeracion), unique among
// all sessions of the database: the increment runs in a transaction of its
// own, so call it outside any open transaction. A counter that does not
// exist yet starts at `inicial`. While another writer holds the database
// past a short wait, alEsperar runs once (escribirConEspera). Throws DbError.
//
// The load session number (`SesionCargue`, the key of a load's
// Rips_MatArchivos rows) comes from the counter "SesionCargue" starting at
// 1000000: siguienteNumero(db, kContadorSesionCargue, kPrimeraSesionCargue).
qint64 siguienteNumero(const Database &db, const QString &nombre, qint64 inicial = 1,
                       const std::function<void()> &alEsperar = {});

inline const QString kContadorSesionCargue = QStringLiteral("SesionCargue");
constexpr qint64 kPrimeraSesionCargue = 1000000;

} // namespace norvane
