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

// Whether the settings file may be read and written at `ruta`: empty when
// it may, otherwise what the operator is told. The settings are read before
// any database is known, so besides a registered database's files
// (RechazoDeEscritura) it refuses a file that is, or whose symbolic links
// lead to, an SQLite database, its log or its journal (told by its first
// bytes), and a companion or load lock file beside such a database. Asked
// before the file is read or written.
QString RechazoDeConfiguracion(const QString &ruta);

// The same at a first start, before the database `base` is created: empty
// unless the settings file's links lead to where it or a companion is to
// be (by name: none exists yet), otherwise what the operator is told.
QString RechazoDeConfiguracionHacia(const QString &ruta, const QString &base);

// Whether an open file (a descriptor; on Windows a handle) is one of a
// registered database's files, as a file: its device and inode.
bool EsDescriptorDeBaseSqlite(qintptr descriptor);

// The folder that holds a registered database.
bool EsCarpetaDeBaseSqlite(const QString &carpeta);

// What the operator is told when a chooser names such a file.
QString AvisoArchivoDeBase(const QString &ruta);

// Where a file written at `ruta` lands: its symbolic links followed, as
// a writer follows them, to a file that may not exist yet. Writing to this
// path follows no link that was not looked at.
QString DestinoDeEscritura(const QString &ruta);

// Whether the process may write a file at `ruta` (create, replace, append):
// empty when it may, otherwise what the operator is told
// (AvisoArchivoDeBase). Not a registered database's file, its companions
// nor its load lock file "-cargue", by any name: the path, the link's
// target, or the same file (device and inode). Every writer asks right
// before it writes, and writes to DestinoDeEscritura.
QString RechazoDeEscritura(const QString &ruta);

} // namespace norvane
