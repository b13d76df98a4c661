#pragma once

#include <QString>

namespace norvane {

// Where the program's report templates live among its resources.
inline const QString kRecursoPlantillas = QStringLiteral(":/norvane/reportes");

// Installs the report templates: every file under the resource folder is
// copied, with its subfolders, into the data directory's Reportes folder,
// replacing the file of the same name. Nothing else in the folder is touched,
// so a template without a source stays. Errors only skip their file. Returns
// the number of files copied.
int CopiaReportes(const QString &dirDatos, const QString &origen = kRecursoPlantillas);

} // namespace norvane
