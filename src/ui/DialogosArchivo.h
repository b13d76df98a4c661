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

// Every file dialog the application shows from now on (the program's and
// Qt's own, such as the print dialog's file chooser) is Qt's dialog where
// locks belong to the process, lists folders by name with IconosPorNombre,
// and does not start in the folder of an SQLite database the process has
// open. Called once, at start.
void ProtegerDialogosArchivo();

} // namespace norvane::ui
