#pragma once

#include <QString>

namespace norvane {

// The SQLite databases this process has opened. Only the engine opens their
// files (the database, its -wal, -shm and -journal): POSIX locks belong to
// the process, and closing any other descriptor of one of those files drops
// them all, so that another process takes the database for unused and
// deletes the log this one is still writing.
void RegistrarBaseSqlite(const QString &ruta);

// The database file of a registered database, or one of its companions,
// by any name: a path that resolves to it, or another name for the same
// file (a hard link).
bool EsArchivoDeBaseSqlite(const QString &ruta);

// The folder that holds a registered database.
bool EsCarpetaDeBaseSqlite(const QString &carpeta);

// What the operator is told when a chooser names such a file.
QString AvisoArchivoDeBase(const QString &ruta);

} // namespace norvane
