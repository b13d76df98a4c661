#pragma once

#include <QFileIconProvider>

namespace norvane::ui {

// Icons and types of a file dialog's entries from their names alone. Qt's
// own guess reads a file's first bytes when its name does not settle the
// type, and a read of an SQLite database's file by this process costs the
// process its locks on the database (see common/ArchivosBaseSqlite.h).
class IconosPorNombre final : public QFileIconProvider
{
public:
    using QFileIconProvider::icon;
    QIcon icon(const QFileInfo &info) const override;
    QString type(const QFileInfo &info) const override;
};

// From now on, in the application's thread: every file model (a dialog's,
// a completer's such as the print dialog's output box, Qt's own included)
// lists by name with IconosPorNombre; every file dialog is Qt's dialog where
// locks belong to the process, and does not start in the folder of an
// SQLite database the process has open; and a print dialog's Imprimir waits
// while its output names a file of such a database, and, pressed, looks at
// the named file without opening it (Qt's own check would open it): a
// database's file is refused, a folder too, an existing file replaced only
// when the operator says so. The printers then write that file through
// ArchivoSalida. Called once, at start.
void ProtegerDialogosArchivo();

} // namespace norvane::ui
