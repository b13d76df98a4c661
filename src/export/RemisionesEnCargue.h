#pragma once

#include <QStringList>

#include <functional>

namespace norvane {

class Database;
class LecturaConsistente;
struct CriteriosExportacion;

// Opens `lectura`, the one state the export reads, and returns the
// remissions it must leave out whole: those whose load holds their lock
// (another workstation is loading them), however few of their files it has
// committed, and those whose rows appeared while the state was being fixed.
// Each data file of a load commits on its own, so an export that read them
// would see part of a remission. The remissions with rows in the criteria's
// period and place are looked at, and every remission whose load tells its
// key beside its lock is named, rows or none (the operator exporting the
// month is told of a load that has committed nothing of it yet): a few
// statements, however many remissions are stored.
// Keys as the loads lock them (trimmed, upper case), sorted. `antesDelEstado`
// runs just before the state is fixed (tests: another session's commit
// meanwhile). Throws DbError.
QStringList RemisionesEnCargue(const Database &db, LecturaConsistente &lectura, const CriteriosExportacion &criterios,
                               const std::function<void()> &antesDelEstado = {});

} // namespace norvane
