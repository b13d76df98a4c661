#pragma once

#include <QString>

namespace norvane {

// The text before its first NUL character; the whole text when it holds none.
QString CortarNulo(const QString &text);

// Appends the separator when the path, trimmed, ends in neither "\" nor "/";
// trailing blanks go in that case, leading blanks always stay.
void AgregarBarra(QString &path);

// Folder of the settings file, ending in a separator: the folder of the file
// named by NORVANE_INI, or the per-user configuration folder "norvane". Empty
// when the platform gives no configuration folder.
QString DirectorioSistema();

// Full path of the settings file "Norvane.INI" (or of NORVANE_INI).
QString RutaConfiguracion();

// Default data directory (templates, archive copies, rejection reports, the
// embedded database, the mass-load list): the per-user data location.
QString DirectorioDatosPorDefecto();

// Files and folders the program creates from now on are its operator's
// alone (owner-only permissions where the platform has them).
void ArchivosSoloDelPropietario();

// Makes a folder owner-only (0700); false when it cannot.
bool CarpetaPrivada(const QString &carpeta);
// Makes a file owner-only (0600); false when it cannot.
bool ArchivoPrivado(const QString &archivo);

} // namespace norvane
