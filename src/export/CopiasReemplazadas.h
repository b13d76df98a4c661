#pragma once

namespace norvane {

class Database;
struct CriteriosExportacion;

// Whether the rows the criteria may read hold invoice copies that another
// remission's replaced (CriteriosExportacion::copiasReemplazadas), with
// what the files need to leave those copies' records out
// (db/CopiaVigente.h): where the engine hashes their keys, the work table
// of the replaced copies of the remissions with rows in the period and
// place. A database without replaced copies, most, is told by their index
// at once and nothing else is read. Throws DbError.
bool PrepararCopiasReemplazadas(const Database &db, const CriteriosExportacion &criterios);

} // namespace norvane
